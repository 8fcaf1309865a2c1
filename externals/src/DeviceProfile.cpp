/*
 * Loads a JSON profile of the device to imitate, checks it against a schema and hands out its
 * top-level sections as copies. Load parses and checks a local value and takes the lock only to
 * put it in place, so readers see a complete profile or none. A failed load also clears the
 * profile held before. Section gives an empty optional both when nothing is loaded and when the
 * name is absent.
 */
#include "Externals/DeviceProfile.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>
#include <vector>

#include "Engine/Application.h"
#include "Engine/JsonText.h"

namespace Externals {

namespace {

// Path and profile are set together and cleared together under the mutex, so the path always
// belongs to the profile held.
struct ProfileState {
    std::mutex mutex;
    std::filesystem::path path;
    std::optional<nlohmann::json> profile;
};

ProfileState& State() {
    static ProfileState state;
    static const bool registered = (Engine::RegisterStaticReset([] { DeviceProfile::Clear(); }), true);
    (void)registered;
    return state;
}

// What each member of the profile must be. Members the stand-ins do not read are left alone.
enum class Kind { Bool, Text, TextOrNull, Number, Integer, Texts, Object, ObjectOrNull, Objects, AnyObject };

// Members form a tree: for an object, or each object of a list, the nested entries describe what
// is inside. An empty nested list means the contents are not checked.
struct Member {
    const char* name;
    Kind kind;
    std::vector<Member> members = {}; // of an object, or of each object of a list
};

const std::vector<Member>& Schema() {
    // Shared by the three identifier entries below. It has to be built first, since `schema`
    // copies it while it is being built.
    static const std::vector<Member> identifier = {
        {"value", Kind::TextOrNull},
        {"error", Kind::Text},
        {"delayFrames", Kind::Integer},
        {"neverAnswers", Kind::Bool},
    };
    // The names must match those the readers look up. A name not listed here is passed over, so a
    // misspelt member in a profile loads without an error. Add a member here whenever a reader
    // starts to use it, or a wrong type will not be reported at load.
    static const std::vector<Member> schema = {
        {"remoteConfig", Kind::AnyObject},
        {"internet",
         Kind::Object,
         {{"reachable", Kind::Bool},
          {"httpProbeUrls", Kind::Texts},
          {"icmpHosts", Kind::Texts},
          {"pingAnswers", Kind::Bool}}},
        {"hostedServices", Kind::Object, {{"dependencyStatus", Kind::Text}}},
        {"device", Kind::Object, {{"apiLevel", Kind::Integer}}},
        {"notifications", Kind::Object, {{"answer", Kind::Text}, {"answerFrames", Kind::Integer}}},
        {"identifierPlugin",
         Kind::Object,
         {{"gaid", Kind::Object, identifier},
          {"appSetId", Kind::Object, identifier},
          {"userId", Kind::Object, identifier}}},
        {"publicStorage", Kind::Object, {{"host", Kind::Text}}},
        {"consent",
         Kind::Object,
         {{"initErrors", Kind::Texts},
          {"initNeverAnswers", Kind::Bool},
          {"country", Kind::Text},
          {"region", Kind::Text},
          {"shouldCollectConsent", Kind::Bool},
          {"services",
           Kind::Objects,
           {{"templateId", Kind::Text},
            {"status", Kind::Bool},
            {"dataProcessor", Kind::Text},
            {"essential", Kind::Bool}}},
          {"usPrivacy", Kind::ObjectOrNull, {{"optedOut", Kind::Bool}, {"string", Kind::Text}}},
          {"tcf",
           Kind::ObjectOrNull,
           {{"tcString", Kind::Text},
            {"vendors",
             Kind::Objects,
             {{"id", Kind::Integer}, {"name", Kind::Text}, {"consent", Kind::Bool}}}}},
          {"firstLayer", Kind::Text}}},
        {"motion", Kind::Object, {{"gyroscope", Kind::Bool}, {"enableError", Kind::Text}}},
        {"mediation",
         Kind::Object,
         {{"countdownSeconds", Kind::Number}, {"closesAfterCountdown", Kind::Bool}}},
        {"android", Kind::Object, {{"installedPackages", Kind::Texts}}},
    };
    return schema;
}

// The wording completes "must be ..." in MustBe, so a new kind needs both a phrase here and a test
// in Fits.
const char* Expected(Kind kind) {
    switch (kind) {
    case Kind::Bool:
        return "true or false";
    case Kind::Text:
        return "a text";
    case Kind::TextOrNull:
        return "a text or null";
    case Kind::Number:
        return "a number";
    case Kind::Integer:
        return "a whole number";
    case Kind::Texts:
        return "a list of texts";
    case Kind::Object:
    case Kind::AnyObject:
        return "an object";
    case Kind::ObjectOrNull:
        return "an object or null";
    case Kind::Objects:
        return "a list of objects";
    }
    return "";
}

bool Fits(Kind kind, const nlohmann::json& value) {
    switch (kind) {
    case Kind::Bool:
        return value.is_boolean();
    case Kind::Text:
        return value.is_string();
    case Kind::TextOrNull:
        return value.is_string() || value.is_null();
    case Kind::Number:
        // Read as a float: beyond it the number is infinite.
        return value.is_number() && std::fabs(value.get<double>()) <= std::numeric_limits<float>::max();
    case Kind::Integer:
        // nlohmann keeps whole numbers without a minus sign as unsigned, so they are compared as
        // such first: 3000000000 is above 2147483647 and is refused. Read as signed,
        // 18446744073709551615 would turn into -1 and pass. A number written 5.0 is stored as a
        // float and is refused although its value is whole.
        if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
        return value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
               value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    case Kind::Texts:
    case Kind::Objects:
        // Settles just the outer shape. Misfit checks the items, because it can name the index of
        // the wrong one.
        return value.is_array();
    case Kind::Object:
    case Kind::AnyObject:
        return value.is_object();
    case Kind::ObjectOrNull:
        return value.is_object() || value.is_null();
    }
    return false;
}

// What was found instead: a number or a flag as it stands.
std::string Found(const nlohmann::json& value) {
    // These are short enough to quote in the message; texts, lists and objects can be long, so
    // only their type is named.
    if (value.is_null() || value.is_boolean() || value.is_number()) return value.dump();
    if (value.is_string()) return "a text";
    if (value.is_array()) return "a list";
    return "an object";
}

// For an apiLevel of 2.5 this gives: "device.apiLevel" must be a whole number, not 2.5.
std::string MustBe(const std::string& field, const char* expected, const nlohmann::json& value) {
    return "\"" + field + "\" must be " + expected + ", not " + Found(value);
}

// The first member of `object` that is not what its stand-in reads, as "field must be ...".
std::optional<std::string> Misfit(const nlohmann::json& object, const std::vector<Member>& members,
                                  const std::string& at) {
    // Goes through the schema's order, not the file's, and stops at the first misfit, so a profile
    // with two mistakes reports one per load. No member is required: an absent one is skipped.
    for (const Member& member : members) {
        auto it = object.find(member.name);
        if (it == object.end()) continue;
        // The path grows with each level: "consent", then "consent.services", then
        // "consent.services[1]" for the second item, and "consent.services[1].status" for a wrong
        // flag inside it.
        const std::string field = at.empty() ? member.name : at + "." + member.name;
        if (!Fits(member.kind, *it)) return MustBe(field, Expected(member.kind), *it);
        if (member.kind == Kind::Texts || member.kind == Kind::Objects) {
            const bool texts = member.kind == Kind::Texts;
            for (size_t i = 0; i < it->size(); ++i) {
                const nlohmann::json& item = (*it)[i];
                const std::string place = field + "[" + std::to_string(i) + "]";
                if (texts ? !item.is_string() : !item.is_object())
                    return MustBe(place, texts ? "a text" : "an object", item);
                // Texts have nothing inside to check; objects are searched in turn, with the
                // indexed place as the start of their path.
                if (!texts)
                    if (auto misfit = Misfit(item, member.members, place)) return misfit;
            }
        } else if (it->is_object() && !member.members.empty()) {
            // A null accepted by ObjectOrNull has nothing to descend into, and remoteConfig has no
            // nested members, so neither is searched.
            if (auto misfit = Misfit(*it, member.members, field)) return misfit;
        }
    }
    return std::nullopt;
}

} // namespace

bool DeviceProfile::Load(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        // Clearing first means a failed load does not leave the earlier profile in force. Clear
        // locks the mutex itself, and std::mutex cannot be locked twice by one thread, so `fail`
        // may be called only before the lock further down.
        Clear();
        if (error) *error = why;
        return false;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    std::optional<nlohmann::json> read = Engine::ParseJsonText(text.str(), why);
    if (!read) return fail(file.string() + " is not valid JSON: " + why);
    nlohmann::json parsed = std::move(*read);
    if (!parsed.is_object()) return fail(file.string() + " is not a JSON object");
    // A member of the wrong type would be passed over by its stand-in, which then acts as if the
    // profile did not set it.
    if (auto misfit = Misfit(parsed, Schema(), "")) return fail(file.string() + ": " + *misfit);
    // From here on nothing can be refused: the file has been read, parsed and checked without
    // holding the lock, so other threads wait only for the two assignments.
    auto& state = State();
    std::lock_guard guard(state.mutex);
    state.path = file;
    state.profile = std::move(parsed);
    return true;
}

void DeviceProfile::Clear() {
    auto& state = State();
    std::lock_guard guard(state.mutex);
    state.path.clear();
    state.profile.reset();
}

bool DeviceProfile::IsLoaded() {
    auto& state = State();
    std::lock_guard guard(state.mutex);
    return state.profile.has_value();
}

std::filesystem::path DeviceProfile::Path() {
    auto& state = State();
    std::lock_guard guard(state.mutex);
    return state.path;
}

// The section is copied while the lock is held, so the caller can go on using it after another
// Load or Clear. It will not see later changes, which is why callers that want the current profile
// ask again.
std::optional<nlohmann::json> DeviceProfile::Section(const std::string& name) {
    auto& state = State();
    std::lock_guard guard(state.mutex);
    if (!state.profile) return std::nullopt;
    auto it = state.profile->find(name);
    if (it == state.profile->end()) return std::nullopt;
    return *it;
}

} // namespace Externals
