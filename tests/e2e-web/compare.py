#!/usr/bin/python3
"""Compares a browser screenshot with the desktop's picture of the same screen: both cut
down to 90x160 cells, the mean difference of a colour channel and the share of cells that
differ plainly. The two show the same screen, not the same instant (the hero's name and
numbers, drifting petals, monsters placed by chance), so they must match closely, not exactly.

    compare.py BROWSER.png DESKTOP.png [--max-mean N] [--max-share F]
"""
import argparse
import sys

from PIL import Image, ImageChops, ImageStat


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("browser")
    ap.add_argument("desktop")
    ap.add_argument("--max-mean", type=float, default=12.0)
    ap.add_argument("--max-share", type=float, default=0.15)
    args = ap.parse_args()
    a = Image.open(args.browser).convert("RGB").resize((90, 160), Image.BOX)
    b = Image.open(args.desktop).convert("RGB").resize((90, 160), Image.BOX)
    diff = ImageChops.difference(a, b)
    mean = sum(ImageStat.Stat(diff).mean) / 3
    cells = list(diff.convert("L").getdata())
    share = sum(1 for v in cells if v > 48) / len(cells)
    ok = mean <= args.max_mean and share <= args.max_share
    print(f"compare: {args.browser} vs {args.desktop}: mean difference {mean:.1f}/255, "
          f"{share * 100:.1f}% of cells differ plainly: {'close' if ok else 'NOT CLOSE'}")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
