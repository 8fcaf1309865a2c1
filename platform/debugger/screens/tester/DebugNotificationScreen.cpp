/*
 * Offers two manual tests of the meta service: a short series of debug messages and the cash-out
 * sheet filled from current data. A request passes through a static function that checks for
 * MetaService and starts a coroutine; the coroutine waits on the real clock, then looks the
 * service up afresh. The work hangs on the service and on the coroutine, not on this screen
 * object.
 */
#include "debugger/screens/tester/DebugNotificationScreen.h"

#include <memory>

#include "Engine/Clock.h"
#include "core/root/TessorinMeta.h"
#include "core/ui/UIGameEvent.h"
#include "debugger/DebuggerManager.h"
#include "debugger/DebuggerUtilities.h"
#include "debugger/screens/DebugScreenExtensions.h"
#include "kit/core/Coroutines.h"
#include "meta/MetaService.h"
#include "meta/cashout/UICashoutController.h"

namespace TessorinSDK::Debugger {

namespace {

MetaService* FindMetaService() {
    return TessorinMeta::GetServiceStatic<MetaService>();
}

// A delay given in milliseconds, fraction dropped, on the real clock.
float Milliseconds(float seconds) {
    // The cast to int truncates: 1.2345 s becomes 1234 ms and comes back as 1.234 s. The product
    // must fit an int.
    return static_cast<float>(static_cast<int>(seconds * 1000.0f)) / 1000.0f;
}

// With 2.0 and 1.0 the messages go out about 2, 3 and 4 seconds after the start. A message whose
// lookup fails is skipped, but the loop and its timing go on.
Engine::Routine DebugMessages(float initialDelay, float delayBetweenMessages) {
    const Engine::WaitForSecondsRealtime first(Milliseconds(initialDelay));
    co_yield first;
    const Engine::WaitForSecondsRealtime between(Milliseconds(delayBetweenMessages));
    for (int i = 0; i < 3; ++i) {
        // Looked up again: the service may be gone by now.
        if (MetaService* meta = FindMetaService()) meta->SendDebugMessage();
        // Also waits after the third message, so the routine outlives its last send by one
        // interval.
        co_yield between;
    }
}

Engine::Routine CashoutPopup() {
    const Engine::WaitForSecondsRealtime wait(1.5f);
    co_yield wait;
    MetaService* meta = FindMetaService();
    if (!meta) co_return;
    // Fetched after the wait, with no further suspension below, so these raw pointers are never
    // held across a yield.
    EarningsDataInfo* earnings = meta->CurrentEarningsData();
    BalanceData* balance = meta->CurrentBalance();
    CashoutDataInfo* cashout = meta->CurrentCashoutData();
    // A missing record ends the routine without opening the sheet and without a log line.
    if (!earnings || !balance || !cashout) co_return;
    // The record's time is UTC, so it is compared with the UTC clock.
    const bool ready =
        cashout->nextCashoutTime <= Engine::Clock::Current().UtcNow() && cashout->isCashoutEnabled;
    auto data = std::make_shared<UICashoutController::UICashoutPanelData>();
    data->panelName = "PanelCashoutSheet";
    data->isCashoutReady = ready;
    data->nextCashoutTime = cashout->nextCashoutTime;
    data->coinBalanceText = std::to_string(balance->coinBalance);
    // The earned amount appears only when the cash-out is enabled and its time has come; otherwise
    // the sheet shows "0".
    data->cashoutAmountText = ready ? earnings->amountUsd : "0";
    data->cashoutDeepLink = cashout->cashoutDeepLink;
    data->onCashoutClick = [] { DebuggerUtilities::Log("Cashout button clicked"); };
    data->onGetLaterClick = [] { DebuggerUtilities::Log("Get later button clicked"); };
    DebuggerManager* manager = DebuggerManager::Instance();
    if (manager && manager->GetUIGameEvent()) manager->GetUIGameEvent()->OpenPanel(data);
}

} // namespace

void DebugNotificationScreen::DrawNotifications() {
    // The lambdas capture nothing because the functions they call are static, so a click needs no
    // live pointer to the screen.
    auto* schedule = DebugScreenExtensions::SimpleButton(this, "Schedule Notification",
                                                         [] { CreateDebugMessagesAsync(2.0f, 1.0f); });
    auto* cashout = DebugScreenExtensions::SimpleButton(this, "Open Cashout Bottom Sheet",
                                                        [] { OpenCashoutPopupAsync(); });
    InsertInHideableArea("Notifications", std::vector<Widget*>{schedule, cashout});
}

void DebugNotificationScreen::ScheduleNotification() {
    CreateDebugMessagesAsync(2.0f, 1.0f);
}

void DebugNotificationScreen::OpenCashoutPopup() {
    OpenCashoutPopupAsync();
}

void DebugNotificationScreen::CreateDebugMessagesAsync(float initialDelay, float delayBetweenMessages) {
    DebuggerUtilities::Log("Scheduling Notification");
    // Checked before starting so that a missing service is logged; the coroutine itself stays
    // silent about it.
    if (!FindMetaService()) {
        DebuggerUtilities::Log("MetaService not found");
        return;
    }
    Coroutines::StartCoroutine(DebugMessages(initialDelay, delayBetweenMessages));
}

void DebugNotificationScreen::OpenCashoutPopupAsync() {
    if (!FindMetaService()) {
        DebuggerUtilities::Log("MetaService not found");
        return;
    }
    Coroutines::StartCoroutine(CashoutPopup());
}

} // namespace TessorinSDK::Debugger
