"""The privacy notice, in Chinese and English, with Agree and Decline."""
from kit import *  # noqa: F401,F403
from panels._dialog import call, dialog_root, link, wide_button
from panels.AboutUsPanel import MAIL

ENGLISH = "\n".join([
    "1. Information we collect: the game keeps your progress, settings and purchases on this device; the "
    "platform may collect a device identifier and crash reports.",
    "2. Use of personal data: to run the game, keep your progress, show ads and deliver what you bought.",
    "3. Sharing of personal data: only with the platform's advertising and payment services, as they need it.",
    "4. Legal basis: your consent, and what is needed to provide the game you asked for.",
    "5. International transfers: the services above may process data in other countries, under safeguards "
    "required by law.",
    "6. Your rights: you may ask to see, correct or delete your data, or withdraw consent, by writing to "
    + MAIL + ".",
])

CHINESE = "\n".join([
    "1. 信息收集：游戏在本机保存您的进度、设置和购买记录；平台可能收集设备标识和崩溃报告。",
    "2. 个人数据的使用：用于运行游戏、保存进度、展示广告和发放您购买的内容。",
    "3. 个人数据的共享：仅在需要时与平台的广告和支付服务共享。",
    "4. 数据处理的法律依据：您的同意，以及提供您所需游戏服务的必要。",
    "5. 个人数据的跨境传输：上述服务可能在其他国家处理数据，并采取法律要求的保护措施。",
    "6. 您的权利：您可以发送邮件至" + MAIL + "，要求查看、更正或删除您的数据，或撤回同意。",
])


def build():
    body = node("Content", rect(pos=(0, 30), size=(460, 560)),
                text("", 20, align="UpperLeft", wrap=True, line_spacing=1.1))
    langs = node("Languages", stretch(), [], [
        link("CN", (-60, 300), None, call("#GDPRPanel", "ShowCN"), width=100),
        link("EN", (60, 300), None, call("#GDPRPanel", "ShowEN"), width=100),
    ])
    langs["children"][0]["children"][0]["components"][1]["fields"]["text"] = "中文"
    langs["children"][1]["children"][0]["components"][1]["fields"]["text"] = "English"
    yes = wide_button("BtnYes", (110, -330), 545, "common/btn_green", call("#GDPRPanel", "OnClickedYes"), size=(200, 80))
    no = wide_button("BtnNo", (-110, -330), 546, "common/btn_grey", call("#GDPRPanel", "OnClickedNo"), size=(200, 80))
    fields = {"chinese": CHINESE, "english": ENGLISH, "Text_content": "Panel/Content#LocalisedText"}
    write("Prefab/GDPRPanel.json", dialog_root("GDPRPanel", fields, (520, 860), [body, langs, yes, no], sorting=24,
                                               title_id=544, close=False))
