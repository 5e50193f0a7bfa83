#!/usr/bin/env python3
"""Reads the #include lines of app/ and server/ and the QML types each view of
app/ names, and fails on every arrow between two areas that the table of
allowed arrows does not list.

Every header is included by its bare name or by a path below its library, so
an include is matched to the file of that name in the same tree (app/ or
server/). The views import one module, so a view's arrows are the app's QML
types it names: another view (its file's name) or a C++ type (its class with
QML_ELEMENT, or the name given to QML_NAMED_ELEMENT). A file belongs to the
first area whose pattern matches its path; a file of no area fails.

    check_layout.py [REPO]          exit 0: every arrow is allowed
                                    exit 1: the wrong arrows, one a line
"""

import fnmatch
import os
import re
import sys

# The areas of the repo, first match wins. A pattern ending in "/" is a folder
# and everything below it.
AREAS = [
    # area          patterns
    ("devtools",    ["app/devtools/"]),
    ("entry",       ["app/main.cpp", "app/ScreenCatalog.*"]),
    ("main-window", ["app/appmain.*", "app/Main.qml"]),
    ("router",      ["app/router/"]),
    ("shell",       ["app/CommandBar*", "app/AlertPanel*"]),
    ("config",      ["app/QXClientConf*", "app/QXConstants*"]),
    ("theme",       ["app/Theme.qml"]),
    ("view-parts",  ["app/ScreenHeader.qml", "app/ModalPopup.qml", "app/NoticeCard.qml",
                     "app/ShownOnceLoader.qml"]),
    ("screens",     ["app/practice/", "app/report/", "app/photo/", "app/signin/",
                     "app/scene/", "app/home/", "app/course/", "app/mine/"]),
    ("components",  ["app/component/"]),
    ("model",       ["app/model/"]),
    ("desktop-host", ["app/desktop/"]),
    ("sound-card",  ["app/platform/audio/devices/"]),
    ("audio-api",   ["app/platform/audio/AudioApiExport.h", "app/platform/audio/PcmFormat.h",
                     "app/platform/audio/AudioOutput.h", "app/platform/audio/AudioInput.*",
                     "app/platform/audio/AudioDevices.h"]),
    ("platform",    ["app/platform/"]),
    ("server-main", ["server/main.cpp", "server/KoutouServer.*",
                     "server/EngineSetup.*", "server/ServerOptions.*"]),
    ("routes",      ["server/routes/"]),
    ("http",        ["server/http/"]),
    ("services",    ["server/services/"]),
    ("store",       ["server/store/"]),
    ("seed",        ["server/seed/"]),
    ("util",        ["server/util/"]),
    ("engine-api",  ["server/engines/", "server/Engines.h"]),
    ("text",        ["server/text/"]),
    ("vits",        ["server/vits/"]),
    ("engines",     ["server/tts/", "server/scoring/", "server/neural/",
                     "server/ocr/", "server/mt/", "server/dialog/"]),
]

# The arrows that may exist between two areas; every other one fails. Within
# an area every arrow is allowed, except between two engines.
EVERY = "*"
ALLOWED = {
    # from          to (what it may include or name)
    "devtools":    EVERY,    # developer tools may use anything of the app
    "entry":       EVERY,    # main.cpp and the catalog build every screen (and the tools)
    "main-window": ["router", "shell", "config", "theme", "view-parts", "platform"],
    "router":      ["config", "platform"],
    "shell":       ["config", "theme", "view-parts", "platform"],
    "config":      ["platform"],
    "view-parts":  ["theme", "config"],
    "screens":     ["main-window", "router", "shell", "config", "theme", "view-parts",
                    "components", "model", "platform"],
    "components":  ["router", "config", "theme", "view-parts", "platform"],
    "model":       ["platform"],
    "desktop-host": ["platform", "theme"],   # only main.cpp uses it
    "platform":    ["audio-api", "theme"],
    "audio-api":   [],
    "sound-card":  ["audio-api"],
    "theme":       [],
    "server-main": EVERY,    # builds the server from every part
    "routes":      ["http", "services", "store", "engine-api", "seed", "util"],
    "services":    ["http", "store", "engine-api", "seed", "util"],
    "http":        ["util"],
    "store":       ["seed", "util"],
    "seed":        ["engine-api", "util"],
    "engine-api":  ["seed", "util"],
    "engines":     ["engine-api", "text", "vits", "seed", "util"],
    "vits":        ["engine-api", "util"],
    "text":        ["engine-api", "util"],
    "util":        [],
}

# Arrows that are known to run against the table and are being moved. Each is
# reported but does not fail the check; an entry that no longer occurs does,
# so that the list only shrinks.
PENDING = []

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
CLASS = re.compile(r'^\s*(?:class|struct)\s+(?:[A-Z_]+_EXPORT\s+)?(\w+)\b(?!\s*;)')
QML_ELEMENT = re.compile(r'\bQML_ELEMENT\b')
QML_NAMED = re.compile(r'\bQML_NAMED_ELEMENT\(\s*(\w+)\s*\)')
QML_TYPE_NAME = re.compile(r'\b[A-Z]\w*\b')
QML_NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'', re.S)


def area_of(path):
    for name, patterns in AREAS:
        for pattern in patterns:
            if pattern.endswith("/"):
                if path.startswith(pattern):
                    return name
            elif fnmatch.fnmatchcase(path, pattern):
                return name
    return None


def folder_of(path):
    return os.path.dirname(path)


def engine_of(path):
    # server/<engine>/...: the engine is the first folder below server/.
    return path.split("/")[1]


def files_of(repo, tree, suffixes):
    found = []
    for root, _dirs, files in os.walk(os.path.join(repo, tree)):
        for name in files:
            if name.endswith(suffixes):
                found.append(os.path.relpath(os.path.join(root, name), repo))
    return sorted(p.replace(os.sep, "/") for p in found)


def read(repo, path):
    with open(os.path.join(repo, path), encoding="utf-8", errors="replace") as f:
        return f.read()


def resolve(include, including, files):
    """The file that an include line names, or None for a header of a library."""
    here = os.path.normpath(os.path.join(folder_of(including), include))
    if here in files:
        return here
    matches = [p for p in files if p == include or p.endswith("/" + include)]
    if not matches:
        return None
    # The same folder first, then the nearest.
    matches.sort(key=lambda p: (folder_of(p) != folder_of(including), len(p)))
    return matches[0]


def include_arrows(repo, tree):
    files = files_of(repo, tree, SOURCE_SUFFIXES)
    known = set(files)
    for path in files:
        for number, line in enumerate(read(repo, path).splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = resolve(m.group(1), path, known)
            if target and target != path:
                yield path, number, target


def qml_types(repo):
    """The app's QML types by name: its views, and its C++ classes made QML types."""
    types = {}
    for path in files_of(repo, "app", (".h",)):
        current = None
        for line in read(repo, path).splitlines():
            m = CLASS.match(line)
            if m:
                current = m.group(1)
            m = QML_NAMED.search(line)
            if m:
                types[m.group(1)] = path
            elif current and QML_ELEMENT.search(line):
                types[current] = path
    for path in files_of(repo, "app", (".qml",)):
        types[os.path.splitext(os.path.basename(path))[0]] = path
    return types


def qml_arrows(repo):
    types = qml_types(repo)
    for path in files_of(repo, "app", (".qml",)):
        # Comments and strings are blanked, keeping the line breaks.
        text = QML_NOISE.sub(lambda m: "\n" * m.group(0).count("\n"), read(repo, path))
        for number, line in enumerate(text.splitlines(), 1):
            if line.lstrip().startswith("import "):
                continue
            for name in set(QML_TYPE_NAME.findall(line)):
                target = types.get(name)
                if target and target != path:
                    yield path, number, target


def arrows(repo):
    yield from include_arrows(repo, "app")
    yield from include_arrows(repo, "server")
    yield from qml_arrows(repo)


def broken_rule(source, target):
    """Why the arrow from source to target is not allowed, or None when it is."""
    a, b = area_of(source), area_of(target)
    if a is None:
        return f"{source} is in no area of the table"
    if b is None:
        return f"{target} is in no area of the table"
    if a == b:
        if a == "engines" and engine_of(source) != engine_of(target):
            return "engines share code only through server/text/"
        return None
    allowed = ALLOWED.get(a, [])
    if allowed == EVERY or b in allowed:
        return None
    return f"{a} may not use {b}"


def main():
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    repo = os.path.abspath(repo)
    pending = set(PENDING)
    seen_pending = set()
    wrong = []
    for source, number, target in arrows(repo):
        because = broken_rule(source, target)
        if because is None:
            continue
        if (source, target) in pending:
            if (source, target) not in seen_pending:
                print(f"still to move: {source}:{number} uses {target} ({because})")
            seen_pending.add((source, target))
            continue
        wrong.append(f"{source}:{number}: uses {target}: {because}")
    for source, target in sorted(pending - seen_pending):
        wrong.append(f"{source} no longer uses {target}: take it off the pending list")
    for line in wrong:
        print(line)
    if wrong:
        print(f"{len(wrong)} arrow(s) against the layout")
        return 1
    print("every arrow runs with the layout")
    return 0


if __name__ == "__main__":
    sys.exit(main())
