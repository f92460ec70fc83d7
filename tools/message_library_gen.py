#!/usr/bin/env python3
"""Writes a message library file (a resource-only library, "KEH_QEM.TBL") from a text list.

Lines of the list (blank lines and lines starting with # are skipped):
  group KEY                          a group key the library serves (at most seven)
  caption NUMBER ID TEXT             button caption NUMBER (its first character the access key)
                                     whose button identifier is ID
  buttons NAME SET | SET | SET       a button-set table, one to three sets, each FOCUS:C,C,...
                                     (the focused button's number, then caption numbers)
  message GROUP NUMBER TYPE BUTTONS HELP TEXT
                                     a message; BUTTONS names its button-set table (0: none),
                                     HELP is its help context id; in TEXT "\\n" breaks the line
                                     and <Name> marks a placeholder (at most four)
Numbers may be decimal or 0x hexadecimal. Texts are stored in code page 932.

The file layout is platform/modules/resource_library.h's.

Usage: message_library_gen.py LIST OUTPUT
"""

import re
import struct
import sys

RC_DATA = 10
HEADER_NAME = 1
BUTTON_ID_TABLE = 2
FIRST_TEXT_ID = 1000
FIRST_PLACEHOLDER_TABLE = 2000
PLACEHOLDER = re.compile(r"<([^<>]+)>")


class ListError(Exception):
    pass


def number(word):
    return int(word, 0)


class Library:
    def __init__(self):
        self.groups = []
        self.data = []
        self.strings = []
        self.button_ids = {}
        self.next_text = FIRST_TEXT_ID
        self.next_table = FIRST_PLACEHOLDER_TABLE

    def string(self, text):
        string_id = self.next_text
        self.next_text += 1
        self.strings.append((string_id, text.encode("cp932")))
        return string_id

    def add_buttons(self, words):
        name = number(words[0])
        sets = " ".join(words[1:]).split("|")
        if len(sets) > 3:
            raise ListError("at most three button sets")
        table = b""
        for entry in sets + [""] * (3 - len(sets)):
            entry = entry.strip()
            focus, captions = 0, []
            if entry:
                focus_text, _, caption_text = entry.partition(":")
                focus = number(focus_text)
                captions = [number(c) for c in caption_text.split(",") if c]
            if len(captions) > 5:
                raise ListError("at most five buttons a set")
            words16 = [focus, 0, len(captions)] + captions + [0] * (5 - len(captions))
            table += struct.pack("<8H", *words16)
        self.data.append((RC_DATA, name, table))

    def add_message(self, words):
        if len(words) < 6:
            raise ListError("a message needs group, number, type, buttons, help and text")
        group, message_number, kind, buttons, help_id = (number(w) for w in words[:5])
        text = " ".join(words[5:]).replace("\\n", "\n")
        plain, names, positions = "", [], []
        at = 0
        for match in PLACEHOLDER.finditer(text):
            plain += text[at:match.start()]
            names.append(match.group(1))
            positions.append(len(plain.encode("cp932")))
            at = match.end()
        plain += text[at:]
        if len(names) > 4:
            raise ListError("at most four placeholders")
        table_name = 0
        if names:
            table_name = self.next_table
            self.next_table += 1
            name_ids = [self.string(n) for n in names]
            self.data.append((RC_DATA, table_name, struct.pack(
                "<8H", *(name_ids + [0] * (4 - len(names)) + positions + [0] * (4 - len(names))))))
        text_id = self.string(plain)
        record = struct.pack("<10HiiH", 0, 0, text_id, 0, 0, 0, buttons, kind, len(names), table_name,
                             help_id, 0, 0)
        self.data.append(((group + 256) & 0xFFFF, message_number, record))

    def bytes(self):
        header = [6503, 808, 2050, 0, 0, 0, 1, 1, len(self.groups)] + self.groups + [0] * (7 - len(self.groups))
        data = [(RC_DATA, HEADER_NAME, struct.pack("<16H", *header))]
        if self.button_ids:
            count = max(self.button_ids)
            data.append((RC_DATA, BUTTON_ID_TABLE,
                         struct.pack(f"<{count}H", *(self.button_ids.get(i + 1, 0) for i in range(count)))))
        data += self.data
        offset = 16 + 12 * len(data) + 8 * len(self.strings)
        out = b"KRSC" + struct.pack("<HHII", 1, 0, len(data), len(self.strings))
        for kind, name, payload in data:
            out += struct.pack("<HHII", kind, name, offset, len(payload))
            offset += len(payload)
        for string_id, text in self.strings:
            out += struct.pack("<HHI", string_id, len(text), offset)
            offset += len(text)
        return out + b"".join(p for _, _, p in data) + b"".join(t for _, t in self.strings)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    library = Library()
    with open(argv[1], encoding="utf-8") as source:
        for line_number, line in enumerate(source, 1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            try:
                if words[0] == "group":
                    if len(library.groups) == 7:
                        raise ListError("at most seven groups")
                    library.groups.append(number(words[1]))
                elif words[0] == "caption":
                    caption_number, button_id = number(words[1]), number(words[2])
                    library.strings.append((caption_number, " ".join(words[3:]).encode("cp932")))
                    library.button_ids[caption_number] = button_id
                elif words[0] == "buttons":
                    library.add_buttons(words[1:])
                elif words[0] == "message":
                    library.add_message(words[1:])
                else:
                    raise ListError(f"unknown line kind {words[0]!r}")
            except (ListError, ValueError, IndexError, UnicodeEncodeError) as error:
                sys.stderr.write(f"{argv[1]}:{line_number}: {error}\n")
                return 1
    with open(argv[2], "wb") as output:
        output.write(library.bytes())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
