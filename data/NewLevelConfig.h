#pragma once

#include <vector>

#include "data/NewLevelValue.h"
#include "framework/BaseArchive.h"

// The big levels.
class NewLevelConfig : public Config::BaseArchive<NewLevelConfig>
{
public:
    static constexpr const char* kName = "NewLevelConfig";

    std::vector<NewLevelValue> dataMaps;

    // Rows are handed out for change: a row keeps its stages, score and thresholds once computed.
    NewLevelValue* GetValueById(int id);
    std::vector<NewLevelValue>& GetAllValue() { return dataMaps; }
    int GetLevelCount() const { return static_cast<int>(dataMaps.size()); }
    NewLevelValue* GetLevelByIdx(int idx);

    // Ball stocks beyond any content are held at TableLimits::kMaxBalls, with a warning.
    void OnParseAfter() override;
    // One information line per row with its maximum score.
    void DebugAllScore();
};
