#pragma once

#include <memory>
#include <vector>

#include "Engine/Object.h"
#include "Engine/ScriptableObject.h"
#include "core/ui/UIPanel.h"
#include "debugger/AutoRegisterDebugScreenRegistry.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Button;
class Canvas;
class Text;
} // namespace UI
} // namespace Engine

namespace TessorinSDK {
class UIManager;
}

namespace TessorinSDK::Debugger {

class DebugHomeScreen;
class DebugScreen;
class DebuggerScreenData;
class WidgetCollectionData;

// The debugger panel's controller: builds the screens on the first opening and keeps a stack of
// them over the home screen. With the debugger off it removes its own object (the panel's).
class UIPanelDebuggerController : public UIPanelController {
public:
    std::shared_ptr<DebuggerScreenData> _debuggerData;
    std::shared_ptr<WidgetCollectionData> _widgetCollectionData;
    Engine::Ref<Engine::UI::Text> _screenNameText;
    Engine::Ref<Engine::UI::Button> _backButton;
    Engine::Ref<Engine::Transform> _root;
    Engine::Ref<Engine::Transform> _hiddenRoot;
    Engine::TemplateRef<DebugHomeScreen> _homeTemplate;
    Engine::Ref<Engine::UI::Canvas> _canvas;
    // The panel manager that opened the panel; closing from the home screen tells it too.
    Engine::Ref<UIManager> _panelManager;

    void Init(std::shared_ptr<UIPanelData> data) override;

    bool IsOpen() const;
    bool IsHomeScreen() const { return _screenStack.size() < 2; }
    void Open();
    // Canvas off, root inactive; the stack stays. The panel manager closes the panel too.
    void Close();
    void Push(DebugScreen* screen);
    // On the home screen: closes and returns null. Otherwise the popped screen.
    DebugScreen* Pop();
    void ShowScreen(DebugScreen* screen);

    const std::vector<Engine::Ref<DebugScreen>>& ScreenStack() const { return _screenStack; }
    DebugScreen* TopScreen() const;

protected:
    void Awake() override;

private:
    void InitializeDebugScreens();
    std::vector<DebugScreen*> CreateSelfInstantiatedScreens();
    void Show(DebugScreen* screen);
    void Hide(DebugScreen* screen);
    // The back button's click.
    void PopFromButton();

    std::vector<Engine::Ref<DebugScreen>> _screenStack;
    bool _isInitialized = false;
    AutoRegisterDebugScreenRegistry _screenRegistry;
};

// The panel named "PanelDebugger": hands the manager's calls to the controller on its object.
class UIPanelDebugger : public UIPanel {
public:
    Engine::Ref<UIPanelDebuggerController> _controller;

protected:
    void Awake() override;
};

} // namespace TessorinSDK::Debugger
