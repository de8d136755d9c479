#!/usr/bin/env python3
"""scripts/clang-tidy.py over a small compile database, with a stand-in
clang-tidy that notes each source it is asked to check: a unity batch's sources
are each checked by themselves, and a warning in one of them fails the run."""

import json
import os
import stat
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
SCRIPT = ROOT / "scripts" / "clang-tidy.py"

STAND_IN = """#!/usr/bin/env python3
import os, sys
if sys.argv[1:] == ["--version"]:
    print("stand-in clang-tidy")
    sys.exit(0)
source = sys.argv[-1]
database = sys.argv[sys.argv.index("-p") + 1]
with open(os.environ["CHECKED"], "a") as log:
    log.write(source + " " + database + "\\n")
if "Warned" in source:
    print(source + ":1:1: warning: a finding [bugprone-stand-in]")
    sys.exit(1)
"""


def run(sources_with_batch):
    """Runs the script over a database of one plain source and one unity batch
    of the given sources; returns its status, output and the sources checked,
    each with the database its command came from."""
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        bin_dir = scratch / "bin"
        bin_dir.mkdir()
        tidy = bin_dir / "clang-tidy"
        tidy.write_text(STAND_IN)
        tidy.chmod(tidy.stat().st_mode | stat.S_IXUSR)
        build = scratch / "build"
        batch = build / "tests" / "CMakeFiles" / "t.dir" / "Unity" / "unity_0_cxx.cxx"
        batch.parent.mkdir(parents=True)
        batch.write_text("".join(f'/* generated */\n#include "{ROOT / s}"\n'
                                 for s in sources_with_batch))
        # "true" preprocesses to nothing, so no result is remembered between runs.
        database = [
            {"directory": str(build), "file": str(ROOT / "tests/Plain.cpp"),
             "arguments": ["true", "-c", str(ROOT / "tests/Plain.cpp")]},
            {"directory": str(build), "file": str(batch),
             "arguments": ["true", "-c", str(batch), "-o", "unity_0_cxx.cxx.o"]},
        ]
        (build / "compile_commands.json").write_text(json.dumps(database))
        checked = scratch / "checked"
        env = dict(os.environ, PATH=f"{bin_dir}:{os.environ['PATH']}", CHECKED=str(checked),
                   LEVORA_TIDY_CACHE=str(scratch / "cache"), JOBS="2")
        result = subprocess.run([sys.executable, str(SCRIPT), str(build)], env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                check=False)
        lines = checked.read_text().split("\n") if checked.exists() else []
        sources = {}
        for line in filter(None, lines):
            source, used = line.split(" ")
            commands = json.loads((Path(used) / "compile_commands.json").read_text())
            sources[source] = next(c["arguments"] for c in commands if c["file"] == source)
        return result.returncode, result.stdout, sources


class ClangTidyScript(unittest.TestCase):
    def test_each_source_of_a_batch_is_checked_by_itself(self):
        status, output, sources = run(["tests/A.cpp", "tests/B.cpp"])
        self.assertEqual(status, 0, output)
        self.assertEqual(sorted(sources), sorted(str(ROOT / s) for s in
                                                 ["tests/Plain.cpp", "tests/A.cpp",
                                                  "tests/B.cpp"]))
        for source, arguments in sources.items():
            with self.subTest(source):
                self.assertIn(source, arguments)
                self.assertFalse(any("unity_0" in a and a.endswith(".cxx") for a in arguments))
        self.assertIn("3 files, no warnings", output)

    def test_a_warning_in_a_batched_source_fails_the_run_and_names_it(self):
        status, output, _ = run(["tests/A.cpp", "tests/Warned.cpp"])
        self.assertNotEqual(status, 0, output)
        self.assertIn(str(ROOT / "tests/Warned.cpp") + ":1:1: warning", output)
        self.assertIn("warnings in 1 of 3 files", output)


if __name__ == "__main__":
    unittest.main()
