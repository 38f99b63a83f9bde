#!/usr/bin/env python3
"""The compile database clang-tidy reads, from a build tree's.

lint_compile_database.py IN OUTDIR PATTERN writes OUTDIR/compile_commands.json:
the entries of IN whose source matches PATTERN (our own sources, not the files
the build generates), one entry per source. clang cannot read the precompiled
headers GCC made (cmake/precompiled_headers.cmake), so each group's header is
made again with clang++, with its donor's command, into OUTDIR, and the
group's sources include that one instead.
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

DONOR_HEADER = re.compile(r"/CMakeFiles/(marvelan_pch_\w+)\.dir/cmake_pch\.hxx$")
DROPPED = ("-Winvalid-pch", "-fpch-preprocess")


def arguments_of(entry):
    return entry.get("arguments") or shlex.split(entry["command"])


def precompiled_header_of(arguments):
    """The position of CMake's -include <donor>/cmake_pch.hxx, or None."""
    for i, argument in enumerate(arguments[:-1]):
        if argument == "-include" and DONOR_HEADER.search(arguments[i + 1]):
            return i
    return None


def clang_header_command(entry, header, output):
    """The donor's compile command, making a clang header of its own header."""
    arguments = arguments_of(entry)
    kept = ["clang++"]
    skip = 0
    for argument in arguments[1:]:
        if skip:
            skip -= 1
        elif argument in ("-o", "-c", "-include"):
            skip = 1
        elif argument not in DROPPED and not argument.startswith("-g"):
            kept.append(argument)
    return kept + ["-Wno-pragma-system-header-outside-header", "-x", "c++-header", header,
                   "-o", output]


def make_clang_headers(entries, outdir):
    """Makes each donor's header with clang++; returns {GCC header: clang header}."""
    jobs = {}
    for entry in entries:
        arguments = arguments_of(entry)
        at = precompiled_header_of(arguments)
        if at is None or not entry["file"].endswith("/cmake/precompiled_headers.cpp"):
            continue
        header = arguments[at + 1]
        output = os.path.join(outdir, DONOR_HEADER.search(header).group(1) + ".pch")
        jobs[header] = (entry["directory"], clang_header_command(entry, header, output), output)

    def run(job):
        directory, command, _ = job
        return subprocess.run(command, cwd=directory, check=False,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)

    made = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        for header, result in zip(jobs, pool.map(run, jobs.values())):
            if result.returncode == 0:
                made[header] = jobs[header][2]
            else:  # its sources are then checked without it
                sys.stderr.write(f"lint: no clang header for {header}:\n{result.stderr}")
    return made


def with_clang_header(arguments, made):
    at = precompiled_header_of(arguments)
    kept = list(arguments)
    if at is not None:
        clang_header = made.get(kept[at + 1])
        kept[at:at + 2] = ["-include-pch", clang_header] if clang_header else []
    return [argument for argument in kept if argument not in DROPPED]


def main():
    _, source, outdir, pattern = sys.argv
    wanted = re.compile(pattern)
    with open(source, encoding="utf-8") as database:
        entries = json.load(database)
    made = make_clang_headers(entries, outdir)
    seen = set()
    kept = []
    for entry in entries:
        if not wanted.search(entry["file"]) or entry["file"] in seen:
            continue
        seen.add(entry["file"])
        kept.append({"directory": entry["directory"], "file": entry["file"],
                     "arguments": with_clang_header(arguments_of(entry), made)})
    with open(os.path.join(outdir, "compile_commands.json"), "w", encoding="utf-8") as database:
        json.dump(kept, database, indent=1)


if __name__ == "__main__":
    main()
