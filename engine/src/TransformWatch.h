#pragma once

// Moved lists of transforms for the subsystems that mirror world placements. Private to engine/.

#include <memory>
#include <vector>

#include "Engine/Transform.h"

namespace Engine::detail {

// A watched transform joins its kind's list the first time its world placement or parent
// changes after the last drain (its own change or an ancestor's), and once when watched.
class TransformWatch {
public:
    enum Kind { Physics = 0, Visibility = 1 };
    static constexpr int kKinds = 2;

    static void Watch(Transform* t, Kind kind);
    // The transform may still be listed once more.
    static void Unwatch(Transform* t, Kind kind);
    // The transforms listed since the last drain, each once; they are fresh again after it.
    static void Drain(Kind kind, std::vector<Transform*>& out);
    // The watcher's own record of the transform, at hand when it drains the transform, so that
    // it looks nothing up; null when it keeps none. The watcher clears it before freeing it.
    static void SetRecord(Transform* t, Kind kind, void* record) { t->_watchRecord[kind] = record; }
    static void* Record(const Transform* t, Kind kind) { return t->_watchRecord[kind]; }
    // Watches the transform with this record unless the record already holds it (held: the cell
    // of the transform the record belongs to). A record kept by address may have been left by an
    // object that lived there before and is gone: it is the new transform's now.
    static void Adopt(Transform* t, Kind kind, void* record, std::shared_ptr<ObjectCell>& held) {
        if (held == t->Cell()) return;
        Watch(t, kind);
        SetRecord(t, kind, record);
        held = t->Cell();
    }
    // Clears the record of the transform behind the cell if the transform still exists.
    static void ClearRecord(const std::shared_ptr<ObjectCell>& transform, Kind kind) {
        if (transform && transform->object)
            SetRecord(static_cast<Transform*>(transform->object), kind, nullptr);
    }
};

} // namespace Engine::detail
