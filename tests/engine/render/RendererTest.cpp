// Frames of the scene: sprites through the main camera, by sorting order, as their shapes.
#include "Engine/Renderer.h"

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"

using namespace Engine;
using EngineTesting::EngineTest;

namespace {

class RendererTest : public EngineTest {
protected:
    RendererTest() {
        Screen::SetSize(100, 200);
        app->Start();
        auto* object = GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        object->GetTransform()->SetPosition({0, 0, -10});
        camera = object->AddComponent<Camera>();
        camera->SetOrthographicSize(5); // 20 pixels a unit
        Renderer::SetBackground({0, 0, 0, 1});
    }

    SpriteRenderer* Sprite(const std::string& name, Vector3 at, Vector2 size, Color color, int order = 0) {
        auto* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(at);
        auto* sprite = object->AddComponent<SpriteRenderer>();
        sprite->SetSize(size);
        sprite->SetColor(color);
        sprite->SetSortingOrder(order);
        sprite->SetSpriteName(name);
        return sprite;
    }
    Color32 At(const Bitmap& frame, Vector3 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        return frame.GetPixelAtScreen(s.x, s.y);
    }

    Camera* camera = nullptr;
    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 1};
    const Color32 kRed{255, 0, 0, 255};
    const Color32 kBlue{0, 0, 255, 255};
    const Color32 kBlack{0, 0, 0, 255};
};

TEST_F(RendererTest, SpritesAppearWhereTheCameraShowsThem) {
    Sprite("a", {1, 2, 0}, {1, 0.5f}, red);
    app->Step(0.02f);
    Bitmap frame = Renderer::RenderFrame();
    ASSERT_EQ(frame.Width(), 100);
    ASSERT_EQ(frame.Height(), 200);
    EXPECT_EQ(At(frame, {1, 2, 0}), kRed);
    EXPECT_EQ(At(frame, {1.45f, 2.2f, 0}), kRed);
    EXPECT_EQ(At(frame, {1.6f, 2, 0}), kBlack);
    EXPECT_EQ(At(frame, {1, 2.3f, 0}), kBlack);
    // Pixel rows run from the top: the sprite is in the upper half.
    EXPECT_EQ(frame.GetPixel(70, 60), kRed);

    // A smaller target is the same screen, scaled.
    Bitmap half(50, 100);
    Renderer::RenderFrame(half);
    EXPECT_EQ(half.GetPixel(35, 30), kRed);
    EXPECT_EQ(half.GetPixel(20, 30), kBlack);
}

TEST_F(RendererTest, SortingOrderThenCreationOrderDecidesWhatIsOnTop) {
    auto* first = Sprite("first", {0, 0, 0}, {2, 2}, red, 1);
    auto* second = Sprite("second", {0, 0, 0}, {2, 2}, blue, 0);
    EXPECT_EQ(At(Renderer::RenderFrame(), {0, 0, 0}), kRed);
    first->SetSortingOrder(0);
    EXPECT_EQ(At(Renderer::RenderFrame(), {0, 0, 0}), kBlue) << "ties: the later sprite draws over";
    second->SetSortingOrder(-5);
    EXPECT_EQ(At(Renderer::RenderFrame(), {0, 0, 0}), kRed);
}

TEST_F(RendererTest, HiddenSpritesAndMissingCameraDrawNothing) {
    auto* disabled = Sprite("off", {-2, 0, 0}, {1, 1}, red);
    auto* inactive = Sprite("inactive", {2, 0, 0}, {1, 1}, red);
    disabled->SetEnabled(false);
    inactive->GetGameObject()->SetActive(false);
    Bitmap frame = Renderer::RenderFrame();
    EXPECT_EQ(At(frame, {-2, 0, 0}), kBlack);
    EXPECT_EQ(At(frame, {2, 0, 0}), kBlack);

    Sprite("shown", {0, 0, 0}, {1, 1}, red);
    camera->SetEnabled(false);
    frame = Renderer::RenderFrame();
    EXPECT_EQ(frame.GetPixel(50, 100), kBlack);
}

TEST_F(RendererTest, RotationAndScaleOfTheObjectApply) {
    auto* bar = Sprite("bar", {0, 0, 0}, {2, 0.2f}, red);
    bar->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    bar->GetTransform()->SetLocalScale({1.5f, 1, 1});
    Bitmap frame = Renderer::RenderFrame();
    EXPECT_EQ(At(frame, {0, 1.4f, 0}), kRed);
    EXPECT_EQ(At(frame, {0, -1.4f, 0}), kRed);
    EXPECT_EQ(At(frame, {0.5f, 0, 0}), kBlack);
}

TEST_F(RendererTest, TheShapeLookupDrawsNamedSpritesAsShapes) {
    static const std::vector<SpriteShape> round = {
        {Shape{ShapeKind::Circle, {0, 0}, {1, 1}, 0, 0, {0.5f, 1, 1, 1}}, true},
        {Shape{ShapeKind::Rect, {0, 0}, {0.2f, 0.2f}, 0, 0, {0, 1, 0, 1}}, false},
    };
    std::vector<std::string> asked;
    Renderer::SetShapeLookup([&](const SpriteRenderer& sprite) -> std::span<const SpriteShape> {
        asked.push_back(sprite.GetSpriteName());
        if (sprite.GetSpriteName() == "round") return round;
        return {};
    });
    Sprite("round", {-1, 0, 0}, {2, 2}, {1, 0.5f, 0, 1});
    Sprite("plain", {1.5f, 0, 0}, {1, 1}, blue);
    Bitmap frame = Renderer::RenderFrame();
    EXPECT_EQ(asked, (std::vector<std::string>{"round", "plain"}));
    // Tinted: the shape's colour times the sprite's.
    EXPECT_EQ(At(frame, {-1.6f, 0, 0}), (Color32{128, 128, 0, 255}));
    // Plain: its own colour.
    EXPECT_EQ(At(frame, {-1, 0, 0}), (Color32{0, 255, 0, 255}));
    // A circle leaves the box's corners.
    EXPECT_EQ(At(frame, {-1.9f, 0.9f, 0}), kBlack);
    // No shapes: the sprite's rectangle, corners included.
    EXPECT_EQ(At(frame, {1.9f, 0.45f, 0}), kBlue);
}

TEST_F(RendererTest, ANewApplicationForgetsTheLookupAndBackground) {
    Renderer::SetShapeLookup([](const SpriteRenderer&) { return std::span<const SpriteShape>(); });
    Renderer::SetBackground(red);
    Restart();
    EXPECT_NE(Renderer::Background(), red);
    Bitmap frame = Renderer::RenderFrame();
    EXPECT_EQ(frame.GetPixel(0, 0), Color32::From(Renderer::Background()));
}

} // namespace
