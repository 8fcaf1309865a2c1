#pragma once

#include <map>
#include <memory>

#include "Engine/GameObject.h"
#include "Engine/ScriptableObject.h"
#include "puzzle/resources/ResourceData.h"
#include "puzzle/resources/ResourceType.h"

namespace Infrastructure {

// The template catalogue the popup provider makes every popup from, and the resource kinds'
// data. Each template is named in the asset file and holds its popup class on its root; the
// resource map names one ResourceData asset path per kind.
class PrefabData : public Engine::ScriptableObject {
public:
    static constexpr const char* TypeName = "PrefabData";
    static constexpr const char* AssetPath = "game/PrefabData";

    using PopupTemplate = Engine::TemplateRef<Engine::GameObject>;
    using ResourceDataMap = std::map<Gameplay::ResourceType, std::shared_ptr<Gameplay::ResourceData>>;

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

    void DeclareFields(Engine::FieldRegistry& fields) override;
    static void RegisterAssetType();

    // Public, so a data folder without the asset can be given a catalogue built in code.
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
};

} // namespace Infrastructure
