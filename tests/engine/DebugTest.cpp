/*
 * Checks what log text looks like by the time it reaches stderr or a capture. Colour tags turn
 * into escape sequences when stderr is a terminal and stay as written on a pipe, which the tests
 * observe by swapping the real descriptor. Text from outside is escaped so that it cannot start a
 * new line or control the terminal. The level filter applies to stderr and captures alike, and
 * lasts until the next Application.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "Engine/Application.h"
#include "Engine/Debug.h"

namespace {

using Engine::ColorTagsToTerminal;

TEST(DebugTest, ColourTagsBecomeTerminalColours) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A colour is written as a 24-bit foreground sequence, and 39 returns to the default. For
    // #ff000080 the last two digits, the alpha, are dropped, leaving 255;0;0.
    const Case cases[] = {
        {"plain", "plain"},
        {"<color=cyan>[TessorinSDK]</color>: ready", "\x1b[38;2;0;255;255m[TessorinSDK]\x1b[39m: ready"},
        {"<COLOR=Yellow>w</Color>", "\x1b[38;2;255;255;0mw\x1b[39m"},
        {"<color=#ff000080>x</color>", "\x1b[38;2;255;0;0mx\x1b[39m"},
        {"<color=\"red\">q</color>", "\x1b[38;2;255;0;0mq\x1b[39m"},
        // Nested: closing the inner colour returns to the outer one.
        {"<color=red>a<color=lime>b</color>c</color>d",
         "\x1b[38;2;255;0;0ma\x1b[38;2;0;255;0mb\x1b[38;2;255;0;0mc\x1b[39md"},
        // Left open: the colour ends with the line.
        {"<color=red>open", "\x1b[38;2;255;0;0mopen\x1b[39m"},
        // A closing tag with nothing open is dropped.
        {"a</color>b", "ab"},
        // Unknown tags, bad values and stray brackets stay as written.
        {"<b>bold</b> <color=nocolour>x</color>", "<b>bold</b> <color=nocolour>x"},
        {"<color=#12345>x", "<color=#12345>x"},
        {"a < b > c <color=red", "a < b > c <color=red"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorTagsToTerminal(c.in), c.out) << c.in;
}

// What one log line writes to stderr when stderr is the given descriptor.
std::string StderrOf(int fd, int readFd) {
    bool wasEnabled = Engine::Debug::StderrEnabled();
    Engine::Debug::SetStderrEnabled(true);
    // Text still buffered must leave through the old descriptor before dup2 swaps it.
    std::fflush(stderr);
    // Keeps the real stderr open under another number, so that it can be put back afterwards.
    int saved = dup(STDERR_FILENO);
    dup2(fd, STDERR_FILENO);
    Engine::Debug::Log("<color=cyan>[X]</color>: hi");
    // Pushes the line out while the descriptor is still swapped; after the restore it would go to
    // the real stderr.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    Engine::Debug::SetStderrEnabled(wasEnabled);

    std::string out;
    char buffer[256];
    pollfd p{readFd, POLLIN, 0};
    // The caller still holds the writing end open, so a plain read with no data left would block.
    // Polling gives up after 100 ms, and the newline ends the usual case at once.
    while (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
        ssize_t n = read(readFd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
        if (out.find('\n') != std::string::npos) break;
    }
    return out;
}

TEST(DebugTest, OnlyATerminalGetsColours) {
    // Opens a pseudo-terminal, which makes the slave side a real terminal for the logger. The
    // master must be granted and unlocked before the slave can be opened, and O_NOCTTY keeps it
    // from becoming the test's controlling terminal.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    std::string onTerminal = StderrOf(slave, master);
    close(slave);
    close(master);
    // Searched rather than compared whole, because a terminal may turn the line feed into carriage
    // return and line feed.
    EXPECT_NE(onTerminal.find("[info] \x1b[38;2;0;255;255m[X]\x1b[39m: hi"), std::string::npos) << onTerminal;

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    std::string onPipe = StderrOf(pipeFds[1], pipeFds[0]);
    close(pipeFds[0]);
    close(pipeFds[1]);
    // The terminal came first in the same process, so the choice has to follow the current
    // descriptor and not an earlier answer.
    EXPECT_EQ(onPipe, "[info] <color=cyan>[X]</color>: hi\n");
}

TEST(DebugTest, OutsideTextIsEscapedForTheLog) {
    struct Case {
        const char* name;
        std::string text;
        std::string logged;
    };
    const Case cases[] = {
        {"plain text", "GET /echo?a=1&b=%20 200 OK", "GET /echo?a=1&b=%20 200 OK"},
        {"UTF-8 letters and symbols", "Grüße, 東京 🎉 €5", "Grüße, 東京 🎉 €5"},
        {"backslashes and quotes", R"({"a":"b\"c\\d"})", R"({"a":"b\"c\\d"})"},
        {"line feed and carriage return", "url\r\n[error] forged", R"(url\r\n[error] forged)"},
        {"tab", "a\tb", R"(a\tb)"},
        {"terminal escape", "\x1b[31mred\x1b[0m", R"(\x1B[31mred\x1B[0m)"},
        {"NUL, bell, backspace and DEL", std::string("a\0b\a\b\x7f", 6), R"(a\x00b\x07\x08\x7F)"},
        {"C1 next line and CSI", "a\u0085b\u009B", R"(a\u0085b\u009B)"},
        {"line and paragraph separators", "a\u2028b\u2029", R"(a\u2028b\u2029)"},
        {"bidirectional override and isolate", "a\u202Eb\u2066", R"(a\u202Eb\u2066)"},
        {"stray continuation and bad lead", "a\x80\xff", R"(a\x80\xFF)"},
        {"sequence cut short", "a\xe6\x9d", R"(a\xE6\x9D)"},
        {"overlong slash", "\xc0\xaf", R"(\xC0\xAF)"},
        {"surrogate half", "\xed\xa0\x80", R"(\xED\xA0\x80)"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", R"(\xF4\x90\x80\x80)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string logged = Engine::EscapeForLog(c.text);
        EXPECT_EQ(logged, c.logged);
        // This holds because backslashes pass through unchanged; doubling them would make the text
        // grow with each pass.
        EXPECT_EQ(Engine::EscapeForLog(logged), logged) << "escaping again changes nothing";
    }
}

TEST(DebugTest, TheFilterDropsLowerLevelsForStderrAndSinksUntilTheNextApplication) {
    {
        // The inner scope ends this Application before the next one is made.
        Engine::Application app;
        EXPECT_EQ(Engine::Debug::FilterLevel(), Engine::LogLevel::Info);
        Engine::Debug::SetFilterLevel(Engine::LogLevel::Warning);
        Engine::LogCapture log;
        const bool wasEnabled = Engine::Debug::StderrEnabled();
        Engine::Debug::SetStderrEnabled(true);
        ::testing::internal::CaptureStderr();
        Engine::Debug::Log("plain line");
        Engine::Debug::LogWarning("warning line");
        Engine::Debug::LogError("error line");
        Engine::Debug::LogException(std::runtime_error("thrown"));
        const std::string err = ::testing::internal::GetCapturedStderr();
        Engine::Debug::SetStderrEnabled(wasEnabled);
        EXPECT_EQ(err.find("plain line"), std::string::npos) << err;
        EXPECT_NE(err.find("[warning] warning line"), std::string::npos) << err;
        EXPECT_NE(err.find("[error] error line"), std::string::npos) << err;
        EXPECT_FALSE(log.Contains("plain line"));
        // The warning, the error and the exception; the info line was dropped before it reached
        // the capture.
        EXPECT_EQ(log.Entries().size(), 3u);
        // Exception ranks above Error, so even errors are dropped now.
        Engine::Debug::SetFilterLevel(Engine::LogLevel::Exception);
        Engine::Debug::LogError("error dropped");
        EXPECT_FALSE(log.Contains("error dropped"));
    }
    Engine::Application next;
    EXPECT_EQ(Engine::Debug::FilterLevel(), Engine::LogLevel::Info);
    Engine::LogCapture log;
    Engine::Debug::Log("plain again");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "plain again"));
}

} // namespace
