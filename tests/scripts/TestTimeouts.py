#!/usr/bin/env python3
"""Fails when a test of the build has no timeout of its own. ctest's default is
ten million seconds: a test that hangs would hold the whole run, nameless,
until CI gives up on it.

Usage: TestTimeouts.py <ctest> <build folder>"""

import json
import subprocess
import sys


def main():
    ctest, build = sys.argv[1:3]
    listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, check=True,
                             capture_output=True, text=True).stdout
    tests = json.loads(listing)["tests"]
    untimed = []
    for test in tests:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        if float(properties.get("TIMEOUT", 0)) <= 0:
            untimed.append(test["name"])
    for name in untimed:
        print(f"{name} has no TIMEOUT: register it through levora_add_test, or give it "
              "set_tests_properties(... TIMEOUT <seconds>)")
    if not tests:
        print("ctest lists no test")
        return 1
    print(f"{len(tests) - len(untimed)} of {len(tests)} tests have a timeout")
    return 1 if untimed else 0


if __name__ == "__main__":
    sys.exit(main())
