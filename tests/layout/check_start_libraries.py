#!/usr/bin/env python3
"""Fails when the app loads, at its start, a library it takes only when a
feature first needs it: the sound card's (Qt Multimedia and the sound
server's client under it, in the koutou_audiodevices library loaded on first
sound) or the controls (the first screens do without them). Each costs the
first frame milliseconds. The widgets are loaded: the app is a QApplication,
which the progress chart needs.

    check_start_libraries.py PROGRAM   exit 0: none of them; 1: the ones found
"""

import re
import subprocess
import sys

LATER = {
    "libQt6Multimedia": "the sound card library loads it on first sound",
    "libpulse": "the sound card library loads it on first sound",
    "libQt6QuickControls2": "the first screens do without the controls",
}


def main():
    output = subprocess.run(["ldd", sys.argv[1]], capture_output=True, text=True, check=True).stdout
    loaded = [m.group(1) for m in re.finditer(r"^\s*(\S+)", output, re.MULTILINE)]
    wrong = [(name, why) for name in loaded for prefix, why in LATER.items()
             if name.startswith(prefix + ".")]
    for name, why in wrong:
        print(f"{name} is loaded at start: {why}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
