/*
 * Compares ShapesOverlap with Box2D's own overlap test. The first test runs thousands of random
 * placements from a fixed seed over pairs of circles and polygons, and the second uses hand-placed
 * circles around a box. Both rely on Reference for the expected answer, and the first also uses
 * its distance to leave out placements too close to touching.
 */
#include <random>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "ShapeOverlap.h"

namespace {

using Engine::detail::ShapesOverlap;

// The angle is in radians.
b2Transform Placed(float x, float y, float angle) {
    b2Transform xf;
    xf.Set(b2Vec2(x, y), angle);
    return xf;
}

// Box2D's own answer, and how far the shapes' cores are from touching less their radii.
std::pair<bool, float> Reference(const b2Shape& a, const b2Shape& b, const b2Transform& xa,
                                 const b2Transform& xb) {
    b2DistanceInput input;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    input.transformA = xa;
    input.transformB = xb;
    // Measures between the cores only; the radii are subtracted below, so the result can go
    // negative. Two circles of radius 0.12 and 0.4 with centres 0.6 apart give 0.6 - 0.52 = 0.08.
    input.useRadii = false;
    b2SimplexCache cache;
    // b2Distance reads the cache as its starting point; a count of zero makes it start afresh.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return {b2TestOverlap(&a, 0, &b, 0, xa, xb), output.distance - a.m_radius - b.m_radius};
}

TEST(ShapeOverlapTest, AnswersAsBox2DDoesForCirclesAndPolygonsInEitherOrder) {
    b2CircleShape small, offset;
    small.m_radius = 0.12f;
    offset.m_radius = 0.4f;
    // A centre away from the body's origin makes the circle's position depend on the rotation too.
    offset.m_p.Set(0.3f, -0.2f);
    b2PolygonShape plank, wedge;
    plank.SetAsBox(2.35f, 0.25f, b2Vec2(0.5f, 0), 0.3f);
    const b2Vec2 points[3] = {{0, 0}, {1, 0}, {0.2f, 0.8f}};
    wedge.Set(points, 3);
    const std::vector<std::pair<const b2Shape*, const b2Shape*>> pairs = {
        {&small, &offset}, {&offset, &small}, {&small, &plank}, {&plank, &small},
        {&offset, &plank}, {&wedge, &offset}, {&plank, &wedge}, // the last: Box2D's own search
    };
    // The fixed seed repeats the same engine sequence on each run, so a reported case number can
    // be found again.
    std::mt19937 random(7);
    // Turns of -4 to 4 radians span more than a full circle.
    std::uniform_real_distribution<float> place(-3.0f, 3.0f), turn(-4.0f, 4.0f);
    int overlapping = 0, apart = 0;
    for (const auto& [a, b] : pairs)
        for (int i = 0; i < 4000; ++i) {
            const b2Transform xa = Placed(place(random), place(random), turn(random));
            const b2Transform xb = Placed(place(random), place(random), turn(random));
            const auto [expected, distance] = Reference(*a, *b, xa, xb);
            // Right at the edge the two searches may round differently.
            if (std::abs(distance) < 1e-4f) continue;
            ASSERT_EQ(ShapesOverlap(a, 0, b, 0, xa, xb), expected)
                << "pair of types " << a->GetType() << "/" << b->GetType() << ", case " << i;
            (expected ? overlapping : apart)++;
        }
    // Guards against a lopsided sample, in which always giving the same answer would pass.
    EXPECT_GT(overlapping, 1000);
    EXPECT_GT(apart, 1000);
}

TEST(ShapeOverlapTest, ACircleMeetsAPolygonThroughAFaceACornerOrFromInside) {
    b2PolygonShape box;
    box.SetAsBox(1, 0.5f);
    b2CircleShape circle;
    circle.m_radius = 0.2f;
    const float skin = box.m_radius + circle.m_radius; // the polygon's own skin counts too
    struct Case {
        const char* what;
        b2Vec2 at;
        bool overlaps;
    };
    // With Box2D's usual polygon radius of 0.01 the skin is 0.21. At a corner, offsets of 0.1 give
    // a distance of about 0.141, which is inside. Offsets of 0.16 are each below 0.21, but
    // together give about 0.226, which is outside.
    const Case cases[] = {
        {"centre inside", {0.3f, 0.1f}, true},
        {"over a face", {0, 0.5f + skin - 0.01f}, true},
        {"beyond a face", {0, 0.5f + skin + 0.01f}, false},
        {"near a corner", {1 + 0.1f, 0.5f + 0.1f}, true},
        // Outside both faces' reach yet beyond the corner's: only the corner decides.
        {"beyond a corner", {1 + 0.16f, 0.5f + 0.16f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const b2Transform xb = Placed(c.at.x, c.at.y, 0), xa = Placed(0, 0, 0);
        EXPECT_EQ(ShapesOverlap(&box, 0, &circle, 0, xa, xb), c.overlaps);
        // The transforms swap together with the shapes, so the geometry is the same and the answer
        // must be too.
        EXPECT_EQ(ShapesOverlap(&circle, 0, &box, 0, xb, xa), c.overlaps);
        EXPECT_EQ(Reference(box, circle, xa, xb).first, c.overlaps);
    }
}

} // namespace
