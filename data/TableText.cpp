/*
 * Turns table cells into numbers, lists and pairs, reporting bad text through empty optionals or a
 * count instead of exceptions. The list readers cut the text with Split and pass the pieces to
 * ParseInt, which like ParseFloat first has NumberText trim it and drop a plus sign. from_chars
 * then has to consume everything that is left.
 */
#include "data/TableText.h"

#include "engine/core/TextParse.h"

#include <charconv>
#include <cmath>

std::string_view TableText::Trim(std::string_view text)
{
    return engine::TrimSpaces(text);
}

namespace
{
// The trimmed text of a number, without a leading '+' (which from_chars does not take); none when
// nothing is left or the '+' comes before a '-'.
std::optional<std::string_view> NumberText(std::string_view text)
{
    text = TableText::Trim(text);
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        // Without this check "+-5" would lose its plus and be read as -5.
        if (!text.empty() && text.front() == '-')
        {
            return std::nullopt;
        }
    }
    if (text.empty())
    {
        return std::nullopt;
    }
    return text;
}
} // namespace

std::optional<int> TableText::ParseInt(std::string_view text)
{
    const std::optional<std::string_view> number = NumberText(text);
    if (!number)
    {
        return std::nullopt;
    }
    text = *number;
    int value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text fails the pointer test, as in "12a", and a value beyond the int range fails
    // through ec.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

std::optional<float> TableText::ParseFloat(std::string_view text)
{
    const std::optional<std::string_view> number = NumberText(text);
    if (!number)
    {
        return std::nullopt;
    }
    text = *number;
    float value = 0.0f;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
    {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> TableText::Split(std::string_view text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true)
    {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
        {
            // The last piece is added even when empty, so the result has at least one element:
            // "a," split at ',' gives "a" and "".
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<int> TableText::ToIntList(std::string_view text, char separator, int* badItems)
{
    std::vector<int> values;
    int bad = 0;
    for (const std::string& piece : Split(text, separator))
    {
        // Only a piece with no characters is skipped; one holding just spaces reaches ParseInt and
        // counts as bad.
        if (piece.empty())
        {
            continue;
        }
        if (auto value = ParseInt(piece))
        {
            values.push_back(*value);
        }
        else
        {
            ++bad;
        }
    }
    if (badItems != nullptr)
    {
        *badItems = bad;
    }
    return values;
}

std::vector<std::pair<int, int>> TableText::ToIntPairs(std::string_view text, int* badItems)
{
    std::vector<std::pair<int, int>> pairs;
    int bad = 0;
    for (const std::string& piece : Split(text, ','))
    {
        if (piece.empty())
        {
            continue;
        }
        std::vector<std::string> parts = Split(piece, ':');
        // Split returns at least one part, so parts[0] exists; "7" and "7:" both leave second
        // empty and count as bad.
        std::optional<int> first = ParseInt(parts[0]);
        std::optional<int> second = parts.size() >= 2 ? ParseInt(parts[1]) : std::nullopt;
        if (first && second)
        {
            pairs.emplace_back(*first, *second);
        }
        else
        {
            ++bad;
        }
    }
    if (badItems != nullptr)
    {
        *badItems = bad;
    }
    return pairs;
}
