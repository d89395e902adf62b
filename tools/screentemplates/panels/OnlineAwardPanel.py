"""The online-award dialog: a title and a close button; it has no content of its own."""
from kit import *  # noqa: F401,F403
from panels._dialog import dialog_root


def build():
    body = node("Gift", rect(pos=(0, -10), size=(120, 120)), [image("gold_getmore", preserve=True)])
    write("Prefab/OnlineAwardPanel.json", dialog_root("OnlineAwardPanel", {}, (520, 360), [body], sorting=24,
                                                      title_id=573))
