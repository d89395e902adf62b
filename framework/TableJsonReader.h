#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Config
{

// Fills table fields from a JSON object by name. Unknown keys are ignored and missing keys keep the
// field's default; a value of the wrong type stops the read with the first error kept, so a table is
// either read whole or not at all.
class TableJsonReader
{
public:
    TableJsonReader(const nlohmann::json& object, std::string where);

    void operator()(const char* name, int& field);
    void operator()(const char* name, float& field);
    void operator()(const char* name, std::string& field);
    void operator()(const char* name, std::optional<std::string>& field);

    template <typename Row> void operator()(const char* name, std::vector<Row>& rows)
    {
        const nlohmann::json* value = Find(name);
        if (value == nullptr)
        {
            return;
        }
        if (!value->is_array())
        {
            Fail(name, "an array of rows");
            return;
        }
        rows.clear();
        rows.reserve(value->size());
        for (std::size_t i = 0; i < value->size() && Ok(); ++i)
        {
            const nlohmann::json& item = (*value)[i];
            if (!item.is_object())
            {
                Fail(name, "row objects");
                return;
            }
            TableJsonReader rowReader(item, where_ + name + "[" + std::to_string(i) + "]");
            Row row;
            Row::Columns(row, rowReader);
            if (!rowReader.Ok())
            {
                error_ = rowReader.Error();
                return;
            }
            rows.push_back(std::move(row));
        }
    }

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    // The value under name, or null when it is absent or JSON null (both keep the default).
    const nlohmann::json* Find(const char* name);
    void Fail(const char* name, const char* expected);

    const nlohmann::json& object_;
    std::string where_;
    std::string error_;
};

} // namespace Config
