#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace engine
{

// Without leading and trailing white space (space, tab, line breaks, vertical tab, form feed),
// whatever the process locale.
inline std::string_view TrimSpaces(std::string_view text)
{
    constexpr std::string_view spaces = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos)
    {
        return {};
    }
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// A number read the same whatever the process locale: digits, an optional sign, '.' for decimals,
// white space around it ignored. None for anything else, or a value out of the type's range.
template <typename N> std::optional<N> ParseNumber(std::string_view text)
{
    text = TrimSpaces(text);
    if (text.size() > 1 && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    N value{};
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end)
    {
        return std::nullopt;
    }
    return value;
}

} // namespace engine
