/*
 * Declares the widgets of the override screen as a tree: the panel creates plain rows and JSON
 * rows, and a JSON row creates one field row per leaf. Values go down through Initialize and the
 * setters, and changes come up through events until the panel saves. Rows are made from templates,
 * and the parent keeps them as Refs that it tests before use, since the object behind one may be
 * gone. The widgets are scene data and may be missing, so the methods test them before calling
 * into them.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/ScriptableObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"
#include "kit/remoteconfig/RcOverrideState.h"

namespace FelsorSDK::RemoteConfigOverride {

// One leaf field of a JSON key: its switch, its remote value and an input of its kind.
class RcJsonFieldRow : public Engine::Behaviour {
public:
    // Carries the field path and the new text; raised only while the override switch is on.
    Engine::UI::ListenerEvent<std::string, std::string> OnFieldValueChanged;
    // Carries the field path and the new switch state, after the row has updated its own inputs.
    Engine::UI::ListenerEvent<std::string, bool> OnFieldOverrideToggled;

    // Scene data.
    Engine::Ref<Engine::UI::Text> fieldNameText;
    Engine::Ref<Engine::UI::Text> fieldTypeText;
    Engine::Ref<Engine::UI::Text> originalValueText;
    Engine::Ref<Engine::UI::Toggle> overrideToggle;
    Engine::Ref<Engine::UI::Toggle> boolInput;
    Engine::Ref<Engine::UI::InputField> stringInput;
    Engine::Ref<Engine::UI::InputField> numberInput;
    // Shown in place of originalValueText while the field is overridden, so one of the two is
    // visible at a time.
    Engine::Ref<Engine::GameObject> inputContainer;

    // `existingOverride` may be null, and an inactive record is treated the same way.
    void Initialize(const RcJsonField& field, const RcJsonFieldOverride* existingOverride);
    RcJsonFieldOverride GetOverride() const;
    static std::string TruncateValue(const std::string& value, size_t maxLength);

    const std::string& FieldPath() const { return fieldPath; }
    JsonFieldType FieldType() const { return fieldType; }
    bool IsOverridden() const;
    std::string CurrentValue() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PutValue(const std::string& text);
    void ShowInputs(bool shown);
    void OnToggle(bool isOn);
    void OnBool(bool value);
    void OnText(const std::string& value);
    void OnNumber(const std::string& value);

    std::string fieldPath;
    JsonFieldType fieldType = JsonFieldType::STRING;
    // The whole remote text, put back into the input when the switch goes off.
    std::string originalValue;
};

// A key whose value is a JSON object: a row per leaf field, folded away until expanded.
class RcJsonOverrideRow : public Engine::Behaviour {
public:
    // Has no arguments: the listener reads the row again to learn what changed.
    Engine::UI::ListenerEvent<> OnValueChanged;

    // Scene data.
    Engine::Ref<Engine::UI::Text> keyText;
    Engine::Ref<Engine::UI::Toggle> overrideToggle;
    Engine::Ref<Engine::UI::Button> expandButton;
    Engine::Ref<Engine::UI::Text> expandButtonText;
    Engine::Ref<Engine::Transform> fieldsContainer;
    Engine::TemplateRef<RcJsonFieldRow> fieldRowTemplate;
    Engine::Ref<Engine::GameObject> collapsedView;
    Engine::Ref<Engine::UI::Text> overrideCountText;

    // `existingOverrides` may be null, which means no field is overridden. Calling this again
    // replaces the earlier records and rows.
    void Initialize(const std::string& rcKey, const std::string& jsonValue,
                    const std::vector<RcJsonFieldOverride>* existingOverrides);
    void SetExpanded(bool expanded);
    void ToggleExpand() { SetExpanded(!isExpanded); }
    std::vector<RcJsonFieldOverride> GatherFieldOverrides() const;
    std::string GetReconstructedJson() const;

    const std::string& Key() const { return key; }
    bool IsOverridden() const { return overrideToggle && overrideToggle->IsOn(); }
    bool IsExpanded() const { return isExpanded; }
    int ActiveCount() const;
    const std::vector<Engine::Ref<RcJsonFieldRow>>& FieldRows() const { return fieldRows; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BuildFieldRows();
    void UpdateCount();
    void OnMainToggle(bool isOn);
    void OnFieldValue(std::string fieldPath, std::string newValue);
    void OnFieldToggled(std::string fieldPath, bool isOverridden);

    // Replaced as a whole by BuildFieldRows, so references to single rows do not outlast a
    // switch-off of the main toggle.
    std::vector<Engine::Ref<RcJsonFieldRow>> fieldRows;
    std::string key;
    // The remote JSON, left unchanged by overrides; both the rows and the reconstructed text are
    // derived from it.
    std::string originalJson;
    bool isExpanded = false;
    // Holds inactive records too, so the size of the map is not the number of overrides.
    std::map<std::string, RcJsonFieldOverride> fieldOverridesByPath;
};

// A plain key: its switch, its remote value, and the text that overrides it.
class RcOverrideRow : public Engine::Behaviour {
public:
    // Carries the switch state and the input's text. SetOverrideStatus raises it on request, even
    // if the status did not change.
    Engine::UI::ListenerEvent<bool, std::string> OnOverrideToggle;
    Engine::UI::ListenerEvent<std::string> OnNewValueEntered;

    // Scene data.
    Engine::Ref<Engine::UI::Text> keyText;
    Engine::Ref<Engine::UI::Toggle> overrideToggle;
    Engine::Ref<Engine::UI::InputField> valueField;
    Engine::Ref<Engine::UI::Text> configValueText;

    void SetKey(const std::string& key);
    void SetValue(const std::string& value);
    void SetConfigValue(const std::string& value);
    void SetOverrideStatus(bool isOverriden, bool raiseEvent);
    void ToggleOverride(bool isEnabled) { SetOverrideStatus(isEnabled, true); }
    void SetOverrideValue(const std::string& value) { OnNewValueEntered.Invoke(value); }

    // Read back from the label, so a row without keyText has an empty key and cannot be matched to
    // its remote value.
    std::string Key() const { return keyText ? keyText->GetText() : std::string(); }
    bool IsOverriden() const { return overrideToggle && overrideToggle->IsOn(); }
    std::string Value() const { return valueField ? valueField->GetText() : std::string(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Set once Start has added its listeners, so OnDestroy knows whether there are any to remove.
    bool _attached = false;
};

// The on-device screen of the override store: every key of the hosted service, the master
// switch, per-key and per-field overrides, a search, save and clear. Every change is saved.
class RcOverridePanel : public Engine::Behaviour {
public:
    using Kind = Runtime::Utils::RemoteConfig::RcValueType;

    // Scene data.
    Engine::Ref<Engine::UI::Toggle> enableOverridesToggle;
    // Shown while overrides are disabled; overridesView takes its place when they are enabled.
    Engine::Ref<Engine::GameObject> textView;
    Engine::Ref<Engine::GameObject> overridesView;
    Engine::Ref<Engine::UI::InputField> searchField;
    Engine::Ref<Engine::UI::Button> clearSearchButton;
    Engine::Ref<Engine::UI::Button> saveButton;
    Engine::Ref<Engine::UI::Button> clearButton;
    Engine::Ref<Engine::Transform> listRoot;
    Engine::TemplateRef<RcOverrideRow> rowTemplate;
    Engine::TemplateRef<RcJsonOverrideRow> jsonRowTemplate;

    // Rebuilds the entries from all rows, so it must not be called before the list is built.
    void Save();
    void Clear();
    void ToggleOverrides(bool isEnabled);
    void ClearSearchQuery();
    static Kind GuessType(const std::optional<std::string>& raw);

    const std::vector<Engine::Ref<RcOverrideRow>>& Rows() const { return rows; }
    const std::vector<Engine::Ref<RcJsonOverrideRow>>& JsonRows() const { return jsonRows; }
    const std::map<std::string, std::pair<Kind, std::string>>& ValuesByKey() const { return rcValuesByKey; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BuildList();
    void Filter(const std::string& text);
    std::vector<RcOverrideEntry> GatherRows() const;

    // Read once in Awake; keys that arrive later do not appear in this list.
    std::vector<std::string> rcKeys;
    // The guessed kind and normalised remote text of each key. GatherRows takes the kind of a
    // plain row's entry from here, so a typed override does not change it.
    std::map<std::string, std::pair<Kind, std::string>> rcValuesByKey;
    std::vector<Engine::Ref<RcOverrideRow>> rows;
    std::vector<Engine::Ref<RcJsonOverrideRow>> jsonRows;
    // The service's keys came from a fetch of this run; before that, entries of keys not listed
    // are kept, not dropped.
    bool _keysFetched = false;
};

} // namespace FelsorSDK::RemoteConfigOverride
