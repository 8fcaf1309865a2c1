/*
 * Offers buttons that trigger the fraud check and a forced interstitial, alone or in a set order
 * with a pause between. Each button starts a coroutine on this screen, so the screen's life bounds
 * the test, and hiding it cancels whatever is still waiting. After a pause the routines either
 * look the root up anew or test a reference taken earlier, because objects may be destroyed in the
 * meantime.
 */
#include "debugger/screens/tester/DebugFlaudTestScreen.h"

#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "core/root/TessorinMeta.h"
#include "debugger/screens/DebugScreenExtensions.h"
#include "meta/FraudDetector.h"

namespace TessorinSDK::Debugger {

namespace {

// Null when the root has no FraudDetector component; the root itself must not be null.
FraudDetectorHandler* FindHandler(TessorinMeta* root) {
    auto* config = root->GetMetaComponent<FraudDetector>();
    return config ? config->GetHandler() : nullptr;
}

void Check(FraudDetectorHandler* handler) {
    // The verdict is dropped: the buttons exist to set the check off, and nothing here depends on
    // its outcome.
    handler->DoCheck([](bool) {});
}

void ForcedInterstitial(TessorinMeta* root) {
    auto* ads = root->GetService<AdService>(true);
    auto* manager = ads ? ads->GetAdNetworksManager() : nullptr;
    // With no ad service or no manager the request is silently skipped.
    if (manager) manager->ShowInterstitialCustom(nullptr, "", -1, -1, -1.0f, -1, true);
}

} // namespace

void DebugFlaudTestScreen::DrawScreen() {
    OpenHideableArea("Fraud Test");
    // The delays in the captions are plain text, so changing a delay constant means editing its
    // caption too.
    const struct {
        const char* caption;
        Engine::Routine (DebugFlaudTestScreen::*routine)();
    } buttons[] = {
        {"Fraud Detector Trigger (3s delay)", &DebugFlaudTestScreen::DelayedFraudTrigger},
        {"Interstitial Trigger (5s delay)", &DebugFlaudTestScreen::DelayedInterstitialTrigger},
        {"Repro: Interstitial then Fraud (stuck at 0)", &DebugFlaudTestScreen::ReproInterstitialThenFraud},
        {"Repro: Fraud then Interstitial (reported steps, press wrong on Fraud)",
         &DebugFlaudTestScreen::ReproFraudThenInterstitial},
        {"Repro: Fraud back-to-back (auto + manual overlap during countdown)",
         &DebugFlaudTestScreen::ReproFraudBackToBack},
    };
    for (const auto& button : buttons) {
        // Copied so the handler can capture it by value; the table is a local and is gone when the
        // button is clicked.
        auto routine = button.routine;
        DebugScreenExtensions::SimpleButton(this, button.caption,
                                            [this, routine] { StartCoroutine((this->*routine)()); });
    }
    CloseHideableArea();
}

void DebugFlaudTestScreen::OnScreenHide() {
    // A routine caught in its pause never reaches its second step, so leaving the screen too early
    // means no trigger.
    StopAllCoroutines();
}

Engine::Routine DebugFlaudTestScreen::DelayedFraudTrigger() {
    const Engine::WaitForSeconds wait(FraudTriggerDelaySeconds);
    co_yield wait;
    // Looked up after the wait, so a root replaced during the delay is the one that gets tested.
    TessorinMeta* root = TessorinMeta::Instance();
    if (!root) co_return;
    if (auto* handler = FindHandler(root)) Check(handler);
}

Engine::Routine DebugFlaudTestScreen::DelayedInterstitialTrigger() {
    const Engine::WaitForSeconds wait(InterstitialTriggerDelaySeconds);
    co_yield wait;
    TessorinMeta* root = TessorinMeta::Instance();
    if (!root) co_return;
    ForcedInterstitial(root);
}

Engine::Routine DebugFlaudTestScreen::ReproInterstitialThenFraud() {
    TessorinMeta* root = TessorinMeta::Instance();
    if (!root) co_return;
    Engine::Ref<TessorinMeta> live(root);
    ForcedInterstitial(root);
    const Engine::WaitForSeconds wait(ReproDelayBetweenFraudAndInterstitial);
    co_yield wait;
    // The sequence is tied to the root it began with: if that one is destroyed during the pause,
    // the second step is dropped, even if a new root exists.
    if (!live) co_return;
    if (auto* handler = FindHandler(live.Get())) Check(handler);
}

Engine::Routine DebugFlaudTestScreen::ReproFraudThenInterstitial() {
    TessorinMeta* root = TessorinMeta::Instance();
    if (!root) co_return;
    Engine::Ref<TessorinMeta> live(root);
    // A missing handler skips just the check; the pause and the interstitial still follow.
    if (auto* handler = FindHandler(root)) Check(handler);
    const Engine::WaitForSeconds wait(ReproDelayBetweenFraudAndInterstitial);
    co_yield wait;
    if (!live) co_return;
    ForcedInterstitial(live.Get());
}

Engine::Routine DebugFlaudTestScreen::ReproFraudBackToBack() {
    TessorinMeta* root = TessorinMeta::Instance();
    if (!root) co_return;
    FraudDetectorHandler* handler = FindHandler(root);
    // Both steps need the handler, so without one the routine ends before any wait.
    if (!handler) co_return;
    Engine::Ref<FraudDetectorHandler> live(handler);
    Check(handler);
    const Engine::WaitForSeconds wait(ReproOverlapIntervalSeconds);
    co_yield wait;
    // The same handler, unless it died meanwhile.
    if (live) Check(live.Get());
}

} // namespace TessorinSDK::Debugger
