"""The gift-code dialog: a code box and the redeem button."""
from kit import *  # noqa: F401,F403
from panels._dialog import call, dialog_root, wide_button


def build():
    box = node("Input", rect(pos=(0, 20), size=(420, 84)),
               [image("common/panel_light", raycast=True, kind="Sliced"),
                {"type": "InputField", "fields": {"textComponent": "Panel/Input/Text#LocalisedText",
                                                  "placeholder": "Panel/Input/Placeholder#LocalisedText"}}],
               [node("Text", rect((0, 0), (1, 1), size=(-40, -10)), text("", 30, shadow=False)),
                node("Placeholder", rect((0, 0), (1, 1), size=(-40, -10)),
                     text("", 26, "#8D88C0", text_id=531, shadow=False))])
    redeem = wide_button("BtnRedeem", (0, -110), 530, "common/btn_green", call("#CDKeyPanel", "OnClickedCDKEY"))
    write("Prefab/CDKeyPanel.json", dialog_root("CDKeyPanel", {"input_cdkey": "Panel/Input#InputField"}, (520, 400),
                                                [box, redeem], sorting=24, title_id=518))
