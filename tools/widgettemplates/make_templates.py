#!/usr/bin/env python3
"""Writes the templates of the gold counter, the coin panel, the score block, the star row and the
best-score line, and the gold counter's clips.

Run from anywhere: python3 tools/widgettemplates/make_templates.py
The templates are data the game loads; this script is only how they are kept tidy.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "screentemplates"))

from kit import UI_LAYER, animator, image, key, rect, stretch, write  # noqa: E402

# ---- building blocks of these widgets (their texts carry no rich text; nodes take extra keys) ----

def text(value="", size=28, color="#FFFFFF", align="MiddleCenter", outline=None, outline_width=2,
         shadow="#00000060", shadow_offset=(0, -3), wrap=False):
    fields = {"text": value, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False,
              "wrap": wrap}
    if outline:
        fields["outlineColor"] = outline
        fields["outlineWidth"] = outline_width
    if shadow:
        fields["shadowColor"] = shadow
        fields["shadowOffset"] = list(shadow_offset)
    return {"type": "LocalisedText", "fields": fields}


def comp(kind, **fields):
    return {"type": kind, "fields": fields}


def node(name, components, children=(), active=True, **extra):
    out = {"name": name, "layer": UI_LAYER}
    if not active:
        out["active"] = False
    out.update(extra)
    out["components"] = list(components)
    if children:
        out["children"] = list(children)
    return out


def clip(length, tracks, events=()):
    out = {"length": length, "tracks": list(tracks)}
    if events:
        out["events"] = list(events)
    return out


# ---- the widgets ----
PREFAB = "Prefab/"
ANIM = "Anim/"

BAR_REST = [30, -47, 0]
BAR_AWAY = [30, 150, 0]


def button(target_panel):
    return [comp("Button", pressScale=0.92), comp("BtnClicked"), comp("GameOpenPanel", panelname=target_panel)]


def gold_counter():
    coin = node("Icon", [rect((0, 0.5), pos=(6, 2), size=(60, 60)), image("common/coin")])
    num = node("Num", [rect((0, 0.5), pivot=(0, 0.5), pos=(42, 1), size=(112, 44)),
                       text("0", 28, "#FFE7A3", "MiddleLeft", outline="#4A2A00"), comp("TweenNumber")])
    total = node("Total", [rect((0, 0.5), pivot=(0, 0.5), pos=(42, 1), size=(112, 44)),
                           text("0", 28, "#FFE7A3", "MiddleLeft")], active=False)
    add = node("Add", [rect((1, 0.5), pos=(-24, 0), size=(44, 44)), image("common/btn_add", raycast=True)]
               + button("StorePanel"))
    gift = node("Gift", [rect((0, 0.5), pos=(36, -70), size=(60, 60)), image("common/btn_round", raycast=True),
                         animator("wobble", [{"name": "wobble", "clip": "Anim/gold_gift_wobble", "loop": True}])]
                + button("StorePanel"),
                [node("Glyph", [rect(pos=(0, 1), size=(36, 36)), image("settings/icon_gift")]),
                 node("Dot", [rect((1, 1), pos=(-8, -8), size=(20, 20)), image("common/badge_dot")])],
                active=False)
    bar = node("gold", [rect((0, 1), pivot=(0, 0.5), pos=BAR_REST[:2], size=(204, 54)),
                        image("ingame/score_bar", kind="Sliced", borderScale=0.8)],
               [coin, num, total, add, gift])
    top_left = node("top_left", [rect((0, 1), pivot=(0, 1), size=(320, 170))], [bar])
    center = node("center", [rect(size=(10, 10))])
    return node("GameGoldPanel", [
        stretch(),
        comp("Canvas", sortingOrder=10),
        comp("GameGoldPanel", panel_name="GameGoldPanel", text_goldnum="top_left/gold/Num#LocalisedText",
             text_tempNum="top_left/gold/Total#LocalisedText", obj_add="top_left/gold/Add",
             obj_gift="top_left/gold/Gift", animator_state="#Animator"),
        animator("", [{"name": "GameGold_Open", "clip": "Anim/GameGold_Open"},
                      {"name": "GameGold_Close", "clip": "Anim/GameGold_Close"},
                      {"name": "GameGold_Immediately", "clip": "Anim/GameGold_Immediately"}]),
    ], [top_left, center])


def coin_flights():
    coin = node("Coin", [rect(size=(64, 64)), image("icon_2")], active=False)
    return node("GoldFlyPanel", [
        stretch(),
        comp("Canvas", sortingOrder=12),
        comp("GoldFlyPanel", panel_name="GoldFlyPanel", Gobj_GoldIcon="Coin"),
    ], [coin])


def star_marker(name, x, sprite, size):
    return node(name, [rect((x, 0.5), pos=(0, 1), size=(size, size)), image(sprite, preserve=True)])


def score_display():
    positions = [0.4, 0.7, 1.0]
    markers = [star_marker("Star{0}".format(i + 1), x, "common/star_empty", 34) for i, x in enumerate(positions)]
    reached = []
    for count in range(1, 4):
        stars = [star_marker("Star{0}".format(i + 1), positions[i], "common/star_filled", 38) for i in range(count)]
        glow = node("Glow", [rect((positions[count - 1], 0.5), pos=(0, 1), size=(74, 74)),
                             image("common/star_big", color="#FFFFFF90", preserve=True),
                             animator("pop", [{"name": "pop", "clip": "Anim/star_pop"}])])
        reached.append(node("Reached{0}".format(count), [stretch()], [glow] + stars, active=False))
    fill = node("Fill", [stretch(), image("common/progress_fill_gold", kind="Sliced", borderScale=0.6)])
    slider = node("Slider", [
        rect((0.5, 1), pos=(-10, -102), size=(236, 18)),
        image("common/progress_track", kind="Sliced", borderScale=0.6),
        comp("Slider", fillRect="Slider/Fill#RectTransform", minValue=0, maxValue=1, value=0, interactable=False,
             disabledColor="#FFFFFF", pressScale=1),
    ], [fill] + markers + reached)
    score = node("Score", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -4), size=(300, 54)),
                           text("0", 46, "#FFFFFF", "MiddleCenter", outline="#2B1D63", outline_width=3)])
    best_label = node("Label", [rect((0.5, 0.5), pivot=(1, 0.5), pos=(-4, 0), size=(120, 26)),
                                text("", 20, "#B9B0F5", "MiddleRight", shadow=None), comp("TextTool", id="46")])
    best_num = node("Num", [rect((0.5, 0.5), pivot=(0, 0.5), pos=(4, 0), size=(120, 26)),
                            text("0", 20, "#FFE7A3", "MiddleLeft", shadow=None)])
    best = node("Best", [rect((0.5, 1), pos=(0, -70), size=(260, 26))], [best_label, best_num])
    ball = node("BallIcon", [rect(size=(40, 40)), image("common/ball")], active=False)
    return node("GameScore", [
        rect((0.5, 1), pivot=(0.5, 1), pos=(0, -96), size=(320, 120)),
        comp("GameScore", text_score=["Score#LocalisedText"], text_maxscore=["Best/Num#LocalisedText"],
             slider_score="Slider#Slider", eff_star=["Slider/Reached1", "Slider/Reached2", "Slider/Reached3"],
             ritem="BallIcon"),
    ], [score, best, slider, ball])


def star_row():
    xs = [-78, 0, 78]
    sizes = [84, 104, 84]
    lifts = [0, 18, 0]
    empties = [node("Empty{0}".format(i + 1), [rect(pos=(xs[i], lifts[i]), size=(sizes[i], sizes[i])),
                                                image("common/star_empty", preserve=True)]) for i in range(3)]
    stars = [node("Star{0}".format(i + 1), [rect(pos=(xs[i], lifts[i]), size=(sizes[i], sizes[i])),
                                             image("common/star_filled", preserve=True),
                                             animator("pop", [{"name": "pop", "clip": "Anim/star_pop"}])],
                  active=False) for i in range(3)]
    effects = [node("Glow{0}".format(i + 1), [rect(pos=(xs[i], lifts[i]), size=(sizes[i] * 1.7, sizes[i] * 1.7)),
                                               image("common/star_big", color="#FFFFFF70", preserve=True)],
                    active=False) for i in range(3)]
    return node("StarItem", [
        rect(size=(260, 120)),
        comp("StarItem", img_star=["Star1", "Star2", "Star3"],
             allAnmator=["Star1#Animator", "Star2#Animator", "Star3#Animator"],
             effect=["Glow1", "Glow2", "Glow3"]),
    ], effects + empties + stars)


def best_line():
    # Title and number meet at the centre whatever their lengths; the widget's own centring moves an
    # empty marker, since the line has no row layout to shift.
    title = node("Title", [rect(pivot=(1, 0.5), pos=(-6, 0), size=(170, 34)),
                           text("", 24, "#B9B0F5", "MiddleRight", shadow=None), comp("TextTool", id="46")])
    score = node("Score", [rect(pivot=(0, 0.5), pos=(6, 0), size=(170, 34)),
                           text("0", 26, "#FFE7A3", "MiddleLeft", outline="#4A2A00")])
    shift = node("Shift", [rect(size=(0, 0))])
    return node("GameMaxScore", [
        rect(size=(360, 40)),
        comp("GameMaxScore", text_Title="Title#LocalisedText", text_score="Score#LocalisedText",
             trans_text="Shift#RectTransform"),
    ], [title, score, shift])


def clips():
    write(ANIM + "GameGold_Open.json", clip(0.42, [{
        "path": "top_left/gold", "property": "position",
        "keys": [key(0, BAR_AWAY, "smooth"), key(0.3, [30, -54, 0], "smooth"), key(0.42, BAR_REST)]}]))
    write(ANIM + "GameGold_Close.json", clip(0.3, [{
        "path": "top_left/gold", "property": "position",
        "keys": [key(0, BAR_REST, "smooth"), key(0.3, BAR_AWAY)]}]))
    write(ANIM + "GameGold_Immediately.json", clip(0.2, [{
        "path": "top_left/gold", "property": "position", "keys": [key(0, BAR_REST)]}, {
        "path": "top_left/gold", "property": "scale",
        "keys": [key(0, [1.12, 1.12, 1], "smooth"), key(0.2, [1, 1, 1])]}]))
    write(ANIM + "gold_gift_wobble.json", clip(2.4, [{
        "path": "", "property": "rotation",
        "keys": [key(0, [0, 0, 0], "smooth"), key(0.12, [0, 0, 12], "smooth"), key(0.24, [0, 0, -10], "smooth"),
                 key(0.36, [0, 0, 7], "smooth"), key(0.48, [0, 0, 0])]}, {
        "path": "", "property": "scale",
        "keys": [key(0, [1, 1, 1], "smooth"), key(0.24, [1.1, 1.1, 1], "smooth"), key(0.48, [1, 1, 1])]}]))


def main():
    write(PREFAB + "GameGoldPanel.json", gold_counter())
    write(PREFAB + "GoldFlyPanel.json", coin_flights())
    write(PREFAB + "GameScore.json", score_display())
    write(PREFAB + "StarItem.json", star_row())
    write(PREFAB + "GameMaxScore.json", best_line())
    clips()


if __name__ == "__main__":
    main()
