#pragma once

// Walks of the canvas trees shared by the canvas update, ray casts and the draw list. Private to engine/.

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Mask.h"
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
    // A UIBehaviour enabled or disabled: a layout component marks its canvas, and one whose
    // inputs are plain fields has them compared at each update while it is enabled.
    static void Enabled(UIBehaviour* behaviour, bool enabled);
    static void Unregister(UIBehaviour* behaviour);
    static void CanvasEnabled(Canvas* canvas, bool enabled);
    static void CheckLayoutInputs();
    static void SetDirty(Canvas* canvas);
    // Every enabled canvas lays out again (the text measurer changed).
    static void MarkAllDirty();
    // A rectangle's own values changed: see MarkRectChanged.
    static void RectChanged(RectTransform* rect, uint8_t change);
    static void ForgetRect(RectTransform* rect);

private:
    // Where a layout pass for the pending changes starts, or null when no layout reads them.
    static RectTransform* LayoutRootOf(RectTransform* rect, uint8_t change, const Canvas* canvas);
    // The pending changes of canvases not laid out whole, as the roots of subtrees to lay out.
    static void TakePartialRoots(std::vector<RectTransform*>& taken, std::vector<RectTransform*>& roots);
};

// Counts of the UI's work, so tests can tell that a frame at rest visits nothing.
struct UIWork {
    // Walks of a canvas tree (WalkCanvas).
    uint64_t canvasWalks = 0;
    // Rebuilds of the ray-cast target lists, and casts over them.
    uint64_t targetListBuilds = 0;
    uint64_t casts = 0;
    // Layout components whose inputs were compared.
    uint64_t layoutInputChecks = 0;
    // Selectables that looked up the canvas groups above them.
    uint64_t groupLookups = 0;
    // Layout passes over a whole canvas, and over a subtree of one.
    uint64_t canvasLayouts = 0;
    uint64_t subtreeLayouts = 0;
};
UIWork& Work();

// The graphics a ray cast considers, per sorting canvas in draw order, with the canvas groups
// and masks above them. Kept until the hierarchy, the components, an enabled flag or a canvas's
// sorting mode changes; what may change without those (raycastTarget, the groups' and masks'
// flags, placements) is read at each cast.
class RaycastTargets {
public:
    // Rebuilt here when out of date.
    static RaycastTargets& Current();
    // What a cast reads besides placements: equal values give equal casts at one point
    // while the rectangles stay where they are.
    uint64_t Stamp();
    // Hits at the point front first, as EventSystem::RaycastAll lists them.
    void Cast(Vector2 point, std::vector<RaycastResult>& out);

    struct Scope {
        int parent = -1;
        uint32_t groupsBegin = 0, groupsEnd = 0;
        // Set when the scope clips what is below it.
        RectTransform* rect = nullptr;
        int rectMasks = 0;
        Mask* mask = nullptr;
    };
    struct Target {
        Graphic* graphic = nullptr;
        int scope = 0;
        int depth = 0;
    };
    struct Sorted {
        Canvas* canvas = nullptr;
        uint32_t scopesBegin = 0, scopesEnd = 0, targetsBegin = 0, targetsEnd = 0;
    };

private:
    void Refresh();
    void Build();
    void Collect(GameObject* object, bool isRoot, int scope, int& depth);
    uint64_t _hierarchy = 0, _structure = 0, _behaviours = 0, _canvases = 0, _sorting = 0;
    uint64_t _builds = 0;
    std::vector<Sorted> _sorted;
    std::vector<Scope> _scopes;
    std::vector<CanvasGroup*> _groups;
    std::vector<Target> _targets;
    // Per scope at a cast: whether the groups let raycasts through, and the clip in force.
    std::vector<uint8_t> _blocks;
    std::vector<int> _clipOf;
    std::vector<ClipState> _clips;
    std::vector<Canvas*> _order;
};

} // namespace Engine::UI::detail
