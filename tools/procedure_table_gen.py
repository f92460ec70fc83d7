#!/usr/bin/env python3
"""Generates the member table of a procedure library from its procedure list.

Usage: procedure_table_gen.py <list file> <output .cpp>

A procedure list names a library's procedures in DISPID order, one a line; '#' starts a comment.
The first procedure has the DISPID given by `base` (default 1), each further one the next.

    table     <C++ name of the table>
    include   <header declaring the table and the procedures>
    iid       {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    interface <name shown for procedures not built>
    base      <DISPID of the first procedure>
    count     <number of procedures>       checked against the list

    NAME                                    a procedure not built yet
    NAME  result(parameters)  ::ns::Func    a built procedure and its plain function

Names are upper case and may hold '_' and '?'. Signatures and handlers are those of
tools/member_table_gen.py. A procedure not built takes any arguments as they come and raises
the runtime's not-implemented error (kelto::MacroErrorCode::kNotImplemented); it changes nothing.
Names may share a hash: the runtime's lookup compares the names of equal hashes.
"""

import re
import sys

import member_table_gen as gen

NAME_PATTERN = re.compile(r"^[A-Z_][A-Z0-9_?]*$")
# What a caller may pass to a procedure not built: up to this many values of any type (as many
# as a script call holds).
NOT_BUILT_ARGUMENTS = 32
NOT_BUILT_SIGNATURE = "(" + ",".join(["any?"] * NOT_BUILT_ARGUMENTS) + ") " + gen.NOT_BUILT


class ProcedureList(gen.MemberList):
    def __init__(self):
        super().__init__()
        self.count = None
        self.next_dispid = None

    def parse_line(self, line):
        words = line.split(None, 1)
        if words[0] in ("table", "include", "iid", "interface", "base", "count"):
            if self.next_dispid is not None:
                raise gen.ListError(f"'{words[0]}' after the first procedure")
            if words[0] == "count":
                self.count = gen.parse_dispid(words[1].strip())
                return
            super().parse_line(line)
            return
        name = words[0]
        if not NAME_PATTERN.match(name):
            raise gen.ListError(f"procedure name '{name}' must be upper case")
        if self.next_dispid is None:
            self.next_dispid = self.base
        rest = words[1].strip() if len(words) > 1 else NOT_BUILT_SIGNATURE
        dispid = self.next_dispid
        self.next_dispid += 1
        if any(m.name == name for m in self.members.values()):
            raise gen.ListError(f"procedure {name} appears twice")
        member = gen.Member(dispid, name)
        member.method = gen.Accessor("method", rest)
        if member.method.not_built and rest != NOT_BUILT_SIGNATURE:
            raise gen.ListError(f"{name}: a procedure not built is named alone")
        self.members[dispid] = member

    def check(self):
        if not self.interface:
            raise gen.ListError("missing 'interface' directive")
        for directive in ("table", "include", "iid"):
            if getattr(self, directive) is None:
                raise gen.ListError(f"missing '{directive}' directive")
        if self.count is not None and self.count != len(self.members):
            raise gen.ListError(f"the list has {len(self.members)} procedures, 'count' says {self.count}")


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    source, target = argv[1], argv[2]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    procedures = ProcedureList()
    try:
        procedures.parse(text)
    except gen.ListError as error:
        sys.stderr.write(f"{source}: {error}\n")
        return 1
    with open(target, "w", encoding="utf-8") as f:
        f.write(gen.generate(procedures, source))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
