#pragma once

#include "engine/ui/Text.h"
#include "framework/ILocalisedText.h"

#include <string>

// The interface text that game helpers fill: TextTool sets its words, size and font by language,
// TweenNumber counts in it. Templates use it ("LocalisedText") wherever game code or a text id
// writes the text; it has every field of Text.
class LocalisedText : public engine::Text, public ILocalisedText
{
public:
    std::string GetText() const override { return text; }
    void SetText(const std::string& value) override { text = value; }
    // The game draws every script with one font, so a named font is never taken.
    bool SetFont(const std::string& resourcePath) override { return false; }
    void SetFontSize(int size) override { fontSize = size; }
};

void RegisterLocalisedText();
