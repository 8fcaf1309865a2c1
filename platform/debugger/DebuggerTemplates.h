#pragma once

#include <string>

#include "Engine/Math.h"
#include "Engine/UI/Text.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Image;
class RectTransform;
} // namespace UI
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

// Parts the debugger's widget and screen templates are built of.
namespace TemplateParts {
// A rectangle over part of its parent, by anchors (fractions of the parent's size).
Engine::UI::RectTransform* Span(Engine::GameObject* object, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax);
Engine::UI::Image* AddImage(Engine::GameObject* object, Engine::Color colour);
// A white label spanning part of `parent` that lets taps through.
Engine::UI::Text* AddText(Engine::Transform* parent, const std::string& name, Engine::Vector2 anchorMin,
                          Engine::Vector2 anchorMax, float size, Engine::UI::TextAnchor alignment);
} // namespace TemplateParts

// Stretches `root` and fills it with a scroll view whose content, the returned rect, grows with
// the vertical list of widgets placed in it (the screens' common body).
Engine::UI::RectTransform* BuildScrollView(Engine::GameObject* root);

// Height of one widget row, in canvas units.
inline constexpr float kWidgetRowHeight = 96.0f;

} // namespace TessorinSDK::Debugger
