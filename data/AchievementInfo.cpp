/*
 * Takes its own copy of a table row and derives a numeric uid from the text id.
 */
#include "data/AchievementInfo.h"

#include <charconv>

AchievementInfo::AchievementInfo(AchievementValue data, AchievementState state)
    : Data(std::move(data)), IsCompleted(state)
{
    const std::string& id = Data.id;
    unsigned int parsed = 0;
    auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), parsed);
    // The whole id must parse: "12" gives 12, while "12a" stops early and leaves uid at 0.
    if (error == std::errc() && end == id.data() + id.size() && !id.empty())
    {
        uid = parsed;
    }
}
