#pragma once

#include <string>

#include "Engine/Routine.h"
#include "debugger/screens/AutoRegisterDebugScreen.h"

namespace TessorinSDK::Debugger {

// "Meta Message Tester": fake balance updates and the cash-out sheet, fired by hand.
class DebugNotificationScreen : public AutoRegisterDebugScreen {
public:
    int SortOrder() const override { return 3; }
    std::string DefaultScreenName() const override { return "Meta Message Tester"; }
    void DrawScreen() override { DrawNotifications(); }

    void ScheduleNotification();
    void OpenCashoutPopup();
    // Both run on the relay, so closing the panel does not end them.
    static void CreateDebugMessagesAsync(float initialDelay, float delayBetweenMessages);
    static void OpenCashoutPopupAsync();

private:
    void DrawNotifications();
};

} // namespace TessorinSDK::Debugger
