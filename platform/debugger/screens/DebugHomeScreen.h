#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "debugger/screens/DebugScreen.h"

namespace TessorinSDK::Debugger {

struct HomeInputData : InputData {
    std::vector<DebugScreen*> screens;
    std::function<void(DebugScreen*)> onButtonClicked;
};

// The bottom of the panel's stack: one button per screen, in list order.
class DebugHomeScreen : public DebugScreen {
public:
    // Keeps a HomeInputData; anything else is logged. Leaves IsInitialized as it was.
    void Initialize(std::shared_ptr<InputData> data) override;
    void DrawScreen() override;

private:
    std::shared_ptr<HomeInputData> _data;
};

// Present but idle: nothing feeds it log lines.
class DebugLogScreen : public DebugScreen {
public:
    void DrawScreen() override {}
};

} // namespace TessorinSDK::Debugger
