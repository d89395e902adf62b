"""The contact dialog: phone, mail, the public account, the customer-service chat and group."""
from kit import *  # noqa: F401,F403
from panels._dialog import call, dialog_root, wide_button

# Contact values of this build; a deployment sets its own.
PHONE = "400-000-0000"
MAIL = "support@ringshot.invalid"
WECHAT = "RingshotGame"
QQ = "800000000"
QQ_GROUP = "600000000"


def row(name, label, value, method, active=True):
    return node(name, rect((0.5, 1), pivot=(0.5, 1), size=(440, 84)), [image("common/panel_light", kind="Sliced")], [
        node("Label", rect((0, 0.5), pivot=(0, 0.5), pos=(24, 14), size=(250, 34)),
             text(label, 24, "#C9C4FF", align="MiddleLeft")),
        node("Value", rect((0, 0.5), pivot=(0, 0.5), pos=(24, -16), size=(260, 34)),
             text(value, 24, align="MiddleLeft")),
        wide_button("Btn", (150, 0), 522, "common/btn_green", call("#AboutUsPanel", method), size=(120, 64), font=24),
    ], active)


def build():
    # The rows the host switches off leave no gap: the list stacks the shown ones and takes their
    # height, which the dialog's background follows (UpdateBGSize).
    stack = {"type": "VerticalLayout", "fields": {"spacing": 8, "fitHeight": True}}
    content = node("Content", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -110), size=(440, 452)), [stack], [
        row("Phone", "电话 Phone", PHONE, "OnClickedPhone"),
        row("Mail", "邮箱 Mail", MAIL, "OnClickedMail"),
        row("Wechat", "公众号 WeChat", WECHAT, "OnClickedWechat", active=False),
        row("QQ", "客服QQ", QQ, "OnClickedQQ"),
        row("QQGroup", "QQ群", QQ_GROUP, "OnClickedQQGroup", active=False),
    ])
    fields = {
        "trans_bg": "Panel#RectTransform",
        "trans_content": "Panel/Content#RectTransform",
        "obj_qq": "Panel/Content/QQGroup",
        "obj_wechat": "Panel/Content/Wechat",
        "phone": PHONE, "mail": MAIL, "wechat": WECHAT, "qq": QQ, "qqgroup": QQ_GROUP,
    }
    write("Prefab/AboutUsPanel.json", dialog_root("AboutUsPanel", fields, (520, 682), [content], sorting=24,
                                                  title_id=520))
