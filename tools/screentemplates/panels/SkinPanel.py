"""The skin shop: the turning preview of the chosen skin, a page of skin cells per shop row, the
lottery, effect and video buttons, page dots and arrows; and the pulse clips of its buttons."""
from kit import *  # noqa: F401,F403

PAGE_W = 480
PAGE_H = 400
PAGES = "Pages/Viewport/Content"
PAGE = PAGES + "/Page"
CELL = PAGE + "/Cells/Cell"
DOT = "Dots/Dot"


def cell():
    return node("Cell", rect(size=(120, 120)), [
        image("common/panel_light", raycast=True, kind="Sliced"),
        {"type": "SkinBulletItem", "fields": {
            "obj_unlock": CELL + "/Owned", "obj_lock": CELL + "/Lock", "obj_effect": CELL + "/Effect",
            "obj_choose_lock": CELL + "/ChooseLock", "obj_choose_unlock": CELL + "/ChooseOwned",
            "img_icon": CELL + "/Icon#Image", "obj_newtips": CELL + "/New"}},
        button(CELL + "#SkinBulletItem", "OnClicked", 0.94), click_sound(),
    ], [
        node("Owned", stretch(size=(-6, -6)), [image("common/panel_light", color="#FFE08A60", kind="Sliced")]),
        node("ChooseLock", stretch(size=(8, 8)), [image("common/panel_light", color="#52F2FF90", kind="Sliced")],
             active=False),
        node("ChooseOwned", stretch(size=(8, 8)), [image("common/panel_light", color="#FFD24AE0", kind="Sliced")],
             active=False),
        node("Icon", rect(size=(96, 96)), [image("skin_01", preserve=True)]),
        node("Lock", rect(pos=(36, -36), size=(36, 36)), [image("common/lock", preserve=True)]),
        node("Effect", rect(pos=(-38, 38), size=(32, 32)), [image("common/star_filled", preserve=True)],
             active=False),
        node("New", rect(pos=(40, 40), size=(26, 26)), [image("common/badge_dot")], active=False),
    ], active=False)


def page():
    return node("Page", rect((0, 1), size=(PAGE_W, PAGE_H)), [
        {"type": "SkinGroupItem", "fields": {"obj_item": CELL, "itemparent": PAGE + "/Cells", "columns": 3,
                                             "cellSize": [132, 130]}},
    ], [node("Cells", rect(size=(420, 390)), [], [cell()])], active=False)


def dot():
    return node("Dot", rect(size=(26, 26)), [
        {"type": "PointItem", "fields": {"obj_lock": DOT + "/Lock", "obj_choose": DOT + "/Choose",
                                         "obj_unlock": DOT + "/Open"}},
    ], [node("Open", rect(size=(18, 18)), [image("common/badge_dot", color="#9FD8FFFF")]),
        node("Lock", rect(size=(18, 18)), [image("common/badge_dot", color="#55527AFF")], active=False),
        node("Choose", rect(size=(26, 26)), [image("common/badge_dot", color=GOLD)], active=False)], active=False)


def pulse():
    return animator("idle", [state("idle", "Anim/skinbtn_idle", True), state("size", "Anim/skinbtn_size", True)])


def price_button(name, pos, size, sprite, method, label_id, price_name, active=True, coin=True):
    kids = [node("Label", rect(pos=(0, 16), size=(size[0] - 20, 34)), text("", 26, text_id=label_id,
                                                                           outline="#1D6B22"))]
    kids.append(node(price_name, rect(pos=(14 if coin else 0, -16), size=(size[0] - 60, 34)),
                     text("0", 26, GOLD, outline="#5A3B00")))
    if coin:
        kids.append(node("Coin", rect(pos=(-44, -16), size=(30, 30)), [image("common/coin", preserve=True)]))
    return node(name, rect(pos=pos, size=size),
                [image(sprite, raycast=True, kind="Sliced"), button("#SkinPanel", method), click_sound(), pulse()],
                kids, active)


def skin_panel():
    pages = node("Pages", rect(pos=(0, -148), size=(PAGE_W, PAGE_H)), [
        {"type": "ScrollView", "fields": {"content": "Pages/Viewport/Content#RectTransform",
                                          "viewport": "Pages/Viewport#RectTransform", "horizontal": True,
                                          "vertical": False, "movementType": "Elastic", "inertia": False}},
        {"type": "DragOnePage", "fields": {"content": "Pages/Viewport/Content#RectTransform", "onepage": -PAGE_W}},
        image(color="#00000001", raycast=True),
    ], [node("Viewport", stretch(), [{"type": "RectMask"}], [
        node("Content", rect((0, 0), (0, 1), (0, 1), (0, 0), (PAGE_W, 0)), [
            {"type": "GridRecycler", "fields": {"scrollView": "Pages#ScrollView", "item": PAGE,
                                                "cellSize": [PAGE_W, PAGE_H], "constraintCount": 1,
                                                "vertical": False}}], [page()])])])
    preview = node("Preview", rect(pos=(0, 262), size=(236, 236)), [image("common/panel_light", kind="Sliced")], [
        node("Picture", rect(size=(220, 220)), [{"type": "RawImage", "fields": {"color": "#FFFFFFFF"}}]),
    ])
    effect_button = price_button("BtnEffect", (196, 200), (150, 90), "common/btn_blue", "OnClickedBuyEffect", 528,
                                 "Price", active=False)
    buy_button = price_button("BtnBuy", (-86, -424), (220, 100), "common/btn_green", "OnClickedBuy", 527, "Price")
    ad_button = price_button("BtnAd", (134, -424), (190, 100), "common/btn_orange", "OnClickedAds", 568, "Price",
                             active=False)
    won = node("WonEffect", rect(size=(150, 150)), [
        image("common/star_big", color="#FFE08AC0", preserve=True),
        animator("won", [state("won", "Anim/skin_won")]),
        {"type": "AnimatorEvent", "fields": {}}], active=False)
    fields = {
        "panel_name": "SkinPanel",
        "text_title": "Title#LocalisedText",
        "text_describe": "Describe#LocalisedText",
        "skinImg": "Preview/Picture#RawImage",
        "btn_buyeffect": "BtnEffect#Button",
        "btn_ad": "BtnAd#Button",
        "btn_buy": "BtnBuy#Button",
        "text_SkinPrice": "BtnBuy/Price#LocalisedText",
        "text_AdPrice": "BtnAd/Price#LocalisedText",
        "text_EffectPrice": "BtnEffect/Price#LocalisedText",
        "obj_EffectChoose": "WonEffect",
        "ani_buy": "BtnBuy#Animator",
        "ani_buyeffect": "BtnEffect#Animator",
        "ani_ad": "BtnAd#Animator",
        "infinityGridLayoutGroup": PAGES + "#GridRecycler",
        "drageOnePage": "Pages#DragOnePage",
        "obj_lock": "Blocker",
        "btn_left": "Left#Button",
        "btn_right": "Right#Button",
        "obj_pointItem": DOT,
    }
    root = node("SkinPanel", stretch(), [
        {"type": "CanvasGroup", "fields": {"alpha": 1}},
        {"type": "SkinPanel", "fields": fields},
    ], [
        blur_backdrop(),
        node("Heading", rect((0.5, 1), pos=(0, -112), size=(420, 56)), text("", 36, text_id=565, outline="#2B1B5A")),
        node("Close", rect((1, 1), pos=(-62, -70), size=(72, 72)),
             [image("common/btn_close", raycast=True), button("#SkinPanel", "OnClickedClose", 0.9), click_sound()]),
        preview,
        node("Title", rect(pos=(0, 114), size=(420, 50)), text("", 34, GOLD, outline="#5A3B00")),
        node("Describe", rect(pos=(0, 66), size=(470, 60)), text("", 22, "#D8D4FF", wrap=True)),
        effect_button,
        pages,
        node("Left", rect(pos=(-258, -148), size=(64, 64)),
             [image("common/arrow_left", raycast=True), button("#SkinPanel", "OnClickedLeft", 0.9), click_sound()]),
        node("Right", rect(pos=(258, -148), size=(64, 64)),
             [image("common/arrow_right", raycast=True), button("#SkinPanel", "OnClickedRight", 0.9), click_sound()]),
        node("Dots", rect(pos=(0, -356), size=(300, 30)), [], [dot()]),
        buy_button, ad_button, won,
        node("Blocker", stretch(), [image(color="#00000001", raycast=True)], active=False),
    ])
    write("Prefab/SkinPanel.json", root)


def clips():
    write("Anim/skinbtn_idle.json", clip(1.0, [track("", "scale", [key(0, [1, 1, 1]), key(1.0, [1, 1, 1])])]))
    write("Anim/skinbtn_size.json", clip(1.0, [track("", "scale", [key(0, [1, 1, 1], "smooth"),
                                                                  key(0.5, [1.08, 1.08, 1], "smooth"),
                                                                  key(1.0, [1, 1, 1])])]))
    write("Anim/skin_won.json", clip(0.8, [
        track("", "scale", [key(0, [0.4, 0.4, 1], "smooth"), key(0.5, [1.3, 1.3, 1]), key(0.8, [1.5, 1.5, 1])]),
        track("", "rotation", [key(0, [0, 0, 0]), key(0.8, [0, 0, 90])]),
    ], [event(0.8, "CloseSelf")]))


def build():
    clips()
    skin_panel()
