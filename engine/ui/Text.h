#pragma once

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine
{

enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A UTF-8 text in the element's rect: size in canvas units, alignment, wrapping at the rect's width
// (or one line per paragraph with wrap off), rich <size=N> and <color=#RRGGBB> tags, and an optional
// outline and drop shadow (both follow the text's alpha). Texts take no pointers unless
// raycastTarget is set.
//
// In a template: { "type": "Text", "fields": { "text": "确定", "fontSize": 32, "color": "#FFFFFF",
//   "alignment": "MiddleCenter", "wrap": true, "richText": true, "lineSpacing": 1,
//   "outlineColor": "#7A3B00", "outlineWidth": 2, "shadowColor": "#00000060", "shadowOffset": [0, -3] } }
class Text : public Graphic
{
public:
    Text();

    std::string text;
    int fontSize = 28;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
    Colour outlineColor{0.0f, 0.0f, 0.0f, 0.5f};
    float outlineWidth = 0.0f;
    Colour shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    // Canvas units, y up; (0, 0) draws no shadow.
    glm::vec2 shadowOffset{0.0f, 0.0f};

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value) { text = value; }
    // The size the text needs at its width (its own width when wrapping, unbounded otherwise).
    glm::vec2 PreferredSize() const;
    TextStyle Style(const Colour& colour) const;

    void Draw(Canvas2D& canvas, float groupAlpha) override;
};

} // namespace engine
