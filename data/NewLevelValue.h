#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/CenterTypeEnum.h"
#include "gameplay/LevelData.h"

// One big level: up to four stages, the centre solid, the ball stock, veering and expanding stages,
// the gold centre and the star thresholds.
class NewLevelValue
{
public:
    static constexpr int kMaxStages = 4;

    int id = 0;
    int small_level_1 = 0;
    int small_level_2 = 0;
    int small_level_3 = 0;
    int small_level_4 = 0;
    int center_type = 0;
    int bullet = 0;
    std::string veer;
    std::string expand;
    int one_star_score = 0;
    int three_star_score = 0;
    int two_star_score = 0;
    int gold_center = 0;

    std::vector<int> allveer;
    std::map<int, std::string> allexpand;
    int score = 0;

    template <typename Self, typename Visit> static void Columns(Self& row, Visit& visit)
    {
        visit("id", row.id);
        visit("small_level_1", row.small_level_1);
        visit("small_level_2", row.small_level_2);
        visit("small_level_3", row.small_level_3);
        visit("small_level_4", row.small_level_4);
        visit("center_type", row.center_type);
        visit("bullet", row.bullet);
        visit("veer", row.veer);
        visit("expand", row.expand);
        visit("one_star_score", row.one_star_score);
        visit("three_star_score", row.three_star_score);
        visit("two_star_score", row.two_star_score);
        visit("gold_center", row.gold_center);
    }

    // Stage column k (1 to 4).
    int SmallLevel(int k) const;

    // The stages in order, built on the first read and kept.
    const std::vector<LevelData>& AllLevel();
    CenterTypeEnum CenterType() const { return static_cast<CenterTypeEnum>(center_type); }

    // The maximum score without the streak bonus; sets the three star thresholds on the way.
    int GetAllScore();

    void VeerLevel();
    void ExpandLevel();
    bool IsFinallyLevel(int smallLevelId);

private:
    std::optional<std::vector<LevelData>> _alllevel;
};
