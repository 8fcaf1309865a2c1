/*
 * Filters log messages, prints them to stderr, passes them to registered sinks and turns text into
 * printable forms. The logging calls end in Debug::Write, which checks the filter, builds one
 * LogEntry and delivers it while holding the mutex of a shared LogState. LogCapture is a sink that
 * is registered for as long as it lives and stores entries for later queries. ColorTagsToTerminal
 * runs inside Write when stderr is a terminal, whereas EscapeForLog is not applied there, so a
 * caller that needs it runs it beforehand.
 */
#include "Engine/Debug.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <typeinfo>

#include <unistd.h>

#include "Engine/Application.h"
#include "Engine/Object.h"
#include "Engine/TypeName.h"
#include "Engine/UI/RichText.h"

namespace Engine {

namespace {

// The mutex guards the sink list and keeps the output of different threads in whole lines. The two
// atomics are read and set without it, so changing the filter or the stderr switch never waits for
// a slow sink.
struct LogState {
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    std::atomic<bool> stderrEnabled{true};
    std::atomic<LogLevel> filter{LogLevel::Info};
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Exception:
        return "exception";
    }
    return "info";
}

// The filter compares the numeric values of LogLevel, so the order of its enumerators decides what
// is dropped. Filtering comes first so that a dropped message costs no string copy and no lock.
void Debug::Write(LogLevel level, std::string_view message, const Object* context) {
    if (static_cast<int>(level) < static_cast<int>(State().filter.load())) return;
    LogEntry entry{level, std::string(message), context ? context->GetName() : std::string()};
    auto& state = State();
    // Sinks run with this mutex held, and std::mutex is not recursive, so a sink's Write must not
    // log, add or remove sinks.
    std::lock_guard lock(state.mutex);
    if (state.stderrEnabled.load()) {
        // Files, pipes and test runners get the line as it was written.
        bool terminal = isatty(fileno(stderr)) == 1;
        // The string returned by ColorTagsToTerminal lives until the end of this full expression,
        // so its c_str() stays valid for the whole fprintf call. Sinks get the message with its
        // tags still in place.
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level),
                     terminal ? ColorTagsToTerminal(entry.message).c_str() : entry.message.c_str());
    }
    for (auto* sink : state.sinks)
        sink->Write(entry);
}

void Debug::SetFilterLevel(LogLevel level) {
    // The static initialiser registers the reset callback once, on the first call; the comma
    // expression only supplies a value to store. This is the place that moves the filter away from
    // Info, so a program that never calls it needs no reset.
    static const bool registered = (RegisterStaticReset([] { State().filter.store(LogLevel::Info); }), true);
    (void)registered;
    State().filter.store(level);
}

LogLevel Debug::FilterLevel() {
    return State().filter.load();
}

void Debug::Log(std::string_view message, const Object* context) {
    Write(LogLevel::Info, message, context);
}
void Debug::LogWarning(std::string_view message, const Object* context) {
    Write(LogLevel::Warning, message, context);
}
void Debug::LogError(std::string_view message, const Object* context) {
    Write(LogLevel::Error, message, context);
}

// typeid on a reference to a polymorphic class gives the dynamic type, so the text names the class
// that was thrown and not std::exception, followed by what().
void Debug::LogException(const std::exception& exception, const Object* context) {
    Write(LogLevel::Exception, Demangle(typeid(exception).name()) + ": " + exception.what(), context);
}

// An exception_ptr can only be inspected by rethrowing it. Catching by reference keeps the dynamic
// type for the overload above, a null pointer logs nothing, and a thrown value of another type
// gets a fixed text.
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

namespace {

std::string AnsiForeground(const Color& c) {
    auto channel = [](float v) {
        // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5, then 128, while 1.0
        // becomes 255.5 and is cut to 255. The clamp keeps out-of-range channels within 0 to 255.
        return std::to_string(static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f));
    };
    return "\x1b[38;2;" + channel(c.r) + ";" + channel(c.g) + ";" + channel(c.b) + "m";
}

// The size check comes first because std::equal reads as many characters from b as a has. The
// casts are needed since std::tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// Scans once, with a stack of open colours so that closing an inner tag brings back the outer one.
// Anything that is not a complete, recognised tag is copied through character by character.
std::string ColorTagsToTerminal(std::string_view message) {
    constexpr std::string_view kDefaultForeground = "\x1b[39m";
    std::string out;
    out.reserve(message.size() + 16);
    std::vector<Color> open;
    size_t i = 0;
    while (i < message.size()) {
        if (message[i] == '<') {
            size_t close = message.find('>', i + 1);
            size_t nextOpen = message.find('<', i + 1);
            // A tag counts only if its '>' comes before the next '<'. In "1 < 2 </color>" the
            // first '<' meets another '<' first, so it is printed as text and the real tag is
            // still found.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                std::string_view tag = message.substr(i + 1, close - i - 1);
                if (EqualsIgnoreCase(tag, "/color")) {
                    // A closing tag with nothing open is dropped, as the console does.
                    if (!open.empty()) {
                        open.pop_back();
                        out += open.empty() ? std::string(kDefaultForeground) : AnsiForeground(open.back());
                    }
                    i = close + 1;
                    continue;
                }
                // The size must exceed 6, the length of "color=", so an empty value is left as
                // text. A matching pair of single or double quotes around the value is removed
                // before parsing.
                if (tag.size() > 6 && EqualsIgnoreCase(tag.substr(0, 6), "color=")) {
                    std::string_view value = tag.substr(6);
                    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front())
                        value = value.substr(1, value.size() - 2);
                    // If the colour does not parse, nothing is pushed and control falls to the
                    // plain copy below, so the tag stays visible. Its later closing tag is still
                    // consumed, and pops an outer colour if one is open.
                    if (auto color = UI::ParseRichTextColor(value)) {
                        open.push_back(*color);
                        out += AnsiForeground(*color);
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        out += message[i++];
    }
    // A tag left open must not colour the lines after this one.
    if (!open.empty()) out += kDefaultForeground;
    return out;
}

namespace {

// Length of the well-formed UTF-8 sequence at `i` (shortest form, no surrogates, at most
// U+10FFFF) and its code point; 0 when the bytes there are not one.
size_t Utf8Sequence(std::string_view text, size_t i, char32_t& codePoint) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    // The caller must pass an index inside the text. The lead byte fixes the length, the first
    // payload bits and the least value that needs that length. C0, C1 and bytes from F5 up never
    // start a valid sequence, nor does a stray continuation byte.
    const unsigned char lead = byte(i);
    size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, so a sequence cut off by the end of the text is rejected without
    // reading past it.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits. For E2 82 AC the value goes from 0x2 to 0x82 to
        // 0x20AC.
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms fail the first test: E0 80 80 decodes to 0, below 0x800. codePoint is written
    // only after all checks pass.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

// Code points beyond ASCII that break a line or reorder what a viewer shows.
bool IsUnsafeCodePoint(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) ||     // C1 controls: next line, a terminal's CSI
           c == 0x2028 || c == 0x2029 ||   // line and paragraph separators
           (c >= 0x202A && c <= 0x202E) || // bidirectional embeddings and overrides
           (c >= 0x2066 && c <= 0x2069);   // bidirectional isolates
}

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    char text[16];
    // The width comes from digits and pads with zeros, so value 7 with prefix "\x" and 2 digits
    // gives \x07. The buffer holds 15 characters and the terminator; snprintf cuts anything
    // longer.
    std::snprintf(text, sizeof text, "%s%0*X", prefix, digits, value);
    out += text;
}

} // namespace

// Makes text fit on one log line: printable ASCII and harmless UTF-8 pass unchanged, while control
// characters, broken bytes and reordering code points become visible escapes. A backslash is
// printable and is not doubled, so the result is for reading and not for decoding.
std::string EscapeForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else if (c == '\t')
                out += "\\t";
            else
                AppendHex(out, "\\x", c, 2);
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        const size_t length = Utf8Sequence(text, i, codePoint);
        // Only the one bad byte is escaped before the scan goes on, so a valid sequence right
        // after it is still recognised.
        if (length == 0) {
            AppendHex(out, "\\x", c, 2);
            ++i;
        } else if (IsUnsafeCodePoint(codePoint)) {
            AppendHex(out, "\\u", static_cast<unsigned>(codePoint), 4);
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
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

// Drops every registration of this sink, and does nothing if there is none. Since Debug::Write
// calls sinks under the same mutex, no delivery to the sink is still running when this returns.
void Debug::RemoveSink(LogSink* sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.sinks, sink);
}

void Debug::SetStderrEnabled(bool enabled) {
    State().stderrEnabled = enabled;
}
bool Debug::StderrEnabled() {
    return State().stderrEnabled;
}

LogCapture::LogCapture() {
    Debug::AddSink(this);
}
// Runs before the members are destroyed, so _mutex and _entries outlive the last delivery.
LogCapture::~LogCapture() {
    Debug::RemoveSink(this);
}

// Called with the log mutex held, so the lock order is log mutex, then _mutex. The queries below
// take _mutex alone; logging while holding it would reverse that order.
void LogCapture::Write(const LogEntry& entry) {
    std::lock_guard lock(_mutex);
    _entries.push_back(entry);
}

// Returns a copy made under the lock, so the caller can go through it while other threads keep
// logging.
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

// An empty fragment matches as soon as one entry exists, because find returns 0 for it.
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
