/*
 * Gives access to a small-level row by ring number and turns its columns into a list of parsed
 * rings. The accessors pick one of five columns through RingIndex, and AllCircle reads them to
 * build the rings once, with alternating directions. GetAllScore and GetCanHitNum sum over that
 * kept list, so ClearParsed has to follow a column change before the totals can show it.
 */
#include "gameplay/CircleData.h"

#include <algorithm>
#include <cmath>

#include "data/ConfigControl.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace
{
// Ring numbers start at 1 and array positions at 0, so ring 3 gives 2. Numbers out of range go to
// the nearest ring: 0 reads ring 1 and 9 reads ring 5.
int RingIndex(int k)
{
    return std::clamp(k, 1, CircleData::kMaxRings) - 1;
}
} // namespace

std::optional<std::string>& CircleData::Hit(int k)
{
    std::optional<std::string>* columns[] = {&c_1_hit, &c_2_hit, &c_3_hit, &c_4_hit, &c_5_hit};
    return *columns[RingIndex(k)];
}

const std::optional<std::string>& CircleData::Hit(int k) const
{
    // The cast lets both overloads share one column table; this one only reads, so the row stays
    // unchanged.
    return const_cast<CircleData*>(this)->Hit(k);
}

int& CircleData::Shape(int k)
{
    int* columns[] = {&c_1_shape, &c_2_shape, &c_3_shape, &c_4_shape, &c_5_shape};
    return *columns[RingIndex(k)];
}

int CircleData::Shape(int k) const
{
    return const_cast<CircleData*>(this)->Shape(k);
}

float& CircleData::RingSpeed(int k)
{
    float* columns[] = {&c_1_speed, &c_2_speed, &c_3_speed, &c_4_speed, &c_5_speed};
    return *columns[RingIndex(k)];
}

float CircleData::RingSpeed(int k) const
{
    return const_cast<CircleData*>(this)->RingSpeed(k);
}

float& CircleData::SpeedAdd(int k)
{
    float* columns[] = {&c_1_speed_add, &c_2_speed_add, &c_3_speed_add, &c_4_speed_add, &c_5_speed_add};
    return *columns[RingIndex(k)];
}

float CircleData::SpeedAdd(int k) const
{
    return const_cast<CircleData*>(this)->SpeedAdd(k);
}

int& CircleData::RotationY(int k)
{
    int* columns[] = {&c_1_rotation_Y, &c_2_rotation_Y, &c_3_rotation_Y, &c_4_rotation_Y, &c_5_rotation_Y};
    return *columns[RingIndex(k)];
}

int CircleData::RotationY(int k) const
{
    return const_cast<CircleData*>(this)->RotationY(k);
}

const std::vector<OneCircleData>& CircleData::AllCircle() const
{
    if (_allcircle)
    {
        return *_allcircle;
    }
    // The list exists before the rings are read, so a row with no usable rings is also kept as an
    // empty list and its errors are not logged on each call.
    _allcircle.emplace();
    int count = num;
    if (count < 1 || count > kMaxRings)
    {
        // A num of 7 becomes 5, and 0 or less gives an empty list.
        count = std::clamp(count, 0, kMaxRings);
        engine::Log::Error(engine::Format("Small level {0} has {1} rings; {2} are used", id, num, count));
    }
    float sign = 1.0f;
    for (int k = 1; k <= count; ++k)
    {
        const std::optional<std::string>& hit = Hit(k);
        if (!hit)
        {
            engine::Log::Error(engine::Format("Small level {0} has no text for ring {1}; the ring is left empty", id, k));
        }
        const std::string text = hit.value_or("-1");
        if (k == 1)
        {
            _allcircle->emplace_back(RingSpeed(k), SpeedAdd(k), text, Shape(k), RotationY(k), id, k - 1);
            // Ring 1 keeps its signed speed and sets the direction the others alternate from; a
            // speed of 0 counts as positive.
            sign = RingSpeed(k) < 0.0f ? -1.0f : 1.0f;
            continue;
        }
        // Later rings lose the sign of their column. Speeds 30, 20 (empty ring), 40 and -50 come
        // out as 30, 20, -40 and 50: the empty ring does not flip the sign.
        OneCircleData ring(std::fabs(RingSpeed(k)), SpeedAdd(k), text, Shape(k), RotationY(k), id, k - 1);
        if (!ring.IsNull())
        {
            sign = -sign;
            ring.Speed *= sign;
        }
        _allcircle->push_back(std::move(ring));
    }
    return *_allcircle;
}

int CircleData::GetAllScore() const
{
    const ScoreConfig& scores = ConfigControl::instance().ScoreConf();
    const std::vector<OneCircleData>& rings = AllCircle();
    int total = 0;
    for (std::size_t i = 0; i < rings.size(); ++i)
    {
        // Empty rings stay in the list, so position plus 1 is still the ring number that selects
        // the score row.
        int ringNumber = static_cast<int>(i) + 1;
        const ScoreValue* row = scores.GetValueById(ringNumber);
        if (row == nullptr)
        {
            engine::Log::Error(engine::Format("ScoreConfig has no row {0}; ring {0} of small level {1} scores 0", ringNumber, id));
        }
        total += rings[i].GetCanHitNum_Score(row != nullptr ? row->score : 0);
    }
    return total;
}

int CircleData::GetCanHitNum() const
{
    int total = 0;
    for (const OneCircleData& ring : AllCircle())
    {
        total += ring.GetCanHitNum();
    }
    return total;
}
