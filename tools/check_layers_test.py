#!/usr/bin/env python3
"""The layer check fails, naming the place, on an include or a link that crosses the table,
and on a table with a cycle. Each case plants its fault in a temporary copy of one file."""

import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
CHECKER = os.path.join(TOOLS, "check_layers.py")


def run_checker(*arguments):
    result = subprocess.run([sys.executable, CHECKER, "--root", ROOT, *arguments],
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
                                       '#include "control/shell/document/document_model.h"\n', 1),
             ['control/textstore/text_store.cpp:2: includes "control/shell/document/document_model.h"',
              "control/textstore may not use control/shell/document",
              "the folder graph has a cycle"]),
            ("the text store links the links library",
             "control/textstore/CMakeLists.txt",
             lambda text: text.replace("vlk_shell_core", "vlk_shell_core vlk_links", 1),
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
                                 lambda text: text.replace("control/shell/runtime: ",
                                                           "control/shell/runtime: control/textstore ", 1))
            code, output = run_checker("--table", table)
            self.assertEqual(code, 1, output)
            self.assertIn("the table has a cycle", output)
            self.assertIn("control/textstore", output)


if __name__ == "__main__":
    unittest.main()
