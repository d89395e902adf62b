/*
 * Filters log lines by level, thins out repeated warnings and errors, and sends what is left to
 * stderr, an optional file and the registered sinks. Write is the path for every message: under
 * the mutex it checks the level, asks Admit what to print and prints it, then calls the sinks
 * after unlocking. All settings and repeat counts sit in one shared LogState guarded by that
 * mutex, so the helpers that take a LogState expect the caller to hold it. LogCapture is a sink
 * that stores lines for as long as it lives.
 */
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace engine
{
namespace
{
// Warnings and errors of one kind (the same text but for its numbers) after the first few.
struct Repeats
{
    // Lines of this kind seen so far, the written ones included.
    long long count = 0;
    // The count at the last summary; equal to count when there is nothing new to sum up.
    long long reported = 0;
    LogLevel level = LogLevel::Warning;
    std::string last;
};

struct LogState
{
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    std::ofstream file;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
    std::map<std::string, Repeats> repeats;
};

constexpr long long kRepeatsWritten = 5;
// Bounds the memory used by texts that differ in more than their numbers.
constexpr std::size_t kKindsKept = 4096;

// Builds the key that groups repeats: the level's digit, then the text with each run of digits
// shrunk to one '#'. Warnings "took 153 ms" and "took 7 ms" both become "1took # ms", while the
// same text as an error starts with '2' and is counted apart.
std::string KindOf(LogLevel level, const std::string& text)
{
    std::string kind(1, static_cast<char>('0' + static_cast<int>(level)));
    for (char c : text)
    {
        const bool digit = c >= '0' && c <= '9';
        if (!digit || kind.back() != '#')
        {
            kind += digit ? '#' : c;
        }
    }
    return kind;
}

std::string RepeatSummary(const Repeats& repeats, const char* when)
{
    return std::to_string(repeats.count) + " lines like this one " + when + ": " + repeats.last;
}

void WriteLine(LogState& state, LogLevel level, const std::string& text);

LogState& State()
{
    // Built on first use, so static initialisers in other source files can already log.
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

std::string TimeStamp()
{
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}
void WriteLine(LogState& state, LogLevel level, const std::string& text)
{
    std::string line = TimeStamp() + " [" + LevelName(level) + "] " + text;
    std::cerr << line << '\n';
    if (state.file.is_open())
    {
        state.file << line << '\n';
        // Flushed line by line, so the file is up to date even if the process dies right after.
        state.file.flush();
    }
}

// The summaries of the kinds counted since their last one.
void WriteRepeatSummaries(LogState& state, const char* when)
{
    for (auto& [kind, repeats] : state.repeats)
    {
        // Up to the fifth line nothing was held back and last is still empty, so there is nothing
        // to sum up.
        if (repeats.count > kRepeatsWritten && repeats.count != repeats.reported)
        {
            repeats.reported = repeats.count;
            // Goes to stderr and the file only; sinks are called from Write alone.
            WriteLine(state, repeats.level, RepeatSummary(repeats, when));
        }
    }
}

// What to write for a line: itself for the first few of its kind, then nothing but a count, with a
// summary at every power of ten. Info lines tell where the game went and are always written.
std::optional<std::string> Admit(LogState& state, LogLevel level, const std::string& text)
{
    if (level == LogLevel::Info)
    {
        return text;
    }
    std::string kind = KindOf(level, text);
    // Only a new kind can overflow the map. The pending counts are written out first, because
    // clearing forgets them and every kind then starts again with its first few lines.
    if (state.repeats.size() >= kKindsKept && !state.repeats.contains(kind))
    {
        WriteRepeatSummaries(state, "so far");
        state.repeats.clear();
    }
    Repeats& repeats = state.repeats[kind];
    ++repeats.count;
    repeats.level = level;
    if (repeats.count < kRepeatsWritten)
    {
        return text;
    }
    if (repeats.count == kRepeatsWritten)
    {
        return text + " (further lines like this one are counted, not written)";
    }
    repeats.last = text;
    // Finds the smallest power of ten that is not below the count. At 57 it stops at 100, which
    // differs, so the line is only counted; at 100 it matches and a summary is due.
    long long power = 10;
    while (power < repeats.count && power < 1000000000000LL)
    {
        power *= 10;
    }
    if (repeats.count != power)
    {
        return std::nullopt;
    }
    repeats.reported = repeats.count;
    return RepeatSummary(repeats, "so far");
}
} // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message)
{
    LogState& state = State();
    std::map<int, Sink> sinks;
    std::string text(message);
    {
        std::lock_guard lock(state.mutex);
        // Relies on the enum values rising with severity. A line dropped here is not counted as a
        // repeat either.
        if (level < state.level)
        {
            return;
        }
        std::optional<std::string> admitted = Admit(state, level, text);
        if (!admitted)
        {
            return;
        }
        // From here on the text may be a summary or carry the closing note, and sinks get that
        // same text.
        text = std::move(*admitted);
        WriteLine(state, level, text);
        // Copied so that a sink may add or remove sinks without disturbing the loop below.
        sinks = state.sinks;
    }
    // Sinks run outside the lock so that one may log again.
    for (auto& [id, sink] : sinks)
    {
        sink(level, text);
    }
}

void Log::SetLevel(LogLevel level)
{
    std::lock_guard lock(State().mutex);
    State().level = level;
}

LogLevel Log::GetLevel()
{
    std::lock_guard lock(State().mutex);
    return State().level;
}

// Matches exact lower-case names and leaves level untouched when it returns false.
bool Log::ParseLevel(std::string_view text, LogLevel& level)
{
    if (text == "info")
    {
        level = LogLevel::Info;
    }
    else if (text == "warning")
    {
        level = LogLevel::Warning;
    }
    else if (text == "error")
    {
        level = LogLevel::Error;
    }
    else
    {
        return false;
    }
    return true;
}

bool Log::OpenFile(const std::string& folder)
{
    // The error code keeps create_directories from throwing; if the folder cannot be made, the
    // open below fails and the result is false.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::lock_guard lock(State().mutex);
    // A stream that is already open refuses a second open, so the old file is closed first.
    State().file.close();
    State().file.open(std::filesystem::path(folder) / "ringshot.log", std::ios::app);
    return State().file.is_open();
}

void Log::CloseFile()
{
    std::lock_guard lock(State().mutex);
    // Must come before the close so that the totals still reach the file.
    WriteRepeatSummaries(State(), "in all");
    State().file.close();
}

int Log::AddSink(Sink sink)
{
    std::lock_guard lock(State().mutex);
    int id = State().nextSink++;
    State().sinks[id] = std::move(sink);
    // A new watcher counts repeats afresh, so it sees the first few of every kind itself.
    State().repeats.clear();
    return id;
}

void Log::RemoveSink(int id)
{
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

LogCapture::LogCapture()
{
    // The sink holds this object's address, so the destructor must remove it. Lines arrive without
    // time stamp or level name.
    id_ = Log::AddSink([this](LogLevel level, const std::string& text) {
        lines_.push_back({level, text});
        text_ += text;
        text_ += '\n';
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

int LogCapture::Count(LogLevel level) const
{
    int count = 0;
    for (const Line& line : lines_)
    {
        count += line.level == level ? 1 : 0;
    }
    return count;
}

// Searches all lines joined by line breaks, so a match may span several; the overload with a level
// looks inside single lines.
bool LogCapture::Contains(std::string_view text) const { return text_.find(text) != std::string::npos; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const
{
    for (const Line& line : lines_)
    {
        if (line.level == level && line.text.find(text) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

void LogCapture::Clear()
{
    lines_.clear();
    text_.clear();
}

} // namespace engine
