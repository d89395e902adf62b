"""The gold store: a dialog with the rows of cells the store builds from its table, the cell and row
templates it clones, and its own free-gold and share cells."""
from kit import (GOLD, WHITE, blur_backdrop, button, click_sound, image, node, rect, stretch, text, write)

CELL = (200, 260)
# The store lays its rows out in steps of 206 x 270 (StorePanel::kCellStep, kRowStep).
ROW_SCALE = 0.68


def cell(name, prefix, active=False):
    """One store cell; prefix is the cell's path from the panel root."""
    fields = {
        "img_icon": f"{prefix}/Icon#Image",
        "text_itemnum": f"{prefix}/Num#LocalisedText",
        "btn_buy": f"{prefix}/Buy#Button",
        "img_buy": f"{prefix}/Buy#Image",
        "text_price": f"{prefix}/Price#LocalisedText",
        "obj_double": f"{prefix}/Double",
        "obj_tip": f"{prefix}/Tip",
    }
    return node(name, rect(size=CELL), [image("common/panel_light", kind="Sliced"),
                                        {"type": "StoreItem", "fields": fields}], [
        node("Num", rect(pos=(0, 100), size=(190, 44)), text("", 34, GOLD, outline="#5A3B00")),
        node("Icon", rect(pos=(0, 30), size=(96, 96)), [image(preserve=True)]),
        node("Buy", rect(pos=(0, -85), size=(130, 54)),
             [image("btn_None", raycast=True), button(f"{prefix}#StoreItem", "OnClickedBuy"), click_sound()]),
        node("Price", rect(pos=(64, -85), size=(76, 44)), text("", 28, WHITE, outline="#1D6B22")),
        node("Double", rect(pos=(-64, 128), size=(80, 36)), [image("common/btn_orange", kind="Sliced")],
             [node("Label", stretch(), text("X2", 24, WHITE, outline="#9A3310"))], active=False),
        node("Tip", rect(pos=(84, 116), size=(30, 30)), [image("common/badge_dot")], active=False),
    ], active=active)


def build():
    frame = node("Frame", rect(pos=(0, 40), size=(560, 520)), [image("common/panel", kind="Sliced", raycast=True)], [
        node("Title", rect((0.5, 1), pos=(0, -56), size=(420, 60)), text("", 40, GOLD, text_id=566, outline="#5A3B00")),
        node("Close", rect((1, 1), pos=(-40, -40), size=(72, 72)),
             [image("common/btn_close", raycast=True), button("#StorePanel", "ClosePanel"), click_sound()]),
        # The store's rows hang from here, top down, scaled so four cells fit the frame.
        dict(node("Rows", rect((0.5, 1), pos=(0, -190), size=(0, 0))), scale=[ROW_SCALE, ROW_SCALE, 1]),
    ])
    templates = node("Templates", rect(size=(0, 0)), [], [
        node("Group", rect(size=(4 * CELL[0], CELL[1])), [], [], active=False),
        cell("Item", "Templates/Item"),
        cell("ItemAd", "Templates/ItemAd"),
        cell("ItemShare", "Templates/ItemShare"),
    ])
    fields = {
        "panel_name": "StorePanel",
        "obj_item": "Templates/Item",
        "obj_group": "Templates/Group",
        "trans_groupparent": "Frame/Rows",
        "item_ad": "Templates/ItemAd#StoreItem",
        "item_share": "Templates/ItemShare#StoreItem",
    }
    root = node("StorePanel", stretch(), [
        {"type": "Canvas", "fields": {"sortingOrder": 6}},
        {"type": "StorePanel", "fields": fields},
    ], [blur_backdrop(), frame, templates])
    write("Prefab/StorePanel.json", root)
