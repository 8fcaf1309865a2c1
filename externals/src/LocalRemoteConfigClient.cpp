/*
 * Serves remote config values from local data in three stages: service values, a fetched snapshot,
 * and the active values that getters read. Fetch and Activate only queue jobs; one worker thread
 * runs them in order and calls their completions on that thread. A changed service value is
 * therefore visible only after a Fetch and then an Activate. One mutex guards the stages, the
 * queue and the switches for delay, hold and failure. Activated values are saved to disk and
 * loaded again by the constructor.
 */
#include "Externals/LocalRemoteConfigClient.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/JsonText.h"
#include "Engine/Resources.h"
#include "Engine/SetAside.h"
#include "Externals/DeviceProfile.h"

namespace Externals {

namespace {

constexpr const char* kDefaultsFile = "remote_config/defaults.json";

// A string member is the value's text; anything else is kept as its JSON text.
void Overlay(std::map<std::string, std::string>& values, const nlohmann::json& object,
             const std::string& where) {
    if (!object.is_object()) {
        Engine::Debug::LogWarning("RemoteConfig: " + where + " is not a JSON object; ignored");
        return;
    }
    // Keys already in the map are overwritten and others stay, so the last overlay wins. The
    // string "5" and the number 5 both become the text 5, and null becomes the text null.
    for (const auto& [key, value] : object.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
}

std::map<std::string, std::string> ServiceValuesFromData() {
    std::map<std::string, std::string> values;
    // A game without authored defaults simply has none.
    if (Engine::Resources::Resolve(kDefaultsFile)) {
        if (auto defaults = Engine::Resources::LoadJson(kDefaultsFile))
            Overlay(values, *defaults, kDefaultsFile);
    }
    // Applied after the defaults, so the profile wins for a key present in both.
    if (auto profile = DeviceProfile::Section("remoteConfig"))
        Overlay(values, *profile, "the device profile's \"remoteConfig\"");
    return values;
}

// Keeps error messages short: a text of 70 bytes shows its first 64 followed by dots.
std::string Quoted(std::string_view text) {
    constexpr size_t kShown = 64;
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown) shown += "...";
    return "'" + shown + "'";
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

LocalRemoteConfigClient::LocalRemoteConfigClient() : LocalRemoteConfigClient(ServiceValuesFromData()) {}

LocalRemoteConfigClient::LocalRemoteConfigClient(std::map<std::string, std::string> serviceValues)
    : _service(std::move(serviceValues)) {
    // Without a data directory the path stays empty, which Run takes to mean that nothing is
    // saved.
    if (const auto& dir = Engine::Application::PersistentDataPath(); !dir.empty()) {
        _persistFile = dir / kActiveValuesFile;
        LoadPersisted();
    }
    // Started last: the saved values are loaded without the lock, which is sound only while no
    // other thread exists.
    _worker = std::thread([this] { Run(); });
}

// The worker finishes a job it has already taken, including its completion, and then stops. Jobs
// still queued are dropped without a completion. A completion must not destroy the client, since
// join would then wait for its own thread.
LocalRemoteConfigClient::~LocalRemoteConfigClient() {
    {
        std::lock_guard guard(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _worker.join();
}

void LocalRemoteConfigClient::Fetch(int64_t cacheExpirationSeconds, Completion onDone) {
    // Every fetch asks the service afresh: no cache to expire here.
    std::lock_guard guard(_mutex);
    // Thrown before anything is counted or queued, so such a fetch leaves no job and its
    // completion is not called. The exchange clears the message, so the next call works again.
    if (auto message = std::exchange(_throwOnNextFetch, std::nullopt)) throw std::runtime_error(*message);
    ++_fetchCount;
    // The due time and the pending failure are bound to this job now. Later changes to the delay
    // or to the failure message affect only later fetches.
    _jobs.push_back({JobKind::Fetch, std::move(onDone), std::chrono::steady_clock::now() + _fetchDelay,
                     std::exchange(_failNextFetch, std::nullopt)});
    _changed.notify_all();
}

// The job is due at once but keeps its place in the queue, so an Activate called right after a
// Fetch sees that fetch's values.
void LocalRemoteConfigClient::Activate(Completion onDone) {
    std::lock_guard guard(_mutex);
    _jobs.push_back({JobKind::Activate, std::move(onDone), std::chrono::steady_clock::now(),
                     std::exchange(_failNextActivation, std::nullopt)});
    _changed.notify_all();
}

// Holds the lock except while waiting and while saving or calling the completion.
void LocalRemoteConfigClient::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [&] { return _stopping || !_jobs.empty(); });
        if (_stopping) return;
        const Job& front = _jobs.front();
        // A fetch that is held or not yet due blocks everything behind it, activations included.
        // After each wake the loop starts over, because a stop, a hold or a release may have
        // changed the decision.
        if (front.kind == JobKind::Fetch && (_holdFetches || std::chrono::steady_clock::now() < front.due)) {
            if (_holdFetches)
                _changed.wait(lock);
            else
                _changed.wait_until(lock, front.due);
            continue;
        }
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        // Covers the time between leaving the queue and finishing. Without it WaitIdle would
        // report idle while a completion is still running.
        _running = true;
        std::optional<std::map<std::string, std::string>> toPersist;
        // A failed job changes neither stage, so values fetched earlier can still be activated
        // later.
        if (!job.failure) {
            if (job.kind == JobKind::Fetch) {
                // The snapshot is taken when the job runs, not when Fetch was called, so changes
                // made during the delay are included.
                _fetched = _service;
                _fetchCompleted = true;
            } else if (_fetched) {
                // Activation uses up the snapshot. A second Activate without a new fetch changes
                // and saves nothing, yet still reports success.
                _active = *std::exchange(_fetched, std::nullopt);
                toPersist = _active;
            }
        }
        // The disk is slow, and the completion may call back into this client, so neither happens
        // under the lock. The copy in toPersist keeps the saving independent of later changes.
        lock.unlock();
        if (toPersist && !_persistFile.empty()) Persist(*toPersist);
        if (job.onDone) job.onDone(!job.failure, job.failure.value_or(""));
        lock.lock();
        _running = false;
        _changed.notify_all();
    }
}

void LocalRemoteConfigClient::Persist(const std::map<std::string, std::string>& values) const {
    // Written beside, flushed to the disk and only then renamed over, so a crash or a full disk
    // leaves the old copy or the new one, never a short one.
    const std::string temp = _persistFile.string() + ".tmp";
    const std::string text = nlohmann::json(values).dump();
    // The error number is passed in because closing the file or building the message could change
    // errno first.
    auto fail = [&](const std::string& what, int error) {
        Engine::Debug::LogError("RemoteConfig: cannot " + what + " " + temp + ": " +
                                std::generic_category().message(error) + "; the stored copy is kept");
        ::unlink(temp.c_str());
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create", errno);
    for (size_t done = 0; done < text.size();) {
        // One write may take only part of the text. If 600 of 1000 bytes are written, the next
        // round starts at 600 and offers 400. An interrupted call is repeated, and a write of
        // nothing is reported as a full disk.
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            const int error = wrote < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail("write", error);
        }
        done += static_cast<size_t>(wrote);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail("flush", error);
    }
    // Some file systems report a failed write only on close, so the rename has to wait for this
    // result.
    if (::close(fd) != 0) return fail("close", errno);
    std::error_code error;
    std::filesystem::rename(temp, _persistFile, error);
    if (error) {
        Engine::Debug::LogError("RemoteConfig: cannot write " + _persistFile.string() + ": " +
                                error.message() + "; the stored copy is kept");
        ::unlink(temp.c_str());
    }
}

void LocalRemoteConfigClient::LoadPersisted() {
    std::ifstream in(_persistFile, std::ios::binary);
    if (!in) return; // first run
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string why;
    auto parsed = Engine::ParseJsonText(text.str(), why);
    // Valid JSON of another kind, such as an array, leaves no parse error, so the reason is given
    // here.
    if (parsed && !parsed->is_object()) why = "not a JSON object";
    if (!parsed || !parsed->is_object()) {
        // Kept for inspection, out of the way of the next run and of the next save.
        std::string moveError;
        auto aside = Engine::SetFileAside(_persistFile, "refused", moveError);
        Engine::Debug::LogWarning(
            "RemoteConfig: " + _persistFile.string() + " refused (" + why + "); " +
            (aside ? "set aside as " + aside->string() : "cannot set it aside: " + moveError) + "; ignored");
        return;
    }
    Overlay(_active, *parsed, _persistFile.string());
}

std::vector<std::string> LocalRemoteConfigClient::ActiveKeys() const {
    std::lock_guard guard(_mutex);
    std::vector<std::string> keys;
    keys.reserve(_active.size());
    for (const auto& entry : _active)
        keys.push_back(entry.first);
    return keys;
}

std::map<std::string, std::string> LocalRemoteConfigClient::AllActiveValues() const {
    std::lock_guard guard(_mutex);
    return _active;
}

// Returns a copy, so the typed getters parse without holding the lock. A missing key throws, so no
// getter falls back to a default.
std::string LocalRemoteConfigClient::ActiveText(const std::string& key) const {
    std::lock_guard guard(_mutex);
    auto it = _active.find(key);
    if (it == _active.end()) throw RemoteConfigValueError("no active value for key '" + key + "'");
    return it->second;
}

std::string LocalRemoteConfigClient::GetString(const std::string& key) const {
    return ActiveText(key);
}

bool LocalRemoteConfigClient::GetBool(const std::string& key) const {
    return ParseBool(ActiveText(key));
}

int64_t LocalRemoteConfigClient::GetInt64(const std::string& key) const {
    return ParseInt64(ActiveText(key));
}

double LocalRemoteConfigClient::GetDouble(const std::string& key) const {
    return ParseDouble(ActiveText(key));
}

// Case does not matter, but nothing is trimmed: "YES" is true, while " yes" and "2" throw.
bool LocalRemoteConfigClient::ParseBool(std::string_view text) {
    const std::string lower = Lower(text);
    for (const char* word : {"true", "1", "yes", "on", "t", "y"})
        if (lower == word) return true;
    for (const char* word : {"false", "0", "no", "off", "f", "n"})
        if (lower == word) return false;
    throw RemoteConfigValueError(Quoted(text) + " is not a truth value");
}

int64_t LocalRemoteConfigClient::ParseInt64(std::string_view text) {
    std::string_view digits = text;
    // from_chars takes '-' but not '+'.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // The size comparison allows a minus only if no plus was removed: "-5" passes, but "+-5"
    // leaves 2 of 3 characters and is refused.
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) ||
                            (digits.front() == '-' && digits.size() == text.size())))
        throw RemoteConfigValueError(Quoted(text) + " is not a whole number");
    int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range)
        throw RemoteConfigValueError(Quoted(text) + " is out of the 64-bit range");
    // Parsing must use up the whole text. "12abc" stops after 12 and is refused, and a lone "-"
    // fails with an error.
    if (error != std::errc() || end != digits.data() + digits.size())
        throw RemoteConfigValueError(Quoted(text) + " is not a whole number");
    return value;
}

double LocalRemoteConfigClient::ParseDouble(std::string_view text) {
    std::string_view number = text;
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    if (number.empty() || number.front() == '+' || (number.front() == '-' && number.size() != text.size()))
        throw RemoteConfigValueError(Quoted(text) + " is not a number");
    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars accepts "inf" and "nan", so finiteness is checked separately. Trailing text and
    // values too large for a double, such as 1e999, are refused as well.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        throw RemoteConfigValueError(Quoted(text) + " is not a finite number");
    return value;
}

void LocalRemoteConfigClient::SetValue(const std::string& key, std::string value) {
    std::lock_guard guard(_mutex);
    _service[key] = std::move(value);
}

void LocalRemoteConfigClient::RemoveValue(const std::string& key) {
    std::lock_guard guard(_mutex);
    _service.erase(key);
}

void LocalRemoteConfigClient::ReplaceValues(std::map<std::string, std::string> values) {
    std::lock_guard guard(_mutex);
    _service = std::move(values);
}

std::map<std::string, std::string> LocalRemoteConfigClient::ServiceValues() const {
    std::lock_guard guard(_mutex);
    return _service;
}

void LocalRemoteConfigClient::SetFetchDelay(std::chrono::milliseconds delay) {
    std::lock_guard guard(_mutex);
    _fetchDelay = delay;
}

// The notification wakes a worker waiting on a held fetch. Once released, that fetch still waits
// for its own due time.
void LocalRemoteConfigClient::HoldFetches(bool hold) {
    {
        std::lock_guard guard(_mutex);
        _holdFetches = hold;
    }
    _changed.notify_all();
}

// Taken by the next call to Fetch, not by fetches already queued. Setting it again before then
// replaces the message.
void LocalRemoteConfigClient::FailNextFetch(std::string message) {
    std::lock_guard guard(_mutex);
    _failNextFetch = std::move(message);
}

void LocalRemoteConfigClient::FailNextActivation(std::string message) {
    std::lock_guard guard(_mutex);
    _failNextActivation = std::move(message);
}

void LocalRemoteConfigClient::ThrowOnNextFetch(std::string message) {
    std::lock_guard guard(_mutex);
    _throwOnNextFetch = std::move(message);
}

size_t LocalRemoteConfigClient::FetchCount() const {
    std::lock_guard guard(_mutex);
    return _fetchCount;
}

// Returns false on timeout. A held fetch stays queued, so the client cannot become idle until it
// is released.
bool LocalRemoteConfigClient::WaitIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return _jobs.empty() && !_running; });
}

} // namespace Externals
