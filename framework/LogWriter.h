#pragma once

#include "framework/QueueAsync.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Talvi::Util
{

enum LogLevel : unsigned
{
    NONE = 0,
    DEBUG = 1,
    INFO = 2,
    WARNING = 4,
    ERROR = 8,
    EXCEPT = 16,
    CRITICAL = 32,
};

using WallClock = std::function<std::chrono::system_clock::time_point()>;

// Local date and time texts of a moment.
std::string FormatLocal(std::chrono::system_clock::time_point moment, const char* pattern);
// "yyyy-MM-dd HH:mm:ss,fff"
std::string TimeStamp(std::chrono::system_clock::time_point moment);

// Appends lines to one file per day, "log_yyyyMMdd.txt" under "<data folder>/log/", named by the
// day the writer was made. Lines handed to WriteLog are written in order by one worker thread.
class LogWriter
{
public:
    // folder: where the day's file goes (made when missing); clock: the local time (tests).
    explicit LogWriter(std::string folder, WallClock clock = {});
    ~LogWriter();
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    // Queues the line for the worker thread and returns at once.
    void WriteLog(const std::string& msg, LogLevel level, bool writeEditorLog);
    // Writes one line now: echoes it to the engine log when asked, appends it and flushes.
    void Write(const std::string& msg, LogLevel level, bool writeEditorLog);
    // Waits until every queued line is written.
    void Flush();
    // Writes what is queued, stops the worker and closes the file; later lines only echo.
    void Release();
    void UploadTodayLog() {}

    const std::string& FilePath() const { return m_logFilePath; }
    bool IsOpen() const;

    // True on the thread while it writes a line: engine log lines it causes are not written back.
    static bool InWriter();

private:
    struct Line
    {
        std::string msg;
        LogLevel level;
        bool echo;
    };
    void Run();
    void Report(const std::string& failure);

    std::string m_logPath;
    std::string m_logFileName = "log_{0}.txt";
    std::string m_logFilePath;
    std::FILE* m_fs = nullptr;
    bool failing = false; // the last write failed; reported once until one succeeds
    static std::mutex& m_locker();

    VoExtension::QueueAsync<Line> queue;
    std::mutex waitLock;
    std::condition_variable wake;
    std::condition_variable idle;
    int pending = 0;
    bool stopping = false;
    bool released = false;
    std::thread worker;
};

} // namespace Talvi::Util
