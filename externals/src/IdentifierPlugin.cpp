/*
 * Plays the Android plugin that looks up device and user identifiers. AndroidJavaClass::CallStatic
 * routes a call by class, method and argument count to one of three queries, and Ask counts it,
 * settles the answer and has Deliver send the result to a named scene object some frames later.
 * The answer is the scripted one if set, otherwise defaults overlaid by a data file and then by
 * the device profile.
 */
#include "Externals/IdentifierPlugin.h"

#include <algorithm>
#include <array>
#include <memory>

#include <nlohmann/json.hpp>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/MainThread.h"
#include "Engine/Resources.h"
#include "Externals/DeviceProfile.h"
#include "Externals/SceneMessages.h"

namespace Externals {

namespace {

constexpr const char* kDataFile = "devices/identifier_plugin.json";
constexpr const char* kProfileSection = "identifierPlugin";

struct PluginState {
    // Both arrays are indexed by the plain cast in Index(), so their size has to cover every Query
    // value. An empty slot means the answer comes from the data instead.
    std::array<std::optional<IdentifierPlugin::Answer>, 3> scripted;
    std::array<int, 3> calls{};
};

PluginState& State() {
    static PluginState state;
    static const bool registered = (Engine::RegisterStaticReset([] { state = PluginState{}; }), true);
    (void)registered;
    return state;
}

size_t Index(IdentifierPlugin::Query query) {
    return static_cast<size_t>(query);
}

// The key under which a query's entry stands in both the data file and the profile section.
const char* MemberName(IdentifierPlugin::Query query) {
    switch (query) {
    case IdentifierPlugin::Query::Gaid:
        return "gaid";
    case IdentifierPlugin::Query::AppSetId:
        return "appSetId";
    case IdentifierPlugin::Query::UserId:
        return "userId";
    }
    return "";
}

// Members of `section[member]` that are present and of the right type replace the answer's.
void Overlay(IdentifierPlugin::Answer& answer, const std::optional<nlohmann::json>& section,
             const char* member, const std::string& where) {
    // A missing section is normal and passes silently; one of the wrong type gets a warning.
    if (!section) return;
    if (!section->is_object()) {
        Engine::Debug::LogWarning("IdentifierPlugin: " + where + " is not a JSON object; ignored");
        return;
    }
    auto it = section->find(member);
    if (it == section->end()) return;
    if (!it->is_object()) {
        Engine::Debug::LogWarning(std::string("IdentifierPlugin: ") + member + " in " + where +
                                  " is not a JSON object; ignored");
        return;
    }
    const auto& entry = *it;
    // A string sets the value, null removes it so that the query fails, and any other type leaves
    // the earlier value in place.
    if (auto v = entry.find("value"); v != entry.end()) {
        if (v->is_string())
            answer.value = v->get<std::string>();
        else if (v->is_null())
            answer.value.reset();
    }
    // With an earlier value "abc", {"error": "timeout"} makes the query fail with "timeout", while
    // {"value": "x", "error": "timeout"} still succeeds with "x".
    if (auto e = entry.find("error"); e != entry.end() && e->is_string()) {
        answer.error = e->get<std::string>();
        // An error named without a value means the query fails.
        if (entry.find("value") == entry.end()) answer.value.reset();
    }
    if (auto d = entry.find("delayFrames"); d != entry.end() && d->is_number_integer())
        answer.delayFrames = d->get<int>();
    if (auto n = entry.find("neverAnswers"); n != entry.end() && n->is_boolean())
        answer.neverAnswers = n->get<bool>();
}

// Posts itself once per remaining frame, so 3 means the message goes out in the third posted task.
// The strings travel along by move, which the mutable lambda allows.
void Deliver(std::string objectName, std::string method, std::string argument, int framesLeft) {
    Engine::MainThread::Post([objectName = std::move(objectName), method = std::move(method),
                              argument = std::move(argument), framesLeft]() mutable {
        if (framesLeft > 1) {
            Deliver(std::move(objectName), std::move(method), std::move(argument), framesLeft - 1);
            return;
        }
        SendMessage(objectName, method, argument);
    });
}

void Ask(IdentifierPlugin::Query query, const AndroidActivity* activity, const std::string& objectName,
         const char* successMethod, const char* errorMethod,
         std::optional<std::string> failure = std::nullopt) {
    // Counted before anything is decided, so failed and never answered queries are included.
    ++State().calls[Index(query)];
    IdentifierPlugin::Answer answer = IdentifierPlugin::CurrentAnswer(query);
    // A missing activity outranks the caller's failure, and both outrank the configured value. The
    // configured delay and neverAnswers still apply to such failures.
    if (!activity) {
        answer.value.reset();
        answer.error = "No activity";
    } else if (failure) {
        answer.value.reset();
        answer.error = *failure;
    }
    if (answer.neverAnswers) return;
    // Presence decides, not content: an empty string is still delivered to the success method.
    const bool ok = answer.value.has_value();
    Deliver(objectName, ok ? successMethod : errorMethod, ok ? *answer.value : answer.error,
            std::max(1, answer.delayFrames));
}

} // namespace

const AndroidActivity* AndroidPlayer::CurrentActivity() {
    // A single static object, so the pointer is never null and can be compared or kept.
    static const AndroidActivity activity{"com.boltsandplanks.game.MainActivity"};
    return &activity;
}

void AndroidJavaClass::CallStatic(const std::string& method, const AndroidActivity* activity,
                                  const std::vector<std::string>& arguments) const {
    const std::string objectName = arguments.empty() ? std::string() : arguments[0];
    // The argument count is part of the match, as in Java's overload lookup; a known method with
    // the wrong count ends in the error below and sends no message.
    if (_className == IdentifierPlugin::kGaidGetterClass && arguments.size() == 1) {
        if (method == "GetGaid") return IdentifierPlugin::GetGaid(activity, objectName);
        if (method == "GetAppSetId") return IdentifierPlugin::GetAppSetId(activity, objectName);
    }
    if (_className == IdentifierPlugin::kContentReaderClass && method == "GetValue" && arguments.size() == 2)
        return IdentifierPlugin::GetValue(activity, objectName, arguments[1]);
    // The activity is passed apart from the list, hence the 1 added to the count.
    Engine::Debug::LogError("AndroidJavaClass: no static method " + method + " with " +
                            std::to_string(arguments.size() + 1) + " arguments on " + _className);
}

void IdentifierPlugin::GetGaid(const AndroidActivity* activity, const std::string& objectName) {
    Ask(Query::Gaid, activity, objectName, "SubmitGaid", "SubmitGaidError");
}

void IdentifierPlugin::GetAppSetId(const AndroidActivity* activity, const std::string& objectName) {
    Ask(Query::AppSetId, activity, objectName, "SubmitAppSetId", "SubmitAppSetIdError");
}

void IdentifierPlugin::GetValue(const AndroidActivity* activity, const std::string& objectName,
                                const std::string& key) {
    std::optional<std::string> failure;
    // Another key still goes through Ask, so it is counted as a UserId query and fails through the
    // usual delayed message.
    if (key != kUserIdKey) failure = "No stored value for " + key;
    Ask(Query::UserId, activity, objectName, "SubmitTessorinData", "SubmitTessorinError", failure);
}

void IdentifierPlugin::SetAnswer(Query query, Answer answer) {
    State().scripted[Index(query)] = std::move(answer);
}

IdentifierPlugin::Answer IdentifierPlugin::CurrentAnswer(Query query) {
    // A scripted answer replaces the data as a whole; nothing is merged into it.
    if (const auto& scripted = State().scripted[Index(query)]) return *scripted;
    Answer answer;
    // The file is optional, so it is loaded only if it resolves.
    if (Engine::Resources::Resolve(kDataFile))
        Overlay(answer, Engine::Resources::LoadJson(kDataFile), MemberName(query), kDataFile);
    // Applied last, so the profile wins member by member: value "a" with delayFrames 5 in the file
    // and value "b" in the profile give "b" after 5 frames.
    Overlay(answer, DeviceProfile::Section(kProfileSection), MemberName(query),
            "the device profile's \"identifierPlugin\"");
    return answer;
}

int IdentifierPlugin::CallCount(Query query) {
    return State().calls[Index(query)];
}

void IdentifierPlugin::Reset() {
    // Clears scripted answers and counts. Messages already posted carry their own copies and still
    // go out.
    State() = PluginState{};
}

} // namespace Externals
