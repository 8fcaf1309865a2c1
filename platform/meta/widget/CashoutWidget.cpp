/*
 * Shows either the cash-out text or a countdown, driven from two sides: the service's update event
 * and a loop that repeats every second while the item is enabled. Both paths read the service's
 * current record and end in the same choice between ready and waiting. UpdateCountdownText handles
 * the wait and asks for fresh data when it runs out, with _hasFetchedOnZero shared between the
 * paths to stop repeated requests. OnEnable subscribes, draws once and starts the loop; OnDisable
 * undoes the subscription and the loop.
 */
#include "meta/widget/CashoutWidget.h"

#include <chrono>
#include <cstdio>

namespace TessorinSDK {

bool CashoutWidget::IsCashoutReady(const CashoutDataInfo& record) {
    return record.hasIsCashoutEnabled && record.hasNextCashoutInSeconds && record.isCashoutEnabled;
}

// Fractions of a second are cut, not rounded, and the hours take all that is left: 90061 seconds
// gives "25:01:01".
std::string CashoutWidget::FormatRemaining(Engine::Clock::TimePoint::duration remaining) {
    const auto total = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                  static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
    return text;
}

void CashoutWidget::OnEnable() {
    if (MetaService* service = _metaService.Get()) {
        // Removing first leaves a single subscription even if the handler was still registered.
        service->OnCashoutDataUpdated.Remove({this, &CashoutWidget::OnCashoutDataUpdated});
        service->OnCashoutDataUpdated.Add({this, &CashoutWidget::OnCashoutDataUpdated});
    }
    _hasFetchedOnZero = false;
    UpdateCashoutDisplay();
    StartCountdown();
}

void CashoutWidget::OnDisable() {
    if (MetaService* service = _metaService.Get())
        service->OnCashoutDataUpdated.Remove({this, &CashoutWidget::OnCashoutDataUpdated});
    StopCountdown();
}

void CashoutWidget::OnCashoutDataUpdated(CashoutDataInfo*) {
    _hasFetchedOnZero = false;
    UpdateCashoutDisplay();
}

void CashoutWidget::ShowSprite(const Engine::UI::SpriteRef& sprite) {
    if (auto* image = _textImage.Get()) image->SetSprite(sprite);
}

void CashoutWidget::UpdateCashoutDisplay() {
    MetaService* service = _metaService.Get();
    CashoutDataInfo* record = service ? service->CurrentCashoutData() : nullptr;
    if (!record) return;
    if (IsCashoutReady(*record)) {
        ShowSprite(_spriteText);
        SetText(kCashoutText);
        return;
    }
    ShowSprite(_spriteTimer);
    UpdateCountdownText(record);
}

void CashoutWidget::UpdateCountdownText(CashoutDataInfo* record) {
    if (!record) return;
    if (!record->hasNextCashoutInSeconds) {
        SetText("");
        return;
    }
    // Recomputed from an absolute UTC moment on each call, so late or missed ticks add no drift.
    const auto remaining = record->nextCashoutTime - Engine::Clock::Current().UtcNow();
    ShowSprite(_spriteTimer);
    if (remaining <= Engine::Clock::TimePoint::duration::zero()) {
        ShowSprite(_spriteText);
        SetText(kCashoutText);
        // One fetch per run-out, until new data, a re-enabling or a positive remaining time.
        if (!_hasFetchedOnZero) {
            if (MetaService* service = _metaService.Get()) {
                // Set just when there is a service to ask; without one, the next tick tries again.
                _hasFetchedOnZero = true;
                service->FetchGameData();
            }
        }
        return;
    }
    _hasFetchedOnZero = false;
    SetText(FormatRemaining(remaining));
}

void CashoutWidget::StartCountdown() {
    StopCountdown();
    _refreshLoop = StartCoroutine(RefreshLoop(Engine::Ref<CashoutWidget>(this)));
}

void CashoutWidget::StopCountdown() {
    if (_refreshLoop) StopCoroutine(_refreshLoop);
    _refreshLoop = Engine::Coroutine();
}

Engine::Routine CashoutWidget::RefreshLoop(Engine::Ref<CashoutWidget> self) {
    // One wait object serves all turns of the loop. The loop tests self after each wait because
    // the widget may be gone by then.
    const auto second = std::make_shared<const Engine::WaitForSeconds>(1.0f);
    while (self) {
        MetaService* service = self->_metaService.Get();
        CashoutDataInfo* record = service ? service->CurrentCashoutData() : nullptr;
        if (!record) co_return;
        if (IsCashoutReady(*record)) {
            self->ShowSprite(self->_spriteText);
            self->SetText(kCashoutText);
        } else {
            self->ShowSprite(self->_spriteTimer);
            self->UpdateCountdownText(record);
        }
        co_yield second;
    }
}

} // namespace TessorinSDK
