#!/usr/bin/env python3
"""Runs clang-format --dry-run --Werror with the repo's .clang-format over the
C++ files of app/, server/, tests/, bench/ and tools/, and fails on every file
it would change, except the files of unformatted.txt (not yet formatted; a
listed file that is formatted now is reported, to be taken off the list).

    check_format.py REPO CLANG_FORMAT   exit 0: every file formatted
                                        exit 1: the files to format, one a line
"""

import os
import subprocess
import sys

TREES = ("app", "server", "tests", "bench", "tools")
SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
BATCH = 40


def cpp_files(repo):
    found = []
    for tree in TREES:
        for root, _dirs, names in os.walk(os.path.join(repo, tree)):
            found += [os.path.join(root, n) for n in names if n.endswith(SUFFIXES)]
    return sorted(os.path.relpath(p, repo).replace(os.sep, "/") for p in found)


def not_yet_formatted(repo):
    path = os.path.join(repo, "tests", "format", "unformatted.txt")
    with open(path, encoding="utf-8") as f:
        return {line.strip() for line in f if line.strip() and not line.startswith("#")}


def unformatted(repo, clang_format, files):
    """The files clang-format would change."""
    changed = set()
    for start in range(0, len(files), BATCH):
        batch = files[start:start + BATCH]
        done = subprocess.run([clang_format, "--dry-run", "--Werror", *batch], cwd=repo,
                              capture_output=True, text=True)
        if done.returncode == 0:
            continue
        for line in done.stderr.splitlines():
            name = line.split(":", 1)[0]
            if name in batch:
                changed.add(name)
        if not changed.intersection(batch):
            # clang-format failed without naming a file: say why.
            print(done.stderr.strip())
            changed.update(batch)
    return changed


def main():
    repo, clang_format = os.path.abspath(sys.argv[1]), sys.argv[2]
    files = cpp_files(repo)
    allowed = not_yet_formatted(repo)
    changed = unformatted(repo, clang_format, files)
    wrong = sorted(changed - allowed)
    for name in sorted(allowed & set(files) - changed):
        print(f"{name} is formatted now: take it off tests/format/unformatted.txt")
    for name in wrong:
        print(f"{name}: not formatted (clang-format -i {name})")
    if wrong:
        print(f"{len(wrong)} file(s) not formatted")
        return 1
    print(f"{len(files) - len(allowed & changed)} files formatted, "
          f"{len(allowed & changed)} still to format")
    return 0


if __name__ == "__main__":
    sys.exit(main())
