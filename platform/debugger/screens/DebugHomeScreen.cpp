/*
 * Draws one button for each non-null screen in its input data and passes a tap to that data's
 * callback. Initialize must have received a HomeInputData first, or DrawScreen draws nothing.
 */
#include "debugger/screens/DebugHomeScreen.h"

#include "debugger/DebuggerUtilities.h"
#include "debugger/screens/DebugScreenExtensions.h"

namespace TessorinSDK::Debugger {

void DebugHomeScreen::Initialize(std::shared_ptr<InputData> data) {
    if (auto home = std::dynamic_pointer_cast<HomeInputData>(data)) {
        _data = std::move(home);
        return;
    }
    DebuggerUtilities::Log("Invalid input data for DebugHomeScreen. Expected HomeInputData. Got " +
                               InputClassName(data.get()),
                           DebuggerUtilities::LogType::Error);
}

void DebugHomeScreen::DrawScreen() {
    if (!_data) return;
    for (DebugScreen* screen : _data->screens) {
        if (!screen) continue;
        Engine::Ref<DebugScreen> target(screen);
        // The button holds the data only weakly, so a tap after the data or the target screen is
        // gone does nothing.
        std::weak_ptr<HomeInputData> data = _data;
        DebugScreenExtensions::SimpleButton(this, screen->ScreenName(), [target, data] {
            auto live = data.lock();
            if (live && live->onButtonClicked && target) live->onButtonClicked(target.Get());
        });
    }
}

} // namespace TessorinSDK::Debugger
