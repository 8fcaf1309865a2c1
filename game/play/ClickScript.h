#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Math.h"

namespace Gameplay {

// One scripted tap: wait this many frames (after the previous tap's release), then press
// at a world point and release two frames later.
struct ScriptedClick {
    int waitFrames = 0;
    Engine::Vector2 world;
    bool operator==(const ScriptedClick&) const = default;
};

// Lines of "<wait-frames> <x> <y>" (world units); '#' starts a comment. On a malformed
// line nothing, and *error names the line.
std::optional<std::vector<ScriptedClick>> ParseClickScript(std::string_view text, std::string* error);
// The same from a file; nothing, and *error says why, when it is no readable file (a directory
// reads as empty text) or a line is malformed.
std::optional<std::vector<ScriptedClick>> LoadClickScript(const std::filesystem::path& file,
                                                          std::string* error);

// Plays scripted taps where the main camera shows their world points, through `press`
// (screen point, down or up): the window's event queue when there is one.
class ClickScript : public Engine::Behaviour {
public:
    std::vector<ScriptedClick> clicks;
    std::function<void(Engine::Vector2 screen, bool down)> press;

    // Every tap has been released.
    bool Finished() const { return _next >= clicks.size() && !_held; }
    int Pressed() const { return _pressed; }

protected:
    void Update() override;

private:
    size_t _next = 0;
    int _waited = 0;
    bool _held = false;
    int _heldFrames = 0;
    Engine::Vector2 _at;
    int _pressed = 0;
};

} // namespace Gameplay
