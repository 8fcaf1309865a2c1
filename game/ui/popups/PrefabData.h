#pragma once

#include <map>
#include <memory>

#include "Engine/GameObject.h"
#include "Engine/ScriptableObject.h"
#include "puzzle/resources/ResourceData.h"
#include "puzzle/resources/ResourceType.h"

namespace UI::Popups {

// The catalogue of popup templates the popup provider spawns from (each holding its popup class
// on its root), and the resource kinds' data.
class PrefabData : public Engine::ScriptableObject {
public:
    using PopupTemplate = Engine::TemplateRef<Engine::GameObject>;
    using ResourceDataMap = std::map<Gameplay::ResourceType, std::shared_ptr<Gameplay::ResourceData>>;

    ResourceDataMap _resourceData;
    PopupTemplate _rewardOfferPopup;
    PopupTemplate _shopPopup;
    PopupTemplate _calendarPopup;
    PopupTemplate _languagePanel;
    PopupTemplate _discountBoosterPopup;
    PopupTemplate _restartPopup;
    PopupTemplate _bonusRestartPopup;
    PopupTemplate _healthPopup;
    PopupTemplate _backToMenuPopup;
    PopupTemplate _coinOfferPopup;

    const ResourceDataMap& ResourceData() const { return _resourceData; }
    const PopupTemplate& RewardOfferPopup() const { return _rewardOfferPopup; }
    const PopupTemplate& ShopPopup() const { return _shopPopup; }
    const PopupTemplate& CalendarPopup() const { return _calendarPopup; }
    const PopupTemplate& LanguagePanel() const { return _languagePanel; }
    // Kept in the field of the discount popup it once was.
    const PopupTemplate& TutorialBoosterPopup() const { return _discountBoosterPopup; }
    const PopupTemplate& RestartPopup() const { return _restartPopup; }
    const PopupTemplate& BonusRestartPopup() const { return _bonusRestartPopup; }
    const PopupTemplate& HealthPopup() const { return _healthPopup; }
    const PopupTemplate& BackToMenuPopup() const { return _backToMenuPopup; }
    const PopupTemplate& CoinOfferPopup() const { return _coinOfferPopup; }
};

// The seconds the time buttons of the losing window add to the level timer.
class AdditionalTime : public Engine::ScriptableObject {
public:
    float _rewardAdditionalTime = 30.0f;
    float RewardAdditionalTime() const { return _rewardAdditionalTime; }
};

} // namespace UI::Popups
