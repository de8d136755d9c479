#!/usr/bin/env python3
"""scripts/check-layers.py on small trees of two layers, `low` under `high`:
an edge upward fails however it is written, an edge downward passes."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "check-layers.py")

TABLE = """# Architecture

<!-- layer table -->
| layer | uses |
|---|---|
| `low` | - |
| `high` | `low` |
<!-- end of layer table -->
"""


def check(files):
    """The check's exit status and output over a tree of the given files."""
    with tempfile.TemporaryDirectory() as root:
        tree = {
            "docs/architecture.md": TABLE,
            "low/Low.h": "#pragma once\n",
            "low/Low.cpp": '#include "low/Low.h"\n',
            "low/CMakeLists.txt": "add_library(levora_low STATIC Low.cpp)\n",
            "high/High.h": "#pragma once\n",
            "high/High.cpp": '#include "high/High.h"\n#include "low/Low.h"\n',
            "high/CMakeLists.txt":
                "add_library(levora_high STATIC High.cpp)\n"
                "target_link_libraries(levora_high PUBLIC levora_low)\n",
        }
        tree.update(files)
        for path, text in tree.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr


class CheckLayersTest(unittest.TestCase):
    def test_edges_downward_pass(self):
        cases = {
            "a quoted include": {"high/Extra.cpp": '#include "low/Low.h"\n'},
            "an include in angle brackets": {"high/Extra.cpp": "#include <low/Low.h>\n"},
            "a system header": {"low/Extra.cpp": "#include <vector>\n#include <QString>\n"},
            "a link in a generator expression": {
                "high/CMakeLists.txt": "add_library(levora_high STATIC High.cpp)\n"
                                       "target_link_libraries(levora_high PRIVATE "
                                       "$<LINK_ONLY:levora_low>)\n"},
        }
        for name, files in cases.items():
            with self.subTest(name):
                status, output = check(files)
                self.assertEqual(status, 0, output)

    def test_edges_upward_fail_naming_the_file_and_the_row(self):
        cases = {
            "a quoted include": ({"low/Extra.cpp": '#include "high/High.h"\n'},
                                 "low/Extra.cpp:1"),
            "an include in angle brackets": ({"low/Extra.cpp": "#include <high/High.h>\n"},
                                             "low/Extra.cpp:1"),
            "a spaced include in angle brackets": (
                {"low/Extra.cpp": "#include <vector>\n#  include  <high/High.h>\n"},
                "low/Extra.cpp:2"),
            "a link": ({"low/CMakeLists.txt": "add_library(levora_low STATIC Low.cpp)\n"
                                              "target_link_libraries(levora_low levora_high)\n"},
                       "low/CMakeLists.txt:2"),
            "a link in a generator expression": (
                {"low/CMakeLists.txt": "add_library(levora_low STATIC Low.cpp)\n"
                                       "target_link_libraries(levora_low PRIVATE "
                                       "$<$<CONFIG:Debug>:levora_high>)\n"},
                "low/CMakeLists.txt:2"),
            "a link through a variable": (
                {"low/CMakeLists.txt": "add_library(levora_low STATIC Low.cpp)\n"
                                       "set(upper levora_high)\n"
                                       "target_link_libraries(levora_low PRIVATE ${upper})\n"},
                "low/CMakeLists.txt:3"),
        }
        for name, (files, where) in cases.items():
            with self.subTest(name):
                status, output = check(files)
                self.assertNotEqual(status, 0, output)
                self.assertIn(where, output)
                self.assertIn("docs/architecture.md", output)

    def test_the_table_names_its_columns_layer_and_uses(self):
        status, output = check({})
        self.assertEqual(status, 0, output)
        self.assertIn("follow docs/architecture.md", output)


if __name__ == "__main__":
    unittest.main()
