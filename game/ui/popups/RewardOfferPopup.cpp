/*
 * Fills in an offer for one reward type, then turns the player's choice into a single kind of
 * report, OnRewardResult. Init sets the texts, price and progress; Show pauses the game. A watched
 * video, a ticket payment and a plain close all pass through HideWith, which hides, resumes and
 * then reports. A tap while no video can be shown reports nothing and leaves the offer open.
 */
#include "ui/popups/RewardOfferPopup.h"

#include <string>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "flow/economy/EconomyManager.h"
#include "flow/rewards/RewardShowService.h"
#include "kit/core/Helper.h"
#include "puzzle/resources/ResourceHandler.h"

namespace UI::Popups {

void RewardOfferPopup::Construct(std::shared_ptr<Infrastructure::PauseManager> pauseManager,
                                 std::shared_ptr<Infrastructure::Rewards::RewardViewConfig> rewardViewConfig,
                                 std::shared_ptr<Gameplay::BoosterPriceData> boosterPriceData) {
    _pauseManager = std::move(pauseManager);
    _rewardViewConfig = std::move(rewardViewConfig);
    _boosterPriceData = std::move(boosterPriceData);
}

// The view config and the price data are optional: without a binding they stay null, and Init then
// keeps the scene's texts or takes the default prices. The pause manager is resolved without such
// a check.
void RewardOfferPopup::InjectFrom(Engine::DiContainer& container) {
    using Infrastructure::Rewards::RewardViewConfig;
    Construct(container.Resolve<Infrastructure::PauseManager>(),
              container.HasBinding<RewardViewConfig>() ? container.Resolve<RewardViewConfig>() : nullptr,
              container.HasBinding<Gameplay::BoosterPriceData>()
                  ? container.Resolve<Gameplay::BoosterPriceData>()
                  : nullptr);
}

void RewardOfferPopup::Awake() {
    MyPopup::Awake();
    if (_rewardButton) _rewardButton->OnClick += Engine::Action(this, &RewardOfferPopup::ClickReward);
}

void RewardOfferPopup::OnDestroy() {
    if (_rewardButton) _rewardButton->OnClick -= Engine::Action(this, &RewardOfferPopup::ClickReward);
    MyPopup::OnDestroy();
}

void RewardOfferPopup::Init(Infrastructure::RewardType type, int paidValue) {
    using Utils::Helper;
    _rewardType = type;
    if (_rewardViewConfig) {
        const auto& views = _rewardViewConfig->RewardViews();
        if (auto it = views.find(type); it != views.end()) {
            const auto& view = it->second;
            if (_mainLabel) _mainLabel->SetText(Helper::TryGetLocalize(view.Label()));
            if (_descriptionLabel) _descriptionLabel->SetText(Helper::TryGetLocalize(view.Description()));
            if (_icon) _icon->SetSprite(view.Icon());
            if (_rewardButtonLabel) _rewardButtonLabel->SetText(Helper::TryGetLocalize(view.ButtonText()));
        }
    }
    // Clears the notice a failed tap may have left from an earlier offer.
    if (_notReadyLabel) _notReadyLabel->GetGameObject()->SetActive(false);
    _paidValue = paidValue;
    // The asset's video counts, not the remotely configured prices.
    const Gameplay::BoosterPriceMap prices = _boosterPriceData
                                                 ? _boosterPriceData->PriceMap()
                                                 : Infrastructure::EconomyManager::DefaultBoosterPriceMap();
    // With no entry for the type, the price keeps its value, which is 1 on a fresh popup.
    if (auto it = prices.find(type); it != prices.end())
        _price = it->second.RewardPrice();
    else
        Engine::Debug::LogError("[RewardOfferPopup] no price for " + Infrastructure::ToString(type));

    if (_ticketPrice) _ticketPrice->SetText("x" + std::to_string(_price));
    Engine::GameObject* progress = _progress.Get();
    // One video needs no progress display. Returning here also keeps a price of 0 out of the
    // division below.
    if (_price < 2) {
        if (progress) progress->SetActive(false);
        return;
    }
    if (progress) progress->SetActive(true);
    // With 1 video watched of 3, the counter reads "1/3" and the bar fills to about 0.33. The
    // casts matter: integer division would give 0 until the last video.
    if (_adCounter) _adCounter->SetText(std::to_string(_paidValue) + "/" + std::to_string(_price));
    if (_counterFillProgress)
        _counterFillProgress->SetFillAmount(static_cast<float>(_paidValue) / static_cast<float>(_price));
}

void RewardOfferPopup::Show() {
    MyPopup::Show();
    if (_pauseManager) _pauseManager->SetPaused(true);
}

void RewardOfferPopup::Hide() {
    HideWith(RewardResult::Failure);
}

// Calls the base Hide by name, because the virtual Hide leads back here and would recurse without
// end.
void RewardOfferPopup::HideWith(RewardResult result) {
    MyPopup::Hide();
    // The game runs again before anyone hears the result.
    if (_pauseManager) _pauseManager->SetPaused(false);
    OnRewardResult.Invoke(result);
}

void RewardOfferPopup::ClickReward() {
    Engine::Debug::Log("click reward");
    // The ad layer would refuse the video (none loaded, or an ad shown moments ago, such as the
    // interstitial the tap that opened this offer asked for): the offer stays for another tap.
    if (!Infrastructure::Rewards::RewardShowService::CanShowReward()) {
        Engine::Debug::Log("[RewardOfferPopup] The video is not ready yet");
        if (_notReadyLabel) {
            _notReadyLabel->SetText(Utils::Helper::TryGetLocalize("The video is not ready yet"));
            _notReadyLabel->GetGameObject()->SetActive(true);
        }
        return;
    }
    // The video's callback may arrive after the popup is destroyed, so it goes through a Ref.
    Engine::Ref<RewardOfferPopup> self = this;
    Infrastructure::Rewards::RewardShowService::ShowReward(_rewardType, [self](bool rewarded) {
        Engine::Debug::Log(std::string("RewardedCallback ") + (rewarded ? "True" : "False"));
        RewardOfferPopup* popup = self.Get();
        if (!popup) return;
        if (rewarded)
            popup->HideWith(RewardResult::Rewarded);
        else
            popup->Hide();
    });
}

// The popup closes only when the subtraction succeeds; otherwise it stays open and the game stays
// paused.
void RewardOfferPopup::ClickOnCost() {
    if (Gameplay::ResourceHandler::TrySubtractResource(Gameplay::ResourceType::Ticket, _price, true,
                                                       "UseTicket"))
        HideWith(RewardResult::Ticket);
}

} // namespace UI::Popups
