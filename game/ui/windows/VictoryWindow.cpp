#include "ui/windows/VictoryWindow.h"

#include "flow/menu/ScreenStatus.h"
#include "ui/windows/WindowButtons.h"

namespace UI::Windows {

void VictoryWindow::Enable(bool value, float delay, float duration) {
    CanvasBasedWindow::Enable(value, delay, duration);
    ShowButton(_continueButton.Get(), value);
    if (value) {
        Infrastructure::ScreenStatus::SetCurrentScreen(Infrastructure::ScreenType::WinScreen);
    } else {
        ShowButton(_leaderboardButton.Get(), false);
    }
}

} // namespace UI::Windows
