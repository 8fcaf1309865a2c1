#include "kit/booster/TessoMeta.h"

#include "Engine/GameObject.h"
#include "kit/app/FelsorApp.h"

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
// Enough of the host for the holder's tests: the switch and the handler.
void TessoMeta::AwakeSingleton() {
    auto* app = Engine::GameObject::FindObjectOfType<App::FelsorApp>(true);
    RemoteConfig::RemoteGameConfig* config = app ? app->RemoteGameConfig() : nullptr;
    _isEnabled = config && config->GetValue<bool>(kEnabledKey, false);
    if (_isEnabled) coinBoosterHandler = std::make_unique<CoinBoosterHandler>();
}
void TessoMeta::Start() {}
void TessoMeta::Update() {}
void TessoMeta::OnDestroy() {}

} // namespace FelsorSDK::TessoMeta
