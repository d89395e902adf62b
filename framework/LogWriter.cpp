/*
 * Takes log lines from callers, queues them and lets one worker thread echo them and append them
 * to a file. The count pending, guarded by waitLock, covers lines accepted but not yet written:
 * WriteLog raises it, Run lowers it and Flush waits for zero. The file has a lock of its own,
 * m_locker. Release stops the intake, lets the worker empty the queue, joins it and only then
 * closes the file.
 */
#include "framework/LogWriter.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace Talvi::Util
{

namespace
{
// Kept per thread, so a line logged by another thread during a write is not mistaken for the
// writer's own.
thread_local bool inWriter = false;

struct WriterScope
{
    WriterScope() { inWriter = true; }
    ~WriterScope() { inWriter = false; }
};

std::tm LocalTm(std::chrono::system_clock::time_point moment)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}
} // namespace

std::string FormatLocal(std::chrono::system_clock::time_point moment, const char* pattern)
{
    const std::tm local = LocalTm(moment);
    char text[64];
    // strftime returns 0 when the result does not fit the buffer, which gives an empty text.
    const std::size_t length = std::strftime(text, sizeof(text), pattern, &local);
    return std::string(text, length);
}

std::string TimeStamp(std::chrono::system_clock::time_point moment)
{
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count() % 1000;
    char fraction[8];
    // The remainder takes the sign of the count: a moment before 1970 may give -250, which becomes
    // 750.
    std::snprintf(fraction, sizeof(fraction), ",%03d", static_cast<int>(millis < 0 ? millis + 1000 : millis));
    return FormatLocal(moment, "%Y-%m-%d %H:%M:%S") + fraction;
}

std::mutex& LogWriter::m_locker()
{
    static std::mutex locker;
    return locker;
}

bool LogWriter::InWriter()
{
    return inWriter;
}

LogWriter::LogWriter(std::string folder, WallClock clock) : m_logPath(std::move(folder))
{
    if (!clock)
    {
        clock = [] { return std::chrono::system_clock::now(); };
    }
    if (!m_logPath.empty() && m_logPath.back() != '/')
    {
        m_logPath += '/';
    }
    // With an error code the call does not throw; a folder that could not be made shows up as a
    // failed fopen.
    std::error_code error;
    std::filesystem::create_directories(m_logPath, error);
    m_logFilePath = m_logPath + engine::Format(m_logFileName, FormatLocal(clock(), "%Y%m%d"));
    m_fs = std::fopen(m_logFilePath.c_str(), "a");
    if (m_fs == nullptr)
    {
        engine::Log::Error(engine::Format("log file {0} cannot be opened ({1}); lines go to the game log only",
                                          m_logFilePath, std::strerror(errno)));
    }
    // Started last, because Run uses the file and path set above.
    worker = std::thread([this] { Run(); });
}

LogWriter::~LogWriter()
{
    Release();
}

bool LogWriter::IsOpen() const
{
    std::lock_guard<std::mutex> guard(m_locker());
    return m_fs != nullptr;
}

void LogWriter::WriteLog(const std::string& msg, LogLevel level, bool writeEditorLog)
{
    bool closed = false;
    {
        std::lock_guard<std::mutex> guard(waitLock);
        closed = released;
        if (!closed)
        {
            // Counted before the line is queued and under the same lock as released, so the worker
            // cannot see zero and stop while an accepted line is still on its way.
            ++pending;
        }
    }
    if (closed)
    {
        Write(msg, level, writeEditorLog); // the file is closed: this only echoes
        return;
    }
    queue.Enqueue(Line{msg, level, writeEditorLog});
    wake.notify_one();
}

void LogWriter::Run()
{
    for (;;)
    {
        {
            std::unique_lock<std::mutex> guard(waitLock);
            wake.wait(guard, [this] { return stopping || pending > 0; });
        }
        int written = 0;
        queue.DequeueSafeAll([&](Line& line) {
            Write(line.msg, line.level, line.echo);
            ++written;
        });
        std::lock_guard<std::mutex> guard(waitLock);
        // Only lines really written are taken off. The worker may wake between the count and the
        // Enqueue, find nothing and go round again.
        pending -= written;
        if (pending == 0)
        {
            idle.notify_all();
            if (stopping)
            {
                return;
            }
        }
    }
}

void LogWriter::Flush()
{
    std::unique_lock<std::mutex> guard(waitLock);
    idle.wait(guard, [this] { return pending == 0; });
}

void LogWriter::Write(const std::string& msg, LogLevel level, bool writeEditorLog)
{
    // The mutex is not recursive: a log sink reached from the echo below must not call Write or
    // IsOpen on this thread. InWriter lets it tell.
    std::lock_guard<std::mutex> guard(m_locker());
    WriterScope scope;
    if (writeEditorLog)
    {
        switch (level)
        {
        case DEBUG:
        case INFO: engine::Log::Info(msg); break;
        case WARNING: engine::Log::Warning(msg); break;
        case ERROR:
        case EXCEPT:
        case CRITICAL: engine::Log::Error(msg); break;
        default: break;
        }
    }
    if (m_fs == nullptr)
    {
        return;
    }
    const bool written = std::fputs(msg.c_str(), m_fs) >= 0 && std::fputc('\n', m_fs) != EOF && std::fflush(m_fs) == 0;
    if (!written)
    {
        const int code = errno;
        std::clearerr(m_fs);
        Report(std::strerror(code));
    }
    else
    {
        failing = false;
    }
}

void LogWriter::Report(const std::string& failure)
{
    // One line per run of failures (a full disk fails every line); the game goes on.
    if (!failing)
    {
        failing = true;
        engine::Log::Error(engine::Format("log file {0}: a line could not be written ({1})", m_logFilePath, failure));
    }
}

void LogWriter::Release()
{
    {
        std::lock_guard<std::mutex> guard(waitLock);
        if (released)
        {
            return;
        }
        released = true;
        stopping = true;
    }
    wake.notify_one();
    if (worker.joinable())
    {
        // Joined before m_locker is taken, since the worker needs that lock to write its last
        // lines.
        worker.join();
    }
    std::lock_guard<std::mutex> guard(m_locker());
    if (m_fs != nullptr)
    {
        std::fclose(m_fs);
        m_fs = nullptr;
    }
}

} // namespace Talvi::Util
