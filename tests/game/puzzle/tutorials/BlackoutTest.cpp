// The blackout: a dark layer over the image's canvas with each highlighted image cut out of it,
// its masks reused and nested, and its fades.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Engine.h"
#include "Engine/Renderer.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Mask.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UIBehaviour.h"
#include "puzzle/tutorials/BlackoutDemonstrator.h"
#include "puzzle/tutorials/ImageDemonstratorWithBlackout.h"

namespace {

namespace EUI = Engine::UI;
using Gameplay::ImageDemonstratorWithBlackout;

// Seconds per manual step. The step counts in the fade tests follow from it: 12 steps are 0.24 s.
constexpr float kFrame = 0.02f;
// Opaque and clearly different from the background, so one rendered pixel tells whether the image,
// the plain background or the darkened one is showing.
const Engine::Color kButtonColor{0.95f, 0.62f, 0.18f, 1};
const Engine::Color kBackground{0.2f, 0.6f, 0.3f, 1};

// Runs an application with an event system for raycasts and a canvas whose background fills it, so
// both pixels and pointer hits can be checked.
class BlackoutTest : public ::testing::Test {
protected:
    BlackoutTest() {
        // Keeps expected errors, such as the refused negative time, off the console; LogCapture
        // still receives them for the test to read.
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        Engine::GameObject::Create("EventSystem")->AddComponent<EUI::EventSystem>();
        Engine::GameObject* root = EUI::CreateUIObject("Window");
        canvas = root->AddComponent<EUI::Canvas>();
        auto* background = EUI::CreateUIObject("Background", root->GetTransform());
        EUI::StretchToParent(background);
        background->AddComponent<EUI::Image>()->SetColor(kBackground);
    }
    ~BlackoutTest() override {
        // Shut down before stderr is switched back on, so messages logged during teardown stay
        // quiet too.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    EUI::Image* MakeImage(const char* name, Engine::Vector2 at, Engine::Vector2 size) {
        Engine::GameObject* object = EUI::CreateUIObject(name, canvas->GetTransform());
        EUI::PlaceCentered(object, at, size);
        auto* image = object->AddComponent<EUI::Image>();
        image->SetColor(kButtonColor);
        return image;
    }
    // The centre in screen coordinates, which serves both for reading pixels and for raycasts.
    static Engine::Vector2 Centre(EUI::Image* image) {
        const Engine::Rect area =
            EUI::RectTransformUtility::ScreenRect(EUI::RequireRectTransform(image->GetGameObject()));
        return {area.x + area.width / 2, area.y + area.height / 2};
    }
    static EUI::RectTransform* Rect(Engine::Component* c) {
        return EUI::RequireRectTransform(c->GetGameObject());
    }
    // Valid only after a first ShowBlackout, since Current is null until then and is dereferenced
    // unchecked.
    EUI::CanvasGroup* Group() { return BlackoutDemonstrator::Current()->_canvasGroup.Get(); }

    // Declared before app, so it is already capturing when the application is created and is
    // destroyed after it.
    Engine::LogCapture logs;
    std::unique_ptr<Engine::Application> app;
    EUI::Canvas* canvas = nullptr;
};

TEST_F(BlackoutTest, TheScreenDarkensAroundTheImageWhichStaysLitAndTakesThePointer) {
    EUI::Image* button = MakeImage("Button", {0, -600}, {200, 90});
    app->Step(kFrame);
    BlackoutDemonstrator::ShowBlackout(button, 1, 0);
    EXPECT_FLOAT_EQ(Group()->alpha, 1) << "appear time 0: fully shown in the same frame";
    EXPECT_TRUE(Group()->GetGameObject()->ActiveInHierarchy());
    app->Step(kFrame);

    ImageDemonstratorWithBlackout* shown = BlackoutDemonstrator::Current();
    ASSERT_EQ(shown->Masks().size(), 1u);
    EUI::Image* mask = shown->Masks()[0].Get();
    EXPECT_EQ(shown->_blackout->GetTransform()->GetParent(), mask->GetTransform())
        << "the dark layer lies under the mask";
    ASSERT_NE(mask->GetGameObject()->GetComponent<EUI::Mask>(), nullptr);
    // Inverted, the mask lets its child, the dark layer, draw everywhere except inside the mask's
    // own shape. That is why its corners have to match the image's.
    EXPECT_TRUE(mask->GetGameObject()->GetComponent<EUI::Mask>()->inverted);
    const auto maskCorners = Rect(mask)->GetWorldCorners();
    const auto imageCorners = Rect(button)->GetWorldCorners();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(maskCorners[i], imageCorners[i]) << "corner " << i;

    const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
    const Engine::Vector2 lit = Centre(button);
    EXPECT_EQ(frame.GetPixelAtScreen(lit.x, lit.y), Engine::Color32::From(kButtonColor))
        << "the image is cut out";
    const Engine::Color32 dark = frame.GetPixelAtScreen(lit.x, lit.y + 400);
    const Engine::Color32 plain = Engine::Color32::From(kBackground);
    // The background's green of 0.6 is about 153 of 255, so a darkened pixel must stay below 76.
    EXPECT_LT(dark.g, plain.g / 2) << "the rest of the screen is dark";
    const Engine::Color32 corner = frame.GetPixelAtScreen(2, 2);
    EXPECT_LT(corner.g, plain.g / 2) << "to the screen's corners";

    // The pointer reaches the image through the cut-out, and nothing else under the dark layer.
    std::vector<EUI::RaycastResult> hits;
    ASSERT_NE(EUI::EventSystem::Current(), nullptr);
    EUI::EventSystem::Current()->RaycastAll(lit, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject, button->GetGameObject());
    hits.clear();
    EUI::EventSystem::Current()->RaycastAll({lit.x, lit.y + 400}, hits);
    ASSERT_FALSE(hits.empty());
    // Away from the image the dark layer itself is the front hit, which keeps the pointer from the
    // background beneath.
    EXPECT_EQ(hits.front().gameObject, shown->_blackout->GetGameObject());

    BlackoutDemonstrator::HideBlackout(0.2f);
    // One step is 0.02 s of a 0.2 s fade, so the layer is still mostly opaque, yet it must already
    // have stopped taking the pointer.
    app->Step(kFrame);
    EXPECT_FALSE(Group()->blocksRaycasts) << "lets the pointer through from the start of the fade";
    EXPECT_GT(Group()->alpha, 0.5f) << "while still fading";
    // With the earlier step this makes 15 steps, 0.30 s, which leaves a margin past the 0.2 s fade
    // before the group is expected to be inactive.
    for (int i = 0; i < 14; ++i)
        app->Step(kFrame);
    EXPECT_FALSE(Group()->GetGameObject()->ActiveInHierarchy()) << "inactive once faded out";
    EXPECT_EQ(Engine::Renderer::RenderFrame().GetPixelAtScreen(lit.x, lit.y + 400), plain);
}

TEST_F(BlackoutTest, MasksAreReusedNestedInListOrderAndScaled) {
    EUI::Image* a = MakeImage("A", {-300, 0}, {100, 50});
    EUI::Image* b = MakeImage("B", {0, 0}, {120, 60});
    EUI::Image* c = MakeImage("C", {300, 0}, {140, 70});
    app->Step(kFrame);

    BlackoutDemonstrator::ShowBlackout(a, 1.2f, 0);
    ImageDemonstratorWithBlackout* shown = BlackoutDemonstrator::Current();
    EUI::Image* first = shown->Masks()[0].Get();
    // A is 100 by 50, so a scale of 1.2 makes the mask 120 by 60 while the image itself keeps its
    // size.
    EXPECT_NEAR(Rect(first)->GetRect().width, 120, 1e-3f) << "scale 1.2 in both directions";
    EXPECT_NEAR(Rect(first)->GetRect().height, 60, 1e-3f);

    BlackoutDemonstrator::ShowBlackout(b, 1, 0);
    EXPECT_EQ(BlackoutDemonstrator::Current(), shown) << "one demonstration per scene";
    ASSERT_EQ(shown->Masks().size(), 1u);
    EXPECT_EQ(shown->Masks()[0].Get(), first) << "the second show reuses the first show's mask";

    BlackoutDemonstrator::ShowBlackout(std::vector<EUI::Image*>{a, b, c}, 1, 0);
    ASSERT_EQ(shown->Masks().size(), 3u);
    // Each mask is the child of the one before it, and the dark layer is the child of the last.
    // The layer is therefore clipped by all three in turn, and every hole stays open.
    EXPECT_EQ(shown->Masks()[1]->GetTransform()->GetParent(), shown->Masks()[0]->GetTransform());
    EXPECT_EQ(shown->Masks()[2]->GetTransform()->GetParent(), shown->Masks()[1]->GetTransform());
    EXPECT_EQ(shown->_blackout->GetTransform()->GetParent(), shown->Masks()[2]->GetTransform());
    EXPECT_EQ(Rect(shown->Masks()[2].Get())->GetWorldCorners(), Rect(c)->GetWorldCorners());

    // All three stay lit.
    app->Step(kFrame);
    const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
    for (EUI::Image* image : {a, b, c}) {
        const Engine::Vector2 at = Centre(image);
        EXPECT_EQ(frame.GetPixelAtScreen(at.x, at.y), Engine::Color32::From(kButtonColor))
            << image->GetName();
    }

    // An empty list leaves the demonstration as it is.
    BlackoutDemonstrator::ShowBlackout(std::vector<EUI::Image*>{}, 1, 0);
    EXPECT_EQ(shown->Masks().size(), 3u);
}

TEST_F(BlackoutTest, AHideBeforeAnyShowAndNegativeTimesDoNothing) {
    BlackoutDemonstrator::HideBlackout(0.3f);
    // Hiding does not create a demonstration just to fade it out.
    EXPECT_EQ(BlackoutDemonstrator::Current(), nullptr);

    EUI::Image* a = MakeImage("A", {0, 0}, {100, 50});
    BlackoutDemonstrator::ShowBlackout(a, 1, -1);
    // The demonstration has been created by now, or Group would dereference null; only its fade is
    // refused, so it remains invisible.
    EXPECT_EQ(Group()->alpha, 0) << "a negative appear time is refused";
    EXPECT_TRUE(logs.Contains("Value cannot be negative"));
}

TEST_F(BlackoutTest, AFadeInTakesItsAppearTimeAndThenTakesThePointer) {
    EUI::Image* a = MakeImage("A", {0, 0}, {100, 50});
    BlackoutDemonstrator::ShowBlackout(a, 1, 0.5f);
    // Fading in, the group takes the pointer only once fully shown, whereas a hide gives it up at
    // once.
    EXPECT_FALSE(Group()->blocksRaycasts);
    for (int i = 0; i < 12; ++i)
        app->Step(kFrame);
    // After 0.24 s of 0.5 s a linear fade would stand near 0.48; the wide bounds leave room for
    // easing.
    EXPECT_GT(Group()->alpha, 0.2f);
    EXPECT_LT(Group()->alpha, 0.8f);
    // In total 28 steps, 0.56 s, just past the appear time.
    for (int i = 0; i < 16; ++i)
        app->Step(kFrame);
    EXPECT_FLOAT_EQ(Group()->alpha, 1);
    EXPECT_TRUE(Group()->blocksRaycasts);
    EXPECT_TRUE(Group()->interactable);
}

} // namespace
