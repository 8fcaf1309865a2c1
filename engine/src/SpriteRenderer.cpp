#include "Engine/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

#include "BehaviourMessages.h"
#include "Engine/Application.h"
#include "Engine/Camera.h"
#include "Engine/GameObject.h"
#include "Engine/Transform.h"
#include "TransformWatch.h"

namespace Engine {

namespace detail {

// The per-Application list of renderers and the once-a-frame view test.
class VisibilityCheck {
public:
    VisibilityCheck() {
        Application::Current()->AddHook(FrameHook::Render, [this] { Run(); });
    }

    void Add(SpriteRenderer* r) {
        const int64_t id = r->GetInstanceID();
        Changed(r);
        auto at = Find(id);
        if (at != _renderers.end() && at->id == id) {
            if (!at->r) {
                *at = Entry{};
                at->id = id;
                at->r = r;
                Watch(r);
            }
            return;
        }
        Entry e;
        e.id = id;
        e.r = r;
        _renderers.insert(at, e);
        Watch(r);
    }
    void Remove(SpriteRenderer* r) {
        // A hole until the next run: removal may come from inside a callback of that run.
        auto at = Find(r->GetInstanceID());
        if (at == _renderers.end() || at->id != r->GetInstanceID() || !at->r) return;
        at->r = nullptr;
        _holes = true;
        if (auto w = _watched.find(r->GetGameObject()); w != _watched.end()) {
            std::erase(w->second.renderers, r);
            if (w->second.renderers.empty()) {
                TransformWatch::ClearRecord(w->second.transform, TransformWatch::Visibility);
                _watched.erase(w);
            }
        }
    }
    // Looked at in the next run whatever else moved: its size or enabled flag changed.
    void Changed(const SpriteRenderer* r) { _pending.push_back(r->GetInstanceID()); }

private:
    // The camera's frame, read once a run rather than for every sprite.
    struct Frame {
        Vector3 origin;
        Quaternion inverse;
        bool turned = false; // an unturned camera's frame is only moved: no rotation to apply
        float halfWidth = 0, halfHeight = 0;
    };
    static Frame FrameOf(const Camera& camera) {
        const Transform* t = camera.GetTransform();
        Frame f;
        f.origin = t->GetPosition();
        f.inverse = t->GetRotation().Inverse();
        f.turned = !(f.inverse.x == 0 && f.inverse.y == 0 && f.inverse.z == 0 && f.inverse.w == 1);
        f.halfHeight = camera.GetOrthographicSize();
        f.halfWidth = f.halfHeight * camera.GetAspect();
        return f;
    }

    static bool InView(const Frame& frame, const Bounds& bounds) {
        // The box's corners in the camera's frame, against the view's half extents.
        Vector3 lo = bounds.Min(), hi = bounds.Max();
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
        if (!frame.turned) {
            minX = lo.x - frame.origin.x, maxX = hi.x - frame.origin.x;
            minY = lo.y - frame.origin.y, maxY = hi.y - frame.origin.y;
        } else {
            for (int i = 0; i < 4; ++i) {
                Vector3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, bounds.center.z);
                Vector3 local = frame.inverse * (corner - frame.origin);
                minX = i ? std::min(minX, local.x) : local.x;
                maxX = i ? std::max(maxX, local.x) : local.x;
                minY = i ? std::min(minY, local.y) : local.y;
                maxY = i ? std::max(maxY, local.y) : local.y;
            }
        }
        return maxX >= -frame.halfWidth && minX <= frame.halfWidth && maxY >= -frame.halfHeight &&
               minY <= frame.halfHeight;
    }

    // What a view test depends on besides the sprite itself.
    struct View {
        int64_t camera = 0;
        uint64_t version = 0;
        float size = 0, aspect = 0;
        bool operator==(const View&) const = default;
    };
    struct Entry {
        int64_t id = 0;
        SpriteRenderer* r = nullptr; // null: removed
        bool known = false;          // inView holds for the view and placement below
        bool inView = false;
        uint64_t version = 0;
        Vector2 size;
        View view;
    };

    // Only a sprite whose placement, size or the camera changed is tested again.
    // The frame is read on the first sprite that needs a test, as most runs test none.
    static bool InViewCached(const Camera& camera, std::optional<Frame>& frame, const View& view, Entry& e) {
        uint64_t version = e.r->GetTransform()->WorldVersion();
        Vector2 size = e.r->GetSize();
        if (e.known && e.version == version && e.size == size && e.view == view) return e.inView;
        if (!frame) frame = FrameOf(camera);
        e.inView = InView(*frame, e.r->GetBounds());
        e.known = true;
        e.version = version;
        e.size = size;
        e.view = view;
        return e.inView;
    }

    void Watch(SpriteRenderer* r) {
        auto& w = _watched[r->GetGameObject()];
        TransformWatch::Adopt(r->GetTransform(), TransformWatch::Visibility, &w, w.transform);
        w.renderers.push_back(r);
    }

    void Run() {
        Camera* camera = Camera::Main();
        View view;
        std::optional<Frame> frame;
        if (camera)
            view = {camera->GetInstanceID(), camera->GetTransform()->WorldVersion(),
                    camera->GetOrthographicSize(), camera->GetAspect()};
        if (_holes) std::erase_if(_renderers, [](const Entry& e) { return !e.r; });
        _holes = false;
        TransformWatch::Drain(TransformWatch::Visibility, _moved);
        std::vector<std::pair<std::shared_ptr<ObjectCell>, SpriteRenderer*>> changed;
        auto check = [&](Entry& e) {
            SpriteRenderer* r = e.r;
            if (!r) return;
            bool active = r->GetGameObject()->ActiveInHierarchy();
            bool visible = camera && active && r->IsEnabled() && InViewCached(*camera, frame, view, e);
            if (visible == r->_visible) return;
            r->_visible = visible;
            // An inactive object hears nothing; it counts as unseen until it is back.
            if (active) changed.emplace_back(r->Cell(), r);
        };
        // A sprite whose placement, size and enabled flag stayed, under the same view and
        // active flags, keeps its answer: only the others are looked at, in id order.
        const uint64_t hierarchy = GameObject::HierarchyEpoch();
        if (!_seenAny || view != _seenView || hierarchy != _seenHierarchy) {
            _seenAny = true;
            _seenView = view;
            _seenHierarchy = hierarchy;
            _pending.clear();
            for (Entry& e : _renderers)
                check(e);
        } else {
            for (Transform* t : _moved)
                if (const auto* w =
                        static_cast<const Watched*>(TransformWatch::Record(t, TransformWatch::Visibility)))
                    for (SpriteRenderer* r : w->renderers)
                        _pending.push_back(r->GetInstanceID());
            std::sort(_pending.begin(), _pending.end());
            _pending.erase(std::unique(_pending.begin(), _pending.end()), _pending.end());
            std::vector<int64_t> ids;
            ids.swap(_pending);
            for (int64_t id : ids)
                if (auto at = Find(id); at != _renderers.end() && at->id == id) check(*at);
            ids.clear();
            if (_pending.empty()) _pending.swap(ids); // keeps its capacity
        }
        for (auto& [cell, r] : changed) {
            if (!cell->alive) continue;
            BehaviourMessages::Receivers receivers;
            BehaviourMessages::Collect(r->GetGameObject(), receivers);
            bool visible = r->_visible;
            for (auto& [bcell, b] : receivers) {
                if (!bcell->alive) continue;
                if (visible)
                    BehaviourMessages::BecameVisible(b);
                else
                    BehaviourMessages::BecameInvisible(b);
            }
        }
    }

    std::vector<Entry>::iterator Find(int64_t id) {
        return std::lower_bound(_renderers.begin(), _renderers.end(), id,
                                [](const Entry& e, int64_t key) { return e.id < key; });
    }

    std::vector<Entry> _renderers; // creation (id) order
    bool _holes = false;
    struct Watched {
        std::vector<SpriteRenderer*> renderers;
        std::shared_ptr<ObjectCell> transform; // the object's, which holds a pointer to this record
    };
    std::unordered_map<const GameObject*, Watched> _watched;
    std::vector<Transform*> _moved;
    std::vector<int64_t> _pending;
    bool _seenAny = false;
    View _seenView;
    uint64_t _seenHierarchy = 0;
};

} // namespace detail

Bounds SpriteRenderer::GetBounds() const {
    // The box around the placed rectangle: its centre, and each axis's reach from the sizes
    // the rectangle's sides take along it.
    const Matrix4x4 m = GetTransform()->LocalToWorldMatrix();
    const float hx = std::fabs(0.5f * _size.x), hy = std::fabs(0.5f * _size.y);
    const Vector3 center(m.At(0, 3), m.At(1, 3), m.At(2, 3));
    const Vector3 reach(std::fabs(m.At(0, 0)) * hx + std::fabs(m.At(0, 1)) * hy,
                        std::fabs(m.At(1, 0)) * hx + std::fabs(m.At(1, 1)) * hy,
                        std::fabs(m.At(2, 0)) * hx + std::fabs(m.At(2, 1)) * hy);
    return {center, reach * 2.0f};
}

void SpriteRenderer::Awake() {
    _visible = false; // a copy starts unseen too
    Application::Subsystem<detail::VisibilityCheck>().Add(this);
}

void SpriteRenderer::SetSize(Vector2 size) {
    if (size == _size) return;
    _size = size;
    if (auto* check = Application::FindSubsystem<detail::VisibilityCheck>()) check->Changed(this);
}

void SpriteRenderer::OnEnable() {
    if (auto* check = Application::FindSubsystem<detail::VisibilityCheck>()) check->Changed(this);
}

void SpriteRenderer::OnDisable() {
    if (auto* check = Application::FindSubsystem<detail::VisibilityCheck>()) check->Changed(this);
}

void SpriteRenderer::OnDestroy() {
    if (auto* check = Application::FindSubsystem<detail::VisibilityCheck>()) check->Remove(this);
}

} // namespace Engine
