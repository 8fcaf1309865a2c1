/*
 * Turns a widget class into a live, initialized widget. Initialize fills a map from class name to
 * template name, and InstantiateByName follows that name into the engine's template registry and
 * copies what it finds. The public builders pack their arguments into an input record and pass it
 * to Build, which creates the widget and then initializes it. Initialize therefore has to run
 * before the first builder call, or the builders log an error and return null.
 */
#include "debugger/screens/WidgetFactory.h"

#include "Engine/Application.h"
#include "Engine/GameObject.h"
#include "debugger/DebuggerAssets.h"
#include "debugger/DebuggerUtilities.h"

namespace TessorinSDK::Debugger {

namespace {

// Template names by widget class; the templates themselves live in the engine's registry.
std::map<std::string, std::string>& Templates() {
    // Built on first use, so it is ready whichever caller comes first.
    static std::map<std::string, std::string> templates;
    // A static initializer runs once, so the reset callback is registered a single time however
    // often this is called. The reset empties the map but keeps the object, so the reference
    // returned stays valid.
    static const bool registered = (Engine::RegisterStaticReset([] { templates.clear(); }), true);
    (void)registered;
    return templates;
}

// The record type D converts to the InputData pointer that Initialize takes; the pairing of W with
// its record is not checked at compile time. Without a template the record is dropped and null
// goes back to the caller.
template <class W, class D> W* Build(std::shared_ptr<D> data, Engine::Transform* parent) {
    W* widget = WidgetFactory::InstantiateWidget<W>(parent);
    if (widget) widget->Initialize(std::move(data));
    return widget;
}

} // namespace

void WidgetFactory::Initialize(const WidgetCollectionData& data) {
    auto& templates = Templates();
    for (const auto& ref : data.widgetTemplates) {
        Widget* widget = ref.Get();
        // An entry whose widget cannot be resolved is left out, because typeid on a null pointer's
        // target would throw.
        if (!widget) continue;
        // typeid sees the concrete class behind the Widget pointer, so a label template is filed
        // under the label's class and not under Widget. Storing the name instead of the object
        // means the template is looked up afresh for each copy.
        templates.emplace(FullName(typeid(*widget)), ref.Name());
    }
}

bool WidgetFactory::HasTemplate(const std::string& fullClassName) {
    // Tells whether a name was registered, not whether the engine still has the template; building
    // can still give null.
    return Templates().count(fullClassName) > 0;
}

Widget* WidgetFactory::InstantiateByName(const std::string& fullClassName, Engine::Transform* parent) {
    auto& templates = Templates();
    auto it = templates.find(fullClassName);
    // An unknown class and a template the engine no longer finds both end as null here and share
    // the one error message.
    Engine::GameObject* source = it == templates.end() ? nullptr : Engine::Templates::Get(it->second);
    if (!source) {
        DebuggerUtilities::Log("Widget prefab not found for type: " + fullClassName,
                               DebuggerUtilities::LogType::Error);
        return nullptr;
    }
    Engine::GameObject* copy = Engine::Instantiate(source, parent);
    if (!copy) return nullptr;
    // An object may carry several widgets, so the exact class is compared. One of a derived class
    // has a different name and is passed over.
    for (auto* widget : copy->GetComponents<Widget>())
        if (FullName(typeid(*widget)) == fullClassName) return widget;
    return nullptr;
}

LabelWidget* WidgetFactory::Label(const std::string& label, const std::string& value, StringFn reloadCallback,
                                  Engine::Transform* parent) {
    // The overloads with plain arguments just build the record and call the record overload, so
    // creation stays in one place.
    return Label(std::make_shared<LabelInputData>(label, value, std::move(reloadCallback)), parent);
}

LabelWidget* WidgetFactory::Label(std::shared_ptr<LabelInputData> data, Engine::Transform* parent) {
    return Build<LabelWidget>(std::move(data), parent);
}

LabelCopyWidget* WidgetFactory::LabelWithCopyButton(const std::string& label, const std::string& value,
                                                    StringFn reloadCallback, Engine::Transform* parent) {
    return LabelWithCopyButton(std::make_shared<LabelInputData>(label, value, std::move(reloadCallback)),
                               parent);
}

LabelCopyWidget* WidgetFactory::LabelWithCopyButton(std::shared_ptr<LabelInputData> data,
                                                    Engine::Transform* parent) {
    return Build<LabelCopyWidget>(std::move(data), parent);
}

SimpleButtonWidget* WidgetFactory::SimpleButton(const std::string& text, std::function<void()> onClick,
                                                Engine::Transform* parent) {
    return Build<SimpleButtonWidget>(std::make_shared<ButtonInputData>(text, std::move(onClick)), parent);
}

ToggleWidget* WidgetFactory::Toggle(const std::string& label, bool value, std::function<void(bool)> onChange,
                                    Engine::Transform* parent) {
    return Toggle(std::make_shared<ToggleInputData>(label, value, std::move(onChange)), parent);
}

ToggleWidget* WidgetFactory::Toggle(std::shared_ptr<ToggleInputData> data, Engine::Transform* parent) {
    return Build<ToggleWidget>(std::move(data), parent);
}

HideableArea* WidgetFactory::HideableArea(const std::string& title, Engine::Transform* parent) {
    // The false makes the area start folded; a caller wanting another state passes its own record
    // to the other overload.
    return HideableArea(std::make_shared<HideableAreaInputData>(title, false), parent);
}

HideableArea* WidgetFactory::HideableArea(std::shared_ptr<HideableAreaInputData> data,
                                          Engine::Transform* parent) {
    // The word class is needed: inside this member the bare name means the builder functions, not
    // the widget type.
    return Build<class HideableArea>(std::move(data), parent);
}

SliderWidget* WidgetFactory::Slider(const std::string& label, float value, float minValue, float maxValue,
                                    bool useWholeNumbers, std::function<void(float)> onChange,
                                    Engine::Transform* parent) {
    // The record takes its values in the same order as this signature; three neighbouring floats
    // would hide a swap from the compiler.
    return Slider(std::make_shared<SliderInputData>(label, value, minValue, maxValue, useWholeNumbers,
                                                    std::move(onChange)),
                  parent);
}

SliderWidget* WidgetFactory::Slider(std::shared_ptr<SliderInputData> data, Engine::Transform* parent) {
    return Build<SliderWidget>(std::move(data), parent);
}

InputFieldWidget* WidgetFactory::InputField(const std::string& label, const std::string& value,
                                            TextFn onValueChanged, TextFn onEndEdit,
                                            Engine::Transform* parent) {
    return InputField(
        std::make_shared<InputFieldInputData>(label, value, std::move(onValueChanged), std::move(onEndEdit)),
        parent);
}

InputFieldWidget* WidgetFactory::InputField(std::shared_ptr<InputFieldInputData> data,
                                            Engine::Transform* parent) {
    return Build<InputFieldWidget>(std::move(data), parent);
}

SpacerWidget* WidgetFactory::Spacer(float height, Engine::Transform* parent) {
    return Build<SpacerWidget>(std::make_shared<SpacerInputData>(height), parent);
}

} // namespace TessorinSDK::Debugger
