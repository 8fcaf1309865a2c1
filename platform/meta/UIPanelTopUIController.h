#pragma once

#include <cstdint>
#include <memory>

#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "core/ui/UIPanel.h"
#include "meta/MetaService.h"

namespace VereRider {
class GSUINumberManager;
}

namespace TessorinSDK {

struct UIPanelTopUIData : UIPanelData {};

// The top coin bar ("PanelTopUI"): the platform balance, and for a short hold a label with the
// coins just added, adding up updates that come close together; a tap opens the companion app.
class UIPanelTopUIController : public UIPanelController {
public:
    static constexpr const char* NUMBER_KEY_COIN = "topUICoin";
    static constexpr const char* NUMBER_KEY_NEW_COIN = "topUINewCoin";

    // Taken from the SDK root when not set.
    Engine::Ref<MetaService> _metaService;
    Engine::Ref<Engine::GameObject> _coinContainer;
    Engine::Ref<Engine::GameObject> _logoContainer;
    Engine::Ref<Engine::GameObject> _logoCenterContainer;
    // Filled by the kit's number display, not by this controller.
    Engine::Ref<Engine::UI::Text> _coinAmountLabel;
    Engine::Ref<Engine::GameObject> _newCoinAmountLabel;
    std::shared_ptr<VereRider::GSUINumberManager> _numberManager;
    float _coinLabelShowDuration = 2.0f;
    // The bar's button; its taps run OnTopUIClicked (listeners do not survive a template's copy).
    Engine::Ref<Engine::UI::Button> _button;

    void Init(std::shared_ptr<UIPanelData> data) override;
    void OnBalanceUpdated(BalanceData* balance);
    void OnTopUIClicked();

    // Whole 64-bit amounts: a balance above 2^31 is shown as it is.
    int64_t LatestCoinBalance() const { return _latestCoinBalance; }
    int64_t AccumulatedCoinAmount() const { return _accumulatedCoinAmount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetNumber(const char* id, int64_t value);
    static Engine::Routine CoinLabelShowAndHold(Engine::Ref<UIPanelTopUIController> self);

    Engine::Coroutine _coinLabelShowAndHold;
    int64_t _latestCoinBalance = 0;
    int64_t _accumulatedCoinAmount = 0;
    bool _isDestroyed = false;
};

} // namespace TessorinSDK
