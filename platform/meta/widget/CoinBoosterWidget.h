#pragma once

#include <memory>
#include <string>

#include "Engine/Object.h"
#include "Engine/UI/Image.h"
#include "meta/booster/CoinBooster.h"
#include "meta/widget/PanelWidgetItem.h"
#include "meta/widget/WidgetFocusManager.h"

namespace TessorinSDK {

class MetaService;

// The coin widget's booster item: "BOOST" while no boost runs, else the time left as
// minutes and seconds. While a boost runs it holds the widget's focus on this item.
class CoinBoosterWidget : public PanelWidgetItem {
public:
    static constexpr const char* kBoostText = "BOOST";

    // Taken from the SDK root when not set.
    Engine::Ref<MetaService> _metaService;
    Engine::UI::SpriteRef _spriteText;
    Engine::UI::SpriteRef _spriteTimer;
    Engine::Ref<Engine::UI::Image> _textImage;

    // "MM:SS" of a running boost; the minutes grow past two digits.
    static std::string FormatRemaining(float remainingSeconds);

    void OnBoostStateChanged(CoinBooster::BoostState state);
    void OnBoostTimeUpdate(float remainingSeconds);
    void StartBoost();
    void StopBoost();
    float GetCoinMultiplier() const;
    int CalculateBoostedCoins(int baseCoins) const;
    void UpdateBoostDisplay();

    CoinBooster* CurrentCoinBooster() const { return _coinBooster.lock().get(); }
    WidgetFocusManager* GetWidgetFocusManager() const { return _widgetFocusManager.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    WidgetFocusManager* FindFocusManager() const;
    void TriggerActivated();
    void DeactivateTrigger();

    // Run-time: the service's booster, taken at each enabling.
    std::weak_ptr<CoinBooster> _coinBooster;
    // Run-time: the manager of the widget that holds this item.
    Engine::Ref<WidgetFocusManager> _widgetFocusManager;
};

} // namespace TessorinSDK
