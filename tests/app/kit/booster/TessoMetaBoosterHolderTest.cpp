// The holder's rules against the real SDK root, client and sandbox configuration: when the kit
// booster's icon shows, when its offer opens by itself, and what it counts.

#include "kit/booster/TessoMetaBoosterHolder.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoosterTesting.h"
#include "Engine/PlayerPrefs.h"
#include "Externals/AudioAdSdk.h"
#include "kit/booster/CoinBoosterPopups.h"
#include "kit/booster/TessoMeta.h"
#include "kit/booster/TessoMetaTemplates.h"

namespace {

using FelsorSDK::Events::Game_Events::GameEvent;
using FelsorSDK::Events::Game_Events::IntGameEvent;
using FelsorSDK::TessoMeta::CoinBoosterConfirmationPopup;
using FelsorSDK::TessoMeta::CoinBoosterPopup;
using FelsorSDK::TessoMeta::TessoMeta;
using FelsorSDK::TessoMeta::TessoMetaBoosterHolder;
using FelsorSDK::Variables::BoolVariable;
using Holder = TessoMetaBoosterHolder;

// Adds the holder's events, its veto variables and a record of icon changes to the kit set-up of
// the base fixture. The order of StartKit, Configured and MakeHolder is part of what is tested:
// set-up already runs a check, so thresholds, vetoes and ad state must be in place before
// MakeHolder.
class TessoMetaBoosterHolderTest : public BoosterTesting::BoosterTest {
protected:
    TessoMetaBoosterHolderTest() {
        gameStarted = Engine::ScriptableObject::CreateInstance<GameEvent>();
        levelStarted = Engine::ScriptableObject::CreateInstance<IntGameEvent>();
        movePerformed = Engine::ScriptableObject::CreateInstance<GameEvent>();
        preventIcon = Engine::ScriptableObject::CreateInstance<BoolVariable>();
        preventPopup = Engine::ScriptableObject::CreateInstance<BoolVariable>();
        // The host's popups come from their real templates.
        FelsorSDK::TessoMeta::RegisterTessoMetaTemplates();
    }

    // A holder placed in a scene as the game places it; any earlier one goes first.
    Holder* MakeHolder() {
        // The earlier holder must be gone at once: while one lives, a second copy is discarded,
        // and the test would go on with a dead object.
        if (holder) Engine::Object::DestroyImmediate(holder->GetGameObject());
        auto* object = Engine::GameObject::Create("TessoMetaBoosterHolder");
        // Kept inactive until every field is assigned, so start-up runs with the config, events
        // and vetoes in place.
        object->SetActive(false);
        holder = object->AddComponent<Holder>();
        holder->gamec = config;
        holder->evGameStarted = gameStarted;
        holder->evLevelStarted = levelStarted;
        holder->evMovePerformed = movePerformed;
        holder->preventIconShowingVariables = {preventIcon};
        holder->preventAutoOpenPopupVariables = {preventPopup};
        // Connected before activation, since set-up itself raises the icon's state and those first
        // raises are checked.
        holder->isIconVisible.AddListener(
            Engine::Delegate<void(bool)>([this](bool v) { raised.push_back(v); }));
        object->SetActive(true);
        Frames(1);
        return holder;
    }
    // The offer opened by itself: the holder suspends its auto show when it opens it.
    bool AutoOpened() const { return holder->BoosterPopupAutoShowSuspended(); }
    // The host's real offer on screen, as the player meets it.
    static bool OfferShown() {
        TessoMeta* host = TessoMeta::instance();
        // Without a host, or with the kit off, no popup is asked for and the answer is simply
        // false.
        CoinBoosterPopup* offer = host && host->IsEnabled() ? host->GetCoinBoosterPopup() : nullptr;
        return CoinBoosterPopup::IsActive && offer && offer->IsActiveOnScene();
    }
    static bool AnyPopupShown() {
        return CoinBoosterPopup::IsActive || CoinBoosterConfirmationPopup::IsActive;
    }
    // The player closes the offer, so a later opening shows afresh.
    static void CloseOffer() {
        if (CoinBoosterPopup::IsActive) TessoMeta::instance()->GetCoinBoosterPopup()->Hide();
        ASSERT_FALSE(CoinBoosterPopup::IsActive);
    }

    std::shared_ptr<GameEvent> gameStarted, movePerformed;
    std::shared_ptr<IntGameEvent> levelStarted;
    std::shared_ptr<BoolVariable> preventIcon, preventPopup;
    // The scene owns the object; the pointer is good until the next MakeHolder destroys it.
    Holder* holder = nullptr;
    // Every icon raise in order. MakeHolder does not clear it, so raises from several holders
    // would add up.
    std::vector<bool> raised;
};

// The rules apply in this order: a zero duration or popup time hides the icon even during a boost;
// a running boost then shows it whatever the thresholds and vetoes say; otherwise each threshold
// must be met and no preventing variable set.
TEST_F(TessoMetaBoosterHolderTest, IconPrecedenceTable) {
    StartKit();
    Configured();
    struct Case {
        const char* name;
        int duration, popUpTime;
        bool boost;
        int levelThreshold, sessionThreshold, gamesThreshold;
        bool prevented;
        bool visible;
    };
    // Counters at the check: level 0, one launch (this one), no game.
    const std::vector<Case> cases = {
        {"all thresholds met", 600, 30, false, 0, 1, 0, false, true},
        {"no duration", 0, 30, true, 0, 0, 0, false, false},
        {"no popup time", 600, 0, true, 0, 0, 0, false, false},
        {"a boost wins over thresholds and vetoes", 600, 30, true, 5, 9, 9, true, true},
        {"level below", 600, 30, false, 1, 0, 0, false, false},
        {"launches below", 600, 30, false, 0, 2, 0, false, false},
        {"games below", 600, 30, false, 0, 0, 1, false, false},
        {"a preventing variable", 600, 30, false, 0, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counters are stored and each new holder counts a launch. Without this the "launches
        // below" row, the sixth, would find earlier launches added up and meet its threshold of 2.
        Engine::PlayerPrefs::DeleteAll();
        Set(Holder::MIN_LEVEL_TO_PLAY_TO_UNLOCK_KEY, int32_t(c.levelThreshold));
        Set(Holder::MIN_SESSIONS_TO_ACTIVATE_BOOSTER_KEY, int32_t(c.sessionThreshold));
        Set(Holder::MIN_GAMES_TO_PLAY_TO_UNLOCK_KEY, int32_t(c.gamesThreshold));
        preventIcon->Value(c.prevented);
        MakeHolder();
        ASSERT_TRUE(holder->IsInitialized());
        auto* handler = Handler();
        // Written over the delivered configuration after set-up. No frame runs before the check,
        // so IsIconVisible has to work from the handler's present values and not from the state
        // last raised.
        handler->BoosterDuration = c.duration;
        handler->BoosterPopUpTime = c.popUpTime;
        if (c.boost) handler->AddBoosterData();
        EXPECT_EQ(holder->IsIconVisible(), c.visible);
        // The handler is shared by all rows, so the boost is removed and the configuration
        // delivered again before the next holder sets up.
        if (c.boost) handler->ResetBoosterData();
        Configured();
    }
}

TEST_F(TessoMetaBoosterHolderTest, NotReadyOrKitOffHidesTheIconAndDoesNothing) {
    StartKit("30,600", false);
    MakeHolder();
    gameStarted->Raise();
    movePerformed->Raise();
    EXPECT_FALSE(holder->IsIconVisible());
    EXPECT_FALSE(AutoOpened());
    EXPECT_FALSE(AnyPopupShown());
    EXPECT_EQ(holder->GamesPlayed(), 0) << "kit off: the events are not heard";
    EXPECT_TRUE(raised.empty()) << "no set-up, so nothing raised";
    EXPECT_EQ(holder->SessionsPlayed(), 1) << "the launch is counted all the same";
}

TEST_F(TessoMetaBoosterHolderTest, AllThresholdsZeroShowsTheIconAndOpensTheOfferAtSetUp) {
    StartKit();
    Configured();
    MakeHolder();
    EXPECT_TRUE(holder->IsIconVisible());
    // The change from hidden, then the raise every set-up makes.
    EXPECT_EQ(raised, (std::vector<bool>{true, true}));
    EXPECT_TRUE(AutoOpened());
    EXPECT_TRUE(OfferShown()) << "the host's offer, not the confirmation";
    EXPECT_FALSE(CoinBoosterConfirmationPopup::IsActive);
    // Half a dozen or more checks of an unchanged state must raise nothing; only changes and the
    // set-up itself do.
    Frames(10);
    EXPECT_EQ(raised.size(), 2u) << "no change, nothing more raised";
}

// The holder is made before the configuration arrives. Set-up raises false once, and the later
// arrival adds a single true without any game event.
TEST_F(TessoMetaBoosterHolderTest, TheIconFollowsTheHandlerEachPhysicsStep) {
    StartKit();
    MakeHolder();
    EXPECT_EQ(raised, std::vector<bool>{false}) << "configuration not in yet";
    Configured();
    Frames(2);
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
}

// Each row leaves exactly one obstacle. The icon stays visible in all of them, because these
// refusals hold back only the automatic opening.
TEST_F(TessoMetaBoosterHolderTest, AdManagerAndAudioRefusals) {
    StartKit();
    Configured();
    struct Case {
        const char* name;
        bool rewarded, interstitial, audioPlaying, prevented;
    };
    const std::vector<Case> cases = {
        {"no rewarded video loaded", false, false, false, false},
        {"an interstitial shows", true, true, false, false},
        {"an audio ad plays", true, false, true, false},
        {"a preventing variable", true, false, false, true},
    };
    Externals::AudioAdSdk::Reset();
    Externals::AudioAdSdk::CreatePlacement(Externals::AudioPlacementType::AudioIconAd, "icon");
    Externals::AudioAdSdk::Initialize("key");
    Frames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        adService->ads->rewardedLoaded = c.rewarded;
        adService->ads->showingInterstitial = c.interstitial;
        preventPopup->Value(c.prevented);
        // The ad has to be playing before MakeHolder, as the holder already tries to open the
        // offer during set-up.
        if (c.audioPlaying) {
            Externals::AudioAdSdk::ShowAd("icon");
            Frames(1);
            ASSERT_TRUE(Externals::AudioAdSdk::IsAnyAdPlaying());
        }
        MakeHolder();
        EXPECT_TRUE(holder->IsIconVisible());
        EXPECT_FALSE(AutoOpened());
        EXPECT_FALSE(AnyPopupShown());
        // Ends the audio ad, which would otherwise block the following row as well and hide what
        // that row tests.
        if (c.audioPlaying) Externals::AudioAdSdk::RemoveAd("icon");
    }
    // Nothing in the way: the same holder opens it at the next check.
    adService->ads->rewardedLoaded = true;
    adService->ads->showingInterstitial = false;
    preventPopup->Value(false);
    // A move makes the holder check again. This is the last row's holder, which shows that a
    // refusal does not use up the launch's opening.
    movePerformed->Raise();
    EXPECT_TRUE(AutoOpened());
    EXPECT_TRUE(OfferShown());
}

// Follows one holder through the whole cycle: four moves do nothing, the fifth opens the offer, a
// second game does not reopen it, and a boost makes a new opening possible.
TEST_F(TessoMetaBoosterHolderTest, OpensOnTheFifthMoveOncePerLaunchUntilABoost) {
    Set(Holder::MIN_MOVES_IN_SESSION_TO_SHOW_POPUP_KEY, int32_t(5));
    StartKit();
    Configured();
    MakeHolder();
    gameStarted->Raise();
    for (int move = 1; move <= 4; ++move) {
        movePerformed->Raise();
        EXPECT_FALSE(AutoOpened()) << move;
        EXPECT_FALSE(AnyPopupShown()) << move;
    }
    movePerformed->Raise();
    EXPECT_TRUE(AutoOpened()) << "the fifth move";
    EXPECT_TRUE(OfferShown()) << "the fifth move";
    CloseOffer();

    // A new game and five more moves: already opened in this launch.
    gameStarted->Raise();
    for (int move = 1; move <= 5; ++move)
        movePerformed->Raise();
    // Still true from the first opening: AutoOpened reads the suspension, so only the popup check
    // can show that nothing opened this time.
    EXPECT_TRUE(AutoOpened());
    EXPECT_FALSE(AnyPopupShown()) << "not opened again in this launch";
    // Five and not ten, because starting a game sets the move count back to zero.
    EXPECT_EQ(holder->MovesPerformedInGame(), 5);

    // A boost lifts the suspension; after it the offer opens by itself again.
    Handler()->AddBoosterData();
    // The holder notices the boost in its own periodic check, so frames must pass before the
    // suspension is lifted.
    Frames(2);
    EXPECT_FALSE(AutoOpened());
    // The game already has its five moves, so only the running boost holds the offer back here.
    movePerformed->Raise();
    EXPECT_FALSE(AutoOpened()) << "not while the boost runs";
    EXPECT_FALSE(AnyPopupShown()) << "neither the offer nor the confirmation";
    Handler()->ResetBoosterData();
    Configured();
    gameStarted->Raise();
    for (int move = 1; move <= 5; ++move)
        movePerformed->Raise();
    EXPECT_TRUE(AutoOpened());
    EXPECT_TRUE(OfferShown());
}

// The highest level is kept: 7 followed by 3 leaves 7. The storage keys are written out in full,
// so renaming one, which would lose the players' stored progress, fails here.
TEST_F(TessoMetaBoosterHolderTest, CountersAreStoredAndALowerLevelChangesNothing) {
    StartKit();
    Configured();
    MakeHolder();
    levelStarted->Raise(7);
    levelStarted->Raise(3);
    gameStarted->Raise();
    gameStarted->Raise();
    EXPECT_EQ(holder->MaxLevelReached(), 7);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("CoinBoosterHolder_maxLevelReached"), 7);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("CoinBoosterHolder_gamesPlayed"), 2);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("CoinBoosterHolder_SessionsPlayed"), 1);
}

TEST_F(TessoMetaBoosterHolderTest, OneLaunchPerRunASecondCopyIsDiscarded) {
    StartKit();
    // Stored before the holder exists, since the launch is counted on top of the saved value: 4
    // becomes 5.
    Engine::PlayerPrefs::SetInt("CoinBoosterHolder_SessionsPlayed", 4);
    MakeHolder();
    EXPECT_EQ(holder->SessionsPlayed(), 5);
    Holder* first = holder;
    // A later scene's copy.
    auto* object = Engine::GameObject::Create("TessoMetaBoosterHolder");
    object->AddComponent<Holder>();
    // Lets the second copy start up and remove itself. The count must stay at 5, so the copy may
    // not count a launch before it goes.
    Frames(2);
    EXPECT_EQ(Holder::Instance(), first);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("CoinBoosterHolder_SessionsPlayed"), 5);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<Holder>().size(), 1u);
}

TEST_F(TessoMetaBoosterHolderTest, WaitsForTheSdkRootWhenItIsNotReadyYet) {
    // Made before the SDK has started: it sets up on the root's initialized event.
    auto* object = Engine::GameObject::Create("TessoMetaBoosterHolder");
    // Built without MakeHolder: only the config is assigned, the game events and vetoes stay
    // unset, and set-up must still complete.
    object->SetActive(false);
    holder = object->AddComponent<Holder>();
    holder->gamec = config;
    object->SetActive(true);
    Frames(1);
    EXPECT_FALSE(holder->IsInitialized());
    StartKit();
    EXPECT_TRUE(holder->IsInitialized());
}

} // namespace
