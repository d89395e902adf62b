"""Sprites of the collections: each constellation's figure and its page backdrop ("TT_" + icon) for the
level list. Registered into sprites.py's list through register()."""
import os
import sys

from svgkit import Palette as P
from svgkit import Random, circle, el, path, polygon_path, star_points

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "contentgen"))
from constellation_figures import FIGURES  # noqa: E402


def figure(d, icon, size, line_opacity=0.55, glow=True):
    points, links = FIGURES[icon]

    def at(p):
        return (p[0] / 100.0 * size * 0.8 + size * 0.1, (100 - p[1]) / 100.0 * size * 0.8 + size * 0.1)

    out = ""
    for a, b in links:
        (x1, y1), (x2, y2) = at(points[a]), at(points[b])
        out += el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=P.cyan, stroke_opacity=line_opacity,
                  stroke_width=size * 0.018, stroke_linecap="round")
    halo = d.radial([(0, P.gold_light, 0.9), (1, P.gold, 0.0)])
    for i, p in enumerate(points):
        x, y = at(p)
        r = size * (0.05 if i % 3 == 0 else 0.035)
        if glow:
            out += circle(x, y, r * 2.6, fill=halo)
        out += path(polygon_path(star_points(x, y, r * 1.5, r * 0.45, points=4)), fill=P.white)
        out += circle(x, y, r * 0.55, fill=P.gold_light)
    return out


def backdrop(d, icon, w, h, seed):
    base = d.linear([(0, "#1b1756"), (1, "#0c0b2e")])
    rim = d.linear([(0, P.cyan, 0.8), (1, P.magenta, 0.8)], x2=1, y2=0)
    nebula = d.radial([(0, P.violet_light, 0.45), (1, P.violet, 0.0)])
    out = el("rect", x=2, y=2, width=w - 4, height=h - 4, rx=28, fill=base)
    out += el("ellipse", cx=w * 0.72, cy=h * 0.5, rx=w * 0.35, ry=h * 0.55, fill=nebula)
    random = Random(seed)
    for _ in range(40):
        out += circle(random.uniform(12, w - 12), random.uniform(12, h - 12), random.uniform(0.6, 1.6),
                      fill=P.white, fill_opacity=random.uniform(0.2, 0.7))
    out += el("rect", x=3, y=3, width=w - 6, height=h - 6, rx=27, fill="none", stroke=rim, stroke_width=3)
    return out


def register(sprite):
    for i, icon in enumerate(FIGURES):
        sprite("Image", icon, 150, 150, note="constellation figure")(lambda d, icon=icon: figure(d, icon, 150))
        sprite("Image", "TT_" + icon, 520, 250, note="level-list page header")(
            lambda d, icon=icon, i=i: backdrop(d, icon, 520, 250, seed=40 + i))
