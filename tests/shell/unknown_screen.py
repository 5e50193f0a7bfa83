"""koutou --screen with a name that is no screen: the app exits non-zero
before it opens a window, names the screens there are, and writes no
picture."""
import os
import subprocess
import sys
import tempfile

app = sys.argv[1]
with tempfile.TemporaryDirectory() as folder:
    picture = os.path.join(folder, "shot.png")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software",
               KOUTOU_SETTINGS="/dev/null", XDG_DATA_HOME=folder, XDG_CONFIG_HOME=folder)
    run = subprocess.run([app, "--screenshot", picture, "--screen", "NoSuchScreen",
                          "--server", "http://127.0.0.1:1"],
                         env=env, capture_output=True, text=True, timeout=120)
    failures = []
    if run.returncode == 0:
        failures.append("exit code 0")
    for name in ("NoSuchScreen", "QxHome", "Mine", "DialogScene", "ContactUs"):
        if name not in run.stderr:
            failures.append(f"{name} not named in: {run.stderr[-400:]}")
    if os.path.exists(picture):
        failures.append("a picture was written")
    if failures:
        print("\n".join(failures))
        sys.exit(1)
print("ok:", run.stderr.strip().splitlines()[-1])
