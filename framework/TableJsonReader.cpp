/*
 * Reads typed fields out of one JSON object. Each overload asks Find for the value, checks its
 * type and range, and only then writes the field. The first failure is stored in error_, after
 * which Find returns null and the remaining calls change nothing.
 */
#include "framework/TableJsonReader.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Config
{

// The dot joins the place to a field name: "rows[2]" and "id" are reported as "rows[2].id", while
// an empty place gives just "id". The object is held by reference and must outlive the reader.
TableJsonReader::TableJsonReader(const nlohmann::json& object, std::string where)
    : object_(object), where_(std::move(where))
{
    if (!where_.empty())
    {
        where_ += ".";
    }
}

const nlohmann::json* TableJsonReader::Find(const char* name)
{
    if (!Ok())
    {
        return nullptr;
    }
    auto it = object_.find(name);
    if (it == object_.end() || it->is_null())
    {
        return nullptr;
    }
    return &*it;
}

void TableJsonReader::Fail(const char* name, const char* expected)
{
    if (Ok())
    {
        error_ = "\"" + where_ + name + "\" should be " + expected;
    }
}

void TableJsonReader::operator()(const char* name, int& field)
{
    const nlohmann::json* value = Find(name);
    if (value == nullptr)
    {
        return;
    }
    // Unsigned values are tested first because is_number_integer is true for them too. 2147483647
    // fits, 2147483648 fails, and so does 3.0, which is stored as a float.
    if (value->is_number_unsigned())
    {
        auto number = value->get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        {
            field = static_cast<int>(number);
            return;
        }
    }
    else if (value->is_number_integer())
    {
        auto number = value->get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
        {
            field = static_cast<int>(number);
            return;
        }
    }
    Fail(name, "a 32-bit integer");
}

void TableJsonReader::operator()(const char* name, float& field)
{
    const nlohmann::json* value = Find(name);
    if (value == nullptr)
    {
        return;
    }
    // The range is checked as a double, before narrowing: 1e39 is finite here but too large for a
    // float.
    double number = value->is_number() ? value->get<double>() : 0.0;
    if (!value->is_number() || !std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
    {
        Fail(name, "a number");
        return;
    }
    field = static_cast<float>(number);
}

void TableJsonReader::operator()(const char* name, std::string& field)
{
    const nlohmann::json* value = Find(name);
    if (value == nullptr)
    {
        return;
    }
    if (!value->is_string())
    {
        Fail(name, "a string");
        return;
    }
    field = value->get<std::string>();
}

void TableJsonReader::operator()(const char* name, std::optional<std::string>& field)
{
    if (Find(name) == nullptr)
    {
        return;
    }
    // Reading into a local leaves the field untouched on a wrong type.
    std::string text;
    (*this)(name, text);
    if (Ok())
    {
        field = std::move(text);
    }
}

} // namespace Config
