#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Config
{

// Writes table fields into a JSON object in declaration order; the counterpart of TableJsonReader.
class TableJsonWriter
{
public:
    void operator()(const char* name, int field);
    void operator()(const char* name, float field);
    void operator()(const char* name, const std::string& field);
    // An absent text is left out of the document, so it reads back absent.
    void operator()(const char* name, const std::optional<std::string>& field);

    template <typename Row> void operator()(const char* name, const std::vector<Row>& rows)
    {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const Row& row : rows)
        {
            TableJsonWriter rowWriter;
            Row::Columns(row, rowWriter);
            list.push_back(std::move(rowWriter.object_));
        }
        object_[name] = std::move(list);
    }

    const nlohmann::ordered_json& Object() const { return object_; }

private:
    nlohmann::ordered_json object_ = nlohmann::ordered_json::object();
};

} // namespace Config
