#include "meta/widget/UIPanelWidgetTemplate.h"

#include <string>

#include "Engine/GameObject.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIBehaviour.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/UIPanel.h"
#include "core/ui/UISafeArea.h"
#include "meta/numbers/GSUINumberHandler.h"
#include "meta/numbers/GSUINumberManager.h"
#include "meta/numbers/NumberBar.h"
#include "meta/widget/UIPanelWidgetController.h"

namespace TessorinSDK {

namespace {

using Engine::GameObject;

Engine::UI::Text* NumberLabel(GameObject* object,
                              const std::shared_ptr<VereRider::GSUINumberManager>& numbers, const char* id,
                              const std::string& preText, float size, Engine::Color color) {
    auto* label = PanelTemplates::AddLabel(object, "", size, color);
    VereRider::BindNumberLabel(object, label, numbers, id, preText);
    return label;
}

} // namespace

void BuildPanelWidgetUI(GameObject* root, std::shared_ptr<VereRider::GSUINumberManager> numbers,
                        MetaService* service) {
    Engine::UI::StretchToParent(root);
    auto* controller = root->AddComponent<UIPanelWidgetController>();
    controller->_metaService = service;
    controller->_numberManager = numbers;
    PanelTemplates::AddPanel(root, PanelType::Popup, false, false, controller);

    // The card's parent: positions are taken in its space, and it keeps clear of notches, the
    // banner and the top coin bar.
    auto* safe = Engine::UI::CreateUIObject("SafeArea", root->GetTransform());
    Engine::UI::StretchToParent(safe);
    auto* area = safe->AddComponent<UISafeArea>();
    area->_ignoreTopUI = false;
    controller->_parentSafeArea = area;

    // Anchored on the parent's pivot, so its anchored position is its place in the parent.
    auto* card = Engine::UI::CreateUIObject("Widget", safe->GetTransform());
    Engine::UI::PlaceCentered(card, {0, 0}, {kWidgetUIWidth, kWidgetUIHeight});
    controller->_widgetObject = card;

    // First, so the card covers it while it rests at its hidden height.
    auto* added = Engine::UI::CreateUIObject("NewCoinAmount", card->GetTransform());
    Engine::UI::PlaceCentered(added, {0, UIPanelWidgetController::HIDDEN_Y_POSITION},
                              {kWidgetUIWidth - 20, 60});
    controller->_newCoinAmountLabel = NumberLabel(
        added, numbers, UIPanelWidgetController::NUMBER_KEY_NEW_COIN, "+", 48, {0.45f, 0.95f, 0.45f, 1});

    // The card's face, and what the pointer hits.
    auto* background = Engine::UI::CreateUIObject("Background", card->GetTransform());
    controller->_imageBackground =
        Engine::UI::PlaceCentered(background, {6, 0}, {kWidgetUIWidth, kWidgetUIHeight});
    // Opaque, so the resting label does not show through.
    background->AddComponent<Engine::UI::Image>()->SetColor({0.09f, 0.12f, 0.22f, 1.0f});

    auto* icon = Engine::UI::CreateUIObject("CoinIcon", card->GetTransform());
    Engine::UI::PlaceCentered(icon, {-95, 0}, {70, 70});
    icon->AddComponent<Engine::UI::Image>()->SetColor({1.0f, 0.78f, 0.15f, 1});
    icon->GetComponent<Engine::UI::Image>()->raycastTarget = false;

    auto* amount = Engine::UI::CreateUIObject("CoinAmount", card->GetTransform());
    Engine::UI::PlaceCentered(amount, {40, 0}, {190, 100});
    NumberLabel(amount, numbers, UIPanelWidgetController::NUMBER_KEY_COIN, "", 44, Engine::Color::White());
}

} // namespace TessorinSDK
