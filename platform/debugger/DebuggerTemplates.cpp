#include "debugger/DebuggerTemplates.h"

#include "Engine/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/Layout.h"
#include "Engine/UI/Mask.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScrollRect.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIBehaviour.h"
#include "debugger/DebugScreenTables.h"
#include "debugger/screens/AutoRegisterDebugScreen.h"
#include "debugger/screens/DebugHomeScreen.h"
#include "debugger/widgets/HideableArea.h"
#include "debugger/widgets/InputFieldWidget.h"
#include "debugger/widgets/LabelWidget.h"
#include "debugger/widgets/LogEntryWidget.h"
#include "debugger/widgets/OverrideFieldWidget.h"
#include "debugger/widgets/SimpleButtonWidget.h"
#include "debugger/widgets/SliderWidget.h"
#include "debugger/widgets/SpacerWidget.h"
#include "debugger/widgets/ToggleWidget.h"

namespace TessorinSDK::Debugger {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
namespace EUI = Engine::UI;

const Color kRowColour{0.16f, 0.17f, 0.2f, 1};
const Color kButtonColour{0.22f, 0.45f, 0.8f, 1};

using TemplateParts::AddImage;
using TemplateParts::AddText;
using TemplateParts::Span;

// A row of the screen's vertical list.
void Row(GameObject* root, float height = kWidgetRowHeight) {
    auto* rect = EUI::RequireRectTransform(root);
    rect->SetSizeDelta({0, height});
    auto* element = root->AddComponent<EUI::LayoutElement>();
    element->preferredHeight = height;
    element->minHeight = height;
}

EUI::Button* AddButton(Transform* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                       const std::string& caption, EUI::Text** captionOut = nullptr) {
    GameObject* object = EUI::CreateUIObject(name, parent);
    Span(object, anchorMin, anchorMax);
    AddImage(object, kButtonColour);
    auto* button = object->AddComponent<EUI::Button>();
    EUI::Text* text =
        AddText(object->GetTransform(), "Text", {0, 0}, {1, 1}, 36, EUI::TextAnchor::MiddleCenter);
    text->SetText(caption);
    if (captionOut) *captionOut = text;
    return button;
}

EUI::Slider* AddSlider(Transform* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax) {
    GameObject* object = EUI::CreateUIObject(name, parent);
    Span(object, anchorMin, anchorMax);
    AddImage(object, {0.35f, 0.35f, 0.4f, 1});
    auto* slider = object->AddComponent<EUI::Slider>();
    GameObject* fillArea = EUI::CreateUIObject("Fill Area", object->GetTransform());
    EUI::StretchToParent(fillArea);
    GameObject* fill = EUI::CreateUIObject("Fill", fillArea->GetTransform());
    slider->fillRect = Span(fill, {0, 0}, {0, 1});
    AddImage(fill, {0.3f, 0.75f, 0.4f, 1});
    GameObject* handleArea = EUI::CreateUIObject("Handle Slide Area", object->GetTransform());
    EUI::StretchToParent(handleArea);
    GameObject* handle = EUI::CreateUIObject("Handle", handleArea->GetTransform());
    auto* handleRect = Span(handle, {0, 0}, {0, 1});
    handleRect->SetSizeDelta({40, 0});
    AddImage(handle, Color::White());
    slider->handleRect = handleRect;
    return slider;
}

EUI::InputField* AddInputField(Transform* parent, const std::string& name, Vector2 anchorMin,
                               Vector2 anchorMax) {
    GameObject* object = EUI::CreateUIObject(name, parent);
    Span(object, anchorMin, anchorMax);
    AddImage(object, {0.95f, 0.95f, 0.95f, 1});
    auto* field = object->AddComponent<EUI::InputField>();
    EUI::Text* text =
        AddText(object->GetTransform(), "Text", {0.02f, 0}, {0.98f, 1}, 34, EUI::TextAnchor::MiddleLeft);
    text->SetColor({0.1f, 0.1f, 0.1f, 1});
    field->textComponent = text;
    return field;
}

void BuildLabel(GameObject* root, LabelWidget* widget, float valueRight) {
    Row(root);
    AddImage(root, kRowColour)->raycastTarget = false;
    widget->_label =
        AddText(root->GetTransform(), "Label", {0.02f, 0}, {0.45f, 1}, 34, EUI::TextAnchor::MiddleLeft);
    widget->_valueText =
        AddText(root->GetTransform(), "Value", {0.46f, 0}, {valueRight, 1}, 34, EUI::TextAnchor::MiddleRight);
}

void BuildToggle(GameObject* root, ToggleWidget* widget) {
    Row(root);
    AddImage(root, kRowColour);
    widget->_label =
        AddText(root->GetTransform(), "Label", {0.02f, 0}, {0.75f, 1}, 34, EUI::TextAnchor::MiddleLeft);
    // The whole row takes the tap; the slider only shows the state.
    widget->_button = root->AddComponent<EUI::Button>();
    EUI::Slider* slider = AddSlider(root->GetTransform(), "Switch", {0.8f, 0.2f}, {0.97f, 0.8f});
    slider->SetInteractable(false);
    for (auto* image : slider->GetGameObject()->GetComponentsInChildren<EUI::Image>(true))
        image->raycastTarget = false;
    widget->_slider = slider;
}

void RegisterWidgetTemplates() {
    Engine::Templates::Register(TemplateNames::kLabel, [](GameObject* root) {
        BuildLabel(root, root->AddComponent<LabelWidget>(), 0.98f);
    });
    Engine::Templates::Register(TemplateNames::kLabelCopy, [](GameObject* root) {
        auto* widget = root->AddComponent<LabelCopyWidget>();
        BuildLabel(root, widget, 0.8f);
        widget->_copyButton =
            AddButton(root->GetTransform(), "CopyButton", {0.82f, 0.1f}, {0.98f, 0.9f}, "Copy");
    });
    Engine::Templates::Register(TemplateNames::kSimpleButton, [](GameObject* root) {
        auto* widget = root->AddComponent<SimpleButtonWidget>();
        Row(root);
        EUI::Text* caption = nullptr;
        widget->_button =
            AddButton(root->GetTransform(), "Button", {0.02f, 0.06f}, {0.98f, 0.94f}, "", &caption);
        widget->_text = caption;
    });
    Engine::Templates::Register(TemplateNames::kToggle, [](GameObject* root) {
        BuildToggle(root, root->AddComponent<ToggleWidget>());
    });
    Engine::Templates::Register(TemplateNames::kSlider, [](GameObject* root) {
        auto* widget = root->AddComponent<SliderWidget>();
        Row(root);
        AddImage(root, kRowColour)->raycastTarget = false;
        widget->_label =
            AddText(root->GetTransform(), "Label", {0.02f, 0}, {0.4f, 1}, 34, EUI::TextAnchor::MiddleLeft);
        widget->_slider = AddSlider(root->GetTransform(), "Slider", {0.42f, 0.3f}, {0.97f, 0.7f});
    });
    Engine::Templates::Register(TemplateNames::kInputField, [](GameObject* root) {
        auto* widget = root->AddComponent<InputFieldWidget>();
        Row(root);
        AddImage(root, kRowColour)->raycastTarget = false;
        widget->_label =
            AddText(root->GetTransform(), "Label", {0.02f, 0}, {0.4f, 1}, 34, EUI::TextAnchor::MiddleLeft);
        widget->_inputField = AddInputField(root->GetTransform(), "InputField", {0.42f, 0.1f}, {0.98f, 0.9f});
    });
    Engine::Templates::Register(TemplateNames::kSpacer, [](GameObject* root) {
        auto* widget = root->AddComponent<SpacerWidget>();
        Row(root, 0);
        widget->_rectTransform = EUI::RequireRectTransform(root);
    });
    Engine::Templates::Register(TemplateNames::kHideableArea, [](GameObject* root) {
        auto* widget = root->AddComponent<HideableArea>();
        Row(root);
        AddImage(root, {0.1f, 0.1f, 0.12f, 1});
        widget->_toggleButton = root->AddComponent<EUI::Button>();
        GameObject* icon = EUI::CreateUIObject("FoldIcon", root->GetTransform());
        EUI::PlaceCentered(icon, {0, 0}, {40, 40});
        auto* iconRect = EUI::RequireRectTransform(icon);
        iconRect->SetAnchorMin({0.04f, 0.5f});
        iconRect->SetAnchorMax({0.04f, 0.5f});
        widget->_foldIcon = AddImage(icon, Color::White());
        widget->_foldIcon->raycastTarget = false;
        // Built folded.
        icon->GetTransform()->SetLocalEulerAngles({0, 0, 90});
        widget->_title =
            AddText(root->GetTransform(), "Title", {0.08f, 0}, {0.98f, 1}, 38, EUI::TextAnchor::MiddleLeft);
    });
    Engine::Templates::Register(TemplateNames::kOverrideField, [](GameObject* root) {
        auto* widget = root->AddComponent<OverrideFieldWidget>();
        Row(root, 2 * kWidgetRowHeight);
        auto* layout = root->AddComponent<EUI::VerticalLayoutGroup>();
        layout->childForceExpandHeight = false;
        GameObject* toggle = EUI::CreateUIObject("OverrideToggle", root->GetTransform());
        auto* toggleWidget = toggle->AddComponent<ToggleWidget>();
        BuildToggle(toggle, toggleWidget);
        widget->_overrideToggleWidget = toggleWidget;
        GameObject* value = EUI::CreateUIObject("ValueRow", root->GetTransform());
        Row(value);
        widget->_valueField =
            AddInputField(value->GetTransform(), "ValueField", {0.02f, 0.1f}, {0.98f, 0.9f});
    });
}

} // namespace

namespace TemplateParts {

EUI::RectTransform* Span(GameObject* object, Vector2 anchorMin, Vector2 anchorMax) {
    auto* rect = EUI::RequireRectTransform(object);
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    return rect;
}

EUI::Text* AddText(Transform* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                   float size, EUI::TextAnchor alignment) {
    GameObject* object = EUI::CreateUIObject(name, parent);
    Span(object, anchorMin, anchorMax);
    auto* text = object->AddComponent<EUI::Text>();
    text->SetFontSize(size);
    text->SetColor(Color::White());
    text->SetAlignment(alignment);
    text->raycastTarget = false;
    return text;
}

EUI::Image* AddImage(GameObject* object, Color colour) {
    auto* image = object->AddComponent<EUI::Image>();
    image->SetColor(colour);
    return image;
}

} // namespace TemplateParts

EUI::RectTransform* BuildScrollView(GameObject* root) {
    EUI::StretchToParent(root);
    GameObject* view = EUI::CreateUIObject("Scroll View", root->GetTransform());
    EUI::StretchToParent(view);
    auto* scroll = view->AddComponent<EUI::ScrollRect>();
    scroll->horizontal = false;
    GameObject* viewport = EUI::CreateUIObject("Viewport", view->GetTransform());
    auto* viewportRect = EUI::StretchToParent(viewport);
    AddImage(viewport, {0, 0, 0, 0.01f});
    viewport->AddComponent<EUI::RectMask2D>();
    scroll->viewport = viewportRect;
    GameObject* content = EUI::CreateUIObject("Content", viewport->GetTransform());
    auto* contentRect = EUI::RequireRectTransform(content);
    contentRect->SetAnchorMin({0, 1});
    contentRect->SetAnchorMax({1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({0, 0});
    auto* layout = content->AddComponent<EUI::VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->padding = {16, 16, 16, 16};
    layout->childForceExpandHeight = false;
    auto* fitter = content->AddComponent<EUI::ContentSizeFitter>();
    fitter->verticalFit = EUI::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = contentRect;
    return contentRect;
}

void RegisterDebuggerTemplates() {
    if (Engine::Templates::Has(TemplateNames::kDefaultScreen)) return;
    RegisterWidgetTemplates();
    Engine::Templates::Register(TemplateNames::kDefaultScreen,
                                [](GameObject* root) { BuildScrollView(root); });
    Engine::Templates::Register(TemplateNames::kHomeScreen, [](GameObject* root) {
        auto* content = BuildScrollView(root);
        auto* home = root->AddComponent<DebugHomeScreen>();
        home->SetScreenName("Debugger");
        home->SetParent(content);
    });
    for (const auto& entry : DebugScreenTables::PlacedScreens())
        if (!Engine::Templates::Has(entry.templateName))
            Engine::Templates::Register(entry.templateName, entry.build);
}

} // namespace TessorinSDK::Debugger
