#include "kit/booster/TessoMetaContainer.h"

#include "kit/booster/TessoMetaTemplates.h"

// Placeholder bodies: the container is being built.
namespace FelsorSDK::TessoMeta {

void TessoMetaContainer::SetUseWorldCamera(bool value) {
    SetRenderMode(value);
    _useWorldCamera = value;
}
Engine::RectTransform* TessoMetaContainer::OriginToSpawn() {
    SetRenderMode(_useWorldCamera);
    return _originToSpawn;
}
void TessoMetaContainer::SetRenderMode(bool) {}
void TessoMetaContainer::FillInWorldCamera() {}
int TessoMetaContainer::GetUiLayerOrLast() { return 0; }

void RegisterTessoMetaContainerTemplate() {}

} // namespace FelsorSDK::TessoMeta
