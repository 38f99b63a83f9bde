#!/usr/bin/env python3
"""The compile database clang-tidy reads, from a build tree's.

lint_compile_database.py IN OUT PATTERN keeps the entries whose source
matches PATTERN (our own sources, not the files the build generates), one
entry per source, and drops the precompiled header from each command: clang
cannot read the header GCC made, and without it each source is checked with
exactly the includes it has.
"""
import json
import re
import shlex
import sys


def without_precompiled_header(arguments):
    """Drops CMake's -include <tree>/CMakeFiles/<donor>.dir/cmake_pch.hxx."""
    kept = []
    for argument in arguments:
        if argument.endswith("/cmake_pch.hxx") and kept and kept[-1] == "-include":
            kept.pop()
        elif argument not in ("-Winvalid-pch", "-fpch-preprocess"):
            kept.append(argument)
    return kept


def main():
    _, source, target, pattern = sys.argv
    wanted = re.compile(pattern)
    with open(source, encoding="utf-8") as database:
        entries = json.load(database)
    seen = set()
    kept = []
    for entry in entries:
        if not wanted.search(entry["file"]) or entry["file"] in seen:
            continue
        seen.add(entry["file"])
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        kept.append({"directory": entry["directory"], "file": entry["file"],
                     "arguments": without_precompiled_header(arguments)})
    with open(target, "w", encoding="utf-8") as database:
        json.dump(kept, database, indent=1)


if __name__ == "__main__":
    main()
