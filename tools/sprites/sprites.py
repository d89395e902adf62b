#!/usr/bin/env python3
"""Draws every interface sprite of the game as SVG and rasterises it to PNG with rsvg-convert.

    python3 sprites.py ASSETS_DIR [--only NAME,...] [--svg-dir DIR]

Writes ASSETS_DIR/Image/<group>/<name>.png (and the few sprites the game asks for by bare name
directly under Image/), the particle textures under ASSETS_DIR/effect/, and ASSETS_DIR/Image/sprites.json
with each sprite's file, size and nine-slice borders.
"""

import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import zlib

import shapes as S
from lettering import word_paths
from svgkit import Defs, Random, arc_path, circle, document, el, fmt, group, path, polygon_path, rrect, star_points
from svgkit import Palette as P


class Sprite:
    def __init__(self, folder, name, width, height, draw, border=None, note="", grey=False):
        self.folder = folder  # "Image/common", "Image", "effect", ...
        self.name = name
        self.width = width
        self.height = height
        self.draw = draw  # draw(defs) -> body
        self.border = border  # (left, top, right, bottom) in pixels, or None
        self.note = note
        self.grey = grey  # white drawn over nothing, kept as a greyscale PNG of its coverage

    @property
    def key(self):
        """The resource name the game loads it by: the path under Image/ without extension."""
        prefix = "Image/"
        relative = f"{self.folder}/{self.name}"
        return relative[len(prefix):] if relative.startswith(prefix) else relative

    @property
    def file(self):
        return f"{self.folder}/{self.name}.png"

    def svg(self):
        defs = Defs(prefix=self.name.replace("/", "_") + "_")
        body = self.draw(defs)
        return document(self.width, self.height, defs, body)


SPRITES = []


def sprite(folder, name, width, height, border=None, note="", grey=False):
    def register(draw):
        SPRITES.append(Sprite(folder, name, width, height, draw, border, note, grey))
        return draw

    return register


def icon(folder, name, size, note=""):
    """An object drawn in the 100-unit design box, scaled to a square sprite."""

    def register(draw):
        SPRITES.append(Sprite(folder, name, size, size, lambda d: S.fit(draw(d), size, size), None, note))
        return draw

    return register


# --- common ------------------------------------------------------------------------------------

@sprite("Image/common", "panel", 160, 160, border=(52, 52, 52, 52), note="dialog background")
def _(d):
    return S.glass_panel(d, 160, 160, 36)


@sprite("Image/common", "panel_light", 120, 120, border=(30, 30, 30, 30), note="rows and insets inside a panel")
def _(d):
    fill = d.linear([(0, P.white, 0.14), (1, P.white, 0.06)])
    return rrect(2, 2, 116, 116, 22, fill=fill) + rrect(2.5, 2.5, 115, 115, 21.5, fill="none", stroke=P.white, stroke_opacity=0.22, stroke_width=2)


@sprite("Image/common", "dim", 16, 16, border=(0, 0, 0, 0), note="full-screen dimming behind dialogs")
def _(d):
    return el("rect", x=0, y=0, width=16, height=16, fill="#04051a", fill_opacity=0.72)


for _family_name, _family in (("green", P.green), ("blue", P.blue), ("orange", P.orange), ("grey", P.grey)):
    sprite("Image/common", f"btn_{_family_name}", 160, 96, border=(40, 38, 40, 48),
           note="primary" if _family_name == "green" else ("disabled" if _family_name == "grey" else "secondary"))(
        lambda d, f=_family: S.glossy_rect_button(d, 160, 96, f, 34))


@icon("Image/common", "btn_close", 72, note="close X")
def _(d):
    return S.glossy_round_button(d, 50, 47, 42, P.red) + S.glyph(S.close_shape())


@icon("Image/common", "btn_round", 104, note="base of round icon buttons")
def _(d):
    return S.glossy_round_button(d, 50, 47, 44, P.violet_family)


def toggle(d, on):
    track = d.linear([(0, P.green[1]), (1, P.green[2])]) if on else d.linear([(0, "#2b2c5c"), (1, "#1a1a40")])
    knob = d.linear([(0, P.white), (1, "#d6def7")])
    x = 90 if on else 30
    return (
        S.pill(d, 120, 60, track, rim=P.white, rim_opacity=0.25, inset_shadow=True)
        + circle(x, 32, 24, fill=P.ink, fill_opacity=0.35)
        + circle(x, 30, 24, fill=knob)
        + el("ellipse", cx=x, cy=21, rx=15, ry=8, fill=P.white, fill_opacity=0.8)
    )


sprite("Image/common", "toggle_on", 120, 60, note="switch, on")(lambda d: toggle(d, True))
sprite("Image/common", "toggle_off", 120, 60, note="switch, off")(lambda d: toggle(d, False))


@sprite("Image/common", "slider_track", 80, 24, border=(12, 0, 12, 0))
def _(d):
    return S.pill(d, 80, 24, "#0b0a2c", rim=P.white, rim_opacity=0.18, inset_shadow=True)


@sprite("Image/common", "slider_fill", 80, 24, border=(12, 0, 12, 0))
def _(d):
    return S.pill(d, 80, 24, d.linear([(0, P.cyan), (1, P.cyan_mid)]), gloss=True)


@icon("Image/common", "slider_handle", 52)
def _(d):
    knob = d.linear([(0, P.white), (1, "#c9d6ff")])
    return circle(50, 54, 40, fill=P.ink, fill_opacity=0.35) + circle(50, 50, 40, fill=knob) + circle(50, 50, 38, fill="none", stroke=P.cyan, stroke_width=5) + circle(50, 50, 12, fill=P.cyan_mid)


@sprite("Image/common", "progress_track", 80, 32, border=(16, 0, 16, 0))
def _(d):
    return S.pill(d, 80, 32, "#0b0a2c", rim=P.white, rim_opacity=0.2, inset_shadow=True)


@sprite("Image/common", "progress_fill", 80, 32, border=(16, 0, 16, 0))
def _(d):
    return S.pill(d, 80, 32, d.linear([(0, P.green[0]), (0.5, P.green[1]), (1, P.cyan_mid)], x1=0, y1=0, x2=1, y2=1), gloss=True)


@sprite("Image/common", "progress_fill_gold", 80, 32, border=(16, 0, 16, 0))
def _(d):
    return S.pill(d, 80, 32, d.linear([(0, P.gold_light), (0.5, P.gold), (1, P.gold_mid)]), gloss=True)


icon("Image/common", "star_filled", 64)(lambda d: S.star(d, True))
icon("Image/common", "star_empty", 64)(lambda d: S.star(d, False))


@sprite("Image/common", "star_big", 176, 176, note="the win view's stars")
def _(d):
    halo = d.radial([(0, P.gold_light, 0.75), (0.45, P.gold, 0.3), (1, P.gold, 0.0)])
    sparkles = ""
    for x, y, r in ((28, 40, 9), (150, 30, 7), (156, 128, 10), (22, 140, 6)):
        sparkles += path(polygon_path(star_points(x, y, r, r * 0.25, points=4)), fill=P.white, fill_opacity=0.9)
    return circle(88, 92, 86, fill=halo) + S.fit(S.star(d, True), 176, 176, share=0.78) + sparkles


icon("Image/common", "coin", 64)(lambda d: S.coin(d))
icon("Image/common", "ball", 64)(lambda d: S.ball(d))
icon("Image/common", "lock", 64)(lambda d: S.lock(d))


@sprite("Image/common", "badge_dot", 32, 32, note="red dot for something new")
def _(d):
    fill = d.linear([(0, P.red[1]), (1, P.red[2])])
    return circle(16, 16, 13, fill=fill, stroke=P.white, stroke_width=2.5) + el("ellipse", cx=13, cy=11, rx=5, ry=3, fill=P.white, fill_opacity=0.7)


icon("Image/common", "arrow_left", 72)(lambda d: S.arrow(d, False))
icon("Image/common", "arrow_right", 72)(lambda d: S.arrow(d, True))
icon("Image/common", "tick", 64)(lambda d: S.tick(d))


@sprite("Image/common", "toast", 160, 72, border=(36, 34, 36, 34), note="toast message bubble")
def _(d):
    fill = d.linear([(0, "#241c63"), (1, "#120d38")])
    return S.pill(d, 160, 72, fill, rim=P.cyan, rim_opacity=0.55)


@sprite("Image/common", "tooltip", 240, 120, border=(72, 32, 32, 50), note="bubble with its tail in the lower left corner")
def _(d):
    fill = d.linear([(0, "#2e2577"), (1, "#17113f")])
    shape = "M26,2 H214 A24,24 0 0 1 238,26 V72 A24,24 0 0 1 214,96 H64 L34,118 L40,96 H26 A24,24 0 0 1 2,72 V26 A24,24 0 0 1 26,2 Z"
    return path(shape, fill=fill, fill_opacity=0.95) + path(shape, fill="none", stroke=P.magenta, stroke_opacity=0.7, stroke_width=2.5, stroke_linejoin="round")


@icon("Image/common", "spinner", 96, note="loading ring; turn it")
def _(d):
    # A comet: a faint track, then a tail that brightens towards a round head.
    out = circle(50, 50, 36, fill="none", stroke=P.white, stroke_opacity=0.08, stroke_width=11)
    steps = 40
    span = 300.0
    for i in range(steps):
        a0 = -90 + i * span / steps
        t = (i + 1) / steps
        out += path(arc_path(50, 50, 36, a0, a0 + span / steps + 0.8), fill="none", stroke=P.cyan, stroke_opacity=t ** 1.6, stroke_width=11 * (0.55 + 0.45 * t))
    head = -90 + span
    x, y = 50 + 36 * math.cos(math.radians(head)), 50 + 36 * math.sin(math.radians(head))
    out += circle(x, y, 6.5, fill=P.white)
    return out


# --- logo --------------------------------------------------------------------------------------

def glass_ring(d, cx, cy, r, width, arcs=6, gap=7.0):
    """A ring of glass arcs, the game's own shape: alternating cyan and magenta with a highlight."""
    colours = (P.cyan, P.magenta, P.violet_light)
    out = circle(cx, cy, r, fill="none", stroke=P.cyan, stroke_opacity=0.45, stroke_width=width * 1.6, filter=d.glow(width * 0.6))
    span = 360.0 / arcs
    for i in range(arcs):
        a0 = -90 + i * span + gap / 2
        a1 = a0 + span - gap
        c = colours[i % len(colours)]
        grad = d.linear([(0, P.white), (0.35, c), (1, c, 0.85)], x1=0, y1=0, x2=1, y2=1)
        out += path(arc_path(cx, cy, r, a0, a1), fill="none", stroke=P.ink, stroke_opacity=0.5, stroke_width=width + 6, stroke_linecap="round")
        out += path(arc_path(cx, cy, r, a0, a1), fill="none", stroke=grad, stroke_width=width, stroke_linecap="round")
        out += path(arc_path(cx, cy, r - width * 0.22, a0 + 3, a1 - 3), fill="none", stroke=P.white, stroke_opacity=0.55, stroke_width=width * 0.18, stroke_linecap="round")
    return out


def word(d, text, x, y, height, stroke, spacing, skew=-8):
    data, width = word_paths(text, height, stroke, spacing)
    fill = d.linear([(0, P.gold_light), (0.45, P.gold), (1, P.gold_mid)], x1=0, y1=0, x2=0, y2=height, units="userSpaceOnUse")
    placed = lambda body: group(body, transform=f"translate({fmt(x - width / 2)},{fmt(y)}) skewX({skew})")
    common = dict(fill="none", stroke_linecap="round", stroke_linejoin="round")
    return (
        placed(path(data, stroke=P.ink, stroke_width=stroke + 16, transform="translate(0,6)", **common))
        + placed(path(data, stroke=P.magenta_dark, stroke_width=stroke + 12, **common))
        + placed(path(data, stroke=fill, stroke_width=stroke, **common))
        + placed(path(data, stroke=P.white, stroke_opacity=0.45, stroke_width=stroke * 0.22, transform=f"translate(0,{fmt(-stroke * 0.18)})", **common))
    ), width


@sprite("Image/logo", "logo", 512, 320, note="game logo")
def _(d):
    ring = glass_ring(d, 256, 124, 98, 22)
    trail = d.linear([(0, P.gold_light, 0.0), (1, P.gold_light, 0.85)], x1=0, y1=1, x2=0, y2=0)
    ball_body = S.fit(S.ball(d, (P.white, P.gold_light, P.gold, P.gold_mid)), 56, 56)
    ball = path("M246,232 L266,232 L262,150 L250,150 Z", fill=trail) + group(ball_body, transform="translate(228,110)")
    text, _ = word(d, "RINGSHOT", 262, 214, 80, 20, 8)
    return ring + ball + text


@sprite("Image/logo", "splash_bg", 576, 1024, note="logo and loading screen background")
def _(d):
    out = sky(d, 576, 1024, seed=7)
    out += group(glass_ring(d, 288, 430, 210, 10, arcs=9, gap=10), opacity=0.22)
    out += group(glass_ring(d, 288, 430, 150, 8, arcs=7, gap=12), opacity=0.16)
    return out


# --- background and effects --------------------------------------------------------------------

def sky(d, w, h, seed):
    base = d.linear([(0, P.night0), (0.45, P.night1), (0.8, P.night2), (1, "#3a1d72")])
    glow_magenta = d.radial([(0, P.magenta, 0.35), (1, P.magenta, 0.0)])
    glow_cyan = d.radial([(0, P.cyan_mid, 0.28), (1, P.cyan_mid, 0.0)])
    out = el("rect", x=0, y=0, width=w, height=h, fill=base)
    out += el("ellipse", cx=w * 0.15, cy=h * 0.85, rx=w * 0.7, ry=h * 0.3, fill=glow_magenta)
    out += el("ellipse", cx=w * 0.9, cy=h * 0.2, rx=w * 0.6, ry=h * 0.25, fill=glow_cyan)
    random = Random(seed)
    for _ in range(90):
        x, y = random.uniform(0, w), random.uniform(0, h * 0.85)
        r = random.uniform(0.6, 1.8)
        out += circle(x, y, r, fill=P.white, fill_opacity=random.uniform(0.25, 0.9))
    for _ in range(6):
        x, y = random.uniform(20, w - 20), random.uniform(20, h * 0.6)
        r = random.uniform(5, 9)
        out += path(polygon_path(star_points(x, y, r, r * 0.18, points=4)), fill=P.white, fill_opacity=0.8)
    return out


sprite("Image/bg", "sky", 576, 1024, note="night-sky background")(lambda d: sky(d, 576, 1024, seed=3))


def sky_panorama(d, w, h, seed):
    """The field's turning sky, all round the horizon: what the camera sees is the band within 30 degrees of the
    horizon (the middle third). Drawn in pale blues for the colour schemes' tint to colour; stars and glows are
    drawn once more a width to the side where they cross an edge, so the picture joins up behind the camera.
    Returns two layers in w x h units: the colour (the base and its soft glows) and the white stars over it. The
    game mixes the stars over the colour, so the colour, all soft, is drawn at a quarter of the stars' size."""
    base = d.linear([(0, "#020309"), (0.33, "#0b0d26"), (0.5, "#161a42"), (0.67, "#0b0d26"), (1, "#020309")])
    colour = el("rect", x=0, y=0, width=w, height=h, fill=base)
    random = Random(seed)

    def wrapped(x, reach, draw):
        parts = draw(x)
        if x - reach < 0:
            parts += draw(x + w)
        if x + reach > w:
            parts += draw(x - w)
        return parts

    for i in range(9):
        x, y = random.uniform(0, w), random.uniform(h * 0.38, h * 0.62)
        rx, ry = random.uniform(w * 0.06, w * 0.14), random.uniform(h * 0.06, h * 0.12)
        tone = ["#ffffff", "#c9b8ff", "#a9e8ff"][i % 3]
        glow = d.radial([(0, tone, random.uniform(0.08, 0.16)), (1, tone, 0.0)])
        colour += wrapped(x, rx, lambda cx, rx=rx, ry=ry, y=y, glow=glow: el("ellipse", cx=cx, cy=y, rx=rx, ry=ry, fill=glow))
    stars = ""
    for _ in range(520):
        x, y = random.uniform(0, w), h * 0.5 + (random.uniform(-1, 1) + random.uniform(-1, 1)) * h * 0.14
        r = random.uniform(0.9, 2.2)
        opacity = random.uniform(0.3, 0.95)
        stars += wrapped(x, r, lambda cx, y=y, r=r, o=opacity: circle(cx, y, r, fill=P.white, fill_opacity=o))
    for _ in range(18):
        x, y = random.uniform(0, w), random.uniform(h * 0.38, h * 0.62)
        r = random.uniform(6, 11)
        stars += wrapped(x, r, lambda cx, y=y, r=r: path(polygon_path(star_points(cx, y, r, r * 0.18, points=4)),
                                                         fill=P.white, fill_opacity=0.85))
    return colour, stars


SKY_W, SKY_H, SKY_SEED = 3072, 1536, 11
sprite("skybox", "sky_panorama", SKY_W // 4, SKY_H // 4,
       note="the turning sky of the field, all round the horizon: its colour, at a quarter of the stars' size")(
    lambda d: group(sky_panorama(d, SKY_W, SKY_H, SKY_SEED)[0], transform="scale(0.25)"))
sprite("skybox", "sky_stars", SKY_W, SKY_H, grey=True,
       note="the turning sky's stars: how much white lies over its colour, one grey byte a pixel")(
    lambda d: sky_panorama(d, SKY_W, SKY_H, SKY_SEED)[1])


@sprite("effect", "scan_line", 256, 32, note="light dashes running along a glowing line, tileable along its length")
def _(d):
    across = d.linear([(0, P.white, 0.0), (0.5, P.white, 1.0), (1, P.white, 0.0)])
    out = el("rect", x=0, y=12, width=256, height=8, fill=across, fill_opacity=0.12)
    for x0, length in ((0, 90), (128, 40), (190, 20)):
        dash = d.linear([(0, P.white, 0.0), (0.8, P.white, 0.6), (1, P.white, 0.0)], x1=0, y1=0, x2=1, y2=0)
        out += el("rect", x=x0, y=13, width=length, height=6, rx=3, fill=dash)
    return out


@sprite("Image/bg", "boundary_line", 576, 24, note="a soft glowing line that sweeps up a screen")
def _(d):
    along = d.linear([(0, P.white, 0.0), (0.2, P.white, 0.8), (0.5, P.white, 1.0), (0.8, P.white, 0.8),
                      (1, P.white, 0.0)], x1=0, y1=0, x2=1, y2=0)
    halo = d.linear([(0, P.white, 0.0), (0.5, P.white, 0.35), (1, P.white, 0.0)])
    return el("rect", x=0, y=0, width=576, height=24, fill=halo) + el("rect", x=0, y=10, width=576, height=4,
                                                                       fill=along)


@sprite("effect", "particle_soft", 64, 64, note="soft round particle")
def _(d):
    return circle(32, 32, 32, fill=d.radial([(0, P.white, 1.0), (0.35, P.white, 0.55), (1, P.white, 0.0)]))


@sprite("effect", "glass_shard", 64, 64, note="glass shard particle, tinted by the particle colour")
def _(d):
    body = d.linear([(0, P.white, 0.95), (0.6, P.white, 0.55), (1, P.white, 0.3)], x1=0, y1=0, x2=1, y2=1)
    shape = polygon_path([(10, 8), (56, 22), (34, 58)])
    return path(shape, fill=body, stroke=P.white, stroke_width=2, stroke_linejoin="round") + path("M12,10 L54,23", stroke=P.white, stroke_width=2.5, stroke_linecap="round")


@sprite("effect", "spark", 64, 64, note="four-point sparkle")
def _(d):
    core = d.radial([(0, P.white, 1.0), (1, P.white, 0.0)])
    return circle(32, 32, 16, fill=core) + path(polygon_path(star_points(32, 32, 30, 4, points=4)), fill=P.white)


@sprite("effect", "ring_glow", 128, 128, note="soft glowing ring")
def _(d):
    ring = d.radial([(0, P.white, 0.0), (0.62, P.white, 0.0), (0.8, P.white, 0.9), (0.9, P.white, 0.3), (1, P.white, 0.0)])
    return circle(64, 64, 64, fill=ring)


@sprite("effect", "rim_noise", 128, 128, note="tileable grey noise for glass rims and dissolves")
def _(d):
    d.raw(el("filter", el("feTurbulence", type="fractalNoise", baseFrequency=0.06, numOctaves=3, seed=5, stitchTiles="stitch")
             + el("feColorMatrix", type="saturate", values=0)
             + el("feComponentTransfer", el("feFuncA", type="linear", slope=0, intercept=1)),
             id="noise", x=0, y=0, width=128, height=128, filterUnits="userSpaceOnUse"))
    return el("rect", x=0, y=0, width=128, height=128, filter="url(#noise)")


# --- home --------------------------------------------------------------------------------------

@sprite("Image/home", "btn_play", 320, 128, note="the big play button")
def _(d):
    return S.glossy_rect_button(d, 320, 128, P.green, 52, lip=9) + S.fit(S.glyph(S.play_triangle()), 320, 118)


@icon("Image/home", "icon_shop", 96, note="ball-skin shop")
def _(d):
    bag = d.linear([(0, P.magenta), (1, P.magenta_mid)])
    return (
        path("M36,36 V28 A14,14 0 0 1 64,28 V36", fill="none", stroke=P.ink, stroke_opacity=0.5, stroke_width=9, stroke_linecap="round", transform="translate(0,2)")
        + path("M36,36 V28 A14,14 0 0 1 64,28 V36", fill="none", stroke="#ffe0f6", stroke_width=6, stroke_linecap="round")
        + path("M18,36 H82 L76,88 H24 Z", fill=P.magenta_dark, stroke=P.magenta_dark, stroke_width=6, stroke_linejoin="round", transform="translate(0,3)")
        + path("M18,36 H82 L76,88 H24 Z", fill=bag, stroke=bag, stroke_width=6, stroke_linejoin="round")
        + rrect(22, 40, 56, 12, 6, fill=P.white, fill_opacity=0.3)
        + group(S.ball(d), transform="translate(34,50) scale(0.32)")
    )


@icon("Image/home", "icon_levels", 96, note="level selection")
def _(d):
    tiles = ((16, 16, P.cyan, P.cyan_dark), (52, 16, P.violet_light, P.violet), (16, 52, P.violet_light, P.violet), (52, 52, P.magenta, P.magenta_mid))
    out = ""
    for x, y, top, bottom in tiles:
        fill = d.linear([(0, top), (1, bottom)])
        out += rrect(x, y + 3, 32, 32, 9, fill=P.ink, fill_opacity=0.45) + rrect(x, y, 32, 32, 9, fill=fill) + rrect(x + 4, y + 3, 24, 10, 5, fill=P.white, fill_opacity=0.35)
    out += group(S.star(d, True), transform="translate(19,18) scale(0.26)")
    out += group(S.lock(d), transform="translate(56,55) scale(0.24)")
    return out


@icon("Image/home", "icon_settings", 96, note="settings")
def _(d):
    return S.gear(d)


@icon("Image/home", "icon_achievements", 96, note="achievements trophy")
def _(d):
    cup = d.linear([(0, P.gold_light), (0.5, P.gold), (1, P.gold_mid)], x1=0, y1=0, x2=1, y2=0)
    return (
        path("M28,26 H14 V34 A16,16 0 0 0 32,50", fill="none", stroke=P.gold_mid, stroke_width=6, stroke_linecap="round")
        + path("M72,26 H86 V34 A16,16 0 0 1 68,50", fill="none", stroke=P.gold_mid, stroke_width=6, stroke_linecap="round")
        + path("M26,16 H74 V34 A24,24 0 0 1 26,34 Z", fill=P.gold_dark, transform="translate(0,3)")
        + path("M26,16 H74 V34 A24,24 0 0 1 26,34 Z", fill=cup)
        + rrect(44, 56, 12, 16, 3, fill=P.gold_mid)
        + rrect(30, 72, 40, 14, 5, fill=P.gold_dark)
        + rrect(30, 70, 40, 12, 5, fill=cup)
        + path(polygon_path(star_points(50, 34, 11, 5)), fill=P.white, fill_opacity=0.9, stroke=P.white, stroke_width=2, stroke_linejoin="round")
        + rrect(31, 19, 8, 20, 4, fill=P.white, fill_opacity=0.45)
    )


@icon("Image/home", "icon_signin", 96, note="daily sign-in calendar")
def _(d):
    page = d.linear([(0, P.white), (1, "#d8def5")])
    header = d.linear([(0, P.red[1]), (1, P.red[2])])
    return (
        rrect(14, 22, 72, 66, 12, fill=P.ink, fill_opacity=0.45, transform="translate(0,3)")
        + rrect(14, 22, 72, 66, 12, fill=page)
        + path("M14,34 A12,12 0 0 1 26,22 H74 A12,12 0 0 1 86,34 V42 H14 Z", fill=header)
        + rrect(29, 12, 8, 20, 4, fill="#5b5f86") + rrect(63, 12, 8, 20, 4, fill="#5b5f86")
        + group(S.tick(d), transform="translate(30,44) scale(0.4)")
    )


@icon("Image/home", "icon_store", 96, note="gold store")
def _(d):
    out = ""
    for i, (x, y) in enumerate(((20, 44), (44, 30), (36, 54), (58, 52))):
        out += group(S.coin(d, emblem=i == 1), transform=f"translate({x},{y}) scale(0.42)")
    out += path(polygon_path(star_points(80, 22, 10, 2.5, points=4)), fill=P.white)
    return out


# --- settings: white glyphs, tinted grey by the game when switched off ---------------------------

for _name, _shape, _note in (
    ("icon_sound", S.speaker_shape, "sound effects switch"),
    ("icon_music", S.music_shape, "music switch"),
    ("icon_vibrate", S.vibrate_shape, "vibration switch"),
    ("icon_quality", S.gem_shape, "render quality switch"),
    ("icon_share", S.share_shape, "share for gold"),
    ("icon_about", S.info_shape, "about and user centre"),
    ("icon_gift", S.gift_shape, "gift code"),
    ("icon_more", S.more_shape, "more games"),
):
    icon("Image/settings", _name, 80, note=_note)(lambda d, shape=_shape: S.glyph(shape()))


@icon("Image/common", "btn_add", 56, note="small plus button, as beside the gold counter")
def _(d):
    return S.glossy_round_button(d, 50, 47, 42, P.green) + S.fit(S.glyph(S.plus_shape()), 100, 94, share=0.8)


# --- in-game -----------------------------------------------------------------------------------

@sprite("Image/ingame", "btn_fire", 208, 208, note="the big fire button")
def _(d):
    ring = d.linear([(0, P.cyan), (1, P.magenta)], x1=0, y1=0, x2=1, y2=1)
    face = d.radial([(0, "#ff8de6"), (0.6, P.magenta_mid), (1, P.magenta_dark)], cx=0.5, cy=0.4, r=0.65)
    gloss = d.linear([(0, P.white, 0.6), (1, P.white, 0.0)])
    return (
        circle(104, 104, 100, fill=P.cyan, fill_opacity=0.25, filter=d.glow(4))
        + circle(104, 110, 90, fill=P.magenta_dark)
        + circle(104, 104, 90, fill=face)
        + circle(104, 104, 90, fill="none", stroke=ring, stroke_width=8)
        + el("ellipse", cx=104, cy=62, rx=62, ry=36, fill=gloss)
        + S.fit(S.glyph(S.target_shape()), 208, 208, share=0.6)
    )


@icon("Image/ingame", "btn_pause", 88)
def _(d):
    return S.glossy_round_button(d, 50, 47, 44, P.violet_family) + S.fit(S.glyph(S.pause_shape()), 100, 94, share=0.72)


@icon("Image/ingame", "btn_settings", 88)
def _(d):
    white = d.linear([(0, P.white), (1, "#cfd6f5")])
    return S.glossy_round_button(d, 50, 47, 44, P.violet_family) + group(S.gear(d, fill=white), transform="translate(17,14) scale(0.66)")


@sprite("Image/ingame", "ball_count_panel", 176, 72, border=(36, 34, 36, 34), note="balls left")
def _(d):
    fill = d.linear([(0, "#1f1a5c"), (1, "#0d0b33")])
    return S.pill(d, 176, 72, fill, rim=P.cyan, rim_opacity=0.8) + rrect(20, 6, 136, 16, 8, fill=P.white, fill_opacity=0.1)


@sprite("Image/ingame", "score_bar", 240, 64, border=(32, 30, 32, 30), note="score background")
def _(d):
    fill = d.linear([(0, "#2a1f6e"), (1, "#120e3d")])
    return S.pill(d, 240, 64, fill, rim=P.gold, rim_opacity=0.9) + rrect(20, 6, 200, 14, 7, fill=P.white, fill_opacity=0.12)


@icon("Image/ingame", "btn_speedup", 104, note="speed up")
def _(d):
    return S.glossy_round_button(d, 50, 47, 44, P.orange) + S.fit(S.glyph(S.fast_shape()), 100, 94, share=0.72)


@icon("Image/ingame", "prop_break", 120, note="break prop button")
def _(d):
    return S.glossy_round_button(d, 50, 47, 40, (P.magenta, P.magenta_mid, P.magenta_dark, "#3e0b45")) + S.fit(S.glyph(S.burst_shape()), 100, 94, share=0.7)


@icon("Image/ingame", "prop_charge_ring", 120, note="break prop charge, drawn as a radial fill")
def _(d):
    ring = d.linear([(0, P.white), (0.4, P.cyan), (1, P.cyan_mid)], x1=0, y1=0, x2=1, y2=1)
    return circle(50, 50, 45, fill="none", stroke=P.cyan, stroke_opacity=0.35, stroke_width=10, filter=d.glow(3)) + circle(50, 50, 45, fill="none", stroke=ring, stroke_width=7)


@icon("Image/ingame", "prop_charge_ring_bg", 120, note="track under the charge ring")
def _(d):
    return circle(50, 50, 45, fill="none", stroke="#0b0a2c", stroke_opacity=0.75, stroke_width=9)


@icon("Image/ingame", "prop_replace", 120, note="replace prop button")
def _(d):
    return S.glossy_round_button(d, 50, 47, 40, P.blue) + S.fit(S.glyph(S.replace_shape()), 100, 94, share=0.75)


def ribbon(d, w, h, band, tails, fold):
    mid = h * 0.5
    band_fill = d.linear([(0, band[0]), (0.5, band[1]), (1, band[2])])
    tail_fill = d.linear([(0, tails[0]), (1, tails[1])])
    left_tail = f"M4,{fmt(mid - 20)} H74 V{fmt(h - 18)} H4 L26,{fmt(mid + 22)} Z"
    right_tail = f"M{fmt(w - 4)},{fmt(mid - 20)} H{fmt(w - 74)} V{fmt(h - 18)} H{fmt(w - 4)} L{fmt(w - 26)},{fmt(mid + 22)} Z"
    band_shape = (f"M50,{fmt(mid - 42)} Q{fmt(w / 2)},{fmt(mid - 66)} {fmt(w - 50)},{fmt(mid - 42)} "
                  f"V{fmt(mid + 26)} Q{fmt(w / 2)},{fmt(mid + 2)} 50,{fmt(mid + 26)} Z")
    folds = (path(f"M50,{fmt(mid + 26)} L74,{fmt(h - 18)} L74,{fmt(mid + 14)} Z", fill=fold)
             + path(f"M{fmt(w - 50)},{fmt(mid + 26)} L{fmt(w - 74)},{fmt(h - 18)} L{fmt(w - 74)},{fmt(mid + 14)} Z", fill=fold))
    shine = (f"M62,{fmt(mid - 34)} Q{fmt(w / 2)},{fmt(mid - 56)} {fmt(w - 62)},{fmt(mid - 34)} "
             f"V{fmt(mid - 24)} Q{fmt(w / 2)},{fmt(mid - 46)} 62,{fmt(mid - 24)} Z")
    return (
        path(left_tail, fill=tail_fill, stroke=tails[1], stroke_width=3, stroke_linejoin="round")
        + path(right_tail, fill=tail_fill, stroke=tails[1], stroke_width=3, stroke_linejoin="round")
        + folds
        + path(band_shape, fill=P.ink, fill_opacity=0.4, transform="translate(0,5)")
        + path(band_shape, fill=band_fill, stroke=band[2], stroke_width=3, stroke_linejoin="round")
        + path(shine, fill=P.white, fill_opacity=0.35)
    )


sprite("Image/ingame", "win_ribbon", 520, 150, note="win view title ribbon")(
    lambda d: ribbon(d, 520, 150, (P.gold_light, P.gold, P.gold_mid), (P.magenta_mid, P.magenta_dark), "#4a0f52"))
sprite("Image/ingame", "fail_ribbon", 520, 150, note="fail view title ribbon")(
    lambda d: ribbon(d, 520, 150, ("#c9cfee", "#8a92c4", "#5a6196"), (P.violet, "#231457"), "#150b38"))


@sprite("Image/ingame", "fail_panel", 160, 160, border=(52, 52, 52, 52), note="fail view background")
def _(d):
    return S.glass_panel(d, 160, 160, 36, rim=(P.magenta, "#ff8a5c"), fill=("#2a1a5e", "#120b33"))


icon("Image/ingame", "icon_next", 80)(lambda d: S.glyph(S.next_shape()))
icon("Image/ingame", "icon_restart", 80)(lambda d: S.glyph(S.restart_shape()))
icon("Image/ingame", "icon_home", 80)(lambda d: S.glyph(S.home_shape()))


@icon("Image/ingame", "icon_revive_video", 104, note="revive by watching a video")
def _(d):
    body = d.linear([(0, P.orange[1]), (1, P.orange[2])])
    heart = "M50,86 C20,66 16,50 26,40 C34,32 46,36 50,44 C54,36 66,32 74,40 C84,50 80,66 50,86 Z"
    return (
        rrect(10, 18, 62, 50, 12, fill=P.orange[3], transform="translate(0,4)")
        + rrect(10, 18, 62, 50, 12, fill=body)
        + path(polygon_path([(70, 34), (92, 22), (92, 64), (70, 52)]), fill=body, stroke=body, stroke_width=4, stroke_linejoin="round")
        + path(polygon_path([(33, 30), (52, 43), (33, 56)]), fill=P.white, stroke=P.white, stroke_width=5, stroke_linejoin="round")
        + rrect(16, 22, 50, 10, 5, fill=P.white, fill_opacity=0.35)
        + group(path(heart, fill=d.linear([(0, P.red[1]), (1, P.red[2])]), stroke=P.white, stroke_width=5), transform="translate(48,46) scale(0.52)")
    )


# --- sprites the game asks for by bare name ("Image/" + name) ----------------------------------

icon("Image", "icon_2", 64, note="coin of the coin flights")(lambda d: S.coin(d))
icon("Image", "spr_gold", 48, note="gold tip icon")(lambda d: S.coin(d))
icon("Image", "spr_bullet", 48, note="ball tip icon")(lambda d: S.ball(d))


@sprite("Image", "gold_getmore", 200, 160, note="pile of gold of the more-gold offer")
def _(d):
    halo = d.radial([(0, P.gold_light, 0.6), (1, P.gold, 0.0)])
    out = el("ellipse", cx=100, cy=90, rx=98, ry=70, fill=halo)
    placements = ((30, 88, 0.5), (62, 96, 0.5), (96, 94, 0.5), (128, 90, 0.5), (46, 62, 0.5), (82, 64, 0.55), (116, 60, 0.5), (66, 32, 0.55), (100, 30, 0.5))
    for x, y, k in placements:
        out += group(S.coin(d), transform=f"translate({x},{y}) scale({k})")
    for x, y, r in ((24, 36, 9), (176, 48, 7), (164, 130, 8)):
        out += path(polygon_path(star_points(x, y, r, r * 0.22, points=4)), fill=P.white)
    return out


def store_button(d, family, glyph_shape=None):
    # Sized for a store cell: four cells share a row.
    out = S.glossy_rect_button(d, 130, 54, family, 20, lip=5)
    if glyph_shape:
        out += group(S.glyph(glyph_shape), transform="translate(41,3) scale(0.48)")
    return out


sprite("Image", "btn_Money", 130, 54, note="store row: buy with money")(lambda d: store_button(d, P.green))
sprite("Image", "btn_Ad", 130, 54, note="store row: watch a video")(lambda d: store_button(d, P.orange, S.video_shape()))
sprite("Image", "btn_Share", 130, 54, note="store row: share")(lambda d: store_button(d, P.blue, S.share_shape()))
sprite("Image", "btn_None", 130, 54, note="store row: nothing to buy today")(lambda d: store_button(d, P.grey))



# --- gold store and sign-in icons (named by the gold-store and sign-in tables) ---------------------

def coin_pile(d, count):
    """count coins stacked in a pile inside the 100-unit box."""
    spots = [(50, 58), (30, 64), (70, 64), (40, 40), (60, 40), (50, 22), (22, 44), (78, 44)][:count]
    out = ""
    for x, y in sorted(spots, key=lambda p: p[1]):
        out += group(S.coin(d), transform=f"translate({x - 22},{y - 22}) scale(0.44)")
    return out


def with_badge(d, body, shape, family):
    disc = d.linear([(0, family[1]), (1, family[2])])
    return body + circle(76, 76, 20, fill=family[3]) + circle(76, 74, 20, fill=disc) + group(
        S.glyph(shape), transform="translate(60,58) scale(0.32)")


for n, coins in ((1, 2), (2, 4), (3, 6), (4, 8)):
    icon("Image", f"store_gold_{n}", 96, note=f"gold store pack {n}")(lambda d, c=coins: coin_pile(d, c))
icon("Image", "store_gold_ad", 96, note="gold store free gold by video")(
    lambda d: with_badge(d, coin_pile(d, 3), S.video_shape(), P.orange))
icon("Image", "store_gold_share", 96, note="gold store gold for a share")(
    lambda d: with_badge(d, coin_pile(d, 3), S.share_shape(), P.blue))
for n, coins in ((1, 2), (2, 4), (3, 6)):
    icon("Image", f"sign_gold_{n}", 96, note=f"sign-in day gold {n}")(lambda d, c=coins: coin_pile(d, c))


@icon("Image", "sign_gift", 96, note="sign-in day: gold and a skin")
def _(d):
    box = d.linear([(0, P.red[1]), (1, P.red[2])])
    return (rrect(18, 42, 64, 44, 8, fill=box) + rrect(12, 30, 76, 16, 6, fill=P.red[2])
            + rrect(44, 30, 12, 56, 3, fill=P.gold) + path("M50,30 C38,8 20,18 34,30 M50,30 C62,8 80,18 66,30",
                                                           fill="none", stroke=P.gold, stroke_width=7,
                                                           stroke_linecap="round"))



import collection  # noqa: E402

collection.register(sprite)
collection.register_skins(sprite)


# --- achievements --------------------------------------------------------------------------------
# One badge per achievement type the table uses ("achieve_icon_<type>", asked for by bare name) and
# three grade marks ("achieve_lv_<n>", named by the rows' icon column).

def _star_glyph():
    return path(polygon_path(star_points(50, 52, 34, 15)), stroke_width=0)


def _ball_glyph():
    return circle(50, 50, 22, stroke_width=0) + circle(50, 50, 34, fill="none", stroke_width=6)


def _coin_glyph(sign):
    mark = "M50,34 V66 M34,50 H66" if sign == "+" else "M34,50 H66"
    return circle(50, 50, 32, fill="none", stroke_width=7) + path(mark, fill="none", stroke_width=9, stroke_linecap="round")


def _constellation_glyph():
    pts = [(20, 70), (38, 40), (60, 52), (80, 26)]
    out = path("M" + " L".join("%d,%d" % p for p in pts), fill="none", stroke_width=5, stroke_linejoin="round")
    for x, y in pts:
        out += circle(x, y, 8, stroke_width=0)
    return out


def _tick_glyph():
    return path("M24,52 L42,70 L78,30", fill="none", stroke_width=12, stroke_linecap="round", stroke_linejoin="round")


ACHIEVEMENT_BADGES = {
    2: (P.blue, _ball_glyph),                 # balls fired
    3: (P.orange, lambda: _coin_glyph("+")),  # gold earned
    4: (P.orange, lambda: _coin_glyph("-")),  # gold spent
    6: (P.violet_family, S.gem_shape),        # ball skins owned
    7: (P.red, S.burst_shape),                # powers used
    9: (P.green, S.more_shape),               # prop cubes hit
    10: (P.orange, S.target_shape),           # gold centres broken
    11: (P.blue, S.replace_shape),            # colour arcs broken
    13: (P.red, _tick_glyph),                 # everything done
    14: (P.orange, _star_glyph),              # stars collected
    15: (P.violet_family, _constellation_glyph),  # constellations passed
    16: (P.green, S.gift_shape),              # sign-ins
}

for _type, (_family, _shape) in ACHIEVEMENT_BADGES.items():
    icon("Image", "achieve_icon_%d" % _type, 96, note="achievement badge")(
        lambda d, f=_family, g=_shape: S.glossy_round_button(d, 50, 47, 44, f) + S.glyph(g()))

GRADE_COLOURS = {1: ("#f2b27a", "#b8642e"), 2: ("#f2f4ff", "#9aa2c8"), 3: (P.gold_light, P.gold_mid)}

for _grade, (_light, _dark) in GRADE_COLOURS.items():
    def _draw(d, grade=_grade, light=_light, dark=_dark):
        face = d.linear([(0, light), (1, dark)])
        out = circle(50, 52, 44, fill=P.ink, fill_opacity=0.4) + circle(50, 50, 44, fill=face)
        out += circle(50, 50, 38, fill="none", stroke=P.white, stroke_opacity=0.5, stroke_width=3)
        for i in range(grade):
            x = 50 + (i - (grade - 1) / 2.0) * 24
            out += path(polygon_path(star_points(x, 52, 13, 6)), fill=P.white)
        return out

    icon("Image", "achieve_lv_%d" % _grade, 44, note="achievement grade")(_draw)


# --- build -------------------------------------------------------------------------------------

def manifest(sprites):
    entries = {}
    for s in sprites:
        if not s.folder.startswith("Image"):
            continue
        entry = {"file": s.file[len("Image/"):], "width": s.width, "height": s.height}
        if s.border is not None:
            left, top, right, bottom = s.border
            entry["border"] = {"left": left, "top": top, "right": right, "bottom": bottom}
        entries[s.key] = entry
    return {
        "note": "Interface sprites by resource name (the path under Image/ without extension). "
                "file: relative to this folder. border: nine-slice insets in pixels; "
                "sprites without it are drawn unsliced. Written by tools/sprites/build.sh.",
        "sprites": dict(sorted(entries.items())),
    }


def grey_from_alpha(png_file):
    """Rewrites an 8-bit RGBA PNG of white shapes over nothing as an 8-bit greyscale PNG of its alpha, a quarter
    of the texture memory in the game."""
    with open(png_file, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"sprites: {png_file} is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
    if header[8] != 8 or header[9] != 6 or header[12] != 0:
        sys.exit(f"sprites: {png_file} is not an 8-bit RGBA PNG without interlace")
    raw = zlib.decompress(idat)
    stride = width * 4
    previous = bytearray(width)
    rows = []
    # A filter reads the same byte of the pixel before and of the row above, so the alpha bytes undo
    # their filter on their own.
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1 + 3:start + 1 + stride:4])
        if kind == 1:
            for x in range(1, width):
                row[x] = (row[x] + row[x - 1]) & 255
        elif kind == 2:
            for x in range(width):
                row[x] = (row[x] + previous[x]) & 255
        elif kind == 3:
            for x in range(width):
                row[x] = (row[x] + ((row[x - 1] if x else 0) + previous[x]) // 2) & 255
        elif kind == 4:
            for x in range(width):
                a = row[x - 1] if x else 0
                b = previous[x]
                c = previous[x - 1] if x else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(b"\x00" + bytes(row))
        previous = row

    def chunk(kind, body):
        return len(body).to_bytes(4, "big") + kind + body + zlib.crc32(kind + body).to_bytes(4, "big")

    grey_header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes([8, 0, 0, 0, 0])
    with open(png_file, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", grey_header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
                + chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("assets", help="the assets folder to write into")
    parser.add_argument("--only", help="comma-separated sprite names to build")
    parser.add_argument("--svg-dir", help="also keep the SVG sources in this folder")
    args = parser.parse_args()

    rsvg = shutil.which("rsvg-convert")
    if not rsvg:
        sys.exit("sprites: rsvg-convert not found (Debian package librsvg2-bin)")
    wanted = set(args.only.split(",")) if args.only else None
    if wanted:
        unknown = wanted - {s.name for s in SPRITES}
        if unknown:
            sys.exit(f"sprites: no sprite named {', '.join(sorted(unknown))}")

    with tempfile.TemporaryDirectory() as scratch:
        for s in SPRITES:
            if wanted and s.name not in wanted:
                continue
            svg_folder = os.path.join(args.svg_dir or scratch, s.folder)
            os.makedirs(svg_folder, exist_ok=True)
            svg_file = os.path.join(svg_folder, s.name + ".svg")
            with open(svg_file, "w", encoding="utf-8") as f:
                f.write(s.svg())
            png_file = os.path.join(args.assets, s.file)
            os.makedirs(os.path.dirname(png_file), exist_ok=True)
            subprocess.run([rsvg, "--width", str(s.width), "--height", str(s.height), "--output", png_file, svg_file], check=True)
            if s.grey:
                grey_from_alpha(png_file)
            print(f"{s.file:44s} {s.width:4d} x {s.height:<4d} {os.path.getsize(png_file):7d} bytes")

    with open(os.path.join(args.assets, "Image", "sprites.json"), "w", encoding="utf-8") as f:
        json.dump(manifest(SPRITES), f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
