// Socket states after start-up, the hinges of plank holes, and which sockets take a held bolt.
#include <gtest/gtest.h>

#include "BoardTesting.h"
#include "puzzle/items/MyJoint.h"

namespace {

using namespace BoardTesting;
using Gameplay::Socket;

// example_sockets: 0 bolted, 1 free under a hole of plank 0, 2 padlocked, 3 reward-locked,
// 4 free but covered by plank 0's body, 5 free and clear. Plank 1 hangs on 2 with a hole over 3.
class SocketTest : public BoardTest {
protected:
    void SetUp() override {
        level = LoadLevel("example_sockets");
        ASSERT_NE(level, nullptr);
        // Holes and covered sockets are looked at after these frames, so the tests start from a
        // settled board.
        Step(10);
        sockets = Sockets(level);
        planks = Planks(level);
        // The tests index both lists by fixed numbers. A failed ASSERT in SetUp keeps the test
        // body from running on a shorter list.
        ASSERT_EQ(sockets.size(), 6u);
        ASSERT_EQ(planks.size(), 2u);
        level->StartGameProcess();
    }

    // Null while the hand is empty; a bolt counts as held from the tap that raises it until it is
    // screwed in.
    Gameplay::Bolt* Held() const { return level->GetSocketHolder()->CurrentBolt(); }

    Gameplay::Level* level = nullptr;
    std::vector<Socket*> sockets;
    std::vector<Gameplay::Plank*> planks;
};

TEST_F(SocketTest, StartUpStatesFollowTheTable) {
    struct Row {
        const char* state;
        int socket;
        // A solid socket has a collider that is no trigger. In the rows with a hole, hingeEnabled
        // equals solid, not locked: the reward-locked socket is locked, yet its hinge is off.
        bool locked, solid, obstructed, bolted;
        int plank; // the plank whose hole lies over it, or -1
        bool hingeEnabled;
    };
    const Row rows[] = {
        {"bolted", 0, true, true, true, true, 0, true},
        {"free, under a hole", 1, false, false, false, false, 0, false},
        {"padlocked", 2, true, true, false, false, 1, true},
        {"reward-locked", 3, true, false, true, false, 1, false},
        {"free, covered by a plank body", 4, false, false, true, false, -1, false},
        {"free and clear", 5, false, false, false, false, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        Socket* socket = sockets[row.socket];
        EXPECT_EQ(socket->IsLocked(), row.locked);
        EXPECT_EQ(!socket->_collider2D->IsTrigger(), row.solid);
        EXPECT_EQ(socket->IsObstructed(), row.obstructed);
        EXPECT_EQ(socket->Bolted(), row.bolted);
        // The row ends here because -1 is no index into planks.
        if (row.plank < 0) {
            EXPECT_EQ(socket->JointCount(), 0);
            continue;
        }
        ASSERT_EQ(socket->JointCount(), 1);
        Gameplay::MyJoint* joint = socket->JointFor(planks[row.plank]);
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->Joint()->IsEnabled(), row.hingeEnabled);
        // Checked for disabled hinges too: a hinge is tied to its plank's body before it is
        // switched on.
        EXPECT_EQ(joint->Joint()->GetConnectedBody(), planks[row.plank]->GetRigidbody2D());
    }
    // The link has two ends, and both must agree: the socket knows its bolt and the bolt its
    // socket.
    ASSERT_NE(sockets[0]->GetBolt(), nullptr);
    EXPECT_EQ(sockets[0]->GetBolt()->CurrentSocket.Get(), sockets[0]);
}

TEST_F(SocketTest, AHoleOverAFreeSocketGetsADisabledHingeThatLockEnables) {
    // The pointer is kept across the taps, so the later check proves that this same hinge was
    // enabled.
    Gameplay::MyJoint* joint = sockets[1]->JointFor(planks[0]);
    ASSERT_NE(joint, nullptr);
    ASSERT_FALSE(joint->Joint()->IsEnabled());

    Gameplay::Bolt* bolt = sockets[0]->GetBolt();
    // The first tap raises the bolt and the second puts it into socket 1, which locks it.
    Tap(sockets[0]);
    Tap(sockets[1]);
    EXPECT_EQ(sockets[1]->GetBolt(), bolt);
    EXPECT_TRUE(sockets[1]->IsLocked());
    EXPECT_FALSE(sockets[1]->_collider2D->IsTrigger());
    EXPECT_TRUE(joint->Joint()->IsEnabled());
    EXPECT_EQ(joint->Joint()->GetConnectedBody(), planks[0]->GetRigidbody2D());
    EXPECT_FALSE(sockets[0]->IsLocked());
    EXPECT_FALSE(sockets[0]->Bolted());
}

TEST_F(SocketTest, UnLockAndLockSwitchEveryHingeAndTheCollider) {
    Gameplay::MyJoint* joint = sockets[2]->JointFor(planks[1]);
    ASSERT_NE(joint, nullptr);
    // Socket 2 has a padlock and no bolt, so the change comes from the lock calls alone.
    sockets[2]->UnLock();
    EXPECT_FALSE(joint->Joint()->IsEnabled());
    EXPECT_TRUE(sockets[2]->_collider2D->IsTrigger());
    // Toggling an unlocked socket locks it, which must enable the hinge and make the collider
    // solid together.
    sockets[2]->ToggleLock();
    EXPECT_TRUE(joint->Joint()->IsEnabled());
    EXPECT_FALSE(sockets[2]->_collider2D->IsTrigger());
}

TEST_F(SocketTest, AHeldBoltGoesOnlyIntoAFreeUncoveredSocket) {
    Gameplay::Bolt* bolt = sockets[0]->GetBolt();
    ASSERT_NE(bolt, nullptr);
    Tap(sockets[0]);
    ASSERT_EQ(Held(), bolt);
    const struct {
        const char* why;
        int socket;
    } refused[] = {{"padlocked: a bolt would toggle the padlock open under it", 2},
                   {"reward-locked", 3},
                   {"covered by a plank body without a hole there", 4}};
    for (const auto& row : refused) {
        SCOPED_TRACE(row.why);
        // Read per row, as the state differs: sockets 2 and 3 are locked, socket 4 is not. A
        // refused tap must leave either state alone.
        const bool wasLocked = sockets[row.socket]->IsLocked();
        Tap(sockets[row.socket]);
        EXPECT_EQ(Held(), bolt);
        EXPECT_FALSE(sockets[row.socket]->Bolted());
        EXPECT_EQ(sockets[row.socket]->IsLocked(), wasLocked);
    }
    ASSERT_NE(sockets[2]->JointFor(planks[1]), nullptr);
    EXPECT_TRUE(sockets[2]->JointFor(planks[1])->Joint()->IsEnabled()) << "the padlock still holds its plank";
    EXPECT_EQ(PlayedCount("ScrewIn"), 0);

    // The same bolt, still held after three refusals, goes into the free socket; this is the first
    // screw-in sound of the test.
    Tap(sockets[5]);
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(sockets[5]->GetBolt(), bolt);
    EXPECT_EQ(PlayedCount("ScrewIn"), 1);
}

TEST_F(SocketTest, SetBoltEmptiesTheOldSocketThenFillsTheNewOne) {
    std::vector<std::string> events;
    sockets[0]->OnSocketEmptied += [&] { events.push_back("0 emptied"); };
    sockets[5]->OnSocketFilled += [&] { events.push_back("5 filled"); };
    // Called directly, without taps or a held bolt, so SetBolt itself has to release the old
    // socket. Comparing whole lists checks the order and that each event comes once.
    sockets[5]->SetBolt(sockets[0]->GetBolt());
    EXPECT_EQ(events, (std::vector<std::string>{"0 emptied", "5 filled"}));
    EXPECT_FALSE(sockets[0]->Bolted());
}

TEST_F(SocketTest, APlankFallingAwayFromAFreeSocketTakesItsHingeAndRestoresCollisions) {
    // Freeing bolt 0 leaves plank 0 on nothing: it falls past sockets 1 and 4.
    Gameplay::Plank* plank = planks[0];
    // The bolt moves to socket 5, away from plank 0. Socket 1's hinge is disabled, so it holds
    // nothing up.
    Tap(sockets[0]);
    Tap(sockets[5]);
    ASSERT_NE(sockets[1]->JointFor(plank), nullptr);
    // Waits for the hinge to go, at most 60 frames, so that a plank that hangs fails the test
    // instead of looping for ever.
    for (int i = 0; i < 60 && sockets[1]->JointCount() > 0; ++i)
        Step();
    EXPECT_EQ(sockets[1]->JointCount(), 0);
    // The pair must collide again once the hinge is gone; left ignored, the plank would pass
    // through socket 1 even when that is solid.
    EXPECT_FALSE(
        Engine::Physics2D::GetIgnoreCollision(plank->Colliders2D()[0].Get(), sockets[1]->_collider2D.Get()));
    // Losing a hole and losing the cover are separate events: socket 1 is rid of the plank while
    // socket 4 still waits for it.
    EXPECT_TRUE(sockets[4]->IsObstructed()) << "its body still covers socket 4";
    for (int i = 0; i < 120 && sockets[4]->IsObstructed(); ++i)
        Step();
    EXPECT_FALSE(sockets[4]->IsObstructed()) << "the body that covered socket 4 has gone";
}

} // namespace
