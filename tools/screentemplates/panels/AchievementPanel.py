"""The achievement list (all or unfinished, the claimable rows first, a claim button per row) and the
completion toast that slides in from the right edge."""
from kit import *  # noqa: F401,F403
from panels._dialog import call, dialog_root, wide_button

ROW_W = 510
ROW_H = 132
LIST = "Panel/List"
ITEM = LIST + "/Viewport/Content/Item/"


def row():
    state_box = (ROW_W / 2 - 78, -14)
    claim = node("Claim", rect(pos=state_box, size=(128, 60)),
                 [image("common/btn_green", raycast=True, kind="Sliced"),
                  button(ITEM[:-1] + "#AchievementItem", "OnClickedGetReward"), click_sound()],
                 [node("Label", stretch(pos=(0, 3), size=(-12, -8)), text("", 24, text_id=512, outline="#1D6B22"))],
                 active=False)
    locked = node("Locked", rect(pos=state_box, size=(128, 60)), [image("common/btn_grey", kind="Sliced")],
                  [node("Label", stretch(pos=(0, 3), size=(-12, -8)), text("", 24, text_id=554))], active=False)
    over = node("Over", rect(pos=state_box, size=(128, 60)), [], [
        node("Tick", rect(pos=(-38, 0), size=(40, 40)), [image("common/tick")]),
        node("Label", rect(pos=(14, 0), size=(80, 40)), text("", 22, "#9CF29A", text_id=513))], active=False)
    reward = node("Reward", rect(pos=(ROW_W / 2 - 78, 30), size=(128, 36)), [], [
        node("Coin", rect(pos=(-34, 0), size=(30, 30)), [image("common/coin")]),
        node("Num", rect(pos=(16, 0), size=(80, 34)), text("", 26, GOLD, align="MiddleLeft"))])
    fields = {
        "img_Icon": ITEM + "Icon#Image",
        "img_lv": ITEM + "Icon/Grade#Image",
        "text_awardNum": [ITEM + "Reward/Num#LocalisedText"],
        "text_name": ITEM + "Name#LocalisedText",
        "text_describe": ITEM + "Describe#LocalisedText",
        "text_progress": ITEM + "Progress#LocalisedText",
        "obj_unlock": ITEM + "Locked",
        "obj_lock": ITEM + "Claim",
        "obj_over": ITEM + "Over",
        "obj_light": ITEM + "Light",
    }
    left = -ROW_W / 2
    return node("Item", rect((0.5, 1), pivot=(0.5, 1), size=(ROW_W, ROW_H)),
                [image("common/panel_light", kind="Sliced"), {"type": "AchievementItem", "fields": fields}], [
        node("Light", stretch(), [image("common/panel_light", color="#FFD54A80", kind="Sliced")], active=False),
        node("Icon", rect(pos=(left + 62, 0), size=(96, 96)), [image("achieve_icon_2")], [
            node("Grade", rect(pos=(32, -32), size=(44, 44)), [image("achieve_lv_1")])]),
        node("Name", rect((0.5, 0.5), pivot=(0, 0.5), pos=(left + 124, 36), size=(250, 36)),
             text("", 26, align="MiddleLeft", outline="#2B1B5A")),
        node("Describe", rect((0.5, 0.5), pivot=(0, 0.5), pos=(left + 124, -2), size=(250, 34)),
             text("", 21, "#D8D4FF", align="MiddleLeft", shadow=False)),
        node("Progress", rect((0.5, 0.5), pivot=(0, 0.5), pos=(left + 124, -36), size=(250, 30)),
             text("", 20, align="MiddleLeft", shadow=False)),
        reward, claim, locked, over,
    ], active=False)


def achievement_panel():
    viewport = node("Viewport", stretch(), [image(color="#FFFFFF01", raycast=True), {"type": "RectMask", "fields": {}}], [
        node("Content", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, 0), (ROW_W, 0)), [], [row()])])
    listing = node("List", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -200), size=(530, 600)), [
        {"type": "ScrollView", "fields": {"content": LIST + "/Viewport/Content#RectTransform",
                                          "viewport": LIST + "/Viewport#RectTransform", "horizontal": False,
                                          "vertical": True, "movementType": "Elastic"}},
        {"type": "GridRecycler", "fields": {"scrollView": LIST + "#ScrollView", "item": LIST + "/Viewport/Content/Item",
                                            "cellSize": [ROW_W, ROW_H], "spacing": [0, 10],
                                            "padding": [0, 0, 6, 6], "constraintCount": 1, "vertical": True}},
    ], [viewport])
    toggle = node("Toggle", rect((0.5, 1), pos=(-110, -150), size=(260, 56)),
                  [image("common/panel_light", raycast=True, kind="Sliced"),
                   {"type": "Toggle", "fields": {"isOn": False}}, click_sound()],
                  [node("Label", stretch(size=(-16, -6)), text("", 26))])
    progress = node("Progress", rect((0.5, 1), pos=(150, -150), size=(200, 44)), [], [
        node("Icon", rect(pos=(-70, 0), size=(40, 40)), [image("home/icon_achievements", preserve=True)]),
        node("Value", rect(pos=(20, 0), size=(140, 40)), text("", 28, GOLD, outline="#5A3B00"))])
    top = wide_button("BtnTop", (0, -390), 559, comps=call("#AchievementPanel", "OnClickedTop"), size=(220, 64),
                      font=24, active=False)
    ad = node("NativeAd", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(500, 110)),
              [image("common/panel_light", kind="Sliced")], [
        node("TopLeft", rect((0, 1), size=(2, 2))), node("BottomRight", rect((1, 0), size=(2, 2)))], active=False)
    fields = {
        "content": LIST + "#GridRecycler",
        "scrollbar_achievement": LIST + "#ScrollView",
        "btn_top": "Panel/BtnTop",
        "toggle_state": "Panel/Toggle#Toggle",
        "text_toggleState": "Panel/Toggle/Label#LocalisedText",
        "text_allprogress": "Panel/Progress/Value#LocalisedText",
        "obj_ad": "Panel/NativeAd",
        "RectTrans_AchievenList": LIST + "#RectTransform",
        "top_left": "Panel/NativeAd/TopLeft",
        "bottome_right": "Panel/NativeAd/BottomRight",
    }
    root = dialog_root("AchievementPanel", fields, (560, 900), [toggle, progress, listing, top, ad], title_id=506)
    # The list sorts with the screens (under the gold counter, which the claimed coins fly to).
    root["components"] = [c for c in root["components"] if c["type"] != "Canvas"]
    write("Prefab/AchievementPanel.json", root)


def toast():
    icon = node("Icon", rect((1, 1), pos=(66, -130), size=(96, 96)), [image("achieve_icon_2")], [
        node("Grade", rect(pos=(32, -32), size=(44, 44)), [image("achieve_lv_1")]),
        node("Completed", rect(pos=(-30, -30), size=(40, 40)),
             [image("common/tick", kind="Filled", fillMethod="Radial360", fillAmount=0)])])
    fields = {"panel_name": "AchieveTipPanel", "Img_Icon": "Icon#Image", "Img_Completed": "Icon/Completed#Image",
              "Img_Lv": "Icon/Grade#Image"}
    write("Prefab/AchieveTipPanel.json", node("AchieveTipPanel", stretch(), [
        {"type": "Canvas", "fields": {"sortingOrder": 26}},
        {"type": "AchieveTipPanel", "fields": fields}], [icon]))


def build():
    achievement_panel()
    toast()
