/*
 * Checks the static helpers of MotionExt against angles, texts and colours worked out by hand.
 * Changes to a transform are read back right after the call, while body moves and delayed
 * activations need stepped frames first. The fixture holds an application, which the tests that
 * place objects start themselves, and a log capture for the one expected error. The last test ties
 * qdkit's time types to those they stand for.
 */
#include "qdkit/MotionExt.h"

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Collider2D.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "qdkit/TimeSpans.h"

using Engine::GameObject;
using Engine::LogLevel;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using QDKit::Extentions::MotionExt;
using namespace std::chrono_literals;

namespace QDKitProbes {
// Polymorphic, so the real type can be told through a base pointer. The namespace is a named one
// because its name appears in the expected error text.
struct Settings {
    virtual ~Settings() = default;
};
struct AudioSettings : Settings {
    int volume = 0;
};
struct VideoSettings : Settings {};
} // namespace QDKitProbes

namespace {

class MotionExtTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Debug::SetStderrEnabled(false); }
    void TearDown() override { Engine::Debug::SetStderrEnabled(true); }
    GameObject* At(const char* name, Vector3 position) {
        auto* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        return object;
    }
    Engine::Application app;
    Engine::LogCapture logs;
};

TEST_F(MotionExtTest, RotateTurnsCounterClockwise) {
    Vector2 v = MotionExt::Rotate({1, 0}, 90);
    EXPECT_NEAR(v.x, 0, 1e-6f);
    EXPECT_NEAR(v.y, 1, 1e-6f);
    v = MotionExt::Rotate({0, 2}, -90);
    EXPECT_NEAR(v.x, 2, 1e-6f);
    EXPECT_NEAR(v.y, 0, 1e-6f);
}

TEST_F(MotionExtTest, LookAt2DTurnsTheUpSideTowardTheTargetByAtMostTheSpeed) {
    app.Start();
    auto* target = At("Target", {1, 0, 0});
    struct Case {
        float speed;
        float expectedZ;
    };
    // The target's rotation is a quarter turn clockwise (z 270).
    const Case cases[] = {{0, 0}, {45, 315}, {1000, 270}};
    // From 0, a speed of 45 turns clockwise to 360 - 45 = 315, while 1000 would overshoot and
    // stops at 270. A new mover for each case keeps the start at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        auto* mover = At("Mover", {0, 0, 0});
        MotionExt::LookAt2D(mover->GetTransform(), target->GetTransform(), c.speed);
        // Adding 360 before fmod folds a negative angle into the range: -90 becomes 270.
        EXPECT_NEAR(std::fmod(mover->GetTransform()->GetEulerAngles().z + 360.0f, 360.0f), c.expectedZ,
                    1e-2f);
    }
    // At the target rotation already: the angle is 0 and it is set as it is.
    auto* facing = At("Facing", {0, 0, 0});
    facing->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 270));
    MotionExt::LookAt2D(facing->GetTransform(), target->GetTransform(), 0);
    Vector3 up = facing->GetTransform()->GetRotation() * Vector3(0, 1, 0);
    EXPECT_NEAR(up.x, 1, 1e-4f);
    EXPECT_NEAR(MotionExt::AngleBetween(Quaternion::Euler(0, 0, 10), Quaternion::Euler(0, 0, 10)), 0, 0);
    EXPECT_NEAR(MotionExt::AngleBetween(Quaternion::Identity(), Quaternion::Euler(0, 0, 90)), 90, 1e-3f);
}

TEST_F(MotionExtTest, AnglesToPointsAndTargets) {
    app.Start();
    auto* self = At("Self", {1, 1, 0});
    // Angles run counter-clockwise from the x axis: the offset (0, 5) gives 90 and (-1, 0) on the
    // next line gives 180. With no offset there is no direction, and the result is 0.
    EXPECT_NEAR(MotionExt::LookAt2D_Angle(self->GetTransform(), Vector3(1, 6, 0)), 90, 1e-4f);
    EXPECT_NEAR(MotionExt::LookAt2D_Angle(self->GetTransform(), Vector3(0, 1, 0)), 180, 1e-4f);
    EXPECT_EQ(MotionExt::LookAt2D_Angle(self->GetTransform(), Vector3(1, 1, 0)), 0);

    // Facing z; a target along x is a quarter turn away, whatever its height.
    auto* eye = At("Eye", {0, 0, 0});
    EXPECT_NEAR(MotionExt::AngleToLookAt(eye->GetTransform(), At("Ahead", {0, 0, 5})->GetTransform()), 0,
                1e-3f);
    // Without the height of 7 the direction is (5, 0, 0), at 90 degrees to the forward (0, 0, 1).
    EXPECT_NEAR(MotionExt::AngleToLookAt(eye->GetTransform(), At("Side", {5, 7, 0})->GetTransform()), 90,
                1e-2f);

    // Forward along x with up the world forward, x and y dropped: (0, 0, 0.5, 0.5), kept unnormalised.
    MotionExt::LookRotation2D(eye->GetTransform(), Vector3(1, 0, 0));
    // z and w of 0.5 each give 2 * atan2(0.5, 0.5) = 90 degrees. Only their ratio counts, so the
    // length of the quaternion does not change the angle.
    EXPECT_NEAR(eye->GetTransform()->GetEulerAngles().z, 90, 1e-3f);

    // Missing objects change nothing.
    MotionExt::LookAt2D(eye->GetTransform(), nullptr, 10);
    MotionExt::LookAt2D(static_cast<Engine::Rigidbody2D*>(nullptr), eye->GetTransform());
    MotionExt::Translate(nullptr, {1, 1});
    EXPECT_EQ(MotionExt::AngleToLookAt(nullptr, eye->GetTransform()), 0);
    EXPECT_NEAR(eye->GetTransform()->GetEulerAngles().z, 90, 1e-3f);
}

TEST_F(MotionExtTest, BodiesTurnAndMoveThroughTheirMoves) {
    auto* object = At("Body", {0, 0, 0});
    auto* body = object->AddComponent<Engine::Rigidbody2D>();
    body->SetBodyType(Engine::RigidbodyType2D::Kinematic);
    object->AddComponent<Engine::BoxCollider2D>();
    app.Start();
    auto* target = At("Target", {0, 2, 0});
    // The body form points the x axis at the target, so (0, 0) to (0, 2) is 90. The stepped frames
    // carry out both this turn and the move below, and neither may cancel the other.
    MotionExt::LookAt2D(body, target->GetTransform());
    MotionExt::Translate(body, {1.5f, -1});
    app.RunFrames(2, 0.02f);
    EXPECT_NEAR(body->GetRotation(), 90, 1e-3f);
    EXPECT_NEAR(body->GetPosition().x, 1.5f, 1e-4f);
    EXPECT_NEAR(body->GetPosition().y, -1, 1e-4f);

    body->MoveRotation(0);
    app.Step(0.02f);
    // The body now stands at (1.5, -1), so the offset is (3, 0) and the angle 0. The result has to
    // lie from 0 up to, but not including, 360.
    const float angle = MotionExt::LookAt2D_Angle(body, At("Right", {4.5f, -1, 0})->GetTransform());
    EXPECT_GE(angle, 0);
    EXPECT_LT(angle, 360);
    EXPECT_NEAR(angle, 0, 1e-3f);
}

TEST_F(MotionExtTest, DelayedActivationAppliesOnTheNextFrameAtTheEarliest) {
    app.Start();
    auto* object = At("Late", {0, 0, 0});
    MotionExt::SetActive(object, false, 0);
    EXPECT_TRUE(object->ActiveSelf());
    app.Step(0.02f);
    EXPECT_FALSE(object->ActiveSelf());
    // 0.1 s is longer than 3 frames (0.06 s) and shorter than all 8 (0.16 s). The delay runs while
    // the object is inactive, so it can't depend on the object being active.
    MotionExt::SetActive(object, true, 0.1f);
    app.RunFrames(3, 0.02f);
    EXPECT_FALSE(object->ActiveSelf());
    app.RunFrames(5, 0.02f);
    EXPECT_TRUE(object->ActiveSelf());
    // A destroyed object is left alone.
    MotionExt::SetActive(object, false, 0);
    // Destroyed while the request is still pending, so the next frames reach its due time with no
    // object to change.
    Engine::Object::Destroy(object);
    app.RunFrames(2, 0.02f);
}

TEST_F(MotionExtTest, ShortSpanTexts) {
    // Units are not padded, and empty ones in front are dropped, while a zero after a larger unit
    // stays: 1 h 5 s is 1:0:5. Whole days are left out, so 26 h 3 min 4 s reads 2:3:4.
    const std::pair<QDKit::TimeSpan, const char*> table[] = {
        {QDKit::TimeSpan(65s), "1:5"},       {QDKit::TimeSpan(3s), "3"},
        {QDKit::TimeSpan(1h + 5s), "1:0:5"}, {QDKit::TimeSpan(0s), "0"},
        {QDKit::TimeSpan(60s), "1:0"},       {QDKit::TimeSpan(26h + 3min + 4s), "2:3:4"},
        {QDKit::TimeSpan(24h + 7s), "7"}};
    for (const auto& [span, text] : table)
        EXPECT_EQ(MotionExt::ToStringFormatted(span), text) << text;
}

TEST_F(MotionExtTest, TypedCopyOnlyBetweenTheSameType) {
    using namespace QDKitProbes;
    std::shared_ptr<Settings> current = std::make_shared<AudioSettings>();
    auto incoming = std::make_shared<AudioSettings>();
    incoming->volume = 7;
    MotionExt::CopyConvertedTo(std::shared_ptr<Settings>(incoming), current);
    // This compares pointers: current now shares the incoming object instead of receiving a copy
    // of its fields.
    EXPECT_EQ(current, incoming);

    MotionExt::CopyConvertedTo(std::shared_ptr<Settings>(std::make_shared<VideoSettings>()), current);
    EXPECT_EQ(current, incoming);
    // The type named is that of the object current holds; both sides are declared as Settings.
    EXPECT_EQ(logs.Messages(LogLevel::Error),
              std::vector<std::string>{"Settings type is invalid! (Need QDKitProbes.AudioSettings)"});
}

TEST_F(MotionExtTest, ColourInversions) {
    // Each colour channel becomes 1 - c, so 0.25 gives 0.75, while alpha comes out as 1 although
    // 0.5 went in.
    EXPECT_EQ(MotionExt::Inverted({0.25f, 0.5f, 1, 0.5f}), Engine::Color(0.75f, 0.5f, 0, 1));
    const std::pair<Engine::Color, Engine::Color> table[] = {
        {{0, 1, 0, 0.3f}, Engine::Color::Black()}, // 0.583
        {{1, 0, 0, 1}, Engine::Color::White()},    // 0.333
        {{0, 0, 1, 1}, Engine::Color::White()},    // 0.25
        {{1, 1, 1, 1}, Engine::Color::Black()},
        {{0, 0, 0, 0}, Engine::Color::White()}};
    // Green at 0.583 counts as light and gets black, red at 0.333 counts as dark and gets white,
    // so the limit lies between these two.
    for (const auto& [colour, expected] : table)
        EXPECT_EQ(MotionExt::InvertedBW(colour), expected) << colour.r << colour.g << colour.b;
}

TEST_F(MotionExtTest, TheUtilityKitsTimeSpansAreTheKitsOwn) {
    static_assert(std::is_same_v<QDKit::ElapsedTimeTracker, FelsorSDK::Time::ElapsedTimer>);
    static_assert(std::is_same_v<QDKit::TimeUtils, FelsorSDK::Time::TimeUtils>);
    static_assert(std::is_same_v<QDKit::DurationComparer, FelsorSDK::Time::DurationComparer>);
    EXPECT_EQ(QDKit::DurationComparer::CompareDurations(QDKit::TimeSpan(1s), QDKit::TimeSpan(0s)), 1);
    // The capture has to begin before the call that prints, and reading the text ends it. An empty
    // timestamp gives a false result, not an exception.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(QDKit::TimeUtils::GetDurationSafe(std::string(), std::string("2026-01-01")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: One or both timestamps are null or empty.\n");
}

} // namespace
