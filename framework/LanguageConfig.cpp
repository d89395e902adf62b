/*
 * Scans the rows from the top for a text id, so the first of two equal ids wins.
 */
#include "framework/LanguageConfig.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Config
{

std::string LanguageConfig::GetTextById(const std::string& textId) const
{
    for (const KeyValue& row : dataMaps)
    {
        if (row.id == textId)
        {
            return row.value;
        }
    }
    engine::Log::Warning(engine::Format("没有找到id ={0} 的语言配置 ", textId));
    // The word itself, not an empty string, so a missing text shows up on screen.
    return "null";
}

std::string LanguageConfig::TableName(const std::string& languageName)
{
    return engine::Format("{0}_{1}", kName, languageName);
}

} // namespace Config
