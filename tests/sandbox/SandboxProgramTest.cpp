// The `sandbox` program itself: options, the port it reports, credentials, an orderly stop.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RawHttp.h"

namespace {

struct Program {
    pid_t pid = -1;
    FILE* out = nullptr;

    explicit Program(std::vector<std::string> args) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            std::vector<char*> argv;
            static std::string program = SANDBOX_PROGRAM;
            argv.push_back(program.data());
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        out = ::fdopen(pipeFds[0], "r");
    }
    ~Program() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (out) std::fclose(out);
    }

    std::string FirstLine() {
        char line[256] = {};
        if (!out || !std::fgets(line, sizeof line, out)) return {};
        return line;
    }

    // Exit code after SIGTERM, or -1.
    int Terminate() {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int Wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST(SandboxProgram, ServesOnTheReportedPortAndRefusesWrongCredentials) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("sandbox-program-" + std::to_string(::getpid()));
    Program program({"--port", "0", "--credentials", "player:pa55", "--state-dir", dir.string()});
    const std::string line = program.FirstLine();
    const std::string prefix = "sandbox listening on http://127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const auto port = static_cast<uint16_t>(std::stoi(line.substr(prefix.size())));
    EXPECT_EQ(line.find("pa55"), std::string::npos) << "credentials are never printed";

    const std::string body = R"({"packageId":"com.felsor.bolts","user":{"idfv":"v1"}})";
    EXPECT_EQ(RawHttp::Send(port, "POST", "/android/status/v2?", body, RawHttp::Basic("player:wrong")).status,
              401);
    EXPECT_EQ(RawHttp::Send(port, "POST", "/android/status/v2?", body).status, 401);
    auto ok = RawHttp::Send(port, "POST", "/android/status/v2?", body, RawHttp::Basic("player:pa55"));
    EXPECT_EQ(ok.status, 200);
    EXPECT_NE(ok.body.find("\"userId\""), std::string::npos);

    EXPECT_EQ(program.Terminate(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "sandbox.sqlite3"));
    std::filesystem::remove_all(dir);
}

TEST(SandboxProgram, RefusesBodiesOverTheBodyLimit) {
    Program program({"--body-limit", "16"});
    const std::string line = program.FirstLine();
    const std::string prefix = "sandbox listening on http://127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const auto port = static_cast<uint16_t>(std::stoi(line.substr(prefix.size())));
    EXPECT_EQ(RawHttp::Send(port, "POST", "/echo", std::string(16, 'x')).status, 200);
    EXPECT_EQ(RawHttp::Send(port, "POST", "/echo", std::string(17, 'x')).status, 413);
    EXPECT_EQ(program.Terminate(), 0);
}

TEST(SandboxProgram, ServesToastIconsWithoutCredentials) {
    Program program({"--credit-icon", "coin", "--credit-seconds", "30"});
    const std::string line = program.FirstLine();
    const std::string prefix = "sandbox listening on http://127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const auto port = static_cast<uint16_t>(std::stoi(line.substr(prefix.size())));
    const auto coin = RawHttp::Send(port, "GET", "/icons/coin.png", "");
    EXPECT_EQ(coin.status, 200);
    EXPECT_NE(coin.head.find("image/png"), std::string::npos) << coin.head;
    EXPECT_EQ(coin.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const auto oversize = RawHttp::Send(port, "GET", "/icons/oversize.png", "");
    EXPECT_EQ(oversize.status, 200);
    EXPECT_GT(oversize.body.size(), size_t{512 * 1024});
    EXPECT_EQ(RawHttp::Send(port, "GET", "/icons/junk.png", "").body.substr(0, 4), "\x89PNG");
    EXPECT_EQ(program.Terminate(), 0);
}

TEST(SandboxProgram, ServesTheCoinsBoosterConfigurationItIsGiven) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string parameters;
    };
    const std::vector<Case> cases = {
        {{}, 200, R"("parameters":"30,600")"},
        {{"--coins-booster", "30,20"}, 200, R"("parameters":"30,20")"},
        {{"--coins-booster", "none"}, 404, ""},
    };
    for (const Case& c : cases) {
        Program program(c.args);
        const std::string line = program.FirstLine();
        const std::string prefix = "sandbox listening on http://127.0.0.1:";
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
        const auto port = static_cast<uint16_t>(std::stoi(line.substr(prefix.size())));
        const auto reply = RawHttp::Send(
            port, "GET", "/android/coins-booster-configuration?packageId=com.felsor.bolts&userId=u1", "",
            RawHttp::Basic("sandbox:sandbox"));
        EXPECT_EQ(reply.status, c.status) << line;
        if (!c.parameters.empty()) {
            EXPECT_NE(reply.body.find(c.parameters), std::string::npos) << reply.body;
        }
        EXPECT_EQ(program.Terminate(), 0);
    }
}

TEST(SandboxProgram, RejectsBadOptions) {
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--port", "seventy"}, std::vector<std::string>{"--port", "70000"},
          std::vector<std::string>{"--nonsense"}, std::vector<std::string>{"--credentials"},
          std::vector<std::string>{"--body-limit", "lots"}, std::vector<std::string>{"--body-limit", "-1"},
          std::vector<std::string>{"--body-limit"},
          std::vector<std::string>{"--credit-icon", "../etc/passwd"},
          std::vector<std::string>{"--credit-icon"}, std::vector<std::string>{"--credit-seconds", "86401"},
          std::vector<std::string>{"--credit-seconds", "soon"}, std::vector<std::string>{"--coins-booster"},
          std::vector<std::string>{"--coins-booster", std::string(65, '1')}}) {
        Program program(args);
        EXPECT_EQ(program.Wait(), 2) << args[0];
    }
    Program noColon({"--credentials", "justuser"});
    EXPECT_EQ(noColon.Wait(), 1);
}

} // namespace
