#pragma once

#include <string>

// A text on screen that game helpers may read and write (a number counter writes its figure).
// An interface text component implements it alongside engine::Component.
class ITextTarget
{
public:
    virtual ~ITextTarget() = default;
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
};
