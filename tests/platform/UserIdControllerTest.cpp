// The device identifiers: getters started by Init, answered later through the bridge, validated,
// the user id cached, and failed getters asked again when the application regains focus.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Externals/IdentifierPlugin.h"
#include "api/identifiers/UserIdAndroidPluginManager.h"
#include "api/identifiers/UserIdController.h"

namespace {

using Externals::IdentifierPlugin;
using QDKit::UserId::ContentReaderUserid;
using QDKit::UserId::UserIdAndroidPluginManager;
using TessorinSDK::UserIdController;
using Query = IdentifierPlugin::Query;

// Replaces the controller's own test for an initialized SDK with a flag, so the focus handling can
// be tried in both states without starting the SDK.
class TestController : public UserIdController {
public:
    bool sdkInitialized = true;

protected:
    bool IsSdkInitialized() const override { return sdkInitialized; }
};

// A successful answer; the error field is left at its default. An empty string given here is still
// a success.
IdentifierPlugin::Answer Value(std::string value) {
    return {.value = std::move(value)};
}
IdentifierPlugin::Answer Error(std::string error) {
    return {.value = std::nullopt, .error = std::move(error)};
}

// Runs an application with the controller as a component of it, so frames and focus changes reach
// the controller the way they do in the program.
class UserIdControllerTest : public ::testing::Test {
protected:
    UserIdControllerTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        controller = Engine::GameObject::Create("UserService_Instance")->AddComponent<TestController>();
    }
    // The application goes first, while stderr is still switched off, so whatever it logs on
    // shutdown stays out of the test output.
    ~UserIdControllerTest() override {
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    // A fresh run of the program; preference values are set again by the caller.
    void Restart() {
        // Destroys the old application before the new one is built, and with it the old
        // controller, so the pointer has to be fetched again.
        app.reset();
        app = std::make_unique<Engine::Application>();
        app->Start();
        controller = Engine::GameObject::Create("UserService_Instance")->AddComponent<TestController>();
    }
    // Scripts all three queries at once. No value means the query fails with an error, while an
    // empty string is an answer that happens to be empty.
    void Script(std::optional<std::string> userId, std::optional<std::string> gaid,
                std::optional<std::string> appSet) {
        IdentifierPlugin::SetAnswer(Query::UserId, userId ? Value(*userId) : Error("no user id"));
        IdentifierPlugin::SetAnswer(Query::Gaid, gaid ? Value(*gaid) : Error("no gaid"));
        IdentifierPlugin::SetAnswer(Query::AppSetId, appSet ? Value(*appSet) : Error("no app set"));
    }
    // Each frame is 0.02 s, so 50 of them make one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Step(0.02f);
    }
    // Past the focus regain's wait after start.
    void PassStartWait() {
        // Steps until the game time is past 3 s instead of counting frames, so it works however
        // many frames the test has already run. Pending answers may arrive on the way.
        while (Engine::Time::GameTime() <= 3.0f)
            app->Step(0.25f);
    }
    // Focus has to be lost first, otherwise gaining it would be no change.
    void RegainFocus() {
        app->SetFocus(false);
        app->SetFocus(true);
    }
    // The controller hands the getter out by a more general type. The cast is not checked at run
    // time and relies on this getter being a ContentReaderUserid.
    const ContentReaderUserid* ContentReader() const {
        return static_cast<const ContentReaderUserid*>(controller->GetterContentReader());
    }

    std::unique_ptr<Engine::Application> app;
    // Members are constructed before the constructor's body runs, so the capture is already in
    // place when the application starts there.
    Engine::LogCapture logs;
    TestController* controller = nullptr;
};

// Puts the two validity rules side by side, since an id can pass one and fail the other.
TEST(UserIdValidity, AdvertisingIdsAndUserIds) {
    struct Case {
        std::optional<std::string> id;
        bool validId;     // IsIdValid
        bool validUserId; // the content reader's IsValid
    };
    // An advertising id needs something besides blanks, dashes and zeros, so a final 1 is enough
    // to make the zero id valid. A user id is judged by its characters: lower-case letters, digits
    // and dashes pass, while a capital letter, an underscore or a space fails. So the all-zero id
    // is a valid user id.
    const Case cases[] = {
        {std::nullopt, false, false}, {"", false, false},
        {"   ", false, false},        {"00000000-0000-0000-0000-000000000000", false, true},
        {" -0", false, false},        {"00000000-0000-0000-0000-000000000001", true, true},
        {"abc-123", true, true},      {"abC-123", true, false},
        {"ab_c", true, false},        {"ab c", true, false},
    };
    for (const auto& c : cases) {
        const std::string shown = c.id ? "'" + *c.id + "'" : "none";
        EXPECT_EQ(UserIdController::IsIdValid(c.id), c.validId) << shown;
        EXPECT_EQ(ContentReaderUserid::IsValid(c.id), c.validUserId) << shown;
    }
}

// Separates what Init does at once from what the bridge's answers change a frame later.
TEST_F(UserIdControllerTest, InitStartsTheGettersAndTheAnswersArriveLater) {
    Script("player-1", "ad-1", "set-1");
    EXPECT_FALSE(controller->IsGettersDone()) << "before Init";
    EXPECT_FALSE(controller->Identifiers().has_value());
    int onSet = 0;
    controller->OnSet += [&] { ++onSet; };

    controller->Init(true);
    // OnSet only tells that the identifiers exist, not that they have values. Listeners that need
    // a value have to look at IsGettersDone as well.
    EXPECT_EQ(onSet, 1) << "raised at once, before any answer";
    // The argument of Init is the consent that is read back here.
    EXPECT_TRUE(controller->IsConsentTessorinGmbh());
    EXPECT_FALSE(controller->IsGettersDone());
    EXPECT_FALSE(controller->GetIsReady());
    EXPECT_FALSE(controller->UserId().has_value());
    ASSERT_TRUE(controller->Identifiers().has_value());
    // The same three getter objects are handed out, in a fixed order: user id, advertising id, app
    // set id.
    EXPECT_EQ(*controller->Identifiers(),
              (std::vector<QDKit::UserId::IUserIdGettable*>{controller->GetterContentReader(),
                                                            controller->GetterGaidUserId(),
                                                            controller->GetterAppsetUserId()}));

    Frames(1);
    EXPECT_TRUE(controller->IsGettersDone());
    EXPECT_TRUE(controller->IsHasAnyValidId());
    EXPECT_EQ(controller->UserId(), std::optional<std::string>("player-1"));
    EXPECT_EQ(controller->Gaid(), "ad-1");
    // IDFA and Idfv are further names for the advertising id and the app set id, so each pair
    // gives the same value.
    EXPECT_EQ(controller->IDFA(), "ad-1");
    EXPECT_EQ(controller->AppSetId(), std::optional<std::string>("set-1"));
    EXPECT_EQ(controller->Idfv(), std::optional<std::string>("set-1"));
    EXPECT_TRUE(controller->IsAdsAllowedByUserid());
    // A valid user id is stored on arrival; a later run falls back to it when its own query fails.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("c_userid_cached"), "player-1");
    EXPECT_TRUE(logs.Contains("UserIdGetter : ContentReader retrieved user_id: player-1 False True"));
    EXPECT_TRUE(logs.Contains("UserIdGetter : Retrieved GAID: ad-1 False False"));
    EXPECT_TRUE(logs.Contains("UserIdGetter : Retrieved AppSetId: set-1 False False"));
    // The answers have arrived in between without raising OnSet a second time.
    EXPECT_EQ(onSet, 1);
}

// The getter keeps the zero id it was given, while the controller hides it from callers and does
// not count it as valid.
TEST_F(UserIdControllerTest, AnAllZeroAdvertisingIdIsHeldButNotValid) {
    struct Case {
        std::optional<std::string> userId;
        std::optional<std::string> appSet;
        bool anyValid;
    };
    const Case cases[] = {
        {std::nullopt, "", false},
        {std::nullopt, "set-1", true},
        {"player-1", std::nullopt, true},
    };
    for (const auto& c : cases) {
        Restart();
        // The advertising id is all zeros in every case, so the outcome depends on the user id and
        // the app set id alone.
        Script(c.userId, "00000000-0000-0000-0000-000000000000", c.appSet);
        controller->Init(false);
        Frames(1);
        EXPECT_TRUE(controller->GetterGaidUserId()->IsSet());
        EXPECT_EQ(controller->Gaid(), "");
        EXPECT_EQ(controller->IDFA(), "");
        // An error for the user id or the app set id still counts as done, so a failure there does
        // not hold up the controller.
        EXPECT_TRUE(controller->IsGettersDone());
        // In the first case the user id failed, the advertising id is zeros and the app set id is
        // empty, so nothing is valid. One good id in either other place is enough.
        EXPECT_EQ(controller->IsHasAnyValidId(), c.anyValid) << c.appSet.value_or("no app set");
    }
}

// Unlike the user id, the app set id is not checked on arrival: empty is kept as a value and is
// not turned into "no value".
TEST_F(UserIdControllerTest, AnEmptyAppSetIdIsStoredAsItArrives) {
    Script("player-1", "ad-1", "");
    controller->Init(false);
    Frames(1);
    EXPECT_TRUE(controller->IsGettersDone());
    EXPECT_TRUE(controller->GetterAppsetUserId()->IsSet());
    EXPECT_EQ(controller->AppSetId(), std::optional<std::string>(""));
}

// The capital P makes the id invalid. The test then tries each condition that holds back a new
// query before letting one through.
TEST_F(UserIdControllerTest, AnInvalidUserIdWithoutCacheIsAskedAgainOnFocusRegain) {
    Script("Player-1", "ad-1", "set-1");
    controller->Init(false);
    Frames(1);
    EXPECT_FALSE(controller->UserId().has_value());
    EXPECT_FALSE(controller->IsAdsAllowedByUserid());
    EXPECT_FALSE(ContentReader()->IsSet());
    EXPECT_TRUE(ContentReader()->IsTryAgain());
    // Done and try-again hold together: the controller need not wait for this getter, yet it may
    // ask again later.
    EXPECT_TRUE(ContentReader()->IsDone());
    // An invalid id must not reach the cache, where a later run would take it as the fallback.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("c_userid_cached"));
    EXPECT_TRUE(
        logs.Contains("UserIdGetter : ContentReader ERROR: user_id is empty or not valid! True False"));

    // Too early after start, or before the SDK is initialized: nothing is asked.
    RegainFocus();
    PassStartWait();
    // The start wait is over now, so the flag is the only thing left that can stop the query.
    controller->sdkInitialized = false;
    RegainFocus();
    // Still the one call made by Init, which covers both refused focus changes.
    EXPECT_EQ(IdentifierPlugin::CallCount(Query::UserId), 1);

    controller->sdkInitialized = true;
    IdentifierPlugin::SetAnswer(Query::UserId, Value("player-1"));
    RegainFocus();
    EXPECT_EQ(IdentifierPlugin::CallCount(Query::UserId), 2);
    EXPECT_EQ(IdentifierPlugin::CallCount(Query::Gaid), 1) << "a getter holding a value does not ask";
    // Asking again withdraws the done state until the new answer is in, so done can change back to
    // false during a run.
    EXPECT_FALSE(controller->IsGettersDone());
    Frames(1);
    EXPECT_EQ(controller->UserId(), std::optional<std::string>("player-1"));
    EXPECT_FALSE(ContentReader()->IsTryAgain());
    RegainFocus();
    EXPECT_EQ(IdentifierPlugin::CallCount(Query::UserId), 2) << "a valid user id is not asked again";
}

// An answer that is not valid and an error are handled alike: both lead to the id cached by an
// earlier run.
TEST_F(UserIdControllerTest, AFailedUserIdFallsBackToTheCachedOne) {
    for (const auto& answer : {Value("Upper-Case"), Error("provider missing")}) {
        Restart();
        Engine::PlayerPrefs::SetString("c_userid_cached", "cached-9");
        Script(std::nullopt, "ad-1", "set-1");
        // Has to follow Script, which sets an answer for the user id as well and would overwrite
        // this one.
        IdentifierPlugin::SetAnswer(Query::UserId, answer);
        controller->Init(false);
        Frames(1);
        EXPECT_EQ(controller->UserId(), std::optional<std::string>("cached-9"));
        EXPECT_TRUE(ContentReader()->IsSet());
        // The cached id is usable but only a substitute, so the getter still wants a fresh one.
        EXPECT_TRUE(ContentReader()->IsTryAgain());
        EXPECT_TRUE(controller->IsAdsAllowedByUserid());
        // The invalid answer has not replaced the good cached id.
        EXPECT_EQ(Engine::PlayerPrefs::GetString("c_userid_cached"), "cached-9");
        // Holding the cached id, it still asks again after the error.
        PassStartWait();
        RegainFocus();
        EXPECT_EQ(IdentifierPlugin::CallCount(Query::UserId), 2);
        // While the new query runs the getter is not done, even though it holds the cached value.
        EXPECT_FALSE(controller->IsGettersDone());
    }
}

// One getter fails and one stays silent, and the controller waits for both without limit until a
// focus regain asks them again.
TEST_F(UserIdControllerTest, AGetterThatFailedOrNeverAnswersKeepsTheControllerNotDone) {
    Script("player-1", std::nullopt, "set-1");
    // Replaces the answer just scripted: the value is there, but it is never delivered.
    IdentifierPlugin::SetAnswer(Query::AppSetId, {.value = "set-1", .neverAnswers = true});
    controller->Init(false);
    Frames(50);
    EXPECT_FALSE(controller->IsGettersDone()) << "no time-out";
    // The valid user id has long arrived, yet this stays false while other getters are
    // outstanding.
    EXPECT_FALSE(controller->IsHasAnyValidId());
    EXPECT_TRUE(logs.Contains("UserIdGetter : Error retrieving gaid: no gaid False False"));
    EXPECT_FALSE(controller->GetterGaidUserId()->IsSet());

    IdentifierPlugin::SetAnswer(Query::AppSetId, Value("set-1"));
    // The new answer takes three frames, so two frames leave the controller waiting and the third
    // completes it.
    IdentifierPlugin::SetAnswer(Query::Gaid, {.value = "ad-2", .delayFrames = 3});
    PassStartWait();
    RegainFocus();
    EXPECT_EQ(IdentifierPlugin::CallCount(Query::Gaid), 2);
    EXPECT_EQ(IdentifierPlugin::CallCount(Query::AppSetId), 2) << "an unanswered getter asks again too";
    Frames(2);
    EXPECT_FALSE(controller->IsGettersDone()) << "until the failed getter answers";
    Frames(1);
    EXPECT_TRUE(controller->IsGettersDone());
    EXPECT_EQ(controller->Gaid(), "ad-2");
}

// The two flags select between key names; the values and their order stay the same.
TEST_F(UserIdControllerTest, IdentifierKeysInTheirOrder) {
    Script("player-1", "ad-1", "set-1");
    controller->Init(false);
    Frames(1);
    using List = UserIdController::IdentifierList;
    // The lists are compared with their order: advertising id, user id, then the app set id under
    // the key "idfv".
    EXPECT_EQ(controller->GetIdentifiers(true, true),
              (List{{"googleAdId", "ad-1"}, {"user_id", "player-1"}, {"idfv", "set-1"}}));
    EXPECT_EQ(controller->GetIdentifiers(false, false),
              (List{{"gaid", "ad-1"}, {"userId", "player-1"}, {"idfv", "set-1"}}));
}

// The bridge is found in the scene if one is there and created otherwise. In both cases the plugin
// has to be given the name of the object that really exists.
TEST_F(UserIdControllerTest, TheBridgeIsTheSceneOneOrANewUniquelyNamedObject) {
    auto* present = Engine::GameObject::Create("MyBridge")->AddComponent<UserIdAndroidPluginManager>();
    EXPECT_EQ(UserIdAndroidPluginManager::instance(), present);
    EXPECT_EQ(present->GetGameObject()->GetName(), "MyBridge");
    EXPECT_EQ(UserIdAndroidPluginManager::getDefaultPlugin()->GameobjectName(), "MyBridge");

    // Starts again without a bridge in the scene, so the next call has to create one.
    Restart();
    auto* made = UserIdAndroidPluginManager::instance();
    ASSERT_NE(made, nullptr);
    // The instance id at the end of the name keeps a created bridge from sharing its name with
    // another object.
    EXPECT_EQ(made->GetGameObject()->GetName(),
              "UserIdAndroidPluginManager_" + std::to_string(made->GetGameObject()->GetInstanceID()));
    // A second call must find the first bridge and not create another.
    EXPECT_EQ(UserIdAndroidPluginManager::instance(), made);
    EXPECT_EQ(UserIdAndroidPluginManager::getDefaultPlugin()->GameobjectName(),
              made->GetGameObject()->GetName());
}

// A null activity is reported as an error in the log and the object is still constructed, so
// callers have to ask HasActivity.
TEST_F(UserIdControllerTest, AFacadeWithoutActivityIsRefused) {
    UserIdAndroidPluginManager facade(nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "No parent activity specified"));
    EXPECT_FALSE(facade.HasActivity());
}

TEST_F(UserIdControllerTest, DisposedGettersIgnoreLaterAnswers) {
    Script("player-1", "ad-1", "set-1");
    controller->Init(false);
    // Disposed after Init has sent the queries but before a frame delivers the answers, so all
    // three are still on their way.
    for (auto* getter : *controller->Identifiers())
        getter->Dispose();
    Frames(1);
    // The answer came and was not taken, so a disposed getter stays undone and the controller gets
    // no user id.
    EXPECT_FALSE(controller->GetterGaidUserId()->IsDone());
    EXPECT_FALSE(controller->UserId().has_value());
    auto* bridge = UserIdAndroidPluginManager::instance();
    // Disposing removes the getters' handlers from the bridge, which outlives them and would
    // otherwise go on calling them.
    EXPECT_FALSE(bridge->OnSubmitGaid.HasSubscribers());
    EXPECT_FALSE(bridge->OnSubmitTessorinError.HasSubscribers());
}

} // namespace
