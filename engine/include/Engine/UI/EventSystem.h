#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/UI/UIBehaviour.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

class Canvas;
class Graphic;

// One graphic under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;
    // Draw order within its canvas: higher is in front.
    int depth = 0;
    Vector2 screenPosition;
    bool IsValid() const { return gameObject != nullptr; }
};

// The primary pointer as the event system tracks it; handlers receive it and may change it
// (clearing eligibleForClick cancels the click of the current press).
class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position;
    // Movement since the last frame.
    Vector2 delta;
    Vector2 pressPosition;
    float clickTime = 0;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool used = false;
    void Use() { used = true; }

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object under the pointer (hover), the object that took the press, the object
    // hit by the press, the last object pressed, the object being dragged.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;
    // Every object the pointer is inside, innermost first.
    std::vector<Ref<GameObject>> hovered;
    // Overlay canvases have none.
    const Camera* pressEventCamera = nullptr;
    const Camera* enterEventCamera = nullptr;

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
// Selection: the object a press landed on (buttons, toggles, input fields) until another press.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// Keys an input field edits with; text arrives as UTF-8.
enum class EditKey { Backspace, Return };

// Turns the primary pointer (Engine::Input) into UI events. Each frame, at
// FrameHook::BeforeUpdate after Input took the frame's pointer events, the current
// event system brings the canvases up to date, ray casts the pointer, sends exit and
// enter, then down (to the first handler up the hierarchy), up and click (a click when
// up lands on the object that took down), and drags once the pointer moved past the
// drag threshold from where it was pressed (a drag cancels the press's click). Typed
// text goes to the selected input field.
//
// The first enabled event system is the current one.
class EventSystem : public UIBehaviour {
public:
    static EventSystem* Current();

    // Pixels the pointer moves from its press before a drag starts.
    int pixelDragThreshold = 10;

    GameObject* GetCurrentSelectedGameObject() const { return _selected.Get(); }
    // Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(GameObject* selected);

    // Every graphic under the point that takes the pointer, front first: canvases by
    // descending sorting order (later in hierarchy first on ties), then draw order. Only
    // enabled raycast-target graphics of enabled canvases, under canvas groups that block
    // raycasts, inside their masks (outside inverted ones).
    void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) const;
    // The pointer was over a UI element at the last event processing.
    bool IsPointerOverGameObject() const;
    const PointerEventData& GetPointerEventData() const { return _pointer; }

    // For the kit's pointer-over-UI hook: hits at (x, y) of the current event system
    // (0 without one) and the pointer's screen position.
    static int RaycastCountAt(float x, float y);
    static Vector2 PointerScreenPosition();

    // Typed text and editing keys for the selected input field (the window's event loop,
    // tests); delivered at the next event processing.
    static void InjectTextInput(std::string utf8);
    static void InjectKey(EditKey key);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct EventSystemAccess;
    void Process();
    void ProcessMove(GameObject* over);
    void ProcessPress(GameObject* over);
    void ProcessRelease(GameObject* over);
    void ProcessDrag();
    void ProcessTyping();

    // The last cast made for the pointer or the pointer-over-UI test, kept while the point and
    // everything the cast read stay as they were: a frame at rest casts nothing.
    struct LastCast {
        bool valid = false;
        Vector2 point;
        uint64_t stamp = 0;
        RaycastResult front;
        int count = 0;
    };
    const LastCast& CastAt(Vector2 point, bool fresh);

    PointerEventData _pointer;
    LastCast _lastCast;
    bool _hasPosition = false;
    Ref<GameObject> _selected;
    // Buffers kept from frame to frame, so processing at rest asks nothing of the heap.
    std::vector<RaycastResult> _hits;
    std::vector<RaycastResult> _countHits;
    mutable bool _raycasting = false;
};

// Sends an event to the handlers on one object, or to the first object up the
// hierarchy that has one; a handler's exception is logged and the others still run.
class ExecuteEvents {
public:
    template <class Handler> static GameObject* GetEventHandler(GameObject* object);
    template <class Handler, class F> static bool Execute(GameObject* object, F&& call);
    template <class Handler, class F> static GameObject* ExecuteHierarchy(GameObject* object, F&& call);

private:
    static bool ShouldSendTo(const Component* component);
    static void Guarded(const Component* component, const std::function<void()>& call);
};

template <class Handler> GameObject* ExecuteEvents::GetEventHandler(GameObject* object) {
    for (Transform* t = object ? object->GetTransform() : nullptr; t; t = t->GetParent()) {
        GameObject* o = t->GetGameObject();
        for (const auto& slot : o->ComponentSlots())
            if (dynamic_cast<Handler*>(slot.component.get()) && ShouldSendTo(slot.component.get())) return o;
    }
    return nullptr;
}

template <class Handler, class F> bool ExecuteEvents::Execute(GameObject* object, F&& call) {
    if (IsMissing(object)) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& slot : object->ComponentSlots())
        if (dynamic_cast<Handler*>(slot.component.get()) && ShouldSendTo(slot.component.get()))
            targets.emplace_back(slot.component.get());
    // Handlers may add or remove components meanwhile; each target is checked again.
    for (auto& target : targets) {
        Component* c = target.Get();
        if (!c || !ShouldSendTo(c)) continue;
        auto* handler = dynamic_cast<Handler*>(c);
        Guarded(c, [&] { call(*handler); });
    }
    return !targets.empty();
}

template <class Handler, class F> GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* object, F&& call) {
    GameObject* target = GetEventHandler<Handler>(object);
    if (target) Execute<Handler>(target, std::forward<F>(call));
    return target;
}

} // namespace Engine::UI
