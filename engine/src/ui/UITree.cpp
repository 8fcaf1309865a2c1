#include "UITree.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Scene.h"
#include "Engine/Screen.h"
#include "Engine/Time.h"
#include "Engine/UI/Layout.h"
#include "Engine/UI/Mask.h"

namespace Engine::UI::detail {

namespace {

template <class F> void ForEachRoot(F&& f) {
    std::vector<Scene> scenes;
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
        scenes.push_back(SceneManager::GetSceneAt(i));
    scenes.push_back(SceneManager::PersistentScene());
    for (const auto& scene : scenes)
        for (auto* root : scene.GetRootGameObjects())
            f(root);
}

bool Enabled(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return c->IsAlive() && (!b || b->IsEnabled());
}

void FindCanvases(GameObject* object, bool underCanvas, bool onlyRoots, std::vector<Canvas*>& out) {
    if (!object->IsAlive() || !object->ActiveSelf()) return;
    if (auto* canvas = object->GetComponent<Canvas>()) {
        // A disabled canvas hides its whole tree, nested canvases included.
        if (!canvas->IsEnabled()) return;
        if (!underCanvas || (!onlyRoots && canvas->overrideSorting)) out.push_back(canvas);
        underCanvas = true;
    }
    auto children = object->GetTransform()->Children();
    for (auto* child : children)
        FindCanvases(child->GetGameObject(), underCanvas, onlyRoots, out);
}

std::vector<Canvas*> Canvases(bool onlyRoots) {
    std::vector<Canvas*> out;
    ForEachRoot([&](GameObject* root) { FindCanvases(root, false, onlyRoots, out); });
    return out;
}

void WalkNode(GameObject* object, bool isRoot, GroupState group, const ClipState& clip,
              const std::function<void(const VisitedGraphic&)>& visit) {
    if (!object->IsAlive() || !object->ActiveSelf()) return;
    if (!isRoot)
        if (auto* canvas = object->GetComponent<Canvas>();
            canvas && (!canvas->IsEnabled() || canvas->overrideSorting))
            return;
    group = CanvasGroup::Apply(object, group);
    Mask* mask = nullptr;
    for (auto* m : object->GetComponents<Mask>())
        if (m->IsEnabled()) mask = m;
    for (auto* g : object->GetComponents<Graphic>()) {
        if (!g->IsEnabled()) continue;
        visit({g, group, &clip, mask && !mask->showMaskGraphic});
    }
    ClipState below = clip;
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
    auto* rect = dynamic_cast<RectTransform*>(object->GetTransform());
    if (rect) {
        for (auto* m : object->GetComponents<RectMask2D>())
            if (m->IsEnabled()) clipTo(RectTransformUtility::ScreenRect(rect));
        if (mask && object->GetComponent<Graphic>()) {
            if (mask->inverted)
                below.holes.push_back(RectTransformUtility::ScreenRect(rect));
            else
                clipTo(RectTransformUtility::ScreenRect(rect));
        }
    }
    if (below.empty) return;
    auto children = object->GetTransform()->Children();
    for (auto* child : children)
        WalkNode(child->GetGameObject(), false, group, below, visit);
}

void CalculatePass(RectTransform* rect, int axis) {
    GameObject* object = rect->GetGameObject();
    if (!object->IsAlive() || !object->ActiveSelf()) return;
    auto children = rect->Children();
    for (auto* child : children)
        if (auto* r = dynamic_cast<RectTransform*>(child)) CalculatePass(r, axis);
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
    std::vector<ILayoutController*> controllers;
    for (const auto& slot : object->ComponentSlots()) {
        auto* controller = dynamic_cast<ILayoutController*>(slot.component.get());
        if (controller && Enabled(slot.component.get())) controllers.push_back(controller);
    }
    // Self controllers first: a group places its children inside the size its fitter set.
    std::stable_partition(controllers.begin(), controllers.end(), [](ILayoutController* c) {
        return dynamic_cast<ILayoutSelfController*>(c) != nullptr;
    });
    for (auto* c : controllers) {
        if (axis == 0)
            c->SetLayoutHorizontal();
        else
            c->SetLayoutVertical();
    }
    auto children = rect->Children();
    for (auto* child : children)
        if (auto* r = dynamic_cast<RectTransform*>(child)) ControlPass(r, axis);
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

void CanvasUpdate::JoinFrame() {
    if (Application::Current()) Application::Subsystem<CanvasFrame>();
}

void CanvasUpdate::NoteDrawn() {
    if (auto* frame = Application::FindSubsystem<CanvasFrame>()) frame->drawnFrame = Time::FrameCount();
}

std::vector<Canvas*> RootCanvases() {
    return Canvases(true);
}

std::vector<Canvas*> SortedCanvases() {
    auto canvases = Canvases(false);
    std::vector<std::pair<int, Canvas*>> keyed;
    keyed.reserve(canvases.size());
    for (auto* c : canvases)
        keyed.emplace_back(c->GetSortingOrder(), c);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        canvases[i] = keyed[i].second;
    return canvases;
}

bool ClipState::Contains(Vector2 point) const {
    if (empty) return false;
    if (clip && !clip->Contains(point)) return false;
    for (const auto& hole : holes)
        if (hole.Contains(point)) return false;
    return true;
}

void WalkCanvas(Canvas* canvas, const std::function<void(const VisitedGraphic&)>& visit) {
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
    rect->SetRotation(Quaternion::Identity());
    Vector3 parentScale = rect->GetParent() ? rect->GetParent()->GetLossyScale() : Vector3::One();
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    rect->SetLocalScale({div(scale, parentScale.x), div(scale, parentScale.y), div(1, parentScale.z)});
    rect->SetPosition({width * 0.5f, height * 0.5f, 0});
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
        for (auto* b : object->GetComponents<UIBehaviour>())
            if (b->IsActiveAndEnabled()) {
                try {
                    b->OnRectTransformDimensionsChange();
                } catch (const std::exception& e) {
                    Debug::LogException(e, b);
                }
            }
    }
    root->_reportedSize = size;
    auto children = root->Children();
    for (auto* child : children)
        if (auto* r = dynamic_cast<RectTransform*>(child)) ReportSizes(r);
}

void CanvasUpdate::Update() {
    auto roots = RootCanvases();
    for (auto* canvas : roots)
        DriveRoot(canvas);
    for (auto* canvas : roots)
        RebuildLayout(canvas->GetRectTransform());
    for (auto* canvas : roots)
        if (canvas->IsAlive()) ReportSizes(canvas->GetRectTransform());
}

} // namespace Engine::UI::detail
