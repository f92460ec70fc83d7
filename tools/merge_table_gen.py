#!/usr/bin/env python3
"""Writes a merge table file ("KEH_MRG.TBL") from a text list of records.

Each line of the list is one record: its section, its version (major.minor, for the sections
selected by version) or key (a number, for the sections selected by key), its operation, any
string fields as offset=text (offsets in hexadecimal, for example 0x2C=メインメニュー) and any
number fields as offset#number (signed 32-bit, for example 0x0C#204 or 0x1C#-10). Sections:
menu-version, menu-key, toolbox-version, toolbox-key. Blank lines and lines starting with # are
skipped. The records of a section keep their order in the list.

Usage: merge_table_gen.py LIST OUTPUT
"""

import struct
import sys

SECTIONS = ["menu-version", "menu-key", "toolbox-version", "toolbox-key"]
STRING_FIELDS = {0x10, 0x14, 0x2C, 0x34, 0x3C, 0x40, 0x44, 0x4C, 0x50, 0x54, 0x58, 0x5C, 0x60}
RECORD_SIZE = 128
# The 32-bit fields after the record's head (version, operation, key) that hold no string.
NUMBER_FIELDS = set(range(0x0C, RECORD_SIZE, 4)) - STRING_FIELDS


class ListError(Exception):
    pass


def parse_record(line_number, words):
    if len(words) < 3 or words[0] not in SECTIONS:
        raise ListError(f"line {line_number}: expected a section, a version or key and an operation")
    section = SECTIONS.index(words[0])
    major = minor = key = 0
    if words[0].endswith("-version"):
        parts = words[1].split(".")
        if len(parts) != 2:
            raise ListError(f"line {line_number}: a version is major.minor")
        major, minor = int(parts[0]), int(parts[1])
    else:
        key = int(words[1], 0)
    operation = int(words[2], 0)
    strings = []
    numbers = []
    for word in words[3:]:
        if "#" in word and "=" not in word:
            offset_text, _, number_text = word.partition("#")
            offset = int(offset_text, 16)
            number = int(number_text, 0)
            if offset not in NUMBER_FIELDS or not -0x80000000 <= number <= 0x7FFFFFFF:
                raise ListError(f"line {line_number}: {word!r} is not a number field")
            numbers.append((offset, number))
            continue
        offset_text, sep, text = word.partition("=")
        offset = int(offset_text, 16)
        if not sep or offset not in STRING_FIELDS:
            raise ListError(f"line {line_number}: {word!r} is not a string field")
        strings.append((offset, text))
    if not (0 <= major <= 0xFFFF and 0 <= minor <= 0xFFFF and 0 <= key <= 0xFFFFFFFF and 0 <= operation <= 0xFFFFFFFF):
        raise ListError(f"line {line_number}: a number is out of range")
    return section, (major, minor, operation, key, strings, numbers)


def build(records_by_section):
    pool = bytearray(2)  # offset 0 stands for no string
    body = bytearray()
    for section in records_by_section:
        for major, minor, operation, key, strings, numbers in section:
            record = bytearray(RECORD_SIZE)
            struct.pack_into("<HHII", record, 0, major, minor, operation, key)
            for offset, number in numbers:
                struct.pack_into("<i", record, offset, number)
            for offset, text in strings:
                struct.pack_into("<I", record, offset, len(pool))
                pool += text.encode("utf-16-le") + b"\0\0"
            body += record
    identification = bytearray(128)
    identification[0:4] = b"TBL\0"
    identification[8:16] = b"KEH_MRG\0"
    identification[0x3C:0x40] = bytes([0x19, 0x89, 0x02, 0x22])
    version = bytearray(128)
    struct.pack_into("<HH", version, 0, 1, 0)
    directory = bytearray(64)
    struct.pack_into("<HHHH", directory, 0, *(len(section) for section in records_by_section))
    struct.pack_into("<I", directory, 26, len(pool))
    return bytes(identification + version + directory + body + pool)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    sections = [[], [], [], []]
    try:
        with open(argv[1], encoding="utf-8") as listing:
            for number, line in enumerate(listing, 1):
                words = line.split()
                if not words or words[0].startswith("#"):
                    continue
                section, record = parse_record(number, words)
                sections[section].append(record)
        if any(len(section) > 0xFFFF for section in sections):
            raise ListError("a section holds more than 65535 records")
    except (ListError, ValueError) as error:
        print(f"{argv[1]}: {error}", file=sys.stderr)
        return 1
    with open(argv[2], "wb") as output:
        output.write(build(sections))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
