#include "gameplay/RingText.h"

#include "data/TableText.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

std::vector<ArcItemData> RingText::Parse(const std::string& hit, int levelid, int idx, int* errors)
{
    std::vector<std::string> pieces = TableText::Split(hit, ',');
    std::vector<ArcItemData> entries(pieces.size());
    int failed = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        ArcItemData& entry = entries[i];
        std::vector<std::string> parts = TableText::Split(pieces[i], ':');
        if (auto hitNum = TableText::ParseInt(parts[0]))
        {
            entry.hitNum = *hitNum;
        }
        else
        {
            entry.hitNum = 0;
            ++failed;
            engine::Log::Error(engine::Format("level{0} - {1} - hitNum无法转换int  ==", levelid, idx));
        }
        if (parts.size() >= 2)
        {
            int second = TableText::ParseInt(parts[1]).value_or(0);
            if (entry.hitNum == 3)
            {
                entry = ArcItemData{0, ArcTypeEnum::Level, second};
            }
            else
            {
                entry.arcType = static_cast<ArcTypeEnum>(second);
            }
        }
    }
    if (errors != nullptr)
    {
        *errors = failed;
    }
    return entries;
}

std::string RingText::Write(const std::vector<ArcItemData>& entries)
{
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const ArcItemData& entry = entries[i];
        if (i > 0)
        {
            text += ',';
        }
        // "3:t" always reads as a nested slot, so only a nested slot proper is written that way: a colour
        // arc of hit count 3 is written "3" alone, and an arc of type 3 with another hit count (as "2:3"
        // reads) keeps its own numbers.
        if (entry.arcType == ArcTypeEnum::Level && entry.hitNum == 0)
        {
            text += "3:" + std::to_string(entry.levelId);
        }
        else if (entry.hitNum == 3)
        {
            text += "3";
        }
        else
        {
            text += std::to_string(entry.hitNum) + ":" + std::to_string(static_cast<int>(entry.arcType));
        }
    }
    return text;
}
