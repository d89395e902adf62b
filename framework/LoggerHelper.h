#pragma once

#include "framework/LogWriter.h"

#include <cstdint>
#include <memory>
#include <source_location>
#include <string>

namespace Talvi::Util
{

// Front end of the daily log file: lines by level with a local time stamp, and, once it is first
// used, the engine's own log lines as "[SYS_...]" lines. The game itself logs through the engine.
class LoggerHelper
{
public:
    // Names the filter of the second Debug form.
    struct Filter
    {
        std::string name;
    };

    static inline unsigned CurrentLogLevels = DEBUG | INFO | WARNING | ERROR | EXCEPT | CRITICAL;
    static inline std::string DebugFilterStr;
    static inline std::uint64_t index = 0;

    // Numbered debug lines; written only while DebugFilterStr is empty. user is not used.
    static void Debug(const std::string& message, bool isShowStack = false, const void* user = nullptr,
                      std::source_location where = std::source_location::current());
    // Written when DebugFilterStr is empty or equals the filter.
    static void Debug(const Filter& filter, const std::string& message, bool isShowStack = false,
                      std::source_location where = std::source_location::current());
    static void Info(const std::string& message, bool isShowStack = false,
                     std::source_location where = std::source_location::current());
    static void Warning(const std::string& message, bool isShowStack = false,
                        std::source_location where = std::source_location::current());
    static void Error(const std::string& message, bool isShowStack = false);
    static void Critical(const std::string& message, bool isShowStack = false);
    static void Except(const std::exception& ex, const std::string& message);
    static void Release();
    static void UploadLogFile() {}

    // The writer, made on first use under "<data folder>/log/".
    static LogWriter& Writer();
    // Tests: a writer of their own (folder and clock); null goes back to the default on next use.
    static void UseWriter(std::unique_ptr<LogWriter> writer);

private:
    static void Hand(unsigned level, const std::string& text, LogLevel writeAs);
};

} // namespace Talvi::Util
