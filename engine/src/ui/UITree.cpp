#include "UITree.h"

#include <algorithm>
#include <deque>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Scene.h"
#include "Engine/Screen.h"
#include "Engine/Time.h"
#include "Engine/UI/Layout.h"
#include "Engine/UI/Mask.h"
#include "Engine/UI/RectTransform.h"
#include "LayoutDirty.h"

namespace Engine::UI::detail {

namespace {

bool Enabled(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return c->IsAlive() && (!b || b->IsEnabled());
}

// An enabled layout component whose inputs are plain fields, with a hash of them at the last check.
struct LayoutEntry {
    UIBehaviour* behaviour = nullptr;
    uint64_t seen = 0;
};

struct Registry {
    std::vector<LayoutEntry> polled;
    // Rectangles whose own values changed since the last canvas update, each once.
    std::vector<RectTransform*> pending;
    // Canvases between OnEnable and OnDisable, in the order they were enabled.
    std::vector<Canvas*> enabled;
    uint64_t enabledVersion = 1;
};

Registry& TheRegistry() {
    static Registry registry;
    // A behaviour left over from an earlier Application finds its slot gone when it is freed.
    static const bool registered = (RegisterStaticReset([] {
                                        registry.polled.clear();
                                        registry.enabled.clear();
                                        registry.pending.clear();
                                        ++registry.enabledVersion;
                                    }),
                                    true);
    (void)registered;
    return registry;
}

// The canvases a walk of the scenes meets, in hierarchy order, kept until the hierarchy or
// the set of enabled canvases changes.
struct CanvasList {
    struct Listed {
        Canvas* canvas;
        bool root;
    };
    std::vector<Listed> listed;
    uint64_t hierarchy = 0, structure = 0, enabled = 0;
    // Hierarchy positions while sorting: scene order, then sibling indices from the top.
    std::vector<int> path;
    std::vector<std::pair<size_t, size_t>> spans;
    std::vector<size_t> order;
    std::vector<Listed> unordered;
    std::vector<Canvas*> roots;
    std::vector<int> sortKeys;
};

CanvasList& TheList() {
    static CanvasList list;
    static const bool registered = (RegisterStaticReset([] { list = CanvasList{}; }), true);
    (void)registered;
    return list;
}

int SceneOrder(const GameObject* object) {
    const Scene scene = object->GetScene();
    const int count = SceneManager::SceneCount();
    for (int i = 0; i < count; ++i)
        if (SceneManager::GetSceneAt(i) == scene) return i;
    return count;
}

const std::vector<CanvasList::Listed>& Listed() {
    CanvasList& list = TheList();
    const Registry& registry = TheRegistry();
    if (list.hierarchy == GameObject::HierarchyEpoch() && list.structure == GameObject::StructureVersion() &&
        list.enabled == registry.enabledVersion)
        return list.listed;
    list.hierarchy = GameObject::HierarchyEpoch();
    list.structure = GameObject::StructureVersion();
    list.enabled = registry.enabledVersion;
    list.unordered.clear();
    list.path.clear();
    list.spans.clear();
    for (Canvas* canvas : registry.enabled) {
        GameObject* object = canvas->GetGameObject();
        // The walk reads the first canvas of an object: another one there is not met.
        if (!canvas->IsAlive() || !object->IsAlive() || !object->ActiveInHierarchy() ||
            object->GetComponent<Canvas>() != canvas)
            continue;
        bool hidden = false, nested = false;
        for (Transform* t = object->GetTransform()->GetParent(); t && !hidden; t = t->GetParent())
            if (auto* above = t->GetGameObject()->GetComponent<Canvas>()) {
                // A disabled canvas hides its whole tree, nested canvases included.
                hidden = !above->IsEnabled();
                nested = true;
            }
        if (hidden) continue;
        const size_t from = list.path.size();
        for (Transform* t = object->GetTransform(); t; t = t->GetParent())
            list.path.push_back(t->GetSiblingIndex());
        list.path.push_back(SceneOrder(object));
        std::reverse(list.path.begin() + static_cast<std::ptrdiff_t>(from), list.path.end());
        list.spans.emplace_back(from, list.path.size());
        list.unordered.push_back({canvas, !nested});
    }
    list.order.resize(list.unordered.size());
    for (size_t i = 0; i < list.order.size(); ++i)
        list.order[i] = i;
    // Depth first: an ancestor's path is a prefix of its descendants', and comes first.
    std::sort(list.order.begin(), list.order.end(), [&](size_t a, size_t b) {
        const auto [a0, a1] = list.spans[a];
        const auto [b0, b1] = list.spans[b];
        return std::lexicographical_compare(list.path.begin() + static_cast<std::ptrdiff_t>(a0),
                                            list.path.begin() + static_cast<std::ptrdiff_t>(a1),
                                            list.path.begin() + static_cast<std::ptrdiff_t>(b0),
                                            list.path.begin() + static_cast<std::ptrdiff_t>(b1));
    });
    list.listed.clear();
    for (size_t i : list.order)
        list.listed.push_back(list.unordered[i]);
    return list.listed;
}

const std::vector<Canvas*>& Roots() {
    CanvasList& list = TheList();
    list.roots.clear();
    for (const auto& l : Listed())
        if (l.root) list.roots.push_back(l.canvas);
    return list.roots;
}

std::vector<Canvas*> Canvases(bool onlyRoots) {
    std::vector<Canvas*> out;
    for (const auto& l : Listed())
        if (l.root || (!onlyRoots && l.canvas->overrideSorting)) out.push_back(l.canvas);
    return out;
}

void WalkNode(GameObject* object, bool isRoot, GroupState group, const ClipState& clip,
              FunctionRef<void(const VisitedGraphic&)> visit) {
    if (!object->IsAlive() || !object->ActiveSelf()) return;
    if (!isRoot)
        if (auto* canvas = object->GetComponent<Canvas>();
            canvas && (!canvas->IsEnabled() || canvas->overrideSorting))
            return;
    group = CanvasGroup::Apply(object, group);
    // By index over the object's own slots: no list per node, and a visit that adds a
    // component leaves the walk valid.
    const auto& slots = object->ComponentSlots();
    Mask* mask = nullptr;
    int rectMasks = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        Component* c = slots[i].component.get();
        if (!c->IsAlive()) continue;
        if (auto* m = dynamic_cast<Mask*>(c); m && m->IsEnabled()) mask = m;
        if (auto* m = dynamic_cast<RectMask2D*>(c); m && m->IsEnabled()) ++rectMasks;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        Component* c = slots[i].component.get();
        if (!c->IsAlive()) continue;
        auto* g = dynamic_cast<Graphic*>(c);
        if (!g || !g->IsEnabled()) continue;
        visit({g, group, &clip, mask && !mask->showMaskGraphic});
    }
    // Children share this node's clip unless a mask here narrows it.
    const ClipState* childClip = &clip;
    ClipState below;
    Transform* transform = object->GetTransform();
    auto* rect = transform->IsRectTransform() ? static_cast<RectTransform*>(transform) : nullptr;
    const bool masking = mask && object->GetComponent<Graphic>();
    if (rect && (rectMasks > 0 || masking)) {
        below = clip;
        childClip = &below;
        auto clipTo = [&](Rect r) {
            if (!below.clip) {
                below.clip = r;
            } else {
                Rect c = *below.clip;
                float x0 = std::max(c.XMin(), r.XMin()), y0 = std::max(c.YMin(), r.YMin());
                float x1 = std::min(c.XMax(), r.XMax()), y1 = std::min(c.YMax(), r.YMax());
                if (x1 < x0 || y1 < y0) below.empty = true;
                below.clip = Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
            }
        };
        for (int i = 0; i < rectMasks; ++i)
            clipTo(RectTransformUtility::ScreenRect(rect));
        if (masking) {
            if (mask->inverted)
                below.holes.push_back(RectTransformUtility::ScreenRect(rect));
            else
                clipTo(RectTransformUtility::ScreenRect(rect));
        }
    }
    if (childClip->empty) return;
    const auto& children = object->GetTransform()->Children();
    for (size_t i = 0; i < children.size(); ++i)
        WalkNode(children[i]->GetGameObject(), false, group, *childClip, visit);
}

void CalculatePass(RectTransform* rect, int axis) {
    GameObject* object = rect->GetGameObject();
    if (!object->IsAlive() || !object->ActiveSelf()) return;
    const auto& children = rect->Children();
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->IsRectTransform()) CalculatePass(static_cast<RectTransform*>(children[i]), axis);
    for (const auto& slot : object->ComponentSlots()) {
        auto* element = dynamic_cast<ILayoutElement*>(slot.component.get());
        if (!element || !Enabled(slot.component.get())) continue;
        if (axis == 0)
            element->CalculateLayoutInputHorizontal();
        else
            element->CalculateLayoutInputVertical();
    }
}

void ControlPass(RectTransform* rect, int axis) {
    GameObject* object = rect->GetGameObject();
    if (!object->IsAlive() || !object->ActiveSelf()) return;
    // Self controllers first: a group places its children inside the size its fitter set.
    for (bool self : {true, false})
        for (const auto& slot : object->ComponentSlots()) {
            auto* c = dynamic_cast<ILayoutController*>(slot.component.get());
            if (!c || !Enabled(slot.component.get()) ||
                (dynamic_cast<ILayoutSelfController*>(c) != nullptr) != self)
                continue;
            if (axis == 0)
                c->SetLayoutHorizontal();
            else
                c->SetLayoutVertical();
        }
    const auto& children = rect->Children();
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->IsRectTransform()) ControlPass(static_cast<RectTransform*>(children[i]), axis);
}

struct CanvasFrame {
    int drawnFrame = -1;
    CanvasFrame() {
        Application::Current()->AddHook(FrameHook::Render, [this] {
            if (drawnFrame != Time::FrameCount()) CanvasUpdate::Update();
        });
    }
};
} // namespace

UIWork& Work() {
    static UIWork work;
    static const bool registered = (RegisterStaticReset([] { work = UIWork{}; }), true);
    (void)registered;
    return work;
}

namespace {
uint64_t rectPlacementVersion = 1;
}

void NoteRectMoved() {
    ++rectPlacementVersion;
}

uint64_t RectPlacementVersion() {
    return rectPlacementVersion;
}

void CanvasUpdate::JoinFrame() {
    if (Application::Current()) Application::Subsystem<CanvasFrame>();
}

void CanvasUpdate::NoteDrawn() {
    if (auto* frame = Application::FindSubsystem<CanvasFrame>()) frame->drawnFrame = Time::FrameCount();
}

std::vector<Canvas*> RootCanvases() {
    return Canvases(true);
}

// What a layout reads from the components whose inputs are plain fields, compared with the last
// update: the canvases above the ones that changed lay out again. The others mark it themselves.
void CanvasUpdate::CheckLayoutInputs() {
    auto& polled = TheRegistry().polled;
    Work().layoutInputChecks += polled.size();
    for (LayoutEntry& e : polled) {
        const uint64_t inputs = e.behaviour->LayoutInputs();
        if (inputs == e.seen) continue;
        e.seen = inputs;
        MarkLayoutDirty(e.behaviour->GetGameObject()->GetTransform());
    }
}

void CanvasUpdate::SetDirty(Canvas* canvas) {
    canvas->_layoutDirty = true;
}

void CanvasUpdate::MarkAllDirty() {
    for (Canvas* canvas : TheRegistry().enabled)
        canvas->_layoutDirty = true;
}

namespace {

Canvas* RootCanvasAbove(const Transform* transform) {
    Canvas* root = nullptr;
    for (const Transform* t = transform; t; t = t->GetParent())
        if (auto* canvas = t->GetGameObject()->GetComponent<Canvas>()) root = canvas;
    return root;
}

// An enabled group on the object places its children, and sizes itself by them.
bool PlacesChildren(const Transform* transform) {
    for (const auto& slot : transform->GetGameObject()->ComponentSlots()) {
        auto* controller = dynamic_cast<const ILayoutController*>(slot.component.get());
        if (controller && !dynamic_cast<const ILayoutSelfController*>(controller) &&
            Enabled(slot.component.get()))
            return true;
    }
    return false;
}

// The canvas's whole pass reaches the rectangle: rectangles all the way up, alive and active.
bool ReachedFrom(const Canvas* canvas, const RectTransform* rect) {
    for (const Transform* t = rect; t; t = t->GetParent()) {
        const GameObject* object = t->GetGameObject();
        if (!t->IsRectTransform() || !object->IsAlive() || !object->ActiveSelf()) return false;
        if (object == canvas->GetGameObject()) return true;
    }
    return false;
}

} // namespace

void MarkLayoutDirty(const Transform* transform) {
    // Only rectangles are laid out: the objects of the world are never under a canvas's layout.
    if (!transform || !transform->IsRectTransform()) return;
    if (Canvas* root = RootCanvasAbove(transform)) CanvasUpdate::SetDirty(root);
}

void MarkRectChanged(RectTransform* rect, uint8_t change) {
    CanvasUpdate::RectChanged(rect, change);
}

void ForgetRect(RectTransform* rect) {
    CanvasUpdate::ForgetRect(rect);
}

void CanvasUpdate::RectChanged(RectTransform* rect, uint8_t change) {
    Canvas* root = RootCanvasAbove(rect);
    // Not under a canvas, or its canvas lays out whole anyway.
    if (!root || root->_layoutDirty) return;
    if (!rect->_pending.change) TheRegistry().pending.push_back(rect);
    rect->_pending.change |= change;
}

void CanvasUpdate::ForgetRect(RectTransform* rect) {
    std::erase(TheRegistry().pending, rect);
    rect->_pending.change = 0;
}

RectTransform* CanvasUpdate::LayoutRootOf(RectTransform* rect, uint8_t change, const Canvas* canvas) {
    // The walk stops at the canvas: what is above it is not its layout.
    auto parentOf = [canvas](RectTransform* r) -> RectTransform* {
        if (r->GetGameObject() == canvas->GetGameObject()) return nullptr;
        Transform* parent = r->GetParent();
        return parent && parent->IsRectTransform() ? static_cast<RectTransform*>(parent) : nullptr;
    };
    if (!(change & kRectResized)) {
        // A move changes no size: only a group above puts the rectangle back in its place.
        RectTransform* parent = parentOf(rect);
        return parent && PlacesChildren(parent) ? parent : nullptr;
    }
    // The subtree's sizes, and the groups above that size by what is in them.
    RectTransform* root = rect;
    for (RectTransform* parent = parentOf(root); parent && PlacesChildren(parent); parent = parentOf(root))
        root = parent;
    return root;
}

void CanvasUpdate::TakePartialRoots(std::vector<RectTransform*>& taken, std::vector<RectTransform*>& roots) {
    // Swapped out: what the layout passes change is pending for the next update.
    taken.clear();
    taken.swap(TheRegistry().pending);
    roots.clear();
    const std::vector<Canvas*>& canvases = Roots();
    for (RectTransform* rect : taken) {
        const uint8_t change = rect->_pending.change;
        rect->_pending.change = 0;
        Canvas* canvas = RootCanvasAbove(rect);
        if (!canvas || canvas->_layoutDirty ||
            std::find(canvases.begin(), canvases.end(), canvas) == canvases.end())
            continue;
        RectTransform* root = LayoutRootOf(rect, change, canvas);
        if (!root || root->_pending.root || !ReachedFrom(canvas, root)) continue;
        root->_pending.root = true;
        roots.push_back(root);
    }
    // A root under another one is laid out with it; `taken` holds those left out.
    taken.clear();
    size_t kept = 0;
    for (RectTransform* root : roots) {
        bool under = false;
        for (Transform* t = root->GetParent(); t && t->IsRectTransform() && !under; t = t->GetParent())
            under = static_cast<RectTransform*>(t)->_pending.root;
        if (under)
            taken.push_back(root);
        else
            roots[kept++] = root;
    }
    roots.resize(kept);
    for (RectTransform* root : roots)
        root->_pending.root = false;
    for (RectTransform* root : taken)
        root->_pending.root = false;
    taken.clear();
}

void CanvasUpdate::Enabled(UIBehaviour* behaviour, bool enabled) {
    using Kind = UIBehaviour::LayoutKind;
    if (behaviour->_layoutKind == Kind::Unknown) {
        // Asked once per component, not per frame.
        const bool layout = dynamic_cast<ILayoutElement*>(behaviour) ||
                            dynamic_cast<ILayoutController*>(behaviour) ||
                            dynamic_cast<ILayoutIgnorer*>(behaviour);
        behaviour->_layoutKind = !layout                           ? Kind::None
                                 : behaviour->MarksLayoutChanges() ? Kind::Marked
                                                                   : Kind::Polled;
    }
    if (behaviour->_layoutKind == Kind::None) return;
    // Enabling or disabling a layout component changes what its canvas lays out.
    MarkLayoutDirty(behaviour->GetTransform());
    if (behaviour->_layoutKind != Kind::Polled) return;
    if (!enabled) {
        Unregister(behaviour);
        return;
    }
    if (behaviour->_layoutSlot >= 0) return;
    auto& polled = TheRegistry().polled;
    behaviour->_layoutSlot = static_cast<int>(polled.size());
    polled.push_back({behaviour, behaviour->LayoutInputs()});
}

void CanvasUpdate::Unregister(UIBehaviour* behaviour) {
    auto& entries = TheRegistry().polled;
    const int slot = behaviour->_layoutSlot;
    behaviour->_layoutSlot = -1;
    if (slot < 0 || static_cast<size_t>(slot) >= entries.size() ||
        entries[static_cast<size_t>(slot)].behaviour != behaviour)
        return;
    entries[static_cast<size_t>(slot)] = entries.back();
    entries[static_cast<size_t>(slot)].behaviour->_layoutSlot = slot;
    entries.pop_back();
}

void CanvasUpdate::CanvasEnabled(Canvas* canvas, bool enabled) {
    Registry& registry = TheRegistry();
    std::erase(registry.enabled, canvas);
    if (enabled) registry.enabled.push_back(canvas);
    ++registry.enabledVersion;
    canvas->_layoutDirty = true;
}

void SortedCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (const auto& l : Listed())
        if (l.root || l.canvas->overrideSorting) out.push_back(l.canvas);
    // Insertion sort by sorting order: stable, and with no buffer of its own (a handful of canvases).
    std::vector<int>& keys = TheList().sortKeys;
    keys.clear();
    // Each one listed is a root or overrides the sorting: it sorts with its own order.
    for (Canvas* c : out)
        keys.push_back(c->sortingOrder);
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* canvas = out[i];
        const int key = keys[i];
        size_t j = i;
        for (; j > 0 && keys[j - 1] > key; --j) {
            out[j] = out[j - 1];
            keys[j] = keys[j - 1];
        }
        out[j] = canvas;
        keys[j] = key;
    }
}

bool ClipState::Contains(Vector2 point) const {
    if (empty) return false;
    if (clip && !clip->Contains(point)) return false;
    for (const auto& hole : holes)
        if (hole.Contains(point)) return false;
    return true;
}

void WalkCanvas(Canvas* canvas, FunctionRef<void(const VisitedGraphic&)> visit) {
    ++Work().canvasWalks;
    GameObject* object = canvas->GetGameObject();
    Transform* parent = object->GetTransform()->GetParent();
    // Groups above a canvas that sorts on its own still count; masks do not reach into it.
    GroupState group = parent ? CanvasGroup::StateOf(parent->GetGameObject()) : GroupState{};
    WalkNode(object, true, group, ClipState{}, visit);
}

void CanvasUpdate::DriveRoot(Canvas* canvas) {
    RectTransform* rect = canvas->GetRectTransform();
    float scale = canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
    float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({width / scale, height / scale});
    // Written only when they differ: a write moves the rectangle and everything under it.
    if (!(rect->GetRotation() == Quaternion::Identity())) rect->SetRotation(Quaternion::Identity());
    Vector3 parentScale = rect->GetParent() ? rect->GetParent()->GetLossyScale() : Vector3::One();
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    const Vector3 localScale{div(scale, parentScale.x), div(scale, parentScale.y), div(1, parentScale.z)};
    if (!(rect->GetLocalScale() == localScale)) rect->SetLocalScale(localScale);
    const Vector3 position{width * 0.5f, height * 0.5f, 0};
    if (!(rect->GetPosition() == position)) rect->SetPosition(position);
}

void CanvasUpdate::RebuildLayout(RectTransform* root) {
    if (!root) return;
    CalculatePass(root, 0);
    ControlPass(root, 0);
    CalculatePass(root, 1);
    ControlPass(root, 1);
}

void CanvasUpdate::ReportSizes(RectTransform* root) {
    GameObject* object = root->GetGameObject();
    if (!object->IsAlive() || !object->ActiveSelf()) return;
    Vector2 size = root->GetRect().Size();
    if (root->_reportedSize && !(*root->_reportedSize == size)) {
        root->_reportedSize = size;
        // By index over the slots, with no list: a callback may add a component.
        const auto& slots = object->ComponentSlots();
        for (size_t i = 0; i < slots.size(); ++i)
            if (auto* b = dynamic_cast<UIBehaviour*>(slots[i].component.get());
                b && b->IsActiveAndEnabled()) {
                try {
                    b->OnRectTransformDimensionsChange();
                } catch (const std::exception& e) {
                    Debug::LogException(e, b);
                }
            }
    }
    root->_reportedSize = size;
    const auto& children = root->Children();
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->IsRectTransform()) ReportSizes(static_cast<RectTransform*>(children[i]));
}

void CanvasUpdate::Update() {
    // A pass over the dirty canvases only, and over the subtrees that a rectangle's own change
    // reaches: laying out again what did not change gives what the last pass gave. What a pass
    // changes itself is laid out at the next one.
    // A deque: a nested pass adds its own lists without moving this one's; each keeps its capacity.
    struct Pass {
        std::vector<Canvas*> dirty;
        std::vector<RectTransform*> taken, roots;
    };
    static std::deque<Pass> passByDepth;
    static size_t depth = 0;
    if (passByDepth.size() <= depth) passByDepth.resize(depth + 1);
    Pass& pass = passByDepth[depth];
    std::vector<Canvas*>& dirty = pass.dirty;
    dirty.clear();
    for (auto* canvas : Roots())
        DriveRoot(canvas);
    CheckLayoutInputs();
    TakePartialRoots(pass.taken, pass.roots);
    for (auto* canvas : Roots())
        if (canvas->_layoutDirty) {
            canvas->_layoutDirty = false;
            dirty.push_back(canvas);
        }
    // A size-change callback may bring the canvases up to date itself.
    ++depth;
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{depth};
    Work().canvasLayouts += dirty.size();
    Work().subtreeLayouts += pass.roots.size();
    for (auto* canvas : dirty)
        RebuildLayout(canvas->GetRectTransform());
    for (auto* root : pass.roots)
        RebuildLayout(root);
    for (auto* canvas : dirty)
        if (canvas->IsAlive()) ReportSizes(canvas->GetRectTransform());
    for (auto* root : pass.roots)
        if (root->IsAlive() && root->GetGameObject()->IsAlive()) ReportSizes(root);
}

// ---------------------------------------------------------------- ray-cast targets

RaycastTargets& RaycastTargets::Current() {
    static RaycastTargets targets;
    static const bool registered = (RegisterStaticReset([] { targets = RaycastTargets{}; }), true);
    (void)registered;
    targets.Refresh();
    return targets;
}

void RaycastTargets::Refresh() {
    // A nested canvas that starts or stops sorting on its own moves its graphics to another list.
    uint64_t sorting = LayoutHash().Value();
    const auto& listed = Listed();
    for (const auto& l : listed)
        sorting = LayoutHash().Add(sorting).Add(l.canvas->overrideSorting).Value();
    const uint64_t canvases = TheRegistry().enabledVersion;
    if (_builds > 0 && _hierarchy == GameObject::HierarchyEpoch() &&
        _structure == GameObject::StructureVersion() && _behaviours == Behaviour::EnabledVersion() &&
        _canvases == canvases && _sorting == sorting)
        return;
    _hierarchy = GameObject::HierarchyEpoch();
    _structure = GameObject::StructureVersion();
    _behaviours = Behaviour::EnabledVersion();
    _canvases = canvases;
    _sorting = sorting;
    Build();
}

void RaycastTargets::Build() {
    ++_builds;
    ++Work().targetListBuilds;
    _sorted.clear();
    _scopes.clear();
    _groups.clear();
    _targets.clear();
    for (const auto& l : Listed()) {
        if (!l.root && !l.canvas->overrideSorting) continue;
        Sorted sorted;
        sorted.canvas = l.canvas;
        sorted.scopesBegin = static_cast<uint32_t>(_scopes.size());
        sorted.targetsBegin = static_cast<uint32_t>(_targets.size());
        // Groups above a canvas that sorts on its own still count, top down; masks do not reach into it.
        Scope above;
        above.groupsBegin = static_cast<uint32_t>(_groups.size());
        GameObject* object = l.canvas->GetGameObject();
        for (Transform* t = object->GetTransform()->GetParent(); t; t = t->GetParent()) {
            const auto& slots = t->GetGameObject()->ComponentSlots();
            for (size_t i = slots.size(); i-- > 0;)
                if (auto* group = dynamic_cast<CanvasGroup*>(slots[i].component.get());
                    group && group->IsAlive())
                    _groups.push_back(group);
        }
        std::reverse(_groups.begin() + above.groupsBegin, _groups.end());
        above.groupsEnd = static_cast<uint32_t>(_groups.size());
        _scopes.push_back(above);
        int depth = 0;
        Collect(object, true, static_cast<int>(sorted.scopesBegin), depth);
        sorted.scopesEnd = static_cast<uint32_t>(_scopes.size());
        sorted.targetsEnd = static_cast<uint32_t>(_targets.size());
        _sorted.push_back(sorted);
    }
}

void RaycastTargets::Collect(GameObject* object, bool isRoot, int scope, int& depth) {
    // As WalkNode goes, with what may change between casts left to the cast.
    if (!object->IsAlive() || !object->ActiveSelf()) return;
    if (!isRoot)
        if (auto* canvas = object->GetComponent<Canvas>();
            canvas && (!canvas->IsEnabled() || canvas->overrideSorting))
            return;
    const auto& slots = object->ComponentSlots();
    const auto groupsBegin = static_cast<uint32_t>(_groups.size());
    Mask* mask = nullptr;
    int rectMasks = 0;
    bool hasGraphic = false;
    for (size_t i = 0; i < slots.size(); ++i) {
        Component* c = slots[i].component.get();
        if (!c->IsAlive()) continue;
        if (auto* group = dynamic_cast<CanvasGroup*>(c)) _groups.push_back(group);
        if (auto* m = dynamic_cast<Mask*>(c); m && m->IsEnabled()) mask = m;
        if (auto* m = dynamic_cast<RectMask2D*>(c); m && m->IsEnabled()) ++rectMasks;
        if (dynamic_cast<Graphic*>(c)) hasGraphic = true;
    }
    if (_groups.size() > groupsBegin) {
        Scope own;
        own.parent = scope;
        own.groupsBegin = groupsBegin;
        own.groupsEnd = static_cast<uint32_t>(_groups.size());
        scope = static_cast<int>(_scopes.size());
        _scopes.push_back(own);
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        Component* c = slots[i].component.get();
        if (!c->IsAlive()) continue;
        auto* g = dynamic_cast<Graphic*>(c);
        if (!g || !g->IsEnabled()) continue;
        _targets.push_back({g, scope, depth++});
    }
    Transform* transform = object->GetTransform();
    const bool masking = mask && hasGraphic;
    if (transform->IsRectTransform() && (rectMasks > 0 || masking)) {
        Scope clip;
        clip.parent = scope;
        clip.groupsBegin = clip.groupsEnd = static_cast<uint32_t>(_groups.size());
        clip.rect = static_cast<RectTransform*>(transform);
        clip.rectMasks = rectMasks;
        clip.mask = masking ? mask : nullptr;
        scope = static_cast<int>(_scopes.size());
        _scopes.push_back(clip);
    }
    const auto& children = transform->Children();
    for (size_t i = 0; i < children.size(); ++i)
        Collect(children[i]->GetGameObject(), false, scope, depth);
}

uint64_t RaycastTargets::Stamp() {
    LayoutHash h;
    h.Add(_builds).Add(RectPlacementVersion());
    for (const Sorted& s : _sorted)
        h.Add(s.canvas->sortingOrder);
    for (CanvasGroup* g : _groups)
        h.Add(g->IsEnabled()).Add(g->blocksRaycasts).Add(g->ignoreParentGroups);
    for (const Scope& s : _scopes)
        if (s.mask) h.Add(s.mask->inverted);
    for (const Target& t : _targets)
        h.Add(t.graphic->raycastTarget);
    return h.Value();
}

void RaycastTargets::Cast(Vector2 point, std::vector<RaycastResult>& out) {
    ++Work().casts;
    out.clear();
    _order.clear();
    SortedCanvases(_order);
    _blocks.resize(_scopes.size());
    _clipOf.resize(_scopes.size());
    for (auto it = _order.rbegin(); it != _order.rend(); ++it) {
        Canvas* canvas = *it;
        const Sorted* sorted = nullptr;
        for (const Sorted& s : _sorted)
            if (s.canvas == canvas) sorted = &s;
        if (!sorted) continue;
        // Scopes come parents first: each one's state folds into its parent's.
        // The clips are kept from cast to cast with their lists of holes: a cast asks nothing of the heap.
        if (_clips.empty()) _clips.emplace_back();
        _clips[0].clip.reset();
        _clips[0].holes.clear();
        _clips[0].empty = false;
        size_t usedClips = 1;
        for (uint32_t i = sorted->scopesBegin; i < sorted->scopesEnd; ++i) {
            const Scope& scope = _scopes[i];
            bool blocks = scope.parent >= 0 ? _blocks[static_cast<size_t>(scope.parent)] != 0 : true;
            int clip = scope.parent >= 0 ? _clipOf[static_cast<size_t>(scope.parent)] : 0;
            for (uint32_t k = scope.groupsBegin; k < scope.groupsEnd; ++k) {
                const CanvasGroup* group = _groups[k];
                if (!group->IsEnabled()) continue;
                blocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
            }
            if (scope.rect && !_clips[static_cast<size_t>(clip)].empty) {
                const size_t below = usedClips++;
                if (below == _clips.size()) _clips.emplace_back();
                _clips[below] = _clips[static_cast<size_t>(clip)];
                ClipState& c = _clips[below];
                const Rect screen = RectTransformUtility::ScreenRect(scope.rect);
                auto clipTo = [&](Rect r) {
                    if (!c.clip) {
                        c.clip = r;
                        return;
                    }
                    const Rect was = *c.clip;
                    float x0 = std::max(was.XMin(), r.XMin()), y0 = std::max(was.YMin(), r.YMin());
                    float x1 = std::min(was.XMax(), r.XMax()), y1 = std::min(was.YMax(), r.YMax());
                    if (x1 < x0 || y1 < y0) c.empty = true;
                    c.clip = Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
                };
                for (int m = 0; m < scope.rectMasks; ++m)
                    clipTo(screen);
                if (scope.mask) {
                    if (scope.mask->inverted)
                        c.holes.push_back(screen);
                    else
                        clipTo(screen);
                }
                clip = static_cast<int>(below);
            }
            _blocks[i] = blocks;
            _clipOf[i] = clip;
        }
        const int order = canvas->sortingOrder;
        const size_t first = out.size();
        for (uint32_t i = sorted->targetsBegin; i < sorted->targetsEnd; ++i) {
            const Target& t = _targets[i];
            Graphic* g = t.graphic;
            const auto scope = static_cast<size_t>(t.scope);
            if (!g->raycastTarget || !_blocks[scope]) continue;
            if (!_clips[static_cast<size_t>(_clipOf[scope])].Contains(point) || !g->Raycast(point)) continue;
            RaycastResult hit;
            hit.gameObject = g->GetGameObject();
            hit.graphic = g;
            hit.sortingOrder = order;
            hit.depth = t.depth;
            hit.screenPosition = point;
            out.push_back(std::move(hit));
        }
        // In front first.
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    }
}

} // namespace Engine::UI::detail
