#!/usr/bin/env python3
"""Checks every #include of a project file (in quotes or angle brackets) and
every CMake link between the project's own targets, generator expressions
included, against the layer table of docs/architecture.md. A layer may use
itself, the layers its row names and, through them, everything those use;
anything else (an edge upward or sideways) fails, naming the file, the line
and the row it breaks. A source that no row covers fails too, so the table
grows with the tree, and so does a link through a variable, which the check
cannot follow."""

import os
import re
import sys

ROOT = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else
                        os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
TABLE_FILE = "docs/architecture.md"
SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def read_table():
    """The rows between the layer-table markers: layer -> layers it uses."""
    rows = {}
    inside = False
    with open(os.path.join(ROOT, TABLE_FILE), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if "<!-- layer table -->" in line:
                inside = True
                continue
            if "<!-- end of layer table -->" in line:
                break
            if not inside or not line.startswith("|"):
                continue
            cells = [c.strip().strip("`") for c in line.strip().strip("|").split("|")]
            if len(cells) < 2 or cells[0] in ("layer", "") or set(cells[0]) <= set("-: "):
                continue
            uses = [u.strip().strip("`") for u in cells[1].split(",")]
            rows[cells[0]] = (number, [u for u in uses if u and u != "-"])
    if not rows:
        sys.exit(f"{TABLE_FILE}: no layer table between its markers")
    for layer, (number, uses) in rows.items():
        for used in uses:
            if used not in rows:
                sys.exit(f"{TABLE_FILE}:{number}: '{layer}' uses '{used}', which has no row")
    return rows


def closure(rows):
    """Everything each layer may use, directly or through the layers it uses."""
    reach = {}

    def visit(layer, path):
        if layer in reach:
            return reach[layer]
        if layer in path:
            sys.exit(f"{TABLE_FILE}: the layer table goes round: {' -> '.join(path + [layer])}")
        found = set()
        for used in rows[layer][1]:
            found.add(used)
            found |= visit(used, path + [layer])
        reach[layer] = found
        return found

    for layer in rows:
        visit(layer, [])
    return reach


def layer_of(path, rows):
    """The row with the longest prefix of the path (a folder, or a file without its suffix)."""
    best = None
    for layer in rows:
        if path == layer or path.startswith(layer + "/") or path.startswith(layer + "."):
            if best is None or len(layer) > len(best):
                best = layer
    return best


def project_files():
    for top in sorted(os.listdir(ROOT)):
        if top.startswith(".") or top.startswith("build") or not os.path.isdir(os.path.join(ROOT, top)):
            continue
        for folder, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(files):
                yield os.path.relpath(os.path.join(folder, name), ROOT)


class Checker:
    def __init__(self, rows):
        self.rows = rows
        self.reach = closure(rows)
        self.faults = []

    def edge(self, where, source, target, what):
        if source == target or target in self.reach[source]:
            return
        number, uses = self.rows[source]
        allowed = ", ".join(uses) if uses else "nothing"
        self.faults.append(
            f"{where}: {what}: '{source}' may not use '{target}' "
            f"(rule {TABLE_FILE}:{number}: '{source}' uses {allowed})")

    def includes(self, path):
        source = layer_of(path, self.rows)
        if source is None:
            self.faults.append(f"{path}: no row of the layer table in {TABLE_FILE} covers this file")
            return
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                name = m.group(1) or m.group(2)
                if m.group(2) is not None:
                    # The project's root is on every target's include path, so
                    # <shell/App.h> is as much an edge as "shell/App.h"; a name
                    # that is no project file is a system or library header.
                    if not os.path.isfile(os.path.join(ROOT, name)):
                        continue
                    included = os.path.normpath(name)
                else:
                    beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
                    included = beside if os.path.exists(os.path.join(ROOT, beside)) else name
                target = layer_of(included, self.rows)
                if target is None:
                    self.faults.append(f"{path}:{number}: \"{name}\" is in no row of the layer table")
                    continue
                self.edge(f"{path}:{number}", source, target, f"includes \"{name}\"")


# ---- CMake ------------------------------------------------------------------

COMMAND = re.compile(r"\b(levora_add_library|levora_add_test|add_library|add_executable|"
                     r"target_link_libraries)\s*\(", re.IGNORECASE)
KEYWORDS = {"SOURCES", "DEPS", "QT", "STATIC", "SHARED", "INTERFACE", "OBJECT", "PUBLIC",
            "PRIVATE", "OWN_PROCESS"}
# Words of levora_add_test that name test cases, not targets.
NOT_TARGETS = {"OWN_PROCESS"}
GENERATOR_PARTS = re.compile(r"[$<>:,;]+")


def linked_targets(word, targets):
    """The project targets a link word names: itself, or each target inside a
    generator expression ($<LINK_ONLY:levora_shell>)."""
    if "$" not in word:
        return [word]
    return [part for part in GENERATOR_PARTS.split(word) if part in targets]


def cmake_commands(path):
    """(command, line, words) of each target command, comments left out."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"#[^\n]*", lambda m: " " * len(m.group(0)), text)
    for m in COMMAND.finditer(text):
        depth, end = 1, m.end()
        while end < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[end], 0)
            end += 1
        yield (m.group(1).lower(), text.count("\n", 0, m.start()) + 1,
               text[m.end():end - 1].split())


def check_cmake(checker, files):
    lists = [p for p in files if os.path.basename(p) == "CMakeLists.txt"]
    targets = {}  # name -> layer
    links = []    # (where, name, dependency word)
    for path in lists:
        folder = os.path.dirname(path)
        for command, line, words in cmake_commands(path):
            if not words:
                continue
            name, rest = words[0], words[1:]
            if command == "target_link_libraries":
                links += [(f"{path}:{line}", name, w) for w in rest if w not in KEYWORDS]
                continue
            section = "SOURCES" if command in ("add_library", "add_executable") else None
            sources, deps = [], []
            for w in rest:
                if w in ("SOURCES", "DEPS") or w in NOT_TARGETS:
                    section = w
                elif w in KEYWORDS:
                    continue
                elif section == "SOURCES":
                    sources.append(w)
                elif section == "DEPS":
                    deps.append(w)
            layer = None
            for s in sources:
                if "$" not in s and s.endswith(SOURCE_SUFFIXES):
                    layer = layer_of(os.path.normpath(os.path.join(folder, s)), checker.rows)
                    break
            targets[name] = layer or layer_of(path, checker.rows)
            links += [(f"{path}:{line}", name, d) for d in deps]
    for where, name, word in links:
        source = targets.get(name)
        if source is None:
            source = layer_of(where.split(":")[0], checker.rows)
        if "${" in word:
            checker.faults.append(
                f"{where}: {name} links {word}: a link through a variable cannot be checked "
                f"against {TABLE_FILE}; name the target")
            continue
        for dependency in linked_targets(word, targets):
            target = targets.get(dependency)
            if target is None or source is None:
                continue  # a library from outside the project
            checker.edge(where, source, target, f"{name} links {dependency}")


def main():
    rows = read_table()
    checker = Checker(rows)
    files = list(project_files())
    count = 0
    for path in files:
        if path.endswith(SOURCE_SUFFIXES):
            checker.includes(path)
            count += 1
    check_cmake(checker, files)
    for fault in checker.faults:
        print(fault)
    if checker.faults:
        print(f"Layers: {len(checker.faults)} edges break the table of {TABLE_FILE}")
        return 1
    print(f"Layers: the includes of {count} files and the CMake links follow {TABLE_FILE}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
