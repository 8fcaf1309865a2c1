// Planks and bolts on their own: shape and drawing order, start-up freeze, dissolving, bolt removal.
#include <gtest/gtest.h>

#include "BoardTesting.h"
#include "Engine/Renderer.h"
#include "puzzle/items/BasePlankSettings.h"
#include "puzzle/items/BoltHighlight.h"
#include "puzzle/items/BoltHolder.h"
#include "puzzle/items/BoltVFX.h"
#include "puzzle/items/PlankDissolver.h"
#include "puzzle/items/PlankHole.h"
#include "puzzle/items/PlankOutline.h"

namespace {

using namespace BoardTesting;

// Adds nothing to BoardTest; the name groups these tests as a suite of their own.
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
        // Each plank owns two sorting orders: the even one for its picture, the odd one above it
        // for its outline and hole pictures. Plank 1 has 2 and 3, so plank 2, starting at 4,
        // covers all of it.
        EXPECT_EQ(plank->_spriteRenderer->GetSortingOrder(), 2 * index);
        EXPECT_EQ(plank->GetPlankOutline()->Outline()->GetSortingOrder(), 2 * index + 1);
        for (auto* hole : plank->GetAllHoles()) {
            EXPECT_EQ(hole->HoleSprite()->GetSortingOrder(), 2 * index + 1);
            Engine::SpriteMask* mask = hole->Mask();
            ASSERT_NE(mask, nullptr);
            EXPECT_TRUE(mask->IsCustomRangeActive());
            // The back order is excluded and the front order included. For plank 1 the range runs
            // from 1 to 2, so the mask cuts order 2 and leaves 1 and 3 whole.
            EXPECT_EQ(mask->GetBackSortingOrder(), 2 * index - 1);
            EXPECT_EQ(mask->GetFrontSortingOrder(), 2 * index);
            EXPECT_TRUE(mask->ActsOn(2 * index)) << "its own plank's picture";
            EXPECT_FALSE(mask->ActsOn(2 * index - 1)) << "the outline of the plank below";
            EXPECT_FALSE(mask->ActsOn(2 * index + 1)) << "its own outline and hole pictures";
        }
    }
    ASSERT_NE(Sockets(level)[0]->GetBolt(), nullptr);
    // Three planks take orders 0 to 5, so a hat above 6 clears them all.
    EXPECT_GT(Sockets(level)[0]->GetBolt()->HatDefaultSortOrder(), 2 * 3) << "bolts draw over every plank";

    // A hole that no plank has set up yet cuts nothing.
    auto* loose = Engine::Templates::Load<Gameplay::PlankHole>(Gameplay::LevelBuilder::HoleTemplate);
    ASSERT_NE(loose, nullptr);
    auto* copy = Engine::Instantiate(loose);
    for (int order : {-1000, -1, 0, 1, 1000})
        EXPECT_FALSE(copy->Mask()->ActsOn(order)) << order;
}

// example_sockets: plank 0 has a hole over the free socket 1, with no bolt over it.
TEST_F(ItemsTest, AHoleShowsWhatLiesBehindThePlank) {
    Gameplay::Level* level = LoadLevel("example_sockets");
    ASSERT_NE(level, nullptr);
    Step(3);
    const Engine::Vector3 over = Sockets(level)[1]->GetTransform()->GetPosition();
    Gameplay::PlankHole* hole = nullptr;
    // Finds the hole by position, with a small tolerance because both points are floats that come
    // through their transforms.
    for (auto* candidate : Planks(level)[0]->GetAllHoles())
        if ((candidate->GetTransform()->GetPosition() - over).Magnitude() < 1e-3f) hole = candidate;
    ASSERT_NE(hole, nullptr);
    hole->HoleSprite()->SetEnabled(false); // its picture would cover the cut
    // Renders a new frame on each call, so the same lambda shows the pixel before and after the
    // mask is switched off.
    auto at = [&] {
        const Engine::Vector3 screen = camera->WorldToScreenPoint(over);
        return Engine::Renderer::RenderFrame().GetPixelAtScreen(screen.x, screen.y);
    };
    const Engine::Color32 plank = Engine::Color32::From(Planks(level)[0]->_spriteRenderer->GetColor());
    // The socket's grey is written out here, while the plank's colour is read from its renderer. A
    // new socket colour has to be changed here too.
    const Engine::Color32 socket = Engine::Color32::From({0.3f, 0.3f, 0.3f});
    EXPECT_EQ(at(), socket);
    hole->Mask()->SetEnabled(false);
    // The counterpart of the check above: without the mask the same pixel shows the plank. This
    // proves that the plank does lie over the socket and that the mask is what opened it.
    EXPECT_EQ(at(), plank);
}

TEST_F(ItemsTest, BothPlankPartsSetThePlanksPicture) {
    Gameplay::Level* level = LoadLevel("example_two_moves");
    ASSERT_NE(level, nullptr);
    Gameplay::Plank* plank = Planks(level)[0];
    plank->SetPlankSprite("plank_red");
    EXPECT_EQ(plank->_spriteRenderer->GetSpriteName(), "plank_red");
    // The second route has to overwrite what the first one set, as both end in the same sprite
    // renderer.
    plank->GetComponent<Gameplay::BasePlankSettings>()->SetPlankSprite("plank_blue");
    EXPECT_EQ(plank->_spriteRenderer->GetSpriteName(), "plank_blue");
}

TEST_F(ItemsTest, NegativeSizesBecomeZeroInTheShapeAndTheStoredSize) {
    Gameplay::Level* level = LoadLevel("example_two_moves");
    ASSERT_NE(level, nullptr);
    auto* settings = Planks(level)[0]->GetComponent<Gameplay::BasePlankSettings>();
    // Puts a bad height straight into the field, past the setter. SetWidth(-1) then has to repair
    // both axes: {1, -2} becomes {-1, -2} and is clamped to {0, 0}, in the collider and the sprite
    // as well.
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
    // Compared exactly: a frozen plank must not drift at all.
    EXPECT_EQ(plank->GetTransform()->GetPosition(), start);
    // The fourth frame ends the freeze: the body turns Dynamic and its constraints are lifted.
    Step();
    EXPECT_EQ(plank->GetRigidbody2D()->GetBodyType(), Engine::RigidbodyType2D::Dynamic);
    EXPECT_EQ(plank->GetRigidbody2D()->GetConstraints(), Engine::RigidbodyConstraints2D::None);
    Step(5);
    EXPECT_LT(plank->GetTransform()->GetPosition().y, start.y);
}

TEST_F(ItemsTest, ALoosePlankFallingOnABoltedSocketPlaysTheHitSound) {
    Gameplay::Level* level = LoadLevel("example_plank_hit");
    ASSERT_NE(level, nullptr);
    // Just past the start-up freeze, so the plank has barely begun to move.
    Step(4);
    EXPECT_EQ(PlayedCount("PlankHit"), 0) << "not yet fallen";
    // Runs up to 100 frames (2 seconds) and stops at the first hit. The count below therefore
    // covers the moment of contact and not later bounces; if the plank misses, it stays 0 and the
    // test fails.
    for (int i = 0; i < 100 && PlayedCount("PlankHit") == 0; ++i)
        Step();
    EXPECT_EQ(PlayedCount("PlankHit"), 1);
}

TEST_F(ItemsTest, DissolvedPlanksEmptyTheBoardOnlyWhileCounting) {
    for (bool counting : {true, false}) {
        SCOPED_TRACE(counting ? "counting" : "not counting");
        // A new Application for each pass, so the first pass's level and planks are gone before
        // the second begins.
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
        // 30 frames are 0.6 seconds. The fade is still running after 13 frames and over by 27, as
        // the next test shows.
        Step(30); // the fade
        EXPECT_EQ(dissolved, 2);
        EXPECT_EQ(emptied, counting ? 1 : 0);
        // The holder lets go of its planks in both passes; the counting flag decides just whether
        // it raises OnAllPlanksReleased.
        EXPECT_TRUE(level->GetPlankHolder()->Planks().empty());
        EXPECT_TRUE(Planks(level).empty()) << "a dissolved plank destroys itself";
    }
}

TEST_F(ItemsTest, ADissolvingPlankFadesOutThenReportsAndGoes) {
    Gameplay::Level* level = LoadLevel("example_two_moves");
    ASSERT_NE(level, nullptr);
    Step(10);
    auto planks = Planks(level);
    ASSERT_EQ(planks.size(), 3u);
    const int amount = Gameplay::PlankDissolver::DissolveAmount;
    std::vector<std::string> dissolved;
    for (auto* plank : planks)
        plank->OnDissolvePlank += [&](Gameplay::Plank* p) { dissolved.push_back(p->GetName()); };

    // A reference into plank 0's renderer, good while that plank lives. It is not read after the
    // step that finishes the fade.
    Engine::Material& material = planks[0]->_spriteRenderer->GetMaterial();
    // The fade runs down from 1 towards 0.
    ASSERT_FLOAT_EQ(material.GetFloat(amount), 1);
    planks[0]->DissolvePlank();
    // 13 frames (0.26 seconds) stop partway through the fade, and the 14 below bring the total to
    // 27 (0.54 seconds), past its end.
    Step(13);
    EXPECT_GT(material.GetFloat(amount), 0.0f);
    EXPECT_LT(material.GetFloat(amount), 1.0f);
    EXPECT_LT(planks[0]->_spriteRenderer->GetMaterial().Opacity(), 1.0f) << "drawn fainter";
    EXPECT_TRUE(dissolved.empty()) << "still fading";
    Step(14);
    // All three planks have a listener, so a single name shows that the other two were left alone.
    EXPECT_EQ(dissolved, std::vector<std::string>{"Plank 0"});
    EXPECT_EQ(Planks(level).size(), 2u);

    // Without the property on its material it goes at once.
    planks[1]->_spriteRenderer->GetMaterial() = Engine::Material{};
    planks[1]->DissolvePlank();
    // Checked without a step in between: the report comes from inside DissolvePlank.
    EXPECT_EQ(dissolved.size(), 2u);

    // A plank destroyed while it fades reports nothing.
    planks[2]->DissolvePlank();
    // Five frames leave the fade unfinished. The 40 after the destruction are more than it would
    // have needed, so a report still on its way would show in the count.
    Step(5);
    Engine::Object::Destroy(planks[2]->GetGameObject());
    Step(40);
    EXPECT_EQ(dissolved.size(), 2u);
}

TEST_F(ItemsTest, TheBoltsEffectsPlayOnItsEvents) {
    Gameplay::Level* level = LoadLevel("example_two_moves");
    ASSERT_NE(level, nullptr);
    Step(10);
    Gameplay::Bolt* bolt = Sockets(level)[0]->GetBolt();
    ASSERT_NE(bolt, nullptr);
    auto* vfx = bolt->GetComponent<Gameplay::BoltVFX>();
    ASSERT_NE(vfx, nullptr);
    Engine::ParticleSystem* out = vfx->_outParticle.Get();
    Engine::ParticleSystem* in = vfx->_inParticle.Get();
    Engine::ParticleSystem* poof = vfx->_poofParticle.Get();
    ASSERT_TRUE(out && in && poof);
    // Play counts in the order out, in, poof.
    auto plays = [&] { return std::vector<int>{out->PlayCount(), in->PlayCount(), poof->PlayCount()}; };
    EXPECT_EQ(plays(), (std::vector<int>{0, 0, 0}));

    bolt->Unscrew();
    // No step has run yet, so the effect starts within Unscrew itself.
    EXPECT_EQ(plays(), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(out->IsEmitting());
    // Called while the unscrew is still under way, which is why the out effect has to restart
    // instead of playing on.
    bolt->ScrewIn();
    EXPECT_EQ(plays(), (std::vector<int>{2, 0, 0})) << "the out effect plays at a screw-in's start too";
    EXPECT_TRUE(out->IsEmitting()) << "restarted";
    // 60 frames (1.2 seconds) are enough for the screw-in to finish.
    Step(60);
    EXPECT_EQ(plays(), (std::vector<int>{2, 1, 0})) << "the in effect plays when the screw-in ends";
    bolt->Remove();
    EXPECT_EQ(plays(), (std::vector<int>{2, 1, 1}));
    EXPECT_TRUE(poof->IsPlaying());
}

TEST_F(ItemsTest, TheBoltRemoverFreesTheSocketAndHidesTheBolt) {
    Gameplay::Level* level = LoadLevel("example_two_moves");
    ASSERT_NE(level, nullptr);
    Step(10);
    // The list is static and not tied to one level, so the count also shows that no bolts of an
    // earlier test are left in it.
    ASSERT_EQ(Gameplay::BoltHolder::Bolts().size(), 2u);
    Gameplay::Socket* socket = Sockets(level)[0];
    Gameplay::Bolt* bolt = socket->GetBolt();
    ASSERT_NE(bolt, nullptr);
    int removed = 0;
    bolt->OnRemove += [&] { ++removed; };
    bolt->Remove();
    // From here to the list check no frame passes: the removal has to be complete when Remove
    // returns.
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(socket->IsLocked());
    EXPECT_FALSE(socket->Bolted());
    // The bolt object lives on with its hat and rod renderers off, so it can still be read below.
    EXPECT_FALSE(bolt->_hat->IsEnabled());
    EXPECT_FALSE(bolt->_rod->IsEnabled());
    // The link is cut on the socket's side alone.
    EXPECT_EQ(bolt->CurrentSocket.Get(), socket) << "it keeps its socket";
    ASSERT_EQ(Gameplay::BoltHolder::Bolts().size(), 1u);
    EXPECT_NE(Gameplay::BoltHolder::Bolts()[0].Get(), bolt);

    // The second bolt was never removed through Remove, so it has to leave the static list by
    // being destroyed with its level.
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
    // Five frames put the bolt on its way to the first socket, so the next MoveTo interrupts a
    // running slide.
    Step(5);
    bolt->MoveTo(second, [&] { ++secondDone; });
    // 500 frames are 10 seconds, ample time for a first slide that was still alive to report its
    // end.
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
    // Read before the unscrew, which raises the hat by one while it is out.
    const int order = bolt->HatDefaultSortOrder();
    EXPECT_FALSE(bolt->_boltHighlight->IsHighlighted());
    int unscrewed = 0;
    bolt->Unscrew([&] { ++unscrewed; });
    // The hat is raised at once, before a frame has run.
    EXPECT_EQ(bolt->_hat->GetSortingOrder(), order + 1);
    Step(5);
    // Cuts the unscrew short after 5 frames, so the hat starts down from partway up.
    bolt->ScrewIn();
    Step(5);
    EXPECT_EQ(bolt->_hat->GetSortingOrder(), order + 1) << "still sinking";
    Step(60);
    // Back to the order read at the start. If the screw-in had taken the raised order as its base,
    // the hat would end one too high.
    EXPECT_EQ(bolt->_hat->GetSortingOrder(), order);
    EXPECT_EQ(unscrewed, 0) << "the cut-short unscrew's callback is lost";
    // Offset 0 and scale 1 put the hat at rest, with nothing left over from the interrupted
    // unscrew.
    EXPECT_NEAR(bolt->_hat->GetTransform()->GetLocalPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(bolt->_hat->GetTransform()->GetLocalScale().y, 1.0f, 1e-4f);
}

} // namespace
