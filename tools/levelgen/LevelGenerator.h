#pragma once

#include <array>
#include <string>
#include <vector>

#include "GeneratorKnobs.h"
#include "LevelRandom.h"
#include "data/ConstellationConfig.h"
#include "data/NewLevelConfig.h"
#include "data/SmallLevelConfig.h"

struct GeneratedLevels
{
    SmallLevelConfig smallLevels;
    NewLevelConfig bigLevels;
    ConstellationConfig constellations;
};

// Builds the whole level content from the knobs: the tutorial level, the constellations' levels with
// a steadily rising difficulty, and the bonus levels.
class LevelGenerator
{
public:
    explicit LevelGenerator(const GeneratorKnobs& knobs);

    GeneratedLevels Generate();

private:
    enum Feature
    {
        Unbreakable,
        GoldArcs,
        ColourCycle,
        Fading,
        Boost,
        Veer,
        Polygon,
        Expand,
        Polyhedron,
        Nested,
        kFeatureCount,
    };

    struct StagePlan
    {
        float t = 0.0f;
        int rings = 1;
        std::array<bool, kFeatureCount> use{};
        int introduced = -1;
        bool bonus = false;
    };

    int IntroLevel(Feature feature) const;
    float Difficulty(int level) const;
    float FeatureChance(Feature feature, int level) const;
    // How far t is into the stretch from `from` to the end, 0 to 1.
    static float LateShare(float t, float from);
    int StageCount(int level);
    int RingCount(int level, int stage, int stages);

    NewLevelValue TutorialLevel();
    NewLevelValue PlannedLevel(int id, int level, int centreType);
    NewLevelValue BonusLevel(int id, int constellation, int centreType);

    // Stage rows are numbered after their big level: stage s of level id is id * 10 + s.
    int AddStage(const StagePlan& plan, int id);
    std::vector<std::string> RingSlots(const StagePlan& plan, int slots, bool outermost);
    int SlotCount(const StagePlan& plan, int ring, ShapeTypeEnum shape);
    int AddNestedLevel(float t);
    // Balls for a level: a share of its breakable arcs (by the difficulty t), per stage and the slack.
    int StockFor(const NewLevelValue& level, float t, int slack) const;
    int AddRow(CircleData row);
    static std::string Join(const std::vector<std::string>& slots);

    GeneratorKnobs knobs_;
    LevelRandom random_;
    GeneratedLevels out_;
    int nextNestedId_ = 20001;
};
