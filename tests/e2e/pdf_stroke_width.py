#!/usr/bin/env python3
"""Measures a printed line's width: renders a one-pixel-high strip of a PDF's first page at 600
dots an inch without smoothing and finds the runs of one colour in it (a strip crossing a
vertical line crosses it once). Checks that the first run is the wanted width in millimetres.

    pdf_stroke_width.py <pdf> <left>,<top>,<width> <rrggbb> <wanted mm>

The strip's left, top and width are millimetres of the page. Exits 1 with a message when the
width differs by more than a pixel and a half, 2 when the strip cannot be rendered."""

import subprocess
import sys

DOTS = 600


def dots(millimetres):
    return int(round(float(millimetres) * DOTS / 25.4))


def main():
    pdf, strip, colour, wanted = sys.argv[1:5]
    left, top, width = strip.split(",")
    ink = bytes.fromhex(colour)
    rendered = subprocess.run(
        ["pdftoppm", "-r", str(DOTS), "-aa", "no", "-aaVector", "no", "-f", "1", "-l", "1",
         "-x", str(dots(left)), "-y", str(dots(top)), "-W", str(dots(width)), "-H", "1", pdf],
        capture_output=True, check=False)
    image = rendered.stdout
    # P6, width, height, maximum, each followed by one white-space byte.
    fields = image.split(maxsplit=4)
    if rendered.returncode != 0 or len(fields) < 5 or fields[0] != b"P6":
        print(f"{pdf}: the strip {strip} could not be rendered", file=sys.stderr)
        return 2
    pixels = fields[4][: int(fields[1]) * 3]
    runs, run = [], 0
    for at in range(0, len(pixels), 3):
        if pixels[at:at + 3] == ink:
            run += 1
        elif run:
            runs.append(run)
            run = 0
    if run:
        runs.append(run)
    measured = [r * 25.4 / DOTS for r in runs]
    if not measured or abs(measured[0] - float(wanted)) > 1.5 * 25.4 / DOTS:
        print(f"{pdf}: the line across {strip} is {measured} mm wide, wanted {wanted}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
