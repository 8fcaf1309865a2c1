// The game program: headless or windowed, for a number of frames or until quit.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Input.h"
#include "Engine/Renderer.h"
#include "Engine/Resources.h"
#include "Engine/Scene.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/Window.h"
#include "Externals/DeviceProfile.h"
#include "Externals/DeviceScreen.h"
#include "Externals/HostedAnalytics.h"
#include "debugger/DebuggerUtilities.h"
#include "flow/config/MyBuildSettings.h"
#include "kit/core/UIRaycaster.h"
#include "play/ClickScript.h"
#include "play/SdkLinks.h"
#include "play/SpriteShapes.h"
#include "scenes/GameScenes.h"

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    std::filesystem::path dataDir;
    std::string level;
    std::filesystem::path screenshot;
    std::filesystem::path scriptClicks;
    std::filesystem::path deviceProfile;
    // 0: frames follow the wall clock.
    int speed = 0;
    // The board generator's scene instead of the game.
    bool boardGenerator = false;
    // Plain log lines go on after the boot.
    bool verbose = false;
    // The platform debugger on for this run (tester builds only).
    bool debugger = false;
};

// Frames run before a screenshot when --frames does not say.
constexpr int kScreenshotFrames = 60;

void PrintUsage() {
    std::fprintf(
        stderr,
        "usage: game [--headless] [--frames N] [--data-dir DIR] [--level ID] [--screenshot FILE]\n"
        "            [--script-clicks FILE] [--device-profile FILE] [--speed N] [--board-generator]\n"
        "            [--verbose] [--debugger]\n"
        "  --headless            run without a window\n"
        "  --frames N            stop after N frames\n"
        "  --data-dir DIR        where stored state (preferences) lives\n"
        "  --level ID            play only data/levels/ID.json\n"
        "  --screenshot FILE     write the frame after N frames (--frames, default 60) as PNG, then exit\n"
        "  --script-clicks FILE  tap by script: lines of \"<wait-frames> <x> <y>\" in world units\n"
        "  --device-profile FILE settings of the stand-in services (a JSON object file)\n"
        "  --speed N             every frame is 1/60 s of game time, run N times faster than real time\n"
        "  --board-generator     open the board generator, which draws boards and saves one as a level\n"
        "  --verbose             keep writing info lines once the boot has run (warnings and errors only\n"
        "                        without it)\n"
        "  --debugger            switch the platform debugger on for the run (tester builds only)\n");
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
        if (arg == "--board-generator") {
            options.boardGenerator = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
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
        } else if (arg == "--level") {
            const char* v = value("--level");
            if (!v) return false;
            options.level = v;
        } else if (arg == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return false;
            options.screenshot = v;
        } else if (arg == "--script-clicks") {
            const char* v = value("--script-clicks");
            if (!v) return false;
            options.scriptClicks = v;
        } else if (arg == "--device-profile") {
            const char* v = value("--device-profile");
            if (!v) return false;
            options.deviceProfile = v;
        } else if (arg == "--speed") {
            const char* v = value("--speed");
            if (!v) return false;
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            if (*end != '\0' || n < 1 || n > 1000) {
                std::fprintf(stderr, "game: --speed takes a whole number from 1 to 1000, not '%s'\n", v);
                return false;
            }
            options.speed = static_cast<int>(n);
        } else if (arg == "--debugger") {
#ifdef GAME_TESTER_BUILD
            options.debugger = true;
#else
            std::fprintf(stderr,
                         "game: --debugger is available only in a tester build (the tester preset)\n");
            return false;
#endif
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

// Fixed steps, so a click script meets the same board every run, paced so that replies from
// the network still arrive within a bounded number of frames.
void RunPaced(Engine::Application& app, int maxFrames, int speed) {
    using clock = std::chrono::steady_clock;
    constexpr float kStep = 1.0f / 60.0f;
    const auto frameLength =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(kStep / speed));
    auto next = clock::now();
    for (int frame = 0; !app.HasQuit() && (maxFrames < 0 || frame < maxFrames); ++frame) {
        app.Step(kStep);
        next += frameLength;
        std::this_thread::sleep_until(next);
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    std::vector<Gameplay::ScriptedClick> clicks;
    if (!options.scriptClicks.empty()) {
        std::string error;
        auto parsed = Gameplay::LoadClickScript(options.scriptClicks, &error);
        if (!parsed) {
            std::fprintf(stderr, "game: --script-clicks %s: %s\n", options.scriptClicks.c_str(),
                         error.c_str());
            return 2;
        }
        clicks = std::move(*parsed);
    }

    Engine::ApplicationOptions appOptions;
    appOptions.headless = options.headless;
    appOptions.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    Engine::Application app(appOptions);
    // After the Application: a new one starts without a profile.
    if (!options.deviceProfile.empty()) {
        std::string error;
        if (!Externals::DeviceProfile::Load(options.deviceProfile, &error)) {
            std::fprintf(stderr, "game: --device-profile: %s\n", error.c_str());
            return 2;
        }
    }
    // After the Application too, which starts with the debugger off; nothing else turns it on.
    if (options.debugger) {
        TessorinSDK::Debugger::DebuggerUtilities::SetDebuggerEnabled(true);
        Engine::Debug::Log("game: the platform debugger is on for this run");
    }
    // The kit's pointer-over-UI test asks the UI's event system.
    Utils::UIRaycaster::RaycastAll = &Engine::UI::EventSystem::RaycastCountAt;
    Utils::UIRaycaster::PointerPosition = &Engine::UI::EventSystem::PointerScreenPosition;
    app.Start();
    Externals::DeviceScreen::ApplyProfile();
    Gameplay::SpriteShapes::Install();
    Engine::Renderer::InstallTextMeasurer();

    // The SDK lives in the boot scene's persistent root; its start-up runs over the first frames,
    // and the boot scene's start-up waits for it before anything of the game loads.
    Gameplay::CreateSdk();

    std::unique_ptr<Engine::Window> window;
    if (!options.headless) {
        window = Engine::Window::Open();
        if (!window) Engine::Debug::LogWarning("No window could be opened; running headless.");
    }

    // From the boot scene through the preloader to the menu; the game scene opens over the menu.
    Infrastructure::GameScenes::Install();
    if (options.verbose) Tindalwick::Scripts::Settings::MyBuildSettings::LogFilter = Engine::LogLevel::Info;
    if (!options.level.empty()) {
        if (!Engine::Resources::Resolve("levels/" + options.level + ".json")) {
            std::fprintf(stderr, "game: level '%s' does not load\n", options.level.c_str());
            return 2;
        }
        Infrastructure::GameScenes::onlyLevel = options.level;
    }
    Engine::SceneManager::LoadScene(options.boardGenerator ? Infrastructure::GameScenes::BoardGenerator
                                                           : Infrastructure::GameScenes::Loading);
    if (!clicks.empty()) {
        // Counted from the first scene after the boot, so the taps meet the same screens however
        // long the SDK takes to start.
        Engine::Window* shown = window.get();
        auto pending = std::make_shared<std::vector<Gameplay::ScriptedClick>>(std::move(clicks));
        Engine::SceneManager::SceneLoaded() += [pending, shown](Engine::Scene scene, Engine::LoadSceneMode) {
            if (pending->empty() || scene.GetBuildIndex() == Infrastructure::GameScenes::Loading) return;
            Engine::GameObject* scriptObject = Engine::GameObject::Create("Click Script");
            Engine::Object::DontDestroyOnLoad(scriptObject);
            auto* script = scriptObject->AddComponent<Gameplay::ClickScript>();
            script->clicks = std::move(*pending);
            pending->clear();
            // Through the window's event queue, as the desktop delivers a click.
            script->press = [shown](Engine::Vector2 screen, bool down) {
                if (shown)
                    shown->PushClick(shown->ScreenToWindow(screen), down);
                else if (down)
                    Engine::Input::InjectPointerDown(screen.x, screen.y);
                else
                    Engine::Input::InjectPointerUp(screen.x, screen.y);
            };
        };
    }

    int status = 0;
    if (!options.screenshot.empty()) {
        const int frames = options.frames >= 0 ? options.frames : kScreenshotFrames;
        // Fixed steps without a window, so the same options give the same picture; --speed paces
        // them, so that network replies meet a scripted session where they would in play.
        if (options.speed > 0)
            RunPaced(app, frames, options.speed);
        else if (window)
            app.RunRealtime(frames);
        else
            app.RunFrames(frames, 1.0f / 60.0f);
        if (!app.HasQuit()) {
            status = Engine::Renderer::RenderFrame().SavePng(options.screenshot) ? 0 : 1;
            if (status == 0) Engine::Debug::Log("game: screenshot written to " + options.screenshot.string());
        }
    } else if (options.speed > 0) {
        RunPaced(app, options.frames, options.speed);
    } else {
        app.RunRealtime(options.frames);
    }
    app.Quit();
    // Hosted analytics writes on a thread of its own: its last lines reach the disk first.
    Externals::HostedAnalytics::Default().Flush();
    window.reset();
    Engine::Debug::Log("game: quit after " + std::to_string(options.frames) + " frames");
    return status;
}
