/*
 * Runs the object world: it owns the game objects, calls behaviour callbacks, steps coroutines and
 * invokes, loads scenes and orders one frame. Frame drives this: starts, fixed steps, updates,
 * routines and invokes come first, while queued destruction and scene changes wait until the end.
 * Many records pair a raw pointer with a shared cell whose alive flag tells whether the pointer
 * still counts. Destroying marks the cell dead and moves the memory to a graveyard, which
 * FreeGraveyard empties after the frame's callbacks. Callbacks can re-enter this code, so many
 * loops go by index or over copies.
 */
#include "Runtime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Engine/Debug.h"
#include "Engine/MainThread.h"
#include "Engine/TypeName.h"
#include "ui/LayoutDirty.h"

namespace Engine::detail {

namespace {
Runtime* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-7;
} // namespace

Runtime* Runtime::Current() {
    return g_current;
}

Runtime& Runtime::Get(const char* caller) {
    if (!g_current) {
        std::fprintf(stderr, "%s: the engine is not running (no Application)\n", caller);
        std::abort();
    }
    return *g_current;
}

void Runtime::SetCurrent(Runtime* runtime) {
    g_current = runtime;
}

Runtime::Runtime(const ApplicationOptions& options)
    : mainThread(std::this_thread::get_id()), fixedDeltaTime(options.fixedDeltaTime),
      maximumDeltaTime(options.maximumDeltaTime), persistentDataPath(options.dataDir),
      headless(options.headless) {
    persistentHandle = NewScene("DontDestroyOnLoad", -1);
    // The persistent scene is not one of the loaded scenes that SceneCount lists.
    loadOrder.clear();
}

Runtime::~Runtime() {
    DestroyEverything();
    FreeGraveyard();
    // Subsystems last: objects' OnDestroy may still have used them.
    subsystems.clear();
}

// ---------------------------------------------------------------- objects

GameObject* Runtime::CreateObject(std::string name) {
    AssertMainThread("GameObject::Create");
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    // An object made while a template is being built gets handle 0, used here for no scene.
    // Otherwise the scene being built wins over the active one.
    if (buildingTemplate > 0) {
        raw->_isTemplate = true;
        Register(std::move(object), 0);
    } else {
        Register(std::move(object), buildTarget ? buildTarget : EnsureActiveScene());
    }
    // Register has to come first: attaching the Transform looks up the object's scene to add it to
    // the root list. Later code uses _transform without a null test, so the Transform must be
    // there from the start.
    raw->AddComponent<Transform>();
    return raw;
}

void Runtime::Register(std::unique_ptr<GameObject> object, int sceneHandle) {
    GameObject* raw = object.get();
    raw->_sceneHandle = sceneHandle;
    _owned.emplace(raw, std::move(object));
    _creationOrder.push_back(raw);
    if (raw->_transform)
        if (auto* roots = RootList(sceneHandle)) roots->push_back(raw->_transform);
}

std::vector<Transform*>* Runtime::RootList(int sceneHandle) {
    auto* scene = FindScene(sceneHandle);
    return scene ? &scene->roots : nullptr;
}

void Runtime::OnComponentAttached(GameObject* owner, Component* component) {
    if (auto* t = dynamic_cast<Transform*>(component); t && owner->_transform == t) {
        // The first component: the object is now placeable in its scene.
        if (auto* roots = RootList(owner->_sceneHandle);
            roots && std::find(roots->begin(), roots->end(), t) == roots->end())
            roots->push_back(t);
    }
    auto* b = dynamic_cast<Behaviour*>(component);
    // Templates stay asleep, and while Instantiate is copying (remap is set), waking is left to
    // the loop at its end, when the whole hierarchy exists.
    if (!b || owner->_isTemplate || CurrentCopyContext().remap) return;
    if (owner->ActiveInHierarchy()) Activate(b);
}

// Wakes a behaviour once and enables it if its own flag says so; callers check first that the
// object is active. _awoken and _enabledCalled are set before the callbacks, so a callback that
// leads back here does not run Awake or OnEnable a second time. The slot is given before Awake and
// holds until the behaviour is destroyed or Compact renumbers it.
void Runtime::Activate(Behaviour* b) {
    if (!b->IsAlive()) return;
    if (!b->_awoken) {
        b->_awoken = true;
        b->_slot = static_cast<int>(_behaviours.size());
        _behaviours.push_back(b);
        _behaviourDefaults.push_back(b->_defaults);
        _callListsStale = true;
        Call(b, [&] { b->Awake(); });
        // Awake may have deactivated or destroyed its own object.
        if (!b->IsAlive() || !b->GetGameObject()->ActiveInHierarchy()) return;
    }
    if (b->_enabled && !b->_enabledCalled) {
        b->_enabledCalled = true;
        b->EnabledChanged(true);
        Call(b, [&] { b->OnEnable(); });
        if (b->IsAlive() && b->_enabledCalled) QueueStart(b);
    }
}

// objectDeactivated tells two causes apart: routines end when the object goes inactive or the
// behaviour is destroyed, but keep running when only the enabled flag is cleared. StopAllRoutines
// runs even if no OnDisable was due, as a disabled behaviour can still own routines.
void Runtime::Deactivate(Behaviour* b, bool objectDeactivated) {
    if (b->_enabledCalled) {
        b->_enabledCalled = false;
        Call(b, [&] { b->OnDisable(); });
        if (b->IsAlive()) b->EnabledChanged(false);
    }
    if (objectDeactivated) StopAllRoutines(b);
}

// The two flags allow one Start in a lifetime: disabling and enabling again before it has run does
// not queue a second entry.
void Runtime::QueueStart(Behaviour* b) {
    if (b->_started || b->_startQueued) return;
    b->_startQueued = true;
    _startQueue.emplace_back(b->Cell(), b);
}

void Runtime::RunStarts() {
    // Works in batches because a Start can create objects whose own Start is then due; those run
    // in the next turn of the loop, still within this call.
    while (!_startQueue.empty()) {
        auto batch = std::move(_startQueue);
        _startQueue.clear();
        // Not a structured binding: clang before 16 cannot capture one, and the fuzz build uses clang.
        for (auto& entry : batch) {
            const auto& cell = entry.first;
            Behaviour* b = entry.second;
            if (!cell->alive) continue;
            // Cleared even when Start is skipped, so a behaviour that was disabled while it waited
            // is queued again when it is next enabled.
            b->_startQueued = false;
            if (b->_started || !b->_enabledCalled) continue;
            b->_started = true;
            Call(b, [&] { b->Start(); });
        }
    }
}

void Runtime::PropagateActive(GameObject* object, bool nowActive) {
    // Pre-order over the objects whose effective state changes with this one.
    if (!object->IsAlive()) return;
    // The count taken first keeps components added by a callback out of this loop, since attaching
    // already activates them; the second bound covers components removed meanwhile.
    auto components = object->_components.size();
    for (size_t i = 0; i < components && i < object->_components.size(); ++i) {
        auto* b = object->_components[i].component->AsBehaviour();
        if (!b || !b->IsAlive()) continue;
        if (nowActive)
            Activate(b);
        else
            Deactivate(b, true);
    }
    auto children = object->_transform->Children();
    for (auto* child : children) {
        GameObject* c = child->GetGameObject();
        // A child that is switched off itself was inactive before and stays so, and its whole
        // branch is passed over.
        if (c->_activeSelf && c->IsAlive()) PropagateActive(c, nowActive);
    }
}

// Compares the effective state before and after: switching on an object under an inactive parent
// changes only _activeSelf, and its callbacks wait until the parent becomes active.
void Runtime::SetObjectActive(GameObject* object, bool active) {
    bool was = object->ActiveInHierarchy();
    object->_activeSelf = active;
    GameObject::HierarchyChanged();
    UI::detail::MarkLayoutDirty(object->_transform);
    bool now = object->ActiveInHierarchy();
    if (was != now && !object->_isTemplate) PropagateActive(object, now);
}

void Runtime::SetBehaviourEnabled(Behaviour* b, bool enabled) {
    b->_enabled = enabled;
    GameObject* o = b->GetGameObject();
    if (!b->IsAlive() || o->_isTemplate || !o->ActiveInHierarchy()) return;
    if (enabled)
        Activate(b);
    else
        Deactivate(b, false);
}

// Expects the Transform to have its new parent already, with wasActive taken before the change.
// Root lists hold Transforms without a parent, so the object leaves the old scene's list before
// _sceneHandle changes and joins a list only if it has become a root.
void Runtime::OnParentChanged(GameObject* object, Transform* oldParent, Transform* newParent,
                              bool wasActive) {
    if (object->_isTemplate) return;
    int scene = newParent ? newParent->GetGameObject()->_sceneHandle : object->_sceneHandle;
    if (!oldParent) {
        if (auto* roots = RootList(object->_sceneHandle)) std::erase(*roots, object->_transform);
    }
    if (scene != object->_sceneHandle) {
        std::vector<GameObject*> subtree;
        CollectSubtree(object, subtree);
        for (auto* o : subtree)
            o->_sceneHandle = scene;
    }
    if (!newParent) {
        if (auto* roots = RootList(object->_sceneHandle)) roots->push_back(object->_transform);
    }
    bool now = object->ActiveInHierarchy();
    if (now != wasActive) PropagateActive(object, now);
}

void Runtime::MoveRootToScene(GameObject* object, int sceneHandle) {
    if (object->_sceneHandle == sceneHandle) return;
    if (auto* roots = RootList(object->_sceneHandle)) std::erase(*roots, object->_transform);
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (auto* o : subtree)
        o->_sceneHandle = sceneHandle;
    if (auto* roots = RootList(sceneHandle)) roots->push_back(object->_transform);
}

void Runtime::DontDestroyOnLoad(Object* target) {
    GameObject* object = dynamic_cast<GameObject*>(target);
    if (!object)
        if (auto* c = dynamic_cast<Component*>(target)) object = c->GetGameObject();
    if (!object || object->_isTemplate) return;
    if (object->_transform->GetParent()) {
        Debug::LogWarning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.", object);
        return;
    }
    MoveRootToScene(object, persistentHandle);
}

// Lists the root first, then each branch in depth: A with children B and C, and D under B, gives
// A, B, D, C. Instantiate takes index 0 as the root.
void Runtime::CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (auto* child : root->_transform->Children())
        CollectSubtree(child->GetGameObject(), out);
}

bool Runtime::InLoadedScene(const GameObject& o, bool includeInactive) {
    const SceneData* scene = FindScene(o._sceneHandle);
    return scene && scene->loaded && (includeInactive || o.ActiveInHierarchy());
}

void Runtime::VisitObjects(bool includeInactive, bool includeTemplates,
                           const std::function<bool(GameObject&)>& visit) {
    // By index with null and alive tests, because visit may create or destroy objects; new ones
    // land at the end and are visited too, and dead ones stay in place until Compact.
    for (size_t i = 0; i < _creationOrder.size(); ++i) {
        GameObject* o = _creationOrder[i];
        if (!o || !o->IsAlive()) continue;
        if (o->_isTemplate ? !includeTemplates : !InLoadedScene(*o, includeInactive)) continue;
        if (!visit(*o)) return;
    }
}

// ---------------------------------------------------------------- destruction

void Runtime::Destroy(Object* object, float delay) {
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError(
            "Destroying the transform component is not permitted. Destroy the game object instead.", object);
        return;
    }
    if (delay > 0) {
        _delayedDestroys.push_back({object->Cell(), object, time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->_destroyQueued) return;
        go->_destroyQueued = true;
    }
    _destroyQueue.emplace_back(object->Cell(), object);
}

void Runtime::DestroyImmediate(Object* object) {
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError(
            "Destroying the transform component is not permitted. Destroy the game object instead.", object);
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
}

// Works in passes over the subtree: OnDisable, then OnDestroy for behaviours that were awoken,
// then detaching the root, then marking the cells dead. The objects therefore still count as alive
// during these callbacks, and an OnDestroy can reach its parents and children. The shared cells
// are kept so that the last pass can skip members a callback has already destroyed.
void Runtime::DestroyObjectNow(GameObject* object) {
    if (!object->IsAlive()) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    std::vector<std::shared_ptr<ObjectCell>> cells;
    for (auto* o : subtree)
        cells.push_back(o->Cell());
    // Disable before destroy, over the whole subtree.
    for (auto* o : subtree) {
        if (!o->IsAlive()) continue;
        for (size_t i = 0; i < o->_components.size(); ++i)
            if (auto* b = o->_components[i].component->AsBehaviour(); b && b->IsAlive()) Deactivate(b, true);
    }
    for (auto* o : subtree) {
        if (!o->IsAlive()) continue;
        for (size_t i = 0; i < o->_components.size(); ++i) {
            auto* b = o->_components[i].component->AsBehaviour();
            if (b && b->IsAlive() && b->_awoken) {
                Call(b, [&] { b->OnDestroy(); });
            }
        }
    }
    // Detach the root from its parent or scene.
    if (object->IsAlive()) {
        if (Transform* parent = object->_transform->GetParent()) {
            std::erase(parent->_children, object->_transform);
            UI::detail::MarkLayoutDirty(parent);
        } else if (auto* roots = RootList(object->_sceneHandle))
            std::erase(*roots, object->_transform);
        object->_transform->_parent = nullptr;
        object->_transform->Touch();
        GameObject::HierarchyChanged();
    }
    for (size_t k = 0; k < subtree.size(); ++k) {
        GameObject* o = subtree[k];
        if (!cells[k]->alive) continue;
        for (auto& slot : o->_components) {
            auto* c = slot.component.get();
            if (auto* b = dynamic_cast<Behaviour*>(c); b && b->_slot >= 0) {
                // Leaves a hole instead of erasing, so loops over _behaviours that are under way
                // keep their indices; Compact closes it later.
                _behaviours[static_cast<size_t>(b->_slot)] = nullptr;
                b->_slot = -1;
            }
            c->Cell()->alive = false;
        }
        o->Cell()->alive = false;
        GameObject::StructureChanged();
        if (auto it = _owned.find(o); it != _owned.end()) {
            // Ownership moves to the graveyard, so callers further up the stack that still hold
            // the raw pointer do not touch freed memory.
            _graveyard.push_back(std::move(it->second));
            _owned.erase(it);
        }
    }
    for (auto& [name, root] : templates)
        if (root == object) root = nullptr;
    _compactNeeded = true;
}

void Runtime::DestroyComponentNow(Component* component) {
    if (!component->IsAlive()) return;
    GameObject* owner = component->GetGameObject();
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        Deactivate(b, true);
        if (b->_awoken && b->IsAlive()) Call(b, [&] { b->OnDestroy(); });
        if (b->_slot >= 0) {
            _behaviours[static_cast<size_t>(b->_slot)] = nullptr;
            b->_slot = -1;
        }
    }
    if (!component->IsAlive()) return;
    component->Cell()->alive = false;
    GameObject::StructureChanged();
    UI::detail::MarkLayoutDirty(owner->GetTransform());
    auto& slots = owner->_components;
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        if (it->component.get() == component) {
            _componentGraveyard.push_back(std::move(it->component));
            slots.erase(it);
            break;
        }
    }
    _compactNeeded = true;
}

void Runtime::ProcessDestruction() {
    for (size_t i = 0; i < _delayedDestroys.size();) {
        auto& d = _delayedDestroys[i];
        if (!d.cell->alive) {
            _delayedDestroys.erase(_delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (time + kTimeEpsilon >= d.due) {
            _destroyQueue.emplace_back(d.cell, d.object);
            _delayedDestroys.erase(_delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; those go in the same pass.
    for (size_t i = 0; i < _destroyQueue.size(); ++i) {
        auto [cell, object] = _destroyQueue[i];
        if (!cell->alive) continue;
        if (auto* go = dynamic_cast<GameObject*>(object))
            DestroyObjectNow(go);
        else if (auto* c = dynamic_cast<Component*>(object))
            DestroyComponentNow(c);
    }
    _destroyQueue.clear();
}

// Closes the holes left by destruction: [A, null, C] becomes [A, C] with slots 0 and 1. Writing in
// place works because n never passes i. The call lists hold slot numbers, so they have to be
// rebuilt afterwards.
void Runtime::Compact() {
    if (!_compactNeeded) return;
    _compactNeeded = false;
    std::erase_if(_creationOrder, [](GameObject* o) { return !o || !o->IsAlive(); });
    size_t n = 0;
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        Behaviour* b = _behaviours[i];
        if (!b) continue;
        b->_slot = static_cast<int>(n);
        _behaviourDefaults[n] = _behaviourDefaults[i];
        _behaviours[n++] = b;
    }
    _behaviours.resize(n);
    _behaviourDefaults.resize(n);
    _callListsStale = true;
}

void Runtime::FreeGraveyard() {
    // Has to run before memory is freed, because it asks the pointers in _creationOrder whether
    // they are alive.
    Compact();
    // Handles to freed objects are already dead; only memory goes here.
    while (!_graveyard.empty() || !_componentGraveyard.empty()) {
        auto objects = std::move(_graveyard);
        auto components = std::move(_componentGraveyard);
        _graveyard.clear();
        _componentGraveyard.clear();
    }
}

void Runtime::DestroyEverything() {
    // Scenes in load order, then the persistent scene, then templates.
    auto order = loadOrder;
    order.push_back(persistentHandle);
    for (int handle : order)
        DestroySceneObjects(handle);
    std::vector<GameObject*> rest;
    for (auto& [raw, owned] : _owned)
        rest.push_back(raw);
    // _owned is keyed by address, so sorting by instance ID gives an order that does not depend on
    // where objects lie in memory.
    std::sort(rest.begin(), rest.end(),
              [](GameObject* a, GameObject* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    for (auto* o : rest)
        if (o->IsAlive() && !o->_transform->GetParent()) DestroyObjectNow(o);
    for (auto& r : _routines)
        r->finished = true;
    _routines.clear();
    _invokes.clear();
    _startQueue.clear();
}

// ---------------------------------------------------------------- instantiate

GameObject* Runtime::Instantiate(GameObject* original, Transform* parent, const Vector3* position,
                                 const Quaternion* rotation, bool worldPositionStays) {
    // Copies the subtree in stages: hand out cells, clone objects and components, link the
    // transforms, choose scene and parent, place the root, and only then wake behaviours. An Awake
    // thus finds the finished hierarchy around it.
    AssertMainThread("Instantiate");
    std::vector<GameObject*> sources;
    CollectSubtree(original, sources);

    // Every copy gets its cell before anything is copied, so handles between
    // members of the hierarchy can be pointed at the copies while copying.
    std::unordered_map<const ObjectCell*, CellPtr> remap;
    for (auto* o : sources) {
        remap.emplace(o->Cell().get(), std::make_shared<ObjectCell>());
        for (auto& slot : o->_components)
            if (slot.component->IsAlive() && slot.cloner)
                remap.emplace(slot.component->Cell().get(), std::make_shared<ObjectCell>());
    }

    auto& context = CurrentCopyContext();
    std::vector<GameObject*> copies;
    copies.reserve(sources.size());
    context.remap = &remap;
    for (auto* source : sources) {
        context.adopt = remap.at(source->Cell().get());
        auto copy = std::make_unique<GameObject>(source == original ? source->GetName() + "(Clone)"
                                                                    : source->GetName());
        GameObject* raw = copy.get();
        raw->_activeSelf = source->_activeSelf;
        raw->_layer = source->_layer;
        raw->_tag = source->_tag;
        raw->SetHideFlags(source->GetHideFlags());
        for (auto& slot : source->_components) {
            if (!slot.component->IsAlive()) continue;
            if (!slot.cloner) {
                Debug::LogError(
                    "Instantiate: " + SimpleTypeName(typeid(*slot.component)) + " cannot be copied.", source);
                continue;
            }
            context.adopt = remap.at(slot.component->Cell().get());
            auto component = slot.cloner(*slot.component);
            component->_gameObject = raw;
            if (auto* t = dynamic_cast<Transform*>(component.get())) raw->_transform = t;
            raw->_components.push_back({std::move(component), slot.cloner});
        }
        copies.push_back(raw);
        _owned.emplace(raw, std::move(copy));
        _creationOrder.push_back(raw);
    }
    context.remap = nullptr;
    context.adopt.reset();

    // Rebuild the hierarchy among the copies.
    std::unordered_map<const Transform*, Transform*> transformOf;
    for (size_t i = 0; i < sources.size(); ++i)
        transformOf[sources[i]->_transform] = copies[i]->_transform;
    // Starts at 1 because the root's parent lies outside the copied set and would not be found in
    // transformOf. Children are appended in source order, which keeps the order of siblings.
    for (size_t i = 1; i < sources.size(); ++i) {
        Transform* copyParent = transformOf.at(sources[i]->_transform->GetParent());
        copies[i]->_transform->_parent = copyParent;
        copyParent->_children.push_back(copies[i]->_transform);
        copies[i]->_transform->Touch();
    }
    GameObject::HierarchyChanged();

    GameObject* root = copies.front();
    // A copy made while a template is built, or under a template, belongs to that template.
    const bool asTemplate = buildingTemplate > 0 || (parent && parent->GetGameObject()->_isTemplate);
    int scene = 0;
    if (asTemplate) {
        for (auto* c : copies)
            c->_isTemplate = true;
    } else {
        scene = parent        ? parent->GetGameObject()->_sceneHandle
                : buildTarget ? buildTarget
                              : EnsureActiveScene();
    }
    for (auto* c : copies)
        c->_sceneHandle = scene;
    if (parent) {
        root->_transform->_parent = parent;
        parent->_children.push_back(root->_transform);
        root->_transform->Touch();
        GameObject::HierarchyChanged();
        // A RectTransform places itself against its new parent's rectangle.
        root->_transform->OnParentChanged();
    } else if (auto* roots = RootList(scene)) {
        roots->push_back(root->_transform);
    }
    // An explicit position wins, and a missing rotation then means identity, not the original's.
    // Without a position, worldPositionStays gives the copy the original's world pose under the
    // new parent; otherwise the root is not moved here.
    if (position) {
        root->_transform->SetPosition(*position);
        root->_transform->SetRotation(rotation ? *rotation : Quaternion::Identity());
    } else if (parent && worldPositionStays) {
        root->_transform->SetPosition(original->_transform->GetPosition());
        root->_transform->SetRotation(original->_transform->GetRotation());
    }

    // Done before the wake loop, so no copy wakes: the caller can finish setting up and activate
    // the root later, which runs Awake through PropagateActive.
    if (instantiateInactive) root->_activeSelf = false;
    GameObject::HierarchyChanged();
    // The batch wakes and enables inside this call; starts come later.
    if (!asTemplate && root->ActiveInHierarchy()) {
        for (auto* c : copies) {
            if (!c->IsAlive() || !c->ActiveInHierarchy()) continue;
            for (size_t i = 0; i < c->_components.size(); ++i)
                if (auto* b = c->_components[i].component->AsBehaviour()) Activate(b);
        }
    }

    // Set after waking: an Awake that instantiates must not replace this copy's map.
    // Taken over whole: clearing a map once sized for a big copy costs its every bucket.
    _lastCopyMap = std::move(remap);
    return root;
}

// Finds the counterpart of an original component in the copy made by the Instantiate that finished
// last. The result is null when the component was not part of that copy or its counterpart has
// been destroyed since.
Component* Runtime::Matching(const Component* original) const {
    if (!original) return nullptr;
    auto it = _lastCopyMap.find(original->Cell().get());
    if (it == _lastCopyMap.end() || !it->second->alive) return nullptr;
    return dynamic_cast<Component*>(it->second->object);
}

// ---------------------------------------------------------------- routines

Coroutine Runtime::StartRoutine(Behaviour* owner, Routine routine) {
    if (!routine) return Coroutine();
    if (!owner->IsAlive() || !owner->GetGameObject()->ActiveInHierarchy() ||
        owner->GetGameObject()->_isTemplate) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" + owner->GetName() +
                            "' is inactive!",
                        owner);
        return Coroutine();
    }
    auto running = std::make_shared<RunningRoutine>(owner->Cell(), owner);
    running->routine = std::move(routine);
    // Listed before the first step, so that a stop call made from inside that step can find it.
    _routines.push_back(running);
    // The first step runs right here, up to its first yield; a routine that ends without yielding
    // is already finished when the handle is returned.
    Advance(running);
    return Coroutine(running);
}

// Runs one step and turns what the routine yielded into the wait that RunRoutines checks. A
// finished or throwing routine goes to Finish, and so does one whose owner has died, without
// another step. Exceptions are logged here, so one failing routine does not stop the others.
void Runtime::Advance(const std::shared_ptr<RunningRoutine>& running) {
    if (running->finished) return;
    if (!running->owner->alive) {
        Finish(running);
        return;
    }
    bool more = false;
    try {
        more = running->routine.MoveNext();
    } catch (const std::exception& e) {
        Debug::LogException(e, running->ownerBehaviour);
    } catch (...) {
        Debug::LogException(std::current_exception(), running->ownerBehaviour);
    }
    if (running->finished) return; // stopped from inside its own step
    if (!more) {
        Finish(running);
        return;
    }
    auto& promise = running->routine.Frame()->handle.promise();
    running->yieldFrame = frameCount;
    running->yieldFixedStep = fixedStepCount;
    running->instruction.reset();
    running->SetChild(nullptr);
    using Wait = RunningRoutine::Wait;
    switch (promise.yieldKind) {
    case 1: {
        auto instruction = promise.wait;
        running->instruction = instruction;
        switch (instruction->GetKind()) {
        case YieldInstruction::Kind::Seconds:
            running->wait = Wait::Seconds;
            // The deadline is fixed at the yield: 2 seconds yielded at game time 5.0 end in the
            // first later frame where time has reached 7.0. Game time stands still at time scale
            // 0, while the realtime case below counts unscaled time.
            running->deadline = time + static_cast<const WaitForSeconds&>(*instruction).Seconds();
            break;
        case YieldInstruction::Kind::SecondsRealtime:
            running->wait = Wait::Realtime;
            running->deadline =
                unscaledTime + static_cast<const WaitForSecondsRealtime&>(*instruction).Seconds();
            break;
        case YieldInstruction::Kind::Frames:
            running->wait = Wait::NextFrame;
            // 3 frames yielded in frame 10 give target frame 13. A count of 0 still waits for
            // frame 11, because RunRoutines holds back routines that yielded in the current frame.
            running->targetFrame = frameCount + static_cast<const WaitForFrames&>(*instruction).Frames();
            break;
        case YieldInstruction::Kind::Until:
            running->wait = Wait::Until;
            break;
        case YieldInstruction::Kind::While:
            running->wait = Wait::While;
            break;
        case YieldInstruction::Kind::FixedUpdate:
            running->wait = Wait::FixedUpdate;
            break;
        case YieldInstruction::Kind::EndOfFrame:
            running->wait = Wait::EndOfFrame;
            // Yielded during Update of frame 10, the routine resumes at the end of frame 10.
            // Yielded in the end-of-frame phase itself, or outside a frame, it targets the next
            // one.
            running->targetFrame =
                _phase == RoutinePhase::EndOfFrame || !inFrame ? frameCount + 1 : frameCount;
            break;
        }
        break;
    }
    case 2: {
        // Runs the yielded routine as a child with the same owner and takes its first step now.
        // SetChild comes before Advance, so the two are already linked while the child runs and
        // StopRunning on one reaches the other. A child that ends at once does not resume the
        // parent in this frame, since Finish wants a later frame than yieldFrame.
        running->wait = Wait::Child;
        running->childIsNested = true;
        auto child = std::make_shared<RunningRoutine>(running->owner, running->ownerBehaviour);
        child->routine = Routine::FromFrame(promise.nested);
        running->SetChild(child);
        _routines.push_back(child);
        Advance(child);
        break;
    }
    case 3:
        running->wait = Wait::Child;
        // This routine was started separately and is only waited for: stopping it ends the wait
        // but does not stop the waiter, and stopping the waiter leaves it running.
        running->childIsNested = false;
        running->SetChild(promise.awaited.State());
        break;
    default:
        running->wait = Wait::NextFrame;
        running->targetFrame = frameCount + 1;
        break;
    }
}

void Runtime::Finish(const std::shared_ptr<RunningRoutine>& running) {
    running->finished = true;
    // A parent waiting on this one resumes at once when it yielded in an earlier frame.
    if (_phase != RoutinePhase::Update || running->Waiters() == 0) return;
    // A parent that yielded in frame 10 goes on in frame 12 itself when its child ends there.
    // Waiters not resumed here are picked up by a later Update pass, which sees the finished
    // child.
    for (size_t i = 0; i < _routines.size(); ++i) {
        auto waiter = _routines[i];
        if (!waiter->finished && waiter->wait == RunningRoutine::Wait::Child && waiter->Child() == running &&
            frameCount > waiter->yieldFrame)
            Advance(waiter);
    }
}

void Runtime::StopRunning(const std::shared_ptr<RunningRoutine>& running) {
    if (running->finished) return;
    // Set before the recursion, which goes up to waiting parents and down to the nested child; the
    // test at the top ends it when it comes back to this routine.
    running->finished = true;
    // A routine waiting on a nested routine that was stopped stops as well.
    for (size_t i = 0; running->Waiters() > 0 && i < _routines.size(); ++i) {
        auto waiter = _routines[i];
        if (!waiter->finished && waiter->wait == RunningRoutine::Wait::Child && waiter->Child() == running &&
            waiter->childIsNested)
            StopRunning(waiter);
    }
    if (running->wait == RunningRoutine::Wait::Child && running->childIsNested && running->Child())
        StopRunning(running->Child());
}

void Runtime::StopRoutine(Behaviour* owner, const Routine& routine) {
    if (owner->Cell()->routines == 0) return;
    for (size_t i = 0; i < _routines.size(); ++i) {
        auto r = _routines[i];
        // The pointer alone could match a new behaviour built at the address of a freed one, so
        // the cell is compared as well.
        if (!r->finished && r->ownerBehaviour == owner && r->owner == owner->Cell() && r->routine == routine)
            StopRunning(r);
    }
}

void Runtime::StopAllRoutines(Behaviour* owner) {
    if (owner->Cell()->routines == 0) return;
    for (size_t i = 0; i < _routines.size(); ++i) {
        auto r = _routines[i];
        // The flag is enough here without StopRunning: nested children carry the same owner, so
        // this loop marks them too. A routine of another owner that waits on one of these sees it
        // finished and goes on.
        if (!r->finished && r->ownerBehaviour == owner && r->owner == owner->Cell()) r->finished = true;
    }
}

void Runtime::RunRoutines(RoutinePhase phase) {
    using Wait = RunningRoutine::Wait;
    auto previous = _phase;
    _phase = phase;
    // Routines added during the pass are left for the next one, as their first step has already
    // run in StartRoutine or Advance.
    size_t count = _routines.size();
    for (size_t i = 0; i < count && i < _routines.size(); ++i) {
        // A raw look first: most routines are still waiting, and copying the handle costs.
        RunningRoutine* r = _routines[i].get();
        if (r->finished) continue;
        if (!r->owner->alive) {
            r->finished = true;
            continue;
        }
        bool ready = false;
        switch (phase) {
        case RoutinePhase::Fixed:
            ready = r->wait == Wait::FixedUpdate && fixedStepCount > r->yieldFixedStep;
            break;
        case RoutinePhase::EndOfFrame:
            ready = r->wait == Wait::EndOfFrame && frameCount >= r->targetFrame;
            break;
        case RoutinePhase::Update:
            if (frameCount <= r->yieldFrame) break;
            switch (r->wait) {
            case Wait::NextFrame:
                ready = frameCount >= r->targetFrame;
                break;
            case Wait::Seconds:
                ready = time + kTimeEpsilon >= r->deadline;
                break;
            case Wait::Realtime:
                ready = unscaledTime + kTimeEpsilon >= r->deadline;
                break;
            case Wait::Until:
                ready = static_cast<const WaitUntil&>(*r->instruction).Test();
                break;
            case Wait::While:
                ready = !static_cast<const WaitWhile&>(*r->instruction).Test();
                break;
            case Wait::Child:
                ready = !r->Child() || r->Child()->finished;
                break;
            default:
                break;
            }
            break;
        case RoutinePhase::None:
            break;
        }
        if (ready) {
            // Advance can append to _routines and move its storage, so a counted handle is held in
            // place of the raw pointer.
            auto keep = _routines[i];
            Advance(keep);
        }
    }
    _phase = previous;
}

// ---------------------------------------------------------------- invokes

void Runtime::AddInvoke(Behaviour* b, const std::string& method, double delay, double rate) {
    _invokes.push_back({b->Cell(), b, method, time + std::max(0.0, delay), rate, false});
}

void Runtime::CancelInvokes(Behaviour* b, const std::string* method) {
    // Only marks the entries, as a method that RunInvokes is running may call this; that pass
    // removes them at its end. A null method cancels all invokes of the behaviour.
    for (auto& i : _invokes)
        if (i.behaviour == b && i.target == b->Cell() && (!method || i.method == *method)) i.cancelled = true;
}

bool Runtime::IsInvoking(const Behaviour* b, const std::string* method) const {
    for (const auto& i : _invokes)
        if (!i.cancelled && i.behaviour == b && i.target->alive && (!method || i.method == *method))
            return true;
    return false;
}

// Goes by index up to a fixed count, because a called method may add invokes, and those wait for
// the next pass. A repeating invoke runs at most once per pass and keeps its rhythm: with rate
// 0.5, due 1.0 and time 2.2 it runs now, gets due 1.5 and catches up in the following frames.
void Runtime::RunInvokes() {
    size_t count = _invokes.size();
    for (size_t k = 0; k < count && k < _invokes.size(); ++k) {
        if (_invokes[k].cancelled || !_invokes[k].target->alive) {
            _invokes[k].cancelled = true;
            continue;
        }
        if (time + kTimeEpsilon < _invokes[k].due) continue;
        Behaviour* b = _invokes[k].behaviour;
        std::string method = _invokes[k].method;
        // The entry is updated before the call, so a method that cancels its own invoke is not
        // overruled afterwards.
        if (_invokes[k].rate > 0)
            _invokes[k].due += _invokes[k].rate;
        else
            _invokes[k].cancelled = true;
        auto it = b->_methods.find(method);
        if (it == b->_methods.end()) {
            Debug::LogWarning("Trying to Invoke method: " + SimpleTypeName(typeid(*b)) + "." + method +
                                  " couldn't be called.",
                              b);
            continue;
        }
        auto fn = it->second;
        Call(b, fn);
    }
    std::erase_if(_invokes, [](const PendingInvoke& i) { return i.cancelled; });
}

// ---------------------------------------------------------------- scenes

SceneData* Runtime::FindScene(int handle) {
    auto it = scenes.find(handle);
    return it == scenes.end() ? nullptr : &it->second;
}

int Runtime::NewScene(std::string name, int buildIndex) {
    int handle = nextSceneHandle++;
    scenes[handle] = SceneData{handle, std::move(name), buildIndex, true, {}};
    loadOrder.push_back(handle);
    return handle;
}

int Runtime::EnsureActiveScene() {
    // Handle 0 stands for no active scene. An unloaded scene keeps its entry in scenes, so the
    // loaded flag has to be tested as well.
    if (activeHandle && FindScene(activeHandle) && FindScene(activeHandle)->loaded) return activeHandle;
    SetActive(NewScene("Untitled", -1));
    return activeHandle;
}

void Runtime::SetActive(int handle) {
    if (handle == activeHandle) return;
    Scene previous(activeHandle);
    activeHandle = handle;
    try {
        activeSceneChanged.Invoke(previous, Scene(handle));
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void Runtime::DestroySceneObjects(int handle) {
    auto* scene = FindScene(handle);
    if (!scene) return;
    // Objects made by OnDestroy in a dying scene die with it too.
    while (!scene->roots.empty()) {
        // A copy, because each destruction erases its root from the scene's own list. A root that
        // an earlier callback has destroyed is passed over by DestroyObjectNow.
        auto roots = scene->roots;
        for (auto* root : roots)
            DestroyObjectNow(root->GetGameObject());
        scene = FindScene(handle);
        if (!scene) return;
    }
}

void Runtime::UnloadNow(int handle) {
    auto* scene = FindScene(handle);
    if (!scene || !scene->loaded || handle == persistentHandle) return;
    DestroySceneObjects(handle);
    scene = FindScene(handle);
    scene->loaded = false;
    std::erase(loadOrder, handle);
    Scene unloaded(handle);
    // Clearing the handle first makes SetActive report scene 0 as the previous one. The scene
    // loaded longest ago takes over; with none left the handle stays 0 until a scene is loaded or
    // EnsureActiveScene makes one.
    if (activeHandle == handle) {
        activeHandle = 0;
        if (!loadOrder.empty()) SetActive(loadOrder.front());
    }
    try {
        sceneUnloaded.Invoke(unloaded);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void Runtime::LoadNow(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList.size())) return;
    if (mode == LoadSceneMode::Single) {
        auto loaded = loadOrder;
        for (int handle : loaded)
            UnloadNow(handle);
    }
    const auto& definition = buildList[static_cast<size_t>(buildIndex)];
    int handle = NewScene(definition.name, buildIndex);
    // Activated before the build, so activeSceneChanged listeners run before the scene has its
    // objects. If another scene stays active, buildTarget alone sends the new objects to this one.
    if (mode == LoadSceneMode::Single || !activeHandle) SetActive(handle);
    int previousTarget = buildTarget;
    buildTarget = handle;
    try {
        if (definition.build) definition.build(Scene(handle));
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    buildTarget = previousTarget;
    try {
        sceneLoaded.Invoke(Scene(handle), mode);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void Runtime::ProcessSceneRequests() {
    while (!pendingUnloads.empty() || !pendingLoads.empty()) {
        bool progressed = false;
        auto unloads = std::move(pendingUnloads);
        pendingUnloads.clear();
        for (auto& u : unloads) {
            UnloadNow(u.handle);
            if (u.operation) u.operation->MarkDone();
            progressed = true;
        }
        std::vector<PendingLoad> later;
        auto loads = std::move(pendingLoads);
        pendingLoads.clear();
        for (auto& l : loads) {
            if (l.readyFrame > frameCount) {
                later.push_back(std::move(l));
                continue;
            }
            LoadNow(l.buildIndex, l.mode);
            if (l.operation) l.operation->MarkDone();
            progressed = true;
        }
        for (auto& l : later)
            pendingLoads.push_back(std::move(l));
        if (!progressed) break;
        // A load asked for while loading waits for the next frame.
        for (auto& l : pendingLoads)
            l.readyFrame = std::max(l.readyFrame, frameCount + 1);
        break;
    }
}

// ---------------------------------------------------------------- frame

void Runtime::RunHooks(FrameHook hook) {
    const auto& list = hooks[static_cast<size_t>(hook)];
    if (list.empty()) return;
    // The hooks as they were at the start run, whatever they add or remove meanwhile.
    if (hookRuns.size() <= hookDepth) hookRuns.resize(hookDepth + 1);
    const size_t depth = hookDepth;
    for (const auto& [id, fn] : list)
        hookRuns[depth].push_back(fn);
    // The destructor empties the buffer and lowers the depth on any exit, also when a hook throws
    // something other than a std::exception, which the loop does not catch.
    struct Leave {
        Runtime& rt;
        size_t depth;
        ~Leave() {
            rt.hookRuns[depth].clear();
            rt.hookDepth = depth;
        }
    } leave{*this, depth};
    ++hookDepth;
    // By index: a hook that runs hooks itself may grow the buffers.
    for (size_t i = 0; i < hookRuns[depth].size(); ++i) {
        try {
            (*hookRuns[depth][i])();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

void Runtime::Frame(float deltaSeconds) {
    inFrame = true;
    ++frameCount;
    unscaledDeltaTime = std::max(0.0f, deltaSeconds);
    unscaledTime += unscaledDeltaTime;
    // The cap bounds the game-time step, so it applies after scaling.
    deltaTime = std::min(unscaledDeltaTime * timeScale, maximumDeltaTime);
    // With a delta of 0.5, time scale 2 and a maximum of 0.3, game time moves by 0.3 while
    // unscaled time moves by 0.5; the rest is dropped, not made up later.
    time += deltaTime;

    MainThread::Drain();
    RunHooks(FrameHook::FrameStart);
    // Behaviours enabled since the last frame get Start before their first FixedUpdate; the later
    // calls do the same before the next step and before Update.
    RunStarts();

    // Fixed steps catch game time up in whole steps.
    while (fixedDeltaTime > 0 && fixedTime + fixedDeltaTime <= time + kTimeEpsilon) {
        // With a fixed step of 0.02 and game time going from 0 to 0.05, two steps run and
        // fixedTime stops at 0.04; the missing 0.01 counts toward the next frame. A fixed step of
        // 0 or less turns the loop off, which would otherwise not end.
        fixedTime += fixedDeltaTime;
        ++fixedStepCount;
        inFixedStep = true;
        CallEach(PerFrame::FixedUpdate, [](Behaviour* b) { b->FixedUpdate(); });
        RunHooks(FrameHook::PhysicsStep);
        RunHooks(FrameHook::PhysicsCallbacks);
        RunRoutines(RoutinePhase::Fixed);
        inFixedStep = false;
        RunStarts();
    }

    RunStarts();
    RunHooks(FrameHook::BeforeUpdate);
    CallEach(PerFrame::Update, [](Behaviour* b) { b->Update(); });
    RunRoutines(RoutinePhase::Update);
    RunInvokes();
    CallEach(PerFrame::LateUpdate, [](Behaviour* b) { b->LateUpdate(); });
    RunHooks(FrameHook::AfterLateUpdate);
    RunHooks(FrameHook::Render);
    RunRoutines(RoutinePhase::EndOfFrame);
    RunHooks(FrameHook::FrameEnd);
    // Runs once before the scene requests, so that objects queued in the frame are gone before
    // scenes change, and once after, for what scene callbacks have queued.
    ProcessDestruction();
    ProcessSceneRequests();
    ProcessDestruction();
    std::erase_if(_routines, [](const std::shared_ptr<RunningRoutine>& r) { return r->finished; });
    FreeGraveyard();
    inFrame = false;
}

// The lists hold slot numbers in _behaviours and leave out behaviours that carry the matching kNo
// flag. kSkip and _callLists share an index, so the order FixedUpdate, Update, LateUpdate must
// match PerFrame. Destroying a behaviour leaves its number pointing at an empty slot until
// Compact, so a reader has to expect null.
const std::vector<uint32_t>& Runtime::CallList(PerFrame which) {
    if (_callListsStale) {
        static constexpr uint8_t kSkip[] = {Behaviour::kNoFixedUpdate, Behaviour::kNoUpdate,
                                            Behaviour::kNoLateUpdate};
        for (size_t k = 0; k < _callLists.size(); ++k) {
            _callLists[k].clear();
            for (size_t i = 0; i < _behaviours.size(); ++i)
                if (!(_behaviourDefaults[i] & kSkip[k])) _callLists[k].push_back(static_cast<uint32_t>(i));
        }
        _callListsStale = false;
    }
    return _callLists[static_cast<size_t>(which)];
}

// The size is read each turn, since a callback may wake new behaviours, which the same sweep then
// reaches, and destruction may leave null slots.
template <class F> static void ForEachActive(std::vector<Behaviour*>& list, F&& f) {
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (b && b->IsAlive() && b->IsActiveAndEnabled()) f(b);
    }
}

void Runtime::BroadcastPause(bool paused) {
    ForEachActive(_behaviours, [&](Behaviour* b) { Call(b, [&] { b->OnApplicationPause(paused); }); });
}

void Runtime::BroadcastFocus(bool focus) {
    ForEachActive(_behaviours, [&](Behaviour* b) { Call(b, [&] { b->OnApplicationFocus(focus); }); });
}

void Runtime::BroadcastQuit() {
    ForEachActive(_behaviours, [&](Behaviour* b) { Call(b, [&] { b->OnApplicationQuit(); }); });
}

} // namespace Engine::detail
