"""Pieces shared by the settings and its small dialogs: a dimmed full-screen root with a panel, a
title, a close button, wide buttons and text links."""
from kit import *  # noqa: F401,F403


def dialog_root(panel_type, fields, panel_size, children, sorting=22, title_id=None, close=True, extra=()):
    """The root of a dialog template: sorts above the screens, dims them and blocks their input."""
    kids = []
    if title_id is not None:
        kids.append(node("Title", rect((0.5, 1), pos=(0, -56), size=(panel_size[0] - 140, 56)),
                         text("", 38, GOLD, text_id=title_id, outline="#5A3B00")))
    if close:
        kids.append(node("BtnClose", rect((1, 1), pos=(-34, -34), size=(72, 72)),
                         [image("common/btn_close", raycast=True), button("#" + panel_type, "ClosePanel", 0.9),
                          click_sound()]))
    kids += list(children)
    panel = node("Panel", rect(pos=(0, 0), size=panel_size), [image("common/panel", raycast=True, kind="Sliced")],
                 kids)
    all_fields = {"panel_name": panel_type}
    all_fields.update(fields)
    root = node(panel_type, stretch(), [
        {"type": "Canvas", "fields": {"sortingOrder": sorting}},
        {"type": panel_type, "fields": all_fields},
    ] + list(extra), [node("Dim", stretch(), [image(color="#090620C0", raycast=True)]), panel])
    return root


def wide_button(name, pos, label_id, sprite="common/btn_blue", comps=(), size=(220, 84), icon=None, active=True,
                font=28):
    kids = []
    if icon:
        kids.append(node("Icon", rect((0, 0.5), pos=(40, 4), size=(44, 44)), [image(icon, preserve=True)]))
    kids.append(node("Label", rect((0, 0), (1, 1), pos=(28 if icon else 0, 4), size=(-76 if icon else -20, -10)),
                     text("", font, text_id=label_id, outline="#1B2B5A")))
    return node(name, rect(pos=pos, size=size), [image(sprite, raycast=True, kind="Sliced")] + list(comps), kids,
                active)


def call(target, method, arg=None):
    return [button(target, method, arg=arg), click_sound()]


def link(name, pos, label_id, comps, width=170, active=True):
    """A text button with no plate: the small links under a dialog."""
    return node(name, rect(pos=pos, size=(width, 44)), [image(color="#FFFFFF00", raycast=True)] + list(comps),
                [node("Label", stretch(), text("", 22, "#C9C4FF", text_id=label_id))], active)

