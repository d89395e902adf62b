#pragma once

#include <map>
#include <unordered_map>
#include <vector>

#include "framework/BaseArchive.h"
#include "gameplay/CircleData.h"

// The small levels: the stages that big levels and nested slots play.
class SmallLevelConfig : public Config::BaseArchive<SmallLevelConfig>
{
public:
    static constexpr const char* kName = "SmallLevelConfig";

    std::vector<CircleData> dataMaps;

    const CircleData* GetValueById(int id) const;
    std::vector<CircleData> GetAllValue() const;
    // Ring idx (1-based) of the row; an empty ring record when there is no such ring.
    OneCircleData GetCircleByIdx(const CircleData& row, int idx) const;

    // Nesting beyond what any content needs: deeper or larger nests are refused (and logged), so a
    // table cannot make a stage build without end. The shipped levels nest 2 deep and 3 stages at most.
    static constexpr int kMaxNestingDepth = 4;   // a stage and the stages nested in it, counted as levels
    static constexpr int kMaxStagesPerStage = 16; // a stage with every stage nested in it

    // The row a nested slot of row fromId opens, or none when it is missing, would lead back to
    // fromId (a loop of nested stages would never end), or would pass the nesting limits.
    const CircleData* GetNestedValue(int fromId, int toId) const;
    // Whether row toId is fromId or reaches it through nested slots.
    bool Reaches(int fromId, int toId) const;

private:
    // What a row builds: its nesting depth and stage count with the nests it accepts, and why it
    // refuses the others.
    struct Shape
    {
        int depth = 1;
        int stages = 1;
        std::map<int, bool> refused; // nested row id: true when too deep, false when too many stages
    };
    const Shape& ShapeOf(int id) const;
    const CircleData* Row(int id) const;

    mutable std::unordered_map<int, Shape> shapes_;
    mutable std::unordered_map<int, std::size_t> rowIndex_;
    mutable const CircleData* indexedRows_ = nullptr;
    mutable std::size_t indexedCount_ = 0;
};
