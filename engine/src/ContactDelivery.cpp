// Contact and trigger pairs after a step: what began and ended touching, and the callbacks
// that tell the objects of both sides, after the step, never inside it.
#include "PhysicsWorld2D.h"

#include <algorithm>

#include "BehaviourMessages.h"
#include "Engine/Application.h"

namespace Engine::detail {

namespace {
bool Quitting() {
    auto* app = Application::Current();
    return !app || app->HasQuit();
}
} // namespace

void PhysicsWorld2D::Poll() {
    FindTriggerPairs();
    ++_pollStep;
    // Nothing to walk when no solid contact began or ended touching (Box2D tells of every one,
    // a contact destroyed while touching included), and the trigger pairs and their filtering
    // are as they were.
    const bool filterChanged = _filterVersion != _filterSeen;
    _filterSeen = _filterVersion;
    if (!_overlapsChanged && !filterChanged && !_contactsChanged) return;
    _overlapsChanged = false;
    _contactsChanged = false;
    _found.clear();
    _foundPoints.clear();
    for (b2Contact* contact = _world.GetContactList(); contact; contact = contact->GetNext()) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) continue; // a contact from before a trigger flag changed
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        ColliderRec* ra = RecOf(fa);
        ColliderRec* rb = RecOf(fb);
        if (ra == rb) continue;
        bool swapped = ra->id > rb->id;
        if (swapped) std::swap(ra, rb);
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        b2Vec2 n = swapped ? -wm.normal : wm.normal;
        const int32 count = contact->GetManifold()->pointCount;
        _found.push_back({{ra->id, rb->id, false},
                          static_cast<uint32_t>(_found.size()),
                          ra->collider,
                          rb->collider,
                          static_cast<uint32_t>(_foundPoints.size()),
                          static_cast<uint32_t>(count)});
        for (int32 i = 0; i < count; ++i)
            _foundPoints.push_back({{wm.points[i].x, wm.points[i].y}, {n.x, n.y}});
    }
    // One entry per pair, the first found kept (a solid pair's points come from its first contact).
    std::sort(_found.begin(), _found.end(), [](const FoundPair& x, const FoundPair& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
    _found.erase(std::unique(_found.begin(), _found.end(),
                             [](const FoundPair& x, const FoundPair& y) { return x.key == y.key; }),
                 _found.end());

    // The touching pairs, the overlapping trigger pairs and the solid contacts are all sorted by
    // key: walk them side by side. Filtering is asked afresh each step, so layers and ignored
    // pairs changed since still count. Exits are raised before enters.
    auto unlink = [&](const PairKey& key) {
        for (int64_t id : {key.a, key.b})
            if (auto o = _colliders.find(id); o != _colliders.end()) std::erase(o->second.pairs, key);
    };
    _nextTouching.clear();
    _entering.clear();
    size_t t = 0, o = 0, f = 0;
    auto allowedOverlap = [&] {
        while (o < _overlaps.size() && !Allowed(*_overlaps[o].a, *_overlaps[o].b))
            ++o;
    };
    allowedOverlap();
    for (;;) {
        const bool fromOverlap =
            o < _overlaps.size() && (f == _found.size() || _overlaps[o].key < _found[f].key);
        const PairKey* next = fromOverlap ? &_overlaps[o].key : f < _found.size() ? &_found[f].key : nullptr;
        if (!next && t == _touching.size()) break;
        if (!next || (t < _touching.size() && _touching[t].first < *next)) {
            const auto& [key, state] = _touching[t++];
            unlink(key);
            if (state.entered)
                _pending.push_back({false, key, state.a, state.b, state.a->Cell(), state.b->Cell()});
            continue;
        }
        if (t < _touching.size() && _touching[t].first == *next) {
            _nextTouching.push_back(_touching[t++]);
        } else {
            FoundPair found =
                fromOverlap ? FoundPair{*next, 0, _overlaps[o].a->collider, _overlaps[o].b->collider, 0, 0}
                            : _found[f];
            _nextTouching.emplace_back(found.key, PairState{found.a, found.b, false});
            for (int64_t id : {found.key.a, found.key.b})
                if (auto c = _colliders.find(id); c != _colliders.end()) c->second.pairs.push_back(found.key);
            _entering.push_back(found);
        }
        if (fromOverlap) {
            ++o;
            allowedOverlap();
        } else {
            ++f;
        }
    }
    std::swap(_touching, _nextTouching);
    for (const FoundPair& found : _entering) {
        _pending.push_back({true, found.key, found.a, found.b, found.a->Cell(), found.b->Cell(),
                            static_cast<uint32_t>(_pendingPoints.size()), found.pointCount});
        _pendingPoints.insert(_pendingPoints.end(), _foundPoints.begin() + found.firstPoint,
                              _foundPoints.begin() + found.firstPoint + found.pointCount);
    }
}

PhysicsWorld2D::Touching::iterator PhysicsWorld2D::FindTouching(const PairKey& key) {
    auto it = std::lower_bound(_touching.begin(), _touching.end(), key,
                               [](const auto& entry, const PairKey& k) { return entry.first < k; });
    return it != _touching.end() && it->first == key ? it : _touching.end();
}

// ---------------------------------------------------------------- delivery

void PhysicsWorld2D::DeliverSide(Collider2D* receiver, Collider2D* other, bool trigger, bool enter,
                                 const ContactPoint2D* points, uint32_t count, bool flip) {
    // Only colliders still in the simulation hear about their contacts.
    if (!Rec(receiver) || !receiver->IsAlive() || !other->IsAlive()) return;
    DeliveryScope scope(*this);
    Delivery& d = *scope.buffers;
    GameObject* own = receiver->GetGameObject();
    Rigidbody2D* ownBody = AttachedRigidbody(receiver);
    BehaviourMessages::Receivers& receivers = d.receivers;
    receivers.clear();
    BehaviourMessages::Collect(own, receivers);
    if (ownBody && ownBody->GetGameObject() != own)
        BehaviourMessages::Collect(ownBody->GetGameObject(), receivers);
    Collision2D& collision = d.collision;
    collision.contacts.clear();
    if (!trigger) {
        collision.collider = other;
        collision.otherCollider = receiver;
        collision.rigidbody = AttachedRigidbody(other);
        collision.otherRigidbody = ownBody;
        collision.gameObject = other->GetGameObject();
        collision.contacts.assign(points, points + count);
        if (flip)
            for (auto& p : collision.contacts)
                p.normal = -p.normal;
    }
    for (auto& [cell, b] : receivers) {
        if (!cell->alive || !b->GetGameObject()->ActiveInHierarchy()) continue;
        if (trigger)
            enter ? BehaviourMessages::TriggerEnter(b, other) : BehaviourMessages::TriggerExit(b, other);
        else
            enter ? BehaviourMessages::CollisionEnter(b, collision)
                  : BehaviourMessages::CollisionExit(b, collision);
    }
    receivers.clear();
}

void PhysicsWorld2D::DeliverContacts() {
    DeliverRemovalExits();
    DeliveryScope scope(*this);
    Delivery& d = *scope.buffers;
    // The buffers trade places, so both keep what they have grown to.
    auto& events = d.events;
    auto& points = d.points;
    events.clear();
    points.clear();
    std::swap(events, _pending);
    std::swap(points, _pendingPoints);
    if (Quitting()) return;
    for (auto& e : events) {
        if (!e.cellA->alive || !e.cellB->alive) continue;
        if (e.enter) {
            // A callback before this one may already have parted the pair.
            auto it = FindTouching(e.key);
            if (it == _touching.end() || it->second.entered) continue;
            it->second.entered = true;
        }
        const ContactPoint2D* at = points.data() + e.firstPoint;
        ++_contactEventsDelivered;
        DeliverSide(e.a, e.b, e.key.trigger, e.enter, at, e.pointCount, true);
        if (!e.cellA->alive || !e.cellB->alive) continue;
        DeliverSide(e.b, e.a, e.key.trigger, e.enter, at, e.pointCount, false);
    }
    events.clear();
}

void PhysicsWorld2D::DeliverRemovalExits() {
    if (Quitting()) {
        _removalExits.clear();
        return;
    }
    while (!_removalExits.empty()) {
        DeliveryScope scope(*this);
        Delivery& d = *scope.buffers;
        auto& exits = d.exits;
        exits.clear();
        std::swap(exits, _removalExits);
        for (auto& e : exits) {
            if (!e.departedCell->alive || !e.receiverCell->alive) continue;
            DeliverSide(e.receiver, e.departed, e.trigger, false);
        }
        exits.clear();
    }
}

} // namespace Engine::detail
