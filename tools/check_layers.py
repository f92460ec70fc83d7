#!/usr/bin/env python3
"""Checks the folder graph of the tree against the layer table (tools/layers.txt).

Every quoted #include of a .h/.cpp file and every library that a CMakeLists.txt links
(kelto_module LIBS, kelto_deliverable MODULES, target_link_libraries) is an edge from the
folder of the file to the folder of what it names. An edge that the table does not allow is
reported with the file and the include (or the CMake file and the library), as is a cycle in
the table or in the graph, and a source folder that the table does not place. The top-level
folders of control/ (control/X for every path control/X/...) must use each other one way too:
a ring of them, made by the includes and links of their files (within one layer too), is
reported with one place for each step. Exit status 0 when the tree is clean, 1 when anything
was reported, 2 for a table that cannot be read.

    check_layers.py [--root DIR] [--table FILE] [--extra FILE --as PATH]...

--extra reads FILE as if it lay in the tree at PATH (to show that a planted include fails).
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
SKIPPED_DIRS = {".git", ".ci", "build"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
CMAKE_CALL = re.compile(r"\b(kelto_module|kelto_deliverable|kelto_test|kelto_fuzz|kelto_bench|"
                        r"target_link_libraries)\s*\(([^)]*)\)", re.IGNORECASE)
CMAKE_KEYWORDS = {"SOURCES", "LIBS", "MODULES", "PUBLIC", "PRIVATE", "INTERFACE"}
LEAF = "*"


class Table:
    """Layer -> layers it may use directly; what those may use it may use too. A layer is one
    folder, or several named on one line (folders that use each other)."""

    def __init__(self, uses, leaves, layer_of=None):
        self.uses = uses
        self.leaves = leaves
        self.layer_of = layer_of if layer_of is not None else {name: name for name in uses}
        self.allowed = {}

    @staticmethod
    def read(path):
        uses, leaves, layer_of, problems = {}, set(), {}, []
        with open(path, encoding="utf-8") as table:
            for number, line in enumerate(table, 1):
                line = line.split("#", 1)[0].strip()
                if not line:
                    continue
                folders, colon, rest = line.partition(":")
                folders = folders.split()
                if not colon or not folders or any(folder in layer_of for folder in folders):
                    problems.append(f"{path}:{number}: expected one line per layer: 'folders: uses...'")
                    continue
                layer = " + ".join(folders)
                for folder in folders:
                    layer_of[folder] = layer
                names = rest.split()
                if names == [LEAF]:
                    leaves.add(layer)
                    names = []
                uses[layer] = names
        for layer, names in uses.items():
            resolved = []
            for name in names:
                if name not in layer_of:
                    problems.append(f"{path}: {layer} uses {name}, which has no line of its own")
                elif layer_of[name] in leaves:
                    problems.append(f"{path}: {layer} uses {name}, which is a leaf")
                else:
                    resolved.append(layer_of[name])
            uses[layer] = resolved
        return Table(uses, leaves, layer_of), problems

    def cycle(self):
        """A list of folders that use each other in a ring, or None."""
        state, stack = {}, []

        def visit(folder):
            state[folder] = "open"
            stack.append(folder)
            for name in self.uses[folder]:
                if state.get(name) == "open":
                    return stack[stack.index(name):] + [name]
                if name not in state:
                    found = visit(name)
                    if found:
                        return found
            stack.pop()
            state[folder] = "done"
            return None

        for folder in self.uses:
            if folder not in state:
                found = visit(folder)
                if found:
                    return found
        return None

    def close(self):
        def reach(folder):
            if folder not in self.allowed:
                self.allowed[folder] = set()
                for name in self.uses[folder]:
                    self.allowed[folder] |= {name} | reach(name)
            return self.allowed[folder]

        for folder in self.uses:
            reach(folder)

    def folder_of(self, path):
        """The layer of the deepest table folder that holds path, or None."""
        directory = os.path.dirname(path)
        while directory:
            if directory in self.layer_of:
                return self.layer_of[directory]
            directory = os.path.dirname(directory)
        return None

    def may_use(self, user, used):
        return user == used or user in self.leaves or used in self.allowed[user]


def tree_files(root):
    for top, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("build-"))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES) or name == "CMakeLists.txt":
                yield os.path.relpath(os.path.join(top, name), root).replace(os.sep, "/")


def control_top(path):
    """control/X for a path control/X/...; None for a file directly in control/ or outside it."""
    parts = path.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 and parts[0] == "control" else None


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        return source.read()


class Checker:
    def __init__(self, root, table):
        self.root = root
        self.table = table
        self.problems = []
        self.edges = {}  # (user, used) layers -> first place that makes the edge
        self.top_edges = {}  # (user, used) top-level folders of control/ -> first place
        self.targets = {}  # CMake target -> the CMakeLists.txt that declares it

    def report(self, message):
        self.problems.append(message)

    def edge(self, user_path, used_path, place, what):
        """An edge from the file user_path to the file used_path. The top-level folders are
        taken from the paths, not the layers: a layer may span two of them."""
        user, used = self.table.folder_of(user_path), self.table.folder_of(used_path)
        if used is None:
            return
        where = f"{place}: {what}"
        if used != user:
            if not self.table.may_use(user, used):
                self.report(f"{where}: {user} may not use {used}")
            self.edges.setdefault((user, used), where)
        tops = control_top(user_path), control_top(used_path)
        if None not in tops and tops[0] != tops[1]:
            self.top_edges.setdefault(tops, where)

    def check_includes(self, path, text):
        for match in INCLUDE.finditer(text):
            name = match.group(1)
            line = text.count("\n", 0, match.start()) + 1
            beside = os.path.normpath(os.path.join(os.path.dirname(path), name)).replace(os.sep, "/")
            if os.path.isfile(os.path.join(self.root, beside)):
                target = beside
            elif os.path.isfile(os.path.join(self.root, name)):
                target = name
            else:
                continue  # a generated header or one outside the tree
            self.edge(path, target, f"{path}:{line}", f'includes "{name}"')

    def cmake_calls(self, text):
        text = re.sub(r"#[^\n]*", "", text)
        for match in CMAKE_CALL.finditer(text):
            words = match.group(2).split()
            yield match.group(1).lower(), words[0] if words else "", words[1:]

    def collect_targets(self, path, text):
        for command, target, _ in self.cmake_calls(text):
            if command in ("kelto_module", "kelto_deliverable"):
                self.targets[target] = path

    def check_links(self, path, text):
        for command, target, words in self.cmake_calls(text):
            if command in ("kelto_module", "kelto_deliverable", "kelto_test", "kelto_fuzz", "kelto_bench"):
                listed, words = False, list(words)
                for word in words:
                    if word in CMAKE_KEYWORDS:
                        listed = word in ("LIBS", "MODULES")
                    elif listed and word in self.targets:
                        self.edge(path, self.targets[word], path, f"{target} links {word}")
            else:  # target_link_libraries
                for word in words:
                    if word in self.targets:
                        self.edge(path, self.targets[word], path, f"{target} links {word}")

    def check_cycle(self, edges, what):
        """Reports one ring of edges ((user, used) -> place), with the place of each step."""
        uses = {}
        for user, used in edges:
            uses.setdefault(user, []).append(used)
            uses.setdefault(used, [])
        ring = Table(uses, set()).cycle()
        if ring:
            places = [edges[(a, b)] for a, b in zip(ring, ring[1:])]
            self.report(f"{what}: " + " -> ".join(ring) + " (" + "; ".join(places) + ")")

    def run(self, extras):
        files = {path: os.path.join(self.root, path) for path in tree_files(self.root)}
        for extra, place in extras:
            files[place] = extra
        texts = {path: read_text(full) for path, full in files.items()}
        for path, text in texts.items():
            if path.endswith("CMakeLists.txt"):
                self.collect_targets(path, text)
        for path, text in sorted(texts.items()):
            if self.table.folder_of(path) is None:
                links = path.endswith("CMakeLists.txt") and any(True for _ in self.cmake_calls(text))
                if os.path.dirname(path) and (links or not path.endswith("CMakeLists.txt")):
                    self.report(f"{path}: its folder is not in the layer table")
                continue
            if path.endswith("CMakeLists.txt"):
                self.check_links(path, text)
            else:
                self.check_includes(path, text)
        self.check_cycle(self.edges, "the folder graph has a cycle")
        self.check_cycle(self.top_edges, "the top-level folders of control/ use each other")
        return self.problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--table", default=None)
    parser.add_argument("--extra", action="append", default=[], metavar="FILE")
    parser.add_argument("--as", dest="places", action="append", default=[], metavar="PATH")
    options = parser.parse_args()
    if len(options.extra) != len(options.places):
        parser.error("each --extra needs its --as")
    table_path = options.table or os.path.join(options.root, "tools", "layers.txt")

    table, problems = Table.read(table_path)
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 2
    ring = table.cycle()
    if ring:
        print(f"{table_path}: the table has a cycle: " + " -> ".join(ring), file=sys.stderr)
        return 1
    table.close()
    problems = Checker(options.root, table).run(list(zip(options.extra, options.places)))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"{len(problems)} layer violation(s); the table is {table_path}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
