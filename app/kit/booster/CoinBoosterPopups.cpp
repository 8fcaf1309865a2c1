#include "kit/booster/CoinBoosterPopups.h"

#include "kit/booster/TessoMetaTemplates.h"

// Placeholder bodies: the popups are being built.
namespace FelsorSDK::TessoMeta {

void CoinBoosterPopup::Show() {}
void CoinBoosterPopup::Hide() {}
void CoinBoosterConfirmationPopup::Show(std::function<void()>, float) {}
void CoinBoosterConfirmationPopup::Hide() {}

void RegisterCoinBoosterViewTemplates() {}

} // namespace FelsorSDK::TessoMeta
