/*
 * Offers the player coins for a rewarded video after inactivity, in mid session or at the end of a
 * session. The RewardBonus asset is the entry point and forwards to the live RewardBonusHandler,
 * answering with failure when there is none. The handler decides when an offer is due, from the
 * stored last session time or from interstitial counters, asks the platform for the offer's status
 * and opens a popup with the coins and placement. Claims and dismissals go back to the platform
 * through ClaimOffer and DismissOffer. Platform calls are awaited with a time limit, so code after
 * a wait must allow for a handler destroyed meanwhile.
 */
#include "meta/RewardBonus.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <map>

#include "Engine/Clock.h"
#include "Engine/PlayerPrefs.h"
#include "ads/AdService.h"
#include "api/APIService.h"
#include "core/analytics/Analytics.h"
#include "core/push/PushController.h"
#include "core/root/TessorinMeta.h"
#include "core/ui/UIGameEvent.h"
#include "kit/core/TimeSpans.h"
#include "meta/RewardBonusPanelData.h"
#include "meta/numbers/NumberCulture.h"
#include "tessorin/gameapi/EnumText.h"
#include "tessorin/gameapi/game-offer.pb.h"

namespace TessorinSDK {

namespace offers = tessorin::gameapi::offers;

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

std::string Name(InterNames placement) {
    switch (placement) {
    case InterNames::OTHER:
        return "OTHER";
    case InterNames::EARLY:
        return "EARLY";
    case InterNames::STANDARD:
        return "STANDARD";
    case InterNames::MIDGAME:
        return "MIDGAME";
    }
    // A value outside the named ones, such as one cast from an integer, is shown as its number.
    return std::to_string(static_cast<int>(placement));
}

using OfferStatus = APIService::RewardBonusOfferStatus;

// Session times are written and compared on this local clock, while notification times use UtcNow;
// mixing the two would shift results by the zone's offset.
RewardBonusHandler::TimePoint LocalNow() {
    return Engine::Clock::Current().Now();
}

// Keeps the fraction: 90 seconds give 1.5.
double MinutesSince(RewardBonusHandler::TimePoint then) {
    return std::chrono::duration<double, std::ratio<60>>(LocalNow() - then).count();
}

// Which configuration a popup accepts: the inactivity popup takes InactivityRewardedVideo, the mid
// and end session popups RewardedVideo. An offer of the other kind gives no placement and is
// therefore not shown.
enum class ConfigKind { RewardedVideo, InactivityRewardedVideo };

// The placement of the offer's configuration of the expected kind; empty when it has another.
std::string PlacementOf(const OfferStatus& status, ConfigKind kind) {
    if (!status.RewardedOffer) return "";
    const offers::UserOffer& offer = *status.RewardedOffer;
    if (kind == ConfigKind::InactivityRewardedVideo)
        return offer.has_inactivity_rewarded_video_offer_configuration()
                   ? offer.inactivity_rewarded_video_offer_configuration().placement_id()
                   : "";
    return offer.has_rewarded_video_offer_configuration()
               ? offer.rewarded_video_offer_configuration().placement_id()
               : "";
}

// Hands the task's answer on; a failed task answers none.
template <class T>
Engine::Task<> Forward(Engine::Task<T> task, Engine::TaskCompletionSource<std::optional<T>> outcome) {
    // Nobody awaits this coroutine, so an exception must end here. If it escaped, the outcome
    // would stay unset and the waiter would depend on the deadline alone, or wait forever without
    // one.
    std::optional<T> value;
    try {
        value = co_await task;
    } catch (const std::exception& e) {
        TessorinMeta::Log(std::string("[RewardBonus] Platform call failed: ") + e.what(), "warning");
    } catch (...) {
        TessorinMeta::Log("[RewardBonus] Platform call failed", "warning");
    }
    // Has no effect when the deadline has already answered; a late platform answer is dropped.
    outcome.TrySetResult(std::move(value));
}

template <class T>
Engine::Routine Deadline(Engine::TaskCompletionSource<std::optional<T>> outcome, float seconds) {
    const auto bound = std::make_shared<const Engine::WaitForSecondsRealtime>(seconds);
    co_yield bound;
    // TrySetResult is false when the answer came first, so the warning appears just for a real
    // timeout. The wait itself runs to its end in both cases.
    if (outcome.TrySetResult(std::nullopt))
        TessorinMeta::Log("[RewardBonus] No platform answer within the wait; going on without it", "warning");
}

// The task's answer, or none when it failed or the platform took longer than `seconds` of real
// time; the bound runs on `runner` (without one, or with 0 or less, only the task's own end counts).
template <class T>
Engine::Task<std::optional<T>> Bounded(Engine::Task<T> task, float seconds, Engine::Behaviour* runner) {
    Engine::TaskCompletionSource<std::optional<T>> outcome;
    // Started without being awaited, so that the task and the deadline race to fill the same
    // outcome; the first one wins.
    Forward(task, outcome);
    // An inactive or disabled runner gets no deadline either, and the wait then lasts as long as
    // the task.
    if (seconds > 0.0f && runner && runner->IsActiveAndEnabled())
        runner->StartCoroutine(Deadline(outcome, seconds));
    Engine::Task<std::optional<T>> first = outcome.GetTask();
    std::optional<T> value = co_await first;
    co_return value;
}

using SessionCheck = Engine::Task<> (RewardBonusHandler::*)(std::shared_ptr<RewardBonusEventData>);

// A session check answers through the request's callbacks; without a live handler it fails at once.
void CheckSession(RewardBonusHandler* live, SessionCheck check, RewardBonusEventType type,
                  std::function<void()> onSuccess, std::function<void()> onFail) {
    if (!live) {
        if (onFail) onFail();
        return;
    }
    auto request = std::make_shared<RewardBonusEventData>();
    request->eventType = type;
    request->onSuccess = std::move(onSuccess);
    // The failure callback travels as onCancel. CheckSessionsBonus calls it when no popup opens
    // and otherwise hands it to the popup as its cancel callback, so the caller hears both endings
    // in the same place.
    request->onCancel = std::move(onFail);
    (live->*check)(request);
}

} // namespace

// Null when no handler is set and also when it is of another type. The forwarding methods below
// rely on this single check.
RewardBonusHandler* RewardBonus::GetHandler() const {
    return dynamic_cast<RewardBonusHandler*>(handler.Get());
}

void RewardBonus::DeclareFields(Engine::FieldRegistry& fields) {
    // The strings are the names the values are stored under, so renaming one separates the field
    // from data saved with the old name.
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("inactivityBonusEnabled", inactivityBonusEnabled)
        .Field("endGameBonusEnabled", endGameBonusEnabled)
        .Field("midGameBonusEnabled", midGameBonusEnabled)
        .Field("midGameReplaceNthInter", midGameReplaceNthInter)
        .Field("endGameReplaceNthInter", endGameReplaceNthInter)
        .Field("midGamePopupHeadline", midGamePopupHeadline)
        .Field("midGamePopupBody", midGamePopupBody)
        .Field("midGamePopupCoinCounter", midGamePopupCoinCounter)
        .Field("midGamePopupCloseDelay", midGamePopupCloseDelay)
        .Field("midGameExpirityTimerEnabled", midGameExpirityTimerEnabled)
        .Field("midGameExpirityTime", midGameExpirityTime)
        .Field("inactivityDelay", inactivityDelay)
        .Field("inactivityDelay2", inactivityDelay2)
        .Field("inactivityDelay3", inactivityDelay3)
        .Field("inactivityPushText", inactivityPushText)
        .Field("inactivityPopupHeadline", inactivityPopupHeadline)
        .Field("inactivityPopupBody", inactivityPopupBody)
        .Field("inactivityPopupCoinCounter", inactivityPopupCoinCounter)
        .Field("statusWaitSeconds", statusWaitSeconds);
}

void RewardBonus::SetMidGameBonusRequiredInter(InterNames placement) {
    if (RewardBonusHandler* live = GetHandler()) live->SetMidGameBonusRequiredInter(placement);
}

// Reports true when the video was watched and the platform confirmed the claim. A cancelled video,
// a timeout or a missing handler all give false.
void RewardBonus::Claim(RewardBonusEventType eventType, offers::OfferType type,
                        std::function<void(bool)> onComplete, const std::string& placementId,
                        int coinAmount) {
    RewardBonusHandler* live = GetHandler();
    if (!live) {
        if (onComplete) onComplete(false);
        return;
    }
    auto request = std::make_shared<RewardBonusEventData>();
    request->eventType = eventType;
    // Used for the log line of the claim; the platform call gets the offer type, not this amount.
    request->coinsAmount = coinAmount;
    request->placementId = placementId;
    // The completion callback takes no argument, so the result travels in the request: ClaimOffer
    // writes isSuccess before it calls back. The captured pointer keeps the request alive until
    // then.
    live->ClaimOffer(
        request,
        [request, onComplete = std::move(onComplete)] {
            if (onComplete) onComplete(request->isSuccess);
        },
        type);
}

// Reports whether the platform confirmed the dismissal; no answer in time counts as false.
void RewardBonus::Dismiss(RewardBonusEventType eventType, offers::OfferType type,
                          std::function<void(bool)> onComplete) {
    RewardBonusHandler* live = GetHandler();
    if (!live) {
        if (onComplete) onComplete(false);
        return;
    }
    auto request = std::make_shared<RewardBonusEventData>();
    request->eventType = eventType;
    live->DismissOffer(
        request,
        [request, onComplete = std::move(onComplete)] {
            if (onComplete) onComplete(request->isSuccess);
        },
        type);
}

void RewardBonus::ClaimInactivityOffer(std::function<void(bool)> onComplete, const std::string& placementId,
                                       int coinAmount) {
    Claim(RewardBonusEventType::ClaimInactivityBonus, offers::INACTIVITY_REWARDED_VIDEO,
          std::move(onComplete), placementId, coinAmount);
}

void RewardBonus::ClaimMidSessionsOffer(std::function<void(bool)> onComplete, const std::string& placementId,
                                        int coinAmount) {
    Claim(RewardBonusEventType::ClaimMidSessionsBonus, offers::REWARDED_VIDEO, std::move(onComplete),
          placementId, coinAmount);
}

// Mid and end session claims share the offer type REWARDED_VIDEO, so the platform call is the same
// for both and only the event type tells them apart.
void RewardBonus::ClaimEndSessionsOffer(std::function<void(bool)> onComplete, const std::string& placementId,
                                        int coinAmount) {
    Claim(RewardBonusEventType::ClaimEndSessionBonus, offers::REWARDED_VIDEO, std::move(onComplete),
          placementId, coinAmount);
}

// The inactivity type also makes DismissOffer restart the inactivity time, whether or not the
// platform confirms.
void RewardBonus::DismissInactivityOffer(std::function<void(bool)> onComplete) {
    Dismiss(RewardBonusEventType::DismissInactivityBonus, offers::INACTIVITY_REWARDED_VIDEO,
            std::move(onComplete));
}

void RewardBonus::DismissMidSessionOffer(std::function<void(bool)> onComplete) {
    Dismiss(RewardBonusEventType::DismissMidSessionBonus, offers::REWARDED_VIDEO, std::move(onComplete));
}

void RewardBonus::DismissEndSessionOffer(std::function<void(bool)> onComplete) {
    Dismiss(RewardBonusEventType::DismissEndSessionBonus, offers::REWARDED_VIDEO, std::move(onComplete));
}

void RewardBonus::CheckInactivityOffer(std::function<void(bool)> onComplete) {
    RewardBonusHandler* live = GetHandler();
    if (!live) {
        if (onComplete) onComplete(false);
        return;
    }
    auto request = std::make_shared<RewardBonusEventData>();
    request->eventType = RewardBonusEventType::CheckInactivityBonus;
    live->CheckInactivityOffer(request, std::move(onComplete));
}

void RewardBonus::CheckMidSessionsOffer(std::function<void()> onSuccess, std::function<void()> onFail) {
    CheckSession(GetHandler(), &RewardBonusHandler::CheckMidSessionsBonus,
                 RewardBonusEventType::CheckMidSessionsBonus, std::move(onSuccess), std::move(onFail));
}

void RewardBonus::CheckEndSessionsOffer(std::function<void()> onSuccess, std::function<void()> onFail) {
    CheckSession(GetHandler(), &RewardBonusHandler::CheckEndSessionsBonus,
                 RewardBonusEventType::CheckEndSessionBonus, std::move(onSuccess), std::move(onFail));
}

void RewardBonus::ScheduleInactivityNotifications() {
    RewardBonusHandler* live = GetHandler();
    if (!live) return;
    TessorinMeta::Log("[RewardBonus] ScheduleInactivityNotifications");
    live->ScheduleInactivityNotifications();
}

void RewardBonus::IncreaseEndGameIntersCounter(int amount) {
    if (RewardBonusHandler* live = GetHandler()) live->IncreaseEndGameIntersCounter(amount);
}

void RewardBonus::IncreaseMidGameIntersCounter(int amount) {
    if (RewardBonusHandler* live = GetHandler()) live->IncreaseMidGameIntersCounter(amount);
}

// False means that nothing was started and neither callback will be called. True means that the
// offer check is under way, not that a popup is open.
bool RewardBonus::TryShowEndGameRewardOffer(std::function<void()> successCallback,
                                            std::function<void()> failCallback) {
    RewardBonusHandler* live = GetHandler();
    return live && live->TryShowEndGameRewardOffer(std::move(successCallback), std::move(failCallback));
}

bool RewardBonus::TryShowMidGameBonusOffer(std::function<void()> successCallback,
                                           std::function<void()> failCallback) {
    RewardBonusHandler* live = GetHandler();
    return live && live->TryShowMidGameBonusOffer(std::move(successCallback), std::move(failCallback));
}

// Gives a usable configuration even when no asset is assigned: a default instance is made on first
// need and kept, so returned references stay valid across calls.
const RewardBonus& RewardBonusHandler::Config() const {
    if (_config) return *_config;
    if (!_defaults) _defaults = Engine::ScriptableObject::CreateInstance<RewardBonus>();
    return *_defaults;
}

// Registering and unregistering both build the action here, so they name the same object and
// method and the second can find what the first added.
Engine::Action RewardBonusHandler::ScheduleCallback() {
    return Engine::Action(this, &RewardBonusHandler::ScheduleNotifications);
}

void RewardBonusHandler::Initialize() {
    // A first run starts with no inactivity. Without the stored time, GetLastSessionTime would
    // answer with the current time at each read and the delay could not pass.
    if (!Engine::PlayerPrefs::HasKey(LastSessionTimeKey)) SetLastSessionTime(LocalNow());
    const RewardBonus& config = Config();
    // Only reports that the delay has passed; the offer itself is looked up by the routine started
    // next.
    if (config.inactivityBonusEnabled && IsInactivityElapsed() && _analytics)
        LogEligibility(MinutesSince(GetLastSessionTime()));
    if (config.inactivityBonusEnabled) StartCoroutine(InactivityRoutine());
    // Registered even when the inactivity bonus is off, since ScheduleNotifications reads that
    // switch itself each time it runs.
    PushController::RegisterScheduleCallback(ScheduleCallback());
    OnInitializationSuccess();
}

// Covers a player who comes back after the delay passed in the background. Focus events before
// initialization are ignored because Initialize starts its own routine.
void RewardBonusHandler::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus || !IsInitialized() || !Config().inactivityBonusEnabled) return;
    if (IsInactivityElapsed()) StartCoroutine(InactivityRoutine());
}

void RewardBonusHandler::OnDestroy() {
    // The controller would otherwise keep an action that points to a destroyed handler.
    PushController::UnregisterScheduleCallback(ScheduleCallback());
    TNMetaComponentT::OnDestroy();
}

// _analytics must be set; Initialize checks it before calling.
void RewardBonusHandler::LogEligibility(double minutesInactive) {
    // The hosted service gets text in the device's number format, the platform a number.
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", minutesInactive);
    std::string value = text;
    // With a comma as the device's separator, 90.5 minutes go out as "90,5". The check covers a C
    // locale that writes no dot in the first place.
    if (auto dot = value.find('.'); dot != std::string::npos)
        value.replace(dot, 1, VereRider::NumberCulture::Current().numberDecimalSeparator);
    _analytics->LogEvent(EligibleEvent,
                         HostedEventData{std::map<std::string, std::string>{{"minutes_inactive", value}}},
                         false);
    // The platform gets the unrounded number, so the two events can differ after the first
    // decimal.
    _analytics->LogEvent(EligibleEvent, PlatformEventData{{"minutes_inactive", minutesInactive}}, false);
}

// The delay is in minutes and must be exceeded, not just reached: with 60 and a last session at
// 10:00:00, 11:00:00 is still too early. A missing stored time reads as the current one, so a
// positive delay has not passed.
bool RewardBonusHandler::IsInactivityElapsed() {
    return LocalNow() > GetLastSessionTime() + std::chrono::minutes(Config().inactivityDelay);
}

Engine::Routine RewardBonusHandler::InactivityRoutine() {
    const auto pause = std::make_shared<const Engine::WaitForSeconds>(kInactivityTestSeconds);
    // Runs at most kInactivityTests checks, counting down to 0 in the log; a value of 3 would log
    // 2, 1 and 0. The pause also follows the last check, after which the routine ends.
    for (int counter = kInactivityTests - 1;; --counter) {
        const bool elapsed = IsInactivityElapsed();
        TessorinMeta::Log("[RewardBonus] Inactivity check " + std::to_string(counter) + " elapsed: " +
                          TrueFalse(elapsed) + " last session: " + FormatSessionTime(GetLastSessionTime()));
        // Both ad types must be allowed. This can change while the game runs, which is what the
        // repeated checks wait for.
        if (elapsed && _adService && _adService->IsAdsAllowed(AdType::Rewarded) &&
            _adService->IsAdsAllowed(AdType::Interstitial)) {
            // The answer can arrive after the handler is destroyed, so the callback holds a
            // reference that it tests instead of the bare pointer.
            Engine::Ref<RewardBonusHandler> self(this);
            auto done = [self](bool found) {
                if (RewardBonusHandler* live = self.Get()) live->OnInactivityCheckFinished(found);
            };
            // An assigned asset, _RewardBonus before _config, passes the check to its live
            // handler; without an asset this handler does it directly, on the default
            // configuration.
            if (RewardBonus* asset = _RewardBonus ? _RewardBonus.get() : _config)
                asset->CheckInactivityOffer(done);
            else
                CheckInactivityOffer(std::make_shared<RewardBonusEventData>(), done);
            // One started check ends the routine, whatever it finds; the next one needs a new
            // start, such as a return of focus.
            co_return;
        }
        co_yield pause;
        if (counter == 0) co_return;
    }
}

void RewardBonusHandler::OnInactivityCheckFinished(bool found) {
    TessorinMeta::Log(std::string("[RewardBonus] Reward bonus check finished ") + TrueFalse(found));
    // Set before rescheduling because ScheduleNotifications, the callback registered with the
    // controller, plans nothing for inactivity while this is false.
    _hasInactivityOffer = found;
    if (found) PushController::RescheduleNotifications();
}

void RewardBonusHandler::ScheduleInactivityNotifications() {
    TessorinMeta::Log("[RewardBonus] ScheduleInactivityNotifications");
    if (!Config().inactivityBonusEnabled || !_hasInactivityOffer) return;
    TessorinMeta::Log("[RewardBonus] Rescheduling notifications");
    PushController::RescheduleNotifications();
}

// The action registered with PushController. It relies on the result of the last finished
// inactivity check and does not ask the platform itself.
void RewardBonusHandler::ScheduleNotifications() {
    TessorinMeta::Log("[RewardBonus] ScheduleNotifications");
    const RewardBonus& config = Config();
    if (config.inactivityBonusEnabled && _hasInactivityOffer) {
        TessorinMeta::Log("[RewardBonus] ScheduleNotifications - hasInactivityOffer");
        // Fire times are instants: the device shows each at its moment whatever the zone.
        const auto now = Engine::Clock::Current().UtcNow();
        // All delays count from the same moment, not from one another. Delays of 60, 180 and 0
        // minutes schedule notifications one and three hours from now and leave out the third.
        auto schedule = [&](int minutes) {
            PushController::ScheduleNotification(now + std::chrono::minutes(minutes), NotificationTitle,
                                                 config.inactivityPushText);
        };
        // The first one is due when the offer is: 0 or less still schedules it, at once.
        schedule(config.inactivityDelay);
        if (config.inactivityDelay2 > 0) {
            TessorinMeta::Log("[RewardBonus] ScheduleNotifications - hasInactivityOffer - delay2");
            schedule(config.inactivityDelay2);
        }
        if (config.inactivityDelay3 > 0) {
            TessorinMeta::Log("[RewardBonus] ScheduleNotifications - hasInactivityOffer - delay3");
            schedule(config.inactivityDelay3);
        }
    }
    TessorinMeta::Log(std::string("[RewardBonus] SetLastSessionTime - hasInactivityOffer: ") +
                      TrueFalse(_hasInactivityOffer));
    // With a delay of 60 minutes, scheduling at 12:00:00 stores 11:59:50. The first notification
    // is due at 13:00:00, when the delay has been over for ten seconds, so a player who returns on
    // it passes the inactivity check. Without an offer the stored time stays as it is.
    if (_hasInactivityOffer) SetLastSessionTime(LocalNow() - std::chrono::seconds(10));
}

RewardBonusHandler::TimePoint RewardBonusHandler::GetLastSessionTime() {
    const std::string text = Engine::PlayerPrefs::GetString(LastSessionTimeKey);
    // The current time is returned but not stored, so reading has no lasting effect.
    if (text.empty()) return LocalNow();
    if (std::optional<TimePoint> parsed = ParseSessionTime(text)) return *parsed;
    TessorinMeta::Log("[RewardBonus] Error parsing last session time: String '" + text +
                          "' was not recognized as a valid DateTime.",
                      "error");
    // Dropping the unreadable text keeps the error from coming back at each read, and lets the
    // next Initialize store a fresh time.
    Engine::PlayerPrefs::DeleteKey(LastSessionTimeKey);
    return LocalNow();
}

void RewardBonusHandler::SetLastSessionTime(TimePoint local) {
    Engine::PlayerPrefs::SetString(LastSessionTimeKey, FormatSessionTime(local));
    // Written out at once, so the time survives if the process is killed in the background.
    Engine::PlayerPrefs::Save();
}

// The time point already holds local wall time, so gmtime_r is used to split it into fields
// without another zone shift; localtime_r would add the offset a second time. Parts of a second
// are cut, so 10:15:30.9 is stored as 10:15:30. The month-first form must stay readable for
// ParseSessionTime.
std::string RewardBonusHandler::FormatSessionTime(TimePoint local) {
    const std::time_t seconds =
        static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(local.time_since_epoch()).count());
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32] = {};
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &parts);
    return text;
}

std::optional<RewardBonusHandler::TimePoint> RewardBonusHandler::ParseSessionTime(const std::string& text) {
    // The invariant culture's forms; a text without a zone is the wall time it states.
    std::optional<Engine::Clock::TimePoint> parsed = FelsorSDK::Time::TimeUtils::ParseDateTime(text);
    // No value makes GetLastSessionTime discard the stored text.
    if (!parsed) return std::nullopt;
    return *parsed;
}

void RewardBonusHandler::OpenPanel(std::shared_ptr<UIPanelData> data) {
    // The data must not be null: without a panel channel its name is read for the log.
    if (_UIEvent)
        _UIEvent->OpenPanel(std::move(data));
    else
        TessorinMeta::Log("[RewardBonus] No panel channel: " + data->panelName + " not opened", "warning");
}

// Asks for the inactivity offer and opens its popup when there is one to show. The texts are
// copied before the wait, so the configuration is not read after it.
Engine::Task<> RewardBonusHandler::CheckInactivityOffer(std::shared_ptr<RewardBonusEventData> request,
                                                        std::function<void(bool)> onComplete) {
    const RewardBonus& config = Config();
    auto data = std::make_shared<UIPopupInactivityBonusPanelData>();
    data->title = config.inactivityPopupHeadline;
    data->body = config.inactivityPopupBody;
    data->coinCounter = config.inactivityPopupCoinCounter;
    // Starts at 0 and gets the offer's coins once the status is known.
    data->coinAmount = std::make_shared<ReactiveProperty<float>>(0.0f);
    // This object may be destroyed during the wait below, so the code after it goes through this
    // reference and not through members.
    Engine::Ref<RewardBonusHandler> self(this);
    // Without the API service there is no offer, as the service answers before it has a client.
    std::optional<OfferStatus> status = OfferStatus{};
    if (std::shared_ptr<APIService> api = _apiService) {
        // The optional separates two cases: no value means that the call failed or timed out, a
        // value means that the platform did answer, even if there is no offer.
        Engine::Task<std::optional<OfferStatus>> answer =
            Bounded(api->GetInactivityRewardOfferStatus(), config.statusWaitSeconds, this);
        status = co_await answer;
    }
    RewardBonusHandler* live = self.Get();
    // Another popup is already up: nothing is opened and onComplete is not called, so
    // _hasInactivityOffer keeps its earlier value.
    if (live && live->IsPopupOpened) co_return;
    const std::string placement = status ? PlacementOf(*status, ConfigKind::InactivityRewardedVideo) : "";
    const bool shouldShow = status && status->ShouldShow && !placement.empty();
    // A missing answer and an offer without an inactivity placement both count as failures;
    // ShouldShow being false is the normal case of no offer.
    if (!status || (status->ShouldShow && placement.empty())) {
        TessorinMeta::Log("[RewardBonus] Inactivity offer status failed", "warning");
    } else if (shouldShow) {
        // The offer is present here, because a non-empty placement can only have been read from
        // it.
        data->coinAmount->SetValue(static_cast<float>(status->RewardedOffer->coins_to_earn()));
        data->PlacementId = placement;
        if (live) live->OpenPanel(data);
    } else {
        TessorinMeta::Log("[RewardBonus] Inactivity Offers unavailable");
    }
    request->isSuccess = shouldShow;
    if (onComplete) onComplete(shouldShow);
}

Engine::Task<> RewardBonusHandler::CheckMidSessionsBonus(std::shared_ptr<RewardBonusEventData> request) {
    return CheckSessionsBonus(std::move(request), true);
}

Engine::Task<> RewardBonusHandler::CheckEndSessionsBonus(std::shared_ptr<RewardBonusEventData> request) {
    return CheckSessionsBonus(std::move(request), false);
}

// Ends in one of two ways: it opens the popup, which then carries both callbacks, or it calls
// onCancel itself. It does not call onSuccess; that is left to the popup.
Engine::Task<> RewardBonusHandler::CheckSessionsBonus(std::shared_ptr<RewardBonusEventData> request,
                                                      bool isMidSession) {
    if (isMidSession) TessorinMeta::Log("[RewardBonus] CheckMidSessionsBonus");
    const RewardBonus& config = Config();
    auto data = std::make_shared<UIPopupMidEndSessionsBonusPanelData>();
    data->isMidSession = isMidSession;
    // Both kinds of popup use the midGame texts and close delay; isMidSession is what
    // distinguishes them.
    data->title = config.midGamePopupHeadline;
    data->body = config.midGamePopupBody;
    data->coinCounter = config.midGamePopupCoinCounter;
    data->closeDelay = config.midGamePopupCloseDelay;
    data->coinAmount = std::make_shared<ReactiveProperty<float>>(0.0f);
    data->OnCancelCallback = request->onCancel;
    data->OnSuccessCallback = request->onSuccess;
    Engine::Ref<RewardBonusHandler> self(this);
    // Without the API service there is no offer, as the service answers before it has a client.
    std::optional<OfferStatus> status = OfferStatus{};
    if (std::shared_ptr<APIService> api = _apiService) {
        // The flag picks the status call; the handling of the answer is the same for both.
        Engine::Task<std::optional<OfferStatus>> answer =
            Bounded(isMidSession ? api->GetMidRewardOfferStatus() : api->GetEndRewardOfferStatus(),
                    config.statusWaitSeconds, this);
        status = co_await answer;
    }
    if (isMidSession && status)
        TessorinMeta::Log(
            std::string("[RewardBonus] CheckMidSessionsBonus - midSessionBonusResponse.ShouldShow: ") +
            TrueFalse(status->ShouldShow));
    const std::string placement = status ? PlacementOf(*status, ConfigKind::RewardedVideo) : "";
    RewardBonusHandler* live = self.Get();
    // The non-empty placement also proves that the offer exists. If the handler was destroyed
    // during the wait, the code falls through to onCancel, so the caller still gets an answer.
    if (status && status->ShouldShow && !placement.empty() && live) {
        data->coinAmount->SetValue(static_cast<float>(status->RewardedOffer->coins_to_earn()));
        data->PlacementId = placement;
        live->OpenPanel(data);
        co_return;
    }
    // ShouldShow still being true here means that an offer came but could not be shown, which is
    // logged as a failure and not as "unavailable".
    if (!status || status->ShouldShow)
        TessorinMeta::Log(std::string("[RewardBonus] ") + (isMidSession ? "Mid" : "End") +
                              " Session offer status failed",
                          "warning");
    else
        TessorinMeta::Log(std::string("[RewardBonus] ") + (isMidSession ? "Mid" : "End") +
                          " Session Offers unavailable");
    if (request->onCancel) request->onCancel();
}

void RewardBonusHandler::ShowMidGameBonus(std::function<void()> onSuccess, std::function<void()> onFail) {
    // Cleared for each attempt, even when the bonus is off or no offer turns up, so the count
    // towards the next one starts again from zero.
    _midGameIntersCounter = 0;
    if (!Config().midGameBonusEnabled) {
        TessorinMeta::Log("[RewardBonus] Mid Game Bonus not enabled");
        if (onFail) onFail();
        return;
    }
    auto request = std::make_shared<RewardBonusEventData>();
    request->eventType = RewardBonusEventType::CheckMidSessionsBonus;
    request->onSuccess = std::move(onSuccess);
    request->onCancel = std::move(onFail);
    // Not awaited: the method returns while the platform is being asked, and the outcome arrives
    // through the callbacks.
    CheckMidSessionsBonus(request);
}

void RewardBonusHandler::ShowEndGameBonus(std::function<void()> onSuccess, std::function<void()> onFail) {
    // As in the mid game case, the attempt itself uses up the count, not the opening of a popup.
    _endGameIntersCounter = 0;
    if (!Config().endGameBonusEnabled) {
        if (onFail) onFail();
        return;
    }
    auto request = std::make_shared<RewardBonusEventData>();
    request->eventType = RewardBonusEventType::CheckEndSessionBonus;
    request->onSuccess = std::move(onSuccess);
    request->onCancel = std::move(onFail);
    CheckEndSessionsBonus(request);
}

void RewardBonusHandler::SetMidGameBonusRequiredInter(InterNames placement) {
    switch (placement) {
    case InterNames::EARLY:
    case InterNames::STANDARD:
    case InterNames::MIDGAME:
        _midGameInterToCheck = placement;
        return;
    // OTHER and unknown values are refused, and the placement chosen before stays in force.
    default:
        TessorinMeta::Log(
            "[RewardBonus] SetMidGameBonusRequiredInter: unsupported interstitial type to check: " +
                Name(placement),
            "error");
    }
}

// The bonus takes the place of the Nth interstitial, so N - 1 must have been counted: with
// endGameReplaceNthInter at 3, a counter of 2 is enough. A value of 1 or less asks for no earlier
// interstitial.
bool RewardBonusHandler::IsEndGameBonusAvailable() const {
    return _adService && _adService->IsRewardedReady() &&
           _endGameIntersCounter >= Config().endGameReplaceNthInter - 1 && Config().endGameBonusEnabled;
}

// Stands in for an interstitial, so the chosen placement must be able to show one now, and a
// rewarded video must be ready to show too. The conditions are worked out first and combined at
// the end, so the log line gives each of them even when the bonus is off.
bool RewardBonusHandler::IsMidGameBonusAvailable() const {
    auto* manager = _adService ? _adService->AdNetworksManager() : nullptr;
    const bool enabled = Config().midGameBonusEnabled;
    const bool interstitial = manager && manager->IsCanShowInterstitial(_midGameInterToCheck);
    const bool rewarded = manager && manager->IsCanShowRewarded();
    // With midGameReplaceNthInter at 4 this is 3: three counted interstitials, and the fourth may
    // be replaced.
    const int needed = Config().midGameReplaceNthInter - 1;
    TessorinMeta::Log(std::string("[RewardBonus] IsMidGameBonusAvailable: _config.midGameBonusEnabled: ") +
                      TrueFalse(enabled) + " interstitialChecked: " + Name(_midGameInterToCheck) +
                      " isCanShowInterstitial: " + TrueFalse(interstitial) + " " + TrueFalse(rewarded) +
                      " gameCounter: " + std::to_string(_midGameIntersCounter) +
                      " configNeeded: " + std::to_string(needed));
    return enabled && interstitial && rewarded && _midGameIntersCounter >= needed;
}

// Plays the rewarded video, then claims the offer if it was watched or dismisses it if not. The
// caller's result is true only for a confirmed claim.
Engine::Task<> RewardBonusHandler::ClaimOffer(std::shared_ptr<RewardBonusEventData> request,
                                              std::function<void()> onComplete, offers::OfferType type) {
    const std::string typeName = tessorin::gameapi::EnumMemberText(type);
    // The service and the wait are copied up front because the handler may be gone by the time the
    // video ends.
    std::shared_ptr<APIService> api = _apiService;
    const float waitSeconds = Config().statusWaitSeconds;
    Engine::Ref<RewardBonusHandler> self(this);
    bool result = false;
    bool watched = false;
    if (_adService) {
        // The video has no time limit, unlike the platform calls, since its length is up to the ad
        // and the player.
        Engine::Task<bool> video = _adService->ShowRewarded(request->placementId);
        try {
            watched = co_await video;
        } catch (const std::exception& e) {
            // A video that fails with an exception counts as not watched, so the offer is
            // dismissed below.
            TessorinMeta::Log(std::string("[RewardBonus] Rewarded video failed: ") + e.what(), "warning");
        }
    }
    if (watched) {
        TessorinMeta::Log("[RewardBonus] Claimed " + typeName + " Offer " +
                          std::to_string(request->coinsAmount));
        if (api) {
            // The handler is looked up again after the video; if it is gone, the claim runs
            // without a deadline. A failed call or a timeout counts as not claimed.
            Engine::Task<std::optional<bool>> claimed =
                Bounded(api->ClaimRewardOffer(type, true), waitSeconds, self.Get());
            result = (co_await claimed).value_or(false);
        }
        TessorinMeta::Log("[RewardBonus] " + typeName + " Offer consumed: " + TrueFalse(result));
    } else {
        TessorinMeta::Log("[RewardBonus] " + typeName + " Offer is cancelled");
        // Logged only: a successful dismissal does not turn the request into a success.
        bool dismissed = false;
        if (api) {
            Engine::Task<std::optional<bool>> answer =
                Bounded(api->DismissRewardOffer(type), waitSeconds, self.Get());
            dismissed = (co_await answer).value_or(false);
        }
        TessorinMeta::Log("[RewardBonus] " + typeName + " Offer dismissed: " + TrueFalse(dismissed));
    }
    // Must come before onComplete, since the callback made by RewardBonus::Claim reads it.
    request->isSuccess = result;
    if (onComplete) onComplete();
    // A cancelled video or a failed claim restarts the inactivity delay as well, so the same offer
    // does not come back at once.
    if (type == offers::INACTIVITY_REWARDED_VIDEO) RewardBonusHandler::SetLastSessionTime(LocalNow());
}

Engine::Task<> RewardBonusHandler::DismissOffer(std::shared_ptr<RewardBonusEventData> request,
                                                std::function<void()> onComplete, offers::OfferType type) {
    const std::string typeName = tessorin::gameapi::EnumMemberText(type);
    std::shared_ptr<APIService> api = _apiService;
    bool dismissed = false;
    if (api) {
        // Members are read before the wait and not after it, because the handler may be destroyed
        // meanwhile.
        Engine::Task<std::optional<bool>> answer =
            Bounded(api->DismissRewardOffer(type), Config().statusWaitSeconds, this);
        dismissed = (co_await answer).value_or(false);
    }
    TessorinMeta::Log("[RewardBonus] " + typeName + " Offer dismissed: " + TrueFalse(dismissed));
    // Without an API service or an answer in time this is false, yet an inactivity offer still
    // restarts the delay below.
    request->isSuccess = dismissed;
    if (onComplete) onComplete();
    if (type == offers::INACTIVITY_REWARDED_VIDEO) RewardBonusHandler::SetLastSessionTime(LocalNow());
}

bool RewardBonusHandler::TryShowEndGameRewardOffer(std::function<void()> successCallback,
                                                   std::function<void()> failCallback) {
    // Leaves the counter alone; it is cleared only once an attempt is made, so an unavailable
    // video does not cost the player the count.
    if (!IsEndGameBonusAvailable()) return false;
    ShowEndGameBonus(std::move(successCallback), std::move(failCallback));
    return true;
}

bool RewardBonusHandler::TryShowMidGameBonusOffer(std::function<void()> successCallback,
                                                  std::function<void()> failCallback) {
    // Checks the ads and the counter, not the offer. The platform is asked afterwards, so true can
    // still end in failCallback.
    if (!IsMidGameBonusAvailable()) return false;
    ShowMidGameBonus(std::move(successCallback), std::move(failCallback));
    return true;
}

} // namespace TessorinSDK
