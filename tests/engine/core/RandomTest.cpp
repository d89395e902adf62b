/*
 * Checks that Random repeats its sequence for a given seed and keeps to half-open ranges for ints
 * and floats. The generator is shared static state, so each test seeds it before drawing.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using engine::Random;

TEST(RandomTest, TheSameSeedGivesTheSameSequence)
{
    auto draw = [] {
        std::vector<int> values;
        for (int i = 0; i < 32; ++i)
        {
            values.push_back(Random::Range(0, 1000));
        }
        return values;
    };
    Random::Seed(42);
    const auto first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    Random::Seed(43);
    EXPECT_NE(draw(), first);
}

TEST(RandomTest, RangesKeepTheirBounds)
{
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
    {
        const int value = Random::Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3); // the upper bound is excluded
        seen.insert(value);
        const float real = Random::Range(1.5f, 2.0f);
        ASSERT_GE(real, 1.5f);
        ASSERT_LT(real, 2.0f);
        const float unit = Random::Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
    }
    // With 2000 draws over five values, missing one by chance is practically impossible, so this
    // shows that both ends are reachable.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // Empty and reversed ranges give their lower end.
    EXPECT_EQ(Random::Range(5, 5), 5);
    // For a reversed range the result is the first argument, 5, not the smaller 1.
    EXPECT_EQ(Random::Range(5, 1), 5);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
    // The full int range neither overflows nor leaves it.
    for (int i = 0; i < 100; ++i)
    {
        // The width of this range is 4294967295, which does not fit in a signed 32-bit int.
        const int wide = Random::Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(wide, INT32_MAX);
    }
}
