#!/usr/bin/env python3
"""Win rate by level for the level checker's players, as a PNG and a table per constellation.

    levelcheck --player human --seeds 5 > human.txt
    levelcheck --player blind --period 0.5 --seeds 5 > blind05.txt
    ...
    plot_curve.py --out curve.png human.txt blind05.txt blind1.txt oracle.txt

Each input is one player's output (several files of one player, from a split run, may be joined with
'+': a.txt+b.txt). The first line names the player; level lines give the wins. The table is printed
in Markdown. Needs nothing beyond the Python standard library.
"""

import argparse
import json
import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_TABLE = os.path.join(HERE, "..", "..", "assets", "Config", "Json", "ConstellationConfig.json")

LEVEL_LINE = re.compile(r"^level (\d+): won (\d+) of (\d+), balls ([\d.]+) of (\d+), stars ([\d.]+)")
PLAYER_LINE = re.compile(r"^player (\w+)(.*?)(, seeds .*)?$")

COLOURS = [(214, 69, 65), (52, 120, 198), (46, 160, 67), (120, 120, 120), (230, 150, 30), (150, 80, 190)]

# A 5 x 7 font of the characters the chart writes, one string of 7 rows of 5 bits per glyph.
FONT = {
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "a": "00000 00000 01110 00001 01111 10001 01111", "b": "10000 10000 11110 10001 10001 10001 11110",
    "c": "00000 00000 01110 10000 10000 10001 01110", "d": "00001 00001 01111 10001 10001 10001 01111",
    "e": "00000 00000 01110 10001 11111 10000 01110", "f": "00110 01001 01000 11100 01000 01000 01000",
    "g": "00000 01111 10001 10001 01111 00001 01110", "h": "10000 10000 10110 11001 10001 10001 10001",
    "i": "00100 00000 01100 00100 00100 00100 01110", "j": "00010 00000 00110 00010 00010 10010 01100",
    "k": "10000 10000 10010 10100 11000 10100 10010", "l": "01100 00100 00100 00100 00100 00100 01110",
    "m": "00000 00000 11010 10101 10101 10001 10001", "n": "00000 00000 10110 11001 10001 10001 10001",
    "o": "00000 00000 01110 10001 10001 10001 01110", "p": "00000 00000 11110 10001 11110 10000 10000",
    "q": "00000 00000 01101 10011 01111 00001 00001", "r": "00000 00000 10110 11001 10000 10000 10000",
    "s": "00000 00000 01110 10000 01110 00001 11110", "t": "01000 01000 11100 01000 01000 01001 00110",
    "u": "00000 00000 10001 10001 10001 10011 01101", "v": "00000 00000 10001 10001 10001 01010 00100",
    "w": "00000 00000 10001 10001 10101 10101 01010", "x": "00000 00000 10001 01010 00100 01010 10001",
    "y": "00000 00000 10001 10001 01111 00001 01110", "z": "00000 00000 11111 00010 00100 01000 11111",
    ".": "00000 00000 00000 00000 00000 01100 01100", ",": "00000 00000 00000 00000 01100 00100 01000",
    "%": "11000 11001 00010 00100 01000 10011 00011", "-": "00000 00000 00000 11111 00000 00000 00000",
    "(": "00010 00100 01000 01000 01000 00100 00010", ")": "01000 00100 00010 00010 00010 00100 01000",
    "=": "00000 00000 11111 00000 11111 00000 00000", " ": "00000 00000 00000 00000 00000 00000 00000",
}


class Canvas:
    def __init__(self, width, height, background=(255, 255, 255)):
        self.width = width
        self.height = height
        self.pixels = bytearray(bytes(background) * (width * height))

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            at = 3 * (y * self.width + x)
            self.pixels[at:at + 3] = bytes(colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.dot(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, thick=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            half = thick // 2
            self.rect(x - half, y - half, x - half + thick, y - half + thick, colour)

    def text(self, x, y, words, colour=(0, 0, 0), scale=2):
        for ch in words.lower():
            glyph = FONT.get(ch, FONT[" "]).split()
            for row, bits in enumerate(glyph):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, colour)
            x += 6 * scale

    def png(self, path):
        raw = b"".join(b"\x00" + bytes(self.pixels[3 * y * self.width:3 * (y + 1) * self.width]) for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            out.write(chunk(b"IEND", b""))


def read_player(spec):
    """The label and the per-level tallies {id: (wins, runs, stars)} of one player's output files."""
    label = None
    levels = {}
    for path in spec.split("+"):
        with open(path, encoding="utf-8") as text:
            for line in text:
                line = line.strip()
                match = LEVEL_LINE.match(line)
                if match:
                    wins, runs, stars = int(match.group(2)), int(match.group(3)), float(match.group(6))
                    levels[int(match.group(1))] = (wins, runs, stars * runs)
                    continue
                player = PLAYER_LINE.match(line)
                if player and label is None:
                    label = (player.group(1) + player.group(2)).replace(" s,", " s").replace(", ", " ")
    if not levels:
        sys.exit("plot_curve: no level lines in %s" % spec)
    return label or os.path.basename(spec), levels


def read_constellations(path):
    with open(path, encoding="utf-8") as table:
        rows = json.load(table)["dataMaps"]
    return [[int(v) for v in row["levelID"].split(",") if v.strip()] for row in rows]


def rate(tallies, ids):
    wins = sum(tallies[i][0] for i in ids if i in tallies)
    runs = sum(tallies[i][1] for i in ids if i in tallies)
    stars = sum(tallies[i][2] for i in ids if i in tallies)
    return (100.0 * wins / runs, stars / runs) if runs else (None, None)


def table(players, constellations):
    head = "| constellation | " + " | ".join(label for label, _ in players) + " |"
    lines = [head, "|---" * (len(players) + 1) + "|"]
    for c, ids in enumerate(constellations, start=1):
        cells = []
        for _, tallies in players:
            win, stars = rate(tallies, ids)
            cells.append("-" if win is None else "%.0f %% (%.1f stars)" % (win, stars))
        lines.append("| %d | %s |" % (c, " | ".join(cells)))
    return "\n".join(lines)


def plot(players, constellations, path, width=1200, height=600):
    canvas = Canvas(width, height)
    left, right, top, bottom = 80, width - 30, 70, height - 60
    ordered = [i for ids in constellations for i in ids]
    span = max(1, len(ordered) - 1)

    def x_of(index):
        return round(left + (right - left) * index / span)

    def y_of(percent):
        return round(bottom - (bottom - top) * percent / 100.0)

    for percent in range(0, 101, 20):
        canvas.line(left, y_of(percent), right, y_of(percent), (225, 225, 225))
        canvas.text(left - 50, y_of(percent) - 7, "%d%%" % percent)
    start = 0
    for c, ids in enumerate(constellations, start=1):
        canvas.line(x_of(start), top, x_of(start), bottom, (200, 200, 200))
        canvas.text(x_of(start) + 6, bottom + 12, "c%d" % c)
        start += len(ids)
    canvas.line(left, bottom, right, bottom, (0, 0, 0))
    canvas.line(left, top, left, bottom, (0, 0, 0))
    canvas.text(left, 12, "win rate by level", scale=3)
    for n, (label, tallies) in enumerate(players):
        colour = COLOURS[n % len(COLOURS)]
        points = [(x_of(i), y_of(100.0 * tallies[level][0] / tallies[level][1])) for i, level in enumerate(ordered) if level in tallies]
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            canvas.line(xa, ya, xb, yb, colour, thick=2)
        legend_x = left + 10 + n * 272
        legend_y = top - 26
        canvas.rect(legend_x, legend_y + 2, legend_x + 18, legend_y + 12, colour)
        canvas.text(legend_x + 24, legend_y, label[:21], colour=colour)
    canvas.png(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("players", nargs="+", help="one player's levelcheck output (files joined with '+')")
    parser.add_argument("--out", help="the PNG to write")
    parser.add_argument("--table", default=DEFAULT_TABLE, help="ConstellationConfig.json (default: the shipped one)")
    args = parser.parse_args()
    players = [read_player(spec) for spec in args.players]
    constellations = read_constellations(args.table)
    print(table(players, constellations))
    if args.out:
        plot(players, constellations, args.out)
        print("wrote %s" % args.out)


if __name__ == "__main__":
    main()
