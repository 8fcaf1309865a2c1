#pragma once

// A tutorial hand as the game scene has one: a canvas, the hand with its fade group, the tap
// mark with its own, and the hand picture the taps scale.

#include "Engine/Engine.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UIBehaviour.h"
#include "puzzle/tutorials/HandUI.h"

namespace TutorialTesting {

inline Gameplay::Tutorials::HandUI* MakeHand() {
    namespace EUI = Engine::UI;
    Engine::GameObject* root = EUI::CreateUIObject("TutorialHand");
    root->SetActive(false);
    auto* canvas = root->AddComponent<EUI::Canvas>();
    canvas->sortingOrder = 10;
    Engine::GameObject* hand = EUI::CreateUIObject("Hand", root->GetTransform());
    auto* handGroup = hand->AddComponent<EUI::CanvasGroup>();
    handGroup->alpha = 0;
    Engine::GameObject* tap = EUI::CreateUIObject("Tap", hand->GetTransform());
    auto* tapGroup = tap->AddComponent<EUI::CanvasGroup>();
    tapGroup->alpha = 0;
    Engine::GameObject* picture = EUI::CreateUIObject("HandImage", hand->GetTransform());
    EUI::PlaceCentered(picture, {0, 0}, {60, 120});
    auto* image = picture->AddComponent<EUI::Image>();
    auto* ui = hand->AddComponent<Gameplay::Tutorials::HandUI>();
    ui->_tutorialHandImage = image;
    ui->_tutorialHandCanvas = handGroup;
    ui->_tutorialTapCanvas = tapGroup;
    ui->_currentCanvas = canvas;
    root->SetActive(true);
    return ui;
}

} // namespace TutorialTesting
