// The badge and its pulse, the twinkling stars, the available/unavailable looks and the row of
// pictures that pop in one after another, frame by frame at 60 frames a second.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTesting.h"
#include "ui/widgets/ImageOrderScaler.h"
#include "ui/widgets/RewardSpriteChanger.h"
#include "ui/widgets/ScaleUpDown.h"
#include "ui/widgets/UINotification.h"
#include "ui/widgets/UIStarsParticle.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
namespace EUI = Engine::UI;

// Adds readers for the state the widgets show from outside: scale, pulse and living stars. Widgets
// are put together on inactive objects and then activated, because they read their fields when
// they wake.
class WidgetsTest : public UiTesting::UiTest {
protected:
    // A badge object with its pulse, woken with `notifyOnStart`.
    UI::UINotification* MakeBadge(bool notifyOnStart) {
        GameObject* object = EUI::CreateUIObject("Badge");
        object->SetActive(false);
        auto* scaler = object->AddComponent<Utils::ScaleUpDown>();
        auto* badge = object->AddComponent<UI::UINotification>();
        badge->_scaler = scaler;
        badge->_notifyOnStart = notifyOnStart;
        object->SetActive(true);
        return badge;
    }
    static float ScaleX(const Engine::Component* c) { return c->GetTransform()->GetLocalScale().x; }
    static bool Pulsing(UI::UINotification* badge) { return badge->_scaler->IsScaling(); }
    // Looks at direct children named "Star", in child order. The star test relies on that order
    // running from oldest to newest.
    static std::vector<GameObject*> Stars(GameObject* field) {
        std::vector<GameObject*> out;
        for (Engine::Transform* child : field->GetTransform()->Children())
            if (child->GetGameObject()->GetName() == "Star") out.push_back(child->GetGameObject());
        return out;
    }
};

// From scale 1, at 60 frames a second and the default fixed step of 0.02 s: up by 0.02 a frame
// (1.2 a second) until at least 1.2, down by 1/60 a frame (1.0 a second) until at most 1.
TEST_F(WidgetsTest, ThePulseGrowsByTheFixedStepAndShrinksByTheFrameTimeBetweenOneAndItsAmount) {
    // The expected growth per frame below comes from this value, so the test stops here if the
    // default step differs.
    ASSERT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), 0.02f);
    GameObject* object = EUI::CreateUIObject("Pulse");
    auto* pulse = object->AddComponent<Utils::ScaleUpDown>();
    Step(30);
    EXPECT_EQ(ScaleX(pulse), 1.0f) << "not pulsing until switched on";
    pulse->StartScaling();

    float previous = ScaleX(pulse);
    int ups = 0, downs = 0, turns = 0;
    bool rising = true;
    // Three seconds. One round is 0.2 / 0.02 = 10 frames up and 0.2 x 60 = 12 down, so 180 frames
    // hold about eight rounds, or sixteen turns. Asking for 14 leaves room for rounding, which can
    // add a frame at either end.
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        const float now = ScaleX(pulse);
        const float change = now - previous;
        if (change > 0) {
            ++ups;
            EXPECT_NEAR(change, 0.02f, 1e-5f) << "frame " << frame;
            // The limit is tested on the scale before the step, because the last step may
            // overshoot: going from 1.19 to 1.21 is fine, but growing again from 1.21 is not.
            EXPECT_LT(previous, 1.2f) << "grew past its amount at frame " << frame;
        } else {
            ++downs;
            EXPECT_NEAR(change, -1.0f / 60.0f, 1e-5f) << "frame " << frame;
            EXPECT_GT(previous, 1.0f) << "shrank below 1 at frame " << frame;
        }
        // Since rising starts out true, the first step up does not count as a turn.
        if ((change > 0) != rising) ++turns;
        rising = change > 0;
        EXPECT_EQ(now, object->GetTransform()->GetLocalScale().y) << "all axes alike";
        previous = now;
    }
    // About ten frames up and twelve down per round.
    EXPECT_GE(turns, 14);
    // Both directions cover the same distance, so the frame counts relate as the speeds do, 1.2 to
    // 1.0. The tolerance absorbs overshoot and the unfinished round at the end.
    EXPECT_NEAR(static_cast<float>(downs) / static_cast<float>(ups), 1.2f, 0.15f);

    pulse->StopScaling();
    const float stopped = ScaleX(pulse);
    Step(10);
    // Stopping freezes the scale where it is; it does not go back to 1.
    EXPECT_EQ(ScaleX(pulse), stopped);

    // Switched on by itself on its first frame.
    GameObject* other = EUI::CreateUIObject("ByStart");
    other->SetActive(false);
    // Set before the object is activated, so the component already has the flag when it wakes.
    other->AddComponent<Utils::ScaleUpDown>()->_scaleByStart = true;
    other->SetActive(true);
    Step(2);
    EXPECT_GT(other->GetTransform()->GetLocalScale().x, 1.0f);
}

TEST_F(WidgetsTest, ABadgePopsInThenPulsesAndAHideStopsThePulseBeforeItShrinks) {
    UI::UINotification* hidden = MakeBadge(false);
    // Longer than a whole pop-in, so a badge that showed itself unasked would be visible by now.
    Step(40);
    EXPECT_EQ(ScaleX(hidden), 0.0f) << "invisible until shown";
    EXPECT_FALSE(Pulsing(hidden));

    hidden->ShowUp();
    // A quarter of a second falls inside the pop-in. The 20 frames that follow bring the total to
    // 35, about 0.58 s, by which time the pop-in has ended and the pulse has taken over.
    Step(15);
    EXPECT_GT(ScaleX(hidden), 0.0f);
    EXPECT_LT(ScaleX(hidden), 1.0f);
    EXPECT_FALSE(Pulsing(hidden)) << "pulses only once it has popped in";
    Step(20);
    EXPECT_TRUE(Pulsing(hidden));
    Step(5);
    EXPECT_GT(ScaleX(hidden), 1.0f);

    hidden->Hide();
    EXPECT_FALSE(Pulsing(hidden)) << "the pulse stops first";
    // The pulse has left the badge above 1, and the shrink starts from that scale, so the next
    // check compares with this value and not with 1.
    const float from = ScaleX(hidden);
    Step(15);
    EXPECT_LT(ScaleX(hidden), from);
    EXPECT_GT(ScaleX(hidden), 0.0f) << "shrinks over half a second";
    // Together with the 15 frames before, this makes 35, just past the 30 frames that half a
    // second takes.
    Step(20);
    EXPECT_EQ(ScaleX(hidden), 0.0f);

    // Hidden while it pops in: the pop-in's end does not switch the pulse back on.
    hidden->ShowUp();
    // Ten frames leave the pop-in unfinished. The 60 after Hide run well past the moment it would
    // have ended, when a leftover callback could restart the pulse.
    Step(10);
    hidden->Hide();
    Step(60);
    EXPECT_EQ(ScaleX(hidden), 0.0f);
    EXPECT_FALSE(Pulsing(hidden));

    UI::UINotification* shown = MakeBadge(true);
    EXPECT_FALSE(Pulsing(shown));
    Step(35);
    EXPECT_TRUE(Pulsing(shown)) << "_notifyOnStart pops it in on wake";
    // No Step follows: the scale and the pulse must both have changed by the time the call
    // returns.
    shown->HideImmediately();
    EXPECT_EQ(ScaleX(shown), 0.0f);
    EXPECT_FALSE(Pulsing(shown));
}

TEST_F(WidgetsTest, StarsComeOneASecondAndLiveThreeSecondsSoThreeAreAlive) {
    // A fixed seed makes the random sequence the same on every run, so a failure can be
    // reproduced.
    Engine::Random::InitState(7);
    GameObject* area = EUI::CreateUIObject("Area");
    // Centred on the origin, 400 by 200 gives the limits checked below: 200 to either side and 100
    // up or down.
    EUI::PlaceCentered(area, {0, 0}, {400, 200});
    GameObject* field = EUI::CreateUIObject("Stars", area->GetTransform());
    field->SetActive(false);
    auto* stars = field->AddComponent<UI::UIStarsParticle>();
    stars->_star = EUI::Sprite::Create("star", {40, 30});
    // The 40 x 30 sprite at ratio 0.5 gives the 20 x 15 rectangle expected below.
    stars->_scaleRatio = 0.5f;
    stars->_canvasRectTransform = area->GetComponent<EUI::RectTransform>();
    field->SetActive(true);

    ASSERT_EQ(Stars(field).size(), 1u) << "the first star comes at once";
    GameObject* first = Stars(field)[0];
    auto* image = first->GetComponent<EUI::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSprite(), stars->_star);
    const Engine::Rect rect = first->GetComponent<EUI::RectTransform>()->GetRect();
    EXPECT_FLOAT_EQ(rect.width, 20);
    EXPECT_FLOAT_EQ(rect.height, 15);

    // At the middle of each second: stars 1, 2, 3, then always 3.
    const size_t alive[] = {1, 2, 3, 3, 3, 3};
    for (int second = 0; second < 6; ++second) {
        // The first half second puts every later sample in the middle of a second. Stars come and
        // go on whole seconds, so a frame of drift cannot change the count.
        Step(second == 0 ? 30 : 60);
        SCOPED_TRACE("at " + std::to_string(second) + ".5 s");
        std::vector<GameObject*> now = Stars(field);
        // Must hold before going on, since the code below takes the last star and indexes the
        // first two.
        ASSERT_EQ(now.size(), alive[second]);
        for (GameObject* star : now) {
            const Vector3 p = star->GetTransform()->GetLocalPosition();
            EXPECT_LE(std::fabs(p.x), 200.0f);
            EXPECT_LE(std::fabs(p.y), 100.0f);
            EXPECT_EQ(p.z, 0.0f);
        }
        // The newest star grows, still invisible, over its first second.
        GameObject* newest = now.back();
        // The bounds are loose on purpose of the check: they ask for a star partway through its
        // growth without fixing the exact curve.
        const float scale = newest->GetTransform()->GetLocalScale().x;
        EXPECT_GT(scale, 0.5f);
        EXPECT_LT(scale, 1.0f);
        EXPECT_EQ(newest->GetComponent<EUI::Image>()->GetColor().a, 0.0f);
        // With three alive, their ages are about 2.5, 1.5 and 0.5 s, oldest first. At 3.5 s, for
        // example, they are the stars born at 1, 2 and 3 s.
        if (now.size() == 3) {
            // The oldest fades out in its third second, the middle one is fully grown and fading in.
            EXPECT_EQ(now[1]->GetTransform()->GetLocalScale().x, 1.0f);
            const float middle = now[1]->GetComponent<EUI::Image>()->GetColor().a;
            const float oldest = now[0]->GetComponent<EUI::Image>()->GetColor().a;
            EXPECT_GT(middle, 0.0f);
            EXPECT_LT(middle, 1.0f);
            EXPECT_GT(oldest, 0.0f);
            EXPECT_LT(oldest, 1.0f);
        }
    }

    // Disabled: no new star; the ones out finish and go.
    stars->SetEnabled(false);
    // Four seconds outlast the three-second life of even the newest star, which is half a second
    // old here.
    Step(240);
    EXPECT_TRUE(Stars(field).empty());
    stars->SetEnabled(true);
    EXPECT_EQ(Stars(field).size(), 1u) << "enabled again, it starts over";
}

TEST_F(WidgetsTest, TheLooksSwitchPicturesObjectsAndFontMaterialsAndEnablingShowsTheAvailableOne) {
    GameObject* root = EUI::CreateUIObject("Reward");
    root->SetActive(false);
    auto* image = EUI::CreateUIObject("Icon", root->GetTransform())->AddComponent<EUI::Image>();
    // Made without the reward as its parent, so its sprite can be reached only through the
    // reference in the changer's data.
    GameObject* board = GameObject::Create("Board");
    auto* sprite = board->AddComponent<Engine::SpriteRenderer>();
    GameObject* on = EUI::CreateUIObject("Available", root->GetTransform());
    GameObject* off = EUI::CreateUIObject("Unavailable", root->GetTransform());
    auto* label = EUI::CreateUIObject("Price", root->GetTransform())->AddComponent<EUI::Text>();
    const auto picture = EUI::Sprite::Create("gift", {10, 10});
    const auto greyPicture = EUI::Sprite::Create("gift_grey", {10, 10});
    // Both materials are empty and are told apart by identity: comparing shared pointers compares
    // addresses.
    const auto material = std::make_shared<const Engine::Material>();
    const auto greyMaterial = std::make_shared<const Engine::Material>();

    auto* changer = root->AddComponent<UI::RewardSpriteChanger>();
    // Each entry names its target first, then the value for the available look, then the one for
    // the unavailable look. All four lists are filled before the root wakes.
    changer->_imageSpriteData = {{image, picture, greyPicture}};
    changer->_spriteRendererData = {{sprite, picture, greyPicture}};
    changer->_sceneObjectData = {{on, off}};
    changer->_fontData = {{label, material, greyMaterial}};
    root->SetActive(true);

    // Holds the picture and material by reference, so the locals above must outlive every Look
    // made from them.
    struct Look {
        const char* name;
        const EUI::SpriteRef& picture;
        const char* spriteName;
        bool available;
        const std::shared_ptr<const Engine::Material>& material;
    };
    const Look available{"available", picture, "gift", true, material};
    const Look unavailable{"unavailable", greyPicture, "gift_grey", false, greyMaterial};
    auto expect = [&](const Look& look) {
        SCOPED_TRACE(look.name);
        EXPECT_EQ(image->GetSprite(), look.picture);
        EXPECT_EQ(sprite->GetSpriteName(), look.spriteName);
        EXPECT_EQ(on->ActiveSelf(), look.available);
        EXPECT_EQ(off->ActiveSelf(), !look.available);
        EXPECT_EQ(label->GetFontMaterial(), look.material);
    };
    // Nothing has called SetInteractableSprites yet; waking alone must bring up this look.
    expect(available);
    changer->SetInteractableSprites(false);
    expect(unavailable);
    changer->SetEnabled(false);
    expect(unavailable);
    // Enabling does not restore the last look set, which was the unavailable one. A caller that
    // wants that look must set it again after enabling.
    changer->SetEnabled(true);
    expect(available);
}

// Picture k starts k x (0.15 + 0.5) s after the first, each back to its own resting scale.
TEST_F(WidgetsTest, ImagesPopInOneAfterAnotherSixtyFiveHundredthsApart) {
    GameObject* row = EUI::CreateUIObject("Row");
    row->SetActive(false);
    std::vector<Engine::Transform*> images;
    // Different resting scales show that each image returns to its own size and not to a shared 1.
    const float rest[] = {1.0f, 2.0f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        GameObject* star = EUI::CreateUIObject("Star" + std::to_string(i), row->GetTransform());
        // Set before the row is activated, because the scaler takes these as the resting scales to
        // come back to.
        star->GetTransform()->SetLocalScale(Vector3{1, 1, 1} * rest[i]);
        images.push_back(star->GetTransform());
    }
    auto* scaler = row->AddComponent<UI::ImageOrderScaler>();
    scaler->_images = {images[0], images[1], images[2]};
    row->SetActive(true);

    scaler->ScaleImagesSequentially();
    for (Engine::Transform* image : images)
        EXPECT_EQ(image->GetLocalScale().x, 0.0f) << "all hidden at once";
    // -1 means not seen yet. An image that never starts or never settles keeps it and fails the
    // timing checks below.
    std::vector<float> startAt(3, -1), restAt(3, -1);
    // 150 frames are 2.5 s. The last image starts at 1.3 s and settles at 1.45 s, so there is
    // about a second to spare.
    for (int frame = 1; frame <= 150; ++frame) {
        Step();
        const float t = static_cast<float>(frame) / 60.0f;
        for (size_t i = 0; i < 3; ++i) {
            const float x = images[i]->GetLocalScale().x;
            if (startAt[i] < 0 && x > 0) startAt[i] = t;
            // Exact equality is intended: the pop-in has to end on the recorded scale itself, not
            // close to it.
            if (restAt[i] < 0 && x == rest[i] && startAt[i] >= 0) restAt[i] = t;
        }
    }
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        // Image 2, for instance, is due at 2 x 0.65 = 1.3 s. Changes are seen only on whole
        // frames, so two and a half frames, about 0.04 s, are allowed.
        EXPECT_NEAR(startAt[i], 0.65f * static_cast<float>(i), 2.5f / 60.0f);
        EXPECT_NEAR(restAt[i] - startAt[i], 0.15f, 2.5f / 60.0f);
        EXPECT_EQ(images[i]->GetLocalScale(), (Vector3{1, 1, 1} * rest[i]));
    }

    scaler->HideAll();
    for (Engine::Transform* image : images)
        EXPECT_EQ(image->GetLocalScale().x, 0.0f);
}

// A picture listed twice is logged and kept once, in its first place, and the row still works.
TEST_F(WidgetsTest, ARowThatListsAPictureTwiceKeepsItOnceAndSaysSo) {
    GameObject* row = EUI::CreateUIObject("RateStars");
    row->SetActive(false);
    Engine::Transform* a = EUI::CreateUIObject("A", row->GetTransform())->GetTransform();
    Engine::Transform* b = EUI::CreateUIObject("B", row->GetTransform())->GetTransform();
    auto* scaler = row->AddComponent<UI::ImageOrderScaler>();
    scaler->_images = {a, b, a};
    row->SetActive(true);

    // Reported on waking, before any scaling is asked for, and naming both the picture and the
    // row.
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "[ImageOrderScaler] A is listed twice in RateStars"));
    ASSERT_EQ(scaler->DefaultScales().size(), 2u);
    EXPECT_EQ(scaler->DefaultScales()[0].first.Get(), a);
    EXPECT_EQ(scaler->DefaultScales()[1].first.Get(), b);

    scaler->ScaleImagesSequentially();
    // A third of a second: the first pop-in, 0.15 s long, is over and the second, due at 0.65 s,
    // has not begun.
    Step(20);
    EXPECT_EQ(a->GetLocalScale().x, 1.0f) << "first";
    EXPECT_EQ(b->GetLocalScale().x, 0.0f);
    // One second in all, past the second picture's end at 0.65 + 0.15 = 0.8 s.
    Step(40);
    EXPECT_EQ(b->GetLocalScale().x, 1.0f) << "second, 0.65 s later";
    Step(60);
    EXPECT_EQ(a->GetLocalScale().x, 1.0f) << "not popped in again";
}

} // namespace
