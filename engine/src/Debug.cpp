#include "Engine/Debug.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <typeinfo>

#include "Engine/Object.h"
#include "Engine/TypeName.h"

namespace Engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    std::atomic<bool> stderrEnabled{true};
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
    }
    return "info";
}

void Debug::Write(LogLevel level, std::string_view message, const Object* context) {
    LogEntry entry{level, std::string(message), context ? context->GetName() : std::string()};
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.stderrEnabled.load()) {
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), entry.message.c_str());
    }
    for (auto* sink : state.sinks) sink->Write(entry);
}

void Debug::Log(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Debug::LogWarning(std::string_view message, const Object* context) {
    Write(LogLevel::Warning, message, context);
}
void Debug::LogError(std::string_view message, const Object* context) {
    Write(LogLevel::Error, message, context);
}

void Debug::LogException(const std::exception& exception, const Object* context) {
    Write(LogLevel::Exception, Demangle(typeid(exception).name()) + ": " + exception.what(), context);
}

void Debug::LogException(std::exception_ptr exception, const Object* context) {
    if (!exception) return;
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        LogException(e, context);
    } catch (...) {
        Write(LogLevel::Exception, "unknown exception", context);
    }
}

std::string ExceptionMessage(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void Debug::AddSink(LogSink* sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(sink);
}

void Debug::RemoveSink(LogSink* sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.sinks, sink);
}

void Debug::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }
bool Debug::StderrEnabled() { return State().stderrEnabled; }

LogCapture::LogCapture() { Debug::AddSink(this); }
LogCapture::~LogCapture() { Debug::RemoveSink(this); }

void LogCapture::Write(const LogEntry& entry) {
    std::lock_guard lock(_mutex);
    _entries.push_back(entry);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (const auto& e : _entries)
        if (e.level == level) out.push_back(e.message);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.message.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(fragment) != std::string::npos;
    });
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

} // namespace Engine
