/*
 * Keeps a list of the texts copied in this process alongside the window's clipboard. A copy is
 * appended under the mutex and then passed on to the engine window. Reads come from the list
 * alone, so text copied by another program does not appear here.
 */
#include "Externals/Clipboard.h"

#include <mutex>

#include "Engine/Application.h"
#include "Engine/Window.h"

namespace Externals {

namespace {

struct State {
    std::mutex mutex;
    std::vector<std::string> copies;
};

State& Shared() {
    static State state;
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        std::lock_guard guard(state.mutex);
                                        state.copies.clear();
                                    }),
                                    true);
    (void)registered;
    return state;
}

} // namespace

void Clipboard::SetText(const std::string& text) {
    {
        // The inner block ends the lock before the window call, so the mutex is not held during
        // it.
        auto& state = Shared();
        std::lock_guard guard(state.mutex);
        state.copies.push_back(text);
    }
    Engine::Window::SetClipboardText(text);
}

std::string Clipboard::Text() {
    auto& state = Shared();
    std::lock_guard guard(state.mutex);
    return state.copies.empty() ? std::string() : state.copies.back();
}

std::vector<std::string> Clipboard::Copies() {
    auto& state = Shared();
    std::lock_guard guard(state.mutex);
    return state.copies;
}

} // namespace Externals
