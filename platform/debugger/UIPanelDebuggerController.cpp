#include "debugger/UIPanelDebuggerController.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "Engine/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text.h"
#include "core/ui/UIManager.h"
#include "debugger/DebuggerAssets.h"
#include "debugger/DebuggerUtilities.h"
#include "debugger/screens/AutoRegisterDebugScreen.h"
#include "debugger/screens/DebugHomeScreen.h"
#include "debugger/screens/WidgetFactory.h"

namespace TessorinSDK::Debugger {

namespace {

using LogType = DebuggerUtilities::LogType;

// A copy of a placed screen's template under the parent.
DebugScreen* CopyScreen(DebugScreen* source, Engine::Transform* parent) {
    return Engine::Instantiate(source, parent);
}

} // namespace

void UIPanelDebuggerController::Awake() {
    if (!DebuggerUtilities::IsDebuggerEnabled()) {
        Engine::Object::Destroy(GetGameObject());
        return;
    }
    if (!_canvas) _canvas = GetGameObject()->GetComponent<Engine::UI::Canvas>();
    if (_widgetCollectionData) WidgetFactory::Initialize(*_widgetCollectionData);
}

void UIPanelDebuggerController::Init(std::shared_ptr<UIPanelData> data) {
    UIPanelController::Init(std::move(data));
    InitializeDebugScreens();
    Open();
}

bool UIPanelDebuggerController::IsOpen() const {
    auto* canvas = _canvas.Get();
    return canvas && canvas->IsEnabled();
}

void UIPanelDebuggerController::Open() {
    if (auto* canvas = _canvas.Get()) canvas->SetEnabled(true);
    if (auto* root = _root.Get()) root->GetGameObject()->SetActive(true);
}

void UIPanelDebuggerController::Close() {
    if (auto* canvas = _canvas.Get()) canvas->SetEnabled(false);
    if (auto* root = _root.Get()) root->GetGameObject()->SetActive(false);
    // Otherwise the manager still counts the panel open, and its next empty-name close or a tap
    // on a back cover would close this hidden panel instead of the one meant.
    UIManager* manager = _panelManager.Get();
    if (!manager) manager = GetGameObject()->GetComponentInParent<UIManager>(true);
    auto* panel = GetGameObject()->GetComponent<UIPanel>();
    if (manager && panel) manager->ClosePanel(panel, false);
}

DebugScreen* UIPanelDebuggerController::TopScreen() const {
    return _screenStack.empty() ? nullptr : _screenStack.back().Get();
}

void UIPanelDebuggerController::Push(DebugScreen* screen) {
    if (!screen) return;
    if (DebugScreen* top = TopScreen()) Hide(top);
    Show(screen);
    _screenStack.emplace_back(screen);
    screen->OnScreenShow();
}

DebugScreen* UIPanelDebuggerController::Pop() {
    if (IsHomeScreen()) {
        Close();
        return nullptr;
    }
    DebugScreen* popped = TopScreen();
    _screenStack.pop_back();
    if (popped) Hide(popped);
    if (DebugScreen* top = TopScreen()) Show(top);
    return popped;
}

void UIPanelDebuggerController::ShowScreen(DebugScreen* screen) {
    if (!screen) return;
    if (!IsOpen()) Open();
    Push(screen);
}

void UIPanelDebuggerController::Show(DebugScreen* screen) {
    Engine::GameObject* object = screen->GetGameObject();
    object->SetActive(true);
    object->GetTransform()->SetParent(_root.Get(), false);
    if (auto* title = _screenNameText.Get()) title->SetText(screen->ScreenName());
}

void UIPanelDebuggerController::Hide(DebugScreen* screen) {
    screen->OnScreenHide();
    Engine::GameObject* object = screen->GetGameObject();
    object->SetActive(false);
    object->GetTransform()->SetParent(_hiddenRoot.Get(), false);
}

void UIPanelDebuggerController::InitializeDebugScreens() {
    if (_isInitialized && !_screenStack.empty()) return;
    _isInitialized = true;
    std::vector<DebugScreen*> screens;
    auto placeAll = [&](const std::vector<Engine::TemplateRef<DebugScreen>>& templates, const char* warning) {
        for (const auto& ref : templates) {
            DebugScreen* source = ref.Get();
            if (!source) {
                DebuggerUtilities::Log(warning, LogType::Warning);
                continue;
            }
            if (DebugScreen* screen = CopyScreen(source, _root.Get())) {
                screens.push_back(screen);
                Hide(screen);
            }
        }
    };
    if (auto* data = _debuggerData.get()) {
        placeAll(data->staticScreenTemplates, "Found a null Screen prefab skipping it");
        if (data->customScreenTemplates)
            placeAll(*data->customScreenTemplates, "Found a null custom screen prefab skipping it");
    }
    for (DebugScreen* screen : CreateSelfInstantiatedScreens())
        screens.push_back(screen);

    if (auto* back = _backButton.Get()) {
        back->onClick.Remove({this, &UIPanelDebuggerController::PopFromButton});
        back->onClick.Add({this, &UIPanelDebuggerController::PopFromButton});
    }

    DebugHomeScreen* homeSource = _homeTemplate.Get();
    DebugHomeScreen* home = homeSource ? Engine::Instantiate(homeSource, _root.Get()) : nullptr;
    if (!home) return;
    auto input = std::make_shared<HomeInputData>();
    input->screens = std::move(screens);
    Engine::Ref<UIPanelDebuggerController> self(this);
    input->onButtonClicked = [self](DebugScreen* screen) {
        if (auto* live = self.Get()) live->ShowScreen(screen);
    };
    home->Initialize(input);
    Push(home);
}

std::vector<DebugScreen*> UIPanelDebuggerController::CreateSelfInstantiatedScreens() {
    std::vector<DebugScreen*> screens;
    Engine::GameObject* source = _debuggerData ? _debuggerData->_defaultScreenTemplate.Get() : nullptr;
    if (!source) {
        DebuggerUtilities::Log("No default screen prefab found, fix it (Look for DebuggerScreenData asset)",
                               LogType::Error);
        return screens;
    }
    _screenRegistry.PerformAutoDiscovery();
    for (const ScreenClass& screenClass : _screenRegistry.GetRegisteredTypes()) {
        Engine::GameObject* object = nullptr;
        try {
            object = Engine::Instantiate(source, _root.Get());
            if (!object) throw std::runtime_error("the default screen could not be copied");
            DebugScreen* screen = screenClass.attach(object);
            if (!screen) throw std::runtime_error("the component could not be added");
            if (auto* self = dynamic_cast<AutoRegisterDebugScreen*>(screen)) self->SetupScreenInfo();
            screen->Initialize(std::make_shared<InputData>());
            screens.push_back(screen);
            Hide(screen);
        } catch (const std::exception& e) {
            DebuggerUtilities::Log("Failed to create custom screen " + screenClass.name + ": " + e.what(),
                                   LogType::Error);
            if (object) Engine::Object::Destroy(object);
        }
    }
    std::stable_sort(screens.begin(), screens.end(),
                     [](DebugScreen* a, DebugScreen* b) { return a->SortOrder() < b->SortOrder(); });
    return screens;
}

void UIPanelDebuggerController::PopFromButton() {
    Pop();
}

void UIPanelDebugger::Awake() {
    _controller = GetGameObject()->GetComponent<UIPanelDebuggerController>();
    if (!_controller) {
        DebuggerUtilities::Log("UIPanelDebuggerController not found on UIPanelDebugger", LogType::Error);
        return;
    }
    controller = _controller.Get();
}

} // namespace TessorinSDK::Debugger
