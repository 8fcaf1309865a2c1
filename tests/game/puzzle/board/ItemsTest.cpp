// Planks and bolts on their own: shape and drawing order, start-up freeze, dissolving, bolt removal.
#include <gtest/gtest.h>

#include "BoardTesting.h"
#include "puzzle/items/BasePlankSettings.h"
#include "puzzle/items/BoltHighlight.h"
#include "puzzle/items/BoltHolder.h"
#include "puzzle/items/PlankHole.h"
#include "puzzle/items/PlankOutline.h"

namespace {

using namespace BoardTesting;

class ItemsTest : public BoardTest {};

TEST_F(ItemsTest, APlankDrawsByItsPlaceAmongItsSiblings) {
    Gameplay::Level* level = LoadLevel("example_two_moves");
    ASSERT_NE(level, nullptr);
    Step(3);
    auto planks = Planks(level);
    ASSERT_EQ(planks.size(), 3u);
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        Gameplay::Plank* plank = planks[index];
        EXPECT_EQ(plank->_spriteRenderer->GetSortingOrder(), 2 * index);
        EXPECT_EQ(plank->GetPlankOutline()->Outline()->GetSortingOrder(), 2 * index + 1);
        for (auto* hole : plank->GetAllHoles())
            EXPECT_EQ(hole->HoleSprite()->GetSortingOrder(), 2 * index + 1);
    }
    ASSERT_NE(Sockets(level)[0]->GetBolt(), nullptr);
    EXPECT_GT(Sockets(level)[0]->GetBolt()->HatDefaultSortOrder(), 2 * 3) << "bolts draw over every plank";
}

TEST_F(ItemsTest, NegativeSizesBecomeZeroInTheShapeAndTheStoredSize) {
    Gameplay::Level* level = LoadLevel("example_two_moves");
    ASSERT_NE(level, nullptr);
    auto* settings = Planks(level)[0]->GetComponent<Gameplay::BasePlankSettings>();
    settings->_size = {1, -2};
    settings->SetWidth(-1);
    EXPECT_EQ(settings->_size, Engine::Vector2(0, 0));
    EXPECT_EQ(settings->_boxCollider2D->GetSize(), Engine::Vector2(0, 0));
    EXPECT_EQ(settings->_spriteRenderer->GetSize(), Engine::Vector2(0, 0));
}

TEST_F(ItemsTest, APlankIsFrozenForItsFirstThreeFramesThenFalls) {
    Gameplay::Level* level = LoadLevel("example_loose_plank");
    ASSERT_NE(level, nullptr);
    Gameplay::Plank* plank = Planks(level)[0];
    const Engine::Vector3 start = plank->GetTransform()->GetPosition();
    Step(3);
    EXPECT_EQ(plank->GetRigidbody2D()->GetBodyType(), Engine::RigidbodyType2D::Kinematic);
    EXPECT_EQ(plank->GetTransform()->GetPosition(), start);
    Step();
    EXPECT_EQ(plank->GetRigidbody2D()->GetBodyType(), Engine::RigidbodyType2D::Dynamic);
    EXPECT_EQ(plank->GetRigidbody2D()->GetConstraints(), Engine::RigidbodyConstraints2D::None);
    Step(5);
    EXPECT_LT(plank->GetTransform()->GetPosition().y, start.y);
}

TEST_F(ItemsTest, ALoosePlankFallingOnABoltedSocketPlaysTheHitSound) {
    Gameplay::Level* level = LoadLevel("example_plank_hit");
    ASSERT_NE(level, nullptr);
    Step(4);
    EXPECT_EQ(PlayedCount("PlankHit"), 0) << "not yet fallen";
    for (int i = 0; i < 100 && PlayedCount("PlankHit") == 0; ++i)
        Step();
    EXPECT_EQ(PlayedCount("PlankHit"), 1);
}

TEST_F(ItemsTest, DissolvedPlanksEmptyTheBoardOnlyWhileCounting) {
    for (bool counting : {true, false}) {
        SCOPED_TRACE(counting ? "counting" : "not counting");
        Restart();
        Gameplay::Level* level = LoadLevel("example_sockets");
        ASSERT_NE(level, nullptr);
        int emptied = 0, dissolved = 0;
        level->GetPlankHolder()->OnAllPlanksReleased += [&] { ++emptied; };
        Step(10);
        level->GetPlankHolder()->SetReadyForCount(counting);
        for (auto* plank : Planks(level)) {
            plank->OnDissolvePlank += [&](Gameplay::Plank*) { ++dissolved; };
            plank->DissolvePlank();
        }
        Step();
        EXPECT_EQ(dissolved, 2);
        EXPECT_EQ(emptied, counting ? 1 : 0);
        EXPECT_TRUE(level->GetPlankHolder()->Planks().empty());
        EXPECT_TRUE(Planks(level).empty()) << "a dissolved plank destroys itself";
    }
}

TEST_F(ItemsTest, TheBoltRemoverFreesTheSocketAndHidesTheBolt) {
    Gameplay::Level* level = LoadLevel("example_two_moves");
    ASSERT_NE(level, nullptr);
    Step(10);
    ASSERT_EQ(Gameplay::BoltHolder::Bolts().size(), 2u);
    Gameplay::Socket* socket = Sockets(level)[0];
    Gameplay::Bolt* bolt = socket->GetBolt();
    ASSERT_NE(bolt, nullptr);
    int removed = 0;
    bolt->OnRemove += [&] { ++removed; };
    bolt->Remove();
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(socket->IsLocked());
    EXPECT_FALSE(socket->Bolted());
    EXPECT_FALSE(bolt->_hat->IsEnabled());
    EXPECT_FALSE(bolt->_rod->IsEnabled());
    EXPECT_EQ(bolt->CurrentSocket.Get(), socket) << "it keeps its socket";
    ASSERT_EQ(Gameplay::BoltHolder::Bolts().size(), 1u);
    EXPECT_NE(Gameplay::BoltHolder::Bolts()[0].Get(), bolt);

    Engine::Object::Destroy(level->GetGameObject());
    Step();
    EXPECT_TRUE(Gameplay::BoltHolder::Bolts().empty()) << "bolts of a destroyed level leave the list";
}

TEST_F(ItemsTest, ANewMoveReplacesTheSlideUnderWay) {
    Gameplay::Level* level = LoadLevel("example_two_moves");
    ASSERT_NE(level, nullptr);
    Step(10);
    ASSERT_EQ(Sockets(level).size(), 4u);
    Gameplay::Bolt* bolt = Sockets(level)[0]->GetBolt();
    ASSERT_NE(bolt, nullptr);
    Engine::Vector3 first = Sockets(level)[2]->GetTransform()->GetPosition();
    Engine::Vector3 second = Sockets(level)[3]->GetTransform()->GetPosition();
    int firstDone = 0, secondDone = 0;
    bolt->MoveTo(first, [&] { ++firstDone; });
    Step(5);
    bolt->MoveTo(second, [&] { ++secondDone; });
    Step(500);
    EXPECT_EQ(firstDone, 0) << "the replaced slide never completes";
    EXPECT_EQ(secondDone, 1);
    Engine::Vector3 at = bolt->GetTransform()->GetPosition();
    EXPECT_NEAR(at.x, second.x, 1e-3f);
    EXPECT_NEAR(at.y, second.y, 1e-3f);
}

TEST_F(ItemsTest, ACutShortUnscrewRestoresTheDrawOrderOnlyWhenTheScrewInEnds) {
    Gameplay::Level* level = LoadLevel("example_two_moves");
    ASSERT_NE(level, nullptr);
    Step(10);
    Gameplay::Bolt* bolt = Sockets(level)[0]->GetBolt();
    ASSERT_NE(bolt, nullptr);
    const int order = bolt->HatDefaultSortOrder();
    EXPECT_FALSE(bolt->_boltHighlight->IsHighlighted());
    int unscrewed = 0;
    bolt->Unscrew([&] { ++unscrewed; });
    EXPECT_EQ(bolt->_hat->GetSortingOrder(), order + 1);
    Step(5);
    bolt->ScrewIn();
    Step(5);
    EXPECT_EQ(bolt->_hat->GetSortingOrder(), order + 1) << "still sinking";
    Step(60);
    EXPECT_EQ(bolt->_hat->GetSortingOrder(), order);
    EXPECT_EQ(unscrewed, 0) << "the cut-short unscrew's callback is lost";
    EXPECT_NEAR(bolt->_hat->GetTransform()->GetLocalPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(bolt->_hat->GetTransform()->GetLocalScale().y, 1.0f, 1e-4f);
}

} // namespace
