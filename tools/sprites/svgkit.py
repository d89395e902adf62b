"""Small helpers for writing SVG drawings by hand: gradients, filters and the game's palette."""

import math


def fmt(v):
    """A number as short SVG text."""
    if isinstance(v, float):
        text = f"{v:.2f}".rstrip("0").rstrip(".")
        return text if text not in ("", "-0") else "0"
    return str(v)


def attrs(**kw):
    """key=value pairs as SVG attributes; a trailing underscore is dropped, other underscores become dashes."""
    out = []
    for key, value in kw.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        out.append(f'{name}="{fmt(value)}"')
    return " ".join(out)


def el(tag, body="", **kw):
    a = attrs(**kw)
    if body:
        return f"<{tag} {a}>{body}</{tag}>"
    return f"<{tag} {a}/>"


def group(body, **kw):
    return el("g", body, **kw)


class Palette:
    # Night sky
    night0 = "#060923"
    night1 = "#111645"
    night2 = "#241b66"
    violet = "#4a2896"
    violet_light = "#7b56d6"
    # Glass accents
    cyan = "#52f2ff"
    cyan_mid = "#1cb9e8"
    cyan_dark = "#0b5f9c"
    magenta = "#ff62dc"
    magenta_mid = "#d12fb4"
    magenta_dark = "#6e1877"
    # Gold
    gold_light = "#fff0b0"
    gold = "#ffd24a"
    gold_mid = "#f5a021"
    gold_dark = "#9c4e0c"
    white = "#ffffff"
    ink = "#1a0f3d"

    # Button families: highlight, top, bottom, lip (the darker edge under the face)
    green = ("#c8ff9a", "#5ee05a", "#22a342", "#0f6128")
    blue = ("#b8ecff", "#41b2ff", "#2163dc", "#14398c")
    orange = ("#ffe6a0", "#ffab3d", "#f2651c", "#9a3310")
    grey = ("#eef0fa", "#aab0cc", "#6c7296", "#3c4064")
    red = ("#ffb0bc", "#ff5670", "#d91f48", "#7e0f28")
    violet_family = ("#dcc8ff", "#9a6cf0", "#5a33c0", "#2e1a72")


class Defs:
    """Collects <defs> entries and hands out url() references with unique ids."""

    def __init__(self, prefix="d"):
        self.items = []
        self.count = 0
        self.prefix = prefix

    def _id(self):
        self.count += 1
        return f"{self.prefix}{self.count}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        """stops: (offset, colour) or (offset, colour, opacity)."""
        ident = self._id()
        body = "".join(_stop(s) for s in stops)
        self.items.append(el("linearGradient", body, id=ident, x1=x1, y1=y1, x2=x2, y2=y2, gradientUnits=units))
        return f"url(#{ident})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox"):
        ident = self._id()
        body = "".join(_stop(s) for s in stops)
        self.items.append(el("radialGradient", body, id=ident, cx=cx, cy=cy, r=r, fx=fx, fy=fy, gradientUnits=units))
        return f"url(#{ident})"

    def shadow(self, dy=3.0, blur=3.0, opacity=0.45, colour="#0a0420"):
        """A soft drop shadow under the shape."""
        ident = self._id()
        body = (
            el("feGaussianBlur", in_="SourceAlpha", stdDeviation=blur)
            + el("feOffset", dx=0, dy=dy, result="off")
            + el("feFlood", flood_color=colour, flood_opacity=opacity)
            + el("feComposite", in2="off", operator="in", result="shadow")
            + el("feMerge", el("feMergeNode", in_="shadow") + el("feMergeNode", in_="SourceGraphic"))
        )
        self.items.append(el("filter", body, id=ident, x=-0.3, y=-0.3, width=1.6, height=1.6))
        return f"url(#{ident})"

    def glow(self, blur=6.0):
        """The shape blurred; drawn under itself it makes a halo."""
        ident = self._id()
        self.items.append(el("filter", el("feGaussianBlur", stdDeviation=blur), id=ident, x=-0.5, y=-0.5, width=2, height=2))
        return f"url(#{ident})"

    def clip(self, body):
        ident = self._id()
        self.items.append(el("clipPath", body, id=ident))
        return f"url(#{ident})"

    def raw(self, text):
        self.items.append(text)

    def text(self):
        return "".join(self.items)


def _stop(s):
    if len(s) == 3:
        return el("stop", offset=s[0], stop_color=s[1], stop_opacity=s[2])
    return el("stop", offset=s[0], stop_color=s[1])


def document(width, height, defs, body):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">'
        f"<defs>{defs.text()}</defs>{body}</svg>\n"
    )


def rrect(x, y, w, h, r, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=r, ry=r, **kw)


def circle(cx, cy, r, **kw):
    return el("circle", cx=cx, cy=cy, r=r, **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def star_points(cx, cy, outer, inner, points=5, rotation=-90.0):
    pts = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180.0 / points)
        pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return pts


def polygon_path(pts, close=True):
    d = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)
    return d + (" Z" if close else "")


def arc_path(cx, cy, r, start_deg, end_deg):
    """An open circular arc, clockwise from start to end (degrees, 0 = right, 90 = down)."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    large = 1 if (end_deg - start_deg) % 360 > 180 else 0
    return f"M{fmt(x0)},{fmt(y0)} A{fmt(r)},{fmt(r)} 0 {large} 1 {fmt(x1)},{fmt(y1)}"


class Random:
    """Seeded generator (xorshift), so every build draws the same stars and shards."""

    def __init__(self, seed):
        self.state = (seed * 2654435761) & 0xFFFFFFFF or 1

    def unit(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x & 0xFFFFFFFF
        return self.state / 4294967296.0

    def uniform(self, low, high):
        return low + (high - low) * self.unit()
