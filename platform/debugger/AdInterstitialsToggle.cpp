/*
 * Switches ads off and on from a button by adding or removing one veto at the ad manager. The
 * start step looks up the service, enabling and disabling the component hook and unhook the
 * button, and each click that reaches the manager flips the flag and redraws both texts.
 */
#include "debugger/AdInterstitialsToggle.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "ads/AdService.h"
#include "core/root/TessorinMeta.h"

void AdInterstitialsToggle::Start() {
    TessorinSDK::TessorinMeta* root = TessorinSDK::TessorinMeta::Instance();
    adService = root ? root->GetService<TessorinSDK::AdService>(false) : nullptr;
}

void AdInterstitialsToggle::OnEnable() {
    if (auto* button = toggleButton.Get())
        button->onClick.Add({this, &AdInterstitialsToggle::ToggleInterstitials});
    UpdateStatus();
}

void AdInterstitialsToggle::OnDisable() {
    if (auto* button = toggleButton.Get())
        button->onClick.Remove({this, &AdInterstitialsToggle::ToggleInterstitials});
}

void AdInterstitialsToggle::ToggleInterstitials() {
    // Before the start step has found the service: nothing.
    if (!adService) return;
    TessorinSDK::AdNetworksManager* manager = adService->AdNetworksManager();
    if (!manager) return;
    // The flag still holds the old state here: true means ads are on, so this click adds the veto.
    // It flips only after the manager was reached, so the texts don't announce a change that was
    // not made.
    if (isInterstitialsEnabled)
        manager->AddAdsAllowChecker(_alwaysReturnFalse);
    else
        manager->RemoveAdsAllowChecker(_alwaysReturnFalse);
    isInterstitialsEnabled = !isInterstitialsEnabled;
    UpdateStatus();
}

void AdInterstitialsToggle::UpdateStatus() {
    // The button names the action to come and the status the present state: "Turn Off" stands
    // beside ENABLED.
    if (auto* text = toggleButtonText.Get()) text->SetText(isInterstitialsEnabled ? "Turn Off" : "Turn On");
    if (auto* text = statusText.Get())
        text->SetText(isInterstitialsEnabled ? "<color=green>ENABLED" : "<color=red>DISABLED");
}
