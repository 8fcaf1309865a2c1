/*
 * Keeps the list of open popups and a history of those shown, and runs their callbacks. Show adds
 * a popup and returns its id; Press and Dismiss take it out of the list before calling back. Each
 * change raises a version number, by which a drawer can tell that its picture is stale.
 */
#include "Externals/NativePopups.h"

#include <algorithm>
#include <utility>

#include "Engine/Application.h"

namespace Externals {

namespace {

struct OpenPopup {
    int id = 0;
    NativePopupRequest request;
};

struct State {
    std::vector<OpenPopup> open;
    std::vector<NativePopups::Shown> history;
    // Ids start at 1, which leaves 0 free to mean no popup.
    int nextId = 1;
    uint64_t version = 0;
};

State& Popups() {
    static State state;
    // Goes through Reset instead of assigning a new State, because the version has to keep
    // growing.
    static const bool registered = (Engine::RegisterStaticReset([] { NativePopups::Reset(); }), true);
    (void)registered;
    return state;
}

// Copies the texts only; the callbacks stay with the request.
NativePopups::Shown Describe(int id, const NativePopupRequest& request) {
    NativePopups::Shown shown;
    shown.id = id;
    shown.title = request.title;
    shown.message = request.message;
    for (const auto& button : request.buttons)
        shown.buttons.push_back(button.text);
    return shown;
}

// Takes the popup out of the open list, so a callback may show the next one.
bool Take(int id, NativePopupRequest& out) {
    auto& state = Popups();
    auto it =
        std::find_if(state.open.begin(), state.open.end(), [id](const OpenPopup& p) { return p.id == id; });
    if (it == state.open.end()) return false;
    out = std::move(it->request);
    state.open.erase(it);
    ++state.version;
    return true;
}

} // namespace

int NativePopups::Show(NativePopupRequest request) {
    Engine::AssertMainThread("NativePopups::Show");
    auto& state = Popups();
    int id = state.nextId++;
    // The history entry has to be made before the next line moves the request away.
    state.history.push_back(Describe(id, request));
    state.open.push_back(OpenPopup{id, std::move(request)});
    ++state.version;
    return id;
}

std::vector<NativePopups::Shown> NativePopups::Open() {
    std::vector<Shown> out;
    for (const auto& popup : Popups().open)
        out.push_back(Describe(popup.id, popup.request));
    return out;
}

std::vector<NativePopups::Shown> NativePopups::History() {
    return Popups().history;
}

bool NativePopups::Press(int id, size_t buttonIndex) {
    Engine::AssertMainThread("NativePopups::Press");
    auto& open = Popups().open;
    auto it = std::find_if(open.begin(), open.end(), [id](const OpenPopup& p) { return p.id == id; });
    // Checked before Take, so a wrong index leaves the popup open.
    if (it == open.end() || buttonIndex >= it->request.buttons.size()) return false;
    NativePopupRequest request;
    Take(id, request);
    // The callback runs from the local request, since by now the list entry is gone. It may call
    // Show, which can reallocate the list.
    if (request.buttons[buttonIndex].onPress) request.buttons[buttonIndex].onPress();
    return true;
}

bool NativePopups::Dismiss(int id) {
    Engine::AssertMainThread("NativePopups::Dismiss");
    NativePopupRequest request;
    if (!Take(id, request)) return false;
    if (request.onDismiss) request.onDismiss();
    return true;
}

uint64_t NativePopups::Version() {
    return Popups().version;
}

void NativePopups::Reset() {
    auto& state = Popups();
    state.open.clear();
    state.history.clear();
    state.nextId = 1;
    // Raised, not zeroed, so a drawer that remembers an older number still sees a change. Ids do
    // start over, so none should be kept across a Reset.
    ++state.version;
}

} // namespace Externals
