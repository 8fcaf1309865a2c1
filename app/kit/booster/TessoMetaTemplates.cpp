/*
 * Registers the container, the booster views and the notifications popup in one call.
 */
#include "kit/booster/TessoMetaTemplates.h"

namespace FelsorSDK::TessoMeta {

void RegisterTessoMetaTemplates() {
    RegisterTessoMetaContainerTemplate();
    RegisterCoinBoosterViewTemplates();
    RegisterNotificationsPopupTemplate();
}

} // namespace FelsorSDK::TessoMeta
