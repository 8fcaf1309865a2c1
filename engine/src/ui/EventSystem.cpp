/*
 * Turns pointer and typing input into handler calls on UI objects, from a hook that runs before
 * each update. One event system, the first enabled, does the work: it updates the canvases, casts
 * a ray at the pointer, then handles move, press, release, drag and typing in that order. The
 * pointer steps share the _pointer record, which carries press and drag state from frame to frame.
 * Handlers may destroy objects, so those needed across calls are kept as Ref and looked up again.
 */
#include "Engine/UI/EventSystem.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Input.h"
#include "Engine/Time.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/InputField.h"
#include "UITree.h"

namespace Engine::UI {

namespace {

// isKey tells which field counts: key when it is true, text when it is false. The other one is
// ignored.
struct Edit {
    bool isKey = false;
    EditKey key = EditKey::Return;
    std::string text;
};

// The application's event systems and the typing waiting for the next processing.
struct EventSystems {
    std::vector<Ref<EventSystem>> enabled;
    std::vector<Edit> edits;

    EventSystems();
    EventSystem* Current() {
        // Handles to destroyed systems are dropped at each lookup; of the rest, the one enabled
        // earliest is current.
        std::erase_if(enabled, [](const Ref<EventSystem>& e) { return e == nullptr; });
        return enabled.empty() ? nullptr : enabled.front().Get();
    }
};

constexpr float kDoubleClickSeconds = 0.3f;

} // namespace

struct EventSystemAccess {
    static void Process(EventSystem& system) { system.Process(); }
};

namespace {
EventSystems::EventSystems() {
    // Input's own hook first, so the pointer is this frame's when the UI reads it.
    Input::JoinFrame();
    Application::Current()->AddHook(FrameHook::BeforeUpdate, [this] {
        if (auto* current = Current())
            EventSystemAccess::Process(*current);
        else
            edits.clear();
    });
}

EventSystems* Systems() {
    // Null when no application is running; callers then do nothing.
    return Application::Current() ? &Application::Subsystem<EventSystems>() : nullptr;
}
} // namespace

bool ExecuteEvents::ShouldSendTo(const Component* component) {
    if (!component->IsAlive()) return false;
    const Behaviour* b = const_cast<Component*>(component)->AsBehaviour();
    // A component that is not a Behaviour has no enabled state, so being alive is enough.
    return !b || b->IsActiveAndEnabled();
}

void ExecuteEvents::Guarded(const Component* component, const std::function<void()>& call) {
    // An exception from a handler is logged against its component and goes no further, so the rest
    // of the frame's processing still runs. The second catch takes whatever does not derive from
    // std::exception.
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogException(e, component);
    } catch (...) {
        Debug::LogException(std::current_exception(), component);
    }
}

EventSystem* EventSystem::Current() {
    auto* systems = Application::FindSubsystem<EventSystems>();
    return systems ? systems->Current() : nullptr;
}

void EventSystem::OnEnable() {
    if (auto* systems = Systems()) systems->enabled.emplace_back(this);
}

void EventSystem::OnDisable() {
    if (auto* systems = Application::FindSubsystem<EventSystems>())
        std::erase_if(systems->enabled,
                      [this](const Ref<EventSystem>& e) { return e == this || e == nullptr; });
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    if (selected == _selected.Get()) return;
    Ref<GameObject> old = _selected;
    // Stored before OnDeselect is sent, so a handler that asks already sees the new selection.
    _selected = selected;
    if (GameObject* o = old.Get())
        ExecuteEvents::Execute<IDeselectHandler>(o, [](IDeselectHandler& h) { h.OnDeselect(); });
    // The deselect handler may itself have changed the selection or destroyed the object; OnSelect
    // is then not sent.
    if (selected && _selected == selected)
        ExecuteEvents::Execute<ISelectHandler>(selected, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) const {
    results.clear();
    // Puts the flag back to its earlier value on every way out, exceptions included. For a nested
    // cast that value is true, so the outer cast stays marked as running.
    struct Busy {
        bool& flag;
        bool was;
        ~Busy() { flag = was; }
    } busy{_raycasting, _raycasting};
    if (!_raycasting) {
        _raycasting = true;
        detail::RaycastTargets::Current().Cast(screenPosition, results);
        return;
    }
    // A ray cast made from inside another (by a graphic's own test) walks the canvases itself,
    // leaving the outer cast's lists as they are.
    std::vector<Canvas*> canvases;
    detail::SortedCanvases(canvases);
    // Sorted from back to front, so the walk starts at the last canvas to put the front hits
    // first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        int order = canvas->GetSortingOrder();
        // Marks where this canvas's hits begin, so that the reversal below leaves those of
        // canvases further in front alone.
        const size_t first = results.size();
        int depth = 0;
        detail::WalkCanvas(canvas, [&](const detail::VisitedGraphic& v) {
            // Counted before the filters, so depth is the graphic's place in the walk and not its
            // place among the hits.
            int d = depth++;
            Graphic* g = v.graphic;
            if (!g->raycastTarget || !v.group.blocksRaycasts) return;
            if (!v.clip->Contains(screenPosition) || !g->Raycast(screenPosition)) return;
            RaycastResult hit;
            hit.gameObject = g->GetGameObject();
            hit.graphic = g;
            hit.sortingOrder = order;
            hit.depth = d;
            hit.screenPosition = screenPosition;
            results.push_back(std::move(hit));
        });
        // In front first.
        std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
    }
}

const EventSystem::LastCast& EventSystem::CastAt(Vector2 point, bool fresh) {
    // Read before the cast, so if the stamp moves while casting, the next call sees a mismatch and
    // casts again.
    const uint64_t stamp = detail::RaycastTargets::Current().Stamp();
    if (!fresh && _lastCast.valid && _lastCast.point == point && _lastCast.stamp == stamp) return _lastCast;
    // Refilled for each cast; emptied at once so it holds no handles between frames.
    RaycastAll(point, _hits);
    _lastCast.valid = true;
    _lastCast.point = point;
    _lastCast.stamp = stamp;
    // Only the front hit and the number of hits are kept; with no hits, front is an empty result.
    _lastCast.front = _hits.empty() ? RaycastResult{} : _hits.front();
    _lastCast.count = static_cast<int>(_hits.size());
    _hits.clear();
    return _lastCast;
}

bool EventSystem::IsPointerOverGameObject() const {
    return _pointer.pointerEnter != nullptr;
}

int EventSystem::RaycastCountAt(float x, float y) {
    EventSystem* current = Current();
    if (!current) return 0;
    // Outside a cast this shares the cached result, so asking repeatedly about one point costs a
    // single cast while the stamp stands still.
    if (!current->_raycasting) return current->CastAt({x, y}, false).count;
    // Asked from inside a cast (by a graphic's own test): a list of its own.
    std::vector<RaycastResult>& hits = current->_countHits;
    current->RaycastAll({x, y}, hits);
    const int count = static_cast<int>(hits.size());
    hits.clear();
    return count;
}

Vector2 EventSystem::PointerScreenPosition() {
    Vector3 p = Input::MousePosition();
    return {p.x, p.y};
}

void EventSystem::InjectTextInput(std::string utf8) {
    if (auto* systems = Systems()) systems->edits.push_back({false, EditKey::Return, std::move(utf8)});
}

void EventSystem::InjectKey(EditKey key) {
    if (auto* systems = Systems()) systems->edits.push_back({true, key, {}});
}

// ---------------------------------------------------------------- processing

void EventSystem::Process() {
    Canvas::ForceUpdateCanvases();
    PointerEventData& e = _pointer;
    Vector2 position = PointerScreenPosition();
    // The first run has no earlier position; a zero delta avoids a false jump.
    e.delta = _hasPosition ? position - e.position : Vector2{};
    e.position = position;
    _hasPosition = true;
    e.used = false;

    // Cast again only when the pointer moved, a button changed or what the cast reads changed.
    const bool buttonChanged = Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0);
    e.pointerCurrentRaycast = CastAt(position, buttonChanged).front;
    // Held as a Ref because a handler run by one step may destroy the object; the next step then
    // gets null.
    Ref<GameObject> over = e.pointerCurrentRaycast.gameObject;

    ProcessMove(over.Get());
    // Press comes before release, so both within one frame still make a click. Drag comes last,
    // after a release has cleared pointerDrag.
    if (Input::GetMouseButtonDown(0)) ProcessPress(over.Get());
    if (Input::GetMouseButtonUp(0)) ProcessRelease(over.Get());
    ProcessDrag();
    ProcessTyping();
}

namespace {
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    // Climbing from a makes the first match the nearest shared ancestor; separate trees give null.
    for (Transform* t = a->GetTransform(); t; t = t->GetParent())
        if (b->GetTransform()->IsChildOf(t)) return t->GetGameObject();
    return nullptr;
}
} // namespace

void EventSystem::ProcessMove(GameObject* over) {
    PointerEventData& e = _pointer;
    // Either the pointer left everything or the object under it was destroyed. In both cases there
    // is no old object to climb from, so the remembered hovered list tells who must hear the exit.
    if (!over || e.pointerEnter == nullptr) {
        // The list is taken out first, so handlers find it already empty and cannot disturb the
        // loop.
        auto hovered = std::move(e.hovered);
        e.hovered.clear();
        for (auto& h : hovered)
            if (GameObject* o = h.Get())
                ExecuteEvents::Execute<IPointerExitHandler>(
                    o, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
        if (!over) {
            e.pointerEnter = nullptr;
            return;
        }
    }
    if (e.pointerEnter == over) return;
    // Moving from C to D, both children of B, makes B the common one: C hears exit, D hears enter,
    // and B and its ancestors hear nothing.
    GameObject* common = CommonRoot(e.pointerEnter.Get(), over);
    // Exit from the old object up to (not including) the common ancestor, enter down from it.
    if (GameObject* old = e.pointerEnter.Get()) {
        for (Transform* t = old->GetTransform(); t; t = t->GetParent()) {
            GameObject* o = t->GetGameObject();
            if (o == common) break;
            ExecuteEvents::Execute<IPointerExitHandler>(o,
                                                        [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
            std::erase_if(e.hovered, [o](const Ref<GameObject>& h) { return h == o || h == nullptr; });
        }
    }
    e.pointerEnter = over;
    Ref<GameObject> target = over;
    // The chain is gathered before any enter handler runs, since a handler may move or destroy
    // objects. Calls go from the innermost object outwards, and an object gone by its turn is
    // skipped.
    std::vector<Ref<GameObject>> entered;
    for (Transform* t = over->GetTransform(); t; t = t->GetParent()) {
        GameObject* o = t->GetGameObject();
        if (o == common) break;
        entered.emplace_back(o);
    }
    for (auto& ref : entered) {
        GameObject* o = ref.Get();
        if (!o) continue;
        ExecuteEvents::Execute<IPointerEnterHandler>(o,
                                                     [&](IPointerEnterHandler& x) { x.OnPointerEnter(e); });
        e.hovered.push_back(ref);
    }
}

void EventSystem::ProcessPress(GameObject* over) {
    PointerEventData& e = _pointer;
    Ref<GameObject> hit = over;
    e.eligibleForClick = true;
    e.delta = {};
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    // A press on anything but the selection ends it.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != _selected.Get())
        SetSelectedGameObject(nullptr);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // Nothing took the press, so the nearest click handler becomes the pressed object; otherwise
    // an object that handles only clicks could not be clicked.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());
    float now = Time::UnscaledTime();
    // Presses on one object at 10.0, 10.2 and 10.4 count 1, 2, 3, because each press restarts the
    // interval. A gap of 0.3 seconds or more, or another object, starts again at 1.
    if (pressed && e.lastPress == pressed && now - e.clickTime < kDoubleClickSeconds)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = pressed;
    e.rawPointerPress = hit;
    // Looked up apart from the press, so a button can be pressed while a parent of it is the one
    // that drags.
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit.Get());
}

void EventSystem::ProcessRelease(GameObject* over) {
    PointerEventData& e = _pointer;
    Ref<GameObject> hit = over;
    Ref<GameObject> press = e.pointerPress;
    if (press != nullptr)
        ExecuteEvents::Execute<IPointerUpHandler>(press.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());
    // A click needs the release to find the same handler that was pressed and no drag to have
    // taken the press in between.
    if (press != nullptr && press == clickHandler && e.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press.Get(),
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    e.eligibleForClick = false;
    // Saved before pointerPress is cleared, for the double-click test in the next ProcessPress.
    if (e.pointerPress != nullptr) e.lastPress = e.pointerPress;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    Ref<GameObject> drag = e.pointerDrag;
    // Sent only if the drag really began, and while dragging is still true for the handler to
    // read.
    if (drag != nullptr && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.dragging = false;
    e.pointerDrag = nullptr;
}

void EventSystem::ProcessDrag() {
    PointerEventData& e = _pointer;
    Ref<GameObject> drag = e.pointerDrag;
    // Holding the button without moving sends no drag events.
    if (drag == nullptr || !Input::GetMouseButton(0) || !e.IsPointerMoving()) return;
    if (!e.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Measured from the press position, in squares to avoid a root. With a threshold of 10, a
        // move of (6, 8) gives 100 against 100 and starts the drag.
        if (e.useDragThreshold && (e.pressPosition - e.position).SqrMagnitude() < threshold * threshold)
            return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag.Get(),
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
    }
    // A drag takes the press: the pressed object hears up and will not be clicked.
    if (e.pointerPress != nullptr && !(e.pointerPress == drag)) {
        // This is reached only when another object was pressed; one that handles its own drag
        // keeps the press and can still be clicked on release.
        Ref<GameObject> press = e.pointerPress;
        ExecuteEvents::Execute<IPointerUpHandler>(press.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.lastPress = press;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    // Tested again because the begin or up handler may have destroyed the dragged object.
    if (drag != nullptr)
        ExecuteEvents::Execute<IDragHandler>(drag.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::ProcessTyping() {
    auto* systems = Application::FindSubsystem<EventSystems>();
    if (!systems || systems->edits.empty()) return;
    // Taken out of the queue first, so typing injected by a handler waits for the next processing
    // and does not change the list being walked.
    auto edits = std::move(systems->edits);
    systems->edits.clear();
    for (const auto& edit : edits) {
        // The selection is read afresh for each edit, since an earlier one may have ended the
        // focus. Edits without a focused field are dropped.
        GameObject* selected = _selected.Get();
        InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
        if (!field || !field->IsFocused()) continue;
        ExecuteEvents::Execute<InputField>(selected, [&](InputField& f) {
            if (edit.isKey)
                f.ProcessKey(edit.key);
            else
                f.ProcessTextInput(edit.text);
        });
    }
}

} // namespace Engine::UI
