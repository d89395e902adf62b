#include "engine/core/Format.h"

namespace engine
{

std::string FormatList(std::string_view format, const std::vector<std::string>& arguments)
{
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    size_t nextClose = 0;
    while (i < format.size())
    {
        char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{')
        {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}')
        {
            out += '}';
            i += 2;
            continue;
        }
        if (c == '{')
        {
            // The first '}' after this brace, looked up again only once passed: the whole text is
            // scanned once, however many braces it has.
            if (nextClose <= i)
            {
                nextClose = format.find('}', i + 1);
            }
            const size_t close = nextClose;
            if (close != std::string_view::npos && close > i + 1)
            {
                // "{0}" or "{0:...}": the index alone picks the argument; the format part is ignored.
                size_t j = i + 1;
                size_t index = 0;
                while (j < close && j - i <= 6 && format[j] >= '0' && format[j] <= '9')
                {
                    index = index * 10 + static_cast<size_t>(format[j] - '0');
                    ++j;
                }
                const size_t digits = j - i - 1;
                const bool numeric = digits > 0 && digits < 6 && (j == close || format[j] == ':');
                if (numeric && index < arguments.size())
                {
                    out += arguments[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace engine
