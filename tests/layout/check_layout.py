#!/usr/bin/env python3
"""Reads the #include lines of app/ and server/ and fails on an arrow that runs
against the layout of the repo.

Every header is included by its bare name or by a path below its library, so
an include is matched to the file of that name in the same tree (app/ or
server/). A file belongs to the first area whose pattern matches its path.

    check_layout.py [REPO]          exit 0: every arrow runs one way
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
    ("router",      ["app/router/", "app/appmain.*"]),
    ("shell",       ["app/CommandBar*", "app/AlertPanel*"]),
    ("config",      ["app/QXClientConf*", "app/QXConstants*"]),
    ("screens",     ["app/common/", "app/scene/", "app/home/", "app/course/",
                     "app/mine/"]),
    ("components",  ["app/component/"]),
    ("model",       ["app/model/"]),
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
    ("text",        ["server/text/"]),
    ("engines",     ["server/tts/", "server/scoring/", "server/neural/",
                     "server/ocr/", "server/mt/", "server/dialog/"]),
]

# The arrows that must not exist: a file of the first area never includes a
# file of the second. "*" is every area; "same" keeps the folders of one area
# apart (two engines, two components).
FORBIDDEN = [
    # from          to              because
    ("*",           "devtools",     "developer tools stay out of the product"),
    ("*",           "entry",        "only main.cpp knows the catalog of screens"),
    ("router",      "screens",      "the router holds no screen"),
    ("router",      "components",   "the router holds no screen"),
    ("components",  "screens",      "a component does not know the screens it sits on"),
    ("components",  "shell",        "a component does not know the main window"),
    ("model",       "screens",      "the models are below the screens"),
    ("model",       "components",   "the models are below the components"),
    ("model",       "router",       "the models are below the router"),
    ("platform",    "router",       "the platform is below everything of the app"),
    ("platform",    "shell",        "the platform is below everything of the app"),
    ("platform",    "config",       "the platform is below everything of the app"),
    ("platform",    "screens",      "the platform is below everything of the app"),
    ("platform",    "components",   "the platform is below everything of the app"),
    ("platform",    "model",        "the platform is below everything of the app"),
    ("platform",    "sound-card",   "the sound card is loaded later, through its interface"),
    ("components",  "sound-card",   "the sound card is loaded later, through its interface"),
    ("sound-card",  "platform",     "the sound card library sees only the audio interfaces"),
    ("audio-api",   "platform",     "the audio interfaces are a library below the client"),
    ("store",       "routes",       "the stores do not know the requests"),
    ("store",       "http",         "the stores do not know the requests"),
    ("store",       "services",     "the stores do not know the services"),
    ("services",    "routes",       "the services do not know the requests"),
    ("engines",     "routes",       "an engine does not know the requests"),
    ("engines",     "store",        "an engine does not know the stores"),
    ("engines",     "same",         "engines share code only through server/text/"),
    ("text",        "engines",      "server/text/ is below every engine"),
]

# Arrows that are known to run the wrong way and are being moved. Each is
# reported but does not fail the check; an entry that no longer occurs does,
# so that the list only shrinks.
PENDING = [
]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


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


def sources(repo, tree):
    found = []
    for root, _dirs, files in os.walk(os.path.join(repo, tree)):
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                found.append(os.path.relpath(os.path.join(root, name), repo))
    return sorted(p.replace(os.sep, "/") for p in found)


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


def arrows(repo):
    for tree in ("app", "server"):
        files = sources(repo, tree)
        known = set(files)
        for path in files:
            with open(os.path.join(repo, path), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = resolve(m.group(1), path, known)
                    if target and target != path:
                        yield path, number, target


def broken_rule(source, target):
    a, b = area_of(source), area_of(target)
    if a is None or b is None:
        return None
    for src, dst, because in FORBIDDEN:
        if src not in ("*", a):
            continue
        if dst == "same":
            if a == b and a == "engines" and engine_of(source) != engine_of(target):
                return because
            continue
        if dst == b and a != b:
            # A developer tool may include anything, main.cpp too.
            if a in ("devtools", "entry") and dst in ("devtools", "entry"):
                continue
            return because
    return None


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
            seen_pending.add((source, target))
            print(f"still to move: {source}:{number} includes {target} ({because})")
            continue
        wrong.append(f"{source}:{number}: includes {target}: {because}")
    for source, target in sorted(pending - seen_pending):
        wrong.append(f"{source} no longer includes {target}: take it off the pending list")
    for line in wrong:
        print(line)
    if wrong:
        print(f"{len(wrong)} include(s) against the layout")
        return 1
    print("every include runs with the layout")
    return 0


if __name__ == "__main__":
    sys.exit(main())
