// Level files: the reader's checks, then the board they describe built and stepped, so a value
// that passes the checks but that Box2D cannot take shows as a crash. A file the reader takes
// stays within its totals.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "puzzle/level/LevelBuilder.h"

namespace {
// Kept to the end of the process: the engine's statics go before a global's destructor would run.
Engine::Application* app = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetStderrEnabled(false);
    app = new Engine::Application();
    app->Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto level = Gameplay::LevelBuilder::ParseText(text, "fuzz", &error);
    if (!level) {
        // A refusal always names the file.
        if (error.rfind("Level file 'levels/fuzz.json': ", 0) != 0) __builtin_trap();
        return 0;
    }
    const auto& limits = Gameplay::LevelBuilder::Limits();
    size_t holes = 0;
    for (const auto& plank : level->planks)
        holes += plank.holes.size();
    size_t magnets = 0;
    for (const auto& power : level->powerSockets)
        magnets += power.magnets.size();
    if (holes > limits.maxHoles || magnets > limits.maxMagnets) __builtin_trap();
    // Building is slow for big boards; the reader's bounds are what matter there.
    if (level->planks.size() + level->sockets.size() > 64) return 0;
    Engine::GameObject* root = Engine::GameObject::Create("Level");
    Gameplay::LevelBuilder::Build(*level, root);
    for (int frame = 0; frame < 6; ++frame)
        app->Step(0.02f);
    Engine::Object::Destroy(root);
    app->Step(0.02f);
    return 0;
}
