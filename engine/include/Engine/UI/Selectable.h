#pragma once

#include <cstdint>
#include <vector>

#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"

namespace Engine::UI {

class CanvasGroup;

// Tints of a selectable's states; the tint multiplies the target graphic's colour.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    float colorMultiplier = 1;
};

// Base of the controls: interactable (together with the canvas groups above it),
// selected on press, and tinted by state.
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // Tinted by the transition; the graphic on the same object when left empty.
    Ref<Graphic> targetGraphic;

    bool GetInteractable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Its own flag and every canvas group above it allow interaction.
    bool IsInteractable() const;
    SelectionState GetSelectionState() const;
    // Makes it the event system's selection.
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Follows changes of the canvas groups.
    void Update() override { UpdateState(); }
    void UpdateState();
    virtual void DoStateTransition(SelectionState state);
    bool IsPointerDown() const { return _pointerDown; }

private:
    // What the canvas groups on this object and above it allow. The groups are found again only
    // when the hierarchy or the components change; their flags are read at each call.
    bool GroupsAllowInteraction() const;

    bool _interactable = true;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;
    bool _stateApplied = false;
    SelectionState _appliedState = SelectionState::Normal;
    // A copy finds its own groups.
    struct GroupList {
        std::vector<CanvasGroup*> groups;
        bool valid = false;
        uint64_t hierarchy = 0, structure = 0;
        GroupList() = default;
        GroupList(const GroupList&) {}
        GroupList& operator=(const GroupList&) {
            valid = false;
            return *this;
        }
    };
    mutable GroupList _groups;
};

} // namespace Engine::UI
