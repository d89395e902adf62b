"""The developer panel for the vibration plug-in: pulse length and amplitude sliders, and a start
button that plays ten pulses. Only the developer operations open it."""
from kit import *  # noqa: F401,F403
from panels._dialog import call, wide_button


def slider(name, y, label_id_text, low, high, value):
    base = "Panel/" + name
    return node(name, rect(pos=(0, y), size=(420, 120)), [], [
        node("Title", rect(pos=(-110, 34), size=(200, 36)), text(label_id_text, 26, align="MiddleLeft")),
        node("Value", rect(pos=(150, 34), size=(120, 36)), text("", 26, GOLD)),
        node("Bar", rect(pos=(0, -16), size=(400, 28)),
             [image("common/slider_track", raycast=True, kind="Sliced"),
              {"type": "Slider", "fields": {"fillRect": base + "/Bar/Fill#RectTransform",
                                            "handleRect": base + "/Bar/Handle#RectTransform",
                                            "minValue": low, "maxValue": high, "value": value}}],
             [node("Fill", rect((0, 0), (0, 1), (0, 0.5), (0, 0), (0, 0)), [image("common/slider_fill", kind="Sliced")]),
              node("Handle", rect((0, 0.5), size=(52, 52)), [image("common/slider_handle")])]),
    ])


def build():
    fields = {"slider_milliseconds": "Panel/Milliseconds/Bar#Slider",
              "text_sider_milliseconds": "Panel/Milliseconds/Value#LocalisedText",
              "slider_amplitude": "Panel/Amplitude/Bar#Slider",
              "text_sider_amplitude": "Panel/Amplitude/Value#LocalisedText"}
    panel = node("Panel", rect(pos=(0, 0), size=(500, 460)), [image("common/panel", raycast=True, kind="Sliced")], [
        node("Title", rect((0.5, 1), pos=(0, -50), size=(400, 50)), text("Vibration test", 32, GOLD)),
        slider("Milliseconds", 80, "Pulse (ms)", 1, 500, 67),
        slider("Amplitude", -50, "Amplitude", 1, 255, 1),
        wide_button("BtnStart", (0, -170), None, "common/btn_green", call("#TestVibrator", "StartVibrator")),
    ])
    panel["children"][-1]["children"][-1]["components"][1]["fields"]["text"] = "Start"
    write("Prefab/TestVibrator.json", node("TestVibrator", stretch(), [
        {"type": "Canvas", "fields": {"sortingOrder": 45}},
        {"type": "TestVibrator", "fields": fields}], [
        node("Dim", stretch(), [image(color="#090620C0", raycast=True)]), panel]))
