/*
 * Steers a pointer arrow towards a target, and also holds a target that completes on a trigger
 * entry. OnStart makes a fresh arrow and starts the Pointing loop, which calls PointOnce every
 * frame until Clean or a new start stops it. PointOnce picks the point to aim at, turns and fades
 * the arrow, and starts the next out-and-back move once the last one has ended. Completion is
 * reported at the start, so the arrow goes on pointing after it.
 */
#include "puzzle/tutorials/targets/GpsArrowTarget.h"

#include <algorithm>

#include "Engine/Collider2D.h"
#include "Engine/GameObject.h"

namespace Gameplay::Tutorials::Targets {

namespace {
// How far from the target the navigation mesh is searched.
constexpr float kSampleDistance = 10.0f;

float Distance(Engine::Vector3 a, Engine::Vector3 b) {
    return (a - b).Magnitude();
}
} // namespace

void GpsArrowTarget::OnStart() {
    TargetBase::OnStart();
    if (GpsArrow* old = _gpsArrow.Get()) Engine::Object::Destroy(old->GetGameObject());
    _gpsArrow = nullptr;
    if (GpsArrow* prefab = _gpsArrowPrefab.Get()) {
        Engine::GameObject* copy = Engine::Instantiate(prefab->GetGameObject(), _parent.Get());
        _gpsArrow = copy->GetComponent<GpsArrow>();
    }
    if (GpsArrow* arrow = _gpsArrow.Get())
        if (Engine::UI::Text* label = arrow->Text()) label->SetText(_text);
    // A second start must end the earlier loop, or two loops would drive the same arrow.
    StopPointing();
    _pointing = true;
    _arrowCor = StartCoroutine(Pointing(this));
    Complete();
}

Engine::Routine GpsArrowTarget::Pointing(GpsArrowTarget* self) {
    // Hidden until PointOnce has a direction, so the arrow is not seen in its prefab pose.
    if (GpsArrow* arrow = self->_gpsArrow.Get()) arrow->GetGameObject()->SetActive(false);
    const auto frame = std::make_shared<const Engine::WaitForFrames>(1);
    co_yield frame;
    for (;;) {
        self->PointOnce();
        co_yield frame;
    }
}

void GpsArrowTarget::PointOnce() {
    GpsArrow* arrow = _gpsArrow.Get();
    Engine::Transform* target = _targetTransform.Get();
    Engine::Transform* parent = _parent.Get();
    if (!arrow || !target || !parent) return;
    Engine::GameObject* view = arrow->GetGameObject();
    if (_useNavMesh) {
        const auto onMesh = Engine::NavMesh::SamplePosition(target->GetPosition(), kSampleDistance);
        _path =
            onMesh ? Engine::NavMesh::CalculatePath(parent->GetPosition(), *onMesh) : Engine::NavMeshPath{};
        // A usable path has at least its start and one more corner; with less there is no
        // direction to show, so the arrow hides until a later frame finds a path.
        if (_path->status == Engine::NavMeshPathStatus::PathInvalid || _path->corners.size() < 2) {
            view->SetActive(false);
            return;
        }
        // Corner 0 is the start of the path, so corner 1 is the next turn: the arrow leads round
        // obstacles, not straight at the target.
        _targetPosition = _path->corners[1];
    } else {
        _targetPosition = target->GetPosition();
    }
    Engine::Transform* at = view->GetTransform();
    const Engine::Vector3 from = at->GetPosition();
    // The height difference is dropped, so the arrow turns only about the vertical axis.
    at->SetRotation(
        Engine::Quaternion::LookRotation({_targetPosition.x - from.x, 0, _targetPosition.z - from.z}));
    // Keeps the arrow from running past the point it aims at: with _moveDistance.y at 2, a point
    // 1.5 away gives a reach of 1.5.
    const float reach = std::min(_moveDistance.y, Distance(parent->GetPosition(), _targetPosition));
    // Measured to the target itself, not to the next corner. With _hideDistance {1, 5}, a distance
    // of 6 gives alpha 1, 3.5 gives 0.5 and 1 gives 0.
    if (_isHidable)
        if (Engine::UI::CanvasGroup* group = arrow->CanvasGroup())
            group->alpha =
                (Distance(parent->GetPosition(), target->GetPosition()) - _hideDistance.x) / _hideDistance.y;
    view->SetActive(true);
    Engine::Transform* inner = arrow->Arrow();
    // A running move keeps the reach it began with; a new reach is used only once the sequence has
    // ended, and this restart is what makes the motion repeat.
    if (!inner || _moveTween.IsLive()) return;
    const float rest = _moveDistance.x;
    const float duration = _moveDuration;
    _moveTween = Engine::Tweens::NewSequence()
                     .Then(Engine::Tweens::MoveLocalAxis(inner, Engine::Axis::Z, reach, duration))
                     .Then(Engine::Tweens::MoveLocalAxis(inner, Engine::Axis::Z, rest, duration))
                     .BindTo(inner);
}

void GpsArrowTarget::StopPointing() {
    if (_pointing) StopCoroutine(_arrowCor);
    _pointing = false;
    _arrowCor = Engine::Coroutine();
}

void GpsArrowTarget::Clean() {
    StopPointing();
    _path.reset();
    _moveTween.Stop();
    if (GpsArrow* arrow = _gpsArrow.Get()) {
        if (Engine::Transform* inner = arrow->Arrow()) Engine::Tweens::StopAllOf(inner);
        Engine::Object::Destroy(arrow->GetGameObject());
    }
    _gpsArrow = nullptr;
}

void TriggerTarget::OnStart() {
    TargetBase::OnStart();
    _started = true;
}

void TriggerTarget::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!_started || !other) return;
    const int layer = other->GetGameObject()->GetLayer();
    // Adding the layer's bit leaves the mask unchanged only if the bit was in it. With mask 4,
    // layer 2 gives 4 and passes, while layer 3 gives 12 and is turned away.
    if ((_mask | (1 << (layer & 31))) != _mask) return;
    // Disarmed before completing, so further entries do nothing until the next OnStart.
    _started = false;
    Complete();
}

} // namespace Gameplay::Tutorials::Targets
