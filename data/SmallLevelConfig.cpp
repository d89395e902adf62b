/*
 * Looks up stage rows by id and decides which nested slots may open another stage. GetNestedValue
 * is the gate: it finds the target through the id index, refuses loops with Reaches, then reads
 * the limit verdicts that ShapeOf worked out for the parent row. The index and the shapes are
 * mutable caches filled on demand, so const lookups write them too. Row drops both together when
 * it sees that dataMaps has moved or changed size.
 */
#include "data/SmallLevelConfig.h"

#include <algorithm>
#include <set>

#include "data/TableLookup.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

const CircleData* SmallLevelConfig::GetValueById(int id) const
{
    return TableLookup::First(dataMaps, [&](const CircleData& row) { return row.id == id; });
}

std::vector<CircleData> SmallLevelConfig::GetAllValue() const
{
    return dataMaps;
}

OneCircleData SmallLevelConfig::GetCircleByIdx(const CircleData& row, int idx) const
{
    const std::vector<OneCircleData>& rings = row.AllCircle();
    // Rings count from 1: with three rings, idx 1 reads rings[0] and idx 3 reads rings[2], while 0
    // and 4 give the empty record.
    if (idx < 1 || idx > static_cast<int>(rings.size()))
    {
        return OneCircleData();
    }
    return rings[static_cast<std::size_t>(idx - 1)];
}

// Searches from toId with an explicit stack, so equal ids answer true at once. With 2 nesting 3
// and 3 nesting 1, Reaches(1, 2) visits 2, 3, then 1 and returns true.
bool SmallLevelConfig::Reaches(int fromId, int toId) const
{
    std::set<int> seen;
    std::vector<int> open{toId};
    while (!open.empty())
    {
        int id = open.back();
        open.pop_back();
        if (id == fromId)
        {
            return true;
        }
        // A row already visited is not expanded again; without this a loop that bypasses fromId
        // would keep the search running forever.
        if (!seen.insert(id).second)
        {
            continue;
        }
        const CircleData* row = Row(id);
        if (row == nullptr)
        {
            continue;
        }
        for (const OneCircleData& ring : row->AllCircle())
        {
            for (const ArcItemData& arc : ring.HitState)
            {
                if (arc.arcType == ArcTypeEnum::Level)
                {
                    open.push_back(arc.levelId);
                }
            }
        }
    }
    return false;
}

const CircleData* SmallLevelConfig::GetNestedValue(int fromId, int toId) const
{
    const CircleData* row = Row(toId);
    if (row == nullptr)
    {
        engine::Log::Error(engine::Format("Small level {0} nests small level {1}, which does not exist", fromId, toId));
        return nullptr;
    }
    if (Reaches(fromId, toId))
    {
        engine::Log::Error(engine::Format("Small level {0} nests small level {1}, which leads back to it; the slot holds no stage",
                                          fromId, toId));
        return nullptr;
    }
    // Loops must be ruled out before this, because ShapeOf skips looping children without
    // recording them in refused.
    const Shape& shape = ShapeOf(fromId);
    if (auto refused = shape.refused.find(toId); refused != shape.refused.end())
    {
        engine::Log::Error(refused->second
                               ? engine::Format("Small level {0} nests small level {1} more than {2} deep; the slot holds no stage",
                                                fromId, toId, kMaxNestingDepth)
                               : engine::Format("Small level {0} with small level {1} nested would build more than {2} stages; the slot holds no stage",
                                                fromId, toId, kMaxStagesPerStage));
        return nullptr;
    }
    return row;
}

const CircleData* SmallLevelConfig::Row(int id) const
{
    // The address and row count tell whether the caches still fit the table. Shapes go with the
    // index, since they are computed from the same rows.
    if (indexedRows_ != dataMaps.data() || indexedCount_ != dataMaps.size())
    {
        rowIndex_.clear();
        shapes_.clear();
        for (std::size_t i = dataMaps.size(); i-- > 0;)
        {
            rowIndex_[dataMaps[i].id] = i; // the first row of an id wins, as in GetValueById
        }
        indexedRows_ = dataMaps.data();
        indexedCount_ = dataMaps.size();
    }
    auto found = rowIndex_.find(id);
    return found != rowIndex_.end() ? &dataMaps[found->second] : nullptr;
}

namespace
{
// The rows a row's nested slots name, in slot order, each once with its number of slots.
std::vector<std::pair<int, int>> NestedRows(const CircleData& row)
{
    std::vector<std::pair<int, int>> nested;
    for (const OneCircleData& ring : row.AllCircle())
    {
        for (const ArcItemData& arc : ring.HitState)
        {
            if (arc.arcType != ArcTypeEnum::Level)
            {
                continue;
            }
            // Slots naming the same row are merged: level ids 7, 9, 7 give (7, 2), (9, 1).
            auto same = std::find_if(nested.begin(), nested.end(), [&](const auto& n) { return n.first == arc.levelId; });
            if (same != nested.end())
            {
                ++same->second;
            }
            else
            {
                nested.emplace_back(arc.levelId, 1);
            }
        }
    }
    return nested;
}
} // namespace

// Depth first without recursion (a table may chain thousands of rows); a row on the current path
// is a loop, which GetNestedValue refuses on its own, so it adds nothing here.
const SmallLevelConfig::Shape& SmallLevelConfig::ShapeOf(int id) const
{
    // Called for its side effect: it drops outdated shapes before the lookup below can return one.
    Row(id);
    if (auto done = shapes_.find(id); done != shapes_.end())
    {
        return done->second;
    }
    struct Frame
    {
        int id;
        std::vector<std::pair<int, int>> nested;
        std::size_t next = 0;
        Shape shape;
    };
    std::vector<Frame> path;
    std::set<int> onPath;
    auto enter = [&](int rowId) {
        const CircleData* row = Row(rowId);
        path.push_back(Frame{rowId, row != nullptr ? NestedRows(*row) : std::vector<std::pair<int, int>>{}, 0, Shape{}});
        onPath.insert(rowId);
    };
    enter(id);
    while (!path.empty())
    {
        Frame& frame = path.back();
        if (frame.next == frame.nested.size())
        {
            // Shape and id are taken out first, since pop_back destroys the frame they live in.
            Shape shape = std::move(frame.shape);
            const int doneId = frame.id;
            onPath.erase(doneId);
            path.pop_back();
            shapes_[doneId] = std::move(shape);
            continue;
        }
        const auto [child, slots] = frame.nested[frame.next];
        if (Row(child) == nullptr || onPath.count(child) != 0)
        {
            ++frame.next;
            continue;
        }
        auto done = shapes_.find(child);
        if (done == shapes_.end())
        {
            // next stays put, so this child is looked at again once its own shape is stored. enter
            // may reallocate path, which leaves frame dangling; continue fetches it anew.
            enter(child);
            continue;
        }
        ++frame.next;
        const Shape& nested = done->second;
        // A row without nests has depth 1. In a chain of five rows the top one finds a child of
        // depth 4, and 4 + 1 exceeds the limit, so it refuses that child and keeps depth 1.
        if (nested.depth + 1 > kMaxNestingDepth)
        {
            frame.shape.refused[child] = true;
        }
        else if (frame.shape.stages + static_cast<long long>(slots) * nested.stages > kMaxStagesPerStage)
        {
            // All slots of a child are accepted or refused together: starting from 1 stage, three
            // slots of a 5-stage child make 16 and pass, four make 21 and are refused.
            frame.shape.refused[child] = false;
        }
        else
        {
            frame.shape.stages += slots * nested.stages;
            frame.shape.depth = std::max(frame.shape.depth, nested.depth + 1);
        }
    }
    return shapes_[id];
}
