/*
 * Decides when to ask the player for a rating and runs the request. ShowReviewCheck may count an
 * event, then tests the gates: not yet rated, the player's bucket within the configured
 * percentage, enough time passed and enough events. If they are open, ShowReviewNow marks the
 * player as rated and starts RequestReview, which leads on to LaunchReview; a player already
 * marked gets the store page instead. The bucket, the rated mark and, if configured, the event
 * count are kept in PlayerPrefs and so outlast the session.
 */
#include "core/rateus/RateUs.h"

#include <cctype>
#include <charconv>
#include <memory>
#include <utility>

#include "Engine/Clock.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Random.h"
#include "Externals/AppInfo.h"
#include "Externals/SystemUrl.h"

namespace TessorinSDK {

namespace {

using TimePoint = RateUsHandler::TimePoint;

// Ticks of 100 ns from the start of the year 1 to the Unix epoch.
constexpr int64_t kEpochTicks = 621355968000000000LL;
constexpr int64_t kMaxTicks = 3155378975999999999LL;
// A stored date is one 64-bit number: the ticks in the low 62 bits, with bit 62 set on writing to
// mark UTC.
constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;
constexpr uint64_t kUtcKind = uint64_t{1} << 62;

TimePoint UtcNow() {
    return Engine::Clock::Current().UtcNow();
}

std::chrono::seconds Seconds(int seconds) {
    return std::chrono::seconds(seconds);
}

// A host name and port only: the setting must not turn the address into another one.
bool IsPlainHost(const std::string& host) {
    // An empty host is refused as well. "shop.example.com:8080" passes, while "shop.example.com/x"
    // fails on the slash. The cast to unsigned char matters because isalnum is undefined for
    // negative values.
    if (host.empty()) return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':') return false;
    return true;
}

// Works byte by byte: a space (0x20) has the high half 2 and the low half 0 and becomes "%20". A
// UTF-8 character of several bytes becomes several escapes.
std::string EscapeQueryValue(const std::string& value) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

} // namespace

// Null when there is no handler or it is of another type; the callers then do nothing.
RateUsHandler* RateUs::GetHandler() const {
    return dynamic_cast<RateUsHandler*>(handler.Get());
}

void RateUs::ShowReviewNow() {
    if (auto* live = GetHandler()) live->ShowReviewNow(nullptr);
}

void RateUs::ShowStore() {
    if (auto* live = GetHandler()) live->OpenStore();
}

void RateUs::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled)
        .Field("isTriggerOnStart", isTriggerOnStart)
        .Field("isSaveEventCountingBetweenSessions", isSaveEventCountingBetweenSessions)
        .Field("showNativeEnabled", showNativeEnabled)
        .Field("showNativeReviewAfterHours", showNativeReviewAfterHours)
        .Field("userPercentage", userPercentage)
        .Field("showAfterSeconds", showAfterSeconds)
        .Field("showAfterEvents", showAfterEvents)
        .Field("appStoreId", appStoreId);
}

// Without a configuration the default settings apply. Their userPercentage of 0 is below the
// lowest bucket drawn, 1, so the checked prompt stays closed.
const RateUs& RateUsHandler::Config() const {
    static const RateUs kDefaults;
    return _config ? *_config : kDefaults;
}

void RateUsHandler::Initialize() {
    timeStart = UtcNow();
    timeNext = timeStart + Seconds(Config().showAfterSeconds);
    // The flag belongs to the handler, so initializing the same object again does not start a
    // second check.
    if (Config().isTriggerOnStart && !_isReviewAlreadyTriggeredOnStart) {
        _isReviewAlreadyTriggeredOnStart = true;
        StartCoroutine(TriggerOnStart(Engine::Ref<RateUsHandler>(this)));
    }
    SetTimeToNextReview();
    OnInitializationSuccess();
}

void RateUsHandler::Cleanup() {
    TNMetaComponentT::Cleanup();
}

// Counts from initialization, whereas ResetTimeToNextDialogShow counts from now. With
// showAfterSeconds at 60, a start at 12:00:00 and a prompt at 12:05:00, the reset gives 12:06:00;
// this method would put the gate back to 12:01:00.
void RateUsHandler::SetTimeToNextReview() {
    timeNext = timeStart + Seconds(Config().showAfterSeconds);
}

void RateUsHandler::ResetTimeToNextDialogShow() {
    timeNext = UtcNow() + Seconds(Config().showAfterSeconds);
}

// The limit is inclusive: at a userPercentage of 30, bucket 30 may be asked and bucket 31 may not.
bool RateUsHandler::isEnabled() {
    return Config().userPercentage >= userRateUsPercent();
}

bool RateUsHandler::isTimeToShow() const {
    return UtcNow() > timeNext;
}

bool RateUsHandler::isDialogReady() {
    return isTimeToShow() && eventsCounter() >= Config().showAfterEvents;
}

bool RateUsHandler::isAlreadyRated() const {
    return Engine::PlayerPrefs::GetInt(kAlreadyRatedKey, 0) == 1;
}

void RateUsHandler::isAlreadyRated(bool rated) {
    Engine::PlayerPrefs::SetInt(kAlreadyRatedKey, rated ? 1 : 0);
    Engine::PlayerPrefs::Save();
}

// When the count is kept between sessions, the stored value replaces the one in memory at every
// read.
int RateUsHandler::eventsCounter() {
    if (Config().isSaveEventCountingBetweenSessions)
        _eventsCounter = Engine::PlayerPrefs::GetInt(kEventsCounterKey, 0);
    return _eventsCounter;
}

void RateUsHandler::eventsCounter(int count) {
    if (Config().isSaveEventCountingBetweenSessions) {
        Engine::PlayerPrefs::SetInt(kEventsCounterKey, count);
        Engine::PlayerPrefs::Save();
    }
    _eventsCounter = count;
}

void RateUsHandler::AddEventCounter() {
    eventsCounter(eventsCounter() + 1);
}

// Drawn once and stored, so a player stays in the same group. Raising the percentage from 10 to 30
// adds buckets 11 to 30 and keeps those already admitted.
int RateUsHandler::userRateUsPercent() {
    if (Engine::PlayerPrefs::HasKey(PREFS_RATE_US_PERCENT_KEY))
        return Engine::PlayerPrefs::GetInt(PREFS_RATE_US_PERCENT_KEY);
    const int bucket = Engine::Random::Range(1, 100);
    userRateUsPercent(bucket);
    return bucket;
}

void RateUsHandler::userRateUsPercent(int percent) {
    Engine::PlayerPrefs::SetInt(PREFS_RATE_US_PERCENT_KEY, percent);
    Engine::PlayerPrefs::Save();
}

TimePoint RateUsHandler::nativeReviewDate() {
    const std::string text = Engine::PlayerPrefs::GetString(PREFS_NATIVE_REVIEW_KEY, "");
    int64_t binary = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
    // The whole text must be one decimal number; empty text, trailing characters or a value out of
    // range count as no date, and the current time is returned.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return UtcNow();
    const auto ticks = static_cast<int64_t>(static_cast<uint64_t>(binary) & kTicksMask);
    if (ticks > kMaxTicks) return UtcNow();
    // One unit is 100 ns, so 10,000,000 of them make a second: 621355968010000000 ticks is one
    // second after the Unix epoch.
    const auto sinceEpoch = std::chrono::duration<int64_t, std::ratio<1, 10000000>>(ticks - kEpochTicks);
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(sinceEpoch));
}

void RateUsHandler::nativeReviewDate(TimePoint date) {
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
            date.time_since_epoch());
    // Bit 63 stays clear for dates within the supported tick range, so the signed text is positive
    // and the reader gets the same bits back.
    const uint64_t binary = static_cast<uint64_t>(sinceEpoch.count() + kEpochTicks) | kUtcKind;
    Engine::PlayerPrefs::SetString(PREFS_NATIVE_REVIEW_KEY, std::to_string(static_cast<int64_t>(binary)));
    Engine::PlayerPrefs::Save();
}

// The event is counted before the gates are tested, so it counts even if nothing is shown, and it
// can open the gate itself: with showAfterEvents at 3, the third counted call passes. When a gate
// is closed, the callback is not called.
void RateUsHandler::ShowReviewCheck(bool isAddEvent, float delay, std::function<void()> callback) {
    if (isAddEvent) AddEventCounter();
    if (isAlreadyRated() || !isEnabled() || !isDialogReady()) return;
    if (delay <= 0.0001f) {
        ShowReviewNow(std::move(callback));
        return;
    }
    StartCoroutine(DelayedReview(Engine::Ref<RateUsHandler>(this), delay, std::move(callback)));
}

// The callback runs once the review routine has been started or the store opened; it does not wait
// for the review to finish or tell whether it succeeded.
void RateUsHandler::ShowReviewNow(std::function<void()> callback) {
    ResetTimeToNextDialogShow();
    if (isAlreadyRated()) {
        OpenStore();
    } else {
        // Counted as rated before the service answers: a failed request is not asked again.
        isAlreadyRated(true);
        if (!_reviewManager) _reviewManager = std::make_shared<Externals::InAppReviewManager>();
        StartCoroutine(RequestReview(Engine::Ref<RateUsHandler>(this)));
    }
    if (callback) callback();
}

std::string RateUsHandler::StoreUrl() const {
    std::string host = _storePage ? _storePage->host : StorePageSettings::kDefaultHost;
    if (!IsPlainHost(host)) {
        Engine::Debug::LogWarning("[RateUs] The store host \"" + host + "\" is not a host name; using " +
                                  StorePageSettings::kDefaultHost);
        host = StorePageSettings::kDefaultHost;
    }
    return "https://" + host + "/store/apps/details?id=" + EscapeQueryValue(Externals::AppInfo::Identifier());
}

void RateUsHandler::OpenStore() {
    Externals::SystemUrl::Open(StoreUrl());
}

Engine::Routine RateUsHandler::TriggerOnStart(Engine::Ref<RateUsHandler> self) {
    auto wait = std::make_shared<const Engine::WaitForSecondsRealtime>(2.0f);
    co_yield wait;
    // This check adds an event of its own. The time gate still applies: with showAfterSeconds at
    // 60 it is closed after 2 s, so only the event is counted.
    if (RateUsHandler* handler = self.Get()) handler->ShowReviewCheck(true, 0.0f, nullptr);
}

Engine::Routine RateUsHandler::DelayedReview(Engine::Ref<RateUsHandler> self, float delay,
                                             std::function<void()> callback) {
    auto wait = std::make_shared<const Engine::WaitForSeconds>(delay);
    co_yield wait;
    // The gates were tested before the wait.
    if (RateUsHandler* handler = self.Get()) handler->ShowReviewNow(std::move(callback));
}

// Uses the handler and its _reviewManager before the first wait without testing them, so it must
// be started as ShowReviewNow does, on a live handler with the manager already created. After the
// wait the handler may be gone and is looked up again.
Engine::Routine RateUsHandler::RequestReview(Engine::Ref<RateUsHandler> self) {
    std::shared_ptr<Externals::ReviewOperation> request = self->_reviewManager->RequestReviewFlow();
    // The lambda holds its own share of the operation, which keeps it alive while it is polled.
    auto done = std::make_shared<const Engine::WaitUntil>([request] { return request->IsDone(); });
    co_yield done;
    RateUsHandler* handler = self.Get();
    if (!handler) co_return;
    if (request->Error() != Externals::ReviewErrorCode::NoError) {
        Engine::Debug::LogError("[InAppReview]: ERR: " + Externals::ToString(request->Error()));
        co_return;
    }
    handler->_reviewInfo = request->Result();
    handler->StartCoroutine(LaunchReview(self));
}

// Uses up the review info left by RequestReview: it is cleared once the launch ends, so a later
// launch needs a new request.
Engine::Routine RateUsHandler::LaunchReview(Engine::Ref<RateUsHandler> self) {
    if (!self->_reviewInfo) co_return;
    std::shared_ptr<Externals::ReviewOperation> launch =
        self->_reviewManager->LaunchReviewFlow(*self->_reviewInfo);
    auto done = std::make_shared<const Engine::WaitUntil>([launch] { return launch->IsDone(); });
    co_yield done;
    // A failed launch is not reported.
    if (RateUsHandler* handler = self.Get()) handler->_reviewInfo.reset();
}

} // namespace TessorinSDK
