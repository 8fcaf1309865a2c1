#pragma once

#include <memory>

#include "Engine/Injection.h"
#include "Engine/Object.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIBehaviour.h"
#include "flow/rewards/OfferPopups.h"
#include "flow/rewards/RewardViewConfig.h"
#include "flow/state/PauseManager.h"
#include "puzzle/resources/BoosterPrice.h"
#include "ui/buttons/BoosterButton.h"
#include "ui/buttons/MyButton.h"
#include "ui/popups/MyPopup.h"

namespace UI::Popups {

// Offers one item of a reward type for rewarded videos, with the videos watched so far when it
// takes more than one. It reports how the player decided and grants nothing itself. Shown, it
// pauses the game; every hide resumes the game before the result goes out.
class RewardOfferPopup : public MyPopup,
                         public Infrastructure::Rewards::IRewardOfferPopup,
                         public Engine::IInjectable {
public:
    // Scene data.
    Engine::Ref<Buttons::RewardButton> _rewardButton;
    Engine::Ref<Buttons::MyButton> _costButton;
    Engine::Ref<Engine::UI::Image> _icon;
    Engine::Ref<Engine::UI::Text> _mainLabel;
    Engine::Ref<Engine::UI::Text> _descriptionLabel;
    Engine::Ref<Engine::UI::Text> _rewardButtonLabel;
    Engine::Ref<Engine::UI::Text> _ticketPrice;
    Engine::Ref<Engine::UI::Text> _adCounter;
    Engine::Ref<Engine::GameObject> _progress;
    Engine::Ref<Engine::UI::Image> _counterFillProgress;
    // Shown when a tap on the reward button finds no video the ad layer would show yet.
    Engine::Ref<Engine::UI::Text> _notReadyLabel;

    void Construct(std::shared_ptr<Infrastructure::PauseManager> pauseManager,
                   std::shared_ptr<Infrastructure::Rewards::RewardViewConfig> rewardViewConfig,
                   std::shared_ptr<Gameplay::BoosterPriceData> boosterPriceData);
    void InjectFrom(Engine::DiContainer& container) override;

    void Init(Infrastructure::RewardType type, int paidValue) override;
    void Show() override;
    void ShowImmediate() override { MyPopup::ShowImmediate(); }
    // Also what the close buttons run: the result is Failure.
    void Hide() override;
    // Pays the price in tickets; too few tickets change nothing. The popup binds no control to it:
    // the scene's cost button runs it.
    void ClickOnCost();

    Infrastructure::RewardType Type() const { return _rewardType; }
    int PaidValue() const { return _paidValue; }
    int Price() const { return _price; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ClickReward();
    void HideWith(RewardResult result);

    Infrastructure::RewardType _rewardType = Infrastructure::RewardType::Unknown;
    int _paidValue = 0;
    int _price = 1;
    std::shared_ptr<Infrastructure::PauseManager> _pauseManager;
    std::shared_ptr<Infrastructure::Rewards::RewardViewConfig> _rewardViewConfig;
    std::shared_ptr<Gameplay::BoosterPriceData> _boosterPriceData;
};

} // namespace UI::Popups
