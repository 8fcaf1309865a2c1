// The sandbox program: the platform's side of the game API on loopback, until SIGINT or SIGTERM.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "Sandbox/Endpoints.h"
#include "Sandbox/SandboxServer.h"

namespace {

// Goes to stdout for --help, where it is the requested result, and to stderr after a bad option,
// so a script reading stdout never gets it mixed in.
void PrintUsage(std::FILE* out) {
    std::fputs(
        "usage: sandbox [--port N] [--state-dir DIR] [--credentials USER:PASSWORD] [--body-limit BYTES]\n"
        "               [--events-token TOKEN] [--credit-icon NAME] [--credit-seconds N]\n"
        "               [--coins-booster PARAMETERS]\n"
        "  --port N          port on 127.0.0.1 (default 0: pick a free one)\n"
        "  --state-dir DIR   keep users and state in DIR/sandbox.sqlite3 (default: in memory)\n"
        "  --credentials U:P HTTP Basic credentials of the game API (default sandbox:sandbox)\n"
        "  --body-limit N    refuse request bodies over N bytes with 413 (default 4194304)\n"
        "  --events-token T  the x-api-token the events endpoint takes (default sandbox-events)\n"
        "  --credit-icon N   credits' balance messages carry the icon /icons/N.png of this sandbox:\n"
        "                    coin (a small PNG), stall (never answers), junk, oversize (default: none)\n"
        "  --credit-seconds N their toasts stay N seconds on screen (default: the game's own time)\n"
        "  --coins-booster P the kit coin booster's configuration: popup time and seconds, as 30,20\n"
        "                    (default 30,600); none answers 404\n",
        out);
}

// Decimal digits only, at most `max`.
bool ParseCount(const std::string& text, uint64_t max, uint64_t& value) {
    // Nineteen digits top out at 9999999999999999999, below the uint64_t maximum of
    // 18446744073709551615, so the loop cannot overflow. Leading zeros count towards the nineteen.
    if (text.empty() || text.size() > 19) return false;
    // The output is overwritten even when parsing later fails, so callers may use it only after a
    // true result.
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        // "30" runs 0 * 10 + 3 = 3, then 3 * 10 + 0 = 30.
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value <= max;
}

} // namespace

// Exits with 0 after a signal or --help, 1 when the server throws, and 2 for a bad command line,
// which is rejected before any server exists.
int main(int argc, char** argv) {
    Sandbox::ServerOptions options;
    std::string creditIcon;
    uint64_t creditSeconds = 0;
    // Being optional keeps "not given" apart from an empty value, which still counts as a
    // configuration to serve.
    std::optional<std::string> coinsBooster;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that is last on the line has no value, so it matches no branch but the final
        // one and is reported as incomplete. Each `++i` below relies on this check.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        } else if (arg == "--port" && hasValue) {
            uint64_t port = 0;
            if (!ParseCount(argv[++i], 65535, port)) {
                std::fprintf(stderr, "sandbox: --port takes a number from 0 to 65535\n");
                return 2;
            }
            options.port = static_cast<uint16_t>(port);
        } else if (arg == "--state-dir" && hasValue) {
            options.stateDir = argv[++i];
        } else if (arg == "--events-token" && hasValue) {
            options.eventsToken = argv[++i];
        } else if (arg == "--credit-icon" && hasValue) {
            creditIcon = argv[++i];
            // The name becomes part of the icon's URL further down, so only the four known names
            // pass.
            if (creditIcon != "coin" && creditIcon != "stall" && creditIcon != "junk" &&
                creditIcon != "oversize") {
                std::fprintf(stderr, "sandbox: --credit-icon takes coin, stall, junk or oversize\n");
                return 2;
            }
        } else if (arg == "--credit-seconds" && hasValue) {
            // The cap of 86400 also keeps the later cast to int lossless.
            if (!ParseCount(argv[++i], 86400, creditSeconds)) {
                std::fprintf(stderr, "sandbox: --credit-seconds takes a number of seconds up to 86400\n");
                return 2;
            }
        } else if (arg == "--coins-booster" && hasValue) {
            // Served as it stands: the game's own parsing of odd texts is what a test may want.
            coinsBooster = argv[++i];
            if (coinsBooster->size() > 64) {
                std::fprintf(stderr, "sandbox: --coins-booster takes a text of at most 64 characters\n");
                return 2;
            }
        } else if (arg == "--credentials" && hasValue) {
            options.credentials = argv[++i];
        } else if (arg == "--body-limit" && hasValue) {
            uint64_t limit = 0;
            if (!ParseCount(argv[++i], SIZE_MAX, limit)) {
                std::fprintf(stderr, "sandbox: --body-limit takes a number of bytes\n");
                return 2;
            }
            options.bodyLimit = static_cast<size_t>(limit);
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
    // Threads inherit the signal mask of their creator, so this has to run before the server is
    // built and started. A signal arriving before sigwait stays pending and is picked up there.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        Sandbox::SandboxServer server(options);
        server.Start();
        // The URL is built from the running server's base: "coin" gives the base URL followed by
        // /icons/coin.png. Without the option no icon is set.
        if (!creditIcon.empty())
            server.Messages().SetCreditIcon(server.BaseUrl() + Sandbox::kIconPrefix + creditIcon + ".png");
        server.Messages().SetCreditSeconds(static_cast<int>(creditSeconds));
        // Three cases: "none" removes the stored configuration, any other text replaces it, and a
        // missing option leaves the server's own in place.
        if (coinsBooster && *coinsBooster == "none")
            server.Identity().ClearMetaConfiguration(Sandbox::IdentityState::kCoinsBoosterPath);
        else if (coinsBooster)
            server.Identity().SetMetaConfiguration(Sandbox::IdentityState::kCoinsBoosterPath,
                                                   {"sandbox-coins-booster", *coinsBooster});
        std::printf("sandbox listening on %s\n", server.BaseUrl().c_str());
        // Stdout is fully buffered when piped, so without the flush a parent process waiting for
        // the address would not see it while sigwait blocks.
        std::fflush(stdout);
        int received = 0;
        sigwait(&signals, &received);
        // Stopped before the users are listed; the server object itself lives to the end of the
        // block, so its state can still be read.
        server.Stop();
        // The record of what the installs sent, for whoever started the sandbox.
        for (const auto& user : server.State().Users())
            std::printf("sandbox user %s: package=%s idfv=%s idfa=%s first-launches=%d status-requests=%d\n",
                        user.userId.c_str(), user.packageId.c_str(), user.idfv.c_str(), user.idfa.c_str(),
                        user.firstLaunches, user.statusRequests);
        std::fflush(stdout);
    } catch (const std::exception& e) {
        // Failures such as a state file that cannot be opened arrive here as exceptions.
        std::fprintf(stderr, "sandbox: %s\n", e.what());
        return 1;
    }
    return 0;
}
