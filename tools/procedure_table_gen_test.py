#!/usr/bin/env python3
"""A procedure list gives DISPIDs by position, procedures named alone raise the not-implemented
error whatever their arguments, and the generator refuses a list it cannot trust."""

import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import member_table_gen  # noqa: E402
import procedure_table_gen  # noqa: E402

HEAD = "table ns::C::kMembers\ninclude c.h\niid {00000000-0000-0000-0000-000000000001}\ninterface C\n"


def parse(body):
    procedures = procedure_table_gen.ProcedureList()
    procedures.parse(HEAD + body)
    return procedures


class ProcedureTableGenTest(unittest.TestCase):
    def test_positions_give_dispids_and_lone_names_are_not_built(self):
        procedures = parse("base 1\ncount 3\nFIRST\nGETIT  long()  ::ns::GetIt\nCANQUIT?\n")
        by_name = {m.name: m for m in procedures.members.values()}
        self.assertEqual([by_name[n].dispid for n in ("FIRST", "GETIT", "CANQUIT?")], [1, 2, 3])
        self.assertTrue(by_name["FIRST"].method.not_built)
        self.assertEqual(len(by_name["FIRST"].method.params), procedure_table_gen.NOT_BUILT_ARGUMENTS)
        self.assertFalse(by_name["GETIT"].method.not_built)
        code = member_table_gen.generate(procedures, "c.list")
        self.assertEqual(code.count("RaiseMacroError(kelto::MacroErrorCode::kNotImplemented)"), 2)
        self.assertIn("::ns::GetIt(args, result)", code)
        self.assertIn("u'?'", code)

    def test_a_repeated_parameter_stands_for_that_many(self):
        procedures = parse("MANY  (long,any?{3})  ::ns::Many\n")
        params = procedures.members[1].method.params
        self.assertEqual([(p.type, p.optional) for p in params], [(5, False)] + [(25, True)] * 3)

    def test_faults(self):
        cases = [
            ("count 2\nA\n", "the list has 1 procedures, 'count' says 2"),
            ("A\nA\n", "appears twice"),
            ("A\nbase 5\n", "after the first procedure"),
            ("lower\n", "must be upper case"),
            ("A (long) not-built\n", "named alone"),
            ("A long() Bad-Name\n", "bad handler name"),
            ("A (any?{0}) ::ns::A\n", "cannot repeat a parameter 0 times"),
        ]
        for body, message in cases:
            with self.assertRaises(member_table_gen.ListError, msg=body) as raised:
                parse(body)
            self.assertIn(message, str(raised.exception))


if __name__ == "__main__":
    unittest.main()
