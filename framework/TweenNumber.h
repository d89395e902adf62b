#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>

// Counts the number shown in a text from one value to another.
class TweenNumber : public engine::Component
{
public:
    // Takes the text of its own object (a component implementing ITextTarget), when it has one.
    void OnCreate() override;

    // Binds the text to count in, for texts that are not an ITextTarget component.
    void BindText(std::function<std::string()> read, std::function<void(const std::string&)> write);

    // Shows fromNumber at once, then counts to tonumber over duration seconds after delay seconds.
    void TweenTo(int fromNumber, int tonumber, float duration, float delay);
    // Counts from the number shown now (0 when the text is no integer); nothing when tonumber is
    // already the target.
    void TweenTo(int tonumber, float duration, float delay);

    int ToNumber() const { return _toNumber; }
    bool IsCounting() const { return _tweener.IsActive(); }

private:
    void Show(int number);
    int Shown() const;

    std::function<std::string()> readText_;
    std::function<void(const std::string&)> _numText;
    int _toNumber = 0;
    engine::Tween _tweener;
};

void RegisterTweenNumber();
