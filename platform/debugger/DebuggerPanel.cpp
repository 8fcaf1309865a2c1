#include "debugger/DebuggerPanel.h"

#include "Engine/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIBehaviour.h"
#include "core/ui/UIManager.h"
#include "debugger/DebugPanelAccessButton.h"
#include "debugger/DebuggerAssets.h"
#include "debugger/DebuggerManager.h"
#include "debugger/DebuggerTemplates.h"
#include "debugger/DebuggerUtilities.h"
#include "debugger/UIPanelDebuggerController.h"

namespace TessorinSDK::Debugger {

namespace {

using Engine::GameObject;
namespace EUI = Engine::UI;

constexpr float kTitleBarHeight = 140.0f;

EUI::RectTransform* TopStrip(GameObject* object, float height) {
    auto* rect = EUI::RequireRectTransform(object);
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetOffsetMin({0, -height});
    rect->SetOffsetMax({0, 0});
    return rect;
}

EUI::Text* Caption(GameObject* parent, const std::string& name, const std::string& text, float size) {
    GameObject* object = EUI::CreateUIObject(name, parent->GetTransform());
    EUI::StretchToParent(object);
    auto* label = object->AddComponent<EUI::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(Engine::Color::White());
    label->SetAlignment(EUI::TextAnchor::MiddleCenter);
    label->raycastTarget = false;
    return label;
}

UIPanelDebugger* BuildPanel(UIManager* manager, std::shared_ptr<DebuggerScreenData> screens,
                            std::shared_ptr<WidgetCollectionData> widgets) {
    GameObject* object =
        EUI::CreateUIObject(DebugPanelAccessButton::kPanelName, manager->_panelContainer.Get());
    object->SetActive(false);
    EUI::StretchToParent(object);
    object->AddComponent<EUI::Image>()->SetColor({0.08f, 0.08f, 0.1f, 1});
    auto* canvas = object->AddComponent<EUI::Canvas>();
    auto* controller = object->AddComponent<UIPanelDebuggerController>();
    auto* panel = object->AddComponent<UIPanelDebugger>();
    panel->containerType = PanelType::Full;
    panel->IsReused = true;
    panel->HasBack = false;
    controller->_debuggerData = std::move(screens);
    controller->_widgetCollectionData = std::move(widgets);
    controller->_homeTemplate = Engine::TemplateRef<DebugHomeScreen>(TemplateNames::kHomeScreen);
    controller->_canvas = canvas;
    controller->_panelManager = manager;

    GameObject* bar = EUI::CreateUIObject("TitleBar", object->GetTransform());
    TopStrip(bar, kTitleBarHeight);
    bar->AddComponent<EUI::Image>()->SetColor({0.12f, 0.3f, 0.55f, 1});
    controller->_screenNameText = Caption(bar, "ScreenName", "", 52);
    GameObject* back = EUI::CreateUIObject("BackButton", bar->GetTransform());
    auto* backRect = EUI::RequireRectTransform(back);
    backRect->SetAnchorMin({0, 0});
    backRect->SetAnchorMax({0, 1});
    backRect->SetPivot({0, 0.5f});
    backRect->SetOffsetMin({12, 12});
    backRect->SetOffsetMax({212, -12});
    back->AddComponent<EUI::Image>()->SetColor({0.2f, 0.45f, 0.8f, 1});
    controller->_backButton = back->AddComponent<EUI::Button>();
    Caption(back, "Text", "Back", 42);

    GameObject* root = EUI::CreateUIObject("Root", object->GetTransform());
    auto* rootRect = EUI::StretchToParent(root);
    rootRect->SetOffsetMax({0, -kTitleBarHeight});
    controller->_root = root->GetTransform();
    GameObject* hidden = EUI::CreateUIObject("HiddenRoot", object->GetTransform());
    EUI::StretchToParent(hidden);
    hidden->SetActive(false);
    controller->_hiddenRoot = hidden->GetTransform();

    // Wakes the controller, which removes the panel while the debugger is off.
    object->SetActive(true);
    manager->_containers.emplace_back(panel);
    // Closed until opened by name, as the manager leaves the panels it finds at its wake.
    object->SetActive(false);
    return panel;
}

DebugPanelAccessButton* BuildAccessButton(UIManager* manager, std::shared_ptr<UIGameEvent> events) {
    Engine::Transform* canvasRoot = manager->GetTransform();
    GameObject* object = EUI::CreateUIObject("DebugPanelAccessButton", canvasRoot);
    object->SetActive(false);
    // Just above the panels, so it stays reachable over any of them, below the covers.
    if (auto* panels = manager->_panelContainer.Get())
        object->GetTransform()->SetSiblingIndex(panels->GetSiblingIndex() + 1);
    auto* rect = EUI::RequireRectTransform(object);
    rect->SetAnchorMin({1, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({1, 1});
    rect->SetSizeDelta({kAccessButtonSize, kAccessButtonSize});
    rect->SetAnchoredPosition({-12, -12});
    object->AddComponent<EUI::Image>()->SetColor({0.85f, 0.25f, 0.6f, 0.9f});
    auto* access = object->AddComponent<DebugPanelAccessButton>();
    access->_uiGameEvent = std::move(events);
    access->_button = object->AddComponent<EUI::Button>();
    Caption(object, "Text", "DBG", 34);
    object->SetActive(true);
    return access;
}

} // namespace

DebuggerPanelParts AddDebuggerPanel(UIManager* manager, std::shared_ptr<UIGameEvent> events,
                                    std::shared_ptr<DebuggerScreenData> screens,
                                    std::shared_ptr<WidgetCollectionData> widgets) {
    if (!manager) return {};
    RegisterDebuggerTemplates();
    DebuggerPanelParts parts;
    parts.panel = BuildPanel(manager, std::move(screens), std::move(widgets));
    parts.accessButton = BuildAccessButton(manager, events);
    // The tester screens' panel commands go through the debugger's persistent object.
    if (DebuggerUtilities::IsDebuggerEnabled())
        if (auto* debugger = DebuggerManager::Instance(); debugger && !debugger->_uiGameEvent)
            debugger->_uiGameEvent = std::move(events);
    return parts;
}

void RegisterDebuggerAssetTypes() {
    Engine::Assets::RegisterType<DebuggerScreenData>("DebuggerScreenData");
    Engine::Assets::RegisterType<WidgetCollectionData>("WidgetCollectionData");
    Engine::Assets::RegisterType<DebuggerRemoteConfigOverride>("DebuggerRemoteConfigOverride");
}

} // namespace TessorinSDK::Debugger
