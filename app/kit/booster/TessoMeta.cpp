#include "kit/booster/TessoMeta.h"

// Placeholder bodies: the host is being built.
namespace FelsorSDK::TessoMeta {

bool TessoMeta::KitEnabled() {
    return instance() && instance()->IsEnabled();
}
CoinBoosterPopup* TessoMeta::GetCoinBoosterPopup() { return nullptr; }
CoinBoosterConfirmationPopup* TessoMeta::GetCoinBoosterConfirmationPopup() { return nullptr; }
NotificationsPopup* TessoMeta::GetNotificationsPopup() { return nullptr; }
void TessoMeta::ShowBoosterPopup() {}
void TessoMeta::ShowConfirmationPopup() {}
bool TessoMeta::IsIntersGranted(TessorinSDK::AdType) const { return true; }
bool TessoMeta::IsEarlyIntersGranted() const { return true; }
void TessoMeta::SetWorldCameraMode(bool) {}
void TessoMeta::AwakeSingleton() {}
void TessoMeta::Start() {}
void TessoMeta::Update() {}
void TessoMeta::OnDestroy() {}

} // namespace FelsorSDK::TessoMeta
