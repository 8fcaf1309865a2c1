#pragma once

// Walks of the canvas trees shared by the canvas update, ray casts and the draw list. Private to engine/.

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"

namespace Engine::UI::detail {

// A callable borrowed for the length of a call: unlike std::function it never copies the
// callable to the heap, so a walk made every frame costs no allocation.
template <class Signature> class FunctionRef;
template <class R, class... Args> class FunctionRef<R(Args...)> {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
        FunctionRef(F&& f)
        : _object(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          _call([](void* object, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<Args>(args)...);
          }) {}
    R operator()(Args... args) const { return _call(_object, std::forward<Args>(args)...); }

private:
    void* _object;
    R (*_call)(void*, Args...);
};

// Root canvases (no canvas above), in hierarchy order: loaded scenes in load order,
// then the persistent scene; roots in sibling order, depth first.
std::vector<Canvas*> RootCanvases();
// Canvases that sort on their own (roots and nested ones that override the sorting),
// back to front: ascending sorting order, ties in hierarchy order. Refills `out`, whose
// capacity the caller keeps from frame to frame.
void SortedCanvases(std::vector<Canvas*>& out);

// Masks in force at a point of the tree, in screen pixels.
struct ClipState {
    std::optional<Rect> clip;
    std::vector<Rect> holes;
    // An empty intersection: nothing below shows.
    bool empty = false;
    bool Contains(Vector2 point) const;
};

struct VisitedGraphic {
    Graphic* graphic = nullptr;
    GroupState group;
    const ClipState* clip = nullptr;
    // A mask's graphic that is not shown: still takes the pointer.
    bool hidden = false;
};

// The enabled graphics of one sorting canvas in draw order, with the canvas groups and
// masks above them. Nested canvases that sort on their own are left to their own walk.
void WalkCanvas(Canvas* canvas, FunctionRef<void(const VisitedGraphic&)> visit);

struct CanvasUpdate {
    static void Update();
    // Joins the frame: canvases update at FrameHook::Render unless the draw list did already.
    static void JoinFrame();
    static void NoteDrawn();
    // The root canvas's rectangle covers the screen.
    static void DriveRoot(Canvas* canvas);
    static void RebuildLayout(RectTransform* root);
    // OnRectTransformDimensionsChange for rectangles whose size changed since the last report.
    static void ReportSizes(RectTransform* root);
    // Every UIBehaviour alive: what a layout reads from it is checked at each update.
    static void Register(UIBehaviour* behaviour);
    static void Unregister(UIBehaviour* behaviour);
    static void CanvasEnabled(Canvas* canvas, bool enabled);
    static void CheckLayoutInputs();
    static void SetDirty(Canvas* canvas);
};

} // namespace Engine::UI::detail
