#!/usr/bin/env python3
"""The layer check fails, naming the place, on an include or a link that crosses the table,
on a table with a cycle, and on top-level folders of control/ that use each other. The first
cases plant their fault in a temporary copy of one file of the tree; the last ones build a
small tree of their own."""

import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
CHECKER = os.path.join(TOOLS, "check_layers.py")


def run_checker(*arguments, root=ROOT):
    result = subprocess.run([sys.executable, CHECKER, "--root", root, *arguments],
                            capture_output=True, text=True, check=False)
    return result.returncode, result.stdout + result.stderr


def planted_copy(directory, path, edit):
    """A copy of the tree's file at path, changed by edit, in directory."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as original:
        text = edit(original.read())
    copy = os.path.join(directory, os.path.basename(path))
    with open(copy, "w", encoding="utf-8") as planted:
        planted.write(text)
    return copy


def write_tree(directory, files):
    for path, text in files.items():
        full = os.path.join(directory, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as written:
            written.write(text)


# control/a/x uses control/b; the cases add an edge back from control/b to control/a/y, which
# each table allows, so that only the top-level folders control/a and control/b form a ring.
ONE_WAY_TREE = {
    "control/a/x/x.cpp": '#include "control/b/b.h"\n',
    "control/a/y/y.h": "",
    "control/a/y/CMakeLists.txt": "kelto_module(vlk_a_y SOURCES y.h)\n",
    "control/b/b.h": "",
    "control/b/CMakeLists.txt": "kelto_module(vlk_b SOURCES b.h)\n",
}
SPLIT_TABLE = "control/a/y:\ncontrol/b: control/a/y\ncontrol/a/x: control/b\n"
# control/a/y and control/b in one layer: the edge between them is no layer edge.
JOINED_TABLE = "control/a/y control/b:\ncontrol/a/x: control/b\n"


class LayerCheckTest(unittest.TestCase):
    def test_the_tree_as_it_is_passes(self):
        code, output = run_checker()
        self.assertEqual(code, 0, output)

    def test_planted_faults_are_named(self):
        cases = [
            ("the text store includes the document model",
             "control/textstore/text_store.cpp",
             lambda text: text.replace('#include "control/textstore/text_store.h"\n',
                                       '#include "control/textstore/text_store.h"\n'
                                       '#include "control/document/document_model.h"\n', 1),
             ['control/textstore/text_store.cpp:2: includes "control/document/document_model.h"',
              "control/textstore may not use control/document",
              "the folder graph has a cycle"]),
            ("the text store links the links library",
             "control/textstore/CMakeLists.txt",
             lambda text: text.replace("vlk_core_shell", "vlk_core_shell vlk_links", 1),
             ["control/textstore/CMakeLists.txt: vlk_textstore links vlk_links",
              "control/textstore may not use control/links"]),
        ]
        for name, path, edit, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as directory:
                copy = planted_copy(directory, path, edit)
                code, output = run_checker("--extra", copy, "--as", path)
                self.assertEqual(code, 1, output)
                for line in expected:
                    self.assertIn(line, output)

    def test_a_table_with_a_cycle_is_refused(self):
        with tempfile.TemporaryDirectory() as directory:
            table = planted_copy(directory, "tools/layers.txt",
                                 lambda text: text.replace("control/core/runtime: ",
                                                           "control/core/runtime: control/textstore ", 1))
            code, output = run_checker("--table", table)
            self.assertEqual(code, 1, output)
            self.assertIn("the table has a cycle", output)
            self.assertIn("control/textstore", output)

    def test_top_level_folders_of_the_control_that_use_each_other_are_named(self):
        cases = [
            ("control/b includes a header of control/a/y", SPLIT_TABLE,
             {"control/b/b.h": '#include "control/a/y/y.h"\n'},
             'control/b/b.h:1: includes "control/a/y/y.h"'),
            ("control/b links the library of control/a/y", SPLIT_TABLE,
             {"control/b/CMakeLists.txt": "kelto_module(vlk_b SOURCES b.h LIBS vlk_a_y)\n"},
             "control/b/CMakeLists.txt: vlk_b links vlk_a_y"),
            ("control/b includes a header of control/a/y in its own layer", JOINED_TABLE,
             {"control/b/b.h": '#include "control/a/y/y.h"\n'},
             'control/b/b.h:1: includes "control/a/y/y.h"'),
            ("no edge back", SPLIT_TABLE, {}, None),
        ]
        for name, table, back, back_place in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as directory:
                write_tree(directory, {**ONE_WAY_TREE, **back, "layers.txt": table})
                code, output = run_checker("--table", os.path.join(directory, "layers.txt"),
                                           root=directory)
                if back_place is None:
                    self.assertEqual(code, 0, output)
                    continue
                self.assertEqual(code, 1, output)
                self.assertIn("1 layer violation(s)", output)
                self.assertIn("the top-level folders of control/ use each other: "
                              "control/a -> control/b -> control/a", output)
                self.assertIn('control/a/x/x.cpp:1: includes "control/b/b.h"', output)
                self.assertIn(back_place, output)


if __name__ == "__main__":
    unittest.main()
