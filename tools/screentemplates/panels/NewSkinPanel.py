"""The single-skin dialog: the skin turning in its preview (a finger turns it), its text, and the
try-out, use, buy and close buttons."""
from kit import *  # noqa: F401,F403


def wide_button(name, pos, sprite, method, label_id, icon=None, active=True, outline="#1D6B22"):
    kids = [node("Label", rect(pos=(18 if icon else 0, 2), size=(200, 44)), text("", 30, text_id=label_id,
                                                                                  outline=outline))]
    if icon:
        kids.append(node("Icon", rect(pos=(-70, 2), size=(48, 48)), [image(icon, preserve=True)]))
    return node(name, rect(pos=pos, size=(260, 96)),
                [image(sprite, raycast=True, kind="Sliced"), button("#NewSkinPanel", method), click_sound()],
                kids, active)


def new_skin_panel():
    panel = node("Panel", rect(pos=(0, 0), size=(480, 660)), [image("common/panel", raycast=True, kind="Sliced")], [
        node("Describe", rect(pos=(0, 262), size=(420, 90)), text("", 28, wrap=True, outline="#2B1B5A")),
        node("Preview", rect(pos=(0, 40), size=(280, 280)), [image("common/panel_light", kind="Sliced")], [
            node("Picture", rect(size=(262, 262)), [{"type": "RawImage", "fields": {"color": "#FFFFFFFF"}}])]),
        node("Buy", rect(pos=(0, -158), size=(420, 60)), [], [
            node("Coin", rect(pos=(-150, 0), size=(40, 40)), [image("common/coin", preserve=True)]),
            node("Price", rect(pos=(-80, 0), size=(100, 44)), text("0", 30, GOLD, align="MiddleLeft",
                                                                   outline="#5A3B00")),
            node("BtnBuy", rect(pos=(90, 0), size=(190, 72)),
                 [image("common/btn_orange", raycast=True, kind="Sliced"), button("#NewSkinPanel", "OnClickedBuy"),
                  click_sound()],
                 [node("Label", rect(size=(170, 40)), text("", 28, text_id=527, outline="#7A3A10"))]),
        ], active=False),
        wide_button("TryOut", (0, -250), "common/btn_green", "OnClickedTryout", 525, "ingame/icon_revive_video"),
        wide_button("Use", (0, -250), "common/btn_blue", "OnClickedUse", 526, active=False, outline="#14398C"),
        node("Close", rect((1, 1), pos=(-24, -24), size=(72, 72)),
             [image("common/btn_close", raycast=True), button("#NewSkinPanel", "OnClickedClose", 0.9), click_sound()]),
    ])
    fields = {
        "panel_name": "NewSkinPanel",
        "text_des": "Panel/Describe#LocalisedText",
        "text_price": "Panel/Buy/Price#LocalisedText",
        "obj_buy": "Panel/Buy",
        "obj_tryout": "Panel/TryOut",
        "obj_close": "Panel/Close",
        "obj_ok": "Panel/Use",
        "img_preview": "Panel/Preview/Picture#RawImage",
        "finger": "#SkinFingerTouch",
    }
    root = node("NewSkinPanel", stretch(), [
        {"type": "CanvasGroup", "fields": {"alpha": 1}},
        {"type": "NewSkinPanel", "fields": fields},
        {"type": "SkinFingerTouch", "fields": {}},
    ], [blur_backdrop(), panel])
    write("Prefab/NewSkinPanel.json", root)


def build():
    new_skin_panel()
