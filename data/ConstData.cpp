/*
 * Turns rows of the GameDataConfig table into typed constants. Each named accessor passes its own
 * name as the row id to ReadInt, ReadFloat or ReadFloatAsInt, which fetch the table through
 * ConfigControl and so load it on first use. Integer reads are held within the score limit, and
 * float reads pass through as they are.
 */
#include "data/ConstData.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "data/ConfigControl.h"
#include "data/TableLimits.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace
{
// Reports a size of 0 or less but still returns it unchanged, so the caller gets the bad value.
// The line is logged again on each read.
int ReadBlockSize(const char* id)
{
    int value = ConstData::ReadInt(id);
    if (value <= 0)
    {
        engine::Log::Error(engine::Format("{0} is {1}; a pacing block must hold at least one level", id, value));
    }
    return value;
}
} // namespace

// Values within plus or minus kMaxScore take the early return. Anything beyond goes through
// TableLimits::Clamp the first time and gets the nearer bound directly after that.
int ConstData::ReadInt(const std::string& id)
{
    const int value = ConfigControl::instance().GameDataConf().GetValueById_Int(id);
    if (value >= -TableLimits::kMaxScore && value <= TableLimits::kMaxScore)
    {
        return value;
    }
    // Said once per value: these are read every frame.
    static std::set<std::pair<std::string, int>> said;
    // The key is the id together with the value, so a table edited to a different out-of-range
    // number goes through Clamp again.
    if (said.emplace(id, value).second)
    {
        return TableLimits::Clamp(value, -TableLimits::kMaxScore, TableLimits::kMaxScore, "GameDataConfig", id);
    }
    return value < 0 ? -TableLimits::kMaxScore : TableLimits::kMaxScore;
}

float ConstData::ReadFloat(const std::string& id)
{
    return ConfigControl::instance().GameDataConf().GetValueById_Float(id);
}

// Guards the cast, because converting a float outside the int range is undefined behaviour in C++.
// Out-of-range values saturate instead: 3e9 gives the largest int and -3e9 the smallest.
int ConstData::ReadFloatAsInt(const std::string& id)
{
    float value = ReadFloat(id);
    // The bound is 2^31 - 128, the largest float below 2^31. Writing the test as a negated "less
    // than" also catches NaN, which then returns the largest int.
    if (!(std::fabs(value) < 2147483520.0f))
    {
        return value < 0.0f ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

// The string must match the id in the table exactly; an id with no row reads as 0.
int ConstData::SCORE_GOOD() { return ReadInt("SCORE_GOOD"); }
int ConstData::SCORE_COOL() { return ReadInt("SCORE_COOL"); }
int ConstData::SCORE_PREFECT() { return ReadInt("SCORE_PREFECT"); }
int ConstData::GOLDCENTER_LEVEL() { return ReadInt("GOLDCENTER_LEVEL"); }
int ConstData::PROPCUBE_LEVEL() { return ReadBlockSize("PROPCUBE_LEVEL"); }
int ConstData::PROPCUBE_NUM() { return ReadInt("PROPCUBE_NUM"); }
int ConstData::GOLDARC_LEVEL() { return ReadBlockSize("GOLDARC_LEVEL"); }
int ConstData::GOLDARC_NUM() { return ReadInt("GOLDARC_NUM"); }
int ConstData::PRICE_REPLACE() { return ReadInt("PRICE_REPLACE"); }
int ConstData::SCORE_BULLET() { return ReadInt("SCORE_BULLET"); }
int ConstData::GOLD_CUBEPROP() { return ReadInt("GOLD_CUBEPROP"); }
int ConstData::GOLD_CENTERCIRCLE() { return ReadInt("GOLD_CENTERCIRCLE"); }
int ConstData::GOLD_ARC() { return ReadInt("GOLD_ARC"); }
int ConstData::BULLET_CUBEPROP() { return ReadInt("BULLET_CUBEPROP"); }
int ConstData::BULLET_ARC_COLOR() { return ReadInt("BULLET_ARC_COLOR"); }
int ConstData::BULLET_ARC_REPLACE() { return ReadInt("BULLET_ARC_REPLACE"); }
float ConstData::CIRCLE_CHANGE_USE_TIME() { return ReadFloat("CIRCLE_CHANGE_USE_TIME"); }
float ConstData::CIRCLE_CHANGE_CONTINUED_TIME() { return ReadFloat("CIRCLE_CHANGE_CONTINUED_TIME"); }
float ConstData::CIRCLE_TRANSPARENT_USE_TIME() { return ReadFloat("CIRCLE_TRANSPARENT_USE_TIME"); }
float ConstData::CIRCLE_TRANSPARENT_CONTINUED_TIME() { return ReadFloat("CIRCLE_TRANSPARENT_CONTINUED_TIME"); }
float ConstData::ADD_SPEED_USE_TIME() { return ReadFloat("ADD_SPEED_USE_TIME"); }
float ConstData::ADD_SPEED_CONTINUED_TIME() { return ReadFloat("ADD_SPEED_CONTINUED_TIME"); }
float ConstData::CIRCLE_ZOOM_USE_TIME() { return ReadFloat("CIRCLE_ZOOM_USE_TIME"); }
float ConstData::CIRCLE_ZOOM_CONTINUED_TIME() { return ReadFloat("CIRCLE_ZOOM_CONTINUED_TIME"); }
float ConstData::STARSCORE_3() { return ReadFloat("STARSCORE_3"); }
float ConstData::STARSCORE_2() { return ReadFloat("STARSCORE_2"); }
float ConstData::STARSCORE_1() { return ReadFloat("STARSCORE_1"); }
// These four counts go through the float read, so a fraction is dropped (2.9 becomes 2) and the
// kMaxScore limit of ReadInt does not apply.
int ConstData::Share_limit() { return ReadFloatAsInt("Share_limit"); }
int ConstData::Share_coin_num() { return ReadFloatAsInt("Share_coin_num"); }
int ConstData::SUCCESS_DOUBLE() { return ReadFloatAsInt("SUCCESS_DOUBLE"); }
int ConstData::SIGIN_DOUBLE() { return ReadFloatAsInt("SIGIN_DOUBLE"); }

// Eight triangles; the highest index is 23, so the vertex list needs at least 24 entries.
const std::array<int, 24> ConstData::triangles_nomal = {
    3, 1, 0, 3, 2, 1, 11, 9, 8, 11, 10, 9, 15, 13, 12, 15, 14, 13, 23, 21, 20, 23, 22, 21,
};

// Fourteen triangles, with indices up to 39.
const std::array<int, 42> ConstData::triangles_special = {
    3,  1,  0,  3,  2,  1,  11, 9,  8,  11, 10, 9,  23, 21, 20, 23, 22, 21, 27, 25, 24,
    27, 26, 25, 31, 30, 29, 31, 29, 28, 35, 33, 32, 35, 34, 33, 39, 37, 36, 39, 38, 37,
};

// Twenty-four triangles, with indices up to 49.
const std::array<int, 72> ConstData::triangles_left_right = {
    3,  1,  0,  3,  2,  1,  11, 9,  8,  11, 10, 9,  23, 21, 20, 23, 22, 21, 18, 17, 16, 18, 16, 19,
    5,  4,  6,  6,  4,  7,  27, 25, 24, 27, 26, 25, 31, 30, 29, 31, 29, 28, 35, 33, 32, 35, 34, 33,
    39, 37, 36, 39, 38, 37, 44, 41, 40, 44, 42, 41, 44, 43, 42, 47, 46, 45, 47, 45, 49, 47, 49, 48,
};
