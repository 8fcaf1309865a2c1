/*
 * Creates debugger widgets from registered templates, keyed by full class name. Most widget kinds
 * have two builders, one taking plain values and one taking a ready input record that the caller
 * may go on sharing. InstantiateWidget is the lower-level way in: it hands back a copy that has
 * not been initialized, so its caller must do that. No instance is needed, as the template names
 * are shared by the whole program.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "Engine/TypeName.h"
#include "debugger/screens/Widget.h"
#include "debugger/widgets/HideableArea.h"
#include "debugger/widgets/InputFieldWidget.h"
#include "debugger/widgets/LabelWidget.h"
#include "debugger/widgets/SimpleButtonWidget.h"
#include "debugger/widgets/SliderWidget.h"
#include "debugger/widgets/SpacerWidget.h"
#include "debugger/widgets/ToggleWidget.h"

namespace Engine {
class Transform;
}

namespace TessorinSDK::Debugger {

class WidgetCollectionData;

// The foldable area's class, named where a builder of the same name hides it.
using HideableAreaWidget = HideableArea;

// Builds widgets from the templates of the widget collection, by the widget's full class name.
// Every new Application starts with no templates.
class WidgetFactory {
public:
    using StringFn = std::function<std::string()>;
    using TextFn = std::function<void(const std::string&)>;

    // Adds each template's class unless present: the first template of a class wins.
    static void Initialize(const WidgetCollectionData& data);
    // Expects the name in the form FullName gives, namespaces included, such as
    // TessorinSDK::Debugger::LabelWidget; a bare LabelWidget is not found.
    static bool HasTemplate(const std::string& fullClassName);

    // A copy of the class's template under the parent; null (logged) when there is none.
    template <class T> static T* InstantiateWidget(Engine::Transform* parent) {
        // The lookup already matched the exact class, so the cast just restores the static type; a
        // null result stays null.
        return dynamic_cast<T*>(InstantiateByName(FullName(typeid(T)), parent));
    }

    static LabelWidget* Label(const std::string& label, const std::string& value, StringFn reloadCallback,
                              Engine::Transform* parent);
    // For callers that prepare or keep the record themselves; the widget shares it through the
    // pointer.
    static LabelWidget* Label(std::shared_ptr<LabelInputData> data, Engine::Transform* parent);
    static LabelCopyWidget* LabelWithCopyButton(const std::string& label, const std::string& value,
                                                StringFn reloadCallback, Engine::Transform* parent);
    static LabelCopyWidget* LabelWithCopyButton(std::shared_ptr<LabelInputData> data,
                                                Engine::Transform* parent);
    static SimpleButtonWidget* SimpleButton(const std::string& text, std::function<void()> onClick,
                                            Engine::Transform* parent);
    static ToggleWidget* Toggle(const std::string& label, bool value, std::function<void(bool)> onChange,
                                Engine::Transform* parent);
    static ToggleWidget* Toggle(std::shared_ptr<ToggleInputData> data, Engine::Transform* parent);
    // The alias is required from here on, since declaring this function hides the class of the
    // same name within WidgetFactory.
    static HideableAreaWidget* HideableArea(const std::string& title, Engine::Transform* parent);
    static HideableAreaWidget* HideableArea(std::shared_ptr<HideableAreaInputData> data,
                                            Engine::Transform* parent);
    static SliderWidget* Slider(const std::string& label, float value, float minValue, float maxValue,
                                bool useWholeNumbers, std::function<void(float)> onChange,
                                Engine::Transform* parent);
    static SliderWidget* Slider(std::shared_ptr<SliderInputData> data, Engine::Transform* parent);
    static InputFieldWidget* InputField(const std::string& label, const std::string& value,
                                        TextFn onValueChanged, TextFn onEndEdit, Engine::Transform* parent);
    static InputFieldWidget* InputField(std::shared_ptr<InputFieldInputData> data, Engine::Transform* parent);
    static SpacerWidget* Spacer(float height, Engine::Transform* parent);

    // Registration and lookup both go through this one function, so their keys agree. A change to
    // the format has to stay in this single place.
    static std::string FullName(const std::type_info& type) { return Engine::Demangle(type.name()); }

private:
    // Private because it returns the base type; outside callers use InstantiateWidget, which
    // derives the name from the type and so cannot mismatch the two.
    static Widget* InstantiateByName(const std::string& fullClassName, Engine::Transform* parent);
};

} // namespace TessorinSDK::Debugger
