/*
 * Implements scene objects: lookup, active state, component attachment, tree walks, copying and
 * named templates. Creation, copying and activation go through detail::Runtime, which also owns
 * the template tables. Runtime::Get is used where an operation needs a runtime, and
 * Runtime::Current where the code can go on without one. Three global counters mark changes to the
 * hierarchy, structure and layers, so that a cached result can be checked by comparing one number.
 */
#include "Engine/GameObject.h"

#include <algorithm>

#include "Runtime.h"
#include "ui/LayoutDirty.h"

namespace Engine {

GameObject::GameObject(std::string name) {
    _name = std::move(name);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return detail::Runtime::Get("GameObject::Create").CreateObject(std::move(name));
}

// Inactive objects and templates are left out by the two false arguments. The visitor returns
// false at the first match to end the walk; with no match, or no Runtime, the result is null.
GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    VisitSceneObjects(false, false, [&](GameObject& o) {
        if (o.GetName() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

namespace {
// Grows with every change of an active flag or a parent anywhere.
uint64_t g_hierarchyEpoch = 1;
} // namespace

void GameObject::HierarchyChanged() {
    ++g_hierarchyEpoch;
}

uint64_t GameObject::HierarchyEpoch() {
    return g_hierarchyEpoch;
}

namespace {
// Grows with every component added or removed and every change of sibling order.
uint64_t g_structureVersion = 1;
} // namespace

void GameObject::StructureChanged() {
    ++g_structureVersion;
}

uint64_t GameObject::StructureVersion() {
    return g_structureVersion;
}

namespace {
uint64_t g_layerVersion = 1;
} // namespace

void GameObject::LayerChanged() {
    ++g_layerVersion;
}

uint64_t GameObject::LayerVersion() {
    return g_layerVersion;
}

// Walks from this object's own transform up to the root and stops at the first inactive flag. The
// answer is kept with the epoch it was computed in, so repeated calls cost one comparison until
// any object in the hierarchy changes.
bool GameObject::ActiveInHierarchy() const {
    if (_activeEpoch == g_hierarchyEpoch) return _activeCached;
    bool active = true;
    for (const Transform* t = _transform; t && active; t = t->GetParent())
        active = t->GetGameObject()->_activeSelf;
    _activeCached = active;
    _activeEpoch = g_hierarchyEpoch;
    return active;
}

void GameObject::SetActive(bool active) {
    // Setting the current value again, or touching a destroyed object, ends here, so neither
    // reaches the Runtime.
    if (active == _activeSelf || !IsAlive()) return;
    detail::Runtime::Get("GameObject::SetActive").SetObjectActive(this, active);
}

Scene GameObject::GetScene() const {
    return Scene(_sceneHandle);
}

// A slot can still hold a component that is no longer alive, so the size of the list would count
// too many.
int GameObject::ComponentCount() const {
    int n = 0;
    for (const auto& slot : _components)
        if (slot.component->IsAlive()) ++n;
    return n;
}

// Takes ownership in all cases: on refusal the component is destroyed with the parameter and the
// result is false. The raw pointer is taken first because the unique_ptr is moved away before the
// Runtime is told about the component.
bool GameObject::AttachComponent(std::unique_ptr<Component> component, detail::ComponentCloner cloner) {
    AssertMainThread("AddComponent");
    Component* raw = component.get();
    raw->_gameObject = this;
    StructureChanged();
    if (_transform) UI::detail::MarkLayoutDirty(_transform);
    if (auto* t = dynamic_cast<Transform*>(raw)) {
        // A derived transform (RectTransform) takes the place of a plain one.
        if (_transform && typeid(*_transform) == typeid(Transform) && typeid(*t) != typeid(Transform)) {
            ReplaceTransform(std::move(component), cloner);
            return true;
        }
        if (_transform) {
            Debug::LogError("An object has one Transform; AddComponent of another is refused.", this);
            return false;
        }
        _transform = t;
    }
    _components.push_back({std::move(component), cloner});
    if (auto* rt = detail::Runtime::Current()) rt->OnComponentAttached(this, raw);
    return true;
}

// Swaps the object's transform for a derived one without disturbing the tree. Local values,
// parent, children, sibling place, watchers and component slot all pass to the replacement, and
// the change hooks run last, when the links are complete.
void GameObject::ReplaceTransform(std::unique_ptr<Component> component, detail::ComponentCloner cloner) {
    auto* replacement = static_cast<Transform*>(component.get());
    Transform* old = _transform;
    replacement->_localPosition = old->_localPosition;
    replacement->_localRotation = old->_localRotation;
    replacement->_localScale = old->_localScale;
    replacement->_parent = old->_parent;
    replacement->_children = std::move(old->_children);
    old->_children.clear();
    // Children point back at their parent, so each must be redirected before the old transform is
    // retired.
    for (auto* child : replacement->_children)
        child->_parent = replacement;
    // Same place among the siblings (or the scene's roots).
    std::vector<Transform*>* siblings = old->_parent ? &old->_parent->_children : nullptr;
    auto* rt = detail::Runtime::Current();
    if (!siblings && rt) siblings = rt->RootList(_sceneHandle);
    // Must run while the old parent is still known, as that decides between the parent's child
    // list and the scene's roots. Replacing in place keeps the sibling order.
    if (siblings) std::replace(siblings->begin(), siblings->end(), old, replacement);
    old->_parent = nullptr;
    old->Touch();
    replacement->Touch();
    // Whoever watched the old one watches its replacement, which they have not seen yet.
    replacement->_watchers = old->_watchers;
    replacement->QueueMoved();
    _transform = replacement;
    for (auto& slot : _components) {
        if (slot.component.get() != old) continue;
        old->Cell()->alive = false;
        // The old component is marked dead before it is moved out, and the new one takes the same
        // slot, so component order is unchanged. With no Runtime to take it, the old one is
        // destroyed when this block ends.
        auto retired = std::move(slot.component);
        slot.component = std::move(component);
        slot.cloner = cloner;
        if (rt) rt->RetireComponent(std::move(retired));
        break;
    }
    // Derives its own state from the local values it took over, then places its children.
    replacement->OnLocalPositionChanged();
    replacement->OnParentChanged();
}

void GameObject::VisitHierarchy(bool includeInactive,
                                const std::function<bool(const GameObject&)>& visit) const {
    // Iterative pre-order walk; returns early once visit says stop.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (!o->IsAlive()) continue;
        // Skipping a dead or inactive object skips its whole subtree, since its children are never
        // pushed.
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        if (!visit(*o)) return;
        const auto& children = o->_transform->Children();
        // Pushed in reverse because the stack pops the last one first. With children A and B, B is
        // pushed and then A, so A and its descendants are visited before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back((*it)->GetGameObject());
    }
}

void GameObject::VisitSceneObjects(bool includeInactive, bool includeTemplates,
                                   const std::function<bool(GameObject&)>& visit) {
    if (auto* rt = detail::Runtime::Current()) rt->VisitObjects(includeInactive, includeTemplates, visit);
}

namespace detail {

GameObject* InstantiateObject(GameObject* original, Transform* parent, const Vector3* position,
                              const Quaternion* rotation, bool worldPositionStays) {
    if (IsMissing(original)) {
        Debug::LogError("Instantiate: the object to copy is missing.");
        return nullptr;
    }
    return Runtime::Get("Instantiate").Instantiate(original, parent, position, rotation, worldPositionStays);
}

} // namespace detail

GameObject* InstantiateInactive(GameObject* original, Transform* parent) {
    if (IsMissing(original)) {
        Debug::LogError("Instantiate: the object to copy is missing.");
        return nullptr;
    }
    auto& rt = detail::Runtime::Get("Instantiate");
    // The flag is up only around this one Instantiate call, so that later copies are not affected
    // by it.
    rt.instantiateInactive = true;
    GameObject* copy = rt.Instantiate(original, parent, nullptr, nullptr, false);
    rt.instantiateInactive = false;
    return copy;
}

namespace detail {

// The two unnamed objects are not used; the Runtime finds the counterpart from the component
// alone, and without a Runtime the result is null.
Component* MatchingComponent(GameObject*, const Component* component, GameObject*) {
    auto* rt = Runtime::Current();
    return rt ? rt->Matching(component) : nullptr;
}

} // namespace detail

// Registering a name again replaces its builder, but Get looks at built templates first, so one
// that already exists stays in use until it is destroyed.
void Templates::Register(const std::string& name, std::function<void(GameObject* root)> build) {
    detail::Runtime::Get("Templates::Register").templateBuilders[name] = std::move(build);
}

bool Templates::Has(const std::string& name) {
    auto* rt = detail::Runtime::Current();
    return rt && rt->templateBuilders.count(name) > 0;
}

// Builds a template on first use and returns the same root afterwards. A root that has since been
// destroyed counts as missing and is built again.
GameObject* Templates::Get(const std::string& name) {
    auto& rt = detail::Runtime::Get("Templates::Get");
    if (auto it = rt.templates.find(name); it != rt.templates.end() && !IsMissing(it->second))
        return it->second;
    auto builder = rt.templateBuilders.find(name);
    if (builder == rt.templateBuilders.end()) {
        Debug::LogError("No template named \"" + name + "\".");
        return nullptr;
    }
    // A counter rather than a flag, so a builder may call Get for another template and the outer
    // build still counts as running when the inner one ends.
    ++rt.buildingTemplate;
    // Names the root after the last path part: "ui/Button" gives "Button". Without a slash, rfind
    // returns npos, npos + 1 wraps to 0, and the full name is used.
    GameObject* root = rt.CreateObject(name.substr(name.rfind('/') + 1));
    try {
        builder->second(root);
    } catch (const std::exception& e) {
        // A std::exception from the builder is logged and the root is stored with whatever was
        // built so far, so later calls return it instead of running the builder again.
        Debug::LogException(e, root);
    }
    --rt.buildingTemplate;
    rt.templates[name] = root;
    return root;
}

GameObject* Templates::Instantiate(const std::string& name, Transform* parent) {
    GameObject* root = Get(name);
    return root ? Engine::Instantiate(root, parent) : nullptr;
}

} // namespace Engine
