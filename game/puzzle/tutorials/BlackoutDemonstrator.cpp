#include "puzzle/tutorials/BlackoutDemonstrator.h"

#include "Engine/Application.h"
#include "Engine/GameObject.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Mask.h"
#include "Engine/UI/UIBehaviour.h"
#include "puzzle/tutorials/ImageDemonstratorWithBlackout.h"

using Gameplay::ImageDemonstratorWithBlackout;
namespace EUI = Engine::UI;

namespace {
const bool kResetRegistered =
    (Engine::RegisterStaticReset([] { BlackoutDemonstrator::ResetShared(); }), true);
// The dark layer: dim enough that the highlighted image is plainly the thing to press.
const Engine::Color kBlackoutColor{0, 0, 0, 0.72f};

void BuildTemplate(Engine::GameObject* root) {
    EUI::StretchToParent(root);
    // The group on the demonstration's own object: hiding it takes the masks and the dark layer along.
    auto* demonstrator = root->AddComponent<ImageDemonstratorWithBlackout>();
    demonstrator->_canvasGroup = root->AddComponent<EUI::CanvasGroup>();

    Engine::GameObject* blackout = EUI::CreateUIObject("Blackout", root->GetTransform());
    EUI::StretchToParent(blackout);
    auto* dark = blackout->AddComponent<EUI::Image>();
    dark->SetColor(kBlackoutColor);
    demonstrator->_blackout = dark;

    // A mask is a copy of the highlighted image's rectangle that lets what is under it draw (and
    // take the pointer) only outside itself; the copy itself takes no pointer, so a tap there
    // reaches the image.
    Engine::GameObject* maskObject = EUI::CreateUIObject("Mask", root->GetTransform());
    auto* mask = maskObject->AddComponent<EUI::Image>();
    mask->raycastTarget = false;
    auto* clip = maskObject->AddComponent<EUI::Mask>();
    clip->inverted = true;
    clip->showMaskGraphic = false;
    demonstrator->_maskPrefab = mask;
}
} // namespace

void BlackoutDemonstrator::RegisterTemplate() {
    if (!Engine::Templates::Has(TemplateName)) Engine::Templates::Register(TemplateName, BuildTemplate);
}

void BlackoutDemonstrator::ResetShared() {
    _imageDemonstrator = nullptr;
}

ImageDemonstratorWithBlackout* BlackoutDemonstrator::Current() {
    return _imageDemonstrator.Get();
}

ImageDemonstratorWithBlackout* BlackoutDemonstrator::Demonstrator() {
    if (_imageDemonstrator == nullptr) {
        RegisterTemplate();
        Engine::GameObject* copy = Engine::Templates::Instantiate(TemplateName);
        _imageDemonstrator = copy ? copy->GetComponent<ImageDemonstratorWithBlackout>() : nullptr;
    }
    return _imageDemonstrator.Get();
}

void BlackoutDemonstrator::ShowBlackout(EUI::Image* image, float scale, float appearTime,
                                        EUI::SpriteRef overrideSprite) {
    if (auto* demonstrator = Demonstrator())
        demonstrator->Show(image, scale, appearTime, std::move(overrideSprite));
}

void BlackoutDemonstrator::ShowBlackout(const std::vector<EUI::Image*>& images, float scale,
                                        float appearTime) {
    if (auto* demonstrator = Demonstrator()) demonstrator->Show(images, scale, appearTime);
}

void BlackoutDemonstrator::HideBlackout(float hideTime) {
    if (auto* demonstrator = _imageDemonstrator.Get()) demonstrator->Hide(hideTime);
}

void BlackoutDemonstrator::ShowWithBlackout(EUI::Image* image, float scale, float appearTime,
                                            EUI::SpriteRef overrideSprite) {
    ShowBlackout(image, scale, appearTime, std::move(overrideSprite));
}

void BlackoutDemonstrator::HideBlackout(EUI::Image*, float hideTime) {
    HideBlackout(hideTime);
}
