#include "kit/meta/Draggable.h"

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Screen.h"

using Engine::GameObject;
using Engine::PlayerPrefs;
using Engine::Vector2;
using Engine::UI::Canvas;
using Engine::UI::RectTransform;
using FelsorSDK::TessoMeta::Draggable;

namespace {

class DraggableTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        Engine::Screen::SetSize(1000, 2000);
        app.Start();
        PlayerPrefs::DeleteAll();
        canvas = Engine::UI::CreateUIObject("Canvas")->AddComponent<Canvas>();
        // The safe area: (100, 100) to (900, 1900) on the screen.
        safeArea = Rect("SafeArea", canvas->GetTransform(), {100, 100}, {800, 1800});
    }
    void TearDown() override {
        PlayerPrefs::DeleteAll();
        Engine::Debug::SetStderrEnabled(true);
    }

    static RectTransform* Rect(const std::string& name, Engine::Transform* parent, Vector2 position,
                               Vector2 size) {
        auto* rect = Engine::UI::RequireRectTransform(Engine::UI::CreateUIObject(name, parent));
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return rect;
    }

    // A button of 100 × 100 at (600, 500) in the safe area, woken once its links are set.
    Draggable* MakeButton() {
        RectTransform* rect = Rect("Booster", safeArea, {600, 500}, {100, 100});
        rect->GetGameObject()->SetActive(false);
        auto* draggable = rect->GetGameObject()->AddComponent<Draggable>();
        draggable->safeAreaRectTransform = safeArea;
        rect->GetGameObject()->SetActive(true);
        Canvas::ForceUpdateCanvases();
        return draggable;
    }

    static void Drag(Draggable* draggable, Vector2 delta) {
        Engine::UI::PointerEventData data;
        data.delta = delta;
        draggable->OnBeginDrag(data);
        draggable->OnDrag(data);
        Canvas::ForceUpdateCanvases();
        draggable->OnEndDrag(data);
    }

    Engine::Application app;
    Canvas* canvas = nullptr;
    RectTransform* safeArea = nullptr;
};

TEST_F(DraggableTest, ADragPastTheRightEdgeStopsThereIsStoredAndRestored) {
    Draggable* draggable = MakeButton();
    EXPECT_EQ(draggable->saveKey, "Booster_Position_SafeArea");
    Drag(draggable, {300, 40});
    // The right edge on the safe area's: 800 − 100.
    EXPECT_FLOAT_EQ(draggable->rectTransform->GetAnchoredPosition().x, 700.0f);
    EXPECT_FLOAT_EQ(draggable->rectTransform->GetAnchoredPosition().y, 540.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Booster_Position_SafeArea_X"), 700.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Booster_Position_SafeArea_Y"), 540.0f);

    Engine::Object::DestroyImmediate(draggable->GetGameObject());
    Draggable* next = MakeButton();
    EXPECT_FLOAT_EQ(next->rectTransform->GetAnchoredPosition().x, 700.0f);
    EXPECT_FLOAT_EQ(next->rectTransform->GetAnchoredPosition().y, 540.0f);
}

TEST_F(DraggableTest, ClampTableAndCanvasScale) {
    struct Case {
        Vector2 delta;
        float scale;
        Vector2 expected;
    };
    const Case cases[] = {
        {{-900, 0}, 1, {0, 500}},    // past the left edge
        {{0, -900}, 1, {600, 0}},    // past the bottom
        {{0, 2000}, 1, {600, 1700}}, // past the top
        {{100, 100}, 2, {650, 550}}, // the movement is in screen pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        canvas->scaleFactor = c.scale;
        Draggable* draggable = MakeButton();
        draggable->rectTransform->SetAnchoredPosition({600, 500});
        Canvas::ForceUpdateCanvases();
        if (c.scale == 1) {
            Drag(draggable, c.delta);
        } else {
            // Clamping is not what this case is about: the safe area is the canvas's own scale.
            Engine::UI::PointerEventData data;
            data.delta = c.delta;
            draggable->safeAreaRectTransform = nullptr;
            draggable->OnDrag(data);
        }
        EXPECT_FLOAT_EQ(draggable->rectTransform->GetAnchoredPosition().x, c.expected.x);
        EXPECT_FLOAT_EQ(draggable->rectTransform->GetAnchoredPosition().y, c.expected.y);
        Engine::Object::DestroyImmediate(draggable->GetGameObject());
        PlayerPrefs::DeleteAll();
    }
}

TEST_F(DraggableTest, WithoutACanvasItLogsAndIgnoresDrags) {
    Engine::LogCapture logs;
    RectTransform* rect = Rect("Loose", nullptr, {10, 10}, {100, 100});
    auto* draggable = rect->GetGameObject()->AddComponent<Draggable>();
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "Draggable must be a child of a Canvas."));
    EXPECT_EQ(draggable->saveKey, "Loose_Position_");
    Engine::UI::PointerEventData data;
    data.delta = {50, 50};
    draggable->OnDrag(data);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 10.0f);
}

} // namespace
