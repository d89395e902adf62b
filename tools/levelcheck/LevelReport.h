/*
 * Turns the command line into options and collects the outcome of simulated runs into per-level
 * and per-constellation numbers. ParseCheckOptions fills a CheckOptions; the caller then feeds the
 * runs of one level to a LevelTally and hands the finished tally to LevelReport::Add, which merges
 * it into its running totals. Summary and Failures read those totals without changing them, so
 * they belong after the last Add. Constellation numbers are 1-based in the options and in the
 * printed text but 0-based as indices into the vectors.
 */
#pragma once

#include "PlayerModel.h"

#include "engine/core/Format.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The level checker's options, its per-level tallies, the per-constellation summary and the checks of
// that summary against expected win rates.
struct CheckOptions
{
    PlayerOptions player;
    // Runs per level; the parser accepts 1 or more.
    int seeds = 1;
    std::uint64_t seed = 1;
    // Filled by both --level and --levels, in the order given and with duplicates kept. The caller
    // takes an empty list to mean every level.
    std::vector<int> levels;
    std::string assets; // empty: the source tree's assets
    bool verbose = false;

    // A constellation's win rate (percent) that must hold: low <= rate <= high.
    struct Expect
    {
        // 1-based, as printed by Summary; ParseExpect rejects anything below 1.
        int constellation = 0;
        double low = 0.0;
        double high = 100.0;
    };
    std::vector<Expect> expects;
    // When set, no constellation may win more than this many points above the one before it.
    double risingSlack = -1.0;
};

namespace levelcheck_detail
{
// Succeeds when the whole text is one number. from_chars stops at the first character it cannot
// use, so the test against `end` is what rejects "12x"; empty text fails through `ec`.
inline bool ToDouble(const std::string& text, double& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

template <typename T> bool ToInt(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "3,5-7,120" -> 3 5 6 7 120.
inline bool ParseLevelList(const std::string& text, std::vector<int>& out)
{
    std::size_t at = 0;
    // `<=` rather than `<` lets an empty last piece through to ToInt, which refuses it, so "3,"
    // and an empty text are errors. After the final piece `at` becomes size + 1 and the loop ends.
    while (at <= text.size())
    {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string piece = text.substr(at, comma - at);
        const std::size_t dash = piece.find('-');
        int first = 0;
        int last = 0;
        if (dash == std::string::npos)
        {
            if (!ToInt(piece, first))
            {
                return false;
            }
            last = first;
        }
        else if (!ToInt(piece.substr(0, dash), first) || !ToInt(piece.substr(dash + 1), last) || last < first)
        {
            return false;
        }
        for (int id = first; id <= last; ++id)
        {
            out.push_back(id);
        }
        at = comma + 1;
    }
    return true;
}

// "8:40-70" -> constellation 8, 40 % to 70 %.
inline bool ParseExpect(const std::string& text, CheckOptions::Expect& out)
{
    const std::size_t colon = text.find(':');
    // The dash is searched from the colon on, so it is the one between the two rates. For
    // "8:40-70" the colon is at 1 and the dash at 4, which cuts out "8", "40" and "70". A negative
    // low rate fails, because its minus sign would be taken for the separator.
    const std::size_t dash = text.find('-', colon == std::string::npos ? 0 : colon);
    return colon != std::string::npos && dash != std::string::npos && ToInt(text.substr(0, colon), out.constellation) &&
           out.constellation >= 1 && ToDouble(text.substr(colon + 1, dash - colon - 1), out.low) &&
           ToDouble(text.substr(dash + 1), out.high) && out.low <= out.high;
}
} // namespace levelcheck_detail

// False on an unknown option or a bad value (`error` says which, empty for a plain usage error).
inline bool ParseCheckOptions(const std::vector<std::string>& args, CheckOptions& options, std::string& error)
{
    using namespace levelcheck_detail;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        if (arg == "--verbose")
        {
            options.verbose = true;
            continue;
        }
        // Reached by a last argument with nothing after it. Something starting with "--" gets a
        // message of its own; a stray word leaves `error` empty, and the caller then shows just
        // the usage.
        if (i + 1 >= args.size())
        {
            error = arg.rfind("--", 0) == 0 ? engine::Format("{0} needs a value", arg) : "";
            return false;
        }
        // Steps over the value as well, so the loop's own ++i lands on the next option name.
        const std::string& value = args[++i];
        bool ok = true;
        double seconds = 0.0;
        if (arg == "--player")
        {
            const auto kind = PlayerOptions::KindByName(value);
            ok = kind.has_value();
            if (ok)
            {
                options.player.kind = *kind;
            }
        }
        else if (arg == "--seeds")
        {
            ok = ToInt(value, options.seeds) && options.seeds >= 1;
        }
        else if (arg == "--seed")
        {
            ok = ToInt(value, options.seed);
        }
        else if (arg == "--level")
        {
            int id = 0;
            ok = ToInt(value, id);
            options.levels.push_back(id);
        }
        else if (arg == "--levels")
        {
            ok = ParseLevelList(value, options.levels);
        }
        else if (arg == "--reaction" || arg == "--timing-sd" || arg == "--period" || arg == "--jitter")
        {
            // Zero is fine for a delay or a spread, but a blind player's period must be above
            // zero.
            ok = ToDouble(value, seconds) && seconds >= 0.0 && (arg != "--period" || seconds > 0.0);
            double& field = arg == "--reaction"    ? options.player.reaction
                            : arg == "--timing-sd" ? options.player.timingSd
                            : arg == "--period"    ? options.player.period
                                                   : options.player.jitter;
            field = ok ? seconds : field;
        }
        else if (arg == "--expect")
        {
            CheckOptions::Expect expect;
            ok = ParseExpect(value, expect);
            options.expects.push_back(expect);
        }
        else if (arg == "--rising")
        {
            ok = ToDouble(value, options.risingSlack) && options.risingSlack >= 0.0;
        }
        else if (arg == "--assets")
        {
            options.assets = value;
        }
        else
        {
            error = "";
            return false;
        }
        if (!ok)
        {
            error = engine::Format("bad value \"{0}\" for {1}", value, arg);
            return false;
        }
    }
    return true;
}

// The first line of a report: who played and how.
inline std::string PlayerLine(const CheckOptions& options)
{
    const PlayerOptions& p = options.player;
    std::string line = engine::Format("player {0}", PlayerOptions::Name(p.kind));
    // snprintf limits what it writes to the buffer's size and cuts longer text short.
    char buffer[160];
    if (p.kind == PlayerOptions::Kind::Human)
    {
        std::snprintf(buffer, sizeof buffer, ", reaction %.3f s, timing sd %.3f s", p.reaction, p.timingSd);
        line += buffer;
    }
    else if (p.kind == PlayerOptions::Kind::Blind)
    {
        std::snprintf(buffer, sizeof buffer, ", period %.3f s, jitter %.3f s", p.period, p.jitter);
        line += buffer;
    }
    // The cast is needed because std::uint64_t is not unsigned long long on every platform, and
    // %llu expects exactly that type.
    std::snprintf(buffer, sizeof buffer, ", seeds %d from %llu", options.seeds, static_cast<unsigned long long>(options.seed));
    return line + buffer;
}

// The runs of one level.
struct LevelTally
{
    int levelId = 0;
    int runs = 0;
    int wins = 0;
    int balls = 0;
    int missed = 0;
    int stock = 0;
    int stars = 0;
    double seconds = 0.0;
    std::map<std::string, int> reasons;

    // Adds one run. Stars of a lost run are dropped, and a loss without a reason is filed under
    // "lost".
    void Add(bool won, int ballsUsed, int ballsMissed, int levelStock, int starCount, double time, const std::string& reason)
    {
        ++runs;
        wins += won ? 1 : 0;
        balls += ballsUsed;
        missed += ballsMissed;
        // Assigned, not summed: the runs in a tally are all of one level, so the latest stock
        // stands for them all.
        stock = levelStock;
        stars += won ? starCount : 0;
        seconds += time;
        if (!won)
        {
            reasons[reason.empty() ? "lost" : reason] += 1;
        }
    }

    // Averages over all runs, lost ones counting as zero: one win with 3 stars in two runs gives
    // 1.50.
    double MeanStars() const { return runs > 0 ? static_cast<double>(stars) / runs : 0.0; }

    std::string Line() const
    {
        // Being a double, it keeps the averages below from integer division, and the 1 stands in
        // for an empty tally to avoid dividing by zero.
        const double n = runs > 0 ? runs : 1;
        char buffer[200];
        std::snprintf(buffer, sizeof buffer, "level %d: won %d of %d, balls %.1f of %d, stars %.2f, missed %.1f, %.0f s", levelId, wins,
                      runs, balls / n, stock, MeanStars(), missed / n, seconds / n);
        std::string line = buffer;
        // std::map iterates in key order, so the reasons come out in the same order whatever order
        // the losses happened in.
        for (const auto& [reason, count] : reasons)
        {
            line += engine::Format(", {0} x{1}", reason, count);
        }
        return line;
    }
};

// Tallies grouped by constellation: its levels and its bonus levels apart.
class LevelReport
{
public:
    // The group vectors take their size from levels_, not from the parameter, which has been moved
    // from by then. This relies on levels_ being declared before them, since members are
    // initialised in declaration order.
    LevelReport(std::vector<std::vector<int>> levels, std::vector<std::vector<int>> bonus)
        : levels_(std::move(levels)), bonus_(std::move(bonus)), groups_(levels_.size()), bonusGroups_(levels_.size())
    {
    }

    void Add(const LevelTally& tally)
    {
        // The overall total takes in each tally, including bonus levels and levels that no
        // constellation lists.
        all_.Merge(tally);
        // The loop does not stop at a match, so a level listed by two constellations counts in
        // both.
        for (std::size_t c = 0; c < levels_.size(); ++c)
        {
            if (Holds(levels_[c], tally.levelId))
            {
                groups_[c].Merge(tally);
            }
            if (c < bonus_.size() && Holds(bonus_[c], tally.levelId))
            {
                bonusGroups_[c].Merge(tally);
            }
        }
    }

    // The win rate in percent of constellation c's own levels played (1-based); negative when none was.
    double WinRate(int c) const
    {
        // An unplayed constellation must differ from one that lost everything: the first gives -1,
        // the second 0. Group::Rate alone would return 0 for both.
        const Group* group = c >= 1 && c <= static_cast<int>(groups_.size()) ? &groups_[static_cast<std::size_t>(c - 1)] : nullptr;
        return group != nullptr && group->runs > 0 ? group->Rate() : -1.0;
    }

    std::vector<std::string> Summary() const
    {
        std::vector<std::string> lines;
        for (std::size_t c = 0; c < groups_.size(); ++c)
        {
            const Group& g = groups_[c];
            const Group& b = bonusGroups_[c];
            // Constellations without a run are left out, so a check of a few levels prints a short
            // summary. The "all" line below is printed in any case.
            if (g.runs == 0 && b.runs == 0)
            {
                continue;
            }
            char buffer[240];
            std::snprintf(buffer, sizeof buffer, "constellation %zu: won %d of %d (%.1f %%), stars %.2f, %d levels; bonus won %d of %d",
                          c + 1, g.wins, g.runs, g.Rate(), g.MeanStars(), g.levels, b.wins, b.runs);
            lines.push_back(buffer);
        }
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "all: won %d of %d (%.1f %%), stars %.2f, %d levels", all_.wins, all_.runs, all_.Rate(),
                      all_.MeanStars(), all_.levels);
        lines.push_back(buffer);
        return lines;
    }

    // What does not hold: the oracle loses nothing; the expected win rates; a constellation clearly
    // easier than the one before it.
    std::vector<std::string> Failures(const CheckOptions& options) const
    {
        std::vector<std::string> failures;
        // Without this, a run over nothing could pass with no other check set.
        if (all_.runs == 0)
        {
            failures.push_back("no level was played");
        }
        if (options.player.kind == PlayerOptions::Kind::Oracle && all_.wins < all_.runs)
        {
            failures.push_back(engine::Format("the oracle lost {0} of {1} runs", all_.runs - all_.wins, all_.runs));
        }
        for (const CheckOptions::Expect& expect : options.expects)
        {
            const double rate = WinRate(expect.constellation);
            char buffer[200];
            // Also reached when the constellation number is beyond the last one, so an expectation
            // that cannot be tested counts as a failure.
            if (rate < 0.0)
            {
                std::snprintf(buffer, sizeof buffer, "constellation %d: no level of it was played", expect.constellation);
                failures.push_back(buffer);
            }
            else if (rate < expect.low || rate > expect.high)
            {
                std::snprintf(buffer, sizeof buffer, "constellation %d: won %.1f %%, expected %.1f to %.1f %%", expect.constellation, rate,
                              expect.low, expect.high);
                failures.push_back(buffer);
            }
        }
        if (options.risingSlack >= 0.0)
        {
            // Rate of the nearest earlier constellation that was played. With a slack of 5 and
            // rates of 60, unplayed, 66, the third is compared with 60 and fails, as 66 > 65.
            double before = -1.0;
            for (int c = 1; c <= static_cast<int>(groups_.size()); ++c)
            {
                const double rate = WinRate(c);
                if (rate < 0.0)
                {
                    continue;
                }
                if (before >= 0.0 && rate > before + options.risingSlack)
                {
                    char buffer[200];
                    std::snprintf(buffer, sizeof buffer, "constellation %d: won %.1f %%, more than %.1f points above the %.1f %% before it", c,
                                  rate, options.risingSlack, before);
                    failures.push_back(buffer);
                }
                // Moves on even after a failure, so the next constellation is measured against
                // this one and not against the last that passed.
                before = rate;
            }
        }
        return failures;
    }

private:
    struct Group
    {
        int levels = 0;
        int runs = 0;
        int wins = 0;
        int stars = 0;

        void Merge(const LevelTally& tally)
        {
            // Counts merged tallies, not distinct ids: a level asked for twice adds two.
            ++levels;
            runs += tally.runs;
            wins += tally.wins;
            stars += tally.stars;
        }
        // Multiplying by 100.0 first makes the division a floating-point one: 3 wins in 4 runs
        // give 75.
        double Rate() const { return runs > 0 ? 100.0 * wins / runs : 0.0; }
        double MeanStars() const { return runs > 0 ? static_cast<double>(stars) / runs : 0.0; }
    };

    static bool Holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

    std::vector<std::vector<int>> levels_;
    std::vector<std::vector<int>> bonus_;
    std::vector<Group> groups_;
    std::vector<Group> bonusGroups_;
    Group all_;
};
