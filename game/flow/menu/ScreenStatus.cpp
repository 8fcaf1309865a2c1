/*
 * Keeps the current and the previous screen as program-wide state. A change shifts the current
 * value into the previous one, logs both names and then tells the listeners.
 */
#include "flow/menu/ScreenStatus.h"

#include <string>

#include "Engine/Application.h"
#include "Engine/Debug.h"

namespace Infrastructure {

const char* ScreenTypeName(ScreenType type) {
    switch (type) {
    case ScreenType::None:
        return "None";
    case ScreenType::WinScreen:
        return "WinScreen";
    case ScreenType::Shop:
        return "Shop";
    case ScreenType::LoseScreen:
        return "LoseScreen";
    case ScreenType::Restart:
        return "Restart";
    case ScreenType::MainMenu:
        return "MainMenu";
    }
    return "None";
}

// The function-local static makes the registration run once, however often this is called. The
// reset also drops the listeners, so they have to subscribe again afterwards.
void ScreenStatus::EnsureResetRegistered() {
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        _currentScreen = ScreenType::None;
                                        _previousScreen = ScreenType::None;
                                        OnScreenStatusChanged.Clear();
                                    }),
                                    true);
    (void)registered;
}

void ScreenStatus::SetCurrentScreen(ScreenType type) {
    EnsureResetRegistered();
    // Must precede the next assignment, or the old screen is lost. Setting Shop while on Shop
    // leaves both values at Shop and still raises the event.
    _previousScreen = _currentScreen;
    _currentScreen = type;
    Engine::Debug::Log(std::string("[ScreenStatus] CurrentScreen sets ") + ScreenTypeName(_currentScreen) +
                       " PreviousScreen is " + ScreenTypeName(_previousScreen));
    OnScreenStatusChanged.Invoke(type);
}

} // namespace Infrastructure
