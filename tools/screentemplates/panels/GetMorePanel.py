"""The reward offers: the dialog that multiplies a gold reward by video, and the plain reward notice."""
from kit import (GOLD, WHITE, blur_backdrop, button, click_sound, image, node, rect, stretch, text, write)


def get_more():
    frame = node("Frame", rect(size=(500, 600)), [image("common/panel", kind="Sliced", raycast=True)], [
        node("Title", rect((0.5, 1), pos=(0, -60), size=(440, 60)), text("", 40, GOLD, outline="#5A3B00")),
        node("Icon", rect(pos=(0, 110), size=(200, 160)), [image("gold_getmore", preserve=True)]),
        node("Num", rect(pos=(0, 10), size=(300, 50)), text("", 40, GOLD, outline="#5A3B00")),
        node("Content", rect(pos=(0, -56), size=(420, 70)), text("", 26, WHITE, wrap=True)),
        node("Watch", rect(pos=(0, -150), size=(300, 96)),
             [image("common/btn_orange", kind="Sliced", raycast=True), button("#GetMorePanel", "OnClickedAds"),
              click_sound()], [
                 node("Glyph", rect((0, 0.5), pos=(56, 2), size=(56, 56)),
                      [image("ingame/icon_revive_video", preserve=True)]),
                 node("Double", rect(pos=(36, 2), size=(160, 60)), text("", 44, WHITE, outline="#9A3310")),
             ]),
        node("Close", rect(pos=(0, -246), size=(220, 56)),
             [image(color="#00000000", raycast=True), button("#GetMorePanel", "OnClickedClose"), click_sound()],
             [node("Label", stretch(), text("", 28, "#C8C4E8", text_id=524))]),
    ])
    fields = {
        "panel_name": "GetMorePanel",
        "text_num": "Frame/Num#LocalisedText",
        "img_icon": "Frame/Icon#Image",
        "text_title": "Frame/Title#LocalisedText",
        "text_content": "Frame/Content#LocalisedText",
        "text_double": "Frame/Watch/Double#LocalisedText",
        "trans_goldFly": "Frame/Icon",
    }
    write("Prefab/GetMorePanel.json", node("GetMorePanel", stretch(), [
        {"type": "Canvas", "fields": {"sortingOrder": 7}},
        {"type": "GetMorePanel", "fields": fields},
    ], [blur_backdrop(), frame]))


def get_reward():
    frame = node("Frame", rect(size=(460, 380)), [image("common/panel", kind="Sliced", raycast=True)], [
        node("Title", rect((0.5, 1), pos=(0, -60), size=(400, 60)), text("", 40, GOLD, outline="#5A3B00")),
        node("Content", rect(pos=(0, 10), size=(400, 100)), text("", 30, WHITE, wrap=True)),
        node("Ok", rect(pos=(0, -110), size=(240, 84)),
             [image("common/btn_green", kind="Sliced", raycast=True), button("#GetRewardPanel", "ClosePanel"),
              click_sound()], [node("Label", stretch(), text("", 32, WHITE, text_id=522, outline="#1D6B22"))]),
    ])
    fields = {"panel_name": "GetRewardPanel", "text_title": "Frame/Title#LocalisedText",
              "text_content": "Frame/Content#LocalisedText"}
    write("Prefab/GetRewardPanel.json", node("GetRewardPanel", stretch(), [
        {"type": "Canvas", "fields": {"sortingOrder": 7}},
        {"type": "GetRewardPanel", "fields": fields},
    ], [blur_backdrop(), frame]))


def build():
    get_more()
    get_reward()
