#pragma once

#include <string>
#include <vector>

#include "framework/BaseArchive.h"

namespace Config
{

// The interface texts of one language, by decimal text id.
class LanguageConfig : public BaseArchive<LanguageConfig>
{
public:
    static constexpr const char* kName = "LanguageConfig";

    struct KeyValue
    {
        std::string id;
        std::string value;

        template <typename Self, typename Visit> static void Columns(Self& row, Visit& visit)
        {
            visit("id", row.id);
            visit("value", row.value);
        }
    };

    std::string class_name;
    std::vector<KeyValue> dataMaps;

    template <typename Self, typename Visit> static void Fields(Self& table, Visit& visit)
    {
        visit("class_name", table.class_name);
        visit("dataMaps", table.dataMaps);
    }

    // The first row's text for the id; "null" (and a warning) when there is none.
    std::string GetTextById(const std::string& textId) const;

    // The table name of a language, for example "LanguageConfig_English".
    static std::string TableName(const std::string& languageName);
};

} // namespace Config
