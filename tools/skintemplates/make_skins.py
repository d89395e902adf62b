#!/usr/bin/env python3
"""Writes the 36 ball-skin models, "Prefab/effect/<res>_distance.json", and their materials under
"Materials/skins/". Each model is a glass ball with its own colours and ornament; it carries a
"distance" variant (the ball in flight) and a "show" variant (the ball at the muzzle and in previews),
each with six combo levels "1" to "6" that the effect upgrade shows.

Run from anywhere: python3 tools/skintemplates/make_skins.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "screentemplates"))
sys.path.insert(0, HERE)

from kit import mesh, obj, particles, write  # noqa: E402
from skins import SKINS, rgba  # noqa: E402

BALL_LAYER = 8
CORE = 0.15  # the ball's diameter in world units (its collider is 0.08 in radius)


def materials(res, core, shell, accent):
    write("Materials/skins/%s_core.json" % res, {
        "shader": "Ringshot/Lit",
        "colors": {"_Color": rgba(core), "_SpecColor": [1, 1, 1, 1], "_EmissionColor": rgba(core, 1.0)[:3] + [1.0]},
        "floats": {"_Glossiness": 0.9}})
    write("Materials/skins/%s_shell.json" % res, {
        "shader": "Ringshot/Fresnel", "colors": {"_FresnelTint": rgba(shell)}, "floats": {"_FresnelPower": 1.8}})
    write("Materials/skins/%s_accent.json" % res, {
        "shader": "Ringshot/UnlitTransparent", "colors": {"_Color": rgba(accent, 0.85)}})
    write("Materials/skins/%s_glow.json" % res, {
        "shader": "Ringshot/UnlitTransparent", "colors": {"_Color": rgba(shell, 0.12)}})


def piece(name, res, kind, position=(0, 0, 0), rotation=None, scale=(1, 1, 1), shape="Sphere", children=()):
    return obj(name, position=list(position), rotation=list(rotation) if rotation else None, scale=list(scale),
               comps=[mesh(shape, "skins/%s_%s" % (res, kind))], children=list(children))


def spin(speed, axis):
    return {"type": "SceneWindmill", "fields": {"speed": speed, "vec3": list(axis)}}


def ornament(res, kind):
    """Pieces in the ball's own units (the ball's surface is at 0.5)."""
    if kind == "facets":
        return [piece("Facet%d" % i, res, "accent", (0.62 * math.cos(a), 0.62 * math.sin(a), 0), (45, 45, math.degrees(a)),
                      (0.22, 0.22, 0.22), "Cube") for i, a in enumerate([k * math.pi / 2 for k in range(4)])]
    if kind == "bands":
        return [piece("Band1", res, "accent", rotation=(90, 0, 0), scale=(1.12, 0.05, 1.12), shape="Cylinder"),
                piece("Band2", res, "accent", rotation=(90, 0, 60), scale=(1.08, 0.05, 1.08), shape="Cylinder")]
    if kind == "ring":
        return [piece("Ring", res, "accent", rotation=(70, 0, 20), scale=(2.1, 0.02, 2.1), shape="Cylinder")]
    if kind == "spikes":
        axes = [(0, 0, 0), (0, 0, 90), (90, 0, 0), (0, 0, 45), (0, 0, -45), (45, 0, 90)]
        return [piece("Spike%d" % i, res, "accent", rotation=r, scale=(0.12, 1.5, 0.12), shape="Cube")
                for i, r in enumerate(axes)]
    if kind == "orbit":
        return [obj("Moons", comps=[spin(140, (0.2, 1, 0))], children=[
            piece("Moon1", res, "accent", (0.85, 0, 0), scale=(0.3, 0.3, 0.3)),
            piece("Moon2", res, "accent", (-0.85, 0, 0), scale=(0.22, 0.22, 0.22))])]
    if kind == "swirl":
        return [obj("Dust", comps=[spin(200, (0, 0, 1)), particles(
            None, shape=1, shapeRadius=0.7, startSpeed=[0.0, 0.05], startLifetime=[0.4, 0.8],
            startSize=[0.02, 0.05], emissionRate=40, maxParticles=60, startColour=rgba(SKIN_ACCENT[res]),
            colourOverLifetimeEnd=[1, 1, 1, 0])])]
    if kind == "crown":
        return [piece("Point%d" % i, res, "accent", (0.38 * math.cos(a), 0.42, 0.38 * math.sin(a)), (0, 0, 0),
                      (0.12, 0.34, 0.12), "Cube") for i, a in enumerate([k * 2 * math.pi / 5 for k in range(5)])]
    return []


SKIN_ACCENT = {}


def trail(res, colour, size, life, rate):
    return particles(None, shape=0, startSpeed=[0, 0], startLifetime=[life, life], startSize=[size, size],
                     emissionRate=rate, maxParticles=int(rate * life) + 10, space=1, startColour=colour,
                     colourOverLifetimeEnd=[1, 1, 1, 0], sizeOverLifetimeEnd=0.1)


def sparks(colour, radius, size, rate, speed=0.15):
    return particles(None, shape=1, shapeRadius=radius, startSpeed=[speed * 0.5, speed], startLifetime=[0.3, 0.6],
                     startSize=[size * 0.6, size], emissionRate=rate, maxParticles=rate + 10, startColour=colour,
                     colourOverLifetimeEnd=[1, 1, 1, 0])


def beads(res, count, radius, size, tilt, speed):
    return obj("Beads", rotation=[tilt, 0, 0], comps=[spin(speed, (0, 0, 1))], children=[
        obj("Bead%d" % i, position=[radius * math.cos(2 * math.pi * i / count), radius * math.sin(2 * math.pi * i / count), 0],
            scale=[size, size, size], comps=[mesh("Sphere", "skins/%s_accent" % res)]) for i in range(count)])


def combos(res, shell, accent, close_up):
    """Combo levels 1 to 6; close_up is the "show" variant (bigger, slower pieces)."""
    a, s = rgba(accent), rgba(shell)
    k = 1.5 if close_up else 1.0
    levels = [
        # 1: the trail in flight, a soft sparkle up close
        [trail(res, s, CORE * 0.8, 0.22, 70)] if not close_up else [sparks(a, CORE * 0.9, 0.025, 10, 0.05)],
        # 2: a halo
        [],
        # 3: a ring of beads
        [],
        # 4: sparks around the ball
        [sparks(a, CORE * 0.6 * k, 0.03 * k, 25)],
        # 5: a longer, brighter tail (in flight) or rising embers (up close)
        [trail(res, a, CORE * 0.5, 0.45, 50)] if not close_up else
        [particles(None, shape=3, coneAngle=20, startSpeed=[0.1, 0.25], startLifetime=[0.5, 0.9],
                   startSize=[0.015, 0.035], emissionRate=24, maxParticles=40, startColour=a,
                   colourOverLifetimeEnd=[1, 1, 1, 0])],
        # 6: an aura
        [],
    ]
    out = []
    for i, comps in enumerate(levels):
        name = str(i + 1)
        children = []
        if i == 1:
            children = [obj("Halo", scale=[CORE * 1.9 * (1.1 if close_up else 1)] * 3,
                            comps=[mesh("Sphere", "skins/%s_glow" % res)])]
        elif i == 2:
            children = [beads(res, 6 if close_up else 3, CORE * 0.95, CORE * 0.16, 70, 160)]
        elif i == 5:
            children = [obj("Aura", scale=[CORE * 2.0] * 3, comps=[mesh("Sphere", "skins/%s_shell" % res)]),
                        beads(res, 4, CORE * 1.3, CORE * 0.12, -40, -110) if close_up else
                        obj("Flare", comps=[sparks(s, CORE * 0.4, 0.05, 30, 0.3)])]
        out.append(obj(name, comps=comps, children=children))
    return out


def model(skin_id):
    res, core, shell, accent, kind = SKINS[skin_id]
    SKIN_ACCENT[res] = accent
    materials(res, core, shell, accent)
    body = obj("Model", scale=[CORE, CORE, CORE], comps=[mesh("Sphere", "skins/%s_core" % res), spin(90, (0.3, 1, 0.2))],
               children=[piece("Shell", res, "shell", scale=(1.22, 1.22, 1.22))] + ornament(res, kind))
    root = obj(res, comps=[{"type": "BulletEffect", "fields": {}}], children=[
        body,
        obj("distance", children=combos(res, shell, accent, False)),
        obj("show", children=combos(res, shell, accent, True)),
    ])
    stamp_layer(root, BALL_LAYER)
    write("Prefab/effect/%s_distance.json" % res, root)
    # The launcher's falling preview of a skin is the same model.
    write("Prefab/effect/%s_time.json" % res, root)
    boom(skin_id)


def boom(skin_id):
    """The burst where a ball of the skin bounces: a puff of its accent colour that removes itself."""
    res, core, shell, accent, kind = SKINS[skin_id]
    name = "boom_%s" % res.split("_")[1]
    root = obj(name, comps=[
        particles(None, shape=1, shapeRadius=0.05, startSpeed=[0.6, 1.4], startLifetime=[0.2, 0.4],
                  startSize=[0.03, 0.07], emissionRate=0, maxParticles=30, looping=False, duration=0.4,
                  playOnAwake=True, bursts=[[0, 18]], startColour=rgba(accent),
                  colourOverLifetimeEnd=[1, 1, 1, 0]),
        {"type": "ParticleDestroySelf", "fields": {"time": 0.6}}])
    stamp_layer(root, BALL_LAYER)
    write("Prefab/effect/%s.json" % name, root)


def stamp_layer(node, layer):
    node["layer"] = layer
    for child in node.get("children", []):
        stamp_layer(child, layer)


def main():
    for skin_id in sorted(SKINS):
        model(skin_id)


if __name__ == "__main__":
    main()
