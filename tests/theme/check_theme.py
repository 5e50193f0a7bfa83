#!/usr/bin/env python3
"""Reads every view of app/ and fails on each colour or type size written in a
view instead of taken from the one theme object (app/Theme.qml): a colour as
"#rgb", "#rrggbb" or "#aarrggbb", a colour by name ("white"; "transparent"
is no colour), a colour made of numbers (Qt.rgba, Qt.rgb, Qt.hsla, Qt.hsva),
a gradient stop of such a colour, and a font size given as a number.

    check_theme.py [REPO]           exit 0: every view takes its look from Theme
                                    exit 1: the literals, one a line
"""

import os
import re
import sys

THEME = "app/Theme.qml"

# Comments are blanked first (keeping the line breaks); strings are read.
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
CHECKS = [
    ("a colour literal", re.compile(r'["\'](#[0-9A-Fa-f]{3,8})["\']')),
    ("a colour made of numbers", re.compile(r'\bQt\.(?:rgba|rgb|hsla|hsva|hsl|hsv)\s*\(')),
    ("a colour by name", re.compile(
        r'\b\w*[cC]olor\s*:\s*(?:[^"\'\n]*\?\s*)?["\'](?!transparent["\'])([a-z]+)["\']')),
    ("a font size as a number", re.compile(r'\bfont\.(?:pixelSize|pointSize)\s*:\s*\d+')),
]


def views(repo):
    found = []
    for root, _dirs, files in os.walk(os.path.join(repo, "app")):
        for name in files:
            if name.endswith(".qml"):
                path = os.path.relpath(os.path.join(root, name), repo).replace(os.sep, "/")
                if path != THEME:
                    found.append(path)
    return sorted(found)


def literals(repo, path):
    with open(os.path.join(repo, path), encoding="utf-8") as f:
        text = f.read()
    text = COMMENT.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)
    for number, line in enumerate(text.splitlines(), 1):
        for what, pattern in CHECKS:
            for m in pattern.finditer(line):
                yield number, what, m.group(0)


def main():
    repo = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    wrong = []
    for path in views(repo):
        for number, what, text in literals(repo, path):
            wrong.append(f"{path}:{number}: {what} ({text}): take it from Theme")
    for line in wrong:
        print(line)
    if wrong:
        print(f"{len(wrong)} literal(s) outside {THEME}")
        return 1
    print(f"every view takes its colours and type sizes from {THEME}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
