#!/usr/bin/env python3
"""Members marked `not-built` get a handler that raises the not-implemented error (or answers
their refusal code), the marks are listed per interface, and the README check fails while the
README's list differs from the marks."""

import os
import pathlib
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import member_table_gen  # noqa: E402
import not_built_members  # noqa: E402

HEAD = "interface IThing\ntable ns::C::kMembers\nclass ns::C\ninclude c.h\niid {00000000-0000-0000-0000-000000000001}\n"


def parse(body):
    members = member_table_gen.MemberList()
    members.parse(HEAD + body)
    return members


class NotBuiltMembersTest(unittest.TestCase):
    def test_marks_give_the_error_or_the_refusal_and_are_listed(self):
        members = parse("1 GO method long() Go\n"
                        "2 STOP method (any?) not-built\n"
                        "3 LEVEL get long() not-built\n"
                        "3 LEVEL put (long) Level\n"
                        "4 POINT method long() not-built 0x0101000A\n")
        self.assertEqual(members.not_built(), [("STOP", "method", None, 0), ("LEVEL", "get", None, 0),
                                               ("POINT", "method", 0x0101000A, 0)])
        code = member_table_gen.generate(members, "c.members")
        self.assertEqual(code.count("RaiseMacroError(kelto::MacroErrorCode::kNotImplemented)"), 2)
        self.assertIn("result.SetLong(16842762)", code)
        self.assertIn('#include "common/runtime/macro_error.h"', code)

    def test_faults(self):
        cases = [
            ("1 A method () not-built 5\n", "needs a long result"),
            ("1 A method long() Handler 5\n", "unexpected '5'"),
            ("1 A method long() not-built five\n", "bad refusal code"),
        ]
        for body, message in cases:
            with self.assertRaises(member_table_gen.ListError, msg=body) as raised:
                parse(body)
            self.assertIn(message, str(raised.exception))
        without_interface = member_table_gen.MemberList()
        with self.assertRaises(member_table_gen.ListError) as raised:
            without_interface.parse(HEAD.replace("interface IThing\n", "") + "1 A method () not-built\n")
        self.assertIn("'interface' directive", str(raised.exception))

    def test_readme_check_follows_the_marks(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "control").mkdir()
            lists = root / "control" / "c.members"
            lists.write_text(HEAD + "1 STOP method () not-built\n", encoding="utf-8")
            readme = root / "README.md"
            readme.write_text(f"text\n{not_built_members.BEGIN}\n{not_built_members.END}\nmore\n", encoding="utf-8")

            def run(*args):
                return not_built_members.main(["not_built_members.py", "--root", str(root), *args])

            self.assertEqual(run("--check", str(readme)), 1)
            self.assertEqual(run("--write", str(readme)), 0)
            self.assertEqual(run("--check", str(readme)), 0)
            self.assertIn("- `IThing` (1): `STOP`.\n", readme.read_text(encoding="utf-8"))
            self.assertTrue(readme.read_text(encoding="utf-8").endswith("more\n"))

            lists.write_text(HEAD + "1 STOP method () Stop\n", encoding="utf-8")  # built now
            self.assertEqual(run("--check", str(readme)), 1)

    def test_procedures_are_named_by_the_shorter_list(self):
        cases = [
            (["A", "B"], ["C"], "- `CLib` procedures (1 of 3): `C`."),
            (["A"], ["B", "C"], "- `CLib` procedures (2 of 3): every procedure but `A`."),
            (["A", "B"], [], "- `CLib` procedures: none; all 2 are built."),
        ]
        for built, not_built, line in cases:
            listing = not_built_members.procedure_list([("CLib", len(built) + len(not_built), built, not_built)])
            self.assertEqual(listing.splitlines()[1:-1], [line], msg=line)


if __name__ == "__main__":
    unittest.main()
