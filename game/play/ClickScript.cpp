/*
 * Reads a text script of taps and replays it frame by frame. Parsing turns each useful line into
 * one entry, and loading adds file checks before handing the text to the parser. Update is a small
 * state machine: it counts the wait, presses, holds, releases, then moves to the next entry.
 */
#include "play/ClickScript.h"

#include <fstream>
#include <sstream>

#include "Engine/Camera.h"
#include "Engine/Input.h"

namespace Gameplay {

std::optional<std::vector<ScriptedClick>> ParseClickScript(std::string_view text, std::string* error) {
    std::vector<ScriptedClick> clicks;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::string first;
        // Blank and comment-only lines are skipped but still counted, so the reported number
        // matches the file. A script of nothing else gives an empty list, not an error.
        if (!(fields >> first)) continue;
        ScriptedClick click;
        std::istringstream wait(first);
        std::string rest;
        // The wait is parsed from its own word so that "1.5" fails on the leftover ".5" instead of
        // being read as 1. Extra text after y is refused as well.
        if (!(wait >> click.waitFrames) || (wait >> rest) || click.waitFrames < 0 ||
            !(fields >> click.world.x >> click.world.y) || (fields >> rest)) {
            if (error) *error = "line " + std::to_string(number) + ": expected \"<wait-frames> <x> <y>\"";
            return std::nullopt;
        }
        clicks.push_back(click);
    }
    return clicks;
}

std::optional<std::vector<ScriptedClick>> LoadClickScript(const std::filesystem::path& file,
                                                          std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<ScriptedClick>> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::is_directory(status)) return fail("is a directory, not a click script");
    // Anything else but a plain file (a pipe, a device) could hold start-up while it is read.
    if (ec || !std::filesystem::is_regular_file(status)) return fail("cannot be read");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in || in.bad()) return fail("cannot be read");
    return ParseClickScript(text.str(), error);
}

void ClickScript::Update() {
    if (_held) {
        // A press in frame 10 is counted in frame 11 and released in frame 12.
        if (++_heldFrames < 2) return;
        _held = false;
        if (press) press(_at, false);
        return;
    }
    if (_next >= clicks.size()) return;
    // With a wait of 3 and a release in frame 12, frames 13 to 15 are counted and the press comes
    // in frame 16.
    if (_waited < clicks[_next].waitFrames) {
        ++_waited;
        return;
    }
    Engine::Camera* camera = Engine::Camera::Main();
    // Nothing has advanced yet, so without a main camera the same tap is tried again next frame.
    if (!camera) return;
    const Engine::Vector3 screen = camera->WorldToScreenPoint(Engine::Vector3(clicks[_next].world));
    // Kept so that the release lands on the same screen point as the press, even if the camera
    // moves in between.
    _at = {screen.x, screen.y};
    ++_next;
    _waited = 0;
    _held = true;
    _heldFrames = 0;
    ++_pressed;
    if (press) press(_at, true);
}

} // namespace Gameplay
