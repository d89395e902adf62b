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


sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "skintemplates"))
from skins import SKINS  # noqa: E402


def skin_icon(d, core, shell, accent, ornament, size=96):
    c = size / 2.0
    r = size * 0.34
    body = d.radial([(0, "#ffffff"), (0.25, core), (1, core)], cx=0.38, cy=0.32, r=0.8, fx=0.32, fy=0.25)
    rim = d.linear([(0, shell, 0.95), (1, accent, 0.6)])
    halo = d.radial([(0, shell, 0.5), (1, shell, 0.0)])
    out = circle(c, c, r * 1.45, fill=halo)
    if ornament == "ring":
        out += el("ellipse", cx=c, cy=c, rx=r * 1.55, ry=r * 0.42, fill="none", stroke=accent, stroke_width=size * 0.05,
                  transform="rotate(-20 %s %s)" % (c, c))
    if ornament == "spikes":
        out += path(polygon_path(star_points(c, c, r * 1.5, r * 0.7, points=6)), fill=accent, fill_opacity=0.9)
    if ornament == "crown":
        out += path(polygon_path([(c - r * 0.8, c - r * 0.6), (c - r * 0.9, c - r * 1.45), (c - r * 0.35, c - r * 0.95),
                                  (c, c - r * 1.6), (c + r * 0.35, c - r * 0.95), (c + r * 0.9, c - r * 1.45),
                                  (c + r * 0.8, c - r * 0.6)]), fill=accent)
    out += circle(c, c, r, fill=body) + circle(c, c, r - 1.5, fill="none", stroke=rim, stroke_width=3)
    if ornament == "bands":
        out += el("ellipse", cx=c, cy=c, rx=r, ry=r * 0.22, fill="none", stroke=accent, stroke_width=size * 0.035)
    if ornament == "facets":
        for k in range(4):
            import math
            a = k * math.pi / 2 + math.pi / 4
            out += path(polygon_path(star_points(c + math.cos(a) * r * 1.15, c + math.sin(a) * r * 1.15, size * 0.07,
                                                 size * 0.03, points=4)), fill=accent)
    if ornament == "orbit":
        out += circle(c + r * 1.2, c - r * 0.5, size * 0.06, fill=accent) + circle(c - r * 1.2, c + r * 0.6, size * 0.045, fill=accent)
    if ornament == "swirl":
        random = Random(len(core) + int(core[1:3], 16))
        for _ in range(14):
            out += circle(c + random.uniform(-r * 1.3, r * 1.3), c + random.uniform(-r * 1.3, r * 1.3),
                          random.uniform(0.8, 2.2), fill=accent, fill_opacity=0.85)
    out += el("ellipse", cx=c - r * 0.3, cy=c - r * 0.38, rx=r * 0.3, ry=r * 0.18, fill="#ffffff", fill_opacity=0.7,
              transform="rotate(-30 %s %s)" % (c - r * 0.3, c - r * 0.38))
    return out


def register_skins(sprite):
    for skin_id, (res, core, shell, accent, ornament) in sorted(SKINS.items()):
        sprite("Image", "skin_%02d" % skin_id, 96, 96, note="skin shop icon")(
            lambda d, a=(core, shell, accent, ornament): skin_icon(d, *a))
