/*
 * Holds callbacks that find the in-level window and the popups and runs them on demand, so nothing
 * found is cached here. Without a callback the answer is null, which callers have to check.
 */
#include "puzzle/level/GameWindowLink.h"

#include "Engine/Application.h"

namespace Gameplay {

namespace {
struct Lookups {
    std::function<IGameWindow*()> window;
    std::function<ILevelPopups*()> popups;
};
Lookups& State() {
    static Lookups state;
    // Registered once, on first use; the reset drops both callbacks.
    static const bool registered = (Engine::RegisterStaticReset([] { state = Lookups{}; }), true);
    (void)registered;
    return state;
}
} // namespace

IGameWindow* GameWindowLink::Window() {
    auto& lookup = State().window;
    return lookup ? lookup() : nullptr;
}

ILevelPopups* GameWindowLink::Popups() {
    auto& lookup = State().popups;
    return lookup ? lookup() : nullptr;
}

void GameWindowLink::SetWindowLookup(std::function<IGameWindow*()> lookup) {
    State().window = std::move(lookup);
}

void GameWindowLink::SetPopupsLookup(std::function<ILevelPopups*()> lookup) {
    State().popups = std::move(lookup);
}

} // namespace Gameplay
