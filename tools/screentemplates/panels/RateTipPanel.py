"""The rating dialog: five stars for 500 gold, and the button to the rating page."""
from kit import *  # noqa: F401,F403
from panels._dialog import call, dialog_root, wide_button


def build():
    stars = node("Stars", rect(pos=(0, 80), size=(360, 64)), [], [
        node("Star%d" % i, rect(pos=(-140 + 70 * i, 0), size=(60, 60)), [image("common/star_filled")])
        for i in range(5)])
    tip1 = node("Text_tip1", rect(pos=(0, 10), size=(440, 44)), text("", 28, text_id=542))
    tip2 = node("Text_tip2", rect(pos=(0, -44), size=(440, 44)), text("", 24, GOLD, text_id=543), [
        node("img_gold", rect(pos=(0, -40), size=(40, 40)), [image("common/coin")])])
    market = wide_button("BtnMarket", (0, -150), 519, "common/btn_green", call("#RateTipPanel", "OnClickedMarket"))
    write("Prefab/RateTipPanel.json", dialog_root("RateTipPanel", {}, (520, 460), [stars, tip1, tip2, market],
                                                  sorting=24))
