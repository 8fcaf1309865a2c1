/*
 * Declares the screens and the static status that other code reads or listens to.
 */
#pragma once

#include "Engine/Event.h"

namespace Infrastructure {

enum class ScreenType { None = 0, WinScreen = 1, Shop = 2, LoseScreen = 3, Restart = 4, MainMenu = 5 };

const char* ScreenTypeName(ScreenType type);

// Which screen the player is on.
class ScreenStatus {
public:
    ScreenStatus() = delete;

    static ScreenType CurrentScreen() { return _currentScreen; }
    static ScreenType PreviousScreen() { return _previousScreen; }
    // Carries the new screen. Both stored values are already updated when it fires, so a handler
    // can read PreviousScreen() to learn where the player came from.
    static inline Engine::Event<ScreenType> OnScreenStatusChanged;

    static void SetCurrentScreen(ScreenType type);

private:
    static void EnsureResetRegistered();
    static inline ScreenType _currentScreen = ScreenType::None;
    static inline ScreenType _previousScreen = ScreenType::None;
};

} // namespace Infrastructure
