#include "engine/core/Format.h"

#include <gtest/gtest.h>

namespace
{
struct FormatCase
{
    const char* format;
    std::vector<std::string> arguments;
    const char* expected;
};

class FormatListTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatListTest, ReplacesOnlyWellFormedPlaceholders)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(engine::FormatList(c.format, c.arguments), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatListTest,
                         ::testing::Values(FormatCase{"{0}_{1}", {"a", "b"}, "a_b"},
                                           FormatCase{"+{0}", {"5"}, "+5"},
                                           FormatCase{"{1}{0}", {"x", "y"}, "yx"},
                                           FormatCase{"{2}", {"x"}, "{2}"},
                                           FormatCase{"{", {}, "{"},
                                           FormatCase{"}", {}, "}"},
                                           FormatCase{"{a}", {"x"}, "{a}"},
                                           FormatCase{"{}", {"x"}, "{}"},
                                           FormatCase{"{{0}}", {"x"}, "{0}"},
                                           FormatCase{"{0:D2}", {"7"}, "7"},
                                           FormatCase{"{99999999999}", {"x"}, "{99999999999}"}));

TEST(Format, ConvertsArgumentsToText)
{
    EXPECT_EQ(engine::Format("{0}/{1}/{2}", 3, std::string("s"), true), "3/s/True");
}
} // namespace
