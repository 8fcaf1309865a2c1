/*
 * Shows remote-config values in three exclusive modes: a report of missing entries, a filtered
 * list of active values, and an editor for local overrides. BuildTemplate assembles the object
 * tree, Awake wires its buttons, and DrawScreen adds the widgets of the two interactive modes
 * once. SetMode then switches modes through UpdateModeVisibility, which decides what is active and
 * fills the new mode. Check and Visualize share one text label, while Override builds its fields
 * on first entry. Edits go into _overrideState and, depending on the enable switch, on to
 * RemoteConfigOverrideManager.
 */
#include "debugger/screens/DebugRemoteConfigScreen.h"

#include <algorithm>
#include <set>

#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Layout.h"
#include "Engine/UI/Mask.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScrollRect.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIBehaviour.h"
#include "Externals/RemoteConfigClient.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/CoreService.h"
#include "debugger/DebuggerTemplates.h"
#include "debugger/DebuggerUtilities.h"
#include "debugger/RcDiffChecker.h"
#include "debugger/RemoteConfigOverrideManager.h"
#include "debugger/screens/DebugScreenExtensions.h"
#include "debugger/screens/WidgetFactory.h"
#include "debugger/widgets/HideableArea.h"
#include "debugger/widgets/InputFieldWidget.h"
#include "debugger/widgets/OverrideFieldWidget.h"
#include "debugger/widgets/SimpleButtonWidget.h"
#include "debugger/widgets/ToggleWidget.h"

namespace TessorinSDK::Debugger {

namespace {

namespace EUI = Engine::UI;
using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
using Ext = DebugScreenExtensions;

const Color kRowColour{0.16f, 0.17f, 0.2f, 1};
const Color kButtonColour{0.22f, 0.45f, 0.8f, 1};

using TemplateParts::AddImage;
using TemplateParts::AddText;
using TemplateParts::Span;

// Sets the minimum height as well as the preferred one, so a layout that honours them cannot
// squeeze the row when the list is long.
GameObject* AddRow(Transform* parent, const std::string& name, float height = kWidgetRowHeight) {
    GameObject* row = EUI::CreateUIObject(name, parent);
    EUI::RequireRectTransform(row)->SetSizeDelta({0, height});
    auto* element = row->AddComponent<EUI::LayoutElement>();
    element->preferredHeight = height;
    element->minHeight = height;
    return row;
}

// The anchors are fractions of the parent, so buttons share a row by taking separate ranges. The
// three mode buttons use 0 to 0.32, 0.34 to 0.66 and 0.68 to 1, which leaves a gap of 0.02 of the
// row width between neighbours.
EUI::Button* AddButton(Transform* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                       const std::string& caption) {
    GameObject* object = EUI::CreateUIObject(name, parent);
    Span(object, anchorMin, anchorMax);
    AddImage(object, kButtonColour);
    auto* button = object->AddComponent<EUI::Button>();
    AddText(object->GetTransform(), "Text", {0, 0}, {1, 1}, 34, EUI::TextAnchor::MiddleCenter)
        ->SetText(caption);
    return button;
}

// A switch row as the widget collection's: the row takes the tap, the slider shows the state.
ToggleWidget* AddToggle(Transform* parent, const std::string& name) {
    GameObject* row = AddRow(parent, name);
    AddImage(row, kRowColour);
    auto* widget = row->AddComponent<ToggleWidget>();
    widget->_label =
        AddText(row->GetTransform(), "Label", {0.02f, 0}, {0.75f, 1}, 34, EUI::TextAnchor::MiddleLeft);
    widget->_button = row->AddComponent<EUI::Button>();
    GameObject* switchObject = EUI::CreateUIObject("Switch", row->GetTransform());
    Span(switchObject, {0.8f, 0.2f}, {0.97f, 0.8f});
    // The images of the switch take no raycasts and the slider is not interactable, so a tap on
    // the switch reaches the button on the row instead of being swallowed here.
    AddImage(switchObject, {0.35f, 0.35f, 0.4f, 1})->raycastTarget = false;
    auto* slider = switchObject->AddComponent<EUI::Slider>();
    slider->SetInteractable(false);
    GameObject* fill = EUI::CreateUIObject("Fill", switchObject->GetTransform());
    // Both horizontal anchors are 0, so the fill starts with no width, which is the look of a
    // switch that is off.
    slider->fillRect = Span(fill, {0, 0}, {0, 1});
    AddImage(fill, {0.3f, 0.75f, 0.4f, 1})->raycastTarget = false;
    widget->_slider = slider;
    return widget;
}

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char holding a non-ASCII byte can be. The change is made byte by byte, so
    // multi-byte letters are not folded as letters.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Ordinal, ignoring letter case.
bool ContainsIgnoreCase(const std::string& text, const std::string& part) {
    // An empty part is found at position 0, so it matches every text.
    return Lower(text).find(Lower(part)) != std::string::npos;
}

// Puts the separator between parts only, and an empty part still counts: A, empty, B joined with
// two newlines gives A, four newlines, B. UpdateVisualizeText uses this to set its second heading
// further apart. An empty list gives an empty string.
std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? separator : "") + parts[i];
    return out;
}

// Switches the whole GameObject of the component, not just the component. A null is ignored, so
// callers can pass Get() of a reference whose widget is already gone.
void SetActive(Engine::Component* component, bool active) {
    if (component) component->GetGameObject()->SetActive(active);
}

} // namespace

// Builds the rows in the order they appear on screen and stores each part in the screen's fields.
// The content object of the scroll view becomes the screen's parent, so widgets added later by
// DrawScreen land in the same scrolling list.
void DebugRemoteConfigScreen::BuildTemplate(GameObject* root) {
    GameObject* content = BuildScrollView(root)->GetGameObject();

    auto* screen = root->AddComponent<DebugRemoteConfigScreen>();
    screen->SetScreenName("Remote Config");
    screen->SetParent(content->GetTransform());
    Transform* list = content->GetTransform();

    GameObject* modes = AddRow(list, "ModeButtons");
    screen->_checkRemoteConfigModeButton =
        AddButton(modes->GetTransform(), "Check", {0, 0.06f}, {0.32f, 0.94f}, "Check");
    screen->_remoteConfigVisualizerButton =
        AddButton(modes->GetTransform(), "Visualize", {0.34f, 0.06f}, {0.66f, 0.94f}, "Visualize");
    screen->_remoteConfigOverrideModeButton =
        AddButton(modes->GetTransform(), "Override", {0.68f, 0.06f}, {1, 0.94f}, "Override");
    GameObject* exportRow = AddRow(list, "ExportRow");
    screen->_exportButton =
        AddButton(exportRow->GetTransform(), "Export", {0, 0.06f}, {1, 0.94f}, "Copy to clipboard");
    screen->_toggle1 = AddToggle(list, "Toggle1");
    screen->_toggle2 = AddToggle(list, "Toggle2");

    GameObject* restart = AddRow(list, "RestartNeeded");
    AddImage(restart, {0.55f, 0.3f, 0.1f, 1})->raycastTarget = false;
    AddText(restart->GetTransform(), "Text", {0.02f, 0}, {0.98f, 1}, 34, EUI::TextAnchor::MiddleCenter)
        ->SetText("Restart the app to apply the overrides");
    // Starts hidden; ShowRestartLabel turns it on once an override has been changed.
    restart->SetActive(false);
    screen->_restartNeededLabel = restart;

    // The label sizes itself to its text; the screen's scroll view scrolls it.
    GameObject* textObject = EUI::CreateUIObject("RemoteConfigText", list);
    auto* text = textObject->AddComponent<EUI::Text>();
    text->SetFontSize(30);
    text->SetColor(Color::White());
    text->SetAlignment(EUI::TextAnchor::UpperLeft);
    // The reports mark headings and overridden values with rich-text tags, which would be readable
    // as plain characters without this.
    text->SetRichText(true);
    text->raycastTarget = false;
    screen->_remoteConfigText = text;
    screen->_scrollableTextContainer = textObject;

    screen->_overrideFieldWidgetTemplate =
        Engine::TemplateRef<OverrideFieldWidget>(TemplateNames::kOverrideField);
}

void DebugRemoteConfigScreen::Awake() {
    WireButtons(true);
}

// Removes the listeners before the base class tears down, since they hold a plain pointer to this
// screen.
void DebugRemoteConfigScreen::OnDestroy() {
    WireButtons(false);
    DebugScreen::OnDestroy();
}

// One table serves both directions, so a button added to it is wired and unwired together.
// Unwiring clears the whole onClick list of the button, including listeners that other code may
// have added. Buttons that were not assigned are skipped.
void DebugRemoteConfigScreen::WireButtons(bool wire) {
    const std::pair<Engine::UI::Button*, void (DebugRemoteConfigScreen::*)()> buttons[] = {
        {_checkRemoteConfigModeButton.Get(), &DebugRemoteConfigScreen::ClickCheck},
        {_remoteConfigVisualizerButton.Get(), &DebugRemoteConfigScreen::ClickVisualize},
        {_remoteConfigOverrideModeButton.Get(), &DebugRemoteConfigScreen::ClickOverride},
        {_exportButton.Get(), &DebugRemoteConfigScreen::ClickExport}};
    for (const auto& [button, handler] : buttons) {
        if (!button) continue;
        if (wire)
            button->onClick.Add({this, handler});
        else
            button->onClick.Clear();
    }
}

// Copies the label's text as it was set, so the rich-text tags go to the clipboard too. The button
// is hidden in Override mode, where the label shows no current report.
void DebugRemoteConfigScreen::ClickExport() {
    if (auto* text = _remoteConfigText.Get()) DebuggerUtilities::CopyToClipboard(text->GetText());
}

void DebugRemoteConfigScreen::DrawScreen() {
    // The flags keep a second draw from adding the widgets again. They are created inactive, so
    // UpdateModeVisibility has to run after them to show those of the current mode.
    if (!_visualizeModeCreated) CreateVisualizeModeWidgets();
    if (!_overrideModeCreated) CreateOverrideModeWidgets();
    // The report reads below the control rows.
    if (auto* container = _scrollableTextContainer.Get()) container->GetTransform()->SetAsLastSibling();
    UpdateModeVisibility();
}

void DebugRemoteConfigScreen::SetMode(ScreenMode mode) {
    // Choosing the current mode again does nothing, so it does not refresh the report either.
    if (mode == _screenMode) return;
    // Must run while the areas are still active and before UpdateModeVisibility hides them,
    // because it records which ones were open for the next visit to Override mode.
    if (_screenMode == ScreenMode::Override) RememberAndCloseAreas();
    _screenMode = mode;
    UpdateModeVisibility();
}

// Brings every part of the screen in line with _screenMode and then fills the mode's content. It
// does not depend on the previous mode, so it serves the first draw as well as each switch.
void DebugRemoteConfigScreen::UpdateModeVisibility() {
    const bool visualize = _screenMode == ScreenMode::Visualize;
    const bool overriding = _screenMode == ScreenMode::Override;
    if (auto* container = _scrollableTextContainer.Get()) container->SetActive(!overriding);
    SetActive(_exportButton.Get(), !overriding);
    SetActive(_toggle1.Get(), visualize);
    SetActive(_toggle2.Get(), visualize);
    for (const auto& widget : _visualizeModeWidgets)
        SetActive(widget.Get(), visualize);
    for (const auto& widget : _overrideModeWidgets)
        SetActive(widget.Get(), overriding);
    // On the first visit to Override mode there are no areas yet and this does nothing; the switch
    // below then builds them. On later visits it shows the existing ones again.
    SetOverrideFieldsVisible(overriding);
    ShowRestartLabel();

    switch (_screenMode) {
    case ScreenMode::Visualize: {
        // The callbacks capture a reference to the screen and check it on each call, since a
        // widget may report a change after the screen is destroyed. The other callbacks of this
        // screen follow the same pattern.
        Engine::Ref<DebugRemoteConfigScreen> self(this);
        if (auto* toggle = _toggle1.Get())
            toggle->Initialize(
                std::make_shared<ToggleInputData>("SDK Only", _isShowNonSDKValues.Value(), [self](bool on) {
                    if (auto* live = self.Get()) {
                        live->_isShowNonSDKValues.SetValue(on);
                        live->UpdateVisualizeText();
                    }
                }));
        if (auto* toggle = _toggle2.Get())
            toggle->Initialize(
                std::make_shared<ToggleInputData>("Beautify", _isBeautified.Value(), [self](bool on) {
                    if (auto* live = self.Get()) {
                        live->_isBeautified.SetValue(on);
                        live->UpdateVisualizeText();
                    }
                }));
        UpdateVisualizeText();
        break;
    }
    case ScreenMode::Check:
        if (auto* text = _remoteConfigText.Get()) text->SetText(RcDiffChecker::GetMissingEntriesReport());
        break;
    case ScreenMode::Override:
        // The fields are built only once and then kept, so unsaved switches and texts survive a
        // change of mode.
        if (!_overrideFieldsBuilt) RebuildOverrideFields();
        break;
    }
}

// ---- Visualize mode

const char* DebugRemoteConfigScreen::FilterName(VisualizeFilter filter) {
    switch (filter) {
    case VisualizeFilter::All:
        return "All";
    case VisualizeFilter::Overrides:
        return "Overrides";
    case VisualizeFilter::Remote:
        return "Remote";
    }
    // Reached only with a value outside the named cases. FilterFirebaseValues excludes nothing for
    // such a value, so the caption All fits what is listed.
    return "All";
}

// The order of the calls is the order on screen. Each widget is also recorded in
// _visualizeModeWidgets, which is how UpdateModeVisibility finds it; a widget left out of that
// list would stay visible in every mode.
void DebugRemoteConfigScreen::CreateVisualizeModeWidgets() {
    Engine::Ref<DebugRemoteConfigScreen> self(this);
    auto* filter =
        Ext::SimpleButton(this, std::string("Filter: ") + FilterName(_visualizeFilter.Value()), [self] {
            if (auto* live = self.Get()) live->CycleFilter();
        });
    _visualizeFilterButton = filter;
    std::vector<Widget*> made = {filter, Ext::AddSpacer(this, 10)};
    made.push_back(Ext::InputField(
        this, "Search by key", _visualizeSearchQuery,
        [self](const std::string& text) {
            if (auto* live = self.Get()) {
                live->_visualizeSearchQuery = text;
                live->UpdateVisualizeText();
            }
        },
        nullptr));
    made.push_back(Ext::AddSpacer(this, 10));
    for (auto* widget : made) {
        if (!widget) continue;
        _visualizeModeWidgets.emplace_back(widget);
        widget->GetGameObject()->SetActive(false);
    }
    _visualizeModeCreated = true;
}

void DebugRemoteConfigScreen::CycleFilter() {
    // Relies on the filters being numbered 0 to 2 without gaps. From 2 the step gives (2 + 1) % 3
    // = 0, back to the first one. A new filter needs the divisor raised and a case in FilterName.
    const auto next = static_cast<VisualizeFilter>((static_cast<int>(_visualizeFilter.Value()) + 1) % 3);
    _visualizeFilter.SetValue(next);
    if (auto* button = _visualizeFilterButton.Get()) {
        Engine::Ref<DebugRemoteConfigScreen> self(this);
        // The caption is part of the input data, so changing it means initializing the button
        // again, and the new data has to carry the click callback as well.
        button->Initialize(
            std::make_shared<ButtonInputData>(std::string("Filter: ") + FilterName(next), [self] {
                if (auto* live = self.Get()) live->CycleFilter();
            }));
    }
    UpdateVisualizeText();
}

// Rebuilds the whole report from current values on each call, so every change of filter, search
// text or toggle ends here. Game variables and Firebase values are collected separately because
// they follow different filters.
void DebugRemoteConfigScreen::UpdateVisualizeText() {
    const auto values = Externals::RemoteConfigClient::Default().AllActiveValues();
    const std::vector<std::string> overrideKeys = RemoteConfigOverrideManager::GetLocalOverrideKeys();
    std::vector<std::string> sdkKeys;
    const bool sdkOnly = _isShowNonSDKValues.Value();
    if (sdkOnly) sdkKeys = GetSDKKeys();
    const std::vector<Entry> game = FilterGameVariables();
    // A null key list means no SDK restriction, while an empty list lets nothing through. The
    // pointer keeps these two cases apart.
    const std::vector<Entry> remote =
        FilterFirebaseValues(values, overrideKeys, sdkOnly ? &sdkKeys : nullptr);
    auto* label = _remoteConfigText.Get();
    if (!label) return;
    // This message needs both lists to be empty. If only one is, the full report appears with a
    // placeholder in that section.
    if (game.empty() && remote.empty()) {
        label->SetText(std::string("No ") + (sdkOnly ? "SDK " : "") +
                       "entries match filter: " + FilterName(_visualizeFilter.Value()));
        return;
    }
    std::vector<std::string> gameTexts, remoteTexts;
    for (const auto& entry : game)
        gameTexts.push_back(FormatEntry({entry.key, entry.value, false}));
    for (const auto& entry : remote)
        remoteTexts.push_back(FormatEntry(entry));
    label->SetText(
        Join({"<b>------ TNMeta Variables ------</b>",
              gameTexts.empty() ? "<i>No game variables</i>" : Join(gameTexts, "\n\n"), "",
              "<b>------ Firebase Variables ------</b>",
              remoteTexts.empty() ? "<i>No Firebase entries match filter</i>" : Join(remoteTexts, "\n\n")},
             "\n\n"));
}

// Applies the search text only: neither the filter button nor the SDK switch affects game
// variables. Returns an empty list while the root object or its remote-config service is missing.
std::vector<DebugRemoteConfigScreen::Entry> DebugRemoteConfigScreen::FilterGameVariables() const {
    std::vector<Entry> entries;
    TessorinMeta* root = TessorinMeta::Instance();
    RemoteConfigBase* service = root ? root->remoteConfigService() : nullptr;
    if (!service) return entries;
    for (const auto& [key, value] : service->GetAllGameValues().Items()) {
        if (!_visualizeSearchQuery.empty() && !ContainsIgnoreCase(key, _visualizeSearchQuery)) continue;
        entries.push_back({key, RemoteValueText(value), false});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

std::vector<DebugRemoteConfigScreen::Entry>
DebugRemoteConfigScreen::FilterFirebaseValues(const std::map<std::string, std::string>& values,
                                              const std::vector<std::string>& overrideKeys,
                                              const std::vector<std::string>* sdkKeys) {
    std::vector<Entry> entries;
    const VisualizeFilter filter = _visualizeFilter.Value();
    // The map is sorted by key already.
    for (const auto& [key, value] : values) {
        // Overridden means that the key has a local override, whatever its value. With the
        // Overrides filter a key without one is dropped, with Remote a key that has one, and with
        // All neither.
        const bool overridden =
            std::find(overrideKeys.begin(), overrideKeys.end(), key) != overrideKeys.end();
        if (sdkKeys && std::find(sdkKeys->begin(), sdkKeys->end(), key) == sdkKeys->end()) continue;
        if (!_visualizeSearchQuery.empty() && !ContainsIgnoreCase(key, _visualizeSearchQuery)) continue;
        if ((filter == VisualizeFilter::Overrides && !overridden) ||
            (filter == VisualizeFilter::Remote && overridden))
            continue;
        std::string text;
        // Shows the override's text in green in place of the active value. If the override cannot
        // be read as a string, the active value is shown, but the entry still counts as
        // overridden.
        if (overridden && RemoteConfigOverrideManager::TryGetOverride<std::string>(key, text))
            text = "<color=green>" + text + "</color>";
        else
            text = value;
        entries.push_back({key, text, overridden});
    }
    return entries;
}

// Gathers the config keys of the core service, the services and the meta components, leaving out
// empty ones. Without a root object the list is empty, and SDK Only then hides every Firebase
// entry.
std::vector<std::string> DebugRemoteConfigScreen::GetSDKKeys() {
    std::vector<std::string> keys;
    TessorinMeta* root = TessorinMeta::Instance();
    if (!root) return keys;
    auto add = [&keys](const std::string& key) {
        if (!key.empty()) keys.push_back(key);
    };
    if (root->coreService()) add(CoreServiceBase::GetCoreKey());
    for (const auto& service : root->_services)
        if (service) add(service->GetRemoteConfigKey());
    for (const auto& component : root->_metaComponents)
        if (component) add(component->GetRemoteConfigKey());
    return keys;
}

// Overridden entries are wrapped in green as a whole, so the key is coloured along with the value.
// Other entries are a plain key and value on one line, or, when beautified, a bold key with the
// value starting on the next line.
std::string DebugRemoteConfigScreen::FormatEntry(const Entry& entry) {
    const bool beautified = _isBeautified.Value();
    const std::string v = beautified ? BeautifyJson(entry.value) : entry.value;
    if (entry.overridden) return "<color=green><b>" + entry.key + ":</b> " + v + "</color>";
    if (beautified) return "<b>" + entry.key + ":</b>\n" + v;
    return entry.key + ": " + entry.value;
}

// Indents a JSON value by two spaces per level and returns anything that does not parse unchanged.
// A colour tag around the value would make parsing fail, so it is taken off first and put back
// afterwards.
std::string DebugRemoteConfigScreen::BeautifyJson(const std::string& value) {
    std::string prefix, body = value, suffix;
    if (value.rfind("<color=", 0) == 0) {
        const auto a = value.find('>');
        const auto b = value.rfind("</color>");
        // For the 7-character value {"a":1} in a green colour tag, the opening tag takes 13
        // characters, so a is 12 and b is 20. The body then starts at 13 and has 20 - 12 - 1 = 7
        // characters. A value lacking either end of the tag is parsed whole.
        if (a != std::string::npos && b != std::string::npos && a > 0 && a < b) {
            prefix = value.substr(0, a + 1);
            body = value.substr(a + 1, b - a - 1);
            suffix = "</color>";
        }
    }
    const auto object = RcOverrideState::TryParseJson(body);
    if (!object) return value;
    // The replace handler substitutes invalid UTF-8 bytes in strings; the default handler would
    // throw on them.
    return prefix + object->dump(2, ' ', false, Engine::Json::error_handler_t::replace) + suffix;
}

// ---- Override mode

void DebugRemoteConfigScreen::CreateOverrideModeWidgets() {
    Engine::Ref<DebugRemoteConfigScreen> self(this);
    std::vector<Widget*> made;
    made.push_back(Ext::AddSpacer(this, 5));
    auto* enable = Ext::Toggle(this, "Enable Overrides", _isOverridesEnabled.Value(), [self](bool on) {
        if (auto* live = self.Get()) live->OnEnableOverridesToggle(on);
    });
    _enableOverridesToggle = enable;
    made.push_back(enable);
    made.push_back(Ext::AddSpacer(this, 10));
    made.push_back(Ext::InputField(
        this, "Search", _searchQuery,
        [self](const std::string& text) {
            if (auto* live = self.Get()) live->OnOverrideSearchChanged(text);
        },
        nullptr));
    made.push_back(Ext::AddSpacer(this, 10));
    made.push_back(Ext::SimpleButton(this, "Save Overrides", [self] {
        if (auto* live = self.Get()) live->_overrideState.SaveAllOverrides();
    }));
    made.push_back(Ext::SimpleButton(this, "Clear All Overrides", [self] {
        if (auto* live = self.Get()) live->OnClearAllOverrides();
    }));
    for (auto* widget : made) {
        if (!widget) continue;
        _overrideModeWidgets.emplace_back(widget);
        widget->GetGameObject()->SetActive(false);
    }
    _overrideModeCreated = true;
}

// The fields are created beside their area under the screen's parent, not inside it, so
// deactivating an area's object alone would leave its open fields on screen. Folding the area
// first takes them away, and the recorded state lets SetOverrideFieldsVisible open it again.
void DebugRemoteConfigScreen::RememberAndCloseAreas() {
    for (const auto& ref : _hideableAreas) {
        HideableArea* area = ref.Get();
        if (!area) continue;
        _hideableAreaIsShown[area] = area->IsShown();
        if (area->IsShown()) area->Toggle();
    }
}

void DebugRemoteConfigScreen::SetOverrideFieldsVisible(bool visible) {
    if (visible) {
        for (const auto& ref : _hideableAreas) {
            HideableArea* area = ref.Get();
            if (!area) continue;
            const auto it = _hideableAreaIsShown.find(area);
            // Toggle flips the state, so it is called only for an area that was open before and is
            // folded now. Without the second check an area that is already open would be closed.
            if (it != _hideableAreaIsShown.end() && it->second && !area->IsShown()) area->Toggle();
        }
    }
    for (const auto& ref : _hideableAreas)
        SetActive(ref.Get(), visible);
}

// Destroys the old fields and areas, reloads _overrideState and creates one area per JSON key, in
// key order, followed by a single area for all other keys. Which areas were open is forgotten.
void DebugRemoteConfigScreen::RebuildOverrideFields() {
    for (const auto& field : _overrideFieldWidgets)
        if (auto* live = field.Get()) Engine::Object::Destroy(live->GetGameObject());
    for (const auto& area : _hideableAreas)
        if (auto* live = area.Get()) Engine::Object::Destroy(live->GetGameObject());
    // The maps are keyed by widget pointer, so they must be emptied along with the lists.
    // Otherwise a new widget at a reused address could pick up the entry of a destroyed one.
    _overrideFieldWidgets.clear();
    _hideableAreas.clear();
    _hideableAreaIsShown.clear();
    _widgetToRcKey.clear();
    _widgetToHideableArea.clear();

    _overrideState.BuildIndex();
    _overrideState.LoadFromManager();
    if (!_overrideFieldWidgetTemplate.Get()) {
        DebuggerUtilities::Log("OverrideFieldWidget prefab not assigned",
                               DebuggerUtilities::LogType::Warning);
        // Returns before _overrideFieldsBuilt is set, so if nothing was built before, the next
        // switch to Override mode tries again.
        return;
    }
    std::vector<std::string> keys = _overrideState.Keys;
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> simpleKeys;
    for (const auto& key : keys) {
        const auto value = _overrideState.ValuesByKey.find(key);
        if (value == _overrideState.ValuesByKey.end()) continue;
        const auto object = _overrideState.JsonObjects.find(key);
        // A value typed as JSON but without a parsed object goes with the simple keys and is
        // edited as one text.
        if (value->second.type == RcOverrideState::ValueType::JSON &&
            object != _overrideState.JsonObjects.end())
            CreateJsonOverrideWidgets(key, object->second);
        else
            simpleKeys.push_back(key);
    }
    if (!simpleKeys.empty()) CreateSimpleValuesArea(simpleKeys);
    _overrideFieldsBuilt = true;
}

// Gives each top-level property its own field; a nested object or array is edited as the text of
// that property. Switches and values are stored under the path of key and property, so equal
// property names in different keys do not collide.
void DebugRemoteConfigScreen::CreateJsonOverrideWidgets(const std::string& key, const Engine::Json& object) {
    HideableArea* area = WidgetFactory::HideableArea(key, Parent());
    if (!area) return;
    _hideableAreas.emplace_back(area);
    Engine::Ref<DebugRemoteConfigScreen> self(this);
    for (const auto& [name, value] : object.items()) {
        // A named copy is needed because lambdas cannot capture structured bindings before C++20.
        // The copy also keeps the callbacks independent of the JSON object, which a rebuild may
        // replace.
        const std::string property = name;
        CreateOverrideWidget(
            area, key, property, RcOverrideState::DisplayText(value), _overrideState.JsonPropertyToggles,
            _overrideState.JsonPropertyValues,
            [self, key, property, config = RcOverrideState::DisplayText(value)](bool on) {
                if (auto* live = self.Get()) live->OnJsonToggle(key, property, on, config);
            },
            [self, key, property](const std::string& text) {
                if (auto* live = self.Get()) live->OnJsonValueChange(key, property, text);
            },
            RcOverrideState::PropertyPath(key, property));
    }
}

void DebugRemoteConfigScreen::CreateSimpleValuesArea(const std::vector<std::string>& keys) {
    HideableArea* area = WidgetFactory::HideableArea("Root Config", Parent());
    if (!area) return;
    _hideableAreas.emplace_back(area);
    Engine::Ref<DebugRemoteConfigScreen> self(this);
    for (const auto& key : keys) {
        // at() throws for an unknown key, so the list may hold only keys present in ValuesByKey.
        // RebuildOverrideFields drops the others before calling this.
        const std::string config = _overrideState.ValuesByKey.at(key).text;
        CreateOverrideWidget(
            area, key, key, config, _overrideState.OverrideToggles, _overrideState.OverrideValues,
            [self, key, config](bool on) {
                if (auto* live = self.Get()) live->OnSimpleToggle(key, on, config);
            },
            [self, key](const std::string& text) {
                if (auto* live = self.Get()) live->OnSimpleValueChange(key, text);
            },
            "");
    }
}

// Creates one field from the template, filled from the stored switch and text. The two maps are
// read only here; later edits reach _overrideState through the callbacks. An empty lookupKey means
// that the entry is stored under rcKey itself.
void DebugRemoteConfigScreen::CreateOverrideWidget(
    HideableArea* area, const std::string& rcKey, const std::string& displayKey,
    const std::string& configValue, const RcOverrideState::Map<bool>& toggles,
    const RcOverrideState::Map<std::string>& values, std::function<void(bool)> onToggle,
    std::function<void(const std::string&)> onChange, const std::string& lookupKey) {
    OverrideFieldWidget* prototype = _overrideFieldWidgetTemplate.Get();
    if (!prototype) return;
    auto* field = Engine::Instantiate(prototype, Parent());
    if (!field) return;
    _overrideFieldWidgets.emplace_back(field);
    _widgetToRcKey[field] = rcKey;
    _widgetToHideableArea[field] = area;
    const std::string& lookup = lookupKey.empty() ? rcKey : lookupKey;
    auto input = std::make_shared<OverrideFieldInputData>();
    input->key = displayKey;
    input->configValue = configValue;
    const auto value = values.find(lookup);
    // Without a stored override the field starts with the config value, so editing begins from
    // what is currently configured.
    input->overrideValue = value != values.end() ? value->second : configValue;
    const auto toggle = toggles.find(lookup);
    input->isOverridden = toggle != toggles.end() && toggle->second;
    input->onOverrideToggle = std::move(onToggle);
    input->onValueChange = std::move(onChange);
    field->Initialize(input);
    area->AddChild(field);
}

// No method here sets the flag back to false, so once an override has been touched the label
// stays, even if the change is undone.
void DebugRemoteConfigScreen::MarkRestartRequired() {
    _isRequireRestart = true;
    ShowRestartLabel();
}

void DebugRemoteConfigScreen::ShowRestartLabel() {
    if (auto* label = _restartNeededLabel.Get()) label->SetActive(_isRequireRestart);
}

void DebugRemoteConfigScreen::OnSimpleToggle(const std::string& key, bool on,
                                             const std::string& configValue) {
    // The switch is recorded even while overrides are disabled, so the choice is kept for when
    // they are enabled.
    _overrideState.OverrideToggles[key] = on;
    if (!on) {
        // Switching off discards the edited text and returns to the config value. The stored
        // override is cleared whether or not overrides are enabled, while setting one requires
        // them to be enabled.
        _overrideState.OverrideValues[key] = configValue;
        RemoteConfigOverrideManager::ClearLocalOverride(key);
    } else if (_isOverridesEnabled.Value()) {
        const auto value = _overrideState.OverrideValues.find(key);
        RemoteConfigOverrideManager::SetLocalOverride<std::string>(
            key, value != _overrideState.OverrideValues.end() ? value->second : configValue);
    }
    MarkRestartRequired();
}

void DebugRemoteConfigScreen::OnSimpleValueChange(const std::string& key, const std::string& text) {
    // The text is always remembered, but it becomes an override only if both the global switch and
    // this key's own switch are on. Text typed beforehand is picked up by OnSimpleToggle.
    _overrideState.OverrideValues[key] = text;
    const auto toggle = _overrideState.OverrideToggles.find(key);
    if (_isOverridesEnabled.Value() && toggle != _overrideState.OverrideToggles.end() && toggle->second)
        RemoteConfigOverrideManager::SetLocalOverride<std::string>(key, text);
    MarkRestartRequired();
}

void DebugRemoteConfigScreen::OnJsonToggle(const std::string& key, const std::string& property, bool on,
                                           const std::string& configValue) {
    const std::string path = RcOverrideState::PropertyPath(key, property);
    _overrideState.JsonPropertyToggles[path] = on;
    if (!on) _overrideState.JsonPropertyValues[path] = configValue;
    // Runs for switching off as well as on. Other properties of the same key may still be
    // overridden, so the key is applied again as a whole instead of being cleared as in
    // OnSimpleToggle.
    if (_isOverridesEnabled.Value()) _overrideState.ApplyJsonOverride(key);
    MarkRestartRequired();
}

void DebugRemoteConfigScreen::OnJsonValueChange(const std::string& key, const std::string& property,
                                                const std::string& text) {
    const std::string path = RcOverrideState::PropertyPath(key, property);
    _overrideState.JsonPropertyValues[path] = text;
    const auto toggle = _overrideState.JsonPropertyToggles.find(path);
    // Typing into a property that is switched off only stores the text, so the key's override is
    // not applied again for an edit that does not count yet.
    if (_isOverridesEnabled.Value() && toggle != _overrideState.JsonPropertyToggles.end() && toggle->second)
        _overrideState.ApplyJsonOverride(key);
    MarkRestartRequired();
}

// Switching off removes the overrides from the manager but leaves the switches and texts in
// _overrideState alone, so switching on again can apply the same set.
void DebugRemoteConfigScreen::OnEnableOverridesToggle(bool on) {
    _isOverridesEnabled.SetValue(on);
    if (on)
        _overrideState.ApplyAllOverrides();
    else
        RemoteConfigOverrideManager::ClearAllLocalOverrides();
    MarkRestartRequired();
}

void DebugRemoteConfigScreen::OnOverrideSearchChanged(const std::string& text) {
    _searchQuery = text;
    UpdateOverrideFieldsVisibility();
}

// Looks at both the config key and the field's own key. With a config key ads_config and a
// property interval, the search ADS matches through the first and inter through the second, so
// searching for a JSON key finds all its properties.
bool DebugRemoteConfigScreen::MatchesSearch(const OverrideFieldWidget* field) const {
    const auto key = _widgetToRcKey.find(field);
    return (key != _widgetToRcKey.end() && ContainsIgnoreCase(key->second, _searchQuery)) ||
           ContainsIgnoreCase(field->Key(), _searchQuery);
}

// Search works on whole areas: one matching field keeps its area with all its fields, and an area
// without a match disappears. The shared area for simple keys therefore stays complete as soon as
// one of its keys matches.
void DebugRemoteConfigScreen::UpdateOverrideFieldsVisibility() {
    std::set<const HideableArea*> matching;
    for (const auto& ref : _overrideFieldWidgets) {
        const OverrideFieldWidget* field = ref.Get();
        if (!field) continue;
        const bool matches = _searchQuery.empty() || MatchesSearch(field);
        const auto area = _widgetToHideableArea.find(field);
        if (matches && area != _widgetToHideableArea.end()) matching.insert(area->second.Get());
    }
    for (const auto& ref : _hideableAreas) {
        HideableArea* area = ref.Get();
        if (!area) continue;
        const bool shown = _searchQuery.empty() || matching.count(area) != 0;
        area->GetGameObject()->SetActive(shown);
        // An open area's fields go with it; a folded area keeps its fields hidden.
        for (const auto& child : area->Children())
            SetActive(child.Get(), shown && area->IsShown());
    }
}

void DebugRemoteConfigScreen::OnClearAllOverrides() {
    _overrideState.ClearAll();
    // The setting is turned off before the widget is flipped, and the widget is flipped only if it
    // is on, since Toggle would otherwise switch it on.
    _isOverridesEnabled.SetValue(false);
    _searchQuery.clear();
    if (auto* toggle = _enableOverridesToggle.Get(); toggle && toggle->Value()) toggle->Toggle();
    // The fields on screen would still show their former switches: build them again from the
    // now empty store.
    if (_overrideFieldsBuilt) {
        RebuildOverrideFields();
        // Newly built areas have not been through UpdateModeVisibility, so their visibility is set
        // here to suit the current mode.
        SetOverrideFieldsVisible(_screenMode == ScreenMode::Override);
    }
    ShowRestartLabel();
}

} // namespace TessorinSDK::Debugger
