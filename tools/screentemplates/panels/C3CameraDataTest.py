"""Developer panel over the game camera: pitch, depth and height sliders with the resulting vector
under each, and a button that shows or hides the scene's test object. It sits in the scene, hidden;
the developer buttons show it."""
from kit import *  # noqa: F401,F403


def slider_row(name, y, method):
    return node(name, rect((0.5, 0), pos=(0, y), size=(500, 80)), [], [
        node("Label", rect((0, 0.5), pos=(60, 18), size=(120, 34)), text(name, 22, align="MiddleLeft")),
        node("Slider", rect((0.5, 0.5), pos=(60, 18), size=(340, 24)),
             [{"type": "Slider", "fields": {
                 "fillRect": "%s/Slider/Fill#RectTransform" % name,
                 "handleRect": "%s/Slider/Handle#RectTransform" % name,
                 "onValueChanged": [{"target": "#C3CameraDataTest", "method": method}]}},
              image("common/slider_track", kind="Sliced", raycast=True)],
             [node("Fill", rect((0, 0), (0, 1), (0, 0.5), (0, 0), (0, 0)),
                   [image("common/progress_fill_gold", kind="Sliced")]),
              node("Handle", rect((0, 0.5), pos=(0, 0), size=(30, 30)), [image("common/star_filled")])]),
        node("Value", rect((0.5, 0.5), pos=(0, -22), size=(480, 30)), text("", 20, "#C9C4FF")),
    ])


def build():
    fields = {
        "slider_angle": "Angle/Slider#Slider",
        "slider_posZ": "Depth/Slider#Slider",
        "slider_posY": "Height/Slider#Slider",
        "text_angle": "Angle/Value#LocalisedText",
        "text_posZ": "Depth/Value#LocalisedText",
        "text_posY": "Height/Value#LocalisedText",
    }
    # Its own canvas above every screen: it is opened over whatever the developer is looking at.
    canvas = {"type": "Canvas", "fields": {"overrideSorting": True, "sortingOrder": 55}}
    root = node("C3CameraDataTest", stretch(), [canvas, {"type": "C3CameraDataTest", "fields": fields}], [
        node("Back", rect((0.5, 0), pos=(0, 190), size=(540, 330)), [image("common/dim", raycast=True)]),
        slider_row("Angle", 290, "OnAngleChanged"),
        slider_row("Depth", 210, "OnDepthChanged"),
        slider_row("Height", 130, "OnHeightChanged"),
        node("Test", rect((0.5, 0), pos=(0, 60), size=(160, 56)),
             [image("common/slider_track", kind="Sliced", raycast=True),
              button("#C3CameraDataTest", "OnClickedTest"), click_sound()],
             [node("Label", stretch(), text("Test", 24))]),
    ])
    write("Prefab/C3CameraDataTest.json", root)
