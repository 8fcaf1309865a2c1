// The trigger search: which trigger pairs overlap after a step, looked for around what moved.
#include "PhysicsWorld2D.h"

#include <algorithm>
#include <iterator>

#include "ShapeOverlap.h"

namespace Engine::detail {

void PhysicsWorld2D::MarkMoved(ColliderRec& c) {
    if (c.movedAt == _pollStep) return;
    c.movedAt = _pollStep;
    _movedColliders.emplace_back(c.id, &c);
}

void PhysicsWorld2D::MarkMoved(BodyRec& b) {
    for (ColliderRec* c : b.colliders)
        MarkMoved(*c);
}

void ShapeGrid::Build() {
    _linear = false;
    _unsorted.clear();
    _oversized.clear();
    for (size_t i = 0; i < _items.size(); ++i) {
        const b2AABB& box = _items[i].box;
        if (Cells(box) > kMaxCells) {
            _oversized.push_back(static_cast<int32>(i));
            continue;
        }
        for (int32 ix = CellOf(box.lowerBound.x); ix <= CellOf(box.upperBound.x); ++ix)
            for (int32 iy = CellOf(box.lowerBound.y); iy <= CellOf(box.upperBound.y); ++iy)
                _unsorted.push_back({box, ix, iy, static_cast<int32>(i)});
    }
    size_t slots = 16;
    while (slots < 2 * _unsorted.size())
        slots *= 2;
    // Counted, summed and placed: each slot's entries end up side by side.
    _slotStart.assign(slots + 1, 0);
    for (const Entry& e : _unsorted)
        ++_slotStart[Slot(e.ix, e.iy) + 1];
    for (size_t i = 1; i <= slots; ++i)
        _slotStart[i] += _slotStart[i - 1];
    _entries.resize(_unsorted.size());
    _fill.assign(_slotStart.begin(), _slotStart.end() - 1);
    for (const Entry& e : _unsorted)
        _entries[_fill[Slot(e.ix, e.iy)]++] = e;
    _built = true;
}

void PhysicsWorld2D::FindTriggerPairs() {
    // A pair's overlap can only change when one side moved, changed shape, body or trigger flag:
    // the others keep last step's answer, and only the moved colliders look around them.
    if (_movedColliders.empty() && _removedColliders.empty()) return;
    _overlapsChanged = true;
    _nextOverlaps.clear();
    for (const Overlap& o : _overlaps) {
        if (!_removedColliders.empty() &&
            (_removedColliders.count(o.key.a) || _removedColliders.count(o.key.b)))
            continue;
        if (o.a->movedAt == _pollStep || o.b->movedAt == _pollStep) continue;
        _nextOverlaps.push_back(o);
    }
    const size_t carried = _nextOverlaps.size();

    // Box2D's box of the shape over its last move holds it where it is now; it grows a little so
    // that shapes Box2D counts as touching are never cut off by it.
    auto boxOf = [](const b2Fixture* f, int32 child) {
        b2AABB box = f->GetAABB(child);
        box.lowerBound -= b2Vec2(1e-3f, 1e-3f);
        box.upperBound += b2Vec2(1e-3f, 1e-3f);
        return box;
    };
    // Static shapes come from every body, moving ones only from the bodies that may move (the
    // step listed them before it ran).
    auto addShapes = [&](std::array<ShapeGrid, 2>& grids, bool wantStatic) {
        for (ShapeGrid& grid : grids)
            grid.Clear();
        for (BodyRec* b : wantStatic ? _bodyList.Items() : _steppedBodies) {
            if (!b || !b->body || !b->body->IsEnabled() ||
                (b->body->GetType() == b2_staticBody) != wantStatic)
                continue;
            for (ColliderRec* c : b->colliders)
                for (b2Fixture* f : c->fixtures)
                    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                        grids[f->IsSensor() ? 1 : 0].Add({c, i, boxOf(f, i), b, f->IsSensor(), f->GetShape(),
                                                          b->body->GetTransform(), c->id});
                    }
        }
    };
    if (_staticShapesStale) {
        addShapes(_staticShapes, true);
        for (ShapeGrid& grid : _staticShapes)
            grid.Build();
        _staticShapesStale = false;
    }
    addShapes(_movingShapes, false);
    // The moving shapes are made again for this poll only: when few moved, their looks walk
    // the shapes rather than pay for cells first.
    const size_t moving = _movingShapes[0].Size() + _movingShapes[1].Size();
    for (ShapeGrid& grid : _movingShapes)
        if (_movedColliders.size() * moving <= 4096)
            grid.BuildForFewQueries();
        else
            grid.Build();

    // Each moved piece is tested exactly against the shapes whose boxes reach it: static ones
    // only from a body that is not static itself, as Box2D pairs them.
    for (auto [id, listed] : _movedColliders) {
        // A record removed since may have been made again elsewhere.
        ColliderRec* c = !_removedColliders.empty() && _removedColliders.count(id) ? Rec(id) : listed;
        if (!c || c->movedAt != _pollStep || !c->body || !c->body->body || !c->body->body->IsEnabled())
            continue;
        c->movedAt = _pollStep - 1; // an id listed twice is looked at once
        b2Body* body = c->body->body;
        const b2Transform xf = body->GetTransform();
        for (b2Fixture* f : c->fixtures)
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                const bool sensor = f->IsSensor();
                const b2Shape* shape = f->GetShape();
                const b2AABB box = boxOf(f, i);
                auto visit = [&](const ShapeGrid::Item& other) {
                    if (other.body == c->body || (!sensor && !other.sensor)) return;
                    if (!ShapesOverlap(shape, i, other.shape, other.child, xf, other.xf)) return;
                    bool first = c->id < other.id;
                    _nextOverlaps.push_back(
                        {PairKey{first ? c->id : other.id, first ? other.id : c->id, true},
                         first ? c : other.rec, first ? other.rec : c});
                };
                for (size_t kind = sensor ? 0 : 1; kind < 2; ++kind) {
                    if (body->GetType() != b2_staticBody) _staticShapes[kind].Query(box, visit);
                    _movingShapes[kind].Query(box, visit);
                }
            }
    }
    _movedColliders.clear();
    _removedColliders.clear();
    // The carried ones are in order already: only what the moved ones found needs sorting.
    auto byKey = [](const Overlap& x, const Overlap& y) { return x.key < y.key; };
    auto found = _nextOverlaps.begin() + static_cast<std::ptrdiff_t>(carried);
    std::sort(found, _nextOverlaps.end(), byKey);
    // Merged into last step's list, which keeps its capacity: an in-place merge takes a
    // buffer from the heap at every step.
    _overlaps.clear();
    std::merge(_nextOverlaps.begin(), found, found, _nextOverlaps.end(), std::back_inserter(_overlaps),
               byKey);
    _overlaps.erase(std::unique(_overlaps.begin(), _overlaps.end(),
                                [](const Overlap& x, const Overlap& y) { return x.key == y.key; }),
                    _overlaps.end());
}

} // namespace Engine::detail
