/*
 * Checks that FormatList puts arguments in place of numbered placeholders and leaves malformed
 * ones as they were written, and that Format turns typed arguments into text first. A table covers
 * the short forms, and a long generated text covers many unclosed braces.
 */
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

// Doubled braces stand for single ones, so {{0}} gives {0} and {{{0}}} gives {x}. An index with no
// argument, or one too large for an int, leaves the placeholder as text. Whatever follows a colon
// is dropped: {0:D2} with 7 gives 7, not 07. An unfinished placeholder does not swallow the next
// one, so {0{1}} gives {0y}.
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
                                           FormatCase{"{99999999999}", {"x"}, "{99999999999}"},
                                           FormatCase{"{12345}", {"x"}, "{12345}"},
                                           FormatCase{"{0x}", {"x"}, "{0x}"},
                                           FormatCase{"{0:a:b}", {"x"}, "x"},
                                           FormatCase{"{a{0}", {"x"}, "{ax"},
                                           FormatCase{"{0{1}}", {"x", "y"}, "{0y}"},
                                           FormatCase{"{{{0}}}", {"x"}, "{x}"},
                                           FormatCase{"}{0}{", {"x"}, "}x{"},
                                           FormatCase{"{ {1} {0} {", {"x", "y"}, "{ y x {"}));

// Texts come from tables of any size: many open braces with a close far behind (or none) are
// still one pass, and every placeholder among them is replaced.
TEST(Format, ALongTextOfOpenBracesKeepsEveryCharacterAndItsPlaceholders)
{
    std::string text;
    std::string expected;
    for (int i = 0; i < 20000; ++i)
    {
        // Of the 20000 pieces, 20 are placeholders, at 0, 1000 and so on up to 19000; the rest are
        // braces that never close.
        text += i % 1000 == 0 ? "{0}" : "{a";
        expected += i % 1000 == 0 ? "x" : "{a";
    }
    EXPECT_EQ(engine::FormatList(text, {"x"}), expected);
    EXPECT_EQ(engine::FormatList(text + "}", {"x"}), expected + "}");
}

TEST(Format, ConvertsArgumentsToText)
{
    // A bool is written with a capital letter, as True.
    EXPECT_EQ(engine::Format("{0}/{1}/{2}", 3, std::string("s"), true), "3/s/True");
}
} // namespace
