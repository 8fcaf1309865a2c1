// The platform sink of Analytics: event schemas, parameter conversion, the stored queue and
// the routine that hands queued events to the API client one at a time.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Engine/Clock.h"
#include "Engine/JsonText.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Resources.h"
#include "Externals/Reachability.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "core/analytics/Analytics.h"
#include "core/analytics/PlatformEventJson.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

using Json = nlohmann::ordered_json;

// tolower is undefined for negative values, so each char goes through unsigned char first; bytes
// above 127 are negative wherever char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The result is a view into the caller's text and stays valid only as long as that text does. Text
// made of blanks alone comes back empty, which is what IsBlank relies on.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

// A decimal number with optional blanks and sign around it; an integer must fit the type.
template <class T> std::optional<T> ParseNumber(std::string_view text) {
    text = Trim(text);
    // from_chars accepts a minus sign but neither a plus sign nor leading blanks, so both are
    // removed first: " +42 " reads as 42.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number has to reach the end of the text, so "12abc" is refused instead of giving 12, and
    // "2.9" is refused when T is an integer type.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    const std::string lower = Lower(std::string(Trim(text)));
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

std::optional<int32_t> InInt32(double value) {
    // The range test must come before the cast, because casting a double that does not fit is
    // undefined. NaN and the infinities give nothing.
    if (!std::isfinite(value) || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

// The general integer conversion: numbers within range, flags as 1 or 0, texts parsed;
// a fraction rounds to the nearest integer, halves to the even one.
std::optional<int32_t> ToInt32(const PlatformValue& value) {
    if (const auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    if (const auto* i = std::get_if<int32_t>(&value)) return *i;
    if (const auto* l = std::get_if<int64_t>(&value)) {
        if (*l < INT32_MIN || *l > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(*l);
    }
    // Rounding comes before the range test, so 2147483647.4 still fits, while 2147483647.5 rounds
    // to 2147483648 and gives nothing.
    if (const auto* d = std::get_if<double>(&value)) return InInt32(std::nearbyint(*d));
    if (const auto* s = std::get_if<std::string>(&value)) return ParseNumber<int32_t>(*s);
    return std::nullopt;
}

std::optional<double> ToDouble(const PlatformValue& value) {
    if (const auto* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
    if (const auto* i = std::get_if<int32_t>(&value)) return *i;
    if (const auto* l = std::get_if<int64_t>(&value)) return static_cast<double>(*l);
    if (const auto* d = std::get_if<double>(&value)) return *d;
    if (const auto* s = std::get_if<std::string>(&value)) return ParseNumber<double>(*s);
    return std::nullopt;
}

std::optional<bool> ToBool(const PlatformValue& value) {
    if (const auto* b = std::get_if<bool>(&value)) return *b;
    if (const auto* i = std::get_if<int32_t>(&value)) return *i != 0;
    if (const auto* l = std::get_if<int64_t>(&value)) return *l != 0;
    if (const auto* d = std::get_if<double>(&value)) return *d != 0.0;
    // A text is stricter than a number here: the number 2 gives true, but the text "2" gives
    // nothing, since only true, false, 1 and 0 are understood.
    if (const auto* s = std::get_if<std::string>(&value)) {
        if (auto parsed = ParseBool(*s)) return parsed;
        const std::string_view text = Trim(*s);
        if (text == "1") return true;
        if (text == "0") return false;
    }
    return std::nullopt;
}

std::string UtcStamp() {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(Engine::Clock::Current().UtcNow());
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Only log messages use this short name: "events/level_won.json" becomes "level_won".
std::string FileNameOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

std::string ReadText(const Json& object, const char* key) {
    auto it = object.find(key);
    // An absent member and a null one both read as "". A member of another kind makes get throw,
    // and LoadEventSchemas then skips the whole file.
    if (it == object.end() || it->is_null()) return "";
    return it->get<std::string>();
}

// Throws nlohmann's errors when a member has the wrong kind.
EventSchema ReadSchema(const Json& json) {
    EventSchema schema;
    schema.eventName = ReadText(json, "event_name");
    schema.eventType = ReadText(json, "event_type");
    schema.trigger = ReadText(json, "trigger");
    // An absent or null list leaves the schema without parameters, while a value that is not an
    // array throws. An empty list matters later, as ValidateAndTransformParameters then lets no
    // parameter through.
    if (auto it = json.find("parameters"); it != json.end() && !it->is_null()) {
        for (const auto& entry : it->get_ref<const Json::array_t&>()) {
            EventParameter parameter;
            parameter.parameter = ReadText(entry, "parameter");
            parameter.type = ReadText(entry, "type");
            if (auto required = entry.find("required"); required != entry.end() && !required->is_null())
                parameter.required = required->get<bool>();
            parameter.description = ReadText(entry, "description");
            parameter.gameUsageExample = ReadText(entry, "game_usage_example");
            schema.parameters.push_back(std::move(parameter));
        }
    }
    return schema;
}

} // namespace

void Analytics::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("_eventSchemaJsonFiles", _eventSchemaJsonFiles);
}

// Checks the data against the schema, appends the event as JSON text, stores the queue and then
// tries to start a pass. isForce gets past the fraud block only: with analytics disabled a forced
// event is dropped as well, without a log line.
void Analytics::LogEvent(const std::string& eventName, const PlatformEventData& data, bool isForce) {
    if (IsFraudBlocked() && !isForce) {
        TessorinMeta::Log(eventName + " event blocked - fraud detection triggered");
        return;
    }
    if (!IsAnalyticsEnabled()) return;
    const PlatformEventData validated = ValidateAndTransformParameters(eventName, data);
    TessorinMeta::Log("LogEvent: " + eventName + " - " + DumpJson(PlatformEventToJson(validated)));

    // The fixed members are set after the parameters, so a parameter named "event" or "timestamp"
    // is overwritten by the value set here. "event_type" is written only when the schema has one.
    Json record = PlatformEventToJson(validated);
    record["event"] = eventName;
    record["timestamp"] = UtcStamp();
    if (auto it = _eventSchemas.find(eventName); it != _eventSchemas.end() && !it->second.eventType.empty())
        record["event_type"] = it->second.eventType;
    _eventQueue.push_back(DumpJson(record));
    // A running pass removes sent events by index, so the oldest are dropped only between passes.
    if (!_isProcessingQueue) DropOldest();
    // The queue is stored before a pass is started, so the event is already kept when nothing can
    // be sent now.
    SaveEventQueue();
    // A running pass reads the queue size again on each round, so it can reach this event without
    // a second pass. With no runner the event waits in the queue for a pass started by a later
    // call.
    if (!_isProcessingQueue) {
        if (Engine::Behaviour* runner = _runner.Get()) runner->StartCoroutine(TryProcessQueue());
    }
}

// Builds a new list from the schema, so the result follows the schema's order and not the
// caller's. The data come back untouched when Analytics is not initialized, the schemas are not
// loaded or no schema has this event name.
PlatformEventData Analytics::ValidateAndTransformParameters(const std::string& eventName,
                                                            const PlatformEventData& data) {
    if (!_isInitialized) {
        TessorinMeta::Log("Attempted to validate event '" + eventName +
                              "' before Analytics initialization. Returning unvalidated data.",
                          "warning");
        return data;
    }
    if (!_schemasLoaded) {
        TessorinMeta::Log("Event schemas not loaded yet for event '" + eventName +
                              "'. Returning unvalidated data.",
                          "warning");
        return data;
    }
    auto it = _eventSchemas.find(eventName);
    if (it == _eventSchemas.end()) return data;
    const EventSchema& schema = it->second;
    PlatformEventData result;
    // A schema that lists no parameters strips the event of all its data, and this early return
    // skips the warning about undefined names.
    if (schema.parameters.empty()) return result;

    for (const EventParameter& parameter : schema.parameters) {
        // The first entry with the name wins if the caller repeats one. An absent optional
        // parameter is left out silently; an absent required one is only logged, and the event
        // still goes on.
        auto found = std::find_if(data.begin(), data.end(),
                                  [&](const auto& entry) { return entry.first == parameter.parameter; });
        if (found != data.end())
            result.emplace_back(parameter.parameter, ConvertParameterValue(found->second, parameter.type));
        else if (parameter.required)
            TessorinMeta::Log("Required parameter '" + parameter.parameter + "' is missing for event '" +
                                  eventName + "'",
                              "warning");
    }
    std::string undefined;
    for (const auto& [name, value] : data) {
        const bool listed = std::any_of(schema.parameters.begin(), schema.parameters.end(),
                                        [&](const EventParameter& p) { return p.parameter == name; });
        if (listed) continue;
        if (!undefined.empty()) undefined += ", ";
        undefined += name;
    }
    if (!undefined.empty())
        TessorinMeta::Log("Event '" + eventName +
                              "' has undefined parameters that will be ignored: " + undefined,
                          "warning");
    return result;
}

// A value that cannot be converted is returned as it came, so a parameter is never lost here but
// may keep a kind other than the schema's. Null stays null for every target type, and an unknown
// type name changes nothing.
PlatformValue Analytics::ConvertParameterValue(const PlatformValue& value, const std::string& targetType) {
    if (std::holds_alternative<std::monostate>(value)) return value;
    const std::string type = Lower(targetType);
    if (type == "int") {
        if (std::holds_alternative<int32_t>(value)) return value;
        // Doubles are cut towards zero here instead of going through ToInt32, which rounds: 2.9
        // becomes 2 and -2.9 becomes -2. A double outside the 32-bit range stays a double.
        if (const auto* d = std::get_if<double>(&value)) {
            if (auto truncated = InInt32(std::trunc(*d))) return *truncated;
            return value;
        }
        if (auto converted = ToInt32(value)) return *converted;
        return value;
    }
    if (type == "double") {
        if (auto converted = ToDouble(value)) return *converted;
        return value;
    }
    if (type == "bool") {
        if (auto converted = ToBool(value)) return *converted;
        return value;
    }
    if (type == "string") return PlatformValueText(value);
    // Unlike "int", this rounds a double, so 2.9 becomes 3. A text that is not a whole number,
    // such as an enumerator's name, stays text.
    if (type == "enum") {
        if (auto converted = ToInt32(value)) return *converted;
        return value;
    }
    return value;
}

// Tests one file's text before it is read into a schema and logs the first problem found. It looks
// only at the root and the event name; the kinds of the other members are tested by ReadSchema,
// which throws.
bool Analytics::ValidateJsonStructure(const std::string& jsonText, const std::string& fileName) {
    auto fail = [](const std::string& message) {
        TessorinMeta::Log(message, "error");
        return false;
    };
    try {
        if (IsBlank(jsonText)) return fail("Empty JSON content in " + fileName);
        std::string error;
        auto parsed = Engine::ParseJsonText<Json>(jsonText, error);
        if (!parsed) return fail("Malformed JSON in " + fileName + ": " + error);
        if (!parsed->is_object())
            return fail("Invalid JSON structure in " + fileName + ": root is not an object");
        auto name = parsed->find("event_name");
        if (name == parsed->end()) return fail("Missing required field 'event_name' in " + fileName);
        // A name that is neither null nor text, such as 5, passes this test; ReadText then throws
        // on it and LoadEventSchemas logs the error.
        if (name->is_null() || (name->is_string() && IsBlank(name->get_ref<const std::string&>())))
            return fail("'event_name' field is empty in " + fileName);
        return true;
    } catch (const std::exception& e) {
        return fail("JSON validation error in " + fileName + ": " + e.what());
    }
}

void Analytics::LoadEventSchemas() {
    // Every load starts from nothing, so calling this again replaces the earlier schemas instead
    // of adding to them.
    _eventSchemas.clear();
    _schemasLoaded = false;
    if (_eventSchemaJsonFiles.empty()) {
        TessorinMeta::Log("No event schema JSON files assigned", "warning");
    } else {
        for (const std::string& path : _eventSchemaJsonFiles) {
            if (path.empty()) continue;
            // A file that is not there is an empty slot.
            const std::optional<std::string> text = Engine::Resources::LoadText(path);
            if (!text) continue;
            const std::string fileName = FileNameOf(path);
            if (!ValidateJsonStructure(*text, fileName)) continue;
            // The try block sits inside the loop so that one bad file does not keep the following
            // ones from loading. nlohmann's errors derive from std::exception, so their handler
            // has to come first to be reached.
            try {
                std::string error;
                auto parsed = Engine::ParseJsonText<Json>(*text, error);
                if (!parsed) {
                    TessorinMeta::Log("JSON parsing error in " + fileName + ": " + error, "error");
                    continue;
                }
                EventSchema schema = ReadSchema(*parsed);
                // The order of _eventSchemaJsonFiles decides between two files with the same event
                // name: the earlier one is kept.
                if (schema.eventName.empty()) {
                    TessorinMeta::Log(
                        "Event schema in " + fileName + " is missing required 'event_name' field", "error");
                } else if (_eventSchemas.count(schema.eventName)) {
                    TessorinMeta::Log("Duplicate event schema for '" + schema.eventName + "' in " + fileName +
                                          ". Keeping first occurrence.",
                                      "warning");
                } else {
                    _eventSchemas.emplace(schema.eventName, std::move(schema));
                }
            } catch (const nlohmann::json::exception& e) {
                TessorinMeta::Log("JSON parsing error in " + fileName + ": " + e.what(), "error");
            } catch (const std::exception& e) {
                TessorinMeta::Log("Failed to parse event schema from " + fileName + ": " + e.what(), "error");
            }
        }
        TessorinMeta::Log("Loaded " + std::to_string(_eventSchemas.size()) + " event schemas");
    }
    // Set even when no file was assigned or each one failed. Events then find no schema and pass
    // through unchanged, without the "not loaded yet" warning.
    _schemasLoaded = true;
}

// Restores the queue written by SaveEventQueue. It is all or nothing: an array with a single
// element that is not text throws, and the queue ends up empty.
void Analytics::LoadEventQueue() {
    if (!Engine::PlayerPrefs::HasKey(QUEUE_PREFS_KEY)) return;
    const std::string stored = Engine::PlayerPrefs::GetString(QUEUE_PREFS_KEY, "");
    if (stored.empty()) return;
    try {
        std::string error;
        auto parsed = Engine::ParseJsonText<Json>(stored, error);
        if (!parsed) throw std::runtime_error(error);
        std::vector<std::string> queue;
        if (!parsed->is_null()) queue = parsed->get<std::vector<std::string>>();
        _eventQueue = std::move(queue);
        // The stored queue can be over the limit, because LogEvent does not trim while a pass is
        // running.
        DropOldest();
    } catch (const std::exception& e) {
        TessorinMeta::Log(std::string("Failed to load event queue: ") + e.what(), "error");
        _eventQueue.clear();
    }
}

void Analytics::SaveEventQueue() {
    try {
        // The stored form is a JSON array of texts that are JSON themselves, so their quotes are
        // escaped: the event {"event":"a"} is stored as ["{\"event\":\"a\"}"]. A failure is only
        // logged, and the queue in memory is unaffected.
        Engine::PlayerPrefs::SetString(QUEUE_PREFS_KEY, DumpJson(Json(_eventQueue)));
        Engine::PlayerPrefs::Save();
    } catch (const std::exception& e) {
        TessorinMeta::Log(std::string("Failed to save event queue: ") + e.what(), "error");
    }
}

void Analytics::DropOldest() {
    if (_eventQueue.size() <= kMaxQueuedEvents) return;
    // New events go to the back, so the front holds the oldest. With a limit of 100 and 103 events
    // held, excess is 3 and the first three are erased.
    const size_t excess = _eventQueue.size() - kMaxQueuedEvents;
    _eventQueue.erase(_eventQueue.begin(), _eventQueue.begin() + static_cast<std::ptrdiff_t>(excess));
    TessorinMeta::Log("Event queue full: dropped the oldest " + std::to_string(excess) + " event(s)",
                      "warning");
}

bool Analytics::IsReadyToSend() const {
    // The tests run from left to right and stop at the first failure, so the null tests must stay
    // ahead of the calls made through those pointers.
    if (!_apiService) return false;
    TessorinApi::TNAPI* client = _apiService->TessorinApi();
    return client && client->IsInited() && _apiService->IsStatusComplete() && client->IsStatusComplete() &&
           Externals::Reachability::IsReachable();
}

Engine::Routine Analytics::TryProcessQueue() {
    // The flag goes up before the first yield, so events logged while this routine waits do not
    // start another pass.
    if (_isProcessingQueue || _eventQueue.empty() || !IsReadyToSend()) co_return;
    _isProcessingQueue = true;
    // A pass stopped with its runner must not hold every later pass back.
    struct Clear {
        bool* flag;
        // The destructor runs when the coroutine frame is destroyed, whether the routine ran to
        // its end or was dropped at a yield.
        ~Clear() { *flag = false; }
    } clear{&_isProcessingQueue};
    // The pass starts a frame later, so an event logged in a busy frame (a level won, with its
    // score report and tracked event) does not send in that frame too.
    co_yield nullptr;
    Engine::Routine pass = ProcessAllEvents();
    co_yield pass;
}

// Sends the queued events in order, one at a time, and only notes the indexes of the accepted
// ones. They are erased after the loop, so the indexes stay right during the waits, when LogEvent
// may append but does not drop.
Engine::Routine Analytics::ProcessAllEvents() {
    if (_eventQueue.empty()) co_return;
    // Shared with both callbacks, so an answer that comes after the wait has ended still writes to
    // live memory.
    struct Answer {
        bool arrived = false;
        bool accepted = false;
    };
    const auto step = std::make_shared<const Engine::WaitForSeconds>(0.1f);
    std::vector<size_t> accepted;
    for (size_t i = 0; i < _eventQueue.size(); ++i) {
        // Tested again for each event, since the connection can go away during a wait. Leaving
        // with break and not co_return lets the events accepted so far still be removed below.
        if (!IsReadyToSend()) break;
        // This reference must not be used after the co_yield below: an event logged meanwhile can
        // make the queue move its strings.
        const std::string& text = _eventQueue[i];
        std::string error;
        std::optional<Json> event = Engine::ParseJsonText<Json>(text, error);
        // Queued text that is not a JSON object is still sent, wrapped as an object: hello becomes
        // {"message":"hello"}.
        if (!event || !event->is_object()) event = Json{{"message", text}};
        TessorinMeta::Log("Sending event to API: " + DumpJson(*event));

        auto answer = std::make_shared<Answer>();
        _apiService->TessorinApi()->LogEvent(
            *event,
            [answer] {
                answer->arrived = true;
                answer->accepted = true;
            },
            [answer](const std::string&) { answer->arrived = true; });
        float elapsed = 0.0f;
        // elapsed adds the nominal 0.1 per step and not measured time, so the real wait can be
        // somewhat longer than the limit.
        while (!answer->arrived && elapsed < kSendTimeoutSeconds) {
            co_yield step;
            elapsed += 0.1f;
        }
        // A refused or unanswered event stays queued for a later pass, and this pass moves on to
        // the next event.
        if (answer->accepted) accepted.push_back(i);
    }
    if (accepted.empty()) co_return;
    // Erasing from the back keeps the remaining indexes valid. With A, B, C, D queued and 0 and 2
    // accepted, C goes first and then A, leaving B and D; from the front, index 2 would hit D once
    // A was gone.
    for (auto it = accepted.rbegin(); it != accepted.rend(); ++it)
        _eventQueue.erase(_eventQueue.begin() + static_cast<std::ptrdiff_t>(*it));
    SaveEventQueue();
}

} // namespace TessorinSDK
