#!/usr/bin/python3
"""Compares a browser screenshot with the desktop's picture of the same screen: both cut
down to 90x160 cells, the mean difference of a colour channel and the share of cells that
differ plainly. The two show the same screen, not the same instant (the hero's name and
numbers, drifting petals, monsters placed by chance), so they must match closely, not exactly.

The mean hides a small wrong part: with --regions FILE (JSON {"name": {"x", "y", "w", "h"}},
frame units of the 360x640 frame, as the page's node lookup tells them) each region (the head
portrait: a glyph the fonts lack draws as a mark there) is compared on its own at full size.

    compare.py BROWSER.png DESKTOP.png [--max-mean N] [--max-share F] [--regions FILE]
               [--max-region-mean N]
"""
import argparse
import json
import sys

from PIL import Image, ImageChops, ImageStat


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("browser")
    ap.add_argument("desktop")
    ap.add_argument("--max-mean", type=float, default=12.0)
    ap.add_argument("--max-share", type=float, default=0.15)
    ap.add_argument("--regions")
    ap.add_argument("--max-region-mean", type=float, default=24.0)
    args = ap.parse_args()
    regions_ok = True
    if args.regions:
        full_a = Image.open(args.browser).convert("RGB")
        full_b = Image.open(args.desktop).convert("RGB").resize(full_a.size, Image.BOX)
        scale = full_a.size[0] / 360
        with open(args.regions, encoding="utf-8") as f:
            regions = json.load(f)
        if not regions:
            sys.exit(f"compare: {args.regions} names no region")
        for name, r in regions.items():
            box = tuple(round(v * scale) for v in (r["x"], r["y"], r["x"] + r["w"], r["y"] + r["h"]))
            d = ImageChops.difference(full_a.crop(box), full_b.crop(box))
            m = sum(ImageStat.Stat(d).mean) / 3
            fine = m <= args.max_region_mean
            regions_ok = regions_ok and fine
            print(f"compare: region {name} {box}: mean difference {m:.1f}/255: "
                  f"{'close' if fine else 'NOT CLOSE'}")
    a = Image.open(args.browser).convert("RGB").resize((90, 160), Image.BOX)
    b = Image.open(args.desktop).convert("RGB").resize((90, 160), Image.BOX)
    diff = ImageChops.difference(a, b)
    mean = sum(ImageStat.Stat(diff).mean) / 3
    cells = list(diff.convert("L").getdata())
    share = sum(1 for v in cells if v > 48) / len(cells)
    ok = mean <= args.max_mean and share <= args.max_share and regions_ok
    print(f"compare: {args.browser} vs {args.desktop}: mean difference {mean:.1f}/255, "
          f"{share * 100:.1f}% of cells differ plainly: {'close' if ok else 'NOT CLOSE'}")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
