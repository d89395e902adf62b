/*
 * Builds stamped text lines by level and hands them to a shared LogWriter. The logging operations
 * go through Hand, which drops levels missing from CurrentLogLevels and gets the writer from
 * Writer. Writer makes it on demand and also attaches a sink, through which the engine's own log
 * lines reach the same file. The writer and the sink number live in one State behind a lock;
 * Release detaches and closes both, and a later log call sets them up again.
 */
#include "framework/LoggerHelper.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/AppFolders.h"

#include <execinfo.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>

namespace Talvi::Util
{

namespace
{
struct State
{
    std::mutex lock;
    std::unique_ptr<LogWriter> writer;
    int sink = 0;
};

State& GetState()
{
    // Never deleted, so the exit handler and code that logs while statics are destroyed still find
    // it.
    static State* state = new State();
    return *state;
}

std::string Caller(bool isShowStack, const std::source_location& where)
{
    if (!isShowStack)
    {
        return {};
    }
    // The stem drops folders and extension: "framework/MainMono.cpp" gives "MainMono".
    return engine::Format("{0}.{1}(): ", std::filesystem::path(where.file_name()).stem().string(), where.function_name());
}

// The frames from the caller outwards, one per line.
std::string CallStack(bool isShowStack)
{
    if (!isShowStack)
    {
        return {};
    }
    void* frames[32];
    const int count = backtrace(frames, 32);
    char** names = backtrace_symbols(frames, count);
    std::string stack;
    // Frame 0 is this function, 1 the logging operation.
    for (int i = 2; names != nullptr && i < count; ++i)
    {
        stack += names[i];
        stack += '\n';
    }
    // backtrace_symbols allocates one block for the array and its texts, so only the array is
    // freed. When it returns null the stack stays empty.
    std::free(static_cast<void*>(names));
    return stack;
}

const char* LevelName(LogLevel level)
{
    switch (level)
    {
    case DEBUG: return "DEBUG";
    case INFO: return "INFO";
    case WARNING: return "WARNING";
    case ERROR: return "ERROR";
    case EXCEPT: return "EXCEPT";
    case CRITICAL: return "CRITICAL";
    default: return "NONE";
    }
}

// The innermost nested exception's message; empty when nothing is nested. (C++ exceptions carry
// no stack trace to give instead.)
std::string Innermost(const std::exception& ex)
{
    try
    {
        // Throws only if ex carries a nested exception; otherwise control falls through to the
        // empty result. The recursion goes down to the end: A holding B holding C gives C's
        // message.
        std::rethrow_if_nested(ex);
    }
    catch (const std::exception& inner)
    {
        const std::string deeper = Innermost(inner);
        return deeper.empty() ? std::string(inner.what()) : deeper;
    }
    catch (...)
    {
        return "unknown failure";
    }
    return {};
}

// The caller must hold state.lock. A sink number of 0 means not attached, so repeated calls add no
// second sink.
void ListenToEngine(State& state)
{
    if (state.sink != 0)
    {
        return;
    }
    state.sink = engine::Log::AddSink([](engine::LogLevel engineLevel, const std::string& text) {
        // Lines the writer itself logs (echoes, its own failures) are not written back.
        if (LogWriter::InWriter())
        {
            return;
        }
        // Engine levels other than Error and Warning are filtered and written as DEBUG.
        LogLevel level = DEBUG;
        if (engineLevel == engine::LogLevel::Error)
        {
            level = ERROR;
        }
        else if (engineLevel == engine::LogLevel::Warning)
        {
            level = WARNING;
        }
        if ((LoggerHelper::CurrentLogLevels & level) == 0)
        {
            return;
        }
        const std::string line = TimeStamp(std::chrono::system_clock::now()) + " [SYS_" + LevelName(level) + "]: " + text + "\n";
        // Not echoed: the text comes from the engine log and would appear there twice.
        LoggerHelper::Writer().WriteLog(line, level, false);
    });
}
} // namespace

LogWriter& LoggerHelper::Writer()
{
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.writer)
    {
        state.writer = std::make_unique<LogWriter>(engine::AppFolders::Data() + "/log/");
        // A static initialiser runs once, so a writer made again after Release does not add
        // another exit handler.
        static const bool atExit = [] {
            std::atexit([] { LoggerHelper::Release(); });
            return true;
        }();
        (void)atExit;
    }
    // Done on every call, so the sink comes back after Release and also serves a writer given by
    // UseWriter.
    ListenToEngine(state);
    return *state.writer;
}

void LoggerHelper::UseWriter(std::unique_ptr<LogWriter> writer)
{
    State& state = GetState();
    std::unique_ptr<LogWriter> old;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        old = std::move(state.writer);
        state.writer = std::move(writer);
    }
    // The old writer finishes its queue outside the lock.
    old.reset();
}

// level is tested against the mask, while writeAs goes to the writer and picks the echo's level.
// The time is taken here, so it tells when the line was logged, not when the worker wrote it.
void LoggerHelper::Hand(unsigned level, const std::string& text, LogLevel writeAs)
{
    if ((CurrentLogLevels & level) == 0)
    {
        return;
    }
    Writer().WriteLog(TimeStamp(std::chrono::system_clock::now()) + text, writeAs, true);
}

void LoggerHelper::Debug(const std::string& message, bool isShowStack, const void*, std::source_location where)
{
    // The level is tested here as well as in Hand, so that index advances only for lines that are
    // handed on.
    if ((CurrentLogLevels & DEBUG) == 0 || !DebugFilterStr.empty())
    {
        return;
    }
    Hand(DEBUG, " [DEBUG]: " + Caller(isShowStack, where) + message + " Index = " + std::to_string(index), DEBUG);
    ++index;
}

void LoggerHelper::Debug(const Filter& filter, const std::string& message, bool isShowStack, std::source_location where)
{
    if (!DebugFilterStr.empty() && DebugFilterStr != filter.name)
    {
        return;
    }
    Hand(DEBUG, " [DEBUG]: " + Caller(isShowStack, where) + message, DEBUG);
}

void LoggerHelper::Info(const std::string& message, bool isShowStack, std::source_location where)
{
    Hand(INFO, " [INFO]: " + Caller(isShowStack, where) + message, INFO);
}

void LoggerHelper::Warning(const std::string& message, bool isShowStack, std::source_location where)
{
    Hand(WARNING, " [WARNING]: " + Caller(isShowStack, where) + message, WARNING);
}

void LoggerHelper::Error(const std::string& message, bool isShowStack)
{
    // CallStack has to be called directly from here: it leaves out two frames, its own and this
    // operation's.
    Hand(ERROR, " [ERROR]: " + message + "\n" + CallStack(isShowStack), ERROR);
}

void LoggerHelper::Critical(const std::string& message, bool isShowStack)
{
    Hand(CRITICAL, " [CRITICAL]: " + message + "\n" + CallStack(isShowStack), CRITICAL);
}

void LoggerHelper::Except(const std::exception& ex, const std::string& message)
{
    const std::string inner = Innermost(ex);
    Hand(EXCEPT, " [EXCEPT]: " + message + "\n" + ex.what() + (inner.empty() ? "" : "\n" + inner), CRITICAL);
}

void LoggerHelper::Release()
{
    State& state = GetState();
    std::unique_ptr<LogWriter> writer;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.sink != 0)
        {
            // Detached before the writer goes; otherwise the next engine line would call Writer
            // and make a new one.
            engine::Log::RemoveSink(state.sink);
            state.sink = 0;
        }
        writer = std::move(state.writer);
    }
    if (writer)
    {
        // Waits for the worker, so it runs after state.lock is given up.
        writer->Release();
    }
}

} // namespace Talvi::Util
