#include "kit/booster/NotificationsPopup.h"

#include "kit/booster/TessoMetaTemplates.h"

// Placeholder body: the toast is being built.
namespace FelsorSDK::TessoMeta {

void NotificationsPopup::Open() {}

void RegisterNotificationsPopupTemplate() {}

} // namespace FelsorSDK::TessoMeta
