/*
 * Builds the tables of big levels, stages and constellations from the knobs and one seeded random
 * source. Generate walks the constellations in order; PlannedLevel and BonusLevel plan a level's
 * stages, AddStage writes each as a row into out_, and StockFor reads those rows back to set the
 * number of balls, so it has to run after the level's stages exist. All draws come from random_ in
 * sequence: adding, removing or reordering one changes the levels generated after it, even with
 * the same seed.
 */
#include "LevelGenerator.h"

#include <algorithm>
#include <cmath>

#include "gameplay/RingSlotLimits.h"

namespace
{
struct ConstellationName
{
    const char* icon;
    const char* en;
    const char* cn;
};

// Matched by index with kCentreTypes, and both are read with c % 8, so a ninth constellation would
// start again at the first entry. The two lists must keep the same length and order.
const ConstellationName kNames[] = {
    {"aries", "Aries", "白羊座"},   {"taurus", "Taurus", "金牛座"}, {"gemini", "Gemini", "双子座"},
    {"cancer", "Cancer", "巨蟹座"}, {"leo", "Leo", "狮子座"},       {"virgo", "Virgo", "处女座"},
    {"libra", "Libra", "天秤座"},   {"scorpio", "Scorpio", "天蝎座"},
};

// The centre solid of each constellation's levels.
const int kCentreTypes[] = {0, 6, 3, 8, 12, 20, 6, 20};

// Clamps t, so results stay between a and b. It also serves falling values: from 0.4 to 0.12 at t
// = 0.5 gives 0.26.
float Lerp(float a, float b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Compares the whole text, so "1:1" and "1:2" are not plain and keep what an earlier step gave
// them.
bool IsPlainSlot(const std::string& slot)
{
    return slot == "1";
}
} // namespace

// The seed is applied here and not in Generate, so a second Generate on the same object carries on
// the random sequence.
LevelGenerator::LevelGenerator(const GeneratorKnobs& knobs) : knobs_(knobs), random_(knobs.seed)
{
}

int LevelGenerator::IntroLevel(Feature feature) const
{
    switch (feature)
    {
    case Unbreakable: return knobs_.introUnbreakable;
    case GoldArcs: return knobs_.introGoldArcs;
    case ColourCycle: return knobs_.introColourCycle;
    case Fading: return knobs_.introFading;
    case Boost: return knobs_.introBoost;
    case Veer: return knobs_.introVeer;
    case Polygon: return knobs_.introPolygon;
    case Expand: return knobs_.introExpand;
    case Polyhedron: return knobs_.introPolyhedron;
    case Nested: return knobs_.introNested;
    // 1 << 20 is about a million, beyond the reach of the level indices, so a value without a case
    // gets a chance of 0 in FeatureChance.
    default: return 1 << 20;
    }
}

// Maps a level index to 0..1. With 120 levels, index 59 ends a constellation and gives 59/119 +
// 0.03 = 0.526, while index 60 opens the next and gives 60/119 - 0.03 = 0.474, so difficulty dips
// between constellations.
float LevelGenerator::Difficulty(int level) const
{
    int total = knobs_.constellations * knobs_.levelsPerConstellation;
    float t = static_cast<float>(level) / static_cast<float>(std::max(1, total - 1));
    int position = level % knobs_.levelsPerConstellation;
    // A small lift on each constellation's last level and a breather on its first.
    if (position == knobs_.levelsPerConstellation - 1)
    {
        t += 0.03f;
    }
    else if (position == 0 && level > 0)
    {
        t -= 0.03f;
    }
    return std::clamp(t, 0.0f, 1.0f);
}

// Zero before the introduction, certain on it, then a climb to the last level. For an introduction
// at 2 and level 60 of 120, `along` is 58/117, about 0.5, and the chance about 0.42.
float LevelGenerator::FeatureChance(Feature feature, int level) const
{
    int intro = IntroLevel(feature);
    if (level < intro)
    {
        return 0.0f;
    }
    if (level == intro)
    {
        return 1.0f;
    }
    int total = knobs_.constellations * knobs_.levelsPerConstellation;
    float along = static_cast<float>(level - intro) / static_cast<float>(std::max(1, total - 1 - intro));
    return Lerp(knobs_.featureChanceStart, knobs_.featureChanceEnd, along);
}

float LevelGenerator::LateShare(float t, float from)
{
    return std::clamp((t - from) / std::max(1e-3f, 1.0f - from), 0.0f, 1.0f);
}

int LevelGenerator::StageCount(int level)
{
    // Level 2's fixed three-star score of 300 needs room to be earned.
    if (level == 1)
    {
        return 3;
    }
    // The tests run from low to high, so each one can rely on the earlier bounds. With the default
    // knobs, indices 2 to 5 give 2 stages, 6 to 29 give 2 or 3, 30 to 74 give 3, and later ones 3
    // or 4.
    if (level < knobs_.stages3From)
    {
        return 2;
    }
    if (level < knobs_.stages3Always)
    {
        return random_.Int(2, 3);
    }
    if (level < knobs_.stages4From)
    {
        return 3;
    }
    // Four is the ceiling, because PlannedLevel has four stage columns to fill.
    return random_.Int(3, 4);
}

int LevelGenerator::RingCount(int level, int stage, int stages)
{
    // The first bound that reaches the level wins, so maxRingsUpTo must ascend. A level beyond the
    // last bound keeps the last value.
    int most = knobs_.maxRingsValue.back();
    for (std::size_t i = 0; i < knobs_.maxRingsUpTo.size(); ++i)
    {
        if (level <= knobs_.maxRingsUpTo[i])
        {
            most = knobs_.maxRingsValue[i];
            break;
        }
    }
    int fewest = level >= knobs_.minRingsFrom3 ? 3 : (level >= knobs_.minRingsFrom2 ? 2 : 1);
    if (level == 1)
    {
        return 2;
    }
    // Later stages of a level hold more rings than its first.
    float along = stages > 1 ? static_cast<float>(stage - 1) / static_cast<float>(stages - 1) : 1.0f;
    // At index 40 the range is 2 to 4 rings, so three stages get 2, 3 and 4 before the random
    // nudge. A level's only stage gets the full number.
    int rings = fewest + static_cast<int>(std::lround(along * static_cast<float>(most - fewest)));
    if (random_.Chance(0.3f))
    {
        rings += random_.Chance(0.5f) ? 1 : -1;
    }
    // Keeps the nudge within the level's range. std::clamp needs fewest <= most, so the
    // minimum-ring knobs must not overtake the maxRings table.
    return std::clamp(rings, fewest, most);
}

// The comma goes in front of every piece but the first, so an empty list gives an empty string.
std::string LevelGenerator::Join(const std::vector<std::string>& slots)
{
    std::string text;
    for (const std::string& slot : slots)
    {
        text += (text.empty() ? "" : ",") + slot;
    }
    return text;
}

int LevelGenerator::AddRow(CircleData row)
{
    // Read before the row is moved away. The id is returned so callers can store it in a stage
    // column or a nested slot.
    int id = row.id;
    out_.smallLevels.dataMaps.push_back(std::move(row));
    return id;
}

int LevelGenerator::SlotCount(const StagePlan& plan, int ring, ShapeTypeEnum shape)
{
    if (shape == ShapeTypeEnum::Polygon)
    {
        int fewest = RingSlotLimits::MinPolygonSides(ring);
        return fewest + random_.Int(0, 2);
    }
    if (shape == ShapeTypeEnum::Polyhedron)
    {
        return random_.Pick(std::vector<int>{4, 5, 6, 6, 8});
    }
    // One list per ring, innermost first, so a circular stage can have five rings at the most;
    // raising maxRingsValue needs another list. Sizes listed twice come up more often.
    static const std::vector<int> choices[] = {{3, 4, 4, 5, 6}, {4, 5, 6, 6, 8}, {6, 6, 8, 9, 10}, {8, 8, 9, 10, 12}, {9, 10, 10, 12, 14}};
    const std::vector<int>& options = choices[ring - 1];
    // Early levels keep to the first, larger arcs.
    int last = std::clamp(static_cast<int>(std::lround(plan.t * 6.0f)) + 2, 2, static_cast<int>(options.size()));
    int slots = options[static_cast<std::size_t>(random_.Int(0, last - 1))];
    return std::min(slots, RingSlotLimits::MaxSlots(shape, ring));
}

// Starts with all slots plain, cuts the gaps, then deals special kinds to the remaining slots in
// shuffled order. `next` runs through that order once, so no slot is handed out twice.
std::vector<std::string> LevelGenerator::RingSlots(const StagePlan& plan, int slots, bool outermost)
{
    std::vector<std::string> out(static_cast<std::size_t>(slots), "1");
    float gapShare = plan.bonus ? 0.15f : Lerp(knobs_.gapShareFirst, knobs_.gapShareLast, plan.t);
    int gaps = static_cast<int>(std::lround(static_cast<float>(slots) * gapShare));
    if (outermost && plan.t < 0.3f)
    {
        gaps = std::max(gaps, 1);
    }
    // Leaves at least one slot that is not a gap.
    gaps = std::clamp(gaps, 0, slots - 1);
    // Gaps are spread round the ring rather than bunched.
    int offset = random_.Int(0, slots - 1);
    for (int i = 0; i < gaps; ++i)
    {
        // Ten slots, three gaps and offset 8 give slots 8, 1 and 4: the steps 0, 3 and 6 come from
        // integer division and the modulo wraps them round. As gaps stay below slots, no two land
        // on the same slot.
        out[static_cast<std::size_t>((offset + i * slots / gaps) % slots)] = "-1";
    }
    std::vector<std::size_t> free;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        if (IsPlainSlot(out[i]))
        {
            free.push_back(i);
        }
    }
    random_.Shuffle(free);
    std::size_t next = 0;
    if (plan.use[Unbreakable])
    {
        const float last = outermost ? knobs_.unbreakableOuterShareLast : knobs_.unbreakableShareLast;
        int wanted = static_cast<int>(std::lround(static_cast<float>(slots) * Lerp(knobs_.unbreakableShareFirst, last, plan.t)));
        // A third of the ring stays open or breakable, so its openings come round often enough to align.
        const int keep = std::max(1, slots / 3);
        // Six slots on the outermost ring at t = 1: the share asks for lround(3.6) = 4, but one
        // slot is a gap and two must be kept, so 5 - 2 = 3 are made unbreakable. At least one is
        // placed whenever there is room.
        wanted = std::clamp(std::max(wanted, 1), 0, std::max(0, static_cast<int>(free.size()) - keep));
        for (int i = 0; i < wanted; ++i)
        {
            out[free[next++]] = "0";
        }
    }
    for (; next < free.size(); ++next)
    {
        std::string& slot = out[free[next]];
        if (plan.bonus)
        {
            // The second draw happens after the first fails: 35 % become "2", a quarter of the
            // other 65 % (about 16 %) become "4", and the rest stay plain.
            slot = random_.Chance(0.35f) ? "2" : (random_.Chance(0.25f) ? "4" : "1");
            continue;
        }
        // The chain gives earlier kinds precedence, so later chances apply to what is left. With
        // all three features on, 25 % of the slots cycle, 22.5 % fade, about 2 % are gold and
        // about 6 % colour arcs. A feature that is off takes no draw at all.
        if (plan.use[ColourCycle] && random_.Chance(knobs_.colourCycleChance))
        {
            slot = random_.Pick(std::vector<std::string>{"1:2", "0:2", "2:2"});
        }
        else if (plan.use[Fading] && random_.Chance(knobs_.fadingChance))
        {
            slot = random_.Chance(0.8f) ? "1:1" : "2:1";
        }
        else if (plan.use[GoldArcs] && random_.Chance(knobs_.goldArcChance))
        {
            slot = "4";
        }
        else if (random_.Chance(knobs_.colourArcChance))
        {
            slot = random_.Chance(0.8f) ? "2" : "5";
        }
    }
    return out;
}

// Adds a one-ring stage to be held by a slot of a solid. Its ids count up from 20001, above the
// stage ids, which reach 10732 with the default knobs; they share one table and must not meet.
int LevelGenerator::AddNestedLevel(float t)
{
    CircleData row;
    row.id = nextNestedId_++;
    row.num = 1;
    std::vector<std::string> slots(static_cast<std::size_t>(random_.Int(3, 5)), "1");
    slots[static_cast<std::size_t>(random_.Int(0, static_cast<int>(slots.size()) - 1))] = "-1";
    if (random_.Chance(0.4f))
    {
        // Keeps the ring's single gap when it happens to be at slot 0.
        slots[0] = slots[0] == "-1" ? "-1" : "2";
    }
    row.c_1_hit = Join(slots);
    row.c_1_speed = std::round(Lerp(knobs_.speedFirst, knobs_.speedLast, t) * random_.Range(1.1f, 1.4f)) *
                    (random_.Chance(0.5f) ? 1.0f : -1.0f);
    return AddRow(std::move(row));
}

int LevelGenerator::AddStage(const StagePlan& plan, int id)
{
    CircleData row;
    row.id = id;
    row.num = plan.rings;
    std::vector<ShapeTypeEnum> shapes(static_cast<std::size_t>(plan.rings), ShapeTypeEnum::Circle);
    // Solids (and the nested stages they hold) go on the outermost ring, polygons further in.
    bool solids = plan.rings >= 2 && (plan.use[Polyhedron] || plan.use[Nested]);
    if (solids)
    {
        shapes.back() = ShapeTypeEnum::Polyhedron;
    }
    if (plan.use[Polygon] && plan.rings >= 2)
    {
        // The outermost ring is taken when there is a solid, so a polygon then needs a third ring;
        // 0 means none fits. Ring 1 is not used for polygons.
        int ring = solids ? (plan.rings >= 3 ? random_.Int(2, plan.rings - 1) : 0) : random_.Int(2, plan.rings);
        if (ring >= 2)
        {
            shapes[static_cast<std::size_t>(ring - 1)] = ShapeTypeEnum::Polygon;
        }
    }
    float base = Lerp(knobs_.speedFirst, knobs_.speedLast, plan.t) * (plan.bonus ? 0.8f : 1.0f);
    std::vector<float> speeds;
    for (int k = 1; k <= plan.rings; ++k)
    {
        // Inner rings turn faster before the jitter: the factor is 1.09 for ring 1 and 0.85 for
        // ring 5.
        float speed = std::round(base * (1.15f - 0.06f * static_cast<float>(k)) *
                                 (1.0f + knobs_.speedJitter * random_.Range(-1.0f, 1.0f)));
        // Raising a speed past one ring can bring it close to another, so all are checked again
        // until a pass changes nothing. With 40 and 50 taken and a gap of 7, a speed of 38 goes to
        // 45, 52 and then 59. It ends because the speed only rises, which needs a gap above zero.
        for (bool clash = true; clash;)
        {
            clash = false;
            for (float other : speeds)
            {
                if (std::fabs(other - speed) < knobs_.minSpeedGap)
                {
                    speed += knobs_.minSpeedGap;
                    clash = true;
                }
            }
        }
        speeds.push_back(speed);
    }
    // 0 matches no ring, as rings count from 1.
    int boostRing = plan.use[Boost] ? random_.Int(1, plan.rings) : 0;
    bool forcedDone = plan.introduced < 0;
    for (int k = 1; k <= plan.rings; ++k)
    {
        ShapeTypeEnum shape = shapes[static_cast<std::size_t>(k - 1)];
        int slots = SlotCount(plan, k, shape);
        std::vector<std::string> ring = RingSlots(plan, slots, k == plan.rings);
        if (shape == ShapeTypeEnum::Polyhedron && plan.use[Nested])
        {
            int nested = 0;
            int wanted = plan.t > 0.7f ? 2 : 1;
            for (std::string& slot : ring)
            {
                // Takes over plain and unbreakable slots, leaving gaps and special arcs alone. If
                // too few qualify, the ring holds fewer nested stages than wanted.
                if (nested < wanted && (IsPlainSlot(slot) || slot == "0"))
                {
                    slot = "3:" + std::to_string(AddNestedLevel(plan.t));
                    ++nested;
                }
            }
        }
        // An introduced slot feature shows in every stage of its first level.
        if (!forcedDone && shape == ShapeTypeEnum::Circle)
        {
            const char* shown = nullptr;
            switch (plan.introduced)
            {
            case Unbreakable: shown = "0"; break;
            case GoldArcs: shown = "4"; break;
            case ColourCycle: shown = "1:2"; break;
            case Fading: shown = "1:1"; break;
            // The feature being introduced is not a slot kind, so there is nothing to place in the
            // ring.
            default: forcedDone = true; break;
            }
            if (shown != nullptr)
            {
                for (std::string& slot : ring)
                {
                    if (slot == shown)
                    {
                        forcedDone = true;
                    }
                }
                auto plain = std::find(ring.begin(), ring.end(), "1");
                // Steps in when the random draws left the feature out, and then on a ring with a
                // second plain slot, so one plain slot remains. Otherwise the next circular ring
                // gets its turn.
                if (!forcedDone && plain != ring.end() && std::count(ring.begin(), ring.end(), "1") > 1)
                {
                    *plain = shown;
                    forcedDone = true;
                }
            }
        }
        row.Hit(k) = Join(ring);
        row.Shape(k) = static_cast<int>(shape);
        // The sign is added after the speeds were spaced, so minSpeedGap holds for their sizes.
        // Ring 1 is the one that may turn backwards.
        row.RingSpeed(k) = speeds[static_cast<std::size_t>(k - 1)] * (k == 1 && random_.Chance(0.5f) ? -1.0f : 1.0f);
        // Rounded to one decimal, so 1.73 is stored as 1.7; a factor of 1 leaves the speed as it
        // is.
        row.SpeedAdd(k) = k == boostRing ? std::round(random_.Range(knobs_.boostMin, knobs_.boostMax) * 10.0f) / 10.0f : 1.0f;
        row.RotationY(k) = plan.t > 0.2f && random_.Chance(knobs_.flipChance) ? 180 : 0;
    }
    return AddRow(std::move(row));
}

// Counts the arcs that can break in the rows already in out_, turns them into balls and adds the
// fixed parts. Each stage named by the level must have been added before, since its row is used
// without a null check. Counting stops at the first empty stage column.
int LevelGenerator::StockFor(const NewLevelValue& level, float t, int slack) const
{
    float arcs = 0.0f;
    int stages = 0;
    for (int k = 1; k <= NewLevelValue::kMaxStages && level.SmallLevel(k) > 0; ++k)
    {
        ++stages;
        const CircleData* row = out_.smallLevels.GetValueById(level.SmallLevel(k));
        for (const OneCircleData& ring : row->AllCircle())
        {
            for (const ArcItemData& slot : ring.HitState)
            {
                // A colour arc counts even with hitNum 0, while other kinds need at least one hit.
                // An arc counts once, however many hits it takes.
                bool breaks = slot.arcType == ArcTypeEnum::Color ? slot.hitNum >= 0 : slot.hitNum > 0;
                // The slot holding a nested stage adds nothing itself; the breakable arcs inside
                // it count instead, one level deep.
                if (slot.arcType == ArcTypeEnum::Level)
                {
                    if (const CircleData* nested = out_.smallLevels.GetValueById(slot.levelId))
                    {
                        for (const OneCircleData& inner : nested->AllCircle())
                        {
                            for (const ArcItemData& arc : inner.HitState)
                            {
                                arcs += arc.hitNum > 0 ? 1.0f : 0.0f;
                            }
                        }
                    }
                }
                else if (breaks)
                {
                    arcs += 1.0f;
                }
            }
        }
    }
    // At t = 1 this is 0.57 * (1 - 0.2) = 0.456 balls per arc, so 40 arcs in 3 stages with a slack
    // of 2 give 19 + 6 + 2 = 27.
    const float perArc =
        Lerp(knobs_.stockPerArcFirst, knobs_.stockPerArcLast, t) * (1.0f - knobs_.stockLateCut * LateShare(t, knobs_.stockLateFrom));
    return static_cast<int>(std::ceil(arcs * perArc)) + stages * knobs_.stockPerStage + slack;
}

// Written out by hand and free of random draws, so editing it leaves the random sequence for the
// later levels as it is.
NewLevelValue LevelGenerator::TutorialLevel()
{
    // Stage 1 teaches firing (steps 3, 1, 2), stage 2 the launcher and the progress (steps 5, 4), stage 3
    // the power bar and the ball-paying arcs (steps 6, 7): it needs a colour arc of the plain kind.
    const std::vector<std::vector<std::pair<std::string, float>>> stages = {
        {{"1,1,-1,1,1,-1", 30.0f}},
        {{"1,-1,1,-1", 36.0f}, {"1,1,-1,1,1,-1", 26.0f}},
        {{"1,2,-1,1,2,-1", 34.0f}, {"1,1,2,-1,1,1,2,-1", 24.0f}},
    };
    NewLevelValue level;
    level.id = 1;
    level.center_type = kCentreTypes[0];
    int* columns[] = {&level.small_level_1, &level.small_level_2, &level.small_level_3, &level.small_level_4};
    for (std::size_t s = 0; s < stages.size(); ++s)
    {
        CircleData row;
        row.id = 10 + static_cast<int>(s) + 1; // stage s of big level id is id * 10 + s
        row.num = static_cast<int>(stages[s].size());
        for (int k = 1; k <= row.num; ++k)
        {
            row.Hit(k) = stages[s][static_cast<std::size_t>(k - 1)].first;
            row.RingSpeed(k) = stages[s][static_cast<std::size_t>(k - 1)].second;
        }
        *columns[s] = AddRow(std::move(row));
    }
    level.bullet = StockFor(level, 0.0f, knobs_.tutorialStockSlack);
    return level;
}

// Picks the features and ring count of each stage, has AddStage build it, then notes which stages
// veer and which swap rings. A stage's rings are settled before AddStage, because the shapes
// depend on them.
NewLevelValue LevelGenerator::PlannedLevel(int id, int level, int centreType)
{
    NewLevelValue big;
    big.id = id;
    big.center_type = centreType;
    int stages = StageCount(level);
    int introduced = -1;
    for (int f = 0; f < kFeatureCount; ++f)
    {
        // If two features are set to the same level, the later one in the enum is introduced and
        // the other gets no level of its own.
        if (IntroLevel(static_cast<Feature>(f)) == level)
        {
            introduced = f;
        }
    }
    std::vector<int> veer;
    std::vector<std::string> expand;
    int* columns[] = {&big.small_level_1, &big.small_level_2, &big.small_level_3, &big.small_level_4};
    for (int s = 1; s <= stages; ++s)
    {
        StagePlan plan;
        plan.t = Difficulty(level);
        plan.introduced = introduced;
        plan.rings = RingCount(level, s, stages);
        for (int f = 0; f < kFeatureCount; ++f)
        {
            // The level that introduces a feature shows it alone.
            plan.use[static_cast<std::size_t>(f)] =
                introduced >= 0 ? f == introduced : random_.Chance(FeatureChance(static_cast<Feature>(f), level));
        }
        // Combinations grow with the difficulty: a stage holds only so many features at once.
        std::vector<int> used;
        for (int f = 0; f < kFeatureCount; ++f)
        {
            if (plan.use[static_cast<std::size_t>(f)])
            {
                used.push_back(f);
            }
        }
        // Shuffled so that the cap below drops features at random instead of cutting those last in
        // the enum.
        random_.Shuffle(used);
        // At t = 0.4 this is 1 + 2 = 3 features, at t = 1 it is 6.
        std::size_t cap = 1 + static_cast<std::size_t>(std::lround(plan.t * knobs_.featureCapGrowth));
        for (std::size_t i = cap; i < used.size(); ++i)
        {
            plan.use[static_cast<std::size_t>(used[i])] = false;
        }
        // Past its first levels every stage holds unbreakable arcs, on top of its other features: they
        // are what an aimed shot passes and a blind one loses its ball on.
        if (introduced < 0 && level >= knobs_.unbreakableEveryStageFrom)
        {
            plan.use[Unbreakable] = true;
        }
        bool needsTwoRings = plan.use[Polygon] || plan.use[Polyhedron] || plan.use[Nested] || plan.use[Expand];
        if (needsTwoRings)
        {
            plan.rings = std::max(plan.rings, 2);
        }
        if (introduced >= 0)
        {
            // An introduction gets one ring fewer than usual and three at most, but keeps the two
            // that its feature may need.
            plan.rings = std::clamp(plan.rings - 1, needsTwoRings ? 2 : 1, 3);
        }
        *columns[s - 1] = AddStage(plan, id * 10 + s);
        const CircleData* row = out_.smallLevels.GetValueById(*columns[s - 1]);
        if (plan.use[Veer])
        {
            veer.push_back(s);
        }
        // Rings of solids (and the stages nested in them) keep their radius: two rings swap only among
        // the round and polygon rings inside them.
        const int swappable = row->Shape(row->num) == static_cast<int>(ShapeTypeEnum::Polyhedron) ? row->num - 1 : row->num;
        // A two-ring stage with a solid has one swappable ring, so it gets no swap even though
        // Expand is on.
        if (plan.use[Expand] && swappable >= 2)
        {
            int a = random_.Int(1, swappable - 1);
            int b = plan.t > 0.6f && a + 2 <= swappable && random_.Chance(0.5f) ? a + 2 : a + 1;
            // "2:1&3" means rings 1 and 3 of stage 2. Skipping over a ring is possible above t =
            // 0.6, when there is one to skip.
            expand.push_back(std::to_string(s) + ":" + std::to_string(a) + "&" + std::to_string(b));
        }
    }
    for (int v : veer)
    {
        big.veer += (big.veer.empty() ? "" : ",") + std::to_string(v);
    }
    big.expand = Join(expand);
    const float t = Difficulty(level);
    // The slack falls from 3 to 2 and is rounded, so it is 3 up to t = 0.5 and 2 after that.
    big.bullet = StockFor(big, t, static_cast<int>(std::lround(Lerp(knobs_.stockSlackFirst, knobs_.stockSlackLast, t))));
    return big;
}

// Takes its difficulty from the first level of its constellation. The first four constellations
// get one stage and the others two; rings go 2, 3, 4, with a step up every three constellations.
NewLevelValue LevelGenerator::BonusLevel(int id, int constellation, int centreType)
{
    NewLevelValue big;
    big.id = id;
    big.center_type = centreType;
    float t = Difficulty(constellation * knobs_.levelsPerConstellation);
    int stages = constellation < 4 ? 1 : 2;
    int* columns[] = {&big.small_level_1, &big.small_level_2};
    for (int s = 1; s <= stages; ++s)
    {
        StagePlan plan;
        plan.t = t;
        plan.bonus = true;
        plan.rings = std::clamp(2 + constellation / 3, 2, 4);
        *columns[s - 1] = AddStage(plan, id * 10 + s);
    }
    // Uses t = 0 for the stock whatever the constellation, so the balls per arc stay at the
    // generous first-level value.
    big.bullet = StockFor(big, 0.0f, knobs_.bonusStockSlack);
    return big;
}

GeneratedLevels LevelGenerator::Generate()
{
    // Clears the tables and the nested ids of an earlier call, so ids do not repeat within the
    // result.
    out_ = GeneratedLevels();
    nextNestedId_ = 20001;
    for (int c = 0; c < knobs_.constellations; ++c)
    {
        ConstellationValue group;
        group.id = c + 1;
        const ConstellationName& name = kNames[c % 8];
        group.name_CN = name.cn;
        group.name_EN = name.en;
        group.icon = name.icon;
        group.effect = "";
        group.model = "";
        // The first constellation is open from the start; the next ones need 15, 18, 21 and so on,
        // up to 33 for the eighth.
        group.unlockNum = c == 0 ? 0 : knobs_.unlockFirst + knobs_.unlockStep * (c - 1);
        int centreType = kCentreTypes[c % 8];
        for (int p = 0; p < knobs_.levelsPerConstellation; ++p)
        {
            int level = c * knobs_.levelsPerConstellation + p;
            int id = level + 1;
            NewLevelValue big = level == 0 ? TutorialLevel() : PlannedLevel(id, level, centreType);
            // The first two levels are left out whatever goldCentreAt holds; from the third on,
            // the position within the constellation decides.
            big.gold_center = level >= 2 && std::find(knobs_.goldCentreAt.begin(), knobs_.goldCentreAt.end(), p) !=
                                                    knobs_.goldCentreAt.end()
                                  ? 1
                                  : 0;
            group.levelID += (group.levelID.empty() ? "" : ",") + std::to_string(id);
            out_.bigLevels.dataMaps.push_back(std::move(big));
        }
        for (int b = 1; b <= knobs_.bonusPerConstellation; ++b)
        {
            // Gives 1001 to 1003 for the first constellation and 1011 to 1013 for the second. Ids
            // stay unique with up to 10 bonus levels per constellation and up to 1000 ordinary
            // levels.
            int id = 1000 + c * 10 + b;
            out_.bigLevels.dataMaps.push_back(BonusLevel(id, c, centreType));
            group.specialLv += (group.specialLv.empty() ? "" : ",") + std::to_string(id);
        }
        // Added last, because the loops above fill its lists of level ids and the group is moved
        // from here.
        out_.constellations.dataMaps.push_back(std::move(group));
    }
    return out_;
}
