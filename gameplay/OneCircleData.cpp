/*
 * Keeps one ring's numbers and turns its hit text into arc slots once, at construction, through
 * RingText. The null test, both totals and the text output work from those slots, so a change to
 * HitState shows in the next call, while the parse error count stays as the constructor left it.
 * The two totals share one walk over the slots and differ only in the base per arc and in what a
 * nested row adds.
 */
#include "gameplay/OneCircleData.h"

#include "data/ConfigControl.h"
#include "data/TableLimits.h"
#include "gameplay/CircleData.h"
#include "gameplay/RingText.h"

OneCircleData::OneCircleData(float speed, float speedadd, const std::string& hit, int shape, int rotation_Y,
                             int levelid, int idx)
    : Speed(speed), SpeedAdd(speedadd), ShapeType(static_cast<ShapeTypeEnum>(shape)), RotationY(rotation_Y),
      rowId_(levelid)
{
    HitState = RingText::Parse(hit, levelid, idx, &parseErrors_);
}

bool OneCircleData::IsNull() const
{
    return HitState.empty() || (HitState.size() == 1 && HitState[0].hitNum == -1);
}

namespace
{
// Adds per arc: base for a countable arc, nested(row) for a nested slot whose row can be built.
template <typename Base, typename Nested>
int CountArcs(const OneCircleData& ring, Base base, Nested nested)
{
    // The sum runs in long long, which leaves the narrowing to int to the single call at the end.
    long long total = 0;
    for (const ArcItemData& arc : ring.HitState)
    {
        switch (arc.arcType)
        {
        case ArcTypeEnum::Nomal:
        case ArcTypeEnum::Alpha:
            total += arc.hitNum > 0 ? base : 0;
            break;
        case ArcTypeEnum::Color:
            // Color counts from 0 where the cases above need at least 1: hit count 0 adds nothing
            // for Nomal but one base here.
            total += arc.hitNum >= 0 ? base : 0;
            break;
        case ArcTypeEnum::Level:
            if (const CircleData* row = ConfigControl::instance().SmallLevelConf().GetNestedValue(ring.RowId(), arc.levelId))
            {
                total += nested(*row);
            }
            break;
        default:
            break;
        }
    }
    return TableLimits::SaturatingAdd(total, 0);
}
} // namespace

int OneCircleData::GetCanHitNum_Score(int basescore) const
{
    return CountArcs(*this, basescore, [](const CircleData& row) { return row.GetAllScore(); });
}

int OneCircleData::GetCanHitNum() const
{
    return CountArcs(*this, 1, [](const CircleData& row) { return row.GetCanHitNum(); });
}

std::string OneCircleData::GetHitData() const
{
    return RingText::Write(HitState);
}
