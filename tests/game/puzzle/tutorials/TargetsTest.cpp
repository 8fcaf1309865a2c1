// Tutorial targets: each kind reports completion once, on the pass after the call that
// completed it, and points the hand where it should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Engine/Collider2D.h"
#include "Engine/Debug.h"
#include "Engine/Engine.h"
#include "Engine/NavMeshAgent.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIBehaviour.h"
#include "TutorialTesting.h"
#include "flow/state/Statistics.h"
#include "puzzle/resources/ResourceHandler.h"
#include "puzzle/tutorials/CanvasExtensions.h"
#include "puzzle/tutorials/CanvasRotator.h"
#include "puzzle/tutorials/targets/ArrowTarget.h"
#include "puzzle/tutorials/targets/ButtonTarget.h"
#include "puzzle/tutorials/targets/GpsArrowTarget.h"
#include "puzzle/tutorials/targets/ResourceTarget.h"
#include "puzzle/tutorials/targets/TapTarget.h"

namespace {

using namespace Gameplay::Tutorials::Targets;
using Gameplay::ResourceHandler;
using Gameplay::ResourceType;

constexpr float kFrame = 0.02f;

// Runs targets in a bare application and counts their completions. A target reports on a later
// frame than the call that completed it, so the tests call, step and then read the counter.
class TargetsTest : public ::testing::Test {
protected:
    TargetsTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
    }
    ~TargetsTest() override {
        // The targets go with the application here, while the counter their handlers write to is
        // still alive.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    template <class T> T* Make() {
        // The scene owns the target, and the game object is active, so the component has woken by
        // the time it is returned.
        auto* target = Engine::GameObject::Create("Target")->AddComponent<T>();
        // All targets of a test add to the same counter, so a test with several of them expects a
        // running total unless it sets the counter back.
        target->OnCompleted += [this](TargetBase*) { ++completions; };
        return target;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            app->Step(kFrame);
    }
    // Declared before the application, so it is built first and destroyed last and can catch what
    // is logged in between.
    Engine::LogCapture logs;

    std::unique_ptr<Engine::Application> app;
    int completions = 0;
};

TEST_F(TargetsTest, AResourceTargetCompletesWhenItsCountIsReachedOrSummed) {
    struct Case {
        const char* name;
        ChangeType change;
        int count;
        int stored;    // the resource's count before the start
        bool infinite; // the resource is unlimited
        // Runs between the start and the first frame; null when nothing happens there.
        std::function<void()> meanwhile;
        bool completes;
    };
    // Equal looks at the amount held, and an unlimited resource satisfies it at any count. Added
    // and Subtracted sum the changes made after the start, each in its own direction, so a count
    // of zero is complete at once.
    const Case cases[] = {
        {"equal, already reached", ChangeType::Equal, 5, 5, false, nullptr, true},
        {"equal, infinite", ChangeType::Equal, 500, 0, true, nullptr, true},
        {"equal, below", ChangeType::Equal, 5, 2, false, nullptr, false},
        {"equal, reached later", ChangeType::Equal, 5, 2, false,
         [] { ResourceHandler::AddResource(ResourceType::Coin, 3); }, true},
        {"equal, another kind grows", ChangeType::Equal, 5, 2, false,
         [] { ResourceHandler::AddResource(ResourceType::Ticket, 30); }, false},
        {"added, zero", ChangeType::Added, 0, 0, false, nullptr, true},
        {"added, summed", ChangeType::Added, 4, 0, false,
         [] {
             ResourceHandler::AddResource(ResourceType::Coin, 1);
             ResourceHandler::AddResource(ResourceType::Coin, 3);
         },
         true},
        {"added, short", ChangeType::Added, 4, 0, false,
         [] { ResourceHandler::AddResource(ResourceType::Coin, 3); }, false},
        {"added, another kind", ChangeType::Added, 4, 0, false,
         [] { ResourceHandler::AddResource(ResourceType::Ticket, 30); }, false},
        {"subtracted, zero", ChangeType::Subtracted, 0, 10, false, nullptr, true},
        {"subtracted, summed", ChangeType::Subtracted, 3, 10, false,
         [] {
             ResourceHandler::TrySubtractResource(ResourceType::Coin, 2);
             ResourceHandler::TrySubtractResource(ResourceType::Coin, 1);
         },
         true},
        {"subtracted, an addition does not count", ChangeType::Subtracted, 3, 10, false,
         [] { ResourceHandler::AddResource(ResourceType::Coin, 5); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, the 100 coins added at the end of one case would already satisfy the
        // next Equal case that asks for 5.
        ResourceHandler::ResetAllData(std::vector<ResourceType>{});
        // The stored amount is put in before the target exists, so it cannot be taken for a
        // change.
        if (c.stored > 0) ResourceHandler::AddResource(ResourceType::Coin, c.stored);
        ResourceHandler::SetInfinity(ResourceType::Coin, c.infinite);
        completions = 0;
        auto* target = Make<ResourceTarget>();
        target->_type = ResourceType::Coin;
        target->_changeType = c.change;
        target->_count = c.count;
        target->OnStart();
        EXPECT_EQ(completions, 0) << "never inside the call";
        // Still before the first frame. Changes made here can complete the target, but the report
        // has to wait for the step below.
        if (c.meanwhile) c.meanwhile();
        EXPECT_EQ(completions, 0);
        Step();
        EXPECT_EQ(completions, c.completes ? 1 : 0);
        EXPECT_EQ(target->IsCompleted(), c.completes);
        // Once complete it listens no more.
        ResourceHandler::AddResource(ResourceType::Coin, 100);
        Step();
        // The 100 extra coins show two things. A completed target stays at 1, so it does not
        // report twice. An unfinished Equal or Added target completes now: 2 held and 100 more is
        // past 5, so Equal means at least. An unfinished Subtracted one stays at 0, since
        // additions do not count.
        EXPECT_EQ(completions, c.completes ? 1 : (c.change == ChangeType::Subtracted ? 0 : 1));
        Engine::Object::Destroy(target->GetGameObject());
        ResourceHandler::SetInfinity(ResourceType::Coin, false);
        // A frame for the destroyed target to go, so it cannot add to the next case's counter.
        Step();
    }
}

TEST_F(TargetsTest, AButtonTargetCompletesOnItsButtonsNextClickOnly) {
    auto* button = Engine::UI::CreateUIObject("Button")->AddComponent<Engine::UI::Button>();
    auto* target = Make<ButtonTarget>();
    target->_button = button;
    // A click before the start is neither counted nor remembered: the target is still incomplete
    // right after it starts.
    button->onClick.Invoke();
    Step();
    EXPECT_EQ(completions, 0) << "not started yet";
    target->OnStart();
    EXPECT_FALSE(target->IsCompleted());
    button->onClick.Invoke();
    // Both clicks come before the next frame, yet one completion is reported.
    button->onClick.Invoke();
    Step();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(target->IsCompleted());
    // The same target can be used again, and it then waits for a new click.
    target->OnStart();
    EXPECT_FALSE(target->IsCompleted()) << "a new start clears it";
}

TEST_F(TargetsTest, TheCompleteTutorialTargetStoresTheTutorialAsDone) {
    auto* target = Make<CompleteTutorialTarget>();
    EXPECT_FALSE(Infrastructure::Statistics::TutorialCompleted());
    target->OnStart();
    // The flag is stored inside the start call, a frame before the completion is reported.
    EXPECT_TRUE(Infrastructure::Statistics::TutorialCompleted());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("TutorialCompleted"), 1);
    Step();
    EXPECT_EQ(completions, 1);
}

TEST_F(TargetsTest, ATapTargetPointsTheHandAtItsTargetOrAtTheScaledOffsetAlone) {
    auto* hand = TutorialTesting::MakeHand();
    Step();
    // Offsets are in canvas units and positions in screen units. At a scale of 2 an offset of 30,
    // -20 would move the point by 60, -40, so the expected values are built from the real scale.
    const float scale = hand->_currentCanvas->GetTransform()->GetLossyScale().x;

    auto* target = Make<TapTarget>();
    target->_targetOffset = {30, -20};
    target->OnStart();
    EXPECT_EQ(target->OriginPosition(), (Engine::Vector3{30 * scale, -20 * scale, 0}))
        << "no target: the offset alone";
    Step();
    // The target does not wait for the player's tap. The hand goes on looping after the
    // completion, until Clean.
    EXPECT_EQ(completions, 1) << "completes right away";
    EXPECT_TRUE(hand->Sequence().IsLive());

    Engine::GameObject* from = Engine::GameObject::Create("From");
    Engine::GameObject* to = Engine::GameObject::Create("To");
    from->GetTransform()->SetPosition({200, 300, 0});
    to->GetTransform()->SetPosition({600, 900, 0});
    target->SetTarget(from->GetTransform());
    // From here the target has two ends: its own point with the first offset, and a destination
    // with an offset of its own. Both offsets are scaled before they are added.
    target->_moveBetweenPoints = true;
    target->_destinationTransform = to->GetTransform();
    target->_destinationOffset = {0, 10};
    EXPECT_TRUE(target->HasMovePoints());
    target->OnStart();
    Step(2);
    // The origin's offset is applied to the hand as well: at scale 1 it would stand at 230, 280.
    EXPECT_EQ(hand->GetTransform()->GetPosition(), (Engine::Vector3{200 + 30 * scale, 300 - 20 * scale, 0}));
    // One tap at each end with the move between them, 4.05 s in all.
    EXPECT_NEAR(hand->Sequence().LoopLength(), 0.3f + 0.35f + 0.9f + 0.8f + 0.9f + 0.4f + 0.4f, 1e-4f)
        << "tapped, then moved to the destination";
    EXPECT_EQ(target->DestinationPosition(), (Engine::Vector3{600, 900 + 10 * scale, 0}));

    // Clean is what ends the hand's loop; completing did not.
    target->Clean();
    EXPECT_FALSE(hand->Sequence().IsLive());
}

TEST_F(TargetsTest, AnArrowTargetShowsItsArrowAfterTheDelayUnlessItsObjectIsInactive) {
    Engine::GameObject* arrowTemplate = Engine::GameObject::Create("ArrowTemplate");
    // The template is inactive, so it is not an arrow in the scene itself.
    arrowTemplate->SetActive(false);
    Engine::GameObject* point = Engine::GameObject::Create("Point");
    point->GetTransform()->SetPosition({1, 2, 0});

    auto* target = Make<ArrowTarget>();
    target->_arrowPrefab = arrowTemplate;
    target->SetTarget(point->GetTransform());
    target->OnStart();
    Step();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(target->Arrow(), nullptr) << "not before its delay";
    // Thirty frames make 0.6 s, which is past the delay.
    Step(30);
    ASSERT_NE(target->Arrow(), nullptr);
    // The target is at height 2 and the arrow bobs about a point 2 above it, so any height from
    // about 3 to 5 is right at this moment.
    EXPECT_NEAR(target->Arrow()->GetTransform()->GetPosition().y, 4, 1.01f) << "above the target, bobbing";
    target->Clean();
    // Read without a frame in between: Clean drops the arrow at once.
    EXPECT_EQ(target->Arrow(), nullptr);

    auto* hidden = Make<ArrowTarget>();
    hidden->_arrowPrefab = arrowTemplate;
    // Switched off after the component has woken, unlike the third target below, which never
    // wakes. Neither may depend on its delay to complete.
    hidden->GetGameObject()->SetActive(false);
    hidden->OnStart();
    Step(40);
    EXPECT_EQ(hidden->Arrow(), nullptr);
    // A running total: one from the first target and one from this.
    EXPECT_EQ(completions, 2) << "an inactive arrow target completes without an arrow";

    // One made on an object that was never active has never woken, and completes all the same.
    Engine::GameObject* asleep = Engine::GameObject::Create("Asleep");
    asleep->SetActive(false);
    // Make would add the component to an active object and wake it, so the object and the handler
    // are set up by hand here.
    auto* never = asleep->AddComponent<ArrowTarget>();
    never->OnCompleted += [this](TargetBase*) { ++completions; };
    never->_arrowPrefab = arrowTemplate;
    never->OnStart();
    Step(40);
    EXPECT_EQ(never->Arrow(), nullptr);
    EXPECT_EQ(completions, 3);
    // The capture holds the whole test's log, so this covers both inactive targets.
    EXPECT_FALSE(logs.Contains("couldn't be called"));
}

// The view template: a group that fades, an arrow that moves, a label.
Gameplay::Tutorials::GpsArrow* MakeGpsArrowTemplate() {
    Engine::GameObject* root = Engine::UI::CreateUIObject("GpsArrowTemplate");
    auto* view = root->AddComponent<Gameplay::Tutorials::GpsArrow>();
    // The view's parts are wired by hand: the target fades the group, moves the arrow inside the
    // root and writes its text to the label.
    view->_canvasGroup = root->AddComponent<Engine::UI::CanvasGroup>();
    view->_arrow = Engine::UI::CreateUIObject("Arrow", root->GetTransform())->GetTransform();
    view->_text = Engine::UI::CreateUIObject("Label", root->GetTransform())->AddComponent<Engine::UI::Text>();
    // Switched off last, once the parts are in place. A view made from the template then starts
    // hidden until its target shows it.
    root->SetActive(false);
    return view;
}

TEST_F(TargetsTest, AGpsArrowPointsStraightAtItsTargetMovesOutAndBackAndFadesNearIt) {
    auto* parent = Engine::GameObject::Create("Player")->GetTransform();
    auto* goal = Engine::GameObject::Create("Goal")->GetTransform();
    goal->SetPosition({8, 3, 0});
    auto* target = Make<GpsArrowTarget>();
    // Straight at the target; the next test leaves this setting alone and gets the path over the
    // navigation mesh.
    target->_useNavMesh = false;
    target->_parent = parent;
    target->_gpsArrowPrefab = MakeGpsArrowTemplate();
    target->_text = "Go";
    target->SetTarget(goal);
    target->OnStart();
    ASSERT_NE(target->Arrow(), nullptr);
    EXPECT_EQ(target->Arrow()->GetTransform()->GetParent(), parent);
    EXPECT_EQ(target->Arrow()->Text()->GetText(), "Go");
    EXPECT_FALSE(target->Arrow()->GetGameObject()->ActiveSelf()) << "hidden until the next frame";
    Step();
    EXPECT_EQ(completions, 1) << "completes at once";
    Engine::GameObject* view = target->Arrow()->GetGameObject();
    EXPECT_TRUE(view->ActiveSelf());
    // The view's forward axis is z, so turning it into world space gives the direction it points
    // in. The goal is at 8, 3, and its height of 3 must not tilt the arrow.
    const Engine::Vector3 heading = view->GetTransform()->TransformDirection({0, 0, 1});
    EXPECT_NEAR(heading.x, 1, 1e-4f);
    EXPECT_NEAR(heading.y, 0, 1e-4f) << "turned in the horizontal plane only";
    // The alpha is the distance less 1, divided by 5: 0 at a distance of 1 and 1 at a distance of
    // 6. Here the distance is the root of 73, about 8.54, and the value, about 1.51, is compared
    // as it stands, above 1.
    EXPECT_NEAR(target->Arrow()->CanvasGroup()->alpha, (std::sqrt(73.0f) - 1) / 5, 1e-4f);

    // Out to the farthest offset over about a second, then back to the rest offset, and again.
    std::vector<float> offsets;
    // At 0.02 s a frame this is 2.1 s: about 50 frames out, 50 back and a few to spare.
    for (int i = 0; i < 105; ++i) {
        Step();
        offsets.push_back(target->Arrow()->Arrow()->GetLocalPosition().z);
    }
    const auto farthest = std::max_element(offsets.begin(), offsets.end());
    EXPECT_NEAR(*farthest, 2, 1e-3f);
    // The farthest point comes about 50 frames in, or one second, give or take three frames.
    EXPECT_NEAR(farthest - offsets.begin(), 50, 3);
    // Searched from the farthest point on, so the low values of the way out cannot stand in for
    // the way back.
    EXPECT_NEAR(*std::min_element(farthest, offsets.end()), 1, 1e-3f);

    goal->SetPosition({1.5f, 0, 0});
    Step();
    // At a distance of 1.5 the same formula gives 0.5 / 5, which is 0.1.
    EXPECT_NEAR(target->Arrow()->CanvasGroup()->alpha, 0.1f, 1e-4f) << "fading as it comes near";

    // Started again, it replaces its view; cleaned, the view goes.
    Engine::Ref<Gameplay::Tutorials::GpsArrow> first = target->Arrow();
    target->OnStart();
    Step();
    // A Ref compares equal to null once its object is destroyed, which a plain pointer could not
    // show. That is why the old views are held in one.
    EXPECT_TRUE(first == nullptr);
    ASSERT_NE(target->Arrow(), nullptr);
    Engine::Ref<Gameplay::Tutorials::GpsArrow> second = target->Arrow();
    target->Clean();
    Step();
    EXPECT_TRUE(second == nullptr);
    EXPECT_EQ(target->Arrow(), nullptr);
}

TEST_F(TargetsTest, AGpsArrowOnTheNavigationMeshHeadsForThePathsNextCornerOrHides) {
    auto* parent = Engine::GameObject::Create("Player")->GetTransform();
    auto* goal = Engine::GameObject::Create("Goal")->GetTransform();
    goal->SetPosition({0, 0, 14}); // beyond the surface's edge, within 10 of it
    auto* target = Make<GpsArrowTarget>();
    target->_parent = parent;
    target->_gpsArrowPrefab = MakeGpsArrowTemplate();
    target->SetTarget(goal);
    target->OnStart();
    // The view has been made and can be read, but it stays hidden through these frames.
    Step(3);
    EXPECT_FALSE(target->Arrow()->GetGameObject()->ActiveSelf()) << "no navigation mesh: no path";

    // The surface spans -5 to 5 on x and z at height 0. The goal at z 14 is 9 from its edge,
    // inside the reach of 10.
    Engine::NavMesh::AddSurface({-5, -5, 5, 5, 0});
    Step();
    EXPECT_TRUE(target->Arrow()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(target->TargetPosition(), Engine::Vector3(0, 0, 5)) << "the nearest point of the mesh";
    const Engine::Vector3 heading = target->Arrow()->GetTransform()->TransformDirection({0, 0, 1});
    EXPECT_NEAR(heading.z, 1, 1e-4f);

    // Now 25 from the edge. The arrow that was just showing has to hide again and not keep its
    // last path.
    goal->SetPosition({0, 0, 30}); // more than 10 from the mesh
    Step();
    EXPECT_FALSE(target->Arrow()->GetGameObject()->ActiveSelf());
    // The mesh is reached through static calls and belongs to no object of this test, so it is
    // cleared before the next one runs.
    Engine::NavMesh::Clear();
}

// A collider of a layer in the mask completes the trigger target once, after its start only.
TEST_F(TargetsTest, ATriggerTargetCompletesOnAColliderOfItsLayers) {
    // The using line makes the handler public in Probe, so the test can call it directly without
    // running a collision.
    struct Probe : TriggerTarget {
        using TriggerTarget::OnTriggerEnter2D;
    };
    auto* target = Make<Probe>();
    // Bits 3 and 5 make 8 + 32 = 40. Layer 4 is bit 16, which has nothing in common with 40.
    target->_mask = (1 << 3) | (1 << 5);
    auto collider = [](int layer) {
        Engine::GameObject* object = Engine::GameObject::Create("Body");
        object->SetLayer(layer);
        return object->AddComponent<Engine::BoxCollider2D>();
    };
    // The layer is right but the target has not started. The contact is not kept either, as the
    // count is still 0 after the start.
    target->OnTriggerEnter2D(collider(3));
    Step();
    EXPECT_EQ(completions, 0) << "not before its start";
    target->OnStart();
    target->OnTriggerEnter2D(collider(4));
    Step();
    EXPECT_EQ(completions, 0) << "a layer outside the mask";
    target->OnTriggerEnter2D(collider(5));
    // A second match before the frame adds nothing: one completion is reported.
    target->OnTriggerEnter2D(collider(3));
    Step();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(target->IsCompleted());
    // Completing also ends the started state, so later contacts meet a target that is no longer
    // waiting.
    EXPECT_FALSE(target->Started());
}

TEST_F(TargetsTest, TheCanvasMatrixStartsAtTheLowerLeftCornerAndTheLabelTurnsByTheCameraYaw) {
    // Every canvas here has a rect transform: the zero matrix is the missing canvas's.
    const Engine::Matrix4x4 zero = Gameplay::Tutorials::CanvasExtensions::GetCanvasMatrix(nullptr);
    // A missing canvas gives a matrix of zeros, not an identity, so a caller can tell the two
    // apart.
    for (float value : zero.m)
        EXPECT_EQ(value, 0);

    auto* canvas = Engine::UI::CreateUIObject("Canvas")->AddComponent<Engine::UI::Canvas>();
    Step();
    const Engine::Vector3 origin =
        Gameplay::Tutorials::CanvasExtensions::GetCanvasMatrix(canvas).MultiplyPoint({0, 0, 0});
    const auto corners = Engine::UI::RequireRectTransform(canvas->GetGameObject())->GetWorldCorners();
    // The first of the world corners is the lower-left one.
    EXPECT_NEAR(origin.x, corners[0].x, 1e-3f) << "canvas units start at its lower-left corner";
    EXPECT_NEAR(origin.y, corners[0].y, 1e-3f);

    struct Case {
        float camera, target;
        bool up;
    };
    // IsUp takes the target's angle first, while the cases list the camera first. Angles wrap: 300
    // against a camera at 0 is 60 degrees away and up, like the 45 degrees of the first case,
    // while 110 and 100 degrees away are not up.
    for (const Case c : {Case{90, 45, true}, Case{90, 200, false}, Case{0, 300, true}, Case{0, 100, false}})
        EXPECT_EQ(Gameplay::Tutorials::CanvasRotator::IsUp(c.target, c.camera), c.up)
            << "camera " << c.camera << ", target " << c.target;
}

} // namespace
