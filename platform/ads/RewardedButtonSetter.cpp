/*
 * Switches a button between its usable and waiting looks; Awake must have found the button and its
 * opacity before SetState can act on them.
 */
#include "ads/RewardedButtonSetter.h"

#include "Engine/GameObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"

namespace TessorinSDK::Ads {

namespace {

Engine::UI::Image* ImageOf(Engine::UI::Button* button) {
    return button ? button->GetComponent<Engine::UI::Image>() : nullptr;
}

} // namespace

void RewardedButtonSetter::Awake() {
    _btn = GetComponent<Engine::UI::Button>();
    // Kept as the reference for fading; without an image it stays 1.
    if (auto* image = ImageOf(_btn.Get())) colorAlphaDefault = image->GetColor().a;
}

void RewardedButtonSetter::Start() {
    isInited = true;
    if (auto* button = _btn.Get()) button->onClick.Add([] {});
}

void RewardedButtonSetter::Update() {
    timer += Engine::Time::UnscaledDeltaTime();
}

void RewardedButtonSetter::SetState(bool state) {
    auto* button = _btn.Get();
    if (button) button->SetInteractable(state);
    if (isChangeAplha) {
        if (auto* image = ImageOf(button)) {
            auto color = image->GetColor();
            // Computed from the stored opacity, not the current one, so repeated calls do not fade
            // further: 0.8 gives 0.4 each time.
            color.a = state ? colorAlphaDefault : colorAlphaDefault * 0.5f;
            image->SetColor(color);
        }
    }
    if (auto* indicator = _loadingIndicator.Get()) indicator->SetActive(!state);
}

} // namespace TessorinSDK::Ads
