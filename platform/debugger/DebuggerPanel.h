#pragma once

#include <memory>

namespace TessorinSDK {
class UIGameEvent;
class UIManager;
} // namespace TessorinSDK

namespace TessorinSDK::Debugger {

class DebuggerScreenData;
class WidgetCollectionData;
class DebugPanelAccessButton;
class UIPanelDebugger;

// What the debugger adds to the SDK's panel canvas: the reused panel "PanelDebugger" and its
// access button in the canvas's top right corner. With the debugger off both remove themselves
// as they wake.
struct DebuggerPanelParts {
    UIPanelDebugger* panel = nullptr;
    DebugPanelAccessButton* accessButton = nullptr;
};

DebuggerPanelParts AddDebuggerPanel(UIManager* manager, std::shared_ptr<UIGameEvent> events,
                                    std::shared_ptr<DebuggerScreenData> screens,
                                    std::shared_ptr<WidgetCollectionData> widgets);

// The asset types of the debugger's data files.
void RegisterDebuggerAssetTypes();

// Size of the access button, in canvas units.
inline constexpr float kAccessButtonSize = 110.0f;

} // namespace TessorinSDK::Debugger
