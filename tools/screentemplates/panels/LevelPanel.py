"""Level selection: a page per constellation with its header, a 5 x 3 grid of level buttons, page dots,
arrows and a return button; the 3D star models of the constellations, shown in the header."""
import os
import sys

from kit import *  # noqa: F401,F403

sys.path.insert(0, os.path.join(ROOT, "tools", "contentgen"))
from constellation_figures import FIGURES  # noqa: E402

PAGE_W = 480
PAGE_H = 430

def star_model(icon):
    """The turning 3D figure of a constellation, in interface units (1 unit = 1 reference pixel)."""
    points, links = FIGURES[icon]
    size = 190.0

    def at(p):
        return [(p[0] - 50) / 100.0 * size, (p[1] - 50) / 100.0 * size, 0]

    stars = []
    for i, p in enumerate(points):
        s = 16 if i % 3 == 0 else 11
        stars.append(dict(obj("Star%d" % (i + 1), position=at(p), scale=[s, s, s],
                              comps=[mesh("Sphere", "UIStarGold")]), layer=UI_LAYER))
    lines = []
    for i, (a, b) in enumerate(links):
        pa, pb = at(points[a]), at(points[b])
        dx, dy = pb[0] - pa[0], pb[1] - pa[1]
        length = math.hypot(dx, dy)
        angle = math.degrees(math.atan2(dy, dx)) - 90
        lines.append(dict(obj("Link%d" % (i + 1), position=[(pa[0] + pb[0]) / 2, (pa[1] + pb[1]) / 2, 0],
                              rotation=[0, 0, angle], scale=[2.4, length / 2.0, 2.4],
                              comps=[mesh("Cylinder", "UIStarLine")]), layer=UI_LAYER))
    spin = {"type": "SceneWindmill", "fields": {"speed": 28, "vec3": [0, 1, 0]}}
    figure = dict(obj("Figure", comps=[spin], children=stars + lines), layer=UI_LAYER)
    root = dict(obj("star_" + icon, position=[150, -6, 0], rotation=[12, 0, 0], children=[figure]),
                layer=UI_LAYER)
    write("Prefab/star_%s.json" % icon, root)


def materials():
    write("Materials/UIStarGold.json", {"shader": "Ringshot/Unlit", "colors": {"_Color": [1.0, 0.86, 0.4, 1.0]}})
    write("Materials/UIStarLine.json", {"shader": "Ringshot/Unlit", "colors": {"_Color": [0.55, 0.8, 1.0, 1.0]}})


PAGE = "Pages/Viewport/Content/Page"
ITEM = PAGE + "/Levels/LevelItem"
DOT = "Dots/Dot"


def level_button():
    star = {"template": "StarItem", "name": "Stars", "scale": [0.34, 0.34, 1],
            "fields": {"RectTransform": {"anchoredPosition": [0, -40]}}}
    return node("LevelItem", rect(pos=(0, 0), size=(80, 80)), [
        image("common/btn_round", raycast=True),
        {"type": "LevelItem", "fields": {
            "text_levelidx": ITEM + "/Number#LocalisedText", "img_color": [ITEM + "#Image"],
            "lock_text": "#8E8AB8FF", "lock_light": "#55527AFF", "staritem": ITEM + "/Stars#StarItem"}},
        button(ITEM + "#LevelItem", "OnClickedLevel", 0.92), click_sound(),
    ], [node("Number", rect(pos=(0, 4), size=(76, 50)), text("1", 32, outline="#2B1B5A")), star], active=False)


def page():
    return node("Page", rect((0, 1), pivot=(0.5, 0.5), size=(PAGE_W, PAGE_H)), [
        {"type": "LevelGroupItem", "fields": {"obj_levelitem": ITEM, "levelparent": PAGE + "/Levels",
                                              "columns": 5, "cellSize": [92, 120]}},
    ], [node("Levels", rect(pos=(0, -20), size=(460, 360)), [], [level_button()])], active=False)


def dot():
    return node("Dot", rect(pos=(0, 0), size=(26, 26)), [
        {"type": "LevelPointItem", "fields": {"obj_lock": DOT + "/Lock", "obj_choose": DOT + "/Choose",
                                              "obj_unlock": DOT + "/Open"}},
    ], [node("Open", rect(size=(18, 18)), [image("common/badge_dot", color="#9FD8FFFF")]),
        node("Lock", rect(size=(18, 18)), [image("common/badge_dot", color="#55527AFF")], active=False),
        node("Choose", rect(size=(26, 26)), [image("common/badge_dot", color=GOLD)], active=False)],
        active=False)


def arrow(name, x, sprite, method):
    return node(name, rect(pos=(x, -120), size=(64, 64)),
                [image(sprite, raycast=True), button("#LevelPanel", method, 0.9), click_sound()])


def level_panel():
    header = node("Header", rect((0.5, 1), pos=(0, -272), size=(520, 250)), [], [
        node("BG", rect(size=(520, 250)), [image("TT_aries")]),
        node("Star", rect(pos=(150, -6), size=(150, 150)), [image("aries", color="#FFFFFF40")]),
        node("Name", rect(pos=(-90, 40), size=(300, 60)), text("", 44, align="MiddleLeft", outline="#2B1B5A")),
        node("StarIcon", rect(pos=(-220, -30), size=(44, 44)), [image("common/star_filled", preserve=True)]),
        node("StarNum", rect(pos=(-100, -30), size=(200, 44)), text("0/45", 32, GOLD, align="MiddleLeft",
                                                                    outline="#5A3B00")),
    ])
    pages = node("Pages", rect(pos=(0, -120), size=(PAGE_W, PAGE_H)), [
        {"type": "ScrollView", "fields": {"content": "Pages/Viewport/Content#RectTransform",
                                          "viewport": "Pages/Viewport#RectTransform", "horizontal": True,
                                          "vertical": False, "movementType": "Elastic", "inertia": False}},
        {"type": "LevelDrag", "fields": {"content": "Pages/Viewport/Content#RectTransform", "onepage": -PAGE_W}},
        image(color="#00000001", raycast=True),
    ], [node("Viewport", stretch(), [{"type": "RectMask"}], [
        node("Content", rect((0, 0), (0, 1), (0, 1), (0, 0), (PAGE_W, 0)), [
            {"type": "GridRecycler", "fields": {"scrollView": "Pages#ScrollView", "item": "Pages/Viewport/Content/Page",
                                                "cellSize": [PAGE_W, PAGE_H], "constraintCount": 1,
                                                "vertical": False}}], [page()])])])
    dots = node("Dots", rect(pos=(0, -360), size=(400, 30)), [], [dot()])
    fields = {
        "panel_name": "LevelPanel",
        "trans_itemparent": "Pages/Viewport/Content",
        "obj_GroupItem": "Pages/Viewport/Content/Page",
        "infinityGridLayoutGroup": "Pages/Viewport/Content#GridRecycler",
        "leveldarg": "Pages#LevelDrag",
        "btn_left": "Left#Button",
        "btn_right": "Right#Button",
        "text_Constellation_Name": "Header/Name#LocalisedText",
        "img_Constellation_Star": "Header/Star#Image",
        "img_Constellation_BG": "Header/BG#Image",
        "text_starNum": "Header/StarNum#LocalisedText",
        "obj_pointItem": "Dots/Dot",
        "pointSpacing": 36,
    }
    root = node("LevelPanel", stretch(), [
        {"type": "CanvasGroup", "fields": {"alpha": 1}},
        {"type": "LevelPanel", "fields": fields},
    ], [
        node("Backdrop", stretch(), [image("common/dim", raycast=True)]),
        # A glow that sweeps up the screen behind the pages, again and again.
        node("BoundaryLine", rect((0, 0), (1, 0), pos=(0, -120), size=(0, 24)), [
            image("bg/boundary_line", color="#9FD8FF66"),
            {"type": "GameBoundaryLine", "fields": {"rTrans": "BoundaryLine#RectTransform",
                                                    "img_color": "BoundaryLine#Image"}}]),
        node("Title", rect((0.5, 1), pos=(0, -112), size=(420, 56)), text("", 36, text_id=567, outline="#2B1B5A")),
        node("Return", rect((1, 1), pos=(-62, -70), size=(72, 72)),
             [image("common/arrow_left", raycast=True), button("#LevelPanel", "OnClickedReturn", 0.9), click_sound()]),
        header, pages, dots,
        arrow("Left", -258, "common/arrow_left", "OnClickedLeft"),
        arrow("Right", 258, "common/arrow_right", "OnClickedRight"),
    ])
    write("Prefab/LevelPanel.json", root)


def build():
    materials()
    for icon in FIGURES:
        star_model(icon)
    level_panel()
