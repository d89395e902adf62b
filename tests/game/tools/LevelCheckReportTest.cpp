/*
 * Covers the level checker's pure parts: choosing a moment to shoot, seeding runs, parsing
 * options, and turning run results into report lines and failures. No game is played; run results
 * are made up by Tally, so each expected figure can be worked out by hand. The report tests feed
 * those tallies to a LevelReport and compare its text, its win rates and the number of targets
 * missed.
 */
#include "tools/levelcheck/LevelReport.h"
#include "tools/levelcheck/PlayerModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
// Only '#' is open, so "..#" becomes false, false, true. In the aim test, index i stands for the
// time 0.2 + 0.1 * i.
std::vector<bool> Open(const std::string& pattern)
{
    std::vector<bool> open;
    for (char c : pattern)
    {
        open.push_back(c == '#');
    }
    return open;
}

TEST(LevelCheckAimTest, AimsInsideTheFirstOpeningLongEnoughForItsTimingError)
{
    // The aim is the middle of the chosen opening. In "..#####..." indices 2 to 6 are 0.4 to 0.8
    // s, giving 0.6; in ".#...####." the lone sample at 0.3 s is too short, and 0.7 to 1.0 s gives
    // 0.85. The fully open row would have its middle at 0.65, but the latest limit of 0.25 pulls
    // the aim forward to 0.45. In the last row 1.0 to 1.1 s is shorter than the wanted 0.5 but
    // touches the end, so it counts.
    struct Case
    {
        const char* name;
        const char* open;
        double wanted;
        double latest;
        std::optional<double> aim;
    };
    // Samples one step (0.1 s) apart from 0.2 s ahead.
    const Case cases[] = {
        {"nothing opens", "..........", 0.2, 1.0, std::nullopt},
        {"the middle of a first long opening", "..#####...", 0.3, 1.0, 0.6},
        {"a short opening is passed over for a long one", ".#...####.", 0.3, 1.0, 0.85},
        {"only short openings: the longest", "#..##.....", 0.5, 1.0, 0.55},
        {"a long opening is aimed into, not at its far middle", "##########", 0.2, 0.25, 0.45},
        {"an opening running past the look-ahead counts as long", "........##", 0.5, 1.0, 1.05},
    };
    for (const Case& c : cases)
    {
        const std::optional<double> aim = AimInOpenings(Open(c.open), 0.2, 0.1, c.wanted, c.latest);
        // Asserted, not expected: past this point both optionals are either set or empty, so
        // following c.aim is valid.
        ASSERT_EQ(aim.has_value(), c.aim.has_value()) << c.name;
        if (aim)
        {
            EXPECT_NEAR(*aim, *c.aim, 1e-9) << c.name;
        }
    }
}

// Changes one argument at a time from (1, 0, 5), so each has to influence the seed by itself.
TEST(LevelCheckAimTest, RunSeedsDifferByRunAndLevelAndRepeat)
{
    EXPECT_EQ(RunSeed(1, 0, 5), RunSeed(1, 0, 5));
    EXPECT_NE(RunSeed(1, 0, 5), RunSeed(1, 1, 5));
    EXPECT_NE(RunSeed(1, 0, 5), RunSeed(1, 0, 6));
    EXPECT_NE(RunSeed(1, 0, 5), RunSeed(2, 0, 5));
}

TEST(LevelCheckOptionsTest, ParsesPlayersLevelsAndExpectations)
{
    CheckOptions options;
    std::string error;
    ASSERT_TRUE(ParseCheckOptions({"--player", "human", "--seeds", "4", "--levels", "1-3,120", "--level", "7", "--timing-sd", "0.08",
                                   "--reaction", "0.25", "--expect", "8:40-70", "--rising", "5"},
                                  options, error))
        << error;
    EXPECT_EQ(options.player.kind, PlayerOptions::Kind::Human);
    EXPECT_EQ(options.seeds, 4);
    // Both level options add to one list in the order given, unsorted: the range 1-3 opens out to
    // 1, 2, 3, then come 120 and 7.
    EXPECT_EQ(options.levels, (std::vector<int>{1, 2, 3, 120, 7}));
    EXPECT_DOUBLE_EQ(options.player.timingSd, 0.08);
    EXPECT_DOUBLE_EQ(options.player.reaction, 0.25);
    ASSERT_EQ(options.expects.size(), 1u);
    EXPECT_EQ(options.expects[0].constellation, 8);
    EXPECT_DOUBLE_EQ(options.expects[0].low, 40.0);
    EXPECT_DOUBLE_EQ(options.expects[0].high, 70.0);
    EXPECT_DOUBLE_EQ(options.risingSlack, 5.0);

    // A fresh object, so nothing set by the first parse can satisfy these checks. A jitter of 0 is
    // accepted here, while a period of 0 is refused in the next test.
    CheckOptions blind;
    ASSERT_TRUE(ParseCheckOptions({"--player", "blind", "--period", "1", "--jitter", "0"}, blind, error));
    EXPECT_DOUBLE_EQ(blind.player.period, 1.0);
    EXPECT_DOUBLE_EQ(blind.player.jitter, 0.0);
}

TEST(LevelCheckOptionsTest, RejectsBadArguments)
{
    // Several rows sit just past a limit: no seeds at all, a range running backwards, an empty
    // list entry, constellation 0, a negative spread or slack.
    const std::vector<std::vector<std::string>> bad = {
        {"--player", "robot"},   {"--seeds", "0"},        {"--seeds", "two"},     {"--levels", "5-3"},
        {"--levels", "1,,2"},    {"--period", "0"},       {"--timing-sd", "-0.1"}, {"--expect", "8:70-40"},
        {"--expect", "0:10-20"}, {"--expect", "8"},       {"--rising", "-1"},      {"--seed"},
        {"--no-such-option"},
    };
    for (const auto& args : bad)
    {
        CheckOptions options;
        std::string error;
        EXPECT_FALSE(ParseCheckOptions(args, options, error)) << args[0] << (args.size() > 1 ? " " + args[1] : "");
    }
}

// The first `wins` runs are won and the rest lost. A won run misses 1 and earns `stars`; a lost
// one misses 4, earns none and carries a reason.
LevelTally Tally(int id, int runs, int wins, int stars = 0)
{
    LevelTally tally;
    tally.levelId = id;
    for (int r = 0; r < runs; ++r)
    {
        const bool won = r < wins;
        tally.Add(won, 10, won ? 1 : 4, 12, won ? stars : 0, 30.0, won ? "" : "out of balls");
    }
    return tally;
}

TEST(LevelCheckReportTest, LevelLineCountsWinsBallsAndStarsOfAllRuns)
{
    LevelTally tally = Tally(12, 4, 3, 2);
    // Averages run over all four runs, lost ones included: stars 3 * 2 / 4 = 1.50, misses (3 * 1 +
    // 4) / 4 = 1.75, shown as 1.8.
    EXPECT_EQ(tally.Line(), "level 12: won 3 of 4, balls 10.0 of 12, stars 1.50, missed 1.8, 30 s, out of balls x1");
}

TEST(LevelCheckReportTest, ConstellationsAreSummedApartFromTheirBonusLevels)
{
    // The first list holds each constellation's levels, the second its bonus levels. Level 4 gets
    // no tally, so constellation 2 reports one level.
    LevelReport report({{1, 2}, {3, 4}}, {{1001}, {1011}});
    report.Add(Tally(1, 4, 4, 3));
    report.Add(Tally(2, 4, 2, 3));
    report.Add(Tally(1001, 2, 2, 3));
    report.Add(Tally(3, 4, 1, 1));
    EXPECT_DOUBLE_EQ(report.WinRate(1), 75.0);
    EXPECT_DOUBLE_EQ(report.WinRate(2), 25.0);
    // A negative rate marks a constellation without results, which keeps it apart from one that
    // lost every run at 0 %.
    EXPECT_LT(report.WinRate(3), 0.0) << "no such constellation";
    const std::vector<std::string> lines = report.Summary();
    ASSERT_EQ(lines.size(), 3u);
    // Won 4 + 2 of 8, stars (12 + 6) / 8 = 2.25; the bonus runs stay out of both. The last line
    // does include them: 6 + 2 + 1 = 9 of 14, stars 25 / 14 = 1.79.
    EXPECT_EQ(lines[0], "constellation 1: won 6 of 8 (75.0 %), stars 2.25, 2 levels; bonus won 2 of 2");
    EXPECT_EQ(lines[1], "constellation 2: won 1 of 4 (25.0 %), stars 0.25, 1 levels; bonus won 0 of 0");
    EXPECT_EQ(lines[2], "all: won 9 of 14 (64.3 %), stars 1.79, 4 levels");
}

TEST(LevelCheckReportTest, ChecksTheTargetsOfTheSummary)
{
    struct Case
    {
        const char* name;
        PlayerOptions::Kind kind;
        std::vector<std::string> args;
        std::size_t failures;
    };
    // Constellation 1 wins 75 %, 2 wins 25 %, 3 wins 50 %.
    const Case cases[] = {
        {"a blind player may lose", PlayerOptions::Kind::Blind, {}, 0},
        {"the oracle may not", PlayerOptions::Kind::Oracle, {}, 1},
        {"rates inside their ranges", PlayerOptions::Kind::Human, {"--expect", "1:70-80", "--expect", "2:0-30"}, 0},
        {"a rate below its range", PlayerOptions::Kind::Human, {"--expect", "1:80-100"}, 1},
        {"a rate above its range", PlayerOptions::Kind::Human, {"--expect", "2:0-20"}, 1},
        {"a constellation not played", PlayerOptions::Kind::Human, {"--expect", "4:0-100"}, 1},
        {"a constellation easier than the one before", PlayerOptions::Kind::Human, {"--rising", "20"}, 1},
        {"within the slack", PlayerOptions::Kind::Human, {"--rising", "25"}, 0},
    };
    LevelReport report({{1}, {2}, {3}}, {});
    report.Add(Tally(1, 4, 3));
    report.Add(Tally(2, 4, 1));
    report.Add(Tally(3, 4, 2));
    for (const Case& c : cases)
    {
        CheckOptions options;
        std::string error;
        ASSERT_TRUE(ParseCheckOptions(c.args, options, error)) << c.name;
        // Set after parsing, since the argument lists name no player and the parser would leave
        // its own choice.
        options.player.kind = c.kind;
        EXPECT_EQ(report.Failures(options).size(), c.failures) << c.name;
    }
    EXPECT_EQ(LevelReport({{1}}, {}).Failures(CheckOptions()).size(), 1u) << "nothing played is a failure";
}
} // namespace
