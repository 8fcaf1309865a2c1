// Decorative motion, frames simulated: the logo's part loops and its slide-in, and the spinners.
#include <gtest/gtest.h>

#include "UiTesting.h"
#include "ui/logo/NewLogoAnimation.h"
#include "ui/utils/TransformRotator.h"
#include "ui/utils/UIRotator.h"

namespace {

using namespace UiTesting;
using Engine::Quaternion;
using Engine::Vector3;

// Degrees between a rotation and the turn `z` about the forward axis.
float OffBy(const Engine::Transform* t, float z) {
    // The angle is taken between two rotations, not between two Euler readings, so 240 and -120
    // count as the same turn and a value that wraps past 0 or 360 does no harm. It is never
    // negative, which is why the tests need only an upper bound.
    return Quaternion::Angle(t->GetLocalRotation(), Quaternion::Euler(0, 0, z));
}

// Each coordinate is checked on its own, so a failure names the axis that is off. The 0.05 leaves
// room for the rounding that adds up over many simulated frames.
void ExpectAt(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f);
    EXPECT_NEAR(actual.y, expected.y, 0.05f);
    EXPECT_NEAR(actual.z, expected.z, 0.05f);
}

class LogoAndRotatorsTest : public UiTest {
protected:
    // Without a parent the part stays at the root of the scene.
    Engine::Transform* MakePart(const std::string& name, Engine::Transform* parent = nullptr) {
        Engine::Transform* part = Engine::GameObject::Create(name)->GetTransform();
        if (parent) part->SetParent(parent, false);
        return part;
    }
    // Steps to `frames` frames since the last call of Reset.
    void StepTo(int frames) {
        // The argument is a frame number, not a count: after StepTo(15), StepTo(42) runs 27
        // frames. Calls between two resets must therefore go upwards, since a smaller number would
        // ask for a negative count.
        Step(frames - _frames);
        _frames = frames;
    }
    // This only sets the counter back and moves no time. Call it right after the animation starts,
    // so that the frame numbers in a test are measured from that start.
    void Reset() { _frames = 0; }

private:
    int _frames = 0;
};

// Trace without delay, 18 frames a step: frame 9 is half of the first step, three quarters of
// -120, so -90 or 270. Frame 27 is -120 - 90 = -210, or 150, and frame 54 closes the turn. With
// the 0.2 s delay each cycle is 12 + 54 = 66 frames, so the part rests until frame 12 and again
// from 66 to 78, and frame 96 matches frame 30.
TEST_F(LogoAndRotatorsTest, ARotatingPartTurnsAFullTurnInThreeEqualStepsOfMinus120) {
    struct Sample {
        int frame;
        float z; // degrees from its start angle, at that frame (60 a second)
    };
    struct Case {
        const char* name;
        float delay;
        std::vector<Sample> samples;
    };
    // 0.9 s: 0.3 s per step, each ending on the next third of the turn. Halfway through a step
    // the default ease has gone three quarters of it, the short way round.
    const Case cases[] = {
        {"no delay",
         0.0f,
         {{9, 270}, {18, 240}, {27, 150}, {36, 120}, {54, 0}, {63, 270}, {72, 240}, {108, 0}}},
        {"each cycle waits first",
         0.2f,
         {{12, 0}, {21, 270}, {30, 240}, {48, 120}, {66, 0}, {78, 0}, {96, 240}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* owner = Engine::GameObject::Create("Logo");
        Engine::Transform* part = MakePart("Gear", owner->GetTransform());
        // A start angle other than zero shows that the turn is added to the pose the part had, as
        // the samples are measured from 30.
        part->SetLocalEulerAngles({0, 0, 30});
        RotatingPart record{part, c.delay, 0.9f};
        Engine::Tween loop = record.Animate(owner);
        ASSERT_TRUE(loop.IsLive());
        // The counter still holds the last sample of the case before, 108 after the first one, and
        // the next case begins again at frame 12.
        Reset();
        for (const Sample& s : c.samples) {
            StepTo(s.frame);
            EXPECT_LT(OffBy(part, 30 + s.z), 0.1f)
                << "frame " << s.frame << ": " << part->GetLocalEulerAngles().z;
        }
        Engine::Object::Destroy(owner);
        Step();
        EXPECT_FALSE(loop.IsLive()) << "the loop dies with its owner";
    }
}

// The pinned part swings 0 to 15 to 0 degrees in 60 frames with no pause, so frame 75 repeats
// frame 15. The bobbing part has a period of 15 + 60 = 75 frames: it is at the top, 40, at frame
// 45, is back at 75, rests until 90 and is half way up again at 105.
TEST_F(LogoAndRotatorsTest, PinnedAndUpDownPartsGoOutAndBackFromWhereTheyStoodWhenBuilt) {
    Engine::GameObject* owner = Engine::GameObject::Create("Logo");
    Engine::Transform* pinned = MakePart("Plank", owner->GetTransform());
    Engine::Transform* bobbing = MakePart("Nut", owner->GetTransform());
    // Both poses are set before Animate is called, because the loops take the pose at that moment
    // as the one to return to.
    pinned->SetLocalEulerAngles({0, 0, 10});
    bobbing->SetLocalPosition({5, 6, 0});
    // Defaults: 15 degrees, 0.5 s each way, linear.
    PinnedMovingPart{pinned}.Animate(owner);
    // The record is a temporary that is gone at the end of this statement, so the loop has to run
    // on without it.
    UpDownMovingPart{bobbing, {0, 40, 0}, 0.25f}.Animate(owner);
    struct Sample {
        int frame;
        float angle; // from 10 degrees
        float rise;  // from y 6
    };
    // The bobbing part waits 0.25 s (15 frames) before each of its 1 s cycles.
    const Sample samples[] = {{15, 7.5f, 0}, {30, 15, 20}, {45, 7.5f, 40}, {60, 0, 20},
                              {75, 7.5f, 0}, {90, 15, 0},  {105, 7.5f, 20}};
    Reset();
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.frame);
        StepTo(s.frame);
        EXPECT_LT(OffBy(pinned, 10 + s.angle), 0.05f) << pinned->GetLocalEulerAngles().z;
        ExpectAt(bobbing->GetLocalPosition(), {5, 6 + s.rise, 0});
    }
}

// The main logo and the other parts, each with a slide-in from its offset; a turning gear
// among the other parts.
class LogoTest : public LogoAndRotatorsTest {
protected:
    LogoTest() {
        object = Engine::GameObject::Create("Logo");
        // The object stays inactive while the component is added and its fields are filled; each
        // test then switches it on, and only then does the logo read them. A test can still change
        // a field before that.
        object->SetActive(false);
        mainLogo = MakePart("Title", object->GetTransform());
        mainLogo->SetPosition({100, 200, 0});
        others = MakePart("OtherParts", object->GetTransform());
        gear = MakePart("Gear", others);
        logo = object->AddComponent<NewLogoAnimation>();
        logo->_hasAppearAnimation = true;
        logo->_mainLogo = mainLogo;
        logo->_mainLogoStartOffset = {0, 300, 0};
        logo->_otherParts = others;
        logo->_otherPartsAppearDelay = 0.2f;
        logo->_otherPartsStartOffset = {-500, 0, 0};
        logo->_rotatingParts = {RotatingPart{gear, 0, 0.9f}};
    }
    Engine::GameObject* object = nullptr;
    Engine::Transform *mainLogo = nullptr, *others = nullptr, *gear = nullptr;
    NewLogoAnimation* logo = nullptr;
};

// Each part is put at its rest place plus its offset as soon as the logo is enabled: 200 + 300 =
// 500 for the title. A slide lasts 0.5 s, so the title is half way, at 350, after 15 frames. The
// others start at 0.2 s and have done a tenth of their 500, which gives -450; they end at 0.2 +
// 0.5 = 0.7 s, frame 42.
TEST_F(LogoTest, TheSlideInMovesBothPartsBackFromTheirOffsetsAndThenTheLoopsRun) {
    object->SetActive(true);
    ExpectAt(mainLogo->GetPosition(), {100, 500, 0});
    ExpectAt(others->GetPosition(), {-500, 0, 0});
    Reset();
    StepTo(15); // 0.25 s: the main logo half way, the others 0.05 s into theirs
    ExpectAt(mainLogo->GetPosition(), {100, 350, 0});
    ExpectAt(others->GetPosition(), {-450, 0, 0});
    EXPECT_LT(OffBy(gear, 0), 0.01f) << "no loop while the logo slides in";
    StepTo(42); // 0.7 s: both in place
    ExpectAt(mainLogo->GetPosition(), {100, 200, 0});
    ExpectAt(others->GetPosition(), {0, 0, 0});
    EXPECT_FALSE(logo->AppearSequence().IsLive());
    StepTo(42 + 18); // the loop, made as the slide-in ends, plays from the next frame
    EXPECT_LT(OffBy(gear, 240), 0.1f);
}

// The rest place is read anew on every enable, so an interrupted slide moves it. The title stopped
// at 350, so the replay starts from 350 + 300 = 650 and ends at 350, not 200; the others go from
// -450 - 500 = -950 back to -450.
TEST_F(LogoTest, DisabledWhileItSlidesInItStopsAndReplaysFromWhereItStood) {
    object->SetActive(true);
    Reset();
    StepTo(15);
    ExpectAt(mainLogo->GetPosition(), {100, 350, 0});
    object->SetActive(false);
    // The call returns how many tweens it stopped. Zero means the disable had already ended them
    // all, so the frames that follow test the logo and not this call.
    EXPECT_EQ(Engine::Tweens::StopAllWithId(logo->TweenTag()), 0) << "nothing of the logo still runs";
    StepTo(120);
    ExpectAt(mainLogo->GetPosition(), {100, 350, 0});
    ExpectAt(others->GetPosition(), {-450, 0, 0});
    EXPECT_LT(OffBy(gear, 0), 0.01f) << "the loops never started";

    // Enabled again: where it stands now is where it comes to rest.
    object->SetActive(true);
    ExpectAt(mainLogo->GetPosition(), {100, 650, 0});
    ExpectAt(others->GetPosition(), {-950, 0, 0});
    // The counter stands at 120 here; the replay is timed from this enable.
    Reset();
    StepTo(42);
    ExpectAt(mainLogo->GetPosition(), {100, 350, 0});
    ExpectAt(others->GetPosition(), {-450, 0, 0});
    StepTo(42 + 18);
    EXPECT_LT(OffBy(gear, 240), 0.1f) << "the loops run after the replayed slide-in";

    // Disabled during the loops: the gear stops where it is.
    object->SetActive(false);
    // Taken after the disable and compared exactly, as nothing may write the rotation any more.
    // The 60 frames that follow are not a whole number of 54-frame turns, so a loop still running
    // would not end on the same angle by chance.
    const Quaternion stopped = gear->GetLocalRotation();
    StepTo(120);
    EXPECT_EQ(gear->GetLocalRotation(), stopped);
}

// The gear reaches 240 at frame 18 here, where with the slide-in it needs 42 + 18 frames.
TEST_F(LogoTest, WithoutASlideInTheLoopsStartAtOnce) {
    logo->_hasAppearAnimation = false;
    object->SetActive(true);
    ExpectAt(mainLogo->GetPosition(), {100, 200, 0});
    Reset();
    StepTo(18);
    EXPECT_LT(OffBy(gear, 240), 0.1f);
}

TEST_F(LogoAndRotatorsTest, ATransformRotatorTurnsAboutItsAxisOnTheStepItIsSetTo) {
    using namespace Game::Scripts::Utils::TransformRotating;
    // The stored numbers of the axes and their directions.
    const std::pair<Axis, Vector3> axes[] = {{Axis::Back, {0, 0, -1}},   {Axis::Down, {0, -1, 0}},
                                             {Axis::Forward, {0, 0, 1}}, {Axis::Left, {-1, 0, 0}},
                                             {Axis::Right, {1, 0, 0}},   {Axis::Up, {0, 1, 0}},
                                             {Axis::Zero, {0, 0, 0}}};
    for (int i = 0; i < 7; ++i) {
        // The number of each axis is checked as well as its direction, so reordering the enum
        // fails here even if the directions still match their names.
        EXPECT_EQ(static_cast<int>(axes[i].first), i);
        EXPECT_EQ(EulerByAxis().at(axes[i].first), axes[i].second);
    }
    for (UpdateType type : {UpdateType::FixedUpdate, UpdateType::Update}) {
        for (const auto& [axis, direction] : axes) {
            SCOPED_TRACE(testing::Message()
                         << "axis " << static_cast<int>(axis) << " type " << static_cast<int>(type));
            Engine::GameObject* object = Engine::GameObject::Create("Spinner");
            object->SetActive(false);
            auto* rotator = object->AddComponent<TransformRotator>();
            rotator->_rotateByStart = true;
            rotator->_rotationSpeed = 100;
            rotator->_rotationAxis = axis;
            rotator->_updateType = type;
            object->SetActive(true);
            // Fixed steps do not fall one to a frame, so for FixedUpdate the expected angle comes
            // from the fixed time that really passed; for Update it is 12 frames, 0.2 s, or 20
            // degrees at a speed of 100.
            const float fixedBefore = Engine::Time::FixedTime();
            Step(12);
            const float seconds =
                type == UpdateType::FixedUpdate ? Engine::Time::FixedTime() - fixedBefore : 12 * kFrame;
            // Guards the next check: if no time had passed, a rotator that never turned would
            // match an expected angle of zero.
            ASSERT_GT(seconds, 0.15f);
            EXPECT_LT(Quaternion::Angle(object->GetTransform()->GetLocalRotation(),
                                        Quaternion::Euler(direction * (100 * seconds))),
                      0.05f);
            if (axis == Axis::Zero) {
                EXPECT_EQ(object->GetTransform()->GetLocalRotation(), Quaternion::Identity())
                    << "Zero never turns";
            }
            Engine::Object::Destroy(object);
        }
    }
}

TEST_F(LogoAndRotatorsTest, ATransformRotatorTurnsOnlyWhileSwitchedOnAndStopsWhenDisabled) {
    using namespace Game::Scripts::Utils::TransformRotating;
    Engine::GameObject* object = Engine::GameObject::Create("Spinner");
    auto* rotator = object->AddComponent<TransformRotator>();
    EXPECT_EQ(rotator->_rotationSpeed, 300);
    EXPECT_EQ(rotator->_rotationAxis, Axis::Up);
    EXPECT_EQ(rotator->_updateType, UpdateType::FixedUpdate);
    Step(10);
    EXPECT_EQ(object->GetTransform()->GetLocalRotation(), Quaternion::Identity())
        << "not switched on by start";
    // The rotator is enabled all along; this call is what switches the turning on. At the default
    // 300 degrees a second, ten frames make about 50 degrees, far from a full turn that would read
    // as the identity again.
    rotator->StartRotate();
    Step(10);
    EXPECT_TRUE(rotator->IsRotating());
    EXPECT_NE(object->GetTransform()->GetLocalRotation(), Quaternion::Identity());
    rotator->SetEnabled(false);
    rotator->SetEnabled(true);
    EXPECT_FALSE(rotator->IsRotating()) << "a disable stops it; enabling does not restart it";
    const Quaternion stopped = object->GetTransform()->GetLocalRotation();
    Step(10);
    EXPECT_EQ(object->GetTransform()->GetLocalRotation(), stopped);
}

TEST_F(LogoAndRotatorsTest, TheInterfaceSpinnersTurnClockwiseOnRealTimeAlsoAtTimeScaleZero) {
    auto* a = Engine::UI::CreateUIObject("Spinner");
    auto* b = Engine::UI::CreateUIObject("Spinner2");
    auto* rotator = a->AddComponent<UIRotator>();
    auto* rotate = b->AddComponent<UIRotate>();
    EXPECT_EQ(rotator->speed, -20);
    EXPECT_EQ(rotate->speed, -20);
    // At scale zero the game time stands still while 60 frames, one real second, go by; at a speed
    // of -20 that makes -20 degrees. The scale is shared by the whole engine, so it is put back
    // before anything is checked.
    Engine::Time::SetTimeScale(0);
    Step(60);
    Engine::Time::SetTimeScale(1);
    for (Engine::GameObject* spinner : {a, b}) {
        SCOPED_TRACE(spinner->GetName());
        EXPECT_LT(OffBy(spinner->GetTransform(), -20), 0.05f);
        // Clockwise as seen from the front: the right-hand point goes down.
        EXPECT_LT((spinner->GetTransform()->GetLocalRotation() * Vector3(1, 0, 0)).y, 0);
    }
}

} // namespace
