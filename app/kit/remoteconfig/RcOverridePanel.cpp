/*
 * Builds the list of remote keys with their overrides, and turns the state of its widgets back
 * into stored entries. On Awake the panel reads each key's text, guesses its kind and has
 * BuildList fill rows from the stored entries. A user's change climbs through row events to Save,
 * which reads all rows again instead of tracking single edits, then writes storage and reloads the
 * controller. Rows must therefore exist before a save runs, and code that fills widgets uses the
 * setters that do not notify.
 */
#include "kit/remoteconfig/RcOverridePanel.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "Engine/GameObject.h"
#include "Engine/UI/Layout.h"
#include "Engine/UI/RectTransform.h"
#include "Externals/RemoteConfigClient.h"
#include "kit/core/Coroutines.h"
#include "kit/remoteconfig/InvariantNumbers.h"
#include "kit/remoteconfig/RcJsonParser.h"
#include "kit/remoteconfig/RcOps.h"
#include "kit/remoteconfig/RcOverridesController.h"

namespace FelsorSDK::RemoteConfigOverride {

namespace {

using Runtime::Utils::RemoteConfig::EqualsIgnoreCase;
using Runtime::Utils::RemoteConfig::FormatInvariantDouble;
using Runtime::Utils::RemoteConfig::ParseInvariantDouble;
using Runtime::Utils::RemoteConfig::ParseInvariantInt32;
using Runtime::Utils::RemoteConfig::RcOps;
using Runtime::Utils::RemoteConfig::TrimBlanks;

// The cast matters: std::tolower is undefined for negative values other than EOF, and a signed
// char is negative for bytes above 127.
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Letters by their lower case first, then lower before upper: the culture's ordering of keys.
bool CultureLess(const std::string& a, const std::string& b) {
    const auto less = [](char x, char y) { return Lower(x) < Lower(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less)) return false;
    // Reached when both differ at most in case, so byte order decides: 'a' is 97 and 'A' is 65,
    // which makes "abc" > "Abc" true and puts "abc" first. Identical strings give false, as a sort
    // comparator must.
    return a > b;
}

bool ContainsIgnoringCase(const std::string& text, const std::string& query) {
    // An empty query is found at begin, which is also end when the text is empty, giving false
    // there; Filter tests for the empty query itself.
    auto it = std::search(text.begin(), text.end(), query.begin(), query.end(),
                          [](char x, char y) { return Lower(x) == Lower(y); });
    return it != text.end();
}

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Hides the whole object that carries the component, not the component alone.
template <class T> void SetShown(const Engine::Ref<T>& component, bool shown) {
    if (T* held = component.Get()) held->GetGameObject()->SetActive(shown);
}

const char* KindName(JsonFieldType type) {
    switch (type) {
    case JsonFieldType::BOOL:
        return "bool";
    case JsonFieldType::INT:
        return "int";
    case JsonFieldType::FLOAT:
        return "float";
    case JsonFieldType::STRING:
        return "string";
    }
    return "string";
}

} // namespace

// --- the field row ---

void RcJsonFieldRow::Awake() {
    // Text and number inputs are heard at the end of an edit, so a half-typed number is not
    // reported. OnDestroy removes the same object and method pairs; a listener added here needs
    // its removal there.
    if (auto* t = overrideToggle.Get()) t->onValueChanged.Add({this, &RcJsonFieldRow::OnToggle});
    if (auto* t = boolInput.Get()) t->onValueChanged.Add({this, &RcJsonFieldRow::OnBool});
    if (auto* f = stringInput.Get()) f->onEndEdit.Add({this, &RcJsonFieldRow::OnText});
    if (auto* f = numberInput.Get()) f->onEndEdit.Add({this, &RcJsonFieldRow::OnNumber});
}

void RcJsonFieldRow::OnDestroy() {
    if (auto* t = overrideToggle.Get()) t->onValueChanged.Remove({this, &RcJsonFieldRow::OnToggle});
    if (auto* t = boolInput.Get()) t->onValueChanged.Remove({this, &RcJsonFieldRow::OnBool});
    if (auto* f = stringInput.Get()) f->onEndEdit.Remove({this, &RcJsonFieldRow::OnText});
    if (auto* f = numberInput.Get()) f->onEndEdit.Remove({this, &RcJsonFieldRow::OnNumber});
}

std::string RcJsonFieldRow::TruncateValue(const std::string& value, size_t maxLength) {
    // The limit bounds the part that is kept, not the result: with a limit of 30, a value of 31
    // bytes becomes 30 bytes plus the dots, 33 in all.
    if (value.size() <= maxLength) return value;
    return value.substr(0, maxLength) + "...";
}

bool RcJsonFieldRow::IsOverridden() const {
    return overrideToggle && overrideToggle->IsOn();
}

std::string RcJsonFieldRow::CurrentValue() const {
    // The input widget itself holds the current value; the row keeps no copy of it. A missing
    // input reads as "false" for a bool and as empty text for the other types.
    switch (fieldType) {
    case JsonFieldType::BOOL:
        return boolInput && boolInput->IsOn() ? "true" : "false";
    case JsonFieldType::INT:
    case JsonFieldType::FLOAT:
        return numberInput ? numberInput->GetText() : std::string();
    default:
        return stringInput ? stringInput->GetText() : std::string();
    }
}

void RcJsonFieldRow::PutValue(const std::string& text) {
    switch (fieldType) {
    case JsonFieldType::BOOL:
        // Only "true", in any case, switches the input on. Setting without notify keeps a refill
        // from being taken for a user's edit.
        if (auto* t = boolInput.Get()) t->SetIsOnWithoutNotify(EqualsIgnoreCase(text, "true"));
        break;
    case JsonFieldType::INT:
    case JsonFieldType::FLOAT:
        if (auto* f = numberInput.Get()) f->SetTextWithoutNotify(text);
        break;
    default:
        if (auto* f = stringInput.Get()) f->SetTextWithoutNotify(text);
    }
}

void RcJsonFieldRow::ShowInputs(bool shown) {
    SetShown(inputContainer.Get(), shown);
    SetShown(originalValueText, !shown);
}

void RcJsonFieldRow::Initialize(const RcJsonField& field, const RcJsonFieldOverride* existingOverride) {
    fieldPath = field.Path();
    // Set before PutValue below, which picks the input to fill by this type.
    fieldType = field.Type();
    originalValue = field.OriginalValue();
    if (auto* t = fieldNameText.Get()) t->SetText(field.Name());
    // Only the label is cut; originalValue stays whole, because OnToggle puts it back into the
    // input.
    if (auto* t = originalValueText.Get()) t->SetText(TruncateValue(originalValue, 30));
    if (auto* t = fieldTypeText.Get()) t->SetText(std::string("(") + KindName(fieldType) + ")");
    SetShown(boolInput, fieldType == JsonFieldType::BOOL);
    SetShown(numberInput, fieldType == JsonFieldType::INT || fieldType == JsonFieldType::FLOAT);
    SetShown(stringInput, fieldType == JsonFieldType::STRING);
    if (auto* f = numberInput.Get())
        f->contentType = fieldType == JsonFieldType::INT ? Engine::UI::InputField::ContentType::IntegerNumber
                                                         : Engine::UI::InputField::ContentType::DecimalNumber;
    // An inactive record counts as none: with valueRaw "5", isOverridden false and a remote value
    // of "3", the input is filled with "3" and stays hidden.
    const bool overridden = existingOverride && existingOverride->isOverridden;
    if (auto* t = overrideToggle.Get()) t->SetIsOnWithoutNotify(overridden);
    PutValue(overridden ? existingOverride->valueRaw.value_or("") : originalValue);
    ShowInputs(overridden);
}

void RcJsonFieldRow::OnToggle(bool isOn) {
    ShowInputs(isOn);
    // The remote value goes back before the event is raised, since the listeners may lead to a
    // save that reads this row's input through GetOverride. Switching on again then starts from
    // the remote value, not from the last typed one.
    if (!isOn) PutValue(originalValue);
    OnFieldOverrideToggled.Invoke(fieldPath, isOn);
}

// With the switch off the field is no override, so its edits are not reported; OnText and OnNumber
// keep the same rule.
void RcJsonFieldRow::OnBool(bool value) {
    if (IsOverridden()) OnFieldValueChanged.Invoke(fieldPath, value ? "true" : "false");
}

void RcJsonFieldRow::OnText(const std::string& value) {
    if (IsOverridden()) OnFieldValueChanged.Invoke(fieldPath, value);
}

void RcJsonFieldRow::OnNumber(const std::string& value) {
    if (!IsOverridden()) return;
    // Stays unless a parse succeeds, so "abc" is reported as "0". A FLOAT text that fails does not
    // go on to the integer parse.
    std::string normalized = "0";
    if (fieldType == JsonFieldType::FLOAT) {
        if (auto parsed = ParseInvariantDouble(value)) normalized = FormatInvariantDouble(*parsed);
    } else if (auto parsed = ParseInvariantInt32(value)) {
        normalized = std::to_string(*parsed);
    }
    OnFieldValueChanged.Invoke(fieldPath, normalized);
}

// A row that is switched off gives a record too, with isOverridden false and the input's present
// text.
RcJsonFieldOverride RcJsonFieldRow::GetOverride() const {
    return RcJsonFieldOverride(fieldPath, fieldType, CurrentValue(), IsOverridden());
}

// --- the JSON row ---

void RcJsonOverrideRow::Awake() {
    if (auto* t = overrideToggle.Get()) t->onValueChanged.Add({this, &RcJsonOverrideRow::OnMainToggle});
    if (auto* b = expandButton.Get()) b->onClick.Add({this, &RcJsonOverrideRow::ToggleExpand});
}

void RcJsonOverrideRow::OnDestroy() {
    if (auto* t = overrideToggle.Get()) t->onValueChanged.Remove({this, &RcJsonOverrideRow::OnMainToggle});
    if (auto* b = expandButton.Get()) b->onClick.Remove({this, &RcJsonOverrideRow::ToggleExpand});
    for (const auto& row : fieldRows)
        if (auto* held = row.Get()) {
            held->OnFieldValueChanged.Remove({this, &RcJsonOverrideRow::OnFieldValue});
            held->OnFieldOverrideToggled.Remove({this, &RcJsonOverrideRow::OnFieldToggled});
        }
}

void RcJsonOverrideRow::Initialize(const std::string& rcKey, const std::string& jsonValue,
                                   const std::vector<RcJsonFieldOverride>* existingOverrides) {
    key = rcKey;
    originalJson = jsonValue;
    if (auto* t = keyText.Get()) t->SetText(rcKey);
    fieldOverridesByPath.clear();
    bool anyActive = false;
    if (existingOverrides)
        for (const auto& record : *existingOverrides) {
            // Keyed by path for the lookup in BuildFieldRows. A later record with the same path
            // replaces the earlier one, and a record without a path lands under the empty key.
            fieldOverridesByPath.insert_or_assign(record.fieldPath.value_or(""), record);
            anyActive = anyActive || record.isOverridden;
        }
    // The main switch is derived, not passed in: it is on when at least one record is active. The
    // map has to be filled before the rows are built from it.
    if (auto* t = overrideToggle.Get()) t->SetIsOnWithoutNotify(anyActive);
    BuildFieldRows();
    SetExpanded(false);
    UpdateCount();
}

void RcJsonOverrideRow::BuildFieldRows() {
    for (const auto& row : fieldRows)
        if (auto* held = row.Get()) Engine::Object::Destroy(held->GetGameObject());
    fieldRows.clear();
    RcJsonFieldRow* source = fieldRowTemplate.Get();
    // Without a template the old rows are gone and the list stays empty.
    if (!source) return;
    for (const auto& field : RcJsonParser::ParseJsonToFields(originalJson)) {
        RcJsonFieldRow* row = Engine::Instantiate(source, fieldsContainer.Get());
        if (!row) continue;
        auto found = fieldOverridesByPath.find(field.Path());
        // The pointer into the map is good for this call only; the row copies what it needs and
        // does not keep it.
        row->Initialize(field, found == fieldOverridesByPath.end() ? nullptr : &found->second);
        row->OnFieldValueChanged.Add({this, &RcJsonOverrideRow::OnFieldValue});
        row->OnFieldOverrideToggled.Add({this, &RcJsonOverrideRow::OnFieldToggled});
        fieldRows.push_back(row);
    }
}

int RcJsonOverrideRow::ActiveCount() const {
    int count = 0;
    for (const auto& [path, record] : fieldOverridesByPath)
        if (record.isOverridden) ++count;
    return count;
}

void RcJsonOverrideRow::UpdateCount() {
    // Counted from the records, not from the switches of the rows. Two active records read "(2
    // overrides)", and with none the label is emptied.
    const int count = ActiveCount();
    if (auto* t = overrideCountText.Get())
        t->SetText(count > 0 ? "(" + std::to_string(count) + " overrides)" : "");
}

void RcJsonOverrideRow::OnMainToggle(bool isOn) {
    // Switching off drops every field record and builds fresh rows with remote values, before the
    // event lets the panel gather them. Switching on changes no field.
    if (!isOn) {
        fieldOverridesByPath.clear();
        BuildFieldRows();
        UpdateCount();
    }
    OnValueChanged.Invoke();
}

void RcJsonOverrideRow::OnFieldValue(std::string fieldPath, std::string newValue) {
    auto found = fieldOverridesByPath.find(fieldPath);
    // Only a path that already has a record is updated; OnFieldToggled creates the record when the
    // field is switched on.
    if (found != fieldOverridesByPath.end()) found->second.valueRaw = newValue;
    OnValueChanged.Invoke();
}

void RcJsonOverrideRow::OnFieldToggled(std::string fieldPath, bool isOverridden) {
    RcJsonFieldRow* row = nullptr;
    for (const auto& held : fieldRows)
        if (held && held->FieldPath() == fieldPath) row = held.Get();
    if (!row) return;
    if (isOverridden) {
        // Takes the value from the row as it stands, so a field that is switched on but not edited
        // yet still has one.
        fieldOverridesByPath.insert_or_assign(fieldPath, row->GetOverride());
    } else if (auto found = fieldOverridesByPath.find(fieldPath); found != fieldOverridesByPath.end()) {
        // The record stays in the map as inactive, so ActiveCount passes over it.
        found->second.isOverridden = false;
    }
    UpdateCount();
    // The main switch follows the fields: when the last active one goes off, the count is 0 and it
    // goes off too. It must not notify, or OnMainToggle would clear the records and destroy the
    // field rows while one of them is still raising its event.
    if (auto* t = overrideToggle.Get()) t->SetIsOnWithoutNotify(ActiveCount() > 0);
    OnValueChanged.Invoke();
}

void RcJsonOverrideRow::SetExpanded(bool expanded) {
    isExpanded = expanded;
    if (auto* container = fieldsContainer.Get()) container->GetGameObject()->SetActive(expanded);
    SetShown(collapsedView.Get(), !expanded);
    if (auto* t = expandButtonText.Get()) t->SetText(expanded ? "▲" : ">");
    // The rebuild takes a RectTransform while the container is held as a plain Transform, so a
    // container of another type skips this step.
    if (auto* container = fieldsContainer.Get())
        if (auto* rect = dynamic_cast<Engine::UI::RectTransform*>(container))
            Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    // Hidden and shown again, now and a moment later, so the list around lays the row out anew.
    Engine::GameObject* own = GetGameObject();
    // A row that is not visible, such as one hidden by the search, must stop here: the
    // SetActive(true) below would show it.
    if (!own->ActiveInHierarchy()) return;
    own->SetActive(false);
    own->SetActive(true);
    // The delayed action runs after this call has returned, when the row may have been destroyed.
    // It therefore holds a Ref and tests it instead of capturing this.
    Engine::Ref<Engine::GameObject> self = own;
    Coroutines::ActionDelayed(
        [self] {
            if (Engine::GameObject* held = self.Get()) {
                held->SetActive(false);
                held->SetActive(true);
            }
        },
        0.01f);
}

// Takes the rows that are off as well, each marked by its isOverridden, while GetReconstructedJson
// passes on only the active ones.
std::vector<RcJsonFieldOverride> RcJsonOverrideRow::GatherFieldOverrides() const {
    std::vector<RcJsonFieldOverride> out;
    for (const auto& row : fieldRows)
        if (row) out.push_back(row->GetOverride());
    return out;
}

std::string RcJsonOverrideRow::GetReconstructedJson() const {
    std::vector<RcJsonFieldOverride> active;
    for (const auto& row : fieldRows)
        if (row && row->IsOverridden()) active.push_back(row->GetOverride());
    // Starts from the remote JSON each time, not from the last result, so a field that was
    // switched off falls back to its remote value.
    return RcJsonParser::ApplyFieldOverrides(originalJson, active).value_or("");
}

// --- the plain row ---

void RcOverrideRow::Start() {
    if (auto* t = overrideToggle.Get()) t->onValueChanged.Add({this, &RcOverrideRow::ToggleOverride});
    if (auto* f = valueField.Get()) {
        f->onEndEdit.Add({this, &RcOverrideRow::SetOverrideValue});
        // Both events lead to the same handler. If both fire for one edit, the second save gathers
        // the same rows again.
        f->onSubmit.Add({this, &RcOverrideRow::SetOverrideValue});
    }
    _attached = true;
}

void RcOverrideRow::OnDestroy() {
    // A row can be destroyed before Start has run; then there is nothing to remove.
    if (!_attached) return;
    if (auto* t = overrideToggle.Get()) t->onValueChanged.Remove({this, &RcOverrideRow::ToggleOverride});
    if (auto* f = valueField.Get()) {
        f->onEndEdit.Remove({this, &RcOverrideRow::SetOverrideValue});
        f->onSubmit.Remove({this, &RcOverrideRow::SetOverrideValue});
    }
}

void RcOverrideRow::SetKey(const std::string& key) {
    if (auto* t = keyText.Get()) t->SetText(key);
}

void RcOverrideRow::SetValue(const std::string& value) {
    if (auto* f = valueField.Get()) f->SetTextWithoutNotify(value);
}

void RcOverrideRow::SetConfigValue(const std::string& value) {
    if (auto* t = configValueText.Get()) t->SetText(value);
}

void RcOverrideRow::SetOverrideStatus(bool isOverriden, bool raiseEvent) {
    // Must not notify: ToggleOverride listens to this switch and calls back into this method.
    if (auto* t = overrideToggle.Get()) t->SetIsOnWithoutNotify(isOverriden);
    SetShown(valueField, isOverriden);
    SetShown(configValueText, !isOverriden);
    // Raised last, so a listener that reads IsOverriden or Value finds the new status already in
    // place.
    if (raiseEvent) OnOverrideToggle.Invoke(isOverriden, Value());
}

// --- the panel ---

RcOverridePanel::Kind RcOverridePanel::GuessType(const std::optional<std::string>& raw) {
    if (!raw || raw->empty()) return Kind::STRING;
    // The order decides between kinds. "1" is a NUMBER, not a BOOLEAN, because only the words true
    // and false are tested before the number parse. "yes" stays a STRING, although
    // RcOps::ParseBool would read it as true.
    if (RcJsonParser::IsJsonObject(raw)) return Kind::JSON;
    if (EqualsIgnoreCase(*raw, "true") || EqualsIgnoreCase(*raw, "false")) return Kind::BOOLEAN;
    if (ParseInvariantDouble(*raw)) return Kind::NUMBER;
    return Kind::STRING;
}

void RcOverridePanel::Awake() {
    // Comes first because BuildList and the master switch below read the controller's state.
    RcOverridesController::Init();
    const auto& service = Externals::RemoteConfigClient::Default();
    _keysFetched = service.IsFetchCompleted();
    rcKeys = service.ActiveKeys();
    rcValuesByKey.clear();
    for (const auto& key : rcKeys) {
        std::string text;
        // A key whose text cannot be read keeps its place with an empty STRING value. It must
        // still enter the map, since BuildList looks every key up with at(), which throws for a
        // missing one.
        try {
            text = service.GetString(key);
        } catch (const std::exception&) {
        }
        const Kind type = GuessType(text);
        rcValuesByKey.insert_or_assign(key, std::make_pair(type, RcOps::Normalize(type, text)));
    }
    BuildList();
    if (auto* t = enableOverridesToggle.Get()) {
        t->SetIsOnWithoutNotify(RcOverridesController::CurrentState().enabled);
        t->onValueChanged.Add({this, &RcOverridePanel::ToggleOverrides});
    }
    if (auto* f = searchField.Get()) f->onValueChanged.Add({this, &RcOverridePanel::Filter});
    if (auto* b = clearSearchButton.Get()) b->onClick.Add({this, &RcOverridePanel::ClearSearchQuery});
    if (auto* b = saveButton.Get()) b->onClick.Add({this, &RcOverridePanel::Save});
    if (auto* b = clearButton.Get()) b->onClick.Add({this, &RcOverridePanel::Clear});
    // Called directly because the switch was set without notify. It shows the right view and also
    // saves, so it has to follow BuildList: a save with no rows would gather no entries and could
    // empty the store.
    ToggleOverrides(RcOverridesController::CurrentState().enabled);
}

void RcOverridePanel::OnDestroy() {
    if (auto* t = enableOverridesToggle.Get())
        t->onValueChanged.Remove({this, &RcOverridePanel::ToggleOverrides});
    if (auto* f = searchField.Get()) f->onValueChanged.Remove({this, &RcOverridePanel::Filter});
    if (auto* b = clearSearchButton.Get()) b->onClick.Remove({this, &RcOverridePanel::ClearSearchQuery});
    if (auto* b = saveButton.Get()) b->onClick.Remove({this, &RcOverridePanel::Save});
    if (auto* b = clearButton.Get()) b->onClick.Remove({this, &RcOverridePanel::Clear});
}

void RcOverridePanel::BuildList() {
    // Walks a copy of the child list, so destroying children cannot disturb the loop.
    if (Engine::Transform* root = listRoot.Get())
        for (Engine::Transform* child : std::vector<Engine::Transform*>(root->Children()))
            Engine::Object::Destroy(child->GetGameObject());
    rows.clear();
    jsonRows.clear();
    // These pointers reach into the controller's entries, which Save replaces. No save may run
    // until the loop below is done.
    std::map<std::string, const RcOverrideEntry*> stored;
    for (const auto& entry : RcOverridesController::CurrentState().entries)
        stored.insert_or_assign(entry.key.value_or(""), &entry);
    // Sorted as a copy; rcKeys keeps the order the service gave.
    std::vector<std::string> keys = rcKeys;
    std::stable_sort(keys.begin(), keys.end(), CultureLess);
    RcOverrideRow* plainSource = rowTemplate.Get();
    RcJsonOverrideRow* jsonSource = jsonRowTemplate.Get();
    for (const auto& key : keys) {
        const auto& [type, value] = rcValuesByKey.at(key);
        auto found = stored.find(key);
        const RcOverrideEntry* entry = found == stored.end() ? nullptr : found->second;
        // A JSON key without a JSON template falls through to a plain row. GatherRows then still
        // stores it as JSON, but with the typed text and no field records.
        if (type == Kind::JSON && jsonSource) {
            RcJsonOverrideRow* row = Engine::Instantiate(jsonSource, listRoot.Get());
            if (!row) continue;
            jsonRows.push_back(row);
            row->Initialize(key, value,
                            entry && entry->jsonFieldOverrides ? &*entry->jsonFieldOverrides : nullptr);
            row->OnValueChanged.Add({this, &RcOverridePanel::Save});
            continue;
        }
        if (!plainSource) continue;
        RcOverrideRow* row = Engine::Instantiate(plainSource, listRoot.Get());
        if (!row) continue;
        rows.push_back(row);
        row->SetKey(key);
        row->SetConfigValue(value);
        // An entry exists only for an overridden key, so its presence is the status.
        row->SetOverrideStatus(entry != nullptr, true);
        // Without an entry the input starts from the remote value, ready to be edited once the
        // switch goes on.
        row->SetValue(entry ? entry->valueRaw.value_or("") : value);
        // Hooked after the row is filled: SetOverrideStatus above raises this event, and a save at
        // that point would store a half-built list and replace the entries that `stored` points
        // into.
        row->OnOverrideToggle.Add([this](bool, std::string) { Save(); });
        row->OnNewValueEntered.Add([this](std::string) { Save(); });
    }
}

void RcOverridePanel::ToggleOverrides(bool isEnabled) {
    RcOverrideState& state = RcOverridesController::CurrentState();
    // Set before the call to Save at the end, which stores this same state together with the
    // gathered rows.
    state.enabled = isEnabled;
    RcOverridesStorage::Save(state);
    SetShown(textView.Get(), !isEnabled);
    SetShown(overridesView.Get(), isEnabled);
    Save();
}

void RcOverridePanel::Filter(const std::string& text) {
    const std::string query(TrimBlanks(text));
    // The search only hides objects. Hidden rows stay in the lists, so GatherRows still saves
    // their overrides.
    for (const auto& row : rows)
        if (row) row->GetGameObject()->SetActive(query.empty() || ContainsIgnoringCase(row->Key(), query));
    for (const auto& row : jsonRows)
        if (row) row->GetGameObject()->SetActive(query.empty() || ContainsIgnoringCase(row->Key(), query));
}

void RcOverridePanel::ClearSearchQuery() {
    if (auto* f = searchField.Get()) f->SetTextWithoutNotify("");
    // Needed because the field was emptied without notify, which leaves the old filter in force.
    Filter("");
}

std::vector<RcOverrideEntry> RcOverridePanel::GatherRows() const {
    std::vector<RcOverrideEntry> out;
    for (const auto& row : rows) {
        // A key that is switched off gets no entry at all. Plain rows come first and JSON rows
        // after them, so the stored order is not the order on screen.
        if (!row || !row->IsOverriden()) continue;
        RcOverrideEntry entry;
        entry.key = row->Key();
        auto found = rcValuesByKey.find(row->Key());
        entry.type = found == rcValuesByKey.end() ? Kind::STRING : found->second.first;
        entry.valueRaw = row->Value();
        out.push_back(std::move(entry));
    }
    for (const auto& row : jsonRows) {
        if (!row || !row->IsOverridden()) continue;
        RcOverrideEntry entry;
        entry.key = row->Key();
        entry.type = Kind::JSON;
        // The entry holds the finished JSON with the active fields laid in, and next to it the
        // field records from which Initialize sets up the row again.
        entry.valueRaw = row->GetReconstructedJson();
        entry.jsonFieldOverrides = row->GatherFieldOverrides();
        out.push_back(std::move(entry));
    }
    return out;
}

void RcOverridePanel::Save() {
    RcOverrideState& state = RcOverridesController::CurrentState();
    std::vector<RcOverrideEntry> entries = GatherRows();
    // Before this run's fetch the key list may be empty or stale: an entry of a key without a
    // row is kept rather than wiped.
    if (!_keysFetched)
        for (const auto& entry : state.entries)
            if (!rcValuesByKey.count(entry.key.value_or(""))) entries.push_back(entry);
    // Replaced only now, because the loop above still reads the old entries.
    state.entries = std::move(entries);
    RcOverridesStorage::Save(state);
    RcOverridesController::ReloadFromPrefs();
}

void RcOverridePanel::Clear() {
    RcOverridesStorage::Clear();
    RcOverridesController::ReloadFromPrefs();
    BuildList();
    // This setter notifies, so ToggleOverrides can run and save the rows. The list must already be
    // rebuilt from the cleared state, or the old overrides would be gathered and stored again.
    if (auto* t = enableOverridesToggle.Get()) t->SetIsOn(false);
    if (auto* f = searchField.Get()) f->SetText("");
    // Covers the case where the search text was already empty and no change is reported.
    Filter("");
}

} // namespace FelsorSDK::RemoteConfigOverride
