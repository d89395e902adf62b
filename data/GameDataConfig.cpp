/*
 * Looks up a named constant as text and converts it on each typed read. Both typed reads go
 * through GetValueById_String, so a missing row and an unreadable value end in the same log line
 * and the same zero.
 */
#include "data/GameDataConfig.h"

#include "data/TableLookup.h"
#include "data/TableText.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

std::string GameDataConfig::GetValueById_String(const std::string& id) const
{
    const GameDataValue* row = TableLookup::First(dataMaps, [&](const GameDataValue& r) { return r.id == id; });
    // Both branches become a std::string, so the caller owns a copy that does not depend on the
    // row.
    return row != nullptr ? row->value : "";
}

int GameDataConfig::GetValueById_Int(const std::string& id) const
{
    if (auto value = TableText::ParseInt(GetValueById_String(id)))
    {
        return *value;
    }
    engine::Log::Info(engine::Format("{0}使用的数据类型错误", id));
    return 0;
}

float GameDataConfig::GetValueById_Float(const std::string& id) const
{
    if (auto value = TableText::ParseFloat(GetValueById_String(id)))
    {
        return *value;
    }
    engine::Log::Info(engine::Format("{0}使用的数据类型错误", id));
    return 0.0f;
}
