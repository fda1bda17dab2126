#!/usr/bin/python3
"""Makes the page an installable app that plays offline: its icons, its manifest and its
service worker, written into WEB_DIR after the game is built there.

The icons are the hero's own glyph (the art table's "hero", from the page's emoji font) on
the start screen's dusk sky: icons/icon-192.png, icons/icon-512.png, icons/icon-180.png (the
home screen of an iPhone) and icons/maskable-512.png (the glyph inside the middle circle a
phone may cut the icon to). manifest.webmanifest names the app 西游挂机传, standalone and
portrait. sw.js lists every file of the build with its SHA-256 and the build's version (a
hash of them all): the worker keeps the files in a cache named by that version, checks each
file it fetches against its hash (a file of another build is refused, the worker is not
installed, and the old one keeps serving its own set), and deletes the other versions'
caches once it takes over.

    web-app.py WEB_DIR [--template web/sw.js]
"""
import argparse
import hashlib
import json
import pathlib
import struct
import sys
import zlib

HERO = 0x1F412  # the art table's "hero"
THEME = "#18143e"  # the top of the start screen's sky
BACKGROUND = "#18143e"
# The files of a build the page needs to start and play (the sounds of audio/ with them); the
# icons and the manifest follow.
FILES = ["index.html", "xiyou.js", "xiyou.wasm", "xiyou.data", "fonts/text-more.otf"]


def decode_png(data):
    """RGBA rows of an 8-bit palette or RGBA PNG (what the emoji font stores)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("web-app: the hero's glyph is not a PNG")
    pos, idat, palette, alpha = 8, b"", None, b""
    width = height = depth = ctype = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            idat += body
    if depth != 8 or ctype not in (3, 6):
        sys.exit(f"web-app: the hero's glyph is a PNG of depth {depth}, colour type {ctype}")
    bpp = 1 if ctype == 3 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if ctype == 3:
            out = bytearray()
            for k in line:
                out += palette[k] + bytes([alpha[k] if k < len(alpha) else 255])
            rows.append(out)
        else:
            rows.append(line)
    return width, height, rows


def hero_glyph(font_path):
    from fontTools.ttLib import TTFont

    font = TTFont(font_path)
    name = font.getBestCmap().get(HERO)
    if not name:
        sys.exit(f"web-app: {font_path} has no hero glyph U+{HERO:04X}")
    for strike in font["CBDT"].strikeData:
        if name in strike:
            return decode_png(strike[name].imageData)
    sys.exit(f"web-app: {font_path} has no picture of the hero's glyph")


def sky(y):
    """The start screen's sky from night blue to the glow of the horizon (0 top, 1 bottom)."""
    stops = [(0.0, (24, 20, 62)), (0.45, (66, 38, 104)), (0.7, (160, 66, 116)),
             (0.88, (238, 124, 92)), (1.0, (255, 194, 128))]
    for (y0, c0), (y1, c1) in zip(stops, stops[1:]):
        if y <= y1:
            t = (y - y0) / (y1 - y0)
            return [c0[i] + (c1[i] - c0[i]) * t for i in range(3)]
    return list(stops[-1][1])


def icon(glyph, size, share):
    """A size x size icon: the sky, a warm glow, and the glyph `share` of the size tall."""
    gw, gh, rows = glyph
    h = size * share
    w = h * gw / gh
    left, top = (size - w) / 2, (size - h) / 2 + size * 0.02
    out = []
    for y in range(size):
        line = bytearray()
        for x in range(size):
            r, g, b = sky(y / (size - 1))
            # The sun's glow behind the hero.
            d = ((x - size / 2) ** 2 + (y - size * 0.52) ** 2) ** 0.5 / (size * 0.42)
            glow = max(0.0, 1 - d) ** 2 * 0.55
            r, g, b = r + (255 - r) * glow, g + (214 - g) * glow, b + (150 - b) * glow
            # The glyph sampled bilinearly (alpha-weighted, no dark fringe).
            u, v = (x + 0.5 - left) / w * gw - 0.5, (y + 0.5 - top) / h * gh - 0.5
            if -1 < u < gw and -1 < v < gh:
                x0, y0 = int(u // 1), int(v // 1)
                fu, fv = u - x0, v - y0
                acc, wa = [0.0, 0.0, 0.0], 0.0
                for dx, dy, wt in ((0, 0, (1 - fu) * (1 - fv)), (1, 0, fu * (1 - fv)),
                                   (0, 1, (1 - fu) * fv), (1, 1, fu * fv)):
                    sx, sy = x0 + dx, y0 + dy
                    if 0 <= sx < gw and 0 <= sy < gh:
                        p = rows[sy][sx * 4:sx * 4 + 4]
                        a = p[3] / 255 * wt
                        wa += a
                        for i in range(3):
                            acc[i] += p[i] * a
                if wa > 0:
                    r = r * (1 - wa) + acc[0]
                    g = g * (1 - wa) + acc[1]
                    b = b * (1 - wa) + acc[2]
            line += bytes(min(255, max(0, round(c))) for c in (r, g, b))
        out.append(bytes(line))
    return out


def encode_png(rows):
    size = len(rows)
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_if_changed(path, data):
    if path.exists() and path.read_bytes() == data:
        return
    path.write_bytes(data)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dir")
    ap.add_argument("--template", default=str(pathlib.Path(__file__).parent.parent / "web" / "sw.js"))
    args = ap.parse_args()
    out = pathlib.Path(args.dir)
    font = out / "fonts" / "emoji.ttf"
    icons = out / "icons"
    icons.mkdir(exist_ok=True)
    sizes = [("icon-192.png", 192, 0.62), ("icon-512.png", 512, 0.62), ("icon-180.png", 180, 0.62),
             ("maskable-512.png", 512, 0.46)]
    stamp = icons / "from-font.txt"  # the emoji font the icons were drawn from
    font_hash = hashlib.sha256(font.read_bytes()).hexdigest()
    if not stamp.exists() or stamp.read_text() != font_hash or \
            not all((icons / n).exists() for n, _, _ in sizes):
        glyph = hero_glyph(font)
        for name, size, share in sizes:
            write_if_changed(icons / name, encode_png(icon(glyph, size, share)))
        stamp.write_text(font_hash)

    manifest = {
        "name": "西游挂机传",
        "short_name": "西游挂机传",
        "lang": "zh-CN",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "theme_color": THEME,
        "background_color": BACKGROUND,
        "icons": [
            {"src": "icons/icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": "icons/icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": "icons/maskable-512.png", "sizes": "512x512", "type": "image/png",
             "purpose": "maskable"},
        ],
    }
    write_if_changed(out / "manifest.webmanifest",
                     (json.dumps(manifest, ensure_ascii=False, indent=2) + "\n").encode("utf-8"))

    sounds = sorted(p.relative_to(out).as_posix() for p in (out / "audio").glob("*.ogg"))
    if not sounds:
        sys.exit(f"web-app: no sounds in {out / 'audio'}")
    files = FILES + sounds + ["manifest.webmanifest", "icons/icon-192.png", "icons/icon-512.png",
                     "icons/icon-180.png", "icons/maskable-512.png"]
    listing = {}
    for f in files:
        p = out / f
        if not p.is_file():
            sys.exit(f"web-app: {p} is missing")
        listing[f] = hashlib.sha256(p.read_bytes()).hexdigest()
    version = hashlib.sha256(json.dumps(listing, sort_keys=True).encode()).hexdigest()[:16]
    template = pathlib.Path(args.template).read_text(encoding="utf-8")
    if "__XIYOU_BUILD__" not in template or "__XIYOU_FILES__" not in template:
        sys.exit(f"web-app: {args.template} lacks the build's placeholders")
    worker = template.replace('"__XIYOU_BUILD__"', json.dumps(version)).replace(
        "__XIYOU_FILES__", json.dumps(listing, indent=4))
    write_if_changed(out / "sw.js", worker.encode("utf-8"))
    print(f"web-app: build {version}, {len(listing)} files, icons in {icons}")


if __name__ == "__main__":
    main()
