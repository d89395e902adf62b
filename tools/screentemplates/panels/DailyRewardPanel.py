"""The sign-in calendar: one day cell per sign-in day, the parts each cell finds by child path, and the
icon's two animation states."""
from kit import (GOLD, WHITE, animator, blur_backdrop, button, clip, click_sound, image, key, node, rect,
                 state, stretch, text, track, write)

DAYS = 7
CELL = (124, 172)


def day(n, pos):
    return node(f"Day{n}", rect(pos=pos, size=CELL), [{"type": "DailyRewardItem", "fields": {}}], [
        node("bg", stretch(), [image("common/panel_light", kind="Sliced")], [
            node("bg_title", rect((0.5, 1), pos=(0, -20), size=(116, 32)), [], [
                node("Text_Day", stretch(), text("", 22, WHITE, outline="#2B1B5A"))])]),
        node("bg_light", stretch(), [image("common/panel_light", color="#FFD54A80", kind="Sliced", raycast=True),
                                     {"type": "Button", "fields": {"pressScale": 0.95}}, click_sound()], [
            node("Claim", rect((0.5, 0), pos=(0, 18), size=(116, 30)),
                 text("", 22, GOLD, text_id=512, outline="#5A3B00"))], active=False),
        node("img_icon", rect(pos=(0, 12), size=(80, 80)), [image(preserve=True), animator(
            "awardtip_idle", [state("awardtip_idle", "Anim/awardtip_idle", True),
                              state("awardtip_shake", "Anim/awardtip_shake", True)])]),
        node("img_gold", rect(pos=(0, -46), size=(116, 30)), [], [
            node("Coin", rect((0, 0.5), pos=(18, 0), size=(26, 26)), [image("common/coin")]),
            node("Text_goldnum", rect(pos=(12, 0), size=(80, 30)), text("", 24, GOLD, outline="#5A3B00"))]),
        node("Text_des", rect(pos=(0, -46), size=(116, 30)), text("", 20, WHITE)),
        node("finish", stretch(), [image("common/panel_light", color="#0906208C", kind="Sliced")], [
            node("Tick", rect(pos=(0, 8), size=(64, 64)), [image("common/tick", preserve=True)]),
            node("Done", rect((0.5, 0), pos=(0, 18), size=(116, 30)),
                 text("", 20, "#B8B4D8", text_id=513))], active=False),
    ])


def build():
    # Four days on the first row, the rest centred below.
    step_x, step_y = 132, 188
    cells = []
    for n in range(1, DAYS + 1):
        row, col = (0, n - 1) if n <= 4 else (1, n - 5)
        count = 4 if row == 0 else DAYS - 4
        cells.append(day(n, ((col - (count - 1) / 2) * step_x, 80 - row * step_y)))
    frame = node("Frame", rect(size=(560, 600)), [image("common/panel", kind="Sliced", raycast=True)], [
        node("Title", rect((0.5, 1), pos=(0, -56), size=(420, 60)), text("", 40, GOLD, text_id=507, outline="#5A3B00")),
        node("Close", rect((1, 1), pos=(-40, -40), size=(72, 72)),
             [image("common/btn_close", raycast=True), button("#DailyRewardPanel", "ClosePanel"), click_sound()]),
        node("Days", rect(pos=(0, -30), size=(540, 400)), [], cells),
    ])
    fields = {"panel_name": "DailyRewardPanel",
              "AllDailyReward": [f"Frame/Days/Day{n}#DailyRewardItem" for n in range(1, DAYS + 1)]}
    write("Prefab/DailyRewardPanel.json", node("DailyRewardPanel", stretch(), [
        {"type": "Canvas", "fields": {"sortingOrder": 5}},
        {"type": "DailyRewardPanel", "fields": fields},
    ], [blur_backdrop(), frame]))
    write("Anim/awardtip_idle.json", clip(1.0, [track("", "scale", [key(0, [1, 1, 1])])]))
    write("Anim/awardtip_shake.json", clip(1.2, [
        track("", "rotation", [key(0, [0, 0, 0]), key(0.1, [0, 0, 12]), key(0.2, [0, 0, -12]), key(0.3, [0, 0, 8]),
                               key(0.4, [0, 0, -8]), key(0.5, [0, 0, 0]), key(1.2, [0, 0, 0])]),
        track("", "scale", [key(0, [1, 1, 1], "smooth"), key(0.25, [1.15, 1.15, 1], "smooth"), key(0.5, [1, 1, 1])]),
    ]))
