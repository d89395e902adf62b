"""The settings: sound, music, vibration and quality switches, the actions of the settings and the
version line."""
from kit import *  # noqa: F401,F403
from panels._dialog import call, dialog_root, link, wide_button

GREY = "#6E6E82FF"


def switch(name, x, icon, label_id, comps, extra_kids=()):
    kids = [node("Icon", rect(pos=(0, 4), size=(64, 64)), [image(icon, preserve=True)]),
            node("Label", rect(pos=(0, -70), size=(130, 34)), text("", 24, text_id=label_id, outline="#2B1B5A"))]
    kids += list(extra_kids)
    return node(name, rect((0.5, 1), pos=(x, -200), size=(104, 104)),
                [image("common/btn_round", raycast=True)] + list(comps) + [click_sound()], kids)


def quality_switch(x):
    marks = [node("Mark%d" % i, rect(pos=(-22 + 22 * i, -104), size=(16, 16)), [image("common/badge_dot")],
                  active=False) for i in range(3)]
    value = node("Value", rect(pos=(0, -132), size=(130, 30)), text("", 20, GOLD))
    path = "Panel/Switches/Quality"
    base = path + "/"
    comps = [{"type": "GameQuality", "fields": {"img_quality": [base + "Mark0", base + "Mark1", base + "Mark2"],
                                                  "text_quility": base + "Value#LocalisedText"}},
             button(path + "#GameQuality", "OnClickedQuality", 0.9)]
    return switch("Quality", x, "settings/icon_quality", 517, comps, marks + [value])


def build():
    base = "Panel/Switches/"
    switches = node("Switches", stretch(), [], [
        switch("Sound", -186, "settings/icon_sound", 514, [
            {"type": "GameVolume", "fields": {"IsBGM": False, "img_volume": [base + "Sound/Icon#Image"],
                                              "color_grey": GREY}},
            button(base + "Sound#GameVolume", "OnClickedVolume", 0.9)]),
        switch("Music", -62, "settings/icon_music", 515, [
            {"type": "GameVolume", "fields": {"IsBGM": True, "img_volume": [base + "Music/Icon#Image"],
                                              "color_grey": GREY}},
            button(base + "Music#GameVolume", "OnClickedBGM", 0.9)]),
        switch("Vibration", 62, "settings/icon_vibrate", 516, [
            {"type": "GameVibrate", "fields": {"img_Vibrate": [base + "Vibration/Icon#Image"],
                                               "color_grey": GREY}},
            button(base + "Vibration#GameVibrate", "OnClickedVibrate", 0.9)]),
        quality_switch(186),
    ])
    actions = node("Actions", stretch(), [], [
        wide_button("BtnHome", (-120, -20), 510, "common/btn_orange", call("#SettingPanel", "OnClickedHome"),
                    icon="ingame/icon_home"),
        wide_button("BtnShare", (120, -20), 521, "common/btn_green", call("#SettingPanel", "OnClickedShare"),
                    icon="settings/icon_share"),
        wide_button("BtnCDKey", (-120, -120), 518, comps=call("#SettingPanel", "OnClickedCDKey"),
                    icon="settings/icon_gift"),
        wide_button("BtnRate", (120, -120), 519, comps=opener("RateTipPanel")),
        wide_button("BtnUserCentre", (-120, -220), 572, comps=call("#SettingPanel", "OnClickedAboutUs"),
                    icon="settings/icon_about"),
        wide_button("BtnContact", (120, -220), 520, comps=opener("AboutUsPanel")),
    ])
    links = node("Links", stretch(), [], [
        link("Privacy", (-170, -324), 544, opener("GDPRPanel")),
        link("AgeRating", (0, -324), 547, [{"type": "Button", "fields": {
            "onClick": [{"target": "Panel/Links/AgeRating#AgeTip", "method": "OnClick_AgeTip"}], "pressScale": 0.95}},
            {"type": "AgeTip", "fields": {}}, click_sound()]),
        link("OnlineAward", (170, -324), 573, [{"type": "Button", "fields": {
            "onClick": [{"target": "Panel/Links/OnlineAward#OnlineAward", "method": "OnClickedAward"}], "pressScale": 0.95}},
            {"type": "OnlineAward", "fields": {}}, click_sound()]),
    ])
    version = node("Version", rect((0.5, 0), pos=(0, 40), size=(400, 30)), text("", 20, "#9C97D0"))
    fields = {
        "obj_home": "Panel/Actions/BtnHome",
        "obj_aboutUs": "Panel/Actions/BtnUserCentre",
        "obj_cdkey": "Panel/Actions/BtnCDKey",
        "obj_rate": "Panel/Actions/BtnRate",
        "obj_share": "Panel/Actions/BtnShare",
        "text_versions": "Panel/Version#LocalisedText",
    }
    write("Prefab/SettingPanel.json",
          dialog_root("SettingPanel", fields, (520, 860), [switches, actions, links, version], title_id=505))
