// The sandbox program: the platform's side of the game API on loopback, until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "Sandbox/SandboxServer.h"

namespace {

void PrintUsage(std::FILE* out) {
    std::fputs("usage: sandbox [--port N] [--state-dir DIR] [--credentials USER:PASSWORD]\n"
               "  --port N          port on 127.0.0.1 (default 0: pick a free one)\n"
               "  --state-dir DIR   keep users and state in DIR/sandbox.sqlite3 (default: in memory)\n"
               "  --credentials U:P HTTP Basic credentials of the game API (default sandbox:sandbox)\n",
               out);
}

bool ParsePort(const std::string& text, uint16_t& port) {
    if (text.empty() || text.size() > 5) return false;
    unsigned long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Sandbox::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        } else if (arg == "--port" && hasValue) {
            if (!ParsePort(argv[++i], options.port)) {
                std::fprintf(stderr, "sandbox: --port takes a number from 0 to 65535\n");
                return 2;
            }
        } else if (arg == "--state-dir" && hasValue) {
            options.stateDir = argv[++i];
        } else if (arg == "--credentials" && hasValue) {
            options.credentials = argv[++i];
        } else {
            std::fprintf(stderr, "sandbox: unknown or incomplete option %s\n", arg.c_str());
            PrintUsage(stderr);
            return 2;
        }
    }

    // Signals are taken by sigwait below, never by the server thread.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        Sandbox::SandboxServer server(options);
        server.Start();
        std::printf("sandbox listening on %s\n", server.BaseUrl().c_str());
        std::fflush(stdout);
        int received = 0;
        sigwait(&signals, &received);
        server.Stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sandbox: %s\n", e.what());
        return 1;
    }
    return 0;
}
