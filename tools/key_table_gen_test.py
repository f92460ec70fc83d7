#!/usr/bin/env python3
"""The key-table generator reads each key form into its accelerator flags and key, and stops,
naming the line, on a list it cannot trust."""

import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import key_table_gen  # noqa: E402


class KeyTableGenTest(unittest.TestCase):
    def test_key_forms(self):
        tables = key_table_gen.parse([
            "# a comment", "table 9 6", "Ctrl+Shift+Home 1", "Alt+F10 2", "VK_OEM_4 3",
            "Esc (character) 4", "Ctrl+2 5", "Shift+Z 6  # trailing comment",
        ])
        self.assertEqual(tables, [(9, [(0x0D, 0x24, 1), (0x11, 0x79, 2), (0x01, 0xDB, 3),
                                       (0x00, 27, 4), (0x09, 0x32, 5), (0x05, 0x5A, 6)])])

    def test_faults_name_their_line(self):
        cases = [
            (["table 1 2", "End 1"], "table 1: 1 entries"),
            (["End 1"], "line 1"),
            (["table 1 1", "Ctrl+Zap 1"], "line 2: unknown key"),
            (["table 1 1", "Ctrl+Ctrl+A 1"], "line 2: bad modifier"),
            (["table 1 1", "Hyper+A 1"], "line 2: bad modifier"),
            (["table 1 1", "End 70000"], "line 2: command 70000"),
            (["table 1 1", "End"], "line 2"),
            (["table 1 0", "table 1 0"], "line 2: table 1 listed twice"),
        ]
        for lines, message in cases:
            with self.assertRaises(key_table_gen.ListError, msg=lines) as raised:
                key_table_gen.parse(lines)
            self.assertIn(message, str(raised.exception))

    def test_the_controls_list_reads(self):
        path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "control", "core", "shell",
                            "key_tables.list")
        with open(path, encoding="utf-8") as source:
            tables = key_table_gen.parse(source.read().splitlines())
        self.assertEqual(len(tables), 28)
        self.assertEqual(sum(len(entries) for _, entries in tables), 1327)


if __name__ == "__main__":
    unittest.main()
