/*
 * Shows a counter for each configured kind and plays bursts of icons when the resource store
 * reports an addition. Awake empties the counter parent, OnEnable subscribes, and Start loads the
 * store, whose events then make TryGetElement create the counters. AddRoutine takes icons from a
 * pool, animates them and gives them back once the whole burst has ended. A subtraction just
 * refreshes and pulses the counter.
 */
#include "puzzle/resources/ResourceView.h"

#include <cmath>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Random.h"
#include "puzzle/resources/ResourceHandler.h"

namespace Gameplay {

void ResourceView::Awake() {
    // Children already under the parent are not in the element map, so TryGetElement would create
    // second counters beside them.
    if (_resourceViewElementParent)
        for (auto* child : _resourceViewElementParent->Children())
            Engine::Object::Destroy(child->GetGameObject());
    _resourceViewElements.clear();
}

void ResourceView::OnEnable() {
    ResourceHandler::OnValueAdded.Add({this, &ResourceView::AddResourceCount});
    ResourceHandler::OnValueSet.Add({this, &ResourceView::SetResourceCount});
    ResourceHandler::OnValueSubtracted.Add({this, &ResourceView::SubtractResource});
}

void ResourceView::OnDisable() {
    // Each removal names the same object and method pair as OnEnable, so disabling and enabling
    // again does not double the handlers.
    ResourceHandler::OnValueAdded.Remove({this, &ResourceView::AddResourceCount});
    ResourceHandler::OnValueSet.Remove({this, &ResourceView::SetResourceCount});
    ResourceHandler::OnValueSubtracted.Remove({this, &ResourceView::SubtractResource});
}

void ResourceView::Start() {
    // Must follow the subscription in OnEnable: the load raises OnValueSet for each kind, and that
    // is what fills the bar at start.
    ResourceHandler::LoadAllData();
}

ResourceViewElement* ResourceView::TryGetElement(ResourceType type) {
    const ResourceData* data = nullptr;
    // Null entries are skipped, and the first match wins if a kind is listed twice.
    for (const auto& entry : _showResourceData)
        if (entry && entry->Type() == type) {
            data = entry.get();
            break;
        }
    if (data == nullptr) return nullptr;
    // A counter destroyed in the meantime leaves an empty reference, which fails this test and is
    // replaced below.
    if (auto it = _resourceViewElements.find(data); it != _resourceViewElements.end() && it->second)
        return it->second.Get();
    auto prefab = _resourceViewElementPrefabMap.find(type);
    if (prefab == _resourceViewElementPrefabMap.end() || !prefab->second) {
        Engine::Debug::LogWarning("[ResourceView] No counter template for " + ToString(type));
        return nullptr;
    }
    auto* element = Engine::Instantiate(prefab->second.Get(), _resourceViewElementParent.Get());
    element->GetGameObject()->SetName(ToString(type) + " View Element");
    _resourceViewElements[data] = element;
    return element;
}

int ResourceView::FlyCount(int value) const {
    // A non-positive amount per icon would give no finite count: nothing flies.
    if (_minAddedValueAtOneTime <= 0 || value <= 0) return 0;
    // Rounds up so that a small amount still flies one icon. With 10 per icon, 25 gives 3 icons,
    // while 200 gives 20 and is cut to a _maxSpawnCount of 15.
    const double icons = std::ceil(static_cast<double>(value) / static_cast<double>(_minAddedValueAtOneTime));
    return static_cast<int>(std::min<double>(icons, _maxSpawnCount));
}

void ResourceView::SetResourceCount(ResourceType type, int) {
    // The value is not needed: a counter reads its own count from the store, so making sure that
    // it exists is enough.
    TryGetElement(type);
}

void ResourceView::SubtractResource(ResourceType type, int) {
    if (auto* element = TryGetElement(type)) element->SubtractResource();
}

void ResourceView::AddResourceCount(ResourceType type, int value, Engine::Vector3 screenPosition, bool fly) {
    if (auto* element = TryGetElement(type)) StartCoroutine(AddRoutine(element, value, screenPosition, fly));
}

Engine::UI::Image* ResourceView::TakeIcon() {
    // Pooled icons may have been destroyed while idle; those are dropped until a live one turns up
    // or the pool is empty.
    while (!_flyResources.empty()) {
        auto icon = _flyResources.back();
        _flyResources.pop_back();
        if (icon) return icon.Get();
    }
    if (!_resourceViewPrefab) return nullptr;
    auto* icon = Engine::Instantiate(_resourceViewPrefab.Get(), _resourceParent.Get());
    // Stays hidden until AddRoutine has set its sprite, scale and position.
    icon->GetGameObject()->SetActive(false);
    icon->GetTransform()->SetLocalPosition({});
    return icon;
}

Engine::Routine ResourceView::AddRoutine(Engine::Ref<ResourceViewElement> element, int value,
                                         Engine::Vector3 screenPosition, bool fly) {
    // Forced, so that an auto-hiding counter with a count of 0 is visible when the icons appear.
    if (element) element->SetCanvasShow(true);
    // OnValueAdded is raised before the count is written. Yielding lets the addition finish, so
    // the counter reads the new count afterwards; the counter may be gone by then, hence the
    // check.
    co_yield nullptr;
    if (!element) co_return;
    if (!_resourceFly || !fly) {
        element->AddResource();
        co_return;
    }
    const int icons = FlyCount(value);
    if (icons == 0) co_return;
    auto master = Engine::Tweens::NewSequence().BindTo(this);
    // Shared, because the completion callback needs the list after this coroutine has ended.
    auto used = std::make_shared<std::vector<Engine::Ref<Engine::UI::Image>>>();
    const auto sprite = element->_resourceData ? element->_resourceData->ResourceIcon() : nullptr;
    for (int i = 0; i < icons; ++i) {
        auto* icon = TakeIcon();
        if (icon == nullptr) break;
        auto* transform = icon->GetTransform();
        icon->SetSprite(sprite);
        // A reused icon may still be running the scale-out of an earlier burst, which would work
        // against the new scale-in.
        Engine::Tweens::StopAllOf(transform);
        used->push_back(icon);
        transform->SetLocalScale(Engine::Vector3::Zero());

        float rx = 0, ry = 0;
        Engine::Random::InsideUnitCircle(rx, ry);
        // A zero position, the default of AddResource, means that no origin was given, so icons
        // scatter around their parent. Otherwise they scatter around the given point: with a
        // radius of 100, a random (0.5, -0.2) shifts an icon by (50, -20).
        if (screenPosition.SqrMagnitude() < 1e-10f) {
            transform->SetLocalPosition({rx * _randomRadius, ry * _randomRadius, 0});
        } else {
            transform->SetPosition({screenPosition.x + rx * _randomRadius,
                                    screenPosition.y + ry * _randomRadius, screenPosition.z});
        }
        icon->GetGameObject()->SetActive(true);

        // The first icon starts at once; the others draw separate delays that are not added up.
        const float delay = i == 0 ? 0.0f : Engine::Random::Range(0.1f, 0.25f);
        Engine::Ref<Engine::UI::Image> iconRef = icon;
        auto parent = _resourceParent;
        // Sequences do not nest: the icon's scale-in is the master's step, its delay kept.
        auto sequence = Engine::Tweens::Scale(transform, Engine::Vector3::One(), 0.2f)
                            .Curve(Engine::Easing::OutCirc)
                            .StartAfter(delay);
        // The callbacks hold references that they test before use, since the icon or the counter
        // can be destroyed while the tween runs.
        sequence.WhenDone([iconRef, parent, element] {
            if (iconRef) {
                auto* t = iconRef->GetTransform();
                Engine::Tweens::Scale(t, Engine::Vector3::Zero(), 0.2f)
                    .Curve(Engine::Easing::InCirc)
                    .WhenDone([iconRef, parent] {
                        if (!iconRef) return;
                        iconRef->GetGameObject()->SetActive(false);
                        iconRef->GetTransform()->SetParent(parent.Get(), false);
                    });
            }
            // Runs once per icon, so a burst of 3 icons pulses the counter 3 times.
            if (element) element->AddResource();
        });
        master.With(sequence);
        _flySequence = sequence;
    }
    // Icons return to the pool together at the end, so TakeIcon cannot hand out one that this
    // burst is still scaling in.
    master.WhenDone([this, used] {
        for (auto& icon : *used) {
            if (!icon) continue;
            icon->GetGameObject()->SetActive(false);
            icon->GetTransform()->SetLocalPosition({});
            _flyResources.push_back(icon);
        }
    });
}

} // namespace Gameplay
