#!/usr/bin/env python3
"""The merge table generator lays records and strings out as the library reads them and refuses
lists it cannot write faithfully."""

import os
import struct
import subprocess
import sys
import tempfile

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "merge_table_gen.py")


def run(listing):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "list")
        output = os.path.join(folder, "KEH_MRG.TBL")
        with open(source, "w", encoding="utf-8") as handle:
            handle.write(listing)
        result = subprocess.run([sys.executable, GENERATOR, source, output], capture_output=True)
        data = open(output, "rb").read() if os.path.exists(output) else None
        return result.returncode, data


def main():
    failures = []
    code, data = run("menu-version 8.1 5 0x2C=メイン\ntoolbox-key 9 2 0x14=標準\n")
    if code != 0 or data is None:
        failures.append("a good list was refused")
    else:
        counts = struct.unpack_from("<HHHH", data, 256)
        pool_size = struct.unpack_from("<I", data, 256 + 26)[0]
        first = 320
        major, minor, operation = struct.unpack_from("<HHI", data, first)
        name_offset = struct.unpack_from("<I", data, first + 0x2C)[0]
        pool = data[320 + 2 * 128:]
        name = pool[name_offset:pool.index(b"\0\0", name_offset)].decode("utf-16-le")
        if data[0:4] != b"TBL\0" or data[8:16] != b"KEH_MRG\0" or data[0x3C:0x40] != bytes([0x19, 0x89, 0x02, 0x22]):
            failures.append("identification block")
        if counts != (1, 0, 0, 1) or len(pool) != pool_size:
            failures.append(f"directory {counts} {pool_size}")
        if (major, minor, operation) != (8, 1, 5) or name != "メイン":
            failures.append(f"record {major}.{minor} {operation} {name!r}")
    code, data = run("toolbox-version 8.2 1 0x14=標準 0x0C#204 0x1C#-10\n")
    if code != 0 or data is None:
        failures.append("a list with number fields was refused")
    elif struct.unpack_from("<ii", data, 320 + 0x0C)[0] != 204 or struct.unpack_from("<i", data, 320 + 0x1C)[0] != -10:
        failures.append("number fields")
    for bad in ["menu 8.1 1\n", "menu-version 8 1\n", "menu-key 1 1 0x11=x\n", "toolbox-key 1 1 0x14\n",
                "menu-version 8.70000 1\n", "toolbox-key 1 1 0x14#3\n", "toolbox-key 1 1 0x0C#4294967296\n"]:
        code, _ = run(bad)
        if code == 0:
            failures.append(f"accepted {bad!r}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
