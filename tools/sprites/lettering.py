"""The logo's word drawn as thick rounded strokes, so it looks the same whatever fonts are installed.

Each letter is a list of SVG path commands in a box one unit tall (y down), plus its width.
"""

import math

from svgkit import fmt


def _ellipse_arc(cx, cy, rx, ry, start_deg, end_deg, steps=28):
    pts = []
    for i in range(steps + 1):
        a = math.radians(start_deg + (end_deg - start_deg) * i / steps)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def _poly(pts):
    return "M" + " L".join(f"{x:.4f},{y:.4f}" for x, y in pts)


GLYPHS = {
    "R": (0.56, ["M0,1 V0 H0.3 C0.62,0 0.62,0.5 0.3,0.5 H0", "M0.26,0.5 L0.56,1"]),
    "I": (0.0, ["M0,0 V1"]),
    "N": (0.56, ["M0,1 V0 L0.56,1 V0"]),
    # From the upper right, round the top and the left, up the lower right, then the bar inwards.
    "G": (0.64, [_poly(_ellipse_arc(0.32, 0.5, 0.32, 0.5, -40, -330)) + " L0.64,0.56 H0.36"]),
    "S": (0.52, ["M0.52,0.13 C0.42,-0.04 0.02,-0.02 0.03,0.26 C0.04,0.5 0.52,0.46 0.52,0.73 C0.52,1.04 0.06,1.04 0,0.84"]),
    "H": (0.56, ["M0,0 V1", "M0.56,0 V1", "M0,0.5 H0.56"]),
    "O": (0.64, [_poly(_ellipse_arc(0.32, 0.5, 0.32, 0.5, 0, 360, 48)) + " Z"]),
    "T": (0.6, ["M0,0 H0.6", "M0.3,0 V1"]),
}


def word_paths(text, height, stroke, spacing):
    """Path data of the word, letters `height` tall; returns (path data, total width).

    `stroke` is the stroke width that will draw the letters, so that the gaps between letters
    are measured between the outsides of the strokes.
    """
    parts = []
    x = stroke / 2
    for ch in text:
        width, strokes = GLYPHS[ch]
        transform = (x, stroke / 2, height - stroke)
        for d in strokes:
            parts.append(_place(d, *transform))
        x += width * (height - stroke) + stroke + spacing
    return " ".join(parts), x - spacing - stroke / 2


def _place(d, dx, dy, scale):
    """Scales and moves path data made of M/L/H/V/C/Z commands with absolute coordinates."""
    out = []
    tokens = d.replace(",", " ").split()
    command = None
    numbers = []

    def flush():
        if command is None:
            return
        if command in "ML":
            for i in range(0, len(numbers), 2):
                out.append(f"{command}{fmt(numbers[i] * scale + dx)},{fmt(numbers[i + 1] * scale + dy)}")
        elif command == "C":
            pts = [f"{fmt(numbers[i] * scale + dx)},{fmt(numbers[i + 1] * scale + dy)}" for i in range(0, len(numbers), 2)]
            out.append("C" + " ".join(pts))
        elif command == "H":
            out.append(f"H{fmt(numbers[0] * scale + dx)}")
        elif command == "V":
            out.append(f"V{fmt(numbers[0] * scale + dy)}")
        elif command == "Z":
            out.append("Z")

    for token in tokens:
        head = token[0]
        if head.isalpha():
            flush()
            command = head
            numbers = []
            rest = token[1:]
            if rest:
                numbers.append(float(rest))
        else:
            numbers.append(float(token))
    flush()
    return " ".join(out)
