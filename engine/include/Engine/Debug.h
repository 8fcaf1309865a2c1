#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    // Name of the engine object the entry is about; empty when none was given.
    std::string context;
};

// Receives every log entry, on the thread that logged it.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// The engine log: stderr plus any attached sinks.
class Debug {
public:
    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    // Logs "<type>: <what>" at exception level.
    static void LogException(const std::exception& exception, const Object* context = nullptr);
    static void LogException(std::exception_ptr exception, const Object* context = nullptr);

    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Lets tests and benchmarks keep stderr quiet; sinks still receive everything.
    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();
    // Entries below `level` are dropped, for stderr and for every sink (the tests' captures
    // included), as the engine's log filter drops them. Each Application starts at Info.
    static void SetFilterLevel(LogLevel level);
    static LogLevel FilterLevel();
};

// A log line as a terminal shows it: rich-text colour tags become ANSI colours, as the
// engine's console draws them. Other tags, and colour tags with bad values, stay as written.
std::string ColorTagsToTerminal(std::string_view message);

// Outside text (addresses, reply bodies, headers, peers' error texts) made safe to put in a log
// line: line breaks, tabs and other control characters, line separators, bidirectional overrides
// and bytes that are not UTF-8 are written as escapes ("\n", "\x1B", "\u2028", "\xFF"), so the
// text can neither start a line of its own nor drive a terminal. Other UTF-8 text, backslashes
// included, stays as it is, which also makes escaping twice the same as escaping once.
std::string EscapeForLog(std::string_view text);

// The message of an exception ("unknown error" for one that is not a std::exception).
std::string ExceptionMessage(std::exception_ptr exception);

// Records log entries while it lives; the tests' way to see what was logged.
class LogCapture : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const LogEntry& entry) override;

    std::vector<LogEntry> Entries() const;
    // Messages of the given level, in order.
    std::vector<std::string> Messages(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
};

} // namespace Engine
