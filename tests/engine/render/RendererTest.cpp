// Frames of the scene: sprites through the main camera, by sorting order, as their shapes.
#include "Engine/Renderer.h"

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"

using namespace Engine;
using EngineTesting::EngineTest;

namespace {

// Every test begins with a running application, a black background and one camera at the origin.
// The view is 10 units high on 200 pixels, so it shows x within 2.5 and y within 5.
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

    // The name is also set as the sprite name, which is what the shape lookup is asked about.
    // Creation order matters for sprites of equal sorting order, so the order of the calls to this
    // helper is part of a test.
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
    // Goes through the camera's own projection, from world to screen to pixel. It fits frames of
    // the full screen size; the smaller target is read by plain pixel positions instead.
    Color32 At(const Bitmap& frame, Vector3 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        return frame.GetPixelAtScreen(s.x, s.y);
    }

    // Belongs to the application the constructor started, so it is of no use after Restart.
    Camera* camera = nullptr;
    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 1};
    const Color32 kRed{255, 0, 0, 255};
    const Color32 kBlue{0, 0, 255, 255};
    const Color32 kBlack{0, 0, 0, 255};
};

TEST_F(RendererTest, SpritesAppearWhereTheCameraShowsThem) {
    // The sprite covers x from 0.5 to 1.5 and y from 1.75 to 2.25, and the samples lie just inside
    // and just outside those edges.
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
    // Half of (70, 60), as both sides of the target are half the screen's.
    EXPECT_EQ(half.GetPixel(35, 30), kRed);
    EXPECT_EQ(half.GetPixel(20, 30), kBlack);
}

// Both sprites fill the same square, so the colour at the centre tells which was drawn last.
// Orders are changed between frames to show that the sorting is not fixed when a sprite is
// created.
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
    // The new sprite stands at the centre, pixel (50, 100). With the only camera disabled, just
    // the background is left there.
    camera->SetEnabled(false);
    frame = Renderer::RenderFrame();
    EXPECT_EQ(frame.GetPixel(50, 100), kBlack);
}

TEST_F(RendererTest, RotationAndScaleOfTheObjectApply) {
    auto* bar = Sprite("bar", {0, 0, 0}, {2, 0.2f}, red);
    bar->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    // The scale acts along the bar's own length before the turn: 2 * 1.5 = 3, so it stands from y
    // = -1.5 to 1.5. Without the scale it would end at 1, short of the samples at 1.4.
    bar->GetTransform()->SetLocalScale({1.5f, 1, 1});
    Bitmap frame = Renderer::RenderFrame();
    EXPECT_EQ(At(frame, {0, 1.4f, 0}), kRed);
    EXPECT_EQ(At(frame, {0, -1.4f, 0}), kRed);
    EXPECT_EQ(At(frame, {0.5f, 0, 0}), kBlack);
}

TEST_F(RendererTest, TheShapeLookupDrawsNamedSpritesAsShapes) {
    // Shapes are given in a box of side 1 that is stretched to the sprite's size: the circle gets
    // radius 1 on the 2x2 sprite, and the 0.2 square becomes 0.4 wide. The flag after each shape
    // says whether the sprite's colour tints it. The list is static because the lookup returns a
    // span, which does not keep its elements alive.
    static const std::vector<SpriteShape> round = {
        {Shape{ShapeKind::Circle, {0, 0}, {1, 1}, 0, 0, {0.5f, 1, 1, 1}}, true},
        {Shape{ShapeKind::Rect, {0, 0}, {0.2f, 0.2f}, 0, 0, {0, 1, 0, 1}}, false},
    };
    // Captured by reference, so it has to outlive every frame drawn with this lookup.
    std::vector<std::string> asked;
    Renderer::SetShapeLookup([&](const SpriteRenderer& sprite) -> std::span<const SpriteShape> {
        asked.push_back(sprite.GetSpriteName());
        if (sprite.GetSpriteName() == "round") return round;
        return {};
    });
    Sprite("round", {-1, 0, 0}, {2, 2}, {1, 0.5f, 0, 1});
    Sprite("plain", {1.5f, 0, 0}, {1, 1}, blue);
    Bitmap frame = Renderer::RenderFrame();
    // One question per sprite in a frame, in the order they are drawn.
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

// A mask over two stacked sprites: it cuts only the orders above its back and up to its front.
TEST_F(RendererTest, AMaskCutsItsEllipseOutOfTheSpritesInItsRange) {
    Sprite("under", {0, 0, 0}, {4, 4}, blue, 3);
    Sprite("cut", {0, 0, 0}, {4, 4}, red, 4);
    auto* object = GameObject::Create("Mask");
    object->GetTransform()->SetPosition({1, 0, 0});
    auto* mask = object->AddComponent<SpriteMask>();
    mask->SetSize({1, 1});
    mask->SetCustomRangeActive(true);
    // The back order is excluded and the front one included, so 3 to 4 cuts order 4 and leaves
    // order 3. Where red is cut, the blue below shows.
    mask->SetBackSortingOrder(3);
    mask->SetFrontSortingOrder(4);

    Bitmap frame = Renderer::RenderFrame();
    EXPECT_EQ(At(frame, {1, 0, 0}), kBlue) << "the order at the front is cut; the back one is not";
    // The mask has radius 0.5 around x = 1. This point is 0.35 from its centre; the next one is
    // 0.4 off on both axes, about 0.57, and so outside.
    EXPECT_EQ(At(frame, {1.35f, 0, 0}), kBlue) << "inside the ellipse";
    EXPECT_EQ(At(frame, {1.4f, 0.4f, 0}), kRed) << "the ellipse's box outside it";
    EXPECT_EQ(At(frame, {0, 0, 0}), kRed);

    // With back and front both at 3 no order lies above 3 and up to 3, so nothing is cut.
    mask->SetFrontSortingOrder(3);
    EXPECT_EQ(At(Renderer::RenderFrame(), {1, 0, 0}), kRed) << "out of range";
    mask->SetCustomRangeActive(false);
    // Blue is now cut as well as red, which leaves the black background.
    EXPECT_EQ(At(Renderer::RenderFrame(), {1, 0, 0}), kBlack) << "without a range it cuts every sprite";
    mask->SetEnabled(false);
    EXPECT_EQ(At(Renderer::RenderFrame(), {1, 0, 0}), kRed);

    // A burst drawn after the cut sprite is not cut by that sprite's mask.
    mask->SetEnabled(true);
    mask->SetCustomRangeActive(true);
    mask->SetFrontSortingOrder(4);
    auto* spark = GameObject::Create("Spark");
    spark->GetTransform()->SetPosition({1, 0, 0});
    auto* burst = spark->AddComponent<ParticleSystem>();
    burst->burstCount = 1;
    // Without speed the particle stays over the hole, and order 5 lies above the mask's front of
    // 4.
    burst->speed = 0;
    burst->lifetime = 1;
    burst->duration = 1;
    burst->startSize = 0.5f;
    burst->color = red;
    burst->sortingOrder = 5;
    burst->Play();
    const Color32 overCut = At(Renderer::RenderFrame(), {1, 0, 0});
    // If the mask still applied, the blue under the hole would show, with red at 0. The limits are
    // loose because a particle need not cover the pixel fully.
    EXPECT_GT(overCut.r, 200);
    EXPECT_LT(overCut.b, 50) << "the particle covers the cut";
}

TEST_F(RendererTest, AMaterialsOpacityPropertyFadesItsSprite) {
    auto* sprite = Sprite("a", {0, 0, 0}, {2, 2}, red);
    const int fade = Shader::PropertyToID("_Fade");
    EXPECT_EQ(Shader::PropertyToID("_Fade"), fade) << "one id per name";
    EXPECT_NE(Shader::PropertyToID("_Other"), fade);

    Material& material = sprite->GetMaterial();
    // A float has to be declared before it can be set. This early write must leave no trace, so
    // the sprite is still drawn at full strength once the property is declared with 1.
    material.SetFloat(fade, 0.5f);
    EXPECT_FALSE(material.HasProperty(fade)) << "a property the material lacks is not written";
    material.DeclareFloat(fade, 1);
    material.SetOpacityProperty(fade);
    EXPECT_EQ(At(Renderer::RenderFrame(), {0, 0, 0}), kRed);
    material.SetFloat(fade, 0.5f);
    EXPECT_FLOAT_EQ(material.GetFloat(fade), 0.5f);
    // Red at one half over black gives 128. The property's value acts as opacity, so 1 draws the
    // sprite in full and 0 hides it.
    EXPECT_EQ(At(Renderer::RenderFrame(), {0, 0, 0}).r, 128);
    material.SetFloat(fade, 0);
    EXPECT_EQ(At(Renderer::RenderFrame(), {0, 0, 0}), kBlack);

    // The copy is made while the value is 0. Setting the copy to 1 must leave the original at 0,
    // which a shared material would not.
    auto* copy = Instantiate(sprite->GetGameObject())->GetComponent<SpriteRenderer>();
    EXPECT_TRUE(copy->GetMaterial().HasProperty(fade)) << "a copy has its own copy of the material";
    copy->GetMaterial().SetFloat(fade, 1);
    EXPECT_FLOAT_EQ(material.GetFloat(fade), 0);
}

TEST_F(RendererTest, AParticleBurstFliesOutFadesAndEnds) {
    auto* object = GameObject::Create("Effect");
    object->GetTransform()->SetPosition({0, 1, 0});
    auto* effect = object->AddComponent<ParticleSystem>();
    effect->burstCount = 4;
    effect->speed = 2;
    effect->lifetime = 0.5f;
    effect->duration = 0.2f;
    effect->startSize = 0.5f;
    effect->color = red;
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_TRUE(effect->LiveParticles().empty());

    effect->Play();
    EXPECT_TRUE(effect->IsEmitting());
    // Ten steps make 0.2 seconds. At speed 2 a particle is then 0.4 from the start, and with 0.2
    // of its 0.5 seconds gone its alpha is 1 - 0.4 = 0.6.
    for (int i = 0; i < 10; ++i)
        app->Step(0.02f);
    auto particles = effect->LiveParticles();
    ASSERT_EQ(particles.size(), 4u);
    EXPECT_NEAR((particles[0].position - Vector3(0, 1, 0)).Magnitude(), 0.4f, 1e-3f);
    EXPECT_NEAR(particles[0].color.a, 0.6f, 1e-3f);
    EXPECT_GT(At(Renderer::RenderFrame(), particles[0].position).r, 100) << "drawn";

    // Now at 0.3 seconds, past the duration of 0.2 but short of the lifetime of 0.5. This is the
    // gap in which the effect plays without emitting.
    for (int i = 0; i < 5; ++i)
        app->Step(0.02f);
    EXPECT_FALSE(effect->IsEmitting()) << "past its duration";
    EXPECT_TRUE(effect->IsPlaying()) << "still in flight";

    // Stopping the emission lets the burst in flight live on; playing again adds a burst.
    effect->Stop(ParticleSystemStopBehavior::StopEmitting);
    effect->Play();
    // Four particles still in flight and four new ones. The second burst has to start before 0.5
    // seconds, or the first would be gone.
    EXPECT_EQ(effect->LiveParticles().size(), 8u);
    EXPECT_EQ(effect->PlayCount(), 2);
    // Without an argument Stop also removes the live particles, so the effect ends at once, unlike
    // the StopEmitting call above.
    effect->Stop();
    EXPECT_FALSE(effect->IsPlaying());
    for (int i = 0; i < 30; ++i)
        app->Step(0.02f);
    effect->Play();
    // Thirty steps make 0.6 seconds, longer than the lifetime of 0.5, so the burst ends without a
    // Stop.
    for (int i = 0; i < 30; ++i)
        app->Step(0.02f);
    EXPECT_FALSE(effect->IsPlaying()) << "every particle lived out its lifetime";
}

TEST_F(RendererTest, ANewApplicationForgetsTheLookupAndBackground) {
    Renderer::SetShapeLookup([](const SpriteRenderer&) { return std::span<const SpriteShape>(); });
    Renderer::SetBackground(red);
    // Lookup and background are set on Renderer and not on an object of the scene, so a new
    // application has to reset them, or one test's settings would reach the next.
    Restart();
    EXPECT_NE(Renderer::Background(), red);
    // The new application has no camera, so the frame is plain background and any pixel will do.
    Bitmap frame = Renderer::RenderFrame();
    EXPECT_EQ(frame.GetPixel(0, 0), Color32::From(Renderer::Background()));
}

} // namespace
