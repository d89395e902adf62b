#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

namespace engine
{
namespace
{
struct LogState
{
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    std::ofstream file;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
};

LogState& State()
{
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
        if (level < state.level)
        {
            return;
        }
        std::string line = TimeStamp() + " [" + LevelName(level) + "] " + text;
        std::cerr << line << '\n';
        if (state.file.is_open())
        {
            state.file << line << '\n';
            state.file.flush();
        }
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
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::lock_guard lock(State().mutex);
    State().file.close();
    State().file.open(std::filesystem::path(folder) / "ringshot.log", std::ios::app);
    return State().file.is_open();
}

void Log::CloseFile()
{
    std::lock_guard lock(State().mutex);
    State().file.close();
}

int Log::AddSink(Sink sink)
{
    std::lock_guard lock(State().mutex);
    int id = State().nextSink++;
    State().sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id)
{
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

LogCapture::LogCapture()
{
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
