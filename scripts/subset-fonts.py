#!/usr/bin/python3
"""Cuts Noto Sans CJK SC and Noto Color Emoji down to the characters the game can draw.

The characters: every code point written in the game's sources (every string the player can
see is written there), every glyph of the art table (--art: the list xiyou_glyph_list writes,
the head portraits are ranges no source spells out), printable ASCII, the Latin-1 letters,
and every character of GB 2312 (its 6,763 hanzi and its symbols and full-width forms, taken
from Python's own codec), so that a typed Chinese name draws.

The page's first frame needs only the game's own texts and art: those go into OUT/text.otf
(packed with the page) and OUT/emoji.ttf; the rest of GB 2312 (typed names, names from the
server) into OUT/text-more.otf, which the page fetches after its first frame. OUT/chars.txt
and OUT/chars-more.txt list the code points of each text file.

    subset-fonts.py --src src --art art-chars.txt --out build/web/fonts
    subset-fonts.py --check FONT... --src src --art art-chars.txt   # exit 1 naming a character the fonts lack
"""
import argparse
import pathlib
import re
import subprocess
import sys

TEXT_FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
TEXT_FAMILY = "Noto Sans CJK SC"
EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"


def gb2312_chars():
    """Every character of GB 2312: each valid two-byte sequence of its rows, decoded."""
    chars = set()
    for lead in range(0xA1, 0xF8):
        for trail in range(0xA1, 0xFF):
            try:
                chars.add(bytes([lead, trail]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return chars


def art_chars(path):
    """The code points of the art table, one "U+XXXX" a line."""
    chars = set()
    for line in pathlib.Path(path).read_text(encoding="ascii").split():
        if not re.fullmatch(r"U\+[0-9A-F]{4,6}", line):
            sys.exit(f"subset-fonts: {path}: not a code point: {line!r}")
        chars.add(chr(int(line[2:], 16)))
    return chars


def source_chars(src):
    chars = set()
    for path in sorted(pathlib.Path(src).rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        text = path.read_text(encoding="utf-8")
        chars.update(ch for ch in text if ord(ch) > 0x7E)
        # Code points written as escapes (U'\U0001F41F', "\u2605") or numbers (0x1F41F).
        for m in re.finditer(r"\\U([0-9A-Fa-f]{8})|\\u([0-9A-Fa-f]{4})", text):
            chars.add(chr(int(m.group(1) or m.group(2), 16)))
        for m in re.finditer(r"\b0x([0-9A-Fa-f]{4,5})\b", text):
            value = int(m.group(1), 16)
            if 0x2000 <= value <= 0x1FAFF:
                chars.add(chr(value))
    # Halves of UTF-16 pairs are no characters (the UTF-8 code names them as limits).
    return {c for c in chars if not 0xD800 <= ord(c) <= 0xDFFF}


def first_frame_chars(src, art):
    """What the game's own texts and art draw, without the name-only rest of GB 2312."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    # Latin-1 letters (a name typed on a European keyboard) and the mark drawn for a
    # character no font has.
    chars.update(chr(c) for c in range(0xC0, 0x100) if chr(c).isalpha())
    chars.add("\u25a1")
    chars.update(source_chars(src))
    if art:
        chars.update(art_chars(art))
    # Joiners and variation selectors ride along with the emoji.
    chars.update({"\u200d", "\ufe0f", "\ufe0e"})
    return chars


def game_chars(src, art):
    return sorted(first_frame_chars(src, art) | gb2312_chars())


def face_index(collection, family):
    from fontTools.ttLib import TTCollection

    for i, font in enumerate(TTCollection(collection).fonts):
        if font["name"].getDebugName(1) == family:
            return i
    sys.exit(f"subset-fonts: {family} is not in {collection}")


def subset(font, index, codepoints_file, out, extra):
    cmd = ["pyftsubset", font, f"--unicodes-file={codepoints_file}", f"--output-file={out}",
           # No layout tables: the game draws without shaping (SDL_ttf without HarfBuzz), and
           # their alternates (vertical, other regions' forms) would double the file.
           "--layout-features=", "--no-hinting", "--desubroutinize"] + extra
    if index is not None:
        cmd.append(f"--font-number={index}")
    subprocess.run(cmd, check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--src", required=True)
    ap.add_argument("--art", help="the art table's code points (xiyou_glyph_list)")
    ap.add_argument("--out")
    ap.add_argument("--check", nargs="*", help="fonts that together must cover the game's texts")
    args = ap.parse_args()
    chars = game_chars(args.src, args.art)
    if args.check:
        from fontTools.ttLib import TTFont

        covered = set()
        for f in args.check:
            covered.update(TTFont(f).getBestCmap().keys())
        ignorable = {0x200B, 0x200D, 0xFE0F, 0xFE0E, 0xFFFD}  # drawn as nothing
        missing = [c for c in chars if ord(c) not in covered and ord(c) not in ignorable]
        if missing:
            shown = " ".join(f"U+{ord(c):04X}({c})" for c in missing[:20])
            sys.exit(f"subset-fonts: {len(missing)} characters the game draws are missing: {shown}")
        print(f"subset-fonts: all {len(chars)} characters covered")
        return
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    first = sorted(first_frame_chars(args.src, args.art))
    more = sorted(set(chars) - set(first))
    listing = out / "chars.txt"
    listing.write_text("\n".join(f"U+{ord(c):04X}" for c in first) + "\n")
    more_listing = out / "chars-more.txt"
    more_listing.write_text("\n".join(f"U+{ord(c):04X}" for c in more) + "\n")
    index = face_index(TEXT_FONT, TEXT_FAMILY)
    subset(TEXT_FONT, index, listing, out / "text.otf", [])
    subset(TEXT_FONT, index, more_listing, out / "text-more.otf", [])
    subset(EMOJI_FONT, None, listing, out / "emoji.ttf", [])
    size = lambda name: (out / name).stat().st_size  # noqa: E731
    print(f"subset-fonts: text.otf {len(first)} characters {size('text.otf')} bytes, "
          f"text-more.otf {len(more)} characters {size('text-more.otf')} bytes, "
          f"emoji.ttf {size('emoji.ttf')} bytes")


if __name__ == "__main__":
    main()
