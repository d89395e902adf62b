#pragma once

#include <vector>

#include "framework/BaseArchive.h"

// Scoring per ring position: row 0 is the per-stage (centre) row, rows 1 to 5 ring k of a small level.
struct ScoreValue
{
    int id = 0;
    int score = 0;
    float skillbar = 0.0f;

    template <typename Self, typename Visit> static void Columns(Self& row, Visit& visit)
    {
        visit("id", row.id);
        visit("score", row.score);
        visit("skillbar", row.skillbar);
    }
};

class ScoreConfig : public Config::BaseArchive<ScoreConfig>
{
public:
    static constexpr const char* kName = "ScoreConfig";

    std::vector<ScoreValue> dataMaps;

    const ScoreValue* GetValueById(int id) const;
    // Scores beyond any content are held at TableLimits::kMaxScore, with a warning.
    void OnParseAfter() override;
};
