/*
 * Gives a tester buttons that raise the interstitial counters by 999 and ask for reward offers,
 * with the outcome written to the debug log. The RewardBonus component is fetched inside the click
 * handlers, so the buttons can be drawn before it exists, and a click without it does nothing.
 */
#include "debugger/screens/tester/DebugRewardBonusScreen.h"

#include <functional>

#include "core/root/TessorinMeta.h"
#include "debugger/DebuggerUtilities.h"
#include "debugger/screens/DebugScreenExtensions.h"
#include "meta/RewardBonus.h"

namespace TessorinSDK::Debugger {

namespace {

// Looked up at each click.
RewardBonus* Config() {
    TessorinMeta* root = TessorinMeta::Instance();
    return root ? root->GetMetaComponent<RewardBonus>() : nullptr;
}

// The returned closure keeps the pointer, not a copy of the text, so the message must outlive the
// callback. String literals, as passed below, do.
std::function<void()> LogAction(const char* message) {
    return [message] { DebuggerUtilities::Log(message); };
}

} // namespace

void DebugRewardBonusScreen::DrawRewardBonus() {
    OpenHideableArea("RewardBonus");
    DebugScreenExtensions::SimpleButton(this, "Try Show MidGameRewardOffer", [] {
        RewardBonus* bonus = Config();
        if (!bonus) return;
        // Raised before the offer is requested, and it stays raised even if there is no handler
        // and nothing can be shown.
        bonus->IncreaseMidGameIntersCounter(999);
        if (auto* handler = bonus->GetHandler())
            handler->ShowMidGameBonus(LogAction("MidGameRewardOffer shown"),
                                      LogAction("MidGameRewardOffer failed"));
    });
    DebugScreenExtensions::SimpleButton(this, "Show EndGameRewardOffer", [] {
        RewardBonus* bonus = Config();
        if (!bonus) return;
        bonus->IncreaseEndGameIntersCounter(999);
        // Asked of the component itself, whereas the mid-game offer goes through its handler.
        bonus->TryShowEndGameRewardOffer(LogAction("EndGameRewardOffer shown"),
                                         LogAction("EndGameRewardOffer failed"));
    });
    DebugScreenExtensions::SimpleButton(this, "Show Inactivity RewardOffer", [] {
        if (RewardBonus* bonus = Config())
            bonus->CheckInactivityOffer([](bool shown) {
                // The std::string makes the + a concatenation; two plain literals could not be
                // added.
                DebuggerUtilities::Log(std::string("Inactivity RewardOffer shown: ") +
                                       (shown ? "True" : "False"));
            });
    });
    DebugScreenExtensions::SimpleButton(this, "Increase MidGame Inters Counter", [] {
        if (RewardBonus* bonus = Config()) bonus->IncreaseMidGameIntersCounter(999);
    });
    DebugScreenExtensions::SimpleButton(this, "Increase EndGame Inters Counter", [] {
        if (RewardBonus* bonus = Config()) bonus->IncreaseEndGameIntersCounter(999);
    });
    CloseHideableArea();
}

} // namespace TessorinSDK::Debugger
