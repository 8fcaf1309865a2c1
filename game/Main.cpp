// The game program: headless or windowed, for a number of frames or until quit.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/Application.h"
#include "Engine/Debug.h"

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    std::filesystem::path dataDir;
};

void PrintUsage() {
    std::fprintf(stderr, "usage: game [--headless] [--frames N] [--data-dir DIR]\n"
                         "  --headless      run without a window\n"
                         "  --frames N      stop after N frames\n"
                         "  --data-dir DIR  where stored state (preferences) lives\n");
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "game: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            if (*end != '\0' || n < 0) {
                std::fprintf(stderr, "game: --frames takes a whole number, not '%s'\n", v);
                return false;
            }
            options.frames = static_cast<int>(n);
        } else if (arg == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return false;
            options.dataDir = v;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "game: unknown option '%s'\n", arg.c_str());
            return false;
        }
    }
    return true;
}

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "bolts-and-planks";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/bolts-and-planks";
    return "game-data";
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    if (!options.headless) {
        Engine::Debug::LogWarning("No window is available in this build; running headless.");
        options.headless = true;
    }
    Engine::ApplicationOptions appOptions;
    appOptions.headless = options.headless;
    appOptions.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    Engine::Application app(appOptions);
    app.Start();
    app.RunRealtime(options.frames);
    app.Quit();
    Engine::Debug::Log("game: quit after " + std::to_string(options.frames) + " frames");
    return 0;
}
