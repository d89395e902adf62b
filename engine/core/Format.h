#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine
{

namespace detail
{
template <typename T> std::string FormatArgument(const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        return value ? "True" : "False";
    }
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
    {
        return std::string(std::string_view(value));
    }
    else
    {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}
} // namespace detail

// Replaces "{0}", "{1}", ... in a format that may come from data. Never throws: a placeholder with
// no argument, a malformed brace or a stray "}" stays in the text as it stands; "{{" and "}}" are
// literal braces.
std::string FormatList(std::string_view format, const std::vector<std::string>& arguments);

template <typename... Args> std::string Format(std::string_view format, const Args&... arguments)
{
    return FormatList(format, {detail::FormatArgument(arguments)...});
}

} // namespace engine
