/*
 * Checks how the log limits repeated lines. LogCapture sees the lines that are actually written,
 * so its counts show which repeats were held back, while the last test reads the log file for the
 * totals written when it is closed. Lines are grouped by kind, and a differing number inside the
 * text does not make a new kind.
 */
#include "engine/core/Log.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

struct FloodCase
{
    const char* name;
    LogLevel level;
    int lines;
    bool numbered; // each line carries its own number
    int written;   // lines a watcher sees
    const char* lastSeen;
};

class LogFloodTest : public ::testing::TestWithParam<FloodCase>
{
};

// A hostile table can make one bad row log a million times; the log keeps the first few lines of a
// kind and counts the rest.
TEST_P(LogFloodTest, RepeatsOfOneKindAreCountedAfterTheFirstFew)
{
    const FloodCase& c = GetParam();
    LogCapture log;
    // Starts at 1 so that a row's number equals its place in the count: the summary at 1000 must
    // quote row 1000.
    for (int i = 1; i <= c.lines; ++i)
    {
        Log::Write(c.level,
                   c.numbered ? "row " + std::to_string(i) + " has no id" : std::string("row has no id"));
    }
    EXPECT_EQ(log.Count(c.level), c.written) << log.Text();
    EXPECT_TRUE(log.Contains(c.lastSeen)) << log.Text();
}

// The first five lines are written, then one summary at each power of ten. So 20000 errors give 5
// plus those at 10, 100, 1000 and 10000, which is 9, and 1000 warnings give 5 plus 3, which is 8.
// Info lines are not limited.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogFloodTest,
    ::testing::Values(FloodCase{"FewErrors", LogLevel::Error, 4, false, 4, "row has no id"},
                      FloodCase{"FifthSaysTheRestAreCounted", LogLevel::Error, 5, false, 5,
                                "row has no id (further lines like this one are counted, not written)"},
                      FloodCase{"TwentyThousandErrors", LogLevel::Error, 20000, false, 9,
                                "10000 lines like this one so far: row has no id"},
                      FloodCase{"NumberedWarnings", LogLevel::Warning, 1000, true, 8,
                                "1000 lines like this one so far: row 1000 has no id"},
                      FloodCase{"InfoLinesAllStay", LogLevel::Info, 300, false, 300, "row has no id"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogFlood, KindsAreCountedApartAndTheEndOfTheRunSaysHowManyCameInAll)
{
    TempFolder folder;
    ASSERT_TRUE(Log::OpenFile(folder.Path()));
    LogCapture log;
    for (int i = 0; i < 12; ++i)
    {
        Log::Error("Sprite not found: Image/skin_01");
        Log::Warning("Mesh not found: Cone");
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 6) << "five, and the summary at ten";
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
    // The totals are written on closing, so this must come before the file is read. They count all
    // 12 lines, not just the 6 written.
    Log::CloseFile();

    std::ifstream in(folder / "ringshot.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("12 lines like this one in all: Sprite not found: Image/skin_01"),
              std::string::npos)
        << text.str();
    EXPECT_NE(text.str().find("12 lines like this one in all: Mesh not found: Cone"), std::string::npos);
}
} // namespace
