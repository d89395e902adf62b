#include "framework/TableJsonWriter.h"

#include <charconv>
#include <cmath>

namespace Config
{

void TableJsonWriter::operator()(const char* name, int field)
{
    object_[name] = field;
}

void TableJsonWriter::operator()(const char* name, float field)
{
    if (!std::isfinite(field))
    {
        object_[name] = 0;
        return;
    }
    // Through the shortest text of the float, so 0.1f is written as 0.1 and not as its double expansion.
    char text[32];
    auto written = std::to_chars(text, text + sizeof(text), field);
    double value = 0.0;
    std::from_chars(text, written.ptr, value);
    if (value == std::floor(value) && std::fabs(value) < 1e9)
    {
        object_[name] = static_cast<long long>(value);
    }
    else
    {
        object_[name] = value;
    }
}

void TableJsonWriter::operator()(const char* name, const std::string& field)
{
    object_[name] = field;
}

void TableJsonWriter::operator()(const char* name, const std::optional<std::string>& field)
{
    if (field)
    {
        object_[name] = *field;
    }
}

} // namespace Config
