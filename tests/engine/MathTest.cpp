/*
 * Exercises the engine's rounding, its look rotations and slerp, and its damped motion. Rounding
 * is compared exactly, while directions and angles are mostly held to small tolerances because
 * they carry floating-point error. The damping test simulates up to 600 frames, feeding position
 * and velocity from one frame into the next.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Engine/Math.h"

namespace {

TEST(MathTest, RoundToIntSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int expected;
    };
    // Only exact ties go to the even side, as 2.4999 and 2.5001 around 2.5 show. Values beyond the
    // range of int stop at its limits, and NaN becomes 0.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {2.4999f, 2},
        {2.5001f, 3},
        {25.0f, 25},
        {-7.6f, -8},
        {1e10f, std::numeric_limits<int>::max()},
        {-1e10f, std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::Mathf::RoundToInt(c.value), c.expected) << c.value;
}

} // namespace

namespace {

// The look rotation turns +z to the direction with +y kept up; the slerp goes the shorter way.
TEST(MathTest, LookRotationAndSlerp) {
    using Engine::Quaternion;
    using Engine::Vector3;
    auto near = [](Vector3 a, Vector3 b) {
        return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
    };
    // The directions include straight up and straight down, where the up axis and the direction
    // are parallel. Several are not of unit length, hence the division by the magnitude below.
    const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {-1, 0, 0},    {1, 2, 3},
                                  {0, 1, 0}, {0, -4, 0}, {-2, -1, 0.5f}};
    for (const Vector3 d : directions) {
        const Quaternion q = Quaternion::LookRotation(d);
        EXPECT_TRUE(near(q * Vector3{0, 0, 1}, d / d.Magnitude())) << d.x << " " << d.y << " " << d.z;
        // A vertical direction has no horizontal part to fix the right-hand side, so levelness is
        // not tested there.
        if (std::fabs(d.x) + std::fabs(d.z) > 0) {
            EXPECT_NEAR((q * Vector3{1, 0, 0}).y, 0.0f, 1e-4f) << "no roll: right stays level";
        }
    }
    // A zero vector has no direction, and the result is the identity rotation.
    EXPECT_EQ(Quaternion::LookRotation({0, 0, 0}), Quaternion::Identity());
    EXPECT_NEAR(Quaternion::LookRotation({1, 0, 0}).EulerAngles().y, 90.0f, 1e-3f);

    const Quaternion a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).EulerAngles().y, 45.0f, 1e-3f);
    // The fraction is limited to 0 to 1: -1 gives the start and 7 gives the end.
    EXPECT_EQ(Quaternion::Slerp(a, b, -1), a);
    EXPECT_NEAR(Quaternion::Slerp(a, b, 7).EulerAngles().y, 90.0f, 1e-3f);
    // Negating all four components describes the same rotation. Interpolating without regard to
    // the sign would take the long way round and miss 45 degrees.
    const Quaternion flipped{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quaternion::Slerp(a, flipped, 0.5f).EulerAngles().y, 45.0f, 1e-3f) << "the shorter arc";
}

TEST(MathTest, SmoothDampSettlesWithoutOvershootAndHonoursItsSpeedLimit) {
    using Engine::Vector2;
    constexpr float kFrame = 1.0f / 60.0f;
    struct Case {
        float smoothTime, maxSpeed;
        int framesToSettle; // within 1 unit of the goal, 100 units away
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case c : {Case{0.05f, inf, 20}, Case{0.3f, inf, 90}, Case{0.05f, 600.0f, 20}}) {
        SCOPED_TRACE(c.smoothTime);
        Vector2 at{0, 0}, velocity{0, 0};
        const Vector2 goal{100, -50};
        float lastDistance = (goal - at).Magnitude();
        int frame = 0;
        // The frame limit ends the loop even if the motion never settles.
        for (; frame < 600 && (goal - at).Magnitude() > 1.0f; ++frame) {
            const Vector2 before = at;
            // The velocity is updated by the call and must be kept from frame to frame; starting
            // it afresh would lose the motion built up so far.
            at = Engine::Mathf::SmoothDamp(at, goal, velocity, c.smoothTime, c.maxSpeed, kFrame);
            const float distance = (goal - at).Magnitude();
            ASSERT_LE(distance, lastDistance + 1e-4f) << "never moves away, never passes the goal";
            // At a limit of 600 units per second a frame may cover 10 units, with a little slack
            // for rounding. Without a limit the bound is infinite.
            EXPECT_LE((at - before).Magnitude(), c.maxSpeed * kFrame * 1.05f + 1e-3f) << "frame " << frame;
            ASSERT_GE(goal.x - at.x, -1e-3f) << "no overshoot";
            lastDistance = distance;
        }
        if (std::isinf(c.maxSpeed)) {
            EXPECT_LE(frame, c.framesToSettle);
        } else {
            // The goal is about 112 units away, and at 10 units a frame that takes at least 11
            // frames; one is allowed as slack.
            EXPECT_GE(frame, static_cast<int>(112.0f / (c.maxSpeed * kFrame)) - 1) << "the cap slows it";
        }
    }
    Vector2 velocity{3, 4};
    const Vector2 still = Engine::Mathf::SmoothDamp({1, 2}, {9, 9}, velocity, 0.1f, inf, 0.0f);
    EXPECT_EQ(still, (Vector2{1, 2}));
    EXPECT_EQ(velocity, (Vector2{3, 4})) << "a step of no time keeps the velocity";
}

} // namespace
