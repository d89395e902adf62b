#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class LogLevel
{
    Info = 0,
    Warning = 1,
    Error = 2,
};

// The game's three-level log: every line goes to stderr and, once a folder is set, to a file.
// Warnings and errors of one kind (the same text but for its numbers) are written five times; the
// rest are counted, with a summary line at every power of ten and at CloseFile.
class Log
{
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Lines below this level are dropped.
    static void SetLevel(LogLevel level);
    static LogLevel GetLevel();
    // "info", "warning" or "error"; false for anything else.
    static bool ParseLevel(std::string_view text, LogLevel& level);

    // Opens "<folder>/ringshot.log" for appending; the folder is created when missing.
    static bool OpenFile(const std::string& folder);
    static void CloseFile();

    // Tests watch lines through a sink; it receives every line that passes the level filter.
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects the log lines written while it lives; used by tests that check what was logged.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(LogLevel level) const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    const std::string& Text() const { return text_; }
    void Clear();

private:
    struct Line
    {
        LogLevel level;
        std::string text;
    };
    int id_ = 0;
    std::vector<Line> lines_;
    std::string text_;
};

} // namespace engine
