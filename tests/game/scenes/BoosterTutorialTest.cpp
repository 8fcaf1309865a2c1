// The bolt remover's tutorial on the level that introduces it, played from the menu: the button,
// the darkened screen, the popup's free use, and the booster buttons bound only at its end.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "RewardTesting.h"
#include "flow/state/Statistics.h"
#include "puzzle/board/SocketHolder.h"
#include "puzzle/boosters/BoosterHandler.h"
#include "puzzle/boosters/Boosters.h"
#include "puzzle/items/Bolt.h"
#include "puzzle/items/BoltHighlight.h"
#include "puzzle/items/BoltHolder.h"
#include "puzzle/items/Socket.h"
#include "puzzle/items/SocketClickZone.h"
#include "puzzle/tutorials/BlackoutDemonstrator.h"
#include "puzzle/tutorials/HandUI.h"
#include "puzzle/tutorials/ImageDemonstratorWithBlackout.h"
#include "ui/buttons/BoosterButton.h"
#include "ui/popups/SimplePopups.h"
#include "ui/tutorials/BoosterTutorial.h"
#include "ui/windows/GameWindow.h"

namespace {

using Infrastructure::RewardType;
using Infrastructure::Statistics;
using TutorialLogic::BoosterTutorial;
using Step_ = BoosterTutorial::Step;

constexpr int kTutorialLevelIndex = 10; // level_11

class BoosterTutorialTest : public RewardTesting::RewardTest {
protected:
    void OpenTutorialLevel() {
        MakeRewardSdk();
        Statistics::SetCurrentLevelIndex(kTutorialLevelIndex);
        ASSERT_TRUE(BootToMenu());
        ASSERT_TRUE(PlayToLevel());
        level = LoadedLevel();
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->LevelId(), "level_11");
        tutorial = level->GetGameObject()->GetComponentInChildren<BoosterTutorial>();
        ASSERT_NE(tutorial, nullptr);
        ASSERT_TRUE(TapToPlay());
    }
    Gameplay::BoosterHandler* Handler() const {
        return level->GetGameObject()->GetComponentInChildren<Gameplay::BoosterHandler>();
    }
    static UI::Buttons::BoosterButton* Button(RewardType kind) {
        return SceneUI()->GameWindow()->GetBoosterButtonMap().at(kind).Get();
    }
    static bool Visible(RewardType kind) { return Button(kind)->GetGameObject()->ActiveInHierarchy(); }
    static bool BlackoutUp() {
        auto* blackout = BlackoutDemonstrator::Current();
        return blackout && blackout->GetGameObject()->ActiveInHierarchy() &&
               blackout->_canvasGroup->alpha > 0.5f;
    }
    static Engine::Vector3 HandAt() {
        return Gameplay::Tutorials::HandUI::Instance()->GetTransform()->GetPosition();
    }
    static Engine::Vector3 At(Engine::Component* c) { return c->GetTransform()->GetPosition(); }
    static float Distance(Engine::Vector3 a, Engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
    static bool HandLooping() {
        auto* hand = Gameplay::Tutorials::HandUI::Instance();
        return hand && hand->Sequence().IsLive();
    }
    std::vector<Gameplay::Socket*> Sockets() const {
        return level->GetGameObject()->GetComponentsInChildren<Gameplay::Socket>();
    }
    void TapSocket(Gameplay::Socket* socket) { socket->_clickZone->OnClick(); }
    Gameplay::Socket* FirstSocket(bool bolted) const {
        for (Gameplay::Socket* socket : Sockets())
            if (bolted ? socket->Bolted() : !socket->IsObstructed()) return socket;
        return nullptr;
    }
    static size_t BoltsOnBoard() { return Gameplay::BoltHolder::Bolts().size(); }
    static UI::Popups::TutorialBoosterPopup* FreePopup() { return Popup<UI::Popups::TutorialBoosterPopup>(); }
    bool Reach(Step_ step, int frames = 600) {
        return StepUntil([&] { return tutorial->CurrentStep() == step; }, frames);
    }
    // Through the button and the popup's free button to the free use waiting for its tap.
    void TakeTheFreeUse() {
        ASSERT_TRUE(Reach(Step_::WaitingForButton));
        Button(RewardType::RemoveBolt)->ClickButton();
        ASSERT_TRUE(Reach(Step_::WaitingForFree));
        FreePopup()->FreeButton()->ClickButton();
        ASSERT_TRUE(Reach(Step_::Finished));
        ASSERT_NE(tutorial->FreeRemover(), nullptr);
        ASSERT_TRUE(tutorial->FreeRemover()->Listening());
    }

    Gameplay::Level* level = nullptr;
    BoosterTutorial* tutorial = nullptr;
};

TEST_F(BoosterTutorialTest, ShowsTheButtonThenTheBlackoutThenThePopupAndGivesOneFreeUse) {
    Statistics::SetBoosterCount(RewardType::RemoveBolt, 2);
    OpenTutorialLevel();
    // Armed: the handler shows and binds nothing; the tutorial pops the bolt remover's button up.
    Step();
    EXPECT_EQ(tutorial->CurrentStep(), Step_::ButtonShown);
    EXPECT_TRUE(Visible(RewardType::RemoveBolt));
    for (RewardType kind :
         {RewardType::RemovePlank, RewardType::Hammer, RewardType::FreezeTime, RewardType::RestartLevel})
        EXPECT_FALSE(Visible(kind)) << Infrastructure::ToString(kind);
    EXPECT_FALSE(BlackoutUp());

    // Five seconds on, the screen darkens around the button, then the hand taps at it.
    Step(60 * 4);
    EXPECT_FALSE(BlackoutUp());
    ASSERT_TRUE(Reach(Step_::WaitingForButton, 90));
    EXPECT_TRUE(BlackoutUp());
    EXPECT_TRUE(HandLooping());
    Step();
    EXPECT_NEAR(Distance(HandAt(), At(Button(RewardType::RemoveBolt))), 0, 1)
        << "the hand taps at the button";

    // The tap only moves the tutorial on: the booster is not bound yet, so it costs nothing.
    Button(RewardType::RemoveBolt)->ClickButton();
    EXPECT_FALSE(BlackoutUp());
    EXPECT_FALSE(Handler()->IsProcessing(RewardType::RemoveBolt));
    EXPECT_FALSE(Gameplay::SocketHolder::BoosterProcessing);
    Step();
    EXPECT_EQ(tutorial->CurrentStep(), Step_::PopupShown);
    ASSERT_NE(FreePopup(), nullptr);
    EXPECT_TRUE(Shown<UI::Popups::TutorialBoosterPopup>());
    ASSERT_TRUE(Reach(Step_::WaitingForFree, 30));
    EXPECT_TRUE(HandLooping());
    Step();
    EXPECT_NEAR(Distance(HandAt(), At(FreePopup()->FreeButton())), 0, 1) << "then at the free button";

    FreePopup()->FreeButton()->ClickButton();
    EXPECT_FALSE(HandLooping());
    ASSERT_TRUE(StepUntil([] { return !Shown<UI::Popups::TutorialBoosterPopup>(); }, 60));
    ASSERT_TRUE(Reach(Step_::Finished, 30));

    // The free use: every bolt lit, the next bolted socket tapped loses its bolt.
    for (const auto& bolt : Gameplay::BoltHolder::Bolts())
        EXPECT_TRUE(bolt->_boltHighlight->_highlight->IsEnabled());
    Gameplay::Socket* bolted = FirstSocket(true);
    ASSERT_NE(bolted, nullptr);
    const size_t bolts = BoltsOnBoard();
    TapSocket(bolted);
    EXPECT_EQ(BoltsOnBoard(), bolts - 1);
    EXPECT_FALSE(bolted->Bolted());
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::RemoveBolt), 1);
    EXPECT_FALSE(Gameplay::SocketHolder::BoosterProcessing);
    for (const auto& bolt : Gameplay::BoltHolder::Bolts())
        EXPECT_FALSE(bolt->_boltHighlight->_highlight->IsEnabled());

    // The buttons are bound now: the bolt remover's own booster runs on a tap; the rest stay hidden.
    Button(RewardType::RemoveBolt)->ClickButton();
    EXPECT_TRUE(Handler()->IsProcessing(RewardType::RemoveBolt));
    EXPECT_FALSE(Visible(RewardType::Hammer));
}

TEST_F(BoosterTutorialTest, TheFreeUsesTapRemovesABoltAndMovesNone) {
    OpenTutorialLevel();
    // Before the screen darkens the board works: a bolt comes into the hand.
    Step();
    Gameplay::Socket* from = FirstSocket(true);
    ASSERT_NE(from, nullptr);
    Gameplay::Bolt* held = from->GetBolt();
    TapSocket(from);
    ASSERT_EQ(level->GetSocketHolder()->CurrentBolt(), held);
    TakeTheFreeUse();
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::RemoveBolt), 0);

    // A free socket tapped neither takes the bolt in hand nor loses it to the remover.
    const size_t bolts = BoltsOnBoard();
    Gameplay::Socket* free = FirstSocket(false);
    ASSERT_NE(free, nullptr);
    TapSocket(free);
    Step(30);
    EXPECT_FALSE(free->Bolted());
    EXPECT_EQ(BoltsOnBoard(), bolts);
    EXPECT_EQ(level->GetSocketHolder()->CurrentBolt(), held);
    EXPECT_TRUE(tutorial->FreeRemover()->Listening());

    // A bolted socket tapped loses its bolt, and only that: the bolt in hand stays there.
    Gameplay::Socket* other = nullptr;
    for (Gameplay::Socket* socket : Sockets())
        if (socket != from && socket->Bolted()) other = socket;
    ASSERT_NE(other, nullptr);
    TapSocket(other);
    EXPECT_FALSE(other->Bolted());
    EXPECT_EQ(BoltsOnBoard(), bolts - 1);
    EXPECT_EQ(level->GetSocketHolder()->CurrentBolt(), held);
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::RemoveBolt), 0);
    // And the board takes the next tap as a move again.
    TapSocket(free);
    EXPECT_EQ(level->GetSocketHolder()->CurrentBolt(), nullptr);
    EXPECT_TRUE(free->Bolted());
}

TEST_F(BoosterTutorialTest, ALaterStartDoesNotRunItAgainAndCompletionSetsTheFlagWhenever) {
    OpenTutorialLevel();
    ASSERT_TRUE(Reach(Step_::WaitingForButton));
    Button(RewardType::RemoveBolt)->ClickButton();
    ASSERT_TRUE(Reach(Step_::WaitingForFree));

    // Time bought after a loss starts the level again; the running tutorial stays where it is.
    level->LoseLevel();
    level->RestartLevelByAdditionalTime();
    ASSERT_TRUE(level->LevelStarted());
    Step(60 * 6);
    EXPECT_EQ(tutorial->CurrentStep(), Step_::WaitingForFree);
    EXPECT_FALSE(BlackoutUp());

    // The level won before the tutorial ends still sets the flag.
    EXPECT_FALSE(Statistics::BoosterTutorialCompleted());
    level->CompleteLevel();
    ASSERT_TRUE(StepUntil([] { return Statistics::BoosterTutorialCompleted(); }, 120));
    EXPECT_EQ(tutorial->CurrentStep(), Step_::WaitingForFree);
}

TEST_F(BoosterTutorialTest, ALevelGoneMidwayLeavesNoBlackoutNorHandlerOnTheButton) {
    OpenTutorialLevel();
    ASSERT_TRUE(Reach(Step_::WaitingForButton));
    ASSERT_TRUE(BlackoutUp());
    Engine::Object::Destroy(level->GetGameObject());
    Step(2);
    EXPECT_FALSE(BlackoutUp());
    EXPECT_FALSE(HandLooping());
    // The button outlives the level; a tap on it reaches nothing of the gone tutorial.
    Button(RewardType::RemoveBolt)->ClickButton();
    Step();
    EXPECT_FALSE(Shown<UI::Popups::TutorialBoosterPopup>());
}

} // namespace
