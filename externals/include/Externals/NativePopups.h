#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Externals {

struct NativePopupButton {
    std::string text;
    std::function<void()> onPress;
};

struct NativePopupRequest {
    std::string title;
    std::string message;
    std::vector<NativePopupButton> buttons;
    // The player closed the popup without a button (the back button).
    std::function<void()> onDismiss;
};

// The device's native popups. Shown popups stay open until a button is pressed or the
// popup is dismissed; each is answered once. Everything runs on the main thread, the
// answers' callbacks included. Tests answer through Press and Dismiss; in the window
// the presenter draws the newest open popup and its buttons press it.
class NativePopups {
public:
    struct Shown {
        int id = 0;
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
    };

    // Shows the popup at once; returns its id.
    static int Show(NativePopupRequest request);
    // Open popups, oldest first.
    static std::vector<Shown> Open();
    // Every popup shown since the start (or the last reset), oldest first.
    static std::vector<Shown> History();
    // Closes the popup and runs the button's callback; false for a popup that is not
    // open or a button it does not have.
    static bool Press(int id, size_t buttonIndex);
    // Closes the popup and runs its dismiss callback; false when it is not open.
    static bool Dismiss(int id);
    // Changes with every show and answer, so a presenter can tell when to redraw.
    static uint64_t Version();
    // Forgets every popup without answering (every new Application does this).
    static void Reset();
};

} // namespace Externals
