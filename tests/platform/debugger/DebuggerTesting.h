#pragma once

// Shared by the debugger suites: the SDK's panel canvas with the debugger panel on it, the
// widget templates, probe screens that count their draws, and a tap at an object's middle.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/UI/EventSystem.h"
#include "core/ui/SdkPanels.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UIManager.h"
#include "debugger/DebuggerAssets.h"
#include "debugger/DebuggerPanel.h"
#include "debugger/DebuggerTemplates.h"
#include "debugger/DebuggerUtilities.h"
#include "debugger/UIPanelDebuggerController.h"
#include "debugger/screens/AutoRegisterDebugScreen.h"
#include "debugger/screens/DebugScreenExtensions.h"
#include "debugger/screens/WidgetFactory.h"
#include "debugger/widgets/SimpleButtonWidget.h"
#include "engine/ui/UITesting.h"
#include "platform/core/SdkTesting.h"

namespace DebuggerTesting {

namespace Dbg = TessorinSDK::Debugger;

// The eight widget templates, in the shipped collection's order.
inline std::shared_ptr<Dbg::WidgetCollectionData> WidgetCollection(std::vector<std::string> names = {}) {
    namespace N = Dbg::TemplateNames;
    if (names.empty())
        names = {N::kLabel,  N::kLabelCopy,  N::kSimpleButton, N::kToggle,
                 N::kSlider, N::kInputField, N::kSpacer,       N::kHideableArea};
    auto data = Engine::ScriptableObject::CreateInstance<Dbg::WidgetCollectionData>();
    for (const auto& name : names)
        data->widgetTemplates.emplace_back(name);
    return data;
}

// Counts its draws and shows; draws what the test says.
class ProbeScreen : public Dbg::DebugScreen {
public:
    std::function<void(ProbeScreen*)> draw;
    int draws = 0;
    int shows = 0;
    int hides = 0;

    void OnScreenShow() override {
        ++shows;
        DebugScreen::OnScreenShow();
    }
    void OnScreenHide() override { ++hides; }
    void DrawScreen() override {
        ++draws;
        if (draw) draw(this);
    }
};

// A self-registering probe with a sort order and a name of its own.
template <int Order> class OrderedScreen : public Dbg::AutoRegisterDebugScreen {
public:
    int SortOrder() const override { return Order; }
    void DrawScreen() override { Dbg::DebugScreenExtensions::AddLabel(this, "order", std::to_string(Order)); }
};

// A self-registering probe that keeps the default order and name.
class DefaultOrderScreen : public Dbg::AutoRegisterDebugScreen {};

// A placed screen's template: a ProbeScreen named `screenName`.
inline void RegisterPlacedScreen(const std::string& templateName, const std::string& screenName) {
    Engine::Templates::Register(templateName, [screenName](Engine::GameObject* root) {
        Engine::UI::StretchToParent(root);
        root->AddComponent<ProbeScreen>()->SetScreenName(screenName);
    });
}

class DebuggerTest : public SdkTesting::SdkTest {
protected:
    DebuggerTest() {
        Engine::Screen::SetSize(1080, 1920);
        if (Engine::GameObject::FindObjectsOfType<Engine::UI::EventSystem>().empty())
            Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
        Dbg::RegisterDebuggerTemplates();
    }

    // The SDK's panel canvas with the debugger's panel and access button on it.
    void BuildPanel(std::shared_ptr<Dbg::DebuggerScreenData> screens = nullptr) {
        if (!screens) screens = ScreenData({});
        events = Engine::ScriptableObject::CreateInstance<TessorinSDK::UIGameEvent>();
        manager = TessorinSDK::BuildPanelCanvas(events, nullptr);
        parts = Dbg::AddDebuggerPanel(manager, events, std::move(screens), WidgetCollection());
    }
    static std::shared_ptr<Dbg::DebuggerScreenData>
    ScreenData(std::vector<std::string> placed, std::optional<std::vector<std::string>> custom = std::nullopt,
               bool withDefault = true) {
        auto data = Engine::ScriptableObject::CreateInstance<Dbg::DebuggerScreenData>();
        for (const auto& name : placed)
            data->staticScreenTemplates.emplace_back(name);
        if (custom) {
            data->customScreenTemplates.emplace();
            for (const auto& name : *custom)
                data->customScreenTemplates->emplace_back(name);
        }
        if (withDefault)
            data->_defaultScreenTemplate =
                Engine::TemplateRef<Engine::GameObject>(Dbg::TemplateNames::kDefaultScreen);
        return data;
    }

    Dbg::UIPanelDebuggerController* Controller() const {
        auto* panel = parts.panel;
        return panel && panel->IsAlive() ? panel->_controller.Get() : nullptr;
    }
    void OpenPanel() {
        events->OpenPanel("PanelDebugger");
        Frames(1);
    }
    bool ManagerCountsOpen() const {
        for (const auto& ref : manager->_openedContainers)
            if (ref.Get() && ref.Get() == parts.panel) return true;
        return false;
    }
    // The captions of the home screen's buttons, in order.
    std::vector<std::string> HomeButtons() const;

    // A press and a release at the middle of an object, as a finger does.
    void Tap(Engine::GameObject* object) {
        UITesting::TapCentreOf(object, [&] { Frames(2); });
    }
    // Taps the home screen's button of that caption.
    void ClickHome(const std::string& caption) {
        auto* home = Controller()->ScreenStack().front().Get();
        for (const auto& widget : home->widgets())
            if (auto* button = dynamic_cast<Dbg::SimpleButtonWidget*>(widget.Get());
                button && button->Caption() == caption)
                return Tap(button->_button->GetGameObject());
        ADD_FAILURE() << "no home button " << caption;
    }

    std::shared_ptr<TessorinSDK::UIGameEvent> events;
    TessorinSDK::UIManager* manager = nullptr;
    Dbg::DebuggerPanelParts parts;
};

inline std::vector<std::string> DebuggerTest::HomeButtons() const {
    std::vector<std::string> out;
    auto* controller = Controller();
    if (!controller || controller->ScreenStack().empty()) return out;
    auto* home = controller->ScreenStack().front().Get();
    for (const auto& widget : home->widgets())
        if (auto* button = dynamic_cast<Dbg::SimpleButtonWidget*>(widget.Get()))
            out.push_back(button->Caption());
    return out;
}

} // namespace DebuggerTesting
