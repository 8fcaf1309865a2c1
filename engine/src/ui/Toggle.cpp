/*
 * Switches that are on or off, and groups in which turning one on turns the others off.
 * Toggle::Set writes the new state first and only then consults the group, because the group's
 * checks read that state. An enabled toggle is in its group's list, which holds references that
 * may go dead, so readers test each one before use.
 */
#include "Engine/UI/Toggle.h"

#include <algorithm>

namespace Engine::UI {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    std::erase_if(_toggles, [](const Ref<Toggle>& t) { return t == nullptr; });
    if (std::find(_toggles.begin(), _toggles.end(), toggle) == _toggles.end()) _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(_toggles, [toggle](const Ref<Toggle>& t) { return t == nullptr || t == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // A copy, since a listener called below may add or remove toggles of this group.
    auto toggles = _toggles;
    for (auto& ref : toggles) {
        Toggle* other = ref.Get();
        if (!other || other == toggle) continue;
        if (sendCallback)
            other->SetIsOn(false);
        else
            other->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : _toggles)
        if (t && t->IsOn()) out.push_back(t.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Otherwise Set would turn the last one straight back on.
    allowSwitchOff = true;
    auto toggles = _toggles;
    for (auto& ref : toggles)
        if (Toggle* t = ref.Get()) {
            if (sendCallback)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(_toggles, [](const Ref<Toggle>& t) { return t == nullptr; });
    if (!allowSwitchOff && !AnyTogglesOn() && !_toggles.empty()) {
        _toggles.front()->SetIsOn(true);
        NotifyToggleOn(_toggles.front().Get());
    }
    // Of several that are on, the earliest registered stays: with A off and B and C on, C goes
    // off.
    auto on = ActiveToggles();
    for (size_t i = 1; i < on.size(); ++i)
        on[i]->SetIsOn(false);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = _group.Get()) {
        group->RegisterToggle(this);
        // A toggle enabled while on wins over those already on.
        if (_isOn && group->IsActive()) group->NotifyToggleOn(this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = _group.Get()) group->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->UnregisterToggle(this);
    _group = group;
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (group && IsActive()) {
        group->RegisterToggle(this);
        if (_isOn) group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool sendCallback) {
    if (on == _isOn) return;
    bool before = _isOn;
    _isOn = on;
    ToggleGroup* group = _group.Get();
    if (group && group->IsActive() && IsActive()) {
        // The last one on stays on unless the group allows none.
        if (_isOn || (!group->AnyTogglesOn() && !group->allowSwitchOff)) {
            // When the only toggle on is switched off, _isOn is already false here, so the group
            // finds none on and it returns to true. It then equals before, and no event is sent.
            _isOn = true;
            group->NotifyToggleOn(this, sendCallback);
        }
    }
    ShowGraphic();
    // By now the group has already switched the others off.
    if (sendCallback && _isOn != before) onValueChanged.Invoke(_isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(_isOn ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

} // namespace Engine::UI
