/*
 * Keeps impression, click, click-rate and price figures for three ad formats and passes them to
 * the publisher-signals SDK. The handler polls until that SDK is up, then creates one signal per
 * format; each restores its counters from PlayerPrefs and listens to mediation events. A paid
 * impression updates the figures and sends them, while a click just updates its counter. Figures
 * with no local value are filled from what the SDK has stored. The mediation listeners capture raw
 * pointers, so signals must be disposed before they are destroyed.
 */
#include "ads/PublisherSignals.h"

#include <algorithm>
#include <cstdio>

#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Time.h"
#include "Externals/MediationSdk.h"
#include "api/UserService.h"
#include "api/consent/UserCentricsController.h"

namespace TessorinSDK {

namespace {

using Externals::MediationSdk;
using Externals::PublisherSignalMap;
using Externals::PublisherSignalsSdk;
using Info = Externals::MediationAdInfoPtr;

// These names become part of the PlayerPrefs keys, so changing one would orphan the counters
// already saved under it.
const char* TypeName(PublisherSignalType type) {
    switch (type) {
    case PublisherSignalType::Banner:
        return "Banner";
    case PublisherSignalType::Interstitial:
        return "Interstitial";
    case PublisherSignalType::Rewarded:
        return "Rewarded";
    case PublisherSignalType::None:
        break;
    }
    return "None";
}

double Revenue(const Info& info) {
    return info ? info->Revenue : 0.0;
}

// Seventeen significant digits are enough for a double to survive the trip to text and back
// unchanged.
std::string ValueText(const Externals::PublisherSignalValue& value) {
    if (const auto* number = std::get_if<int32_t>(&value)) return std::to_string(*number);
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", std::get<double>(value));
    return text;
}

std::optional<double> AsDouble(const Externals::PublisherSignalValue& value) {
    if (const auto* number = std::get_if<double>(&value)) return *number;
    return static_cast<double>(std::get<int32_t>(value));
}

// Returns a pointer into the given map, valid only while that map lives and is not modified. The
// first entry with a matching name wins.
const Externals::PublisherSignalValue* Find(const PublisherSignalMap& signals, const std::string& key) {
    for (const auto& [name, value] : signals)
        if (name == key) return &value;
    return nullptr;
}

void SaveStore() {
    Engine::PlayerPrefs::Save();
}

} // namespace

InmobiHandler* Inmobi::GetHandler() const {
    return dynamic_cast<InmobiHandler*>(handler.Get());
}

void Inmobi::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled)
        .Field("accountId", accountId)
        .Field("sdkWaitLimitInSec", sdkWaitLimitInSec);
}

// ---- utilities

namespace PublisherSignalUtils {

// The suffix ends each signal name, as in i_dep_ban. An empty result marks a type that Put does
// not send.
std::string GetSuffix(PublisherSignalType type) {
    switch (type) {
    case PublisherSignalType::Banner:
        return "ban";
    case PublisherSignalType::Interstitial:
        return "int";
    case PublisherSignalType::Rewarded:
        return "rew";
    case PublisherSignalType::None:
        break;
    }
    return "";
}

void Log(const std::string& message) {
    Engine::Debug::Log("InmobiPS: [Engine] " + message);
}

void LogDictionary(const PublisherSignalMap& signals) {
    std::string text = "PublisherSignalsData: ";
    for (const auto& [key, value] : signals)
        text += key + "=" + ValueText(value) + " ";
    Log(text);
}

} // namespace PublisherSignalUtils

// A capacity of zero or less becomes 5, which also keeps the modulo in Add from dividing by zero.
// The buffer is sized from Capacity, so Capacity must be declared before it in the class.
FixedSizeQueue::FixedSizeQueue(int capacity)
    : Capacity(capacity > 0 ? capacity : 5), _buffer(Capacity, 0.0) {}

// Overwrites the oldest value once full. With capacity 3, adding 1, 2, 3 and 4 leaves 4, 2, 3 in
// the buffer, and the next write goes to index 1.
void FixedSizeQueue::Add(double value) {
    _buffer[_index] = value;
    _index = (_index + 1) % Capacity;
    if (_count < Capacity) ++_count;
}

double FixedSizeQueue::Average() const {
    if (_count == 0) return 0.0;
    double sum = 0.0;
    // Slots fill from the front, so the first _count of them hold real values even before the
    // buffer is full. Order does not affect the mean: 4, 2, 3 gives 3.
    for (int i = 0; i < _count; ++i)
        sum += _buffer[i];
    return sum / _count;
}

std::string FixedSizeQueue::ToString() const {
    std::string text = "[";
    // Prints the whole buffer in storage order, not by age; slots not yet written show as
    // 0.00000000.
    for (int i = 0; i < Capacity; ++i) {
        char value[64];
        std::snprintf(value, sizeof value, "%.8f", _buffer[i]);
        if (i > 0) text += ", ";
        text += value;
    }
    return text + "]";
}

// ---- signals

std::string BasePublisherSignal::Key(const std::string& figure, PublisherSignalType type) {
    // For Clicks and the banner type this gives counter__Clicks_signalBanner.
    return "counter__" + figure + "_signal" + TypeName(type);
}

// The signal type must be set first, because the keys read here are built from it.
void BasePublisherSignal::Init() {
    _impressionDepth = Engine::PlayerPrefs::GetInt(Key("ImpressionDepth", _signalType), 0);
    _clicks = Engine::PlayerPrefs::GetInt(Key("Clicks", _signalType), 0);
    _ctr = Engine::PlayerPrefs::GetFloat(Key("CTR", _signalType), 0.0f);
    const float average = Engine::PlayerPrefs::GetFloat(Key("AverageClearingPrice", _signalType), 0.0f);
    // The saved average comes back as a single sample. A saved 2.0 followed by a paid 4.0
    // therefore averages 3.0.
    if (average > 0.0f) _bidValues.push_back(average);
}

void BasePublisherSignal::SetImpressionDepth(int value) {
    _impressionDepth = value;
    Engine::PlayerPrefs::SetInt(Key("ImpressionDepth", _signalType), value);
    SaveStore();
}

void BasePublisherSignal::SetClicks(int value) {
    _clicks = value;
    Engine::PlayerPrefs::SetInt(Key("Clicks", _signalType), value);
    SaveStore();
}

// A percentage: 3 clicks on 200 impressions give 1.5, and more clicks than impressions are capped
// at 100. With impressions but no clicks the stored rate is returned; with no impressions the
// result is 0, whatever is stored.
double BasePublisherSignal::CTR() const {
    if (_impressionDepth <= 0) return 0.0;
    const double rate = static_cast<double>(_clicks) / _impressionDepth * 100.0;
    if (rate > 100.0) return 100.0;
    if (rate <= 0.0) return _ctr;
    return rate;
}

void BasePublisherSignal::SetCTR(double value) {
    _ctr = value;
    Engine::PlayerPrefs::SetFloat(Key("CTR", _signalType), static_cast<float>(value));
    SaveStore();
}

double BasePublisherSignal::AverageClearingPrice() const {
    if (_bidValues.empty()) return 0.0;
    double sum = 0.0;
    for (double value : _bidValues)
        sum += value;
    return sum / static_cast<double>(_bidValues.size());
}

// Writes the saved value but leaves _bidValues alone, which is why Load also calls AddBidValue.
void BasePublisherSignal::SetAverageClearingPrice(double value) {
    Engine::PlayerPrefs::SetFloat(Key("AverageClearingPrice", _signalType), static_cast<float>(value));
    SaveStore();
}

// An impression without revenue still adds to the depth but not to the average. Both are updated
// before Put, so the figures sent include this impression.
void BasePublisherSignal::OnPaidImpression(double revenue) {
    SetImpressionDepth(ImpressionDepth() + 1);
    if (revenue > 0.0) _bidValues.push_back(revenue);
    Put();
}

// Sends just the figures above zero. A banner with 12 impressions and 3 clicks, but no revenue or
// loads, sends i_dep_ban=12 and ctr_ban=25.
void BasePublisherSignal::Put() {
    const std::string suffix = PublisherSignalUtils::GetSuffix(_signalType);
    if (suffix.empty()) return;
    PublisherSignalMap signals;
    if (ImpressionDepth() > 0)
        signals.emplace_back("i_dep_" + suffix, static_cast<int32_t>(ImpressionDepth()));
    if (SessionDepth() > 0) signals.emplace_back("s_dep_" + suffix, static_cast<int32_t>(SessionDepth()));
    if (AverageClearingPrice() > 0.0) signals.emplace_back("abp_5_" + suffix, AverageClearingPrice());
    if (CTR() > 0.0) signals.emplace_back("ctr_" + suffix, CTR());
    if (signals.empty()) return;
    PublisherSignalUtils::LogDictionary(signals);
    PublisherSignalsSdk::PutPublisherSignals(signals);
}

void BannerPublisherSignal::Init() {
    SetSignalType(PublisherSignalType::Banner);
    BasePublisherSignal::Init();
    auto& events = MediationSdk::Banner();
    // Dispose removes these by position, so the order must stay loaded, revenue, clicked. Banners
    // count session depth by loads, whereas the full-screen formats count it by paid impressions.
    _tokens = {
        events.OnAdLoadedEvent.Add([this](const std::string&, const Info&) { ++_sessionDepth; }),
        events.OnAdRevenuePaidEvent.Add(
            [this](const std::string&, const Info& info) { OnPaidImpression(Revenue(info)); }),
        events.OnAdClickedEvent.Add([this](const std::string&, const Info&) { SetClicks(Clicks() + 1); }),
    };
}

void BannerPublisherSignal::Dispose() {
    // Makes Dispose harmless before Init and on a second call, when the list is empty.
    if (_tokens.size() != 3) return;
    auto& events = MediationSdk::Banner();
    events.OnAdLoadedEvent.Remove(_tokens[0]);
    events.OnAdRevenuePaidEvent.Remove(_tokens[1]);
    events.OnAdClickedEvent.Remove(_tokens[2]);
    _tokens.clear();
}

namespace {

// Expects the revenue token first and the click token second, as both full-screen signals store
// them.
void UnsubscribeFullScreen(Externals::MediationFullScreenEvents& events, std::vector<int>& tokens) {
    if (tokens.size() != 2) return;
    events.OnAdRevenuePaidEvent.Remove(tokens[0]);
    events.OnAdClickedEvent.Remove(tokens[1]);
    tokens.clear();
}

} // namespace

void InterstitialPublisherSignal::Init() {
    SetSignalType(PublisherSignalType::Interstitial);
    BasePublisherSignal::Init();
    _tokens = {
        MediationSdk::Interstitial().OnAdRevenuePaidEvent.Add([this](const std::string&, const Info& info) {
            // Raised before OnPaidImpression, whose Put sends the session depth; the other order
            // would send a count one too low.
            ++_sessionDepth;
            OnPaidImpression(Revenue(info));
        }),
        MediationSdk::Interstitial().OnAdClickedEvent.Add(
            [this](const std::string&, const Info&) { SetClicks(Clicks() + 1); }),
    };
}

void InterstitialPublisherSignal::Dispose() {
    UnsubscribeFullScreen(MediationSdk::Interstitial(), _tokens);
}

void RewardedPublisherSignal::Init() {
    SetSignalType(PublisherSignalType::Rewarded);
    BasePublisherSignal::Init();
    _tokens = {
        MediationSdk::Rewarded().OnAdRevenuePaidEvent.Add([this](const std::string&, const Info& info) {
            ++_sessionDepth;
            OnPaidImpression(Revenue(info));
        }),
        MediationSdk::Rewarded().OnAdClickedEvent.Add(
            [this](const std::string&, const Info&) { SetClicks(Clicks() + 1); }),
    };
}

void RewardedPublisherSignal::Dispose() {
    UnsubscribeFullScreen(MediationSdk::Rewarded(), _tokens);
}

// ---- handler

void InmobiHandler::Initialize() {
    TNMetaComponentT::Initialize();
    StartCoroutine(StartupRoutine());
}

Engine::Routine InmobiHandler::StartupRoutine() {
    auto endOfFrame = std::make_shared<const Engine::WaitForEndOfFrame>();
    co_yield endOfFrame;
    // The loader waits for this report, and the start-up for the loader: past the bound the report
    // goes out and the polling goes on.
    const float limit = _config ? _config->sdkWaitLimitInSec : 10.0f;
    // Clock and poll both use real time, so a changed game time scale does not stretch the limit.
    // With a 10 second limit the report goes out at the first poll at or after 10 seconds.
    const float started = Engine::Time::RealtimeSinceStartup();
    auto poll = std::make_shared<const Engine::WaitForSecondsRealtime>(0.5f);
    while (!PublisherSignalsSdk::IsInitialized()) {
        if (!_reported && Engine::Time::RealtimeSinceStartup() - started >= limit) {
            // Set before the report so that StartSignals, which may run later, does not report a
            // second time.
            _reported = true;
            PublisherSignalUtils::Log("The bidding SDK has not started; signals begin when it does");
            OnInitializationSuccess();
        }
        co_yield poll;
    }
    StartSignals();
}

void InmobiHandler::StartSignals() {
    HasConsent = UserCentricsController::GetConsentByVendorID(INMOBI_CONSENT_VENDOR_ID);
    bannerSignal = std::make_shared<BannerPublisherSignal>();
    interSignal = std::make_shared<InterstitialPublisherSignal>();
    rewardedSignal = std::make_shared<RewardedPublisherSignal>();
    // Plain pointers for looping; the three shared pointers above own the signals and must outlive
    // this list.
    signals = {bannerSignal.get(), interSignal.get(), rewardedSignal.get()};
    for (auto* signal : signals) {
        signal->Init();
        signal->hasConsent = HasConsent;
    }
    // Has to follow Init, because Load fills in only the figures that PlayerPrefs did not supply.
    Load();
    auto* consent = _userService ? _userService->UserCentrics() : nullptr;
    // The flag prevents a second subscription and tells OnDestroy whether there is one to remove.
    if (consent && !_subscribedToConsent) {
        consent->OnChanged += Engine::Event<>::Handler(this, &InmobiHandler::OnConsentChanged);
        _subscribedToConsent = true;
    }
    if (!_reported) {
        _reported = true;
        OnInitializationSuccess();
    }
}

void InmobiHandler::Load() {
    // Held in a local because Find returns pointers into it. Values restored from it are clamped
    // to zero or above.
    const auto stored = PublisherSignalsSdk::GetPublisherSignals();
    if (!stored || stored->empty()) return;
    for (auto* signal : signals) {
        const std::string suffix = PublisherSignalUtils::GetSuffix(signal->SignalType());
        if (signal->ImpressionDepth() <= 0) {
            if (const auto* value = Find(*stored, "i_dep_" + suffix))
                signal->SetImpressionDepth(std::max(0, static_cast<int>(AsDouble(*value).value_or(0.0))));
        }
        if (signal->AverageClearingPrice() <= 0.0) {
            if (const auto* value = Find(*stored, "abp_5_" + suffix)) {
                const double price = std::max(0.0, AsDouble(*value).value_or(0.0));
                signal->SetAverageClearingPrice(price);
                signal->AddBidValue(price);
            }
        }
        // Checked after the depth is restored, since CTR is 0 without impressions. With a stored
        // depth of 40, a stored rate of 2.5 and no clicks, CTR returns 2.5 from here on.
        if (signal->CTR() <= 0.0) {
            if (const auto* value = Find(*stored, "ctr_" + suffix))
                signal->SetCTR(std::max(0.0, AsDouble(*value).value_or(0.0)));
        }
    }
}

// Each signal holds its own copy of the flag, so a change has to be written to them one by one.
void InmobiHandler::OnConsentChanged() {
    HasConsent = UserCentricsController::GetConsentByVendorID(INMOBI_CONSENT_VENDOR_ID);
    for (auto* signal : signals)
        signal->hasConsent = HasConsent;
}

void InmobiHandler::OnDestroy() {
    auto* consent = _userService ? _userService->UserCentrics() : nullptr;
    // The handler must name the same object and method as the one added in StartSignals for the
    // removal to match.
    if (consent && _subscribedToConsent)
        consent->OnChanged -= Engine::Event<>::Handler(this, &InmobiHandler::OnConsentChanged);
    _subscribedToConsent = false;
    // Removes the mediation listeners while the signals still exist. If the handler goes before
    // StartSignals has run, the list is empty and nothing happens.
    for (auto* signal : signals)
        if (signal) signal->Dispose();
    signals.clear();
    TNMetaComponentT::OnDestroy();
}

} // namespace TessorinSDK
