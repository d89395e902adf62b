/*
 * Animates an integer in a text through two bound functions, one that reads the text and one that
 * writes it. A count starts from a given number or from what the text now parses to, and each
 * tween step writes a rounded figure through Show. Without a bound writer the tween still runs but
 * shows nothing.
 */
#include "framework/TweenNumber.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "framework/ITextTarget.h"

#include <charconv>
#include <cmath>
#include <string_view>

void TweenNumber::OnCreate()
{
    if (ITextTarget* text = GetComponent<ITextTarget>())
    {
        BindText([text] { return text->GetText(); }, [text](const std::string& value) { text->SetText(value); });
    }
}

void TweenNumber::BindText(std::function<std::string()> read, std::function<void(const std::string&)> write)
{
    readText_ = std::move(read);
    _numText = std::move(write);
}

void TweenNumber::TweenTo(int fromNumber, int tonumber, float duration, float delay)
{
    Show(fromNumber);
    _toNumber = tonumber;
    // A count still running would otherwise finish after this one and leave its older figure.
    _tweener.Kill();
    const double from = fromNumber;
    // Worked out in double because the difference of two ints may not fit an int: from -2000000000
    // to 2000000000 is 4000000000.
    const double change = static_cast<double>(tonumber) - from;
    _tweener = engine::Tween::Make(duration, engine::TweenTarget(this), nullptr, [this, from, change](float eased, float) {
                   // lround rounds halves away from zero: from 0 to 5 at eased 0.5 gives 2.5,
                   // shown as 3.
                   Show(static_cast<int>(std::lround(from + change * eased)));
               }).SetDelay(delay);
}

void TweenNumber::TweenTo(int tonumber, float duration, float delay)
{
    // Compares with the last target, not the shown figure, so repeating a call in mid-count does
    // not restart it.
    if (tonumber == _toNumber)
    {
        return;
    }
    TweenTo(Shown(), tonumber, duration, delay);
}

void TweenNumber::Show(int number)
{
    if (_numText)
    {
        _numText(std::to_string(number));
    }
}

int TweenNumber::Shown() const
{
    if (!readText_)
    {
        return 0;
    }
    const std::string text = readText_();
    std::string_view digits(text);
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
    {
        digits.remove_prefix(1);
    }
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
    {
        digits.remove_suffix(1);
    }
    // from_chars accepts no plus sign, so "+7" is read as 7, while "+-7" keeps its plus and yields
    // 0.
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-')
    {
        digits.remove_prefix(1);
    }
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be one int: "12a" and a number too large for int both give 0.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
    {
        return 0;
    }
    return value;
}

void RegisterTweenNumber()
{
    engine::TypeRegistry::Register<TweenNumber>("TweenNumber");
}
