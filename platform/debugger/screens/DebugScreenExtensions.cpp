/*
 * Forwards each drawing request to WidgetFactory with the screen's current parent, then hands the
 * result to AddWidget, which registers it with the screen. The factory has initialized the widget
 * by the time the screen learns of it. When the factory returns null, nothing is registered and
 * the caller gets that null.
 */
#include "debugger/screens/DebugScreenExtensions.h"

namespace TessorinSDK::Debugger {

LabelWidget* DebugScreenExtensions::AddLabel(DebugScreen* screen, const std::string& title,
                                             const std::string& value, StringFn reloadCallback) {
    // Parent is asked on each call, so a SetParent between two calls sends the later widget to the
    // new container. The screen is used unchecked and must not be null.
    return AddWidget(screen, WidgetFactory::Label(title, value, std::move(reloadCallback), screen->Parent()));
}

LabelCopyWidget* DebugScreenExtensions::AddLabelWithCopyButton(DebugScreen* screen, const std::string& title,
                                                               const std::string& value,
                                                               StringFn reloadCallback) {
    return AddWidget(screen, WidgetFactory::LabelWithCopyButton(title, value, std::move(reloadCallback),
                                                                screen->Parent()));
}

SpacerWidget* DebugScreenExtensions::AddSpacer(DebugScreen* screen, float height) {
    return AddWidget(screen, WidgetFactory::Spacer(height, screen->Parent()));
}

SimpleButtonWidget* DebugScreenExtensions::SimpleButton(DebugScreen* screen, const std::string& text,
                                                        std::function<void()> onClick) {
    // The click handler is moved into the widget's input record and outlives this call, so
    // whatever it captures must live as long as the button can be pressed.
    return AddWidget(screen, WidgetFactory::SimpleButton(text, std::move(onClick), screen->Parent()));
}

ToggleWidget* DebugScreenExtensions::Toggle(DebugScreen* screen, const std::string& label, bool value,
                                            std::function<void(bool)> onChange) {
    return AddWidget(screen, WidgetFactory::Toggle(label, value, std::move(onChange), screen->Parent()));
}

ToggleWidget* DebugScreenExtensions::Toggle(DebugScreen* screen, std::shared_ptr<ToggleInputData> data) {
    // The record is shared, not copied here, so a caller that keeps its own pointer refers to the
    // same data as the widget.
    return AddWidget(screen, WidgetFactory::Toggle(std::move(data), screen->Parent()));
}

HideableArea* DebugScreenExtensions::HideableArea(DebugScreen* screen, const std::string& title) {
    // The new area is registered while the previous one is still the open one, which is how it
    // becomes that area's child. Calling this directly does not open the area: OpenHideableArea
    // does that afterwards, so widgets added next would not go inside.
    return AddWidget(screen, WidgetFactory::HideableArea(title, screen->Parent()));
}

SliderWidget* DebugScreenExtensions::Slider(DebugScreen* screen, const std::string& label, float value,
                                            float minValue, float maxValue, bool useWholeNumbers,
                                            std::function<void(float)> onChange) {
    return AddWidget(screen, WidgetFactory::Slider(label, value, minValue, maxValue, useWholeNumbers,
                                                   std::move(onChange), screen->Parent()));
}

InputFieldWidget* DebugScreenExtensions::InputField(DebugScreen* screen, const std::string& label,
                                                    const std::string& value, TextFn onValueChanged,
                                                    TextFn onEndEdit) {
    // Both callbacks have the same type, so their order here must match the factory's; a swap
    // would still compile.
    return AddWidget(screen, WidgetFactory::InputField(label, value, std::move(onValueChanged),
                                                       std::move(onEndEdit), screen->Parent()));
}

} // namespace TessorinSDK::Debugger
