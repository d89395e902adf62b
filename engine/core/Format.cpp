#include "engine/core/Format.h"

namespace engine
{

std::string FormatList(std::string_view format, const std::vector<std::string>& arguments)
{
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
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
            size_t close = format.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1)
            {
                std::string_view inner = format.substr(i + 1, close - i - 1);
                // "{0}" or "{0:...}": the index alone picks the argument; the format part is ignored.
                size_t colon = inner.find(':');
                std::string_view digits = inner.substr(0, colon);
                bool numeric = !digits.empty() && digits.size() < 6;
                size_t index = 0;
                for (char d : digits)
                {
                    if (d < '0' || d > '9')
                    {
                        numeric = false;
                        break;
                    }
                    index = index * 10 + static_cast<size_t>(d - '0');
                }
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
