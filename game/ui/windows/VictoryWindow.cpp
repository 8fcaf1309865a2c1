/*
 * Adds the win screen's buttons and screen status to the base window's switch; only opening
 * records a screen status here, and only closing touches the leaderboard button.
 */
#include "ui/windows/VictoryWindow.h"

#include "flow/menu/ScreenStatus.h"

namespace UI::Windows {

void VictoryWindow::Enable(bool value, float delay, float duration) {
    CanvasBasedWindow::Enable(value, delay, duration);
    Buttons::MyButton* next = _continueButton.Get();
    if (value) {
        if (next) next->Show(true);
        Infrastructure::ScreenStatus::SetCurrentScreen(Infrastructure::ScreenType::WinScreen);
    } else {
        if (next) next->Hide(true);
        if (Buttons::MyButton* leaderboard = _leaderboardButton.Get()) leaderboard->Hide(false);
    }
}

} // namespace UI::Windows
