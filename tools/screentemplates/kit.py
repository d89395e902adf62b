"""Building blocks shared by the interface template generators: rect transforms, nodes, images, texts,
buttons, clips and the writer. Every screen's generator imports this, so templates stay alike.
"""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
UI_LAYER = 5

WHITE = "#FFFFFF"
DIM = "#090620C8"
GOLD = "#FFD54A"
SHADOW = "#00000060"


# ---- interface building blocks ----

def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    amax = amax if amax is not None else amin
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
                                                "pivot": list(pivot), "anchoredPosition": list(pos),
                                                "sizeDelta": list(size)}}


def stretch(pos=(0, 0), size=(0, 0)):
    return rect((0, 0), (1, 1), (0.5, 0.5), pos, size)


def node(name, rt, comps=(), children=(), active=True):
    out = {"name": name, "layer": UI_LAYER, "components": [rt] + list(comps)}
    if not active:
        out["active"] = False
    if children:
        out["children"] = list(children)
    return out


def image(sprite=None, color=WHITE, raycast=False, kind=None, preserve=False, **extra):
    fields = {"color": color, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
    if kind:
        fields["type"] = kind
    if preserve:
        fields["preserveAspect"] = True
    fields.update(extra)
    return {"type": "Image", "fields": fields}


def text(value="", size=30, color=WHITE, align="MiddleCenter", outline=None, outline_width=2, wrap=False,
         text_id=None, shadow=True, line_spacing=1.0):
    fields = {"text": value, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False,
              "wrap": wrap, "richText": True}
    if line_spacing != 1.0:
        fields["lineSpacing"] = line_spacing
    if outline:
        fields["outlineColor"] = outline
        fields["outlineWidth"] = outline_width
    if shadow:
        fields["shadowColor"] = SHADOW
        fields["shadowOffset"] = [0, -3]
    comps = [{"type": "LocalisedText", "fields": fields}]
    if text_id is not None:
        comps.append({"type": "TextTool", "fields": {"id": str(text_id)}})
    return comps


def blur_backdrop(name="Backdrop", intensity=1.0, scale=1, tint="#E0E0FFFF"):
    """A frozen, blurred and darkened picture of the 3D scene behind a panel (it also takes the touches
    that miss the panel's own buttons)."""
    return node(name, stretch(), [
        {"type": "RawImage", "fields": {"color": "#505050FF", "raycastTarget": True}},
        {"type": "UIScreenBlur", "fields": {"auto": True, "scale": scale, "blurIntensity": intensity,
                                            "froceFull": False, "img_color": tint}}])


def button(target, method, scale=0.93, arg=None):
    call = {"target": target, "method": method}
    if arg is not None:
        call["arg"] = arg
    return {"type": "Button", "fields": {"onClick": [call], "pressScale": scale}}


def click_sound():
    return {"type": "BtnClicked", "fields": {}}


def opener(panel):
    return [{"type": "Button", "fields": {"pressScale": 0.92}},
            {"type": "GameOpenPanel", "fields": {"panelname": panel}}, click_sound()]


def animator(default, states):
    return {"type": "Animator", "fields": {"defaultState": default, "states": states}}


def state(name, clip, loop=False):
    return {"name": name, "clip": clip, "loop": loop}


def label(name, pos, size, value="", font=30, text_id=None, **kw):
    return node(name, rect(pos=pos, size=size), text(value, font, text_id=text_id, **kw))


# ---- clips ----

def key(time, value, interp=None):
    out = {"time": time, "value": value}
    if interp:
        out["interp"] = interp
    return out


def track(path, prop, keys, component=None, setter=None):
    out = {"path": path, "property": prop, "keys": keys}
    if component:
        out["component"] = component
    if setter:
        out["setter"] = setter
    return out


def alpha(path, keys, component="CanvasGroup"):
    return track(path, "float", keys, component, "SetAlpha")


def clip(length, tracks=(), events=()):
    return {"length": length, "tracks": list(tracks), "events": list(events)}


def event(time, method, arg=None):
    out = {"time": time, "method": method}
    if arg is not None:
        out["arg"] = arg
    return out


def write(relative, document):
    path = os.path.join(ROOT, "assets", relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(document, out, ensure_ascii=False, indent=1)
        out.write("\n")


# ---- scene objects ----

def obj(name, position=None, rotation=None, scale=None, comps=(), children=(), active=True):
    out = {"name": name}
    if position is not None:
        out["position"] = list(position)
    if rotation is not None:
        out["rotation"] = list(rotation)
    if scale is not None:
        out["scale"] = list(scale)
    if not active:
        out["active"] = False
    if comps:
        out["components"] = list(comps)
    if children:
        out["children"] = list(children)
    return out


def mesh(mesh_name, material):
    return {"type": "MeshRenderer", "fields": {"mesh": mesh_name, "material": material}}


def particles(material=None, **settings):
    fields = {"playOnAwake": False}
    fields.update(settings)
    if material:
        fields["material"] = material
    return {"type": "ParticleSystem", "fields": fields}
