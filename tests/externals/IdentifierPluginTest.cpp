// The identifier plug-in: one answer per call, on a later frame, to the named object, as the
// data file, the device profile or a test's script says.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Behaviour.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Externals/DeviceProfile.h"
#include "Externals/IdentifierPlugin.h"
#include "Externals/SceneMessages.h"

namespace {

using Externals::IdentifierPlugin;
using Message = std::pair<std::string, std::string>;

// Takes the place of the game object that the plug-in answers, and keeps the messages in the order
// they arrive.
class Recorder : public Engine::Behaviour, public Externals::MessageReceiver {
public:
    bool ReceiveMessage(const std::string& method, const std::string& argument) override {
        // Stores without filtering, so a message with an unexpected method name shows up in the
        // comparisons.
        messages.emplace_back(method, argument);
        return true;
    }
    std::vector<Message> messages;
};

// Starts an Application with one object, "bridge", that records what it is sent. Answers arrive
// while frames run, so a test has to call Frames before it looks at the messages.
class IdentifierPluginTest : public ::testing::Test {
protected:
    IdentifierPluginTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        recorder = Engine::GameObject::Create("bridge")->AddComponent<Recorder>();
    }
    ~IdentifierPluginTest() override {
        // Ends the Application while stderr is still off, so that teardown adds nothing to the
        // test output.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    void LoadProfile(const std::string& json) {
        const auto file =
            std::filesystem::temp_directory_path() / ("ids_profile_" + std::to_string(::getpid()) + ".json");
        std::ofstream(file) << json;
        ASSERT_TRUE(Externals::DeviceProfile::Load(file));
        // Load has returned by now, so the answers that come frames later do not need the file.
        std::filesystem::remove(file);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Step(0.02f);
    }
    // Initialised before the constructor body, and so before the Application is created.
    const Externals::AndroidActivity* activity = Externals::AndroidPlayer::CurrentActivity();
    std::unique_ptr<Engine::Application> app;
    // Points at the component that AddComponent returned. The fixture does not delete it, and it
    // is not to be used once app is reset.
    Recorder* recorder = nullptr;
};

// Makes three calls before any frame. The two without delayFrames are answered on frame 1, and
// gaid, with a delay of 3, on frame 3, although it was asked first. An "error" member selects the
// error method in place of the value method.
TEST_F(IdentifierPluginTest, ProfileGivesValuesErrorsAndDelaysPerQuery) {
    LoadProfile(R"({"identifierPlugin": {
        "gaid": {"value": "ad-1", "delayFrames": 3},
        "appSetId": {"error": "no app set"},
        "userId": {"value": "player-7"}}})");
    IdentifierPlugin::GetGaid(activity, "bridge");
    IdentifierPlugin::GetAppSetId(activity, "bridge");
    IdentifierPlugin::GetValue(activity, "bridge", "key.userId");
    EXPECT_TRUE(recorder->messages.empty()) << "never inside the call";
    Frames(1);
    // Answers due on the same frame arrive in the order of the calls.
    EXPECT_EQ(recorder->messages, (std::vector<Message>{{"SubmitAppSetIdError", "no app set"},
                                                        {"SubmitTessorinData", "player-7"}}));
    Frames(1);
    EXPECT_EQ(recorder->messages.size(), 2u);
    Frames(1);
    ASSERT_EQ(recorder->messages.size(), 3u);
    EXPECT_EQ(recorder->messages[2], Message("SubmitGaid", "ad-1"));
    // Ten idle frames would bring out a repeated answer.
    Frames(10);
    EXPECT_EQ(recorder->messages.size(), 3u) << "exactly one answer per call";
}

// Without a profile the gaid query still gets a value, while the user id, for which nothing is
// stored, gets an error.
TEST_F(IdentifierPluginTest, WithoutProfileTheDataFileAnswers) {
    IdentifierPlugin::GetGaid(activity, "bridge");
    IdentifierPlugin::GetValue(activity, "bridge", "key.userId");
    Frames(1);
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[0].first, "SubmitGaid");
    // Checks just that there is a value, so the data file can change without breaking the test.
    EXPECT_FALSE(recorder->messages[0].second.empty());
    EXPECT_EQ(recorder->messages[1].first, "SubmitTessorinError");
}

// A query set to never answer stays silent but is still counted as a call. A key the plug-in has
// no value for does get an answer, an error that names the key.
TEST_F(IdentifierPluginTest, NeverAnswersScriptsAndOtherKeys) {
    LoadProfile(R"({"identifierPlugin": {"gaid": {"value": "ad-1", "neverAnswers": true}}})");
    IdentifierPlugin::GetGaid(activity, "bridge");
    IdentifierPlugin::GetValue(activity, "bridge", "key.other");
    Frames(5);
    EXPECT_EQ(recorder->messages,
              (std::vector<Message>{{"SubmitTessorinError", "No stored value for key.other"}}));
    EXPECT_EQ(IdentifierPlugin::CallCount(IdentifierPlugin::Query::Gaid), 1);

    // A test's script wins over the profile.
    IdentifierPlugin::SetAnswer(IdentifierPlugin::Query::Gaid, {.value = "scripted"});
    IdentifierPlugin::GetGaid(activity, "bridge");
    Frames(1);
    EXPECT_EQ(recorder->messages.back(), Message("SubmitGaid", "scripted"));
}

// A null activity does not silence the call: the named object gets "No activity" even though a
// value is scripted for this query.
TEST_F(IdentifierPluginTest, AnswersReachOnlyTheNamedObjectAndCallsNeedAnActivity) {
    IdentifierPlugin::SetAnswer(IdentifierPlugin::Query::AppSetId, {.value = "set-1"});
    // A second recorder, so that an answer sent to the wrong object would be seen.
    auto* other = Engine::GameObject::Create("other")->AddComponent<Recorder>();
    IdentifierPlugin::GetAppSetId(activity, "other");
    IdentifierPlugin::GetAppSetId(nullptr, "bridge");
    Frames(1);
    EXPECT_EQ(other->messages, (std::vector<Message>{{"SubmitAppSetId", "set-1"}}));
    EXPECT_EQ(recorder->messages, (std::vector<Message>{{"SubmitAppSetIdError", "No activity"}}));
}

// Makes the same call on two classes. The one that has the method leads to an answer, and the
// other logs an error and sends nothing.
TEST_F(IdentifierPluginTest, JavaClassHandlesDispatchByClassAndMethod) {
    IdentifierPlugin::SetAnswer(IdentifierPlugin::Query::Gaid, {.value = "ad-2"});
    // Must exist before the calls, since it has to see the error they log.
    Engine::LogCapture logs;
    Externals::AndroidJavaClass(IdentifierPlugin::kGaidGetterClass)
        .CallStatic("GetGaid", activity, {"bridge"});
    Externals::AndroidJavaClass(IdentifierPlugin::kContentReaderClass)
        .CallStatic("GetGaid", activity, {"bridge"});
    Frames(1);
    EXPECT_EQ(recorder->messages, (std::vector<Message>{{"SubmitGaid", "ad-2"}}));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "no static method GetGaid"));
}

} // namespace
