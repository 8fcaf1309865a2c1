#pragma once

// Shared by the UI suites: a started Application on a 1000x2000 screen and builders of canvas trees.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/UI/UI.h"
#include "engine/EngineTesting.h"

namespace UITesting {

using namespace Engine;
using namespace Engine::UI;

constexpr float kScreenWidth = 1000;
constexpr float kScreenHeight = 2000;

class UITest : public EngineTesting::EngineTest {
protected:
    UITest() {
        Screen::SetSize(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
        app->Start();
    }

    void Frame() { app->Step(0.02f); }

    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0,
                       Transform* parent = nullptr) {
        auto* canvas = CreateUIObject(name, parent)->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }

    // A rectangle anchored at its parent's bottom left with its pivot there too, so
    // (x, y, w, h) is where it sits in its parent's rectangle (on a root canvas: the screen).
    RectTransform* MakeRect(const std::string& name, Transform* parent, Rect r) {
        auto* rect = RequireRectTransform(CreateUIObject(name, parent));
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({r.x, r.y});
        rect->SetSizeDelta({r.width, r.height});
        return rect;
    }
    Image* MakeImage(const std::string& name, Transform* parent, Rect r) {
        return MakeRect(name, parent, r)->GetGameObject()->AddComponent<Image>();
    }
    Button* MakeButton(const std::string& name, Transform* parent, Rect r) {
        MakeImage(name, parent, r);
        return parent->Find(name)->GetGameObject()->AddComponent<Button>();
    }
    EventSystem* MakeEventSystem() { return GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

    // A press and a release one frame apart.
    void Tap(float x, float y) {
        Input::InjectPointerDown(x, y);
        Frame();
        Input::InjectPointerUp(x, y);
        Frame();
    }
    // Press, then move in steps (one frame each), then release where it ended.
    void Drag(Vector2 from, const std::vector<Vector2>& through) {
        Input::InjectPointerDown(from.x, from.y);
        Frame();
        Vector2 at = from;
        for (auto p : through) {
            Input::InjectPointerMove(p.x, p.y);
            Frame();
            at = p;
        }
        Input::InjectPointerUp(at.x, at.y);
        Frame();
    }
};

// Screen rectangle of a rectangle's world corners.
// A press and release at the centre of the object's screen rectangle, as a player taps it, with
// `frames` run after each.
template <class Frames> void TapCentreOf(GameObject* object, Frames frames) {
    ASSERT_NE(object, nullptr);
    const Rect r = RectTransformUtility::ScreenRect(RequireRectTransform(object));
    const float x = r.x + r.width / 2, y = r.y + r.height / 2;
    Input::InjectPointerDown(x, y);
    frames();
    Input::InjectPointerUp(x, y);
    frames();
}

inline Rect WorldRect(const RectTransform* rect) {
    return RectTransformUtility::ScreenRect(rect);
}

inline void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// Every label shown under `sheet` lies inside it, fits its box and overlaps no other label (a
// button's label lies on its button: labels are compared with labels only); gives how many
// labels it checked.
inline size_t ExpectLegible(RectTransform* sheet) {
    const Rect area = RectTransformUtility::ScreenRect(sheet);
    std::vector<std::pair<std::string, Rect>> boxes;
    for (auto* text : sheet->GetGameObject()->GetComponentsInChildren<Text>()) {
        if (text->GetText().empty()) continue;
        const std::string name = text->GetGameObject()->GetName() + " \"" + text->GetText() + "\"";
        const TextBlock block = text->GetBlock();
        const Rect own = text->GetRectTransform()->GetRect();
        EXPECT_LE(block.width, own.width + 0.5f) << name;
        EXPECT_LE(block.height, own.height + 0.5f) << name;
        const Rect box = RectTransformUtility::ScreenRect(text->GetRectTransform());
        EXPECT_TRUE(box.XMin() >= area.XMin() - 0.5f && box.XMax() <= area.XMax() + 0.5f &&
                    box.YMin() >= area.YMin() - 0.5f && box.YMax() <= area.YMax() + 0.5f)
            << name << " leaves its sheet";
        for (const auto& [other, otherBox] : boxes)
            EXPECT_FALSE(box.XMin() < otherBox.XMax() - 0.5f && otherBox.XMin() < box.XMax() - 0.5f &&
                         box.YMin() < otherBox.YMax() - 0.5f && otherBox.YMin() < box.YMax() - 0.5f)
                << name << " overlaps " << other;
        boxes.emplace_back(name, box);
    }
    return boxes.size();
}

} // namespace UITesting
