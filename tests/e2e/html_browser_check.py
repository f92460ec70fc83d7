#!/usr/bin/env python3
"""The page a document was saved as, shown by a browser: chromium reads it headless, its DOM
must hold one H2, the link's HREF, a TABLE whose merged cell spans two rows and the footnote
after a rule at the end; its screenshot must match the stored PNG within a small tolerance.

    html_browser_check.py PAGE STORED_PNG [--update]

Exit 77 (skipped) when chromium is not installed. --update stores the screenshot instead.
"""
import html.parser
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SKIPPED = 77
WINDOW = "800,600"
# A pixel differs when a channel is off by more than this; the page matches when no more than
# this share of its pixels differs (fonts may render a little differently between builds).
CHANNEL_TOLERANCE = 48
PIXEL_SHARE = 0.02


def chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def run_browser(browser, *arguments):
    profile = tempfile.mkdtemp(prefix="kelto-chromium-")
    try:
        command = [browser, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                   "--user-data-dir=" + profile, "--window-size=" + WINDOW, *arguments]
        return subprocess.run(command, check=True, capture_output=True, timeout=120).stdout
    finally:
        shutil.rmtree(profile, ignore_errors=True)


class Dom(html.parser.HTMLParser):
    """The elements in document order, with their attributes and the text that follows them."""

    def __init__(self):
        super().__init__()
        self.items = []  # (tag, attributes) or ("#text", text)

    def handle_starttag(self, tag, attrs):
        self.items.append((tag, dict(attrs)))

    def handle_data(self, data):
        if data.strip():
            self.items.append(("#text", data.strip()))


def check_dom(text):
    dom = Dom()
    dom.feed(text)
    tags = [tag for tag, _ in dom.items]
    faults = []
    if tags.count("h2") != 1:
        faults.append("expected one H2, found %d" % tags.count("h2"))
    if not any(tag == "a" and attrs.get("href") == "http://example.com/page.html" for tag, attrs in dom.items):
        faults.append("no link to http://example.com/page.html")
    if not any(tag in ("td", "th") and attrs.get("rowspan") == "2" for tag, attrs in dom.items):
        faults.append("no cell with ROWSPAN 2")
    if "table" not in tags:
        faults.append("no TABLE")
    rules = [i for i, tag in enumerate(tags) if tag == "hr"]
    notes = [i for i, (tag, value) in enumerate(dom.items) if tag == "#text" and "脚注の本文" in value]
    last_table = max((i for i, tag in enumerate(tags) if tag == "table"), default=-1)
    if not rules or not notes or notes[-1] < rules[-1] or rules[-1] < last_table:
        faults.append("the footnote does not follow a rule at the end")
    return faults


def read_png(path):
    """Width, height and RGB rows of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG: " + path)
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("unsupported PNG format")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(line[c] for i in range(0, stride, channels) for c in range(i, i + 3)))
        previous = line
    return width, height, rows


def differing_share(first, second):
    w1, h1, rows1 = read_png(first)
    w2, h2, rows2 = read_png(second)
    if (w1, h1) != (w2, h2):
        return 1.0
    differing = 0
    for row1, row2 in zip(rows1, rows2):
        for x in range(w1):
            if any(abs(row1[3 * x + c] - row2[3 * x + c]) > CHANNEL_TOLERANCE for c in range(3)):
                differing += 1
    return differing / float(w1 * h1)


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    page, stored = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    browser = chromium()
    if browser is None:
        print("chromium is not installed: skipped")
        return SKIPPED
    if not os.path.exists(page):
        print("no page at " + page)
        return 1
    url = "file://" + page
    faults = check_dom(run_browser(browser, "--dump-dom", url).decode("utf-8", "replace"))
    shot = os.path.join(tempfile.mkdtemp(prefix="kelto-shot-"), "page.png")
    run_browser(browser, "--screenshot=" + shot, url)
    if "--update" in sys.argv[3:]:
        shutil.copyfile(shot, stored)
    else:
        share = differing_share(shot, stored)
        if share > PIXEL_SHARE:
            faults.append("the screenshot differs from %s in %.1f%% of its pixels (kept at %s)"
                          % (stored, 100 * share, shot))
    for fault in faults:
        print("FAIL: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
