#pragma once

#include <map>
#include <memory>

#include "Engine/ScriptableObject.h"
#include "puzzle/resources/ResourceData.h"
#include "puzzle/resources/ResourceType.h"

namespace UI::Popups {

class ShopPopup;
class LanguagePanel;
class TutorialBoosterPopup;
class RestartPopup;
class BonusRestartPopup;
class HealthPopup;
class BackToMenuPopup;

// The catalogue of popup templates the popup provider spawns from, and the resource kinds' data.
class PrefabData : public Engine::ScriptableObject {
public:
    std::map<Gameplay::ResourceType, ::Gameplay::ResourceData> _resourceData;
    Engine::TemplateRef<::UI::Popups::ShopPopup> _shopPopup;
    Engine::TemplateRef<::UI::Popups::LanguagePanel> _languagePanel;
    Engine::TemplateRef<::UI::Popups::TutorialBoosterPopup> _discountBoosterPopup;
    Engine::TemplateRef<::UI::Popups::RestartPopup> _restartPopup;
    Engine::TemplateRef<::UI::Popups::BonusRestartPopup> _bonusRestartPopup;
    Engine::TemplateRef<::UI::Popups::HealthPopup> _healthPopup;
    Engine::TemplateRef<::UI::Popups::BackToMenuPopup> _backToMenuPopup;

    const std::map<Gameplay::ResourceType, ::Gameplay::ResourceData>& ResourceData() const {
        return _resourceData;
    }
    const Engine::TemplateRef<::UI::Popups::ShopPopup>& ShopPopup() const { return _shopPopup; }
    const Engine::TemplateRef<::UI::Popups::LanguagePanel>& LanguagePanel() const { return _languagePanel; }
    const Engine::TemplateRef<::UI::Popups::TutorialBoosterPopup>& TutorialBoosterPopup() const {
        return _discountBoosterPopup;
    }
    const Engine::TemplateRef<::UI::Popups::RestartPopup>& RestartPopup() const { return _restartPopup; }
    const Engine::TemplateRef<::UI::Popups::BonusRestartPopup>& BonusRestartPopup() const {
        return _bonusRestartPopup;
    }
    const Engine::TemplateRef<::UI::Popups::HealthPopup>& HealthPopup() const { return _healthPopup; }
    const Engine::TemplateRef<::UI::Popups::BackToMenuPopup>& BackToMenuPopup() const {
        return _backToMenuPopup;
    }
};

// The seconds the time buttons of the losing window add to the level timer.
class AdditionalTime : public Engine::ScriptableObject {
public:
    float _rewardAdditionalTime = 30.0f;
    float RewardAdditionalTime() const { return _rewardAdditionalTime; }
};

} // namespace UI::Popups
