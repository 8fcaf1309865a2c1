/*
 * Builds a full-screen ad card with a countdown, a close button and a background that reports
 * taps. Create connects the card to MediationSdk, while CreateCard takes the actions from its
 * caller. Update counts down and, once at zero, reveals the button, runs the countdown action and
 * may then close the card. DestroyCard removes the whole object tree.
 */
#include "Externals/MediationAdCard.h"

#include <cmath>

#include "Engine/GameObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIBehaviour.h"
#include "Externals/MediationSdk.h"

namespace Externals {

namespace {

Engine::UI::Text* Label(const std::string& name, Engine::Transform* parent, const std::string& text,
                        float size, Engine::Vector2 position, Engine::Vector2 box) {
    auto* object = Engine::UI::CreateUIObject(name, parent);
    Engine::UI::PlaceCentered(object, position, box);
    auto* label = object->AddComponent<Engine::UI::Text>();
    label->SetText(text);
    label->SetRichText(false);
    label->SetFontSize(size);
    label->SetColor(Engine::Color::White());
    label->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    // Labels let taps through, so pressing the word on the close button still reaches the button
    // and other text reaches the background.
    label->raycastTarget = false;
    return label;
}

} // namespace

// Any format other than "REWARDED" gets the interstitial title. The title does not decide about
// the reward text; that depends on the ad MediationSdk reports as shown when the countdown ends.
MediationAdCard* MediationAdCard::Create(const std::string& format, const std::string& unit,
                                         const std::string& placement, float countdownSeconds,
                                         bool closesAfterCountdown) {
    return CreateCard(
        format == "REWARDED" ? "Rewarded ad" : "Interstitial ad", unit, placement, countdownSeconds,
        closesAfterCountdown, [] { MediationSdk::CloseShownAd(); },
        [](MediationAdCard& card) {
            MediationSdk::GrantRewardOnCountdown();
            const auto shown = MediationSdk::ShownAd();
            if (shown && shown->rewarded) card.ShowCounterText("Reward earned", 72);
        },
        [] { MediationSdk::ClickShownAd(); });
}

// Each of the three actions may be empty, as they are checked before use. An empty placement
// simply leaves out its label.
MediationAdCard* MediationAdCard::CreateCard(const std::string& title, const std::string& unit,
                                             const std::string& placement, float countdownSeconds,
                                             bool closesAfterCountdown, Action onClose,
                                             std::function<void(MediationAdCard&)> onCountdownEnd,
                                             Action onTap) {
    auto* root = Engine::UI::CreateUIObject("MediationAdCard");
    Engine::Object::DontDestroyOnLoad(root);
    root->AddComponent<Engine::UI::Canvas>()->sortingOrder = kSortingOrder;
    // The back takes every tap: nothing under a full-screen ad can be pressed.
    auto* back = Engine::UI::CreateUIObject("Back", root->GetTransform());
    Engine::UI::StretchToParent(back);
    back->AddComponent<Engine::UI::Image>()->SetColor({0.08f, 0.09f, 0.12f, 1});
    auto* tap = back->AddComponent<Engine::UI::Button>();
    tap->onClick.Add([onTap] {
        if (onTap) onTap();
    });

    auto* card = root->AddComponent<MediationAdCard>();
    card->_secondsLeft = countdownSeconds;
    card->_closesAfterCountdown = closesAfterCountdown;
    card->_onClose = std::move(onClose);
    card->_onCountdownEnd = std::move(onCountdownEnd);

    auto* t = root->GetTransform();
    Label("Title", t, title, 84, {0, 420}, {1000, 140});
    Label("Unit", t, "unit " + unit, 40, {0, 260}, {1000, 80});
    if (!placement.empty()) Label("Placement", t, "placement " + placement, 40, {0, 190}, {1000, 80});
    card->_counter = Label("Counter", t, "", 160, {0, -40}, {1000, 240});

    auto* closeObject = Engine::UI::CreateUIObject("CloseButton", t);
    Engine::UI::PlaceCentered(closeObject, {0, -420}, {420, 130});
    closeObject->AddComponent<Engine::UI::Image>()->SetColor({0.85f, 0.22f, 0.2f, 1});
    auto* close = closeObject->AddComponent<Engine::UI::Button>();
    // Copies the action from the card because the parameter has already been moved from. The
    // handler owns its copy and does not reach back into the card.
    close->onClick.Add([onClose = card->_onClose] {
        if (onClose) onClose();
    });
    card->_close = close;
    card->_closeLabel = Label("Text", closeObject->GetTransform(), "Close", 48, {0, 0}, {420, 130});
    // The player may close the ad once its countdown has run.
    closeObject->SetActive(countdownSeconds <= 0.0f);
    // Draws the starting number without waiting for the first Update. With a countdown of 0 the
    // close button is already active, but the end actions still wait for that Update.
    card->Redraw();
    return card;
}

// Null is accepted. The root is switched off first, so the card is out of use whenever Destroy
// takes effect.
void MediationAdCard::DestroyCard(MediationAdCard* card) {
    if (!card) return;
    auto* root = card->GetGameObject();
    root->SetActive(false);
    Engine::Object::Destroy(root);
}

Engine::UI::Button* MediationAdCard::CloseButton() const {
    return _close.Get();
}

void MediationAdCard::Update() {
    if (_ended) return;
    // Unscaled time keeps the countdown running when game time is slowed or paused. The clamp
    // stops at zero: 0.3 s left and a step of 0.5 s gives 0, not -0.2.
    _secondsLeft = std::max(0.0f, _secondsLeft - Engine::Time::UnscaledDeltaTime());
    Redraw();
    if (_secondsLeft > 0.0f) return;
    // Set before the actions run, so they run once. It also stops further redraws, so a text set
    // by the countdown action stays on the card.
    _ended = true;
    if (auto* close = _close.Get()) close->GetGameObject()->SetActive(true);
    // Copies: either may destroy this card.
    auto onCountdownEnd = _onCountdownEnd;
    auto onClose = _onClose;
    const bool closes = _closesAfterCountdown;
    // From here on only the local copies are used, because this call may destroy the card and its
    // members with it.
    if (onCountdownEnd) onCountdownEnd(*this);
    if (closes && onClose) onClose();
}

// The remembered second is not changed here, so during the countdown this text lasts until the
// next whole second is drawn.
void MediationAdCard::ShowCounterText(const std::string& text, float size) {
    if (auto* counter = _counter.Get()) {
        counter->SetFontSize(size);
        counter->SetText(text);
    }
}

void MediationAdCard::Redraw() {
    // Rounding up shows a second until it has fully passed: 4.2 shows 5, 0.3 shows 1, and only 0
    // clears the text. Frames within the same second skip the text update.
    const int seconds = static_cast<int>(std::ceil(_secondsLeft));
    if (seconds == _drawnSeconds) return;
    _drawnSeconds = seconds;
    if (auto* counter = _counter.Get()) counter->SetText(seconds > 0 ? std::to_string(seconds) : "");
}

} // namespace Externals
