#!/usr/bin/env python3
"""Plants looks written in a view in a copy of app/ and checks that the theme
check fails on each, passes on the copy as it is, and lets the theme itself
and a comment hold them.

    test_check_theme.py REPO        exit 0: every plant caught
"""

import os
import shutil
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_theme.py")
VIEW = "app/NoticeCard.qml"

# line added to the view's last object, whether the check must fail
PLANTS = [
    ('    Rectangle { color: "#1F3A30" }', True),
    ("    Rectangle { color: '#80FFFFFF' }", True),
    ('    Rectangle { border.color: "#abc" }', True),
    ('    Rectangle { color: Qt.rgba(0, 0.5, 0.3, 1) }', True),
    ('    Rectangle { color: card.error ? "red" : Theme.brand }', True),
    ('    Text { font.pixelSize: 44 }', True),
    ('    GradientStop { position: 0.5; color: "#FFFFFF" }', True),
    ('    Rectangle { color: "transparent" }', False),
    ('    Rectangle { color: Theme.noticeText } // not "#1F3A30"', False),
    ('    Text { font.pixelSize: Theme.fontMedium; text: "#1" }', False),
]


def run(repo):
    done = subprocess.run([sys.executable, CHECK, repo], capture_output=True, text=True)
    return done.returncode, done.stdout


def main():
    repo = os.path.abspath(sys.argv[1])
    missed = []
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, "repo")
        shutil.copytree(os.path.join(repo, "app"), os.path.join(copy, "app"),
                        ignore=shutil.ignore_patterns("*.png", "*.jpg", "*.svg", "*.onnx"))
        code, out = run(copy)
        if code != 0:
            print("the copy as it is fails:\n" + out)
            return 1
        path = os.path.join(copy, VIEW)
        with open(path, encoding="utf-8") as f:
            original = f.read()
        body = original.rstrip()
        assert body.endswith("}"), VIEW
        for line, fails in PLANTS:
            with open(path, "w", encoding="utf-8") as f:
                f.write(body[:-1] + line + "\n}\n")
            code, out = run(copy)
            caught = code != 0 and VIEW in out
            if caught != fails:
                missed.append(f"{line.strip()}: {'passed' if fails else 'failed'}\n{out}")
            else:
                print(("caught: " if fails else "allowed: ") + line.strip())
        # Theme.qml itself holds the literals.
        with open(path, "w", encoding="utf-8") as f:
            f.write(original)
        theme = os.path.join(copy, "app/Theme.qml")
        with open(theme, encoding="utf-8") as f:
            text = f.read().rstrip()
        with open(theme, "w", encoding="utf-8") as f:
            f.write(text[:-1] + '    readonly property color planted: "#123456"\n}\n')
        code, out = run(copy)
        if code != 0:
            missed.append("Theme.qml's own colours failed:\n" + out)
    for m in missed:
        print("MISSED: " + m)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
