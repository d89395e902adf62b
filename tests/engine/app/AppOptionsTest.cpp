/*
 * Passes argument lists straight to AppOptions::Parse, without a process or a window. One
 * parameterised test separates accepted command lines from refused ones and looks for a telling
 * part of the error text. A second test gives nearly every option at once and checks that each
 * value arrives in its own field with the right type.
 */
#include "engine/app/AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::AppOptions;

namespace
{
struct ParseCase
{
    std::vector<std::string> args;
    bool ok;
    // Matched as a substring, so the full wording may change as long as this part stays. It is not
    // looked at for accepted lines.
    const char* errorPart; // for refused command lines
};

class AppOptionsParse : public testing::TestWithParam<ParseCase>
{
};

TEST_P(AppOptionsParse, AcceptsOrRefuses)
{
    const ParseCase& c = GetParam();
    std::string error;
    const auto options = AppOptions::Parse(c.args, error);
    EXPECT_EQ(options.has_value(), c.ok) << error;
    if (!c.ok)
    {
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

// Both "--name value" and "--name=value" are accepted. An option in the place of a value is not
// swallowed, so "--frames --headless" reports a missing value. Numbers must be used up entirely,
// which refuses "12x", and the 23-digit seed is refused for not fitting in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppOptionsParse,
    testing::Values(ParseCase{{}, true, ""}, ParseCase{{"--headless", "--frames", "600"}, true, ""},
                    ParseCase{{"--frames=10", "--seed=0", "--lang=zh"}, true, ""},
                    ParseCase{{"--bogus"}, false, "unknown option --bogus"},
                    ParseCase{{"frames"}, false, "unknown option"},
                    ParseCase{{"--frames"}, false, "needs a value"},
                    ParseCase{{"--frames", "--headless"}, false, "needs a value"},
                    ParseCase{{"--frames", "ten"}, false, "--frames"},
                    ParseCase{{"--frames", "0"}, false, "at least 1"},
                    ParseCase{{"--frames", "-5"}, false, "--frames"},
                    ParseCase{{"--frames", "12x"}, false, "--frames"},
                    ParseCase{{"--seed", "99999999999999999999999"}, false, "--seed"},
                    ParseCase{{"--lang", "fr"}, false, "en or zh"},
                    ParseCase{{"--log-level", "debug"}, false, "info, warning or error"},
                    ParseCase{{"--headless=yes"}, false, "no value"},
                    ParseCase{{"--assets="}, false, "needs a value"},
                    ParseCase{{"--seed", "1", "--seed", "2"}, false, "twice"}));

TEST(AppOptionsTest, ValuesLandInTheirFields)
{
    std::string error;
    // The seed is 2^64 - 1, the largest unsigned 64-bit value. It would be lost if parsing went
    // through a signed or floating-point type.
    const auto options = AppOptions::Parse({"--assets", "a", "--data-dir", "d", "--lang", "en", "--seed",
                                            "18446744073709551615", "--headless", "--frames", "3", "--input",
                                            "i.jsonl", "--screenshot", "s.png", "--host", "h.json", "--log-level",
                                            "warning"},
                                           error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->assets, "a");
    EXPECT_EQ(options->dataDir, "d");
    EXPECT_EQ(options->lang, "en");
    EXPECT_EQ(options->seed, 18446744073709551615ull);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 3u);
    EXPECT_EQ(options->inputFile, "i.jsonl");
    EXPECT_EQ(options->screenshot, "s.png");
    EXPECT_EQ(options->hostFile, "h.json");
    EXPECT_EQ(options->logLevel, engine::LogLevel::Warning);
    EXPECT_FALSE(options->help);
}

} // namespace
