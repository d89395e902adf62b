/*
 * Converts level records to and from a single line of text, five integers joined by underscores.
 * Writing goes through one shared format and parsing goes by position, so the format and the field
 * list in Parse must keep the same order.
 */
#include "data/PlayerLevelValue.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace
{
constexpr const char* kRecordFormat = "{0}_{1}_{2}_{3}_{4}";

// A whole decimal number with an optional sign; blanks around it are allowed.
bool TryParseInt(std::string_view text, int& value)
{
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    // Blank text has no first character to cut from, and substr at npos would throw.
    text = first == std::string_view::npos ? std::string_view() : text.substr(first, last - first + 1);
    // from_chars accepts a leading minus but not a plus.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    if (text.empty())
    {
        return false;
    }
    int parsed = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, parsed);
    // Rejects overflow and trailing characters such as "12a"; value stays untouched.
    if (error != std::errc() || ptr != end)
    {
        return false;
    }
    value = parsed;
    return true;
}
} // namespace

std::string PlayerLevelValue::ToString() const
{
    return engine::Format(kRecordFormat, levelid, usetime, maxscore, ispass, starNum);
}

std::string PlayerLevelValue::DefaultText(int key)
{
    // Key 12 gives "12_-1_0_0_0".
    return engine::Format(kRecordFormat, key, -1, 0, 0, 0);
}

PlayerLevelValue PlayerLevelValue::Parse(const std::string& text)
{
    PlayerLevelValue record;
    std::array<int*, 5> fields = {&record.levelid, &record.usetime, &record.maxscore, &record.ispass,
                                  &record.starNum};
    std::string_view rest = text;
    // Short text leaves the remaining fields at their defaults, without a warning; pieces after
    // the fifth are ignored.
    for (std::size_t i = 0; i < fields.size() && !rest.empty(); ++i)
    {
        const std::size_t cut = rest.find('_');
        const std::string_view piece = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        // A bad piece costs only its own field; parsing continues with the next.
        if (!TryParseInt(piece, *fields[i]))
        {
            engine::Log::Warning(engine::Format("Level record \"{0}\": field {1} is not a number, kept as {2}", text,
                                                i + 1, *fields[i]));
        }
    }
    return record;
}
