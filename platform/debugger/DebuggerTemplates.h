#pragma once

#include <string>

namespace Engine {
class GameObject;
namespace UI {
class RectTransform;
}
} // namespace Engine

namespace TessorinSDK::Debugger {

// Names of the debugger's registered templates; the asset files name them too.
namespace TemplateNames {
inline constexpr const char* kLabel = "TessorinSDK/Debugger/LabelWidget";
inline constexpr const char* kLabelCopy = "TessorinSDK/Debugger/LabelCopyWidget";
inline constexpr const char* kSimpleButton = "TessorinSDK/Debugger/SimpleButtonWidget";
inline constexpr const char* kToggle = "TessorinSDK/Debugger/ToggleWidget";
inline constexpr const char* kSlider = "TessorinSDK/Debugger/SliderWidget";
inline constexpr const char* kInputField = "TessorinSDK/Debugger/InputFieldWidget";
inline constexpr const char* kSpacer = "TessorinSDK/Debugger/SpacerWidget";
inline constexpr const char* kHideableArea = "TessorinSDK/Debugger/HideableArea";
inline constexpr const char* kOverrideField = "TessorinSDK/Debugger/OverrideFieldWidget";
inline constexpr const char* kDefaultScreen = "TessorinSDK/Debugger/DefaultScreen";
inline constexpr const char* kHomeScreen = "TessorinSDK/Debugger/DebugHomeScreen";
} // namespace TemplateNames

// Registers the widget templates, the empty scrolling screen, the home screen and the placed
// screens of the screen table; once per application (later calls do nothing).
void RegisterDebuggerTemplates();

// Stretches `root` and fills it with a scroll view whose content, the returned rect, grows with
// the vertical list of widgets placed in it (the screens' common body).
Engine::UI::RectTransform* BuildScrollView(Engine::GameObject* root);

// Height of one widget row, in canvas units.
inline constexpr float kWidgetRowHeight = 96.0f;

} // namespace TessorinSDK::Debugger
