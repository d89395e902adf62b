"""Reusable pieces of the game's look: glossy buttons, glass panels, coins, stars, balls, glyphs.

Every function returns SVG text and adds what it needs to the given Defs. Most icons are drawn in a
100 x 100 design box; `fit` scales such a drawing to a sprite's size.
"""

import math

from svgkit import Palette as P
from svgkit import arc_path, circle, el, fmt, group, path, polygon_path, rrect, star_points


def fit(body, width, height, share=1.0):
    """Scales a drawing made in the 100-unit design box to `share` of the smaller side of a
    width x height box, centred in it."""
    size = min(width, height) * share
    k = size / 100.0
    dx = (width - size) / 2
    dy = (height - size) / 2
    return group(body, transform=f"translate({fmt(dx)},{fmt(dy)}) scale({fmt(k)})")


# --- buttons and panels ------------------------------------------------------------------------

def glossy_rect_button(d, w, h, family, radius, lip=7):
    """A rounded button face with a darker lip under it and a gloss on its top half."""
    hi, top, bottom, lip_colour = family
    face_h = h - lip - 4
    face = d.linear([(0, top), (1, bottom)])
    gloss = d.linear([(0, P.white, 0.6), (1, P.white, 0.04)])
    shade = d.linear([(0, bottom, 0.0), (1, lip_colour, 0.35)])
    return (
        rrect(2, 2 + lip, w - 4, face_h, radius, fill=lip_colour)
        + rrect(2, 2, w - 4, face_h, radius, fill=face)
        + rrect(2, 2 + face_h * 0.55, w - 4, face_h * 0.45, radius, fill=shade)
        + rrect(3.5, 3.5, w - 7, face_h - 3, radius - 1.5, fill="none", stroke=hi, stroke_opacity=0.6, stroke_width=2)
        + rrect(9, 6, w - 18, face_h * 0.42, min(radius - 5, face_h * 0.21), fill=gloss)
    )


def glossy_round_button(d, cx, cy, r, family, lip=None):
    """A round button: face, lip, rim light and a crescent of gloss."""
    hi, top, bottom, lip_colour = family
    lip = r * 0.09 if lip is None else lip
    face = d.linear([(0, top), (1, bottom)])
    gloss = d.linear([(0, P.white, 0.65), (1, P.white, 0.03)])
    return (
        circle(cx, cy + lip, r, fill=lip_colour)
        + circle(cx, cy, r, fill=face)
        + circle(cx, cy, r - 1.5, fill="none", stroke=hi, stroke_opacity=0.6, stroke_width=2)
        + el("ellipse", cx=cx, cy=cy - r * 0.42, rx=r * 0.7, ry=r * 0.42, fill=gloss)
    )


def glass_panel(d, w, h, radius, rim=(P.cyan, P.magenta), fill=("#2c2378", "#161140"), opacity=0.96):
    """The dialog background: deep violet glass with a cyan-to-magenta rim and a faint top sheen."""
    body_fill = d.linear([(0, fill[0]), (1, fill[1])])
    rim_fill = d.linear([(0, rim[0]), (0.5, P.violet_light), (1, rim[1])], x1=0, y1=0, x2=1, y2=1)
    sheen = d.linear([(0, P.white, 0.13), (1, P.white, 0.0)])
    inset = 7
    return (
        rrect(3, 3, w - 6, h - 6, radius, fill=body_fill, fill_opacity=opacity)
        + rrect(inset, inset, w - 2 * inset, min(h * 0.3, 56), radius - 4, fill=sheen)
        + rrect(3, 3, w - 6, h - 6, radius, fill="none", stroke=rim_fill, stroke_width=3.5)
        + rrect(inset + 1, inset + 1, w - 2 * inset - 2, h - 2 * inset - 2, radius - 5, fill="none",
                stroke=P.white, stroke_opacity=0.12, stroke_width=1.5)
    )


def pill(d, w, h, fill, rim=None, rim_opacity=0.5, inset_shadow=False, gloss=False):
    r = h / 2 - 1
    out = rrect(1, 1, w - 2, h - 2, r, fill=fill)
    if inset_shadow:
        shadow = d.linear([(0, "#000000", 0.45), (0.5, "#000000", 0.0)])
        out += rrect(1, 1, w - 2, h - 2, r, fill=shadow)
    if gloss:
        g = d.linear([(0, P.white, 0.55), (1, P.white, 0.0)])
        out += rrect(h * 0.25, 3, w - h * 0.5, h * 0.38, h * 0.19, fill=g)
    if rim:
        out += rrect(1.5, 1.5, w - 3, h - 3, r - 0.5, fill="none", stroke=rim, stroke_opacity=rim_opacity, stroke_width=2)
    return out


# --- objects (100 x 100 design box) -------------------------------------------------------------

def coin(d, emblem=True):
    rim = d.linear([(0, P.gold_light), (0.5, P.gold), (1, P.gold_dark)])
    face = d.radial([(0, P.gold_light), (0.55, P.gold), (1, P.gold_mid)], cx=0.4, cy=0.35, r=0.75)
    out = circle(50, 53, 44, fill=P.gold_dark)
    out += circle(50, 50, 44, fill=rim)
    out += circle(50, 50, 35, fill=face, stroke=P.gold_mid, stroke_width=3)
    if emblem:
        star = polygon_path(star_points(50, 52, 20, 9))
        out += path(star, fill=P.gold_mid, stroke=P.gold_mid, stroke_width=3, stroke_linejoin="round")
        star = polygon_path(star_points(50, 50, 20, 9))
        out += path(star, fill=P.gold_light, stroke=P.gold_light, stroke_width=3, stroke_linejoin="round")
    out += path(arc_path(50, 50, 39, 200, 265), fill="none", stroke=P.white, stroke_opacity=0.8, stroke_width=4, stroke_linecap="round")
    return out


def ball(d, colours=(P.white, P.cyan, P.cyan_mid, "#0a2f78")):
    body = d.radial([(0, colours[0]), (0.25, colours[1]), (0.7, colours[2]), (1, colours[3])], cx=0.38, cy=0.32, r=0.75, fx=0.32, fy=0.25)
    rim = d.linear([(0, P.white, 0.0), (1, P.magenta, 0.55)])
    return (
        circle(50, 50, 42, fill=body)
        + circle(50, 50, 41, fill="none", stroke=rim, stroke_width=3)
        + el("ellipse", cx=37, cy=31, rx=13, ry=8, fill=P.white, fill_opacity=0.75, transform="rotate(-30 37 31)")
    )


def star(d, filled=True):
    pts = star_points(50, 54, 44, 19)
    shape = polygon_path(pts)
    if not filled:
        fill = d.linear([(0, "#2a2166"), (1, "#150f3c")])
        return (
            path(shape, fill=fill, fill_opacity=0.9, stroke="#7b68d8", stroke_width=4, stroke_linejoin="round")
            + path(polygon_path(star_points(50, 54, 30, 13)), fill="none", stroke=P.white, stroke_opacity=0.1, stroke_width=2, stroke_linejoin="round")
        )
    fill = d.linear([(0, P.gold_light), (0.45, P.gold), (1, P.gold_mid)])
    shine = d.linear([(0, P.white, 0.8), (1, P.white, 0.0)])
    top_half = d.clip(el("rect", x=0, y=0, width=100, height=50))
    return (
        path(polygon_path(star_points(50, 58, 44, 19)), fill=P.gold_dark, stroke=P.gold_dark, stroke_width=8, stroke_linejoin="round")
        + path(shape, fill=fill, stroke=P.gold_mid, stroke_width=8, stroke_linejoin="round")
        + path(shape, fill="none", stroke=P.gold_light, stroke_width=2, stroke_linejoin="round", stroke_opacity=0.8)
        + group(path(polygon_path(star_points(50, 54, 30, 13)), fill=shine, stroke=P.white, stroke_opacity=0.35, stroke_width=4, stroke_linejoin="round"), clip_path=top_half)
    )


def lock(d):
    shackle = d.linear([(0, "#f4f6ff"), (1, "#8c92b8")], x1=0, y1=0, x2=1, y2=0)
    body = d.linear([(0, P.gold_light), (0.4, P.gold), (1, P.gold_mid)])
    return (
        path("M30,48 V34 A20,20 0 0 1 70,34 V48", fill="none", stroke="#5b5f86", stroke_width=14, stroke_linecap="round")
        + path("M30,48 V34 A20,20 0 0 1 70,34 V48", fill="none", stroke=shackle, stroke_width=9, stroke_linecap="round")
        + rrect(16, 44, 68, 50, 12, fill=P.gold_dark)
        + rrect(16, 40, 68, 50, 12, fill=body)
        + rrect(22, 44, 56, 14, 7, fill=P.white, fill_opacity=0.35)
        + circle(50, 62, 7, fill=P.ink)
        + rrect(46.5, 62, 7, 16, 3, fill=P.ink)
    )


def tick(d):
    shape = "M20,52 L41,72 L80,28"
    return (
        path(shape, fill="none", stroke="#0c5a22", stroke_width=24, stroke_linecap="round", stroke_linejoin="round", transform="translate(0,3)")
        + path(shape, fill="none", stroke="#0f6b2a", stroke_width=24, stroke_linecap="round", stroke_linejoin="round")
        + path(shape, fill="none", stroke=d.linear([(0, P.green[0]), (1, P.green[2])]), stroke_width=15, stroke_linecap="round", stroke_linejoin="round")
        + path("M22,50 L41,68", fill="none", stroke=P.white, stroke_opacity=0.5, stroke_width=4, stroke_linecap="round")
    )


def arrow(d, right=True):
    pts = [(30, 16), (72, 50), (30, 84)] if right else [(70, 16), (28, 50), (70, 84)]
    shape = polygon_path(pts)
    fill = d.linear([(0, P.cyan), (1, P.cyan_dark)])
    return (
        path(shape, fill=P.ink, fill_opacity=0.5, stroke=P.ink, stroke_opacity=0.5, stroke_width=22, stroke_linejoin="round", transform="translate(0,4)")
        + path(shape, fill=P.white, stroke=P.white, stroke_width=22, stroke_linejoin="round")
        + path(shape, fill=fill, stroke=fill, stroke_width=10, stroke_linejoin="round")
    )


def gear(d, teeth=8, outer=42, inner=32, hole=13, fill=None):
    pts = []
    for i in range(teeth):
        base = i * 360.0 / teeth
        half = 360.0 / teeth
        for angle, radius in ((base - half * 0.22, outer), (base + half * 0.22, outer), (base + half * 0.32, inner), (base + half * 0.68, inner)):
            a = math.radians(angle)
            pts.append((50 + radius * math.cos(a), 50 + radius * math.sin(a)))
    shape = polygon_path(pts)
    fill = fill or d.linear([(0, "#e8fbff"), (0.5, P.cyan), (1, P.cyan_dark)])
    return (
        path(shape, fill=P.ink, fill_opacity=0.45, stroke=P.ink, stroke_opacity=0.45, stroke_width=5, stroke_linejoin="round", transform="translate(0,3)")
        + path(shape, fill=fill, stroke=fill, stroke_width=5, stroke_linejoin="round")
        + circle(50, 50, hole + 7, fill="none", stroke=P.white, stroke_opacity=0.35, stroke_width=3)
        + circle(50, 50, hole, fill=P.ink, fill_opacity=0.85)
    )


def glyph(shape_svg, shadow_svg=None):
    """A white glyph with a soft dark copy under it, for drawing on top of buttons."""
    return group(shadow_svg or shape_svg, transform="translate(0,3)", opacity=0.35, fill=P.ink, stroke=P.ink) + group(shape_svg, fill=P.white, stroke=P.white)


def play_triangle(size=1.0):
    pts = [(38, 26), (74, 50), (38, 74)]
    return path(polygon_path(pts), stroke_width=10 * size, stroke_linejoin="round")


def home_shape():
    return path("M50,18 L84,48 H74 V80 H58 V62 H42 V80 H26 V48 H16 Z", stroke_width=6, stroke_linejoin="round")


def restart_shape():
    return (
        path(arc_path(50, 52, 25, -60, 220), fill="none", stroke_width=11, stroke_linecap="round")
        + path(polygon_path([(62, 14), (82, 30), (58, 40)]), stroke_width=6, stroke_linejoin="round")
    )


def next_shape():
    return path(polygon_path([(24, 24), (56, 50), (24, 76)]), stroke_width=9, stroke_linejoin="round") + rrect(62, 22, 14, 56, 6, stroke_width=0)


def pause_shape():
    return rrect(30, 24, 14, 52, 5, stroke_width=0) + rrect(56, 24, 14, 52, 5, stroke_width=0)


def close_shape():
    return path("M32,32 L68,68 M68,32 L32,68", fill="none", stroke_width=13, stroke_linecap="round")


def fast_shape():
    return (
        path(polygon_path([(22, 28), (48, 50), (22, 72)]), stroke_width=8, stroke_linejoin="round")
        + path(polygon_path([(52, 28), (78, 50), (52, 72)]), stroke_width=8, stroke_linejoin="round")
    )


def replace_shape():
    head = [(0, -9), (12, 0), (0, 9)]

    def arrowhead(cx, cy, r, angle, forward):
        a = math.radians(angle)
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        direction = angle + (90 if forward else -90)
        return path(polygon_path(head), stroke_width=5, stroke_linejoin="round",
                    transform=f"translate({fmt(x)},{fmt(y)}) rotate({fmt(direction)})")

    return (
        path(arc_path(50, 50, 27, 200, 330), fill="none", stroke_width=10, stroke_linecap="round")
        + arrowhead(50, 50, 27, 330, True)
        + path(arc_path(50, 50, 27, 20, 150), fill="none", stroke_width=10, stroke_linecap="round")
        + arrowhead(50, 50, 27, 150, True)
    )


def burst_shape():
    """A shattering star with crack lines: the break prop."""
    return (
        path(polygon_path(star_points(50, 50, 34, 14, points=8, rotation=-90)), stroke_width=4, stroke_linejoin="round")
        + path("M50,50 L18,20 M50,50 L84,26 M50,50 L80,82 M50,50 L20,78", fill="none", stroke_width=4, stroke_linecap="round")
    )


def target_shape():
    return (
        circle(50, 50, 28, fill="none", stroke_width=7)
        + circle(50, 50, 10, stroke_width=0)
        + path("M50,8 V26 M50,74 V92 M8,50 H26 M74,50 H92", fill="none", stroke_width=7, stroke_linecap="round")
    )


def video_shape():
    return rrect(16, 30, 50, 40, 9, stroke_width=0) + path(polygon_path([(64, 44), (86, 32), (86, 68), (64, 56)]), stroke_width=5, stroke_linejoin="round")


def share_shape():
    return (
        path("M32,50 L66,30 M32,50 L66,70", fill="none", stroke_width=7)
        + circle(30, 50, 11, stroke_width=0) + circle(68, 29, 11, stroke_width=0) + circle(68, 71, 11, stroke_width=0)
    )


def speaker_shape():
    return (
        path(polygon_path([(18, 40), (34, 40), (54, 22), (54, 78), (34, 60), (18, 60)]), stroke_width=6, stroke_linejoin="round")
        + path(arc_path(52, 50, 16, -45, 45), fill="none", stroke_width=7, stroke_linecap="round")
        + path(arc_path(52, 50, 30, -45, 45), fill="none", stroke_width=7, stroke_linecap="round")
    )


def music_shape():
    return (
        el("ellipse", cx=32, cy=72, rx=12, ry=9, transform="rotate(-20 32 72)", stroke_width=0)
        + el("ellipse", cx=70, cy=64, rx=12, ry=9, transform="rotate(-20 70 64)", stroke_width=0)
        + path("M42,70 V26 L80,18 V62", fill="none", stroke_width=7, stroke_linejoin="round")
        + path("M42,26 L80,18 V30 L42,38 Z", stroke_width=4, stroke_linejoin="round")
    )


def vibrate_shape():
    return (
        rrect(34, 18, 32, 64, 8, fill="none", stroke_width=7)
        + circle(50, 72, 3.5, stroke_width=0)
        + path("M22,34 L14,42 L22,50 L14,58 L22,66 M78,34 L86,42 L78,50 L86,58 L78,66", fill="none", stroke_width=5, stroke_linecap="round", stroke_linejoin="round")
    )


def gem_shape():
    return (
        path(polygon_path([(30, 24), (70, 24), (86, 42), (50, 82), (14, 42)]), fill="none", stroke_width=7, stroke_linejoin="round")
        + path("M14,42 H86 M38,24 L32,42 L50,82 L68,42 L62,24", fill="none", stroke_width=4, stroke_linejoin="round")
    )


def info_shape():
    return circle(50, 50, 34, fill="none", stroke_width=7) + circle(50, 32, 5.5, stroke_width=0) + rrect(45, 44, 10, 28, 4, stroke_width=0)


def gift_shape():
    return (
        rrect(20, 44, 60, 38, 6, fill="none", stroke_width=7)
        + rrect(14, 32, 72, 14, 5, stroke_width=0)
        + path("M50,32 V82", fill="none", stroke_width=7)
        + path("M50,32 C40,14 24,20 34,32 M50,32 C60,14 76,20 66,32", fill="none", stroke_width=6, stroke_linecap="round")
    )


def more_shape():
    out = ""
    for x in (22, 56):
        for y in (22, 56):
            out += rrect(x, y, 22, 22, 6, stroke_width=0)
    return out


def plus_shape():
    return path("M50,26 V74 M26,50 H74", fill="none", stroke_width=14, stroke_linecap="round")
