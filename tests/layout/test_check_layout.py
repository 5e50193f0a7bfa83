#!/usr/bin/env python3
"""Plants wrong arrows in a copy of app/ and server/ and checks that the
include check fails on each, and passes on the copy as it is.

    test_check_layout.py REPO       exit 0: every plant caught
"""

import os
import shutil
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layout.py")

# file of the copy, line added at its end, what the check must name
PLANTS = [
    ("app/QXClientConf.cpp", '#include "DialogScene.h"', "config may not use screens"),
    ("app/CommandBar.cpp", '#include "DialogScene.h"', "shell may not use screens"),
    ("app/component/WaitPanel/WaitPanel.cpp", '#include "appmain.h"',
     "components may not use main-window"),
    ("app/component/WaitPanel/WaitPanel.cpp", '#include "DialogScene.h"',
     "components may not use screens"),
    ("app/platform/QXHttpRequest.cpp", '#include "CommandBar.h"', "platform may not use shell"),
    ("app/photo/ImageTrim.cpp", '#include "DesktopHost.h"', "screens may not use desktop-host"),
    ("app/router/SceneNode.cpp", '#include "appmain.h"', "router may not use main-window"),
    ("app/component/WaitPanel/WaitPanel.cpp", '#include "QXLogin.h"',
     "components may not use screens"),
    ("app/router/ScreenFactory.cpp", '#include "DeveloperOptions.h"',
     "router may not use devtools"),
    ("app/model/QXSceneModel.cpp", '#include "SceneNode.h"', "model may not use router"),
    ("app/component/WaitPanel/WaitPanelView.qml", "Item { DialogSceneView {} }",
     "components may not use screens"),
    ("app/component/WaitPanel/WaitPanelView.qml", "Item { CommandBarView {} }",
     "components may not use shell"),
    ("server/store/UserStore.cpp", '#include "RouteContext.h"', "store may not use routes"),
    ("server/services/WeakSounds.cpp", '#include "RouteContext.h"', "services may not use routes"),
    ("server/tts/EspeakTtsEngine.cpp", '#include "CtcSpeechScorer.h"',
     "engines share code only through server/text/"),
    ("server/text/EspeakSession.cpp", '#include "EspeakTtsEngine.h"', "text may not use engines"),
]

SOURCES = (".h", ".hpp", ".cpp", ".cc", ".qml")


def only_sources(folder, names):
    return [n for n in names
            if not n.endswith(SOURCES) and not os.path.isdir(os.path.join(folder, n))]


def run_check(copy):
    done = subprocess.run([sys.executable, CHECK, copy], capture_output=True, text=True)
    return done.returncode, done.stdout


def main():
    repo = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as copy:
        for tree in ("app", "server"):
            shutil.copytree(os.path.join(repo, tree), os.path.join(copy, tree),
                            ignore=only_sources)
        code, out = run_check(copy)
        if code != 0:
            failures.append(f"the unchanged copy fails:\n{out}")
        for path, line, expected in PLANTS:
            target = os.path.join(copy, path)
            with open(target, encoding="utf-8") as f:
                original = f.read()
            with open(target, "a", encoding="utf-8") as f:
                f.write("\n" + line + "\n")
            code, out = run_check(copy)
            with open(target, "w", encoding="utf-8") as f:
                f.write(original)
            if code != 1 or expected not in out or path not in out:
                failures.append(f"{path} + {line!r}: exit {code}, wanted '{expected}':\n{out}")
            else:
                print(f"caught: {path} + {line}: {expected}")
    for failure in failures:
        print("NOT CAUGHT:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
