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
#include "ui/buttons/MyButton.h"
#include "ui/popups/MyPopup.h"

namespace UI::Popups {

// Offers a pack of a reward type's item for coins. It reports how the player decided and grants
// nothing itself. Shown, it pauses the game; every hide resumes the game before the result goes out.
class CoinOfferPopup : public MyPopup,
                       public Infrastructure::Rewards::ICoinOfferPopup,
                       public Engine::IInjectable {
public:
    // Scene data.
    Engine::Ref<Buttons::MyButton> _buyButton;
    Engine::Ref<Engine::UI::Text> _coinPrice;
    Engine::Ref<Engine::UI::Text> _countText;
    Engine::Ref<Engine::UI::Text> _mainLabel;
    Engine::Ref<Engine::UI::Text> _descriptionLabel;
    Engine::Ref<Engine::UI::Image> _icon;
    Engine::Ref<Engine::GameObject> _countLabel;

    void Construct(std::shared_ptr<Infrastructure::PauseManager> pauseManager,
                   std::shared_ptr<Infrastructure::Rewards::RewardViewConfig> rewardViewConfig);
    void InjectFrom(Engine::DiContainer& container) override;

    bool Init(Infrastructure::RewardType type) override;
    void Show() override;
    void ShowImmediate() override { MyPopup::ShowImmediate(); }
    // Also what the close buttons run: the result is Failure.
    void Hide() override;

    Infrastructure::RewardType Type() const { return _rewardType; }
    int Price() const { return _price; }
    int Count() const { return _count; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ClickBuy();
    void HideWith(RewardResult result);

    Infrastructure::RewardType _rewardType = Infrastructure::RewardType::Unknown;
    int _price = 0;
    int _count = 0;
    std::shared_ptr<Infrastructure::PauseManager> _pauseManager;
    std::shared_ptr<Infrastructure::Rewards::RewardViewConfig> _rewardViewConfig;
};

} // namespace UI::Popups
