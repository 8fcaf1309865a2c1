// Chains, keys and padlocks, reward locks, power sockets and magnets on built boards.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BoardTesting.h"
#include "Engine/PointEffector2D.h"
#include "game/puzzle/levels/LevelSession.h"
#include "puzzle/boosters/Boosters.h"
#include "puzzle/items/BoltHolder.h"
#include "puzzle/items/Chain.h"
#include "puzzle/items/ChainElement.h"
#include "puzzle/items/Key.h"
#include "puzzle/items/KeyVFX.h"
#include "puzzle/items/KeyView.h"
#include "puzzle/items/Magnet.h"
#include "puzzle/items/MyJoint.h"
#include "puzzle/items/OutlineSprite.h"
#include "puzzle/items/PowerSocket.h"
#include "puzzle/items/PowerSocketTutorialPopup.h"
#include "puzzle/items/PowerSocketView.h"
#include "puzzle/items/RewardLock.h"
#include "puzzle/items/RewardLockView.h"

namespace {

using namespace BoardTesting;
using Gameplay::LevelBuilder;
using Gameplay::Socket;

// Turns JSON text into a running level and adds helpers to inspect and freeze its parts. Tests
// build a level, move bodies by hand and step a few frames so the level reacts, then check its
// objects.
class BoardItemsTest : public BoardTest {
protected:
    // A level from the text of a level file.
    Gameplay::Level* Build(const std::string& id, const std::string& text) {
        std::string error;
        // Text that is not JSON throws from json::parse; a description the builder refuses comes
        // back empty with the reason in error.
        auto description = LevelBuilder::Parse(nlohmann::json::parse(text), id, &error);
        EXPECT_TRUE(description) << error;
        // The failure is already recorded above; returning null lets the caller's ASSERT_NE end
        // the test.
        if (!description) return nullptr;
        // The builder lambda keeps its own copy of the description, since the local one is gone
        // once Build returns. Callers give each level an id of its own, so every build gets its
        // own template.
        Engine::Templates::Register(
            LevelBuilder::TemplateName(id),
            [parsed = *description](Engine::GameObject* root) { LevelBuilder::Build(parsed, root); });
        Gameplay::Level* level = LoadLevel(id);
        // Gives the loaded level some frames to come up before the game process starts.
        Step(10);
        if (level) level->StartGameProcess();
        return level;
    }
    // Yields the first match, or null when there is none; a level with several components of the
    // type still gives just one.
    template <class T> static T* Find(Gameplay::Level* level) {
        auto found = level->GetGameObject()->GetComponentsInChildren<T>(true);
        return found.empty() ? nullptr : found.front();
    }
    // Compares addresses without calling into the plank, so it can be asked about a plank that may
    // already be destroyed.
    static bool Listed(Gameplay::Level* level, Gameplay::Plank* plank) {
        for (const auto& p : level->GetPlankHolder()->Planks())
            if (p == plank) return true;
        return false;
    }
    // Moves a body there and holds it still.
    static void Park(Engine::Rigidbody2D* body, Engine::Vector3 at) {
        // A static body is moved neither by gravity nor by its joints, so it stays at the position
        // given next.
        body->SetBodyType(Engine::RigidbodyType2D::Static);
        body->GetTransform()->SetPosition(at);
    }
};

// A plank hung on a bolt with a chain hanging from it.
const char* kChained = R"({
  "time": 60,
  "sockets": [ { "position": [0, 2], "bolt": true }, { "position": [2, 4] } ],
  "planks": [ { "size": [0.5, 1.5], "position": [0, 1.5], "holes": [0] } ],
  "chains": [ { "planks": [0], "end": [0, -1] } ]
})";

// Takes the level through three stages: plank out of view with all links visible, one link
// visible, no link visible. The plank may leave the board only at the third, because a single
// visible link is enough to hold it.
TEST_F(BoardItemsTest, AChainHoldsItsPlankUntilNoLinkIsInView) {
    Gameplay::Level* level = Build("chained", kChained);
    ASSERT_NE(level, nullptr);
    auto* chain = Find<Gameplay::Chain>(level);
    ASSERT_NE(chain, nullptr);
    std::vector<Gameplay::Plank*> planks;
    // A fatal failure inside a helper returns from the helper alone; this wrapper ends the test as
    // well. The number is the least count of planks needed, not an exact one.
    ASSERT_NO_FATAL_FAILURE(PlanksOf(level, 1, planks));
    Gameplay::Plank* plank = planks[0];
    EXPECT_EQ(plank->ConnectedChain(), chain);
    // The middle stage moves all links but one, which needs at least two.
    ASSERT_GE(chain->_chainElements.size(), 2u);
    // The links must have been seen first: a chain whose links were never in view does not drop
    // when they are out of it.
    for (const auto& link : chain->_chainElements)
        ASSERT_TRUE(link->IsVisible());

    // The plank leaves the view while the links are still in it: it stays on the board.
    Park(plank->GetRigidbody2D(), {0, -30, 0});
    // Freezes the links where they hang; otherwise the joints could drag them down after the
    // plank.
    for (const auto& link : chain->_chainElements)
        Park(link->GetComponent<Engine::Rigidbody2D>(), link->GetTransform()->GetPosition());
    Step(3);
    EXPECT_FALSE(plank->IsVisible());
    EXPECT_TRUE(Listed(level, plank)) << "a chained plank out of view has not fallen";
    EXPECT_FALSE(plank->HasDroppedFromScreen());

    // Every link but one out of view: still held.
    for (size_t i = 1; i < chain->_chainElements.size(); ++i)
        chain->_chainElements[i]->GetTransform()->SetPosition({0, -30, 0});
    Step(3);
    EXPECT_TRUE(Listed(level, plank));

    // The last link goes: the chain drops its plank and is gone.
    int drops = 0;
    chain->OnDrop += Engine::Delegate<void()>(this, [&drops] { ++drops; });
    // Compares equal to null once the chain is destroyed, whereas the raw pointer would go on
    // holding a stale address.
    Engine::Ref<Gameplay::Chain> held(chain);
    chain->_chainElements[0]->GetTransform()->SetPosition({0, -30, 0});
    Step(3);
    // Several links are out of view by now, but the drop must be announced once, not once per
    // link.
    EXPECT_EQ(drops, 1);
    EXPECT_TRUE(held == nullptr) << "the chain object is destroyed";
    EXPECT_FALSE(Listed(level, plank));
}

// The reverse order of the test above: the chain goes first while the plank is still visible.
// Dropping the chain must not take the plank off the board, only stop holding it.
TEST_F(BoardItemsTest, APlankInViewWhenItsChainDropsFallsWhenItLeavesTheView) {
    Gameplay::Level* level = Build("chained_in_view", kChained);
    ASSERT_NE(level, nullptr);
    auto* chain = Find<Gameplay::Chain>(level);
    std::vector<Gameplay::Plank*> planks;
    ASSERT_NO_FATAL_FAILURE(PlanksOf(level, 1, planks));
    Gameplay::Plank* plank = planks[0];
    // Parked at its present position, so that it stays in view whatever the chain does.
    Park(plank->GetRigidbody2D(), plank->GetTransform()->GetPosition());
    for (const auto& link : chain->_chainElements)
        Park(link->GetComponent<Engine::Rigidbody2D>(), {0, -30, 0});
    Step(3);
    EXPECT_TRUE(plank->IsVisible());
    EXPECT_TRUE(Listed(level, plank)) << "in view when the chain dropped";
    EXPECT_EQ(plank->ConnectedChain(), nullptr) << "the destroyed chain no longer counts";

    // With no chain left to hold it, leaving the view is now enough for the plank to fall.
    plank->GetTransform()->SetPosition({0, -30, 0});
    Step(3);
    EXPECT_FALSE(Listed(level, plank));
}

// The plank hangs below the view's lower edge (y = -5) with only its top in view; its chain hangs
// further down, wholly out of view from the first frame.
const char* kChainedOutOfView = R"({
  "time": 60,
  "sockets": [ { "position": [0, -4.8], "bolt": true }, { "position": [2, 4] } ],
  "planks": [ { "size": [0.5, 3], "position": [0, -6], "holes": [0] } ],
  "chains": [ { "planks": [0], "end": [0, -9] } ]
})";

// Being out of view is not the trigger by itself: a link must have been visible before its absence
// counts. Without this rule, a chain that starts below the screen would drop its plank in the
// first frames.
TEST_F(BoardItemsTest, AChainNeverInViewDropsOnlyAfterALinkCameIntoViewAndLeftIt) {
    Gameplay::Level* level = Build("chained_out_of_view", kChainedOutOfView);
    ASSERT_NE(level, nullptr);
    auto* chain = Find<Gameplay::Chain>(level);
    ASSERT_NE(chain, nullptr) << "links never seen have not dropped the chain";
    std::vector<Gameplay::Plank*> planks;
    ASSERT_NO_FATAL_FAILURE(PlanksOf(level, 1, planks));
    Gameplay::Plank* plank = planks[0];
    ASSERT_EQ(plank->ConnectedChain(), chain);
    ASSERT_GE(chain->_chainElements.size(), 2u);
    // Confirms the starting state the whole test rests on; one visible link would turn it into the
    // ordinary case.
    for (const auto& link : chain->_chainElements)
        ASSERT_FALSE(link->IsVisible()) << "the fixture's links start out of view";
    int drops = 0;
    chain->OnDrop += Engine::Delegate<void()>(this, [&drops] { ++drops; });
    Engine::Ref<Gameplay::Chain> held(chain);
    // The plank may be destroyed when the chain drops, so its state at the end is read through a
    // reference that can be tested for null.
    Engine::Ref<Gameplay::Plank> heldPlank(plank);

    // The plank leaves the view too: links that were never seen still hold it.
    for (const auto& link : chain->_chainElements)
        Park(link->GetComponent<Engine::Rigidbody2D>(), link->GetTransform()->GetPosition());
    Park(plank->GetRigidbody2D(), {0, -30, 0});
    // Waits far longer than the three frames used elsewhere, so a drop that is merely late would
    // show up as well.
    Step(20);
    EXPECT_FALSE(plank->IsVisible());
    EXPECT_EQ(drops, 0);
    EXPECT_TRUE(held != nullptr);
    EXPECT_TRUE(Listed(level, plank)) << "held while its links have never been in view";

    // A link comes into view: still held.
    Engine::Transform* link = chain->_chainElements.back()->GetTransform();
    // Remembered so the link can return to the same place below the view.
    const Engine::Vector3 away = link->GetPosition();
    // The lower edge of the view is at y = -5, so the origin is well inside it.
    link->SetPosition({0, 0, 0});
    Step(3);
    EXPECT_TRUE(chain->_chainElements.back()->IsVisible());
    EXPECT_EQ(drops, 0);
    EXPECT_TRUE(Listed(level, plank));

    // It leaves again: now no link is in view, and the chain drops its plank.
    link->SetPosition(away);
    // The link is back at its old place, and this time its absence counts because it has been
    // seen.
    Step(3);
    EXPECT_EQ(drops, 1);
    EXPECT_TRUE(held == nullptr) << "the chain object is destroyed";
    EXPECT_FALSE(Listed(level, plank));
    // Counted as fallen: gone from the board, or on its way out.
    EXPECT_TRUE(heldPlank == nullptr || heldPlank->HasDroppedFromScreen());
}

// Plank 0 falls through the key's area; plank 1 hangs on the padlocked socket 0 and on bolt 1.
const char* kKeyed = R"({
  "time": 60,
  "sockets": [ { "position": [-1.5, 2], "padlock": true }, { "position": [-1.5, 0], "bolt": true } ],
  "planks": [ { "size": [0.5, 0.8], "position": [1.5, 1], "holes": [] },
              { "size": [0.5, 2.6], "position": [-1.5, 1], "holes": [0, 1] },
              { "size": [0.5, 0.8], "position": [1.5, 4], "holes": [] } ],
  "keys": [ { "position": [1.5, -1.5], "socket": 0, "area": [1, 1] } ]
})";

// Follows the key from the moment a falling plank touches its area to the opened padlock. The
// point is the order: the lock and the plank's joint must hold for the whole flight and be
// released on arrival, not on the touch.
TEST_F(BoardItemsTest, TheKeyFliesToItsPadlockAndThenThePadlockOpens) {
    Gameplay::Level* level = Build("keyed", kKeyed);
    ASSERT_NE(level, nullptr);
    auto* view = Find<Gameplay::KeyView>(level);
    auto* vfx = Find<Gameplay::KeyVFX>(level);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(vfx, nullptr);
    Socket* padlocked = Sockets(level)[0];
    // Two planks are enough here; index 1 is the one hung on the padlocked socket.
    std::vector<Gameplay::Plank*> planks;
    ASSERT_NO_FATAL_FAILURE(PlanksOf(level, 2, planks));
    Gameplay::Plank* hung = planks[1];
    int arrivals = 0;
    view->OnKeyFlew += Engine::Delegate<void()>(this, [&arrivals] { ++arrivals; });

    // Waits up to 200 frames for the flight to start. The assertion after the loop tells a real
    // start from running out of frames.
    for (int i = 0; i < 200 && !view->IsMoving(); ++i)
        Step();
    ASSERT_TRUE(view->IsMoving()) << "the falling plank reached the key";
    // Under way (0.8 s in all): the padlock still holds.
    Step(30);
    // About 0.6 s into a 0.8 s flight, so still short of the padlock.
    EXPECT_TRUE(padlocked->_padlocked);
    EXPECT_TRUE(padlocked->IsLocked());
    // While the socket is locked, the joint between it and the hung plank stays enabled and keeps
    // the plank from swinging.
    EXPECT_TRUE(padlocked->JointFor(hung)->Joint()->IsEnabled());
    EXPECT_TRUE(view->_keyRenderer->IsEnabled());
    EXPECT_TRUE(view->_lockRenderer->IsEnabled());
    EXPECT_EQ(arrivals, 0);

    // Forty-five frames in all, about 0.9 s, which is just past the flight time.
    Step(15);
    EXPECT_FALSE(view->IsMoving());
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(padlocked->_padlocked);
    EXPECT_FALSE(padlocked->IsLocked());
    EXPECT_FALSE(padlocked->JointFor(hung)->Joint()->IsEnabled()) << "its plank swings free";
    EXPECT_FALSE(view->_keyRenderer->IsEnabled());
    EXPECT_FALSE(view->_lockRenderer->IsEnabled());
    EXPECT_EQ(vfx->_poof->PlayCount(), 1);
    const Engine::Vector3 at = view->GetTransform()->GetPosition();
    // The key comes to rest on socket 0, which the level text puts at (-1.5, 2).
    EXPECT_NEAR(at.x, -1.5f, 1e-3f);
    EXPECT_NEAR(at.y, 2, 1e-3f);

    // The second plank falls through the area later: the key has done its work.
    Step(100);
    // The single arrival and the single puff must both be unchanged after the extra hundred
    // frames.
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(vfx->_poof->PlayCount(), 1);
}

// Isolates a second touch: the third plank is held back until the padlock is open, then let go
// through the key's area. Flight, arrival, puff and lock state must all stay as the first touch
// left them.
TEST_F(BoardItemsTest, APlankReachingTheKeysAreaAfterTheFlightChangesNothing) {
    Gameplay::Level* level = Build("keyed_late", kKeyed);
    ASSERT_NE(level, nullptr);
    auto* key = Find<Gameplay::Key>(level);
    auto* view = Find<Gameplay::KeyView>(level);
    auto* vfx = Find<Gameplay::KeyVFX>(level);
    ASSERT_NE(key, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(vfx, nullptr);
    Socket* padlocked = Sockets(level)[0];
    std::vector<Gameplay::Plank*> planks;
    ASSERT_NO_FATAL_FAILURE(PlanksOf(level, 3, planks));
    Gameplay::Plank* hung = planks[1];
    Gameplay::Plank* late = planks[2];
    // Held high until the key has landed.
    Park(late->GetRigidbody2D(), {1.5f, 4, 0});
    int arrivals = 0;
    view->OnKeyFlew += Engine::Delegate<void()>(this, [&arrivals] { ++arrivals; });
    int lateEntries = 0;
    // Listens to the area's own trigger event, so the entry is counted even though the key is
    // expected not to react to it.
    key->_checker->OnTriggerEnteredEvent += Engine::Delegate<void(Engine::Collider2D*)>(
        this, [&lateEntries, late](Engine::Collider2D* other) {
            // The first plank passes the same area, so entries are filtered by owner; searching
            // the parents finds the plank whichever of its objects carries the collider.
            if (other && other->GetComponentInParent<Gameplay::Plank>() == late) ++lateEntries;
        });

    for (int i = 0; i < 300 && arrivals == 0; ++i)
        Step();
    ASSERT_EQ(arrivals, 1) << "the first plank sent the key to its padlock";
    ASSERT_FALSE(padlocked->_padlocked);
    // Kept to show at the end that the key has not moved since it landed.
    const Engine::Vector3 landed = view->GetTransform()->GetPosition();

    // A dynamic body falls again: from y = 4 it passes the key's area around y = -1.5.
    late->GetRigidbody2D()->SetBodyType(Engine::RigidbodyType2D::Dynamic);
    bool flewAgain = false;
    for (int i = 0; i < 150; ++i) {
        Step();
        // Checked in each frame, because a flight of 0.8 s could begin and end within the 150
        // frames and leave no trace in a single check afterwards.
        flewAgain = flewAgain || view->IsMoving();
    }
    // Without a proven entry, the checks below would pass simply because nothing had happened.
    ASSERT_EQ(lateEntries, 1) << "the late plank went through the key's area";
    EXPECT_FALSE(flewAgain);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(vfx->_poof->PlayCount(), 1);
    EXPECT_FALSE(padlocked->_padlocked);
    EXPECT_FALSE(padlocked->IsLocked());
    EXPECT_FALSE(padlocked->JointFor(hung)->Joint()->IsEnabled());
    EXPECT_FALSE(view->_keyRenderer->IsEnabled());
    EXPECT_FALSE(view->_lockRenderer->IsEnabled());
    const Engine::Vector3 at = view->GetTransform()->GetPosition();
    EXPECT_NEAR(at.x, landed.x, 1e-4f);
    EXPECT_NEAR(at.y, landed.y, 1e-4f);
    EXPECT_TRUE(logs.Messages(Engine::LogLevel::Error).empty());
}

// Socket 0 reward-locked, socket 1 with a bolt.
const char* kRewardLocked = R"({
  "time": 60,
  "sockets": [ { "position": [1, 2], "rewardLock": true }, { "position": [-1, 2], "bolt": true } ],
  "planks": [ { "size": [0.5, 1.5], "position": [-1, 1.5], "holes": [1] } ]
})";

// Each row scripts the answer of the offer service and the economy model, then taps the locked
// socket. Ticket, Rewarded and Coin open the lock; Failure leaves it shut under either model,
// ready to offer again.
TEST_F(BoardItemsTest, ARewardLockOpensOnTicketsAVideoOrCoinsAndStaysOnFailure) {
    using UI::RewardResult;
    const struct {
        RewardResult result;
        Infrastructure::EconomyModel model;
        bool opens;
    } rows[] = {
        {RewardResult::Ticket, Infrastructure::EconomyModel::OnlyTickets, true},
        {RewardResult::Rewarded, Infrastructure::EconomyModel::TicketsAndCoins, true},
        {RewardResult::Coin, Infrastructure::EconomyModel::OnlyCoins, true},
        {RewardResult::Failure, Infrastructure::EconomyModel::OnlyTickets, false},
        {RewardResult::Failure, Infrastructure::EconomyModel::OnlyCoins, false},
    };
    // Gives each row a level id of its own.
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(UI::ToString(row.result) + " in " + Infrastructure::ToString(row.model));
        // A fresh application for each row, so no state carries over from the one before.
        Restart();
        LevelTesting::ScriptedOffers offers;
        offers.result = row.result;
        offers.model = row.model;
        // Must be in place before the tap, which is when the lock asks for an offer.
        Gameplay::RewardOffers::Set(&offers);
        Gameplay::Level* level = Build("reward_locked_" + std::to_string(n++), kRewardLocked);
        ASSERT_NE(level, nullptr);
        Socket* locked = Sockets(level)[0];
        auto* view = Find<Gameplay::RewardLockView>(level);
        ASSERT_NE(view, nullptr);
        int unlocks = 0;
        Find<Gameplay::RewardLock>(level)->OnRewardUnlock +=
            Engine::Delegate<void()>(this, [&unlocks] { ++unlocks; });

        Tap(locked);
        // OnlyCoins leads to the coin offer; both other models in the table lead to the general
        // one. Exactly one of the two counters may move per tap.
        const bool coins = row.model == Infrastructure::EconomyModel::OnlyCoins;
        EXPECT_EQ(offers.coinOffers, coins ? 1 : 0);
        EXPECT_EQ(offers.offers, coins ? 0 : 1);
        // The flag, the obstruction, the lock state and the icon must change together; one left
        // behind would give a socket that looks open but refuses bolts, or the reverse.
        EXPECT_EQ(locked->_rewardLock, !row.opens);
        EXPECT_EQ(locked->IsObstructed(), !row.opens);
        EXPECT_EQ(locked->IsLocked(), !row.opens);
        EXPECT_EQ(view->_rewardIcon->IsEnabled(), !row.opens);
        EXPECT_EQ(unlocks, row.opens ? 1 : 0);

        // Tapped again: a failed offer offers again; an opened lock stays out of the way.
        Tap(locked);
        // The counters run on from the first tap: a refused lock reaches 2, while an opened one
        // stays at 1 because the second tap makes no offer.
        EXPECT_EQ(offers.coinOffers + offers.offers, row.opens ? 1 : 2);
        if (row.opens) {
            // The socket now takes a bolt.
            Tap(Sockets(level)[1]);
            // The tap before this one picks the bolt up from socket 1, and this one places it in
            // the socket that was locked.
            Tap(locked);
            EXPECT_TRUE(locked->Bolted());
        }
        // The service is a local of this loop pass, so its address is withdrawn before it goes out
        // of scope.
        Gameplay::RewardOffers::Set(nullptr);
    }
}

// With no service registered there is nobody to ask, so a tap must leave the lock as it was.
TEST_F(BoardItemsTest, WithoutOfferServicesARewardLockStaysShut) {
    Gameplay::Level* level = Build("reward_no_offers", kRewardLocked);
    ASSERT_NE(level, nullptr);
    Tap(Sockets(level)[0]);
    EXPECT_TRUE(Sockets(level)[0]->_rewardLock);
}

// A circuit of sockets 1 and 2 (socket 0 holds the only bolt) and a magnet above a loose plank.
std::string Circuit(bool secondBolted) {
    // The text is cut in two so that the bolt flag of socket 2 can be written in as a JSON
    // boolean.
    return std::string(R"({
  "time": 60,
  "sockets": [ { "position": [-2, 4], "bolt": true }, { "position": [2, 4], "bolt": true },
               { "position": [2, -4], "bolt": )") +
           (secondBolted ? "true" : "false") + R"( } ],
  "planks": [ { "size": [1, 0.5], "position": [0, 0], "holes": [] } ],
  "powerSockets": [ { "position": [0, -4.3], "sockets": [1, 2],
                      "magnets": [ { "position": [0, 1], "radius": 2, "force": -30 } ] } ]
})";
}

// Power runs opposite to filling: the group is supplied while a socket of its circuit is empty and
// cut once all are bolted. The supply, the force field and both lamps are compared with the same
// expected value, and then the loose plank shows that the field really acts.
TEST_F(BoardItemsTest, MagnetsFollowTheirPowerGroup) {
    const struct {
        const char* name;
        bool allBolted;
        bool powered;
    } rows[] = {{"a socket of the circuit empty", false, true}, {"every socket bolted", true, false}};
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        Gameplay::Level* level = Build("circuit_" + std::to_string(n++), Circuit(row.allBolted));
        ASSERT_NE(level, nullptr);
        auto* power = Find<Gameplay::PowerSocket>(level);
        auto* lamps = Find<Gameplay::PowerSocketView>(level);
        auto* effector = Find<Engine::PointEffector2D>(level);
        // The effector is used right after this, so a level without one has to end the test.
        ASSERT_NE(effector, nullptr);
        EXPECT_EQ(power->PowerSupply(), row.powered);
        EXPECT_EQ(effector->IsEnabled(), row.powered);
        EXPECT_EQ(lamps->_greenSprite->GetSpriteName(), row.powered ? "lamp_green_on" : "lamp_green_off");
        EXPECT_EQ(lamps->_redSprite->GetSpriteName(), row.powered ? "lamp_red_off" : "lamp_red_on");

        // The loose plank: pulled up into the field while on, falling while off.
        std::vector<Gameplay::Plank*> planks;
        ASSERT_NO_FATAL_FAILURE(PlanksOf(level, 1, planks));
        Engine::Rigidbody2D* body = planks[0]->GetRigidbody2D();
        // Only the change in height matters; the margin of 0.05 both ways means a plank that
        // barely moves fails either row.
        const float before = body->GetTransform()->GetPosition().y;
        Step(10);
        const float after = body->GetTransform()->GetPosition().y;
        if (row.powered)
            EXPECT_GT(after, before + 0.05f);
        else
            EXPECT_LT(after, before - 0.05f);
    }

    // Filling the circuit's last socket turns the magnet off: the plank falls.
    Restart();
    Gameplay::Level* level = Build("circuit_fill", Circuit(false));
    ASSERT_NE(level, nullptr);
    std::vector<bool> toggles;
    // Subscribed after the level is running, so toggles from its start are not in the list.
    Find<Gameplay::Magnet>(level)->OnToggleMagnet +=
        Engine::Delegate<void(bool)>(this, [&toggles](bool on) { toggles.push_back(on); });
    // Lifts the bolt out of socket 0, which lies outside the circuit, so this alone changes no
    // power. The next tap puts it into socket 2 and completes the circuit.
    Tap(Sockets(level)[0]);
    Tap(Sockets(level)[2]);
    EXPECT_FALSE(Find<Gameplay::PowerSocket>(level)->PowerSupply());
    EXPECT_FALSE(Find<Engine::PointEffector2D>(level)->IsEnabled());
    EXPECT_EQ(toggles, (std::vector<bool>{false})) << "one check on the fill";
    // Off, the field lets the plank go: whatever its swing, gravity alone turns it downwards.
    std::vector<Gameplay::Plank*> planks;
    ASSERT_NO_FATAL_FAILURE(PlanksOf(level, 1, planks));
    // The plank may leave the board during the forty frames below, so its body is held through a
    // reference that is checked before use.
    Engine::Ref<Engine::Rigidbody2D> body(planks[0]->GetRigidbody2D());
    Step(40);
    ASSERT_TRUE(body != nullptr);
    EXPECT_LT(body->GetVelocity().y, -1) << "it falls once the field is off";
}

// Removing a bolt with the booster must have the same effect on power as an empty socket has:
// either circuit socket switches the magnets on, while socket 0 changes nothing and raises no
// toggle.
TEST_F(BoardItemsTest, TheBoltRemoverTakingABoltOfTheCircuitPowersItsMagnets) {
    const struct {
        const char* name;
        int socket;
        bool powered;
    } rows[] = {{"from the circuit's first socket", 1, true},
                {"from the circuit's second socket", 2, true},
                {"from a socket outside the circuit", 0, false}};
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        Gameplay::Level* level = Build("circuit_remover_" + std::to_string(n++), Circuit(true));
        ASSERT_NE(level, nullptr);
        auto* power = Find<Gameplay::PowerSocket>(level);
        auto* lamps = Find<Gameplay::PowerSocketView>(level);
        auto* effector = Find<Engine::PointEffector2D>(level);
        ASSERT_NE(effector, nullptr);
        // The starting point is a full circuit; were it already powered, the check for power after
        // the removal would prove nothing.
        ASSERT_FALSE(power->PowerSupply());
        std::vector<bool> toggles;
        Find<Gameplay::Magnet>(level)->OnToggleMagnet +=
            Engine::Delegate<void(bool)>(this, [&toggles](bool on) { toggles.push_back(on); });

        // As a bought use: the next tap is the booster's alone.
        auto remover = std::make_shared<Gameplay::BoltRemover>();
        Gameplay::SocketHolder::BoosterProcessing = true;
        // This call takes no bolt yet: it makes the remover wait, and the tap that follows picks
        // the socket.
        remover->TryRemoveBolt();
        Socket* target = Sockets(level)[row.socket];
        Tap(target);

        EXPECT_FALSE(target->Bolted()) << "the bolt is gone from its socket";
        EXPECT_EQ(target->GetBolt(), nullptr);
        // Three bolts were built, so two must remain: the bolt leaves the shared list as well as
        // its socket.
        EXPECT_EQ(Gameplay::BoltHolder::Bolts().size(), 2u);
        for (int other = 0; other < 3; ++other) {
            if (other == row.socket) continue;
            EXPECT_TRUE(Sockets(level)[other]->Bolted()) << "socket " << other;
        }
        // After one bolt the booster is spent: it stops listening and gives taps back to the
        // board, so the next tap is an ordinary one.
        EXPECT_FALSE(remover->Listening());
        EXPECT_FALSE(Gameplay::SocketHolder::BoosterProcessing);
        EXPECT_EQ(power->PowerSupply(), row.powered);
        EXPECT_EQ(effector->IsEnabled(), row.powered);
        // Comparing the whole list catches repeats too: exactly one switch to on, or none at all.
        EXPECT_EQ(toggles, row.powered ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_EQ(lamps->_greenSprite->GetSpriteName(), row.powered ? "lamp_green_on" : "lamp_green_off");
        EXPECT_EQ(lamps->_redSprite->GetSpriteName(), row.powered ? "lamp_red_off" : "lamp_red_on");
    }
}

// Two separate rules hide the hint: a stored counter that ends it after three showings, and a full
// circuit, which hides it whatever the level's age.
TEST_F(BoardItemsTest, ThePowerHintShowsOnTheFirstThreeWakesAndGoesOnceTheCircuitIsFull) {
    // There is no restart between the passes, because the counter has to carry over from one level
    // to the next.
    for (int wake = 1; wake <= 4; ++wake) {
        SCOPED_TRACE("wake " + std::to_string(wake));
        Gameplay::Level* level = Build("hint_" + std::to_string(wake), Circuit(false));
        ASSERT_NE(level, nullptr);
        auto* hint = Find<Gameplay::PowerSocketTutorialPopup>(level);
        EXPECT_EQ(hint->PopupEnabled(), wake <= 3);
        EXPECT_EQ(hint->_popup->GetGameObject()->ActiveSelf(), wake <= 3);
        // Removes the level before the next pass builds its own, with one frame in between.
        Engine::Object::Destroy(level->GetGameObject());
        Step();
    }
    // Four wakes leave 3 and not 4, since the fourth showed nothing and so was not counted.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("IntDataValue _showPopupCount"), 3) << "counted only while shown";

    Restart();
    Gameplay::Level* full = Build("hint_full", Circuit(true));
    ASSERT_NE(full, nullptr);
    auto* hint = Find<Gameplay::PowerSocketTutorialPopup>(full);
    EXPECT_FALSE(hint->PopupEnabled()) << "an unpowered circuit at start hides it at once";
    EXPECT_FALSE(hint->_popup->GetGameObject()->ActiveSelf());
}

// Follows the fade by its alpha over about three quarters of a second, then checks that stopping
// wins over the running animation.
TEST_F(BoardItemsTest, TheOutlinePulsesFromClearWhiteAndStopsClearBlack) {
    auto* object = Engine::GameObject::Create("Outline");
    auto* sprite = object->AddComponent<Engine::SpriteRenderer>();
    auto* outline = object->AddComponent<Gameplay::OutlineSprite>();
    outline->_sprite = sprite;
    outline->PlayEmission();
    // Starts from white with zero alpha, so the first frame shows no jump.
    EXPECT_EQ(sprite->GetColor(), Engine::Color(1, 1, 1, 0));
    Step(13); // a quarter second into the half-second fade
    const float rising = sprite->GetColor().a;
    // The wide limits only ask that the fade is neither at its start nor finished, without fixing
    // the shape of the curve.
    EXPECT_GT(rising, 0.05f);
    EXPECT_LT(rising, 0.95f);
    Step(12); // at the top
    // Twenty-five frames, about half a second, bring the fade to its end, where alpha must be
    // close to 1.
    EXPECT_GT(sprite->GetColor().a, 0.9f);
    Step(12); // on the way back down: it goes back and forth
    // A fade that stopped at the top or kept its value would still be above 0.9 here.
    EXPECT_LT(sprite->GetColor().a, 0.9f);
    outline->StopEmission();
    EXPECT_EQ(sprite->GetColor(), Engine::Color(0, 0, 0, 0));
    // Lets frames pass after the stop: a fade still running would write its own colour over the
    // clear black.
    Step(10);
    EXPECT_EQ(sprite->GetColor(), Engine::Color(0, 0, 0, 0));
}

} // namespace
