#pragma once

#include <vector>

#include "Engine/UI/Selectable.h"

namespace Engine::UI {

class Toggle;

// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
class ToggleGroup : public UIBehaviour {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns the group's other toggles off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the first toggle on when none is and switching off is not allowed.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> _toggles;
};

// An on/off switch; a click flips it. The check mark graphic shows while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    ListenerEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool IsOn() const { return _isOn; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* GetGroup() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Awake() override;
    // Also here: code that builds a toggle sets its graphic after Awake.
    void Start() override { ShowGraphic(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool sendCallback);
    void ShowGraphic();

    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

} // namespace Engine::UI
