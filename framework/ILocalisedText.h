#pragma once

#include <string>

#include "framework/ITextTarget.h"

// An interface text whose font and size follow the interface language (TextTool sets them).
class ILocalisedText : public ITextTarget
{
public:
    // Takes the font of the resource; false, keeping the current font, when there is no such font.
    virtual bool SetFont(const std::string& resourcePath) = 0;
    virtual void SetFontSize(int size) = 0;
};
