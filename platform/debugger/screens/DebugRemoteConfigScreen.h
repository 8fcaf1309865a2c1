/*
 * Declares a debugger page that keeps its visualize widgets and its override widgets in two lists,
 * each with its own created flag. The mode clicks go through SetMode, which is also the public way
 * to change mode. Choices such as the filter and the overrides switch sit in PrefValue fields
 * under string keys, while the mode, the search texts and the restart flag are plain members that
 * start afresh with each new screen. Override rows are tied to their remote key and their foldable
 * area through maps keyed by widget pointer.
 */
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "Engine/ScriptableObject.h"
#include "debugger/PrefValue.h"
#include "debugger/RcOverrideState.h"
#include "debugger/screens/DebugScreen.h"
#include "debugger/widgets/HideableArea.h"
#include "debugger/widgets/OverrideFieldWidget.h"
#include "debugger/widgets/SimpleButtonWidget.h"
#include "debugger/widgets/ToggleWidget.h"

namespace Engine::UI {
class Button;
class Text;
} // namespace Engine::UI

namespace TessorinSDK::Debugger {

// The remote-configuration screen: check mode shows which SDK parts lack remote values or
// fields, visualize mode lists the game variables and the hosted service's values, override
// mode edits local overrides (a restart applies them: services read their settings at start).
class DebugRemoteConfigScreen : public DebugScreen {
public:
    enum class ScreenMode { Check = 0, Visualize = 1, Override = 2 };
    // The current choice is held in _visualizeFilter, which starts from All; FilterName turns a
    // value into text.
    enum class VisualizeFilter { All = 0, Overrides = 1, Remote = 2 };

    static constexpr const char* kTemplateName = "TessorinSDK/Debugger/DebugRemoteConfigScreen";
    // The screen's layout: mode buttons, export button, the two switches, the restart label and
    // the rich-text label, in a scroll view whose content area receives the widgets.
    static void BuildTemplate(Engine::GameObject* root);

    // Layout references.
    Engine::Ref<Engine::UI::Text> _remoteConfigText;
    Engine::Ref<Engine::UI::Button> _checkRemoteConfigModeButton;
    Engine::Ref<Engine::UI::Button> _remoteConfigVisualizerButton;
    Engine::Ref<Engine::UI::Button> _remoteConfigOverrideModeButton;
    Engine::Ref<Engine::UI::Button> _exportButton;
    Engine::Ref<ToggleWidget> _toggle1;
    Engine::Ref<ToggleWidget> _toggle2;
    Engine::Ref<Engine::GameObject> _scrollableTextContainer;
    Engine::Ref<Engine::GameObject> _restartNeededLabel;
    // The screen carries its own template reference for override rows, as WidgetFactory has no
    // named builder for OverrideFieldWidget.
    Engine::TemplateRef<OverrideFieldWidget> _overrideFieldWidgetTemplate;

    ScreenMode Mode() const { return _screenMode; }
    void SetMode(ScreenMode mode);

    static const char* FilterName(VisualizeFilter filter);
    // The value's JSON object indented, inside the colour tags that wrap it; anything else as it is.
    static std::string BeautifyJson(const std::string& value);

    // What the tester sees and touches, for the screen's tests.
    const RcOverrideState& OverrideState() const { return _overrideState; }
    // This and the other list getters return the live list by reference, not a snapshot. An entry
    // can read as null once its widget has been destroyed.
    const std::vector<Engine::Ref<Widget>>& VisualizeModeWidgets() const { return _visualizeModeWidgets; }
    const std::vector<Engine::Ref<Widget>>& OverrideModeWidgets() const { return _overrideModeWidgets; }
    // Null while the button does not exist, since the reference behind it starts empty; the same
    // holds for EnableOverridesToggle.
    SimpleButtonWidget* VisualizeFilterButton() const { return _visualizeFilterButton.Get(); }
    ToggleWidget* EnableOverridesToggle() const { return _enableOverridesToggle.Get(); }
    const std::vector<Engine::Ref<OverrideFieldWidget>>& OverrideFieldWidgets() const {
        return _overrideFieldWidgets;
    }
    const std::vector<Engine::Ref<HideableArea>>& HideableAreas() const { return _hideableAreas; }
    bool IsRequireRestart() const { return _isRequireRestart; }

protected:
    void Awake() override;
    // Widget::OnDestroy is what calls Cleanup, and an override replaces it, so that step runs for
    // this screen only through an explicit base call.
    void OnDestroy() override;
    // Reached from TryRedraw, which has already destroyed the earlier widgets and emptied the base
    // lists.
    void DrawScreen() override;

private:
    // One listed value, with a mark for whether a local override is in force; the mark is false
    // unless set.
    struct Entry {
        std::string key;
        std::string value;
        bool overridden = false;
    };

    void WireButtons(bool wire);
    void UpdateModeVisibility();

    // Visualize mode.
    void CreateVisualizeModeWidgets();
    void CycleFilter();
    void UpdateVisualizeText();
    std::vector<Entry> FilterGameVariables() const;
    // The key list of the SDK comes as a pointer, unlike the override keys, so a caller can pass
    // none at all.
    std::vector<Entry> FilterFirebaseValues(const std::map<std::string, std::string>& values,
                                            const std::vector<std::string>& overrideKeys,
                                            const std::vector<std::string>* sdkKeys);
    static std::vector<std::string> GetSDKKeys();
    std::string FormatEntry(const Entry& entry);

    // Override mode.
    void CreateOverrideModeWidgets();
    void SetOverrideFieldsVisible(bool visible);
    void RememberAndCloseAreas();
    void RebuildOverrideFields();
    void CreateJsonOverrideWidgets(const std::string& key, const Engine::Json& object);
    void CreateSimpleValuesArea(const std::vector<std::string>& keys);
    // The caller supplies the maps and the callbacks, so one row builder can serve whole values
    // and single JSON properties. That is also why the remote key, the shown key and the lookup
    // key are separate parameters.
    void CreateOverrideWidget(HideableArea* area, const std::string& rcKey, const std::string& displayKey,
                              const std::string& configValue, const RcOverrideState::Map<bool>& toggles,
                              const RcOverrideState::Map<std::string>& values,
                              std::function<void(bool)> onToggle,
                              std::function<void(const std::string&)> onChange, const std::string& lookupKey);
    void OnEnableOverridesToggle(bool on);
    void OnOverrideSearchChanged(const std::string& text);
    void UpdateOverrideFieldsVisibility();
    // The field's remote key or its shown key holds the search text, ignoring letter case.
    bool MatchesSearch(const OverrideFieldWidget* field) const;
    void OnClearAllOverrides();
    // The toggle handlers also receive the configured value; the value-change handlers get just
    // the new text.
    void OnSimpleToggle(const std::string& key, bool on, const std::string& configValue);
    void OnSimpleValueChange(const std::string& key, const std::string& text);
    // A JSON override is addressed by key and property together, so two properties of one remote
    // value can be told apart.
    void OnJsonToggle(const std::string& key, const std::string& property, bool on,
                      const std::string& configValue);
    void OnJsonValueChange(const std::string& key, const std::string& property, const std::string& text);
    void MarkRestartRequired();
    void ShowRestartLabel();

    // Wrappers without arguments, so that each can serve as a button callback.
    void ClickCheck() { SetMode(ScreenMode::Check); }
    void ClickVisualize() { SetMode(ScreenMode::Visualize); }
    void ClickOverride() { SetMode(ScreenMode::Override); }
    void ClickExport();

    // Not a PrefValue, so a new screen starts in Check whichever mode was last used.
    ScreenMode _screenMode = ScreenMode::Check;
    std::string _visualizeSearchQuery;
    PrefValue<VisualizeFilter> _visualizeFilter{"rc_visualize_filter", VisualizeFilter::All};
    PrefValue<bool> _isBeautified{"rc_is_beautified", true};
    PrefValue<bool> _isShowNonSDKValues{"rc_is_show_non_sdk_values", false};
    std::vector<Engine::Ref<Widget>> _visualizeModeWidgets;
    Engine::Ref<SimpleButtonWidget> _visualizeFilterButton;
    bool _visualizeModeCreated = false;

    RcOverrideState _overrideState;
    // Separate from _visualizeSearchQuery, so a search in one mode leaves the other's text alone.
    std::string _searchQuery;
    PrefValue<bool> _isOverridesEnabled{"rc_overrides_enabled", false};
    std::vector<Engine::Ref<Widget>> _overrideModeWidgets;
    Engine::Ref<ToggleWidget> _enableOverridesToggle;
    bool _overrideModeCreated = false;
    // Kept apart from _overrideModeCreated, because the mode's own widgets can exist before the
    // rows for the remote keys do.
    bool _overrideFieldsBuilt = false;
    bool _isRequireRestart = false;
    std::vector<Engine::Ref<OverrideFieldWidget>> _overrideFieldWidgets;
    std::vector<Engine::Ref<HideableArea>> _hideableAreas;
    // The raw pointers here and in the next two maps are just identities: they neither keep a
    // widget alive nor notice its destruction. An entry left behind could match a new widget
    // allocated at the same address.
    std::map<const HideableArea*, bool> _hideableAreaIsShown;
    std::map<const OverrideFieldWidget*, std::string> _widgetToRcKey;
    // The area is held by reference and can be tested for being alive; the key beside it cannot.
    std::map<const OverrideFieldWidget*, Engine::Ref<HideableArea>> _widgetToHideableArea;
};

} // namespace TessorinSDK::Debugger
