"""The look of every ball skin, by skin id: core colour, glass shell tint, accent colour and the
ornament that tells it apart in flight. Shared by the model templates (make_skins.py) and the shop
icons (tools/sprites/collection.py)."""

# id: (res, core, shell, accent, ornament)
# ornament: "pearl" (plain glass), "facets" (turning crystal chips), "bands" (two glowing bands),
# "ring" (a flat ring), "spikes" (six points), "orbit" (two moons), "swirl" (dust around a dark core),
# "crown" (gold points on top)
SKINS = {
    1: ("ball_01", "#F4F1EA", "#DDEBFF", "#FFFFFF", "pearl"),
    2: ("ball_02", "#D81B3C", "#FF6A80", "#FFB0BC", "facets"),
    3: ("ball_03", "#1E4FD8", "#6FA8FF", "#B8ECFF", "facets"),
    4: ("ball_04", "#14A052", "#5EE0A0", "#C8FFD9", "facets"),
    5: ("ball_05", "#F59A1A", "#FFD27A", "#FFF0B0", "pearl"),
    6: ("ball_06", "#8A3FD8", "#C79BFF", "#E8D6FF", "facets"),
    7: ("ball_07", "#5EE8C0", "#B8FFF0", "#E8FFFA", "bands"),
    8: ("ball_08", "#FF6F61", "#FFB3A8", "#FFE0D8", "pearl"),
    9: ("ball_09", "#1B1B24", "#C9CED8", "#E8ECF4", "bands"),
    10: ("ball_10", "#FF2FB0", "#FF8AD8", "#FFD0F0", "bands"),
    11: ("ball_11", "#A8F01E", "#DAFF7A", "#F2FFC0", "spikes"),
    12: ("ball_12", "#2AB8FF", "#9FE6FF", "#FFFFFF", "spikes"),
    13: ("ball_13", "#FF4FD0", "#7AF0FF", "#FFFFFF", "swirl"),
    14: ("ball_14", "#C8D0E0", "#FFFFFF", "#FFFFFF", "facets"),
    15: ("ball_15", "#D8FF6A", "#FFF6A0", "#FFFFC0", "orbit"),
    16: ("ball_16", "#FF5FA0", "#52F2FF", "#FFD24A", "bands"),
    17: ("ball_17", "#0E2A3A", "#2AF0C0", "#7AFFE0", "bands"),
    18: ("ball_18", "#FFFFFF", "#FF62DC", "#52F2FF", "facets"),
    19: ("ball_19", "#9FE6FF", "#FF9A3D", "#FFE6A0", "spikes"),
    20: ("ball_20", "#3A1D72", "#B27BFF", "#FF62DC", "swirl"),
    21: ("ball_21", "#D8DCE8", "#F4F8FF", "#FFFFFF", "orbit"),
    22: ("ball_22", "#FFB21E", "#FFE07A", "#FF6A1E", "spikes"),
    23: ("ball_23", "#E8C890", "#FFE8B8", "#FFD27A", "ring"),
    24: ("ball_24", "#07050F", "#7A4BFF", "#FF9A3D", "ring"),
    25: ("ball_25", "#1EE08A", "#B27BFF", "#7AFFC0", "swirl"),
    26: ("ball_26", "#FFFFFF", "#FFD24A", "#FF5A1E", "spikes"),
    27: ("ball_27", "#241B66", "#7B56D6", "#FFFFFF", "swirl"),
    28: ("ball_28", "#FFD24A", "#FFF0B0", "#FFFFFF", "spikes"),
    29: ("ball_29", "#FFE9A8", "#FFD24A", "#FFF6D0", "pearl"),
    30: ("ball_30", "#D91F48", "#FFFFFF", "#FF5670", "ring"),
    31: ("ball_31", "#F5A021", "#FFD24A", "#FFF0B0", "orbit"),
    32: ("ball_32", "#FF5670", "#52F2FF", "#FFD24A", "bands"),
    33: ("ball_33", "#6C7296", "#AAB0CC", "#52F2FF", "facets"),
    34: ("ball_34", "#FFF0B0", "#52F2FF", "#FFFFFF", "orbit"),
    35: ("ball_35", "#FF5A1E", "#FFB03D", "#FFE07A", "swirl"),
    36: ("ball_36", "#FFD24A", "#FFFFFF", "#FF62DC", "crown"),
}


def rgba(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 4) for i in (0, 2, 4)] + [alpha]
