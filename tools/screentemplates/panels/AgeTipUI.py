"""The age-rating notice."""
from kit import *  # noqa: F401,F403
from panels._dialog import dialog_root, wide_button


def build():
    body = node("Text", rect(pos=(0, 20), size=(440, 120)), text("", 28, text_id=548, wrap=True))
    close = wide_button("Btn_BtnClose", (0, -110), 522, "common/btn_green",
                        [{"type": "Button", "fields": {"pressScale": 0.93}}, click_sound()])
    write("Prefab/AgeTipUI.json", dialog_root("AgeTipUI", {"Btn_BtnClose": "Panel/Btn_BtnClose"}, (520, 380),
                                              [body, close], sorting=24, title_id=547, close=False))
