#!/usr/bin/env python3
"""Rebuild suslik's pictures.

Reads assets/pictures/ (palette.txt, pixel grids *.txt, vector art *.svg),
writes every assets/<id>.png as an opaque 8-bit RGB PNG and the contact sheet
docs/pictures.png (each picture at scale 1 and scale 4, labelled); with
--out DIR, into DIR/assets/ and DIR/docs/ instead.

Needs: python3, rsvg-convert (Debian: librsvg2-bin), convert (Debian:
imagemagick) and the DejaVu Sans font (Debian: fonts-dejavu-core).
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "assets", "pictures")
OUT = os.path.join(ROOT, "assets")
SHEET = os.path.join(ROOT, "docs", "pictures.png")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# id, width, height, source, expected corner colour (None: any)
#   source "grid": assets/pictures/<id>.txt
#   source ("svg", file, extra_css): vector art
PICTURES = [
    ("slingshot-ready", 64, 64, "grid", "white"),
    ("slingshot-firing", 64, 64, "grid", "white"),
    ("crossbow-ready", 64, 64, "grid", "white"),
    ("crossbow-firing", 64, 64, "grid", "white"),
    ("pistol-ready", 64, 64, "grid", "white"),
    ("pistol-firing", 64, 64, "grid", "white"),
    ("plasmagun-ready", 64, 64, "grid", "white"),
    ("plasmagun-firing", 64, 64, "grid", "white"),
    ("rocket-launcher-ready", 64, 64, "grid", "white"),
    ("rocket-launcher-firing", 64, 64, "grid", "white"),
    ("electrogun-ready", 64, 64, "grid", "white"),
    ("electrogun-firing", 64, 64, "grid", "white"),
    ("stone", 16, 16, "grid", "white"),
    ("arrow", 16, 64, "grid", "white"),
    ("bullet", 16, 16, "grid", "white"),
    ("plasma", 16, 16, "grid", "white"),
    ("rocket", 16, 64, "grid", "white"),
    ("bolt", 16, 16, "grid", "white"),
    ("mushroom-cloud", 513, 433, ("svg", "mushroom-cloud.svg", None), "white"),
    ("suslik", 32, 32, "grid", "white"),
    ("bloodied-suslik", 32, 32, "grid", "white"),
    ("suslik-with-arrow", 32, 32, "grid", "white"),
    ("shot-suslik", 32, 32, "grid", "white"),
    ("skeleton", 32, 32, "grid", "white"),
    ("torn-suslik", 32, 32, "grid", "white"),
    ("charred-suslik", 32, 32, "grid", "white"),
    ("ash-heap", 32, 32, "grid", "white"),
    ("splat", 32, 32, "grid", "maroon"),
    ("explosion", 64, 64, "grid", "white"),
    ("finale-red", 200, 100, ("svg", "finale.svg", "finale-red.css"), "red"),
    ("finale-black", 200, 100, ("svg", "finale.svg", "finale-black.css"), "black"),
]


def fail(msg):
    sys.exit("pictures: " + msg)


def need(tool, package):
    if shutil.which(tool) is None:
        fail("'%s' not found; install it with: apt-get install %s" % (tool, package))


def read_palette():
    chars, names = {}, {}
    with open(os.path.join(SRC, "palette.txt")) as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split()
            if len(parts) != 3 or len(parts[0]) != 1 or not parts[2].startswith("#"):
                fail("palette.txt:%d: expected '<char> <name> <#rrggbb>'" % n)
            ch, name, hexa = parts
            rgb = tuple(int(hexa[i:i + 2], 16) for i in (1, 3, 5))
            if ch in chars or name in names:
                fail("palette.txt:%d: '%s'/'%s' defined twice" % (n, ch, name))
            chars[ch] = rgb
            names[name] = (hexa, rgb)
    return chars, names


def read_grid(pid, w, h, chars, depth=0):
    """A grid file: optional '@base <id>' line, then h rows of w characters.
    With a base, ',' keeps the base picture's pixel (for firing pictures that
    differ from the ready one only in a few places)."""
    path = os.path.join(SRC, pid + ".txt")
    base, rows = None, []
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("@base "):
                base = line.split()[1]
            elif line.startswith(";") or not line:
                continue
            else:
                rows.append(line)
    if len(rows) != h or any(len(r) != w for r in rows):
        bad = [i + 1 for i, r in enumerate(rows) if len(r) != w]
        fail("%s.txt: need %d rows of %d chars, got %d rows (bad rows: %s)"
             % (pid, h, w, len(rows), bad[:8]))
    under = read_grid(base, w, h, chars, depth + 1) if base else None
    px = []
    for y, r in enumerate(rows):
        for x, ch in enumerate(r):
            if ch == "," and under is not None:
                px.append(under[y * w + x])
            elif ch in chars:
                px.append(chars[ch])
            else:
                fail("%s.txt:%d:%d: unknown colour '%s'" % (pid, y + 1, x + 1, ch))
    return px


def palette_css(names):
    out = []
    for name, (hexa, _) in names.items():
        out.append(".f-%s{fill:%s}.s-%s{stroke:%s}.stop-%s{stop-color:%s}"
                   ".flood-%s{flood-color:%s}" % ((name, hexa) * 4))
    return "\n".join(out) + "\n"


def render_svg(svg, extra, w, h, names, tmp, bg):
    css = palette_css(names)
    if extra:
        with open(os.path.join(SRC, extra)) as f:
            text = f.read()
        for name in sorted(names, key=len, reverse=True):
            text = text.replace("@" + name, names[name][0])
        css += text
    css_path = os.path.join(tmp, "style.css")
    with open(css_path, "w") as f:
        f.write(css)
    png = os.path.join(tmp, "render.png")
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-s", css_path,
                    "-o", png, os.path.join(SRC, svg)], check=True)
    # Flatten onto the background and read back raw RGB bytes.
    raw = subprocess.run(["convert", png, "-background", names[bg][0], "-flatten",
                          "-alpha", "off", "-depth", "8", "rgb:-"],
                         check=True, stdout=subprocess.PIPE).stdout
    if len(raw) != w * h * 3:
        fail("%s: rendered %d bytes, expected %d" % (svg, len(raw), w * h * 3))
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]


def write_png(path, w, h, px):
    write_png_rgb(path, w, h, b"".join(bytes(p) for p in px))


def write_png_rgb(path, w, h, rgb):
    """An 8-bit RGB PNG of raw rows: IHDR, IDAT and IEND only, so the same
    pixels always give the same bytes (no time stamp, no text chunk)."""
    stride = w * 3
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        rows.extend(rgb[y * stride:(y + 1) * stride])

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)

    data = (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def png_header(path):
    with open(path, "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">IIBB", head[16:26])


def build_sheet(images, tmp):
    """Every picture at scale 1 and scale 4 with its id above, packed in rows."""
    pad, label_h, scale, width = 16, 20, 4, 2640
    cells = []
    for pid, w, h, px in images:
        cw = w + pad + w * scale
        cells.append((pid, w, h, px, cw, label_h + h * scale))
    x = y = pad
    row_h = 0
    placed = []
    for c in cells:
        if x + c[4] > width - pad and x > pad:
            x, y = pad, y + row_h + pad * 2
            row_h = 0
        placed.append((c, x, y))
        x += c[4] + pad * 3
        row_h = max(row_h, c[5])
    height = y + row_h + pad
    sheet = [bytearray(b"\xff" * (width * 3)) for _ in range(height)]
    grey = bytes((200, 200, 200))
    for (pid, w, h, px, cw, ch), cx, cy in placed:
        top = cy + label_h
        for sx, sc in ((cx, 1), (cx + w + pad, scale)):
            # a thin grey frame shows where each picture ends on white
            for yy in range(top - 1, top + h * sc + 1):
                sheet[yy][(sx - 1) * 3:(sx - 1) * 3 + 3] = grey
                sheet[yy][(sx + w * sc) * 3:(sx + w * sc) * 3 + 3] = grey
            sheet[top - 1][(sx - 1) * 3:(sx + w * sc + 1) * 3] = grey * (w * sc + 2)
            sheet[top + h * sc][(sx - 1) * 3:(sx + w * sc + 1) * 3] = grey * (w * sc + 2)
            for yy in range(h):
                line = bytearray()
                for p in px[yy * w:(yy + 1) * w]:
                    line.extend(bytes(p) * sc)
                for k in range(sc):
                    sheet[top + yy * sc + k][sx * 3:(sx + w * sc) * 3] = line
    flat = [tuple(row[i:i + 3]) for row in sheet for i in range(0, width * 3, 3)]
    plain = os.path.join(tmp, "sheet.png")
    write_png(plain, width, height, flat)
    cmd = ["convert", plain, "-font", FONT, "-pointsize", "14", "-fill", "black"]
    for (pid, w, h, *_), cx, cy in placed:
        cmd += ["-annotate", "+%d+%d" % (cx, cy + 14), "%s  %dx%d" % (pid, w, h)]
    # The labels are drawn by ImageMagick, read back as raw pixels and written
    # by write_png_rgb: ImageMagick's own PNG carries the time it was made.
    cmd += ["-alpha", "off", "-depth", "8", "rgb:-"]
    raw = subprocess.run(cmd, check=True, stdout=subprocess.PIPE).stdout
    if len(raw) != width * height * 3:
        fail("contact sheet: got %d bytes, expected %d" % (len(raw), width * height * 3))
    write_png_rgb(SHEET, width, height, raw)


def main():
    global OUT, SHEET
    args = sys.argv[1:]
    if args[:1] == ["--out"] and len(args) == 2:
        # Into another folder (DIR/assets/, DIR/docs/), to compare with the tree.
        OUT = os.path.join(args[1], "assets")
        SHEET = os.path.join(args[1], "docs", "pictures.png")
        os.makedirs(OUT, exist_ok=True)
        os.makedirs(os.path.dirname(SHEET), exist_ok=True)
    elif args:
        fail("usage: build.sh [--out DIR]")
    need("rsvg-convert", "librsvg2-bin")
    need("convert", "imagemagick")
    if not os.path.exists(FONT):
        fail("%s not found; install it with: apt-get install fonts-dejavu-core" % FONT)
    chars, names = read_palette()
    images = []
    with tempfile.TemporaryDirectory() as tmp:
        for pid, w, h, source, corner in PICTURES:
            if source == "grid":
                px = read_grid(pid, w, h, chars)
            else:
                px = render_svg(source[1], source[2], w, h, names, tmp, corner)
            want = names[corner][1]
            for cx, cy in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
                if px[cy * w + cx] != want:
                    fail("%s: corner (%d,%d) is %s, should be %s"
                         % (pid, cx, cy, px[cy * w + cx], corner))
            path = os.path.join(OUT, pid + ".png")
            write_png(path, w, h, px)
            images.append((pid, w, h, px))
        build_sheet(images, tmp)
    # Check what was written: size and 8-bit RGB (colour type 2).
    for pid, w, h, *_ in PICTURES:
        head = png_header(os.path.join(OUT, pid + ".png"))
        if head != (w, h, 8, 2):
            fail("%s.png: got %s, want %dx%d 8-bit RGB" % (pid, head, w, h))
    head = png_header(SHEET)
    if head is None or head[3] != 2:
        fail("docs/pictures.png is not an RGB PNG: %s" % (head,))
    print("pictures: wrote %d pictures and docs/pictures.png" % len(PICTURES))


if __name__ == "__main__":
    main()
