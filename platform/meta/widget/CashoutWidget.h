#pragma once

#include <string>

#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/UI/Image.h"
#include "meta/MetaService.h"
#include "meta/widget/PanelWidgetItem.h"

namespace TessorinSDK {

// The coin widget's cash-out item: "CASHOUT" once cash-out is possible, else a countdown to
// the next cash-out refreshed every second; at zero it asks the service once for fresh data.
class CashoutWidget : public PanelWidgetItem {
public:
    static constexpr const char* kCashoutText = "CASHOUT";

    Engine::Ref<MetaService> _metaService;
    Engine::UI::SpriteRef _spriteText;
    Engine::UI::SpriteRef _spriteTimer;
    Engine::Ref<Engine::UI::Image> _textImage;

    // Enabled, the wait known and cash-out enabled.
    static bool IsCashoutReady(const CashoutDataInfo& record);
    // "HH:MM:SS" of a positive remaining time; the hours are not limited to 23.
    static std::string FormatRemaining(Engine::Clock::TimePoint::duration remaining);

    void OnCashoutDataUpdated(CashoutDataInfo* record);
    void UpdateCashoutDisplay();
    void UpdateCountdownText(CashoutDataInfo* record);
    void StartCountdown();
    void StopCountdown();

    bool HasFetchedOnZero() const { return _hasFetchedOnZero; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowSprite(const Engine::UI::SpriteRef& sprite);
    static Engine::Routine RefreshLoop(Engine::Ref<CashoutWidget> self);

    Engine::Coroutine _refreshLoop;
    bool _hasFetchedOnZero = false;
};

} // namespace TessorinSDK
