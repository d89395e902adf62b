/*
 * Fills one stage's settings by looking its number up in the big level's lists.
 */
#include "gameplay/LevelData.h"

#include <algorithm>

#include "data/TableText.h"
#include "engine/core/Log.h"

LevelData::LevelData(int idx, int lvid, const std::vector<int>& veerlevel,
                     const std::map<int, std::string>& expandlevel, CenterTypeEnum center)
    : LevelID(lvid), CenterType(center)
{
    IsVeer = std::find(veerlevel.begin(), veerlevel.end(), idx) != veerlevel.end();
    auto expand = expandlevel.find(idx);
    IsExpand = expand != expandlevel.end();
    if (!IsExpand)
    {
        return;
    }
    // "2&4" gives SmallIdx 2 and BigIdx 4. IsExpand is already true here, and a piece that is no
    // number becomes 0.
    std::vector<std::string> pieces = TableText::Split(expand->second, '&');
    if (pieces.size() < 2)
    {
        engine::Log::Error("扩张数据错误");
        return;
    }
    SmallIdx = TableText::ParseInt(pieces[0]).value_or(0);
    BigIdx = TableText::ParseInt(pieces[1]).value_or(0);
}
