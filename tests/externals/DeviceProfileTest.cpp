// The device profile refuses a member of the wrong type, as it refuses a file that is no JSON
// object: a stand-in would pass over such a member and act as if the profile had not set it.
#include "Externals/DeviceProfile.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Engine/Application.h"

namespace {

// Every member the stand-ins read, each of the type it reads.
const char* kFullProfile = R"({
  "remoteConfig": {"title": "Bolts", "level_cap": 40, "core": {"skip": true}},
  "internet": {"reachable": false, "httpProbeUrls": ["http://127.0.0.1:1/"], "icmpHosts": ["127.0.0.1"],
               "pingAnswers": true},
  "hostedServices": {"dependencyStatus": "UnavailableOther"},
  "device": {"apiLevel": 33},
  "notifications": {"answer": "denied", "answerFrames": 2},
  "identifierPlugin": {
    "gaid": {"value": "ad-1", "delayFrames": 3, "neverAnswers": false},
    "appSetId": {"value": null, "error": "none"},
    "userId": {"error": "No stored value"}
  },
  "publicStorage": {"host": "127.0.0.1:47800"},
  "consent": {"initErrors": ["offline"], "initNeverAnswers": false, "country": "DE", "region": "BY",
              "shouldCollectConsent": true,
              "services": [{"templateId": "t1", "status": true, "dataProcessor": "Maps", "essential": false}],
              "usPrivacy": {"optedOut": false, "string": "1YNN"},
              "tcf": {"tcString": "CP", "vendors": [{"id": 7, "name": "Vendor", "consent": true}]},
              "firstLayer": "ask"},
  "motion": {"gyroscope": true, "enableError": "busy"},
  "mediation": {"countdownSeconds": 2.5, "closesAfterCountdown": true},
  "android": {"installedPackages": ["com.other.app"]}
})";

// Writes one profile text at a time to a scratch file and loads it while an Application exists.
// Members are initialised in the order declared, before the constructor body runs, so the paths
// are ready when the body creates the directory.
class DeviceProfileTest : public ::testing::Test {
protected:
    DeviceProfileTest() {
        app = std::make_unique<Engine::Application>();
        std::filesystem::create_directories(dir);
    }
    // This body runs before the members are destroyed, so the directory goes while the Application
    // still exists.
    ~DeviceProfileTest() override { std::filesystem::remove_all(dir); }

    // Returns what the loader returns and hands back its message through error. A later call
    // overwrites the same scratch file, so one test can load many texts in turn.
    bool Load(const std::string& text, std::string* error) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(file, std::ios::trunc) << text;
        return Externals::DeviceProfile::Load(file, error);
    }

    std::unique_ptr<Engine::Application> app;
    // The process id keeps test processes that run at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("device-profile-" + std::to_string(::getpid()));
    // Must stay declared after dir, since its initial value is built from it.
    const std::filesystem::path file = dir / "profile.json";
};

// Checks the exact wording of the refusal. The two accepted loads come first, so the first refused
// row also shows that a profile already loaded is dropped, not kept.
TEST_F(DeviceProfileTest, AMemberOfTheWrongTypeRefusesTheProfileNamingIt) {
    std::string error;
    ASSERT_TRUE(Load(kFullProfile, &error)) << error;
    // Members no stand-in reads are left to whoever reads them.
    ASSERT_TRUE(Load(
        R"({"later": 5, "internet": {"later": [1]}, "consent": {"usPrivacy": null, "tcf": null}})", &error))
        << error;

    // Each row pairs a profile with the message it must give. Some wrong values are numbers that
    // are out of range rather than of another type: 4294967296 is 2^32, one more than 32 bits can
    // hold, and 1e300 is far beyond a float. A list element is named by its index from zero, so
    // ["a", 7] is refused at [1].
    const std::pair<const char*, const char*> rows[] = {
        {R"({"internet": 5})", R"("internet" must be an object, not 5)"},
        {R"({"internet": {"reachable": 5}})", R"("internet.reachable" must be true or false, not 5)"},
        {R"({"internet": {"httpProbeUrls": "http://a/"}})",
         R"("internet.httpProbeUrls" must be a list of texts, not a text)"},
        {R"({"internet": {"icmpHosts": ["a", 7]}})", R"("internet.icmpHosts[1]" must be a text, not 7)"},
        {R"({"remoteConfig": ["a"]})", R"("remoteConfig" must be an object, not a list)"},
        {R"({"identifierPlugin": {"gaid": {"delayFrames": 1.5}}})",
         R"("identifierPlugin.gaid.delayFrames" must be a whole number, not 1.5)"},
        {R"({"identifierPlugin": {"userId": {"delayFrames": 4294967296}}})",
         R"("identifierPlugin.userId.delayFrames" must be a whole number, not 4294967296)"},
        {R"({"identifierPlugin": {"appSetId": {"value": 12}}})",
         R"("identifierPlugin.appSetId.value" must be a text or null, not 12)"},
        {R"({"consent": {"services": [{"status": true}, {"status": "yes"}]}})",
         R"("consent.services[1].status" must be true or false, not a text)"},
        {R"({"consent": {"tcf": {"vendors": [{"id": "7"}]}}})",
         R"("consent.tcf.vendors[0].id" must be a whole number, not a text)"},
        {R"({"mediation": {"countdownSeconds": 1e300}})",
         R"("mediation.countdownSeconds" must be a number, not 1e+300)"},
        {R"({"android": {"installedPackages": ["a", 1]}})",
         R"("android.installedPackages[1]" must be a text, not 1)"},
    };
    for (const auto& [text, says] : rows) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Load(text, &error));
        // The whole text is compared, path first, so a message that was appended to the previous
        // row's would fail here.
        EXPECT_EQ(error, file.string() + ": " + says);
        EXPECT_FALSE(Externals::DeviceProfile::IsLoaded()) << "a refused file leaves no profile";
    }
}

// "/consent/services/0/status" as the error names it: consent.services[0].status.
std::string Field(const nlohmann::json::json_pointer& at) {
    // Builds the dotted name step by step. A step that starts with a digit is taken as a list
    // index, so this holds as long as no member name in the profile starts with one. The pointer
    // must not be the root: its text is empty, and substr(1) would throw.
    std::string field;
    std::stringstream steps(at.to_string().substr(1));
    for (std::string step; std::getline(steps, step, '/');) {
        if (!step.empty() && std::isdigit(static_cast<unsigned char>(step[0])))
            field += "[" + step + "]";
        else
            field += (field.empty() ? "" : ".") + step;
    }
    return field;
}

// Walks the full profile and, for each member, loads a copy in which that member alone has a wrong
// type. The refusal must name that member, so a member that is not checked makes the test fail.
TEST_F(DeviceProfileTest, EveryMemberTheStandInsReadIsChecked) {
    const nlohmann::json full = nlohmann::json::parse(kFullProfile);
    int checked = 0;
    // A std::function, captured by reference, because the lambda has to call itself by name.
    std::function<void(const nlohmann::json&, const nlohmann::json::json_pointer&)> visit =
        [&](const nlohmann::json& value, const nlohmann::json::json_pointer& at) {
            if (!at.empty()) {
                // Starts again from the full profile, so the member changed below is the one thing
                // wrong in it.
                nlohmann::json wrong = full;
                // A value of another type than the one the stand-in reads.
                wrong[at] = value.is_string() || value.is_null() ? nlohmann::json(5) : nlohmann::json("5");
                SCOPED_TRACE(at.to_string());
                std::string error;
                EXPECT_FALSE(Load(wrong.dump(), &error));
                EXPECT_NE(error.find("\"" + Field(at) + "\" must be"), std::string::npos) << error;
                ++checked;
            }
            // Remote values may be of any type.
            if (at.to_string() == "/remoteConfig") return;
            // Containers are tested themselves before their members are. In "internet", the object
            // is replaced first, then "httpProbeUrls", then its element 0. remoteConfig counts
            // once and its members are not visited.
            if (value.is_object())
                for (const auto& [key, member] : value.items())
                    visit(member, at / key);
            if (value.is_array())
                for (size_t i = 0; i < value.size(); ++i)
                    visit(value[i], at / i);
        };
    visit(full, nlohmann::json::json_pointer());
    // Guards against a walk that stops early and passes by checking too little. A member added to
    // the profile above changes this number.
    EXPECT_EQ(checked, 60) << "every member of the profile above";
}

} // namespace
