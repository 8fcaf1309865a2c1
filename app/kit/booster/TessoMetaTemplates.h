#pragma once

namespace FelsorSDK::TessoMeta {

// Registers the kit booster's templates under the paths Load tries; safe to call again.
void RegisterTessoMetaTemplates();

// Each part's own templates.
void RegisterTessoMetaContainerTemplate();
void RegisterCoinBoosterViewTemplates();
void RegisterNotificationsPopupTemplate();

} // namespace FelsorSDK::TessoMeta
