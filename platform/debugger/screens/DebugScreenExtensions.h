/*
 * Offers screens a one-call way to build a widget and register it, for the kinds that
 * WidgetFactory has builders for. The class is stateless: the parent, the widget lists and the
 * open area all belong to the screen passed in. Results may be null when a template is missing, so
 * test them before use.
 */
#pragma once

#include <functional>
#include <string>

#include "debugger/screens/DebugScreen.h"
#include "debugger/screens/WidgetFactory.h"

namespace TessorinSDK::Debugger {

// What screens use to draw themselves: each builds its widget under the screen's Parent through
// the widget factory and assigns it to the screen (into the open foldable area, if any).
class DebugScreenExtensions {
public:
    using StringFn = WidgetFactory::StringFn;
    using TextFn = WidgetFactory::TextFn;

    // Also serves widgets built elsewhere, since any Widget type fits. It returns the pointer it
    // was given, and AssignWidget ignores a null one.
    template <class T> static T* AddWidget(DebugScreen* screen, T* widget) {
        return screen->AssignWidget(widget);
    }

    // Without a callback an empty function is passed on, so the label has no source for later
    // text.
    static LabelWidget* AddLabel(DebugScreen* screen, const std::string& title, const std::string& value,
                                 StringFn reloadCallback = nullptr);
    static LabelCopyWidget* AddLabelWithCopyButton(DebugScreen* screen, const std::string& title,
                                                   const std::string& value,
                                                   StringFn reloadCallback = nullptr);
    static SpacerWidget* AddSpacer(DebugScreen* screen, float height);
    static SimpleButtonWidget* SimpleButton(DebugScreen* screen, const std::string& text,
                                            std::function<void()> onClick);
    static ToggleWidget* Toggle(DebugScreen* screen, const std::string& label, bool value,
                                std::function<void(bool)> onChange);
    static ToggleWidget* Toggle(DebugScreen* screen, std::shared_ptr<ToggleInputData> data);
    // Folded.
    static HideableAreaWidget* HideableArea(DebugScreen* screen, const std::string& title);
    // The three numbers are value, minimum, maximum, and a mix-up compiles silently: 5, 0, 10
    // means a start at 5 in a range from 0 to 10.
    static SliderWidget* Slider(DebugScreen* screen, const std::string& label, float value, float minValue,
                                float maxValue, bool useWholeNumbers, std::function<void(float)> onChange);
    // Unlike the label helpers this has no default callbacks; pass nullptr for one that is not
    // wanted.
    static InputFieldWidget* InputField(DebugScreen* screen, const std::string& label,
                                        const std::string& value, TextFn onValueChanged, TextFn onEndEdit);
};

} // namespace TessorinSDK::Debugger
