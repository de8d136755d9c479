#!/usr/bin/env python3
"""Runs clang-tidy with the project's .clang-tidy over every project source of a
configured build (its compile_commands.json), in parallel, and fails on any
warning.

A source whose preprocessed text (comments and macro definitions kept), compile
flags, .clang-tidy files and clang-tidy version are those of an earlier clean run is
not checked again: the result is remembered under $LEVORA_TIDY_CACHE (default
~/.cache/levora-tidy). The remembered fact is only "no warnings", so a source
with warnings is always checked again.

Usage: clang-tidy.py BUILD_DIR
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# Project files only: generated sources live in the build folder.
FOLDERS = ("apps assets bench data dbupdate formba fuzz legacy output platform shell "
           "testing tests").split()


def unity_members(path):
    """The sources a unity build's batch file includes, in order."""
    return re.findall(r'^#include "([^"]+)"', Path(path).read_text(), re.MULTILINE)


def split_unity(entry):
    """A CMake unity batch as one entry per source it includes, each compiled
    with the batch's command, so every source is checked on its own."""
    if "/Unity/unity_" not in entry["file"]:
        return [entry]
    batch = entry["file"]
    args = entry.get("arguments") or shlex.split(entry["command"])
    return [{"directory": entry["directory"], "file": member,
             "arguments": [member if arg == batch else arg for arg in args]}
            for member in unity_members(batch)]


def project_sources(build):
    entries = json.loads((build / "compile_commands.json").read_text())
    pattern = re.compile("^" + re.escape(str(ROOT)) + "/(" + "|".join(FOLDERS) + ")/")
    seen = set()
    for batch in entries:
        for entry in split_unity(batch):
            path = entry["file"]
            if pattern.match(path) and path not in seen:
                seen.add(path)
                yield entry


def tidy_configs():
    """Every .clang-tidy of the sources (a folder's own refines the one above)."""
    found = []
    for folder, subfolders, files in os.walk(ROOT):
        subfolders[:] = sorted(d for d in subfolders
                               if not d.startswith(("build", ".git")))
        if ".clang-tidy" in files:
            found.append(Path(folder) / ".clang-tidy")
    return found


def preprocess_command(entry):
    args = entry.get("arguments") or shlex.split(entry["command"])
    out = []
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD"):
            continue
        out.append(arg)
    return out + ["-E", "-C", "-dD", "-o", "-"], args


def cache_key(entry, fixed):
    command, args = preprocess_command(entry)
    text = subprocess.run(command, cwd=entry["directory"], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, check=False).stdout
    if not text:
        return None  # cannot preprocess: always check
    digest = hashlib.sha256(fixed)
    digest.update("\0".join(args).encode())
    digest.update(text)
    return digest.hexdigest()


def check(entry, database, cache, fixed):
    key = cache_key(entry, fixed)
    if key and (cache / key).exists():
        return entry["file"], True, ""
    result = subprocess.run(["clang-tidy", "-quiet", "-p", str(database), entry["file"]],
                            cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, check=False)
    lines = [line for line in result.stdout.splitlines()
             if not re.search(r"warnings? generated|^Suppressed|^Use -header-filter|NOLINT",
                              line)]
    clean = result.returncode == 0 and not any(
        "warning:" in line or "error:" in line for line in lines)
    if clean and key:
        cache.mkdir(parents=True, exist_ok=True)
        (cache / key).touch()
    return entry["file"], False, "" if clean else "\n".join(lines)


def main():
    build = Path(sys.argv[1] if len(sys.argv) > 1 else "build/dev").resolve()
    if not (build / "compile_commands.json").exists():
        print(f"No {build}/compile_commands.json: configure {build} first")
        return 1
    cache = Path(os.environ.get("LEVORA_TIDY_CACHE",
                                Path.home() / ".cache" / "levora-tidy"))
    version = subprocess.run(["clang-tidy", "--version"], stdout=subprocess.PIPE,
                             check=True).stdout
    fixed = version + b"".join(path.read_bytes() for path in tidy_configs())
    entries = list(project_sources(build))
    # clang-tidy finds a source's command by its name: a database with every
    # source by itself, unity batches split.
    database = build / "clang-tidy"
    database.mkdir(exist_ok=True)
    (database / "compile_commands.json").write_text(json.dumps(entries, indent=1))
    jobs = int(os.environ.get("JOBS", len(os.sched_getaffinity(0))))
    failed = []
    remembered = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for path, cached, output in pool.map(lambda e: check(e, database, cache, fixed),
                                             entries):
            remembered += cached
            if output:
                failed.append(path)
                print(output, flush=True)
    if failed:
        print(f"clang-tidy: warnings in {len(failed)} of {len(entries)} files checked")
        return 1
    print(f"clang-tidy: {len(entries)} files, no warnings "
          f"({remembered} unchanged since an earlier clean check)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
