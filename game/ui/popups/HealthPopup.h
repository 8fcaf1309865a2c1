#pragma once

#include <memory>

#include "Engine/Object.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIBehaviour.h"
#include "puzzle/resources/HealthConfig.h"
#include "puzzle/resources/ResourceType.h"
#include "ui/buttons/MyButton.h"
#include "ui/popups/MyPopup.h"

namespace UI::Popups {

// Gives lives back: one for a rewarded video, a pack for coins; goes away once health is full.
class HealthPopup : public MyPopup {
public:
    // Raised after the popup has given lives.
    Engine::UI::ListenerEvent<> OnGetHealth;

    // Scene data.
    std::shared_ptr<Gameplay::HealthConfig> _healthConfig;
    Engine::Ref<Buttons::MyButton> _addHealthByReward;
    Engine::Ref<Buttons::MyButton> _addHealthByCoins;
    Engine::Ref<Engine::UI::Text> _healthCoinPrice;

    Buttons::MyButton* AddHealthByReward() const { return _addHealthByReward.Get(); }
    Buttons::MyButton* AddHealthByCoins() const { return _addHealthByCoins.Get(); }

    // One life for a rewarded video; nothing when the video gives no reward.
    void TryAddHealthByReward();
    // The AddHealth pack for its coin price; nothing with too few coins. The popup binds no
    // control to it: the scene does.
    void TryAddHealthByCoins();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int HealthCount() const;
    int MaxHealthNumber() const;
    void CheckClose(Gameplay::ResourceType type, int value);
    void RefreshRewardButton(float secondsToNextLife);
    void GiveHealth(int amount, const char* source);
};

} // namespace UI::Popups
