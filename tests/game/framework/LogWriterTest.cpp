/*
 * Checks the log file writer and the static logger in front of it by writing lines into a
 * temporary folder and reading the files back. LogCapture records what reaches the engine log, so
 * a test can tell the echo of a line from the line in the file. Fixed clocks decide the file names
 * where the date matters. Lines may still be held by a writer, so a test flushes, releases or
 * destroys it before it reads the file.
 */
#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "framework/LogWriter.h"
#include "framework/LoggerHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace Talvi::Util;
using Clock = std::chrono::system_clock;

// Counts back to the offsets std::tm uses: years from 1900 and months from 0. A tm_isdst of -1
// lets mktime work out whether summer time applies, so the local hour comes out as given.
Clock::time_point LocalMoment(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&local));
}

// Blank lines are kept as empty strings, which the tests of error lines rely on. A file that
// cannot be opened gives an empty list.
std::vector<std::string> Lines(const std::string& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

TEST(LogWriter, WritersOfOneDayShareItsFileAndKeepItAfterMidnight)
{
    TempFolder folder;
    Clock::time_point now = LocalMoment(2026, 12, 31, 23, 59, 59);
    // The clock reads now by reference, so moving now on also moves the time of writers that
    // already exist.
    const WallClock clock = [&] { return now; };

    LogWriter first(folder / "log", clock);
    EXPECT_EQ(first.FilePath(), folder.Path() + "/log/log_20261231.txt");
    first.WriteLog("one", INFO, false);
    // The time is now 00:00:01 on 1 January 2027, yet "two" is expected in the file of 31
    // December: the name is settled when the writer is made, not at each line.
    now += std::chrono::seconds(2); // past midnight
    first.WriteLog("two", INFO, false);
    // Puts "one" and "two" into the file before the second writer adds "three"; the order checked
    // below depends on it.
    first.Flush();
    {
        // The trailing slash must lead to the same folder, and another hour of the same day to the
        // same file, which is added to and not emptied.
        LogWriter second(folder / "log/", [] { return LocalMoment(2026, 12, 31, 8, 0, 0); });
        second.WriteLog("three", WARNING, false);
    } // a writer going away writes what it still holds
    LogWriter nextDay(folder / "log", clock);
    nextDay.WriteLog("four", INFO, false);
    nextDay.Release();

    EXPECT_EQ(Lines(folder / "log/log_20261231.txt"), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(Lines(folder / "log/log_20270101.txt"), (std::vector<std::string>{"four"}));
}

TEST(LogWriter, EchoesByLevelAndNoneEchoesNothing)
{
    TempFolder folder;
    LogWriter writer(folder.Path());
    engine::LogCapture log;
    // NONE wins over the echo flag: the line goes to the file but not to the engine log.
    writer.Write("quiet", NONE, true);
    writer.Write("said", DEBUG, true);
    writer.Write("careful", WARNING, true);
    writer.Write("bad", EXCEPT, true);
    writer.Write("unechoed", ERROR, false);
    // Only "said" counts here, as a DEBUG line is echoed at the engine's Info level.
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "careful"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad"));
    EXPECT_FALSE(log.Contains("quiet"));
    EXPECT_FALSE(log.Contains("unechoed"));
    writer.Release();
    EXPECT_EQ(Lines(writer.FilePath()), (std::vector<std::string>{"quiet", "said", "careful", "bad", "unechoed"}));
}

TEST(LogWriter, AFullDiskIsReportedOnceAndTheGameGoesOn)
{
    TempFolder folder;
    const Clock::time_point day = LocalMoment(2026, 6, 1, 12, 0, 0);
    // On Linux /dev/full can be opened, but writing to it fails as on a disk with no space left.
    // The link bears the name the writer picks for the fixed day, so the writer opens it as its
    // log file.
    std::filesystem::create_symlink("/dev/full", folder / "log_20260601.txt");
    engine::LogCapture log;
    LogWriter writer(folder.Path(), [&] { return day; });
    ASSERT_TRUE(writer.IsOpen());
    for (int i = 0; i < 3; ++i)
    {
        writer.WriteLog("line " + std::to_string(i), INFO, true);
    }
    writer.Flush();
    // Three lines and a flush fail, but only one error may be logged, or a full disk would flood
    // the game log.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Text();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a line could not be written"));
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 3); // the echo still reaches the game log
}

TEST(LogWriter, AFolderThatCannotBeMadeLeavesAnEchoOnlyWriter)
{
    TempFolder folder;
    // A plain file stands where the parent folder would have to be, so "file/log" cannot be
    // created.
    std::ofstream(folder / "file") << "x";
    engine::LogCapture log;
    LogWriter writer(folder / "file/log");
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be opened"));
    writer.WriteLog("still echoed", WARNING, true);
    writer.Flush();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "still echoed"));
}

class LoggerHelperTest : public ::testing::Test
{
protected:
    // The logger's state is static and outlives a test, so levels, filter and counter are set anew
    // here. The path is taken before the writer is moved into the logger, since the test has no
    // access to it afterwards.
    void SetUp() override
    {
        LoggerHelper::CurrentLogLevels = DEBUG | INFO | WARNING | ERROR | EXCEPT | CRITICAL;
        LoggerHelper::DebugFilterStr.clear();
        LoggerHelper::index = 0;
        auto writer = std::make_unique<LogWriter>(folder.Path());
        file = writer->FilePath();
        LoggerHelper::UseWriter(std::move(writer));
    }
    void TearDown() override
    {
        LoggerHelper::Release();
        LoggerHelper::DebugFilterStr.clear();
    }
    // Releases the logger's writer so that its lines are in the file before reading. Call it once,
    // after the last line is logged; TearDown then releases a second time, which the logger has to
    // accept.
    std::vector<std::string> Written()
    {
        LoggerHelper::Release();
        return Lines(file);
    }
    static bool Ends(const std::string& line, const std::string& tail)
    {
        // The length is compared first because the sizes are unsigned: for a line shorter than the
        // tail the subtraction would wrap round to a huge position.
        return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
    }

    TempFolder folder;
    std::string file;
};

TEST_F(LoggerHelperTest, LinesCarryATimeStampAndTheirLevel)
{
    LoggerHelper::Info("hello");
    LoggerHelper::Debug("counted");
    LoggerHelper::Debug("counted");
    LoggerHelper::Error("broke");
    LoggerHelper::Except(std::runtime_error("outer"), "while loading");
    const auto lines = Written();
    // One line for Info, two for Debug, two for Error with its blank one, and two for Except,
    // whose exception text stands on a line of its own.
    ASSERT_EQ(lines.size(), 7u); // an error line ends with a line break
    // "yyyy-MM-dd HH:mm:ss,fff" then the level's text.
    EXPECT_EQ(lines[0].size(), 23u + std::string(" [INFO]: hello").size());
    EXPECT_EQ(lines[0][10], ' ');
    EXPECT_EQ(lines[0][19], ',');
    EXPECT_TRUE(Ends(lines[0], " [INFO]: hello"));
    EXPECT_TRUE(Ends(lines[1], " [DEBUG]: counted Index = 0"));
    EXPECT_TRUE(Ends(lines[2], " [DEBUG]: counted Index = 1"));
    EXPECT_TRUE(Ends(lines[3], " [ERROR]: broke"));
    EXPECT_EQ(lines[4], "");
    EXPECT_TRUE(Ends(lines[5], " [EXCEPT]: while loading"));
    EXPECT_EQ(lines[6], "outer");
}

TEST_F(LoggerHelperTest, TheDebugFilterAndTheLevelBitsGateLines)
{
    LoggerHelper::DebugFilterStr = "net";
    // With a filter set, a Debug call that names no filter is dropped before it takes a number, so
    // index is still 0 at the end.
    LoggerHelper::Debug("numbered");
    LoggerHelper::Debug(LoggerHelper::Filter{"ui"}, "other filter");
    LoggerHelper::Debug(LoggerHelper::Filter{"net"}, "matching filter");
    LoggerHelper::CurrentLogLevels = ERROR;
    LoggerHelper::Info("info off");
    LoggerHelper::Warning("warning off");
    const auto lines = Written();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Ends(lines[0], " [DEBUG]: matching filter"));
    EXPECT_EQ(LoggerHelper::index, 0u);
}

TEST_F(LoggerHelperTest, EngineLinesAreWrittenOnceAsSystemLinesWithoutEcho)
{
    engine::LogCapture log;
    LoggerHelper::Warning("own"); // starts listening; its echo is not written back
    engine::Log::Error("engine trouble");
    // ERROR is missing from the new levels, so the next engine error stays out of the file
    // although the engine log still gets it.
    LoggerHelper::CurrentLogLevels = INFO | WARNING;
    engine::Log::Error("filtered out");
    const auto lines = Written();
    ASSERT_EQ(lines.size(), 3u) << log.Text();
    EXPECT_TRUE(Ends(lines[0], " [WARNING]: own"));
    EXPECT_TRUE(Ends(lines[1], " [SYS_ERROR]: engine trouble"));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // These are the two direct engine calls. Echoing the system line back to the engine log would
    // raise the count and could feed the logger its own output.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

} // namespace
