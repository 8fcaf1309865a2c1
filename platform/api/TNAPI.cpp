/*
 * Runs the start-up of the game API client and holds its frame-by-frame session upkeep. Init
 * stores the settings and starts a routine that waits for the user service, builds the standard
 * payload, announces the first launch and then asks for the player's status. Both ways the status
 * call can end pass through handlers that leave an event tracker running and set
 * `_isStatusComplete`, which releases the actions queued by ExecuteOnStatusComplete. Update does
 * nothing until that tracker exists, then drives it and the keep-alive timer. The user id, the
 * payload and the status summary are shared state that the status reply, SetUserId and
 * OnConsentChanged write at different times.
 */
#include "api/TNAPI.h"

#include <stdexcept>
#include <vector>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Time.h"
#include "Externals/AppInfo.h"
#include "api/UserService.h"
#include "api/requests/EmptyRecords.h"
#include "api/requests/WebRequestHelper.h"
#include "core/analytics/Analytics.h"
#include "core/dispatch/ConditionWaitActionQueue.h"
#include "core/remoteconfig/RemoteConfigBase.h"
#include "core/root/TessorinMeta.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-status.pb.h"

namespace TessorinApi {

namespace gameapi = tessorin::gameapi;

namespace {

constexpr int kAttempts = 5;

using EmptyRequest = Requests::Empty::EmptyRequest;
using EmptyResponse = Requests::Empty::EmptyResponse;

// Looked up anew on each call and not kept; the result can be null, so callers test it before use.
TessorinSDK::TessorinMeta* ExistingRoot() {
    return Engine::GameObject::FindObjectOfType<TessorinSDK::TessorinMeta>(true);
}

// Taking the mutable wrapper marks the field as present, so an identifier that is still empty is
// sent as an empty value, not left out.
void FillUser(gameapi::UserIds& user, const std::string& idfa, const std::string& idfv,
              const std::string& userId) {
    user.mutable_idfa()->set_value(idfa);
    user.mutable_idfv()->set_value(idfv);
    user.mutable_user_id()->set_value(userId);
}

} // namespace

const StatusResponse StatusResponse::Empty{};

TNAPI::TNAPI() = default;

// A template's copy starts from scratch: nothing of a run is copied.
TNAPI::TNAPI(const TNAPI& other) : Engine::Behaviour(other), _userService(other._userService) {}

// Defined here because the header only forward-declares ConditionWaitActionQueue, and destroying
// the unique_ptr members needs the complete type.
TNAPI::~TNAPI() = default;

void TNAPI::Log(const std::string& message) {
    Engine::Debug::Log("[TessorinApi] " + message);
}

// The message is written as given, so callers pass error text from requests through EscapeForLog
// first.
void TNAPI::LogError(const std::string& message) {
    Engine::Debug::LogError("[TessorinApi] " + message);
}

void TNAPI::Awake() {
    _commandsExecutor = std::make_unique<CommandId::CommandsExecutor>();
}

void TNAPI::Init(const TessorinSDK::APISettings& apiSettings, std::string apiCredentials,
                 std::function<void(bool)> initCallback) {
    settings = apiSettings;
    credentials = std::move(apiCredentials);
    onInit = std::move(initCallback);
    if (!_userService)
        if (auto* root = ExistingRoot()) _userService = root->GetService<TessorinSDK::UserService>(false);
    // A missing key reads as 0, so a new install counts as not yet announced.
    firstLaunchTracked = Engine::PlayerPrefs::GetInt(kFirstLaunchKey, 0) == 1;
    apiBaseURL = settings.apiBaseUrl;
    StartCoroutine(WaitForUserServiceInitialization());
    // Set as soon as the routine has been started, so "inited" says nothing about consent,
    // identifiers or status; code that needs those waits for `_isStatusComplete`.
    _isInited = true;
    if (onInit) onInit(true);
}

std::string TNAPI::Idfa() const {
    return _userService ? _userService->IDFA() : "";
}

std::string TNAPI::Idfv() const {
    return _userService ? _userService->Idfv() : "";
}

std::string TNAPI::SdkVersion() const {
    auto* root = ExistingRoot();
    auto* setting = root ? root->tessorinMetaSetting() : nullptr;
    return setting ? setting->GetVersion() : "";
}

Engine::Routine TNAPI::WaitForUserServiceInitialization() {
    TessorinSDK::UserService* users = _userService;
    // The pointer is the one Init settled on; assigning `_userService` later does not reach this
    // routine. A null service keeps this first wait from ending, which is why the two waits below
    // can use `users` without a test.
    auto initialized =
        std::make_shared<const Engine::WaitUntil>([users] { return users && users->IsInitialized; });
    co_yield initialized;
    auto consent = std::make_shared<const Engine::WaitUntil>([users] { return users->IsConsentSet(); });
    co_yield consent;
    auto getters = std::make_shared<const Engine::WaitUntil>([users] { return users->IsGettersDone(); });
    co_yield getters;

    // Read only after the three waits, since the identifiers that go into the payload depend on
    // consent and on the getters having finished.
    packageId = Externals::AppInfo::Identifier();
    gameVersion = Externals::AppInfo::Version();
    sdkVersion = SdkVersion();
    // `userId` may still be empty here; OnCheckStatusSuccess writes the replied id into the
    // payload.
    _standardRequestPayload =
        StandardRequestPayload{packageId, userId, Idfa(), Idfv(), gameVersion, sdkVersion};

    // The status request starts only once this routine has ended, but does not depend on its
    // success: a failed announcement is logged and start-up goes on.
    Engine::Routine firstLaunch = PerformFirstLaunchRequest();
    co_yield firstLaunch;
    Engine::Routine status = CheckStatus();
    co_yield status;
    if (!settings.isUnifiedIdEnabled) {
        isUnifiedIdInitialized = false;
        co_return;
    }
    CheckUnifiedIdStatus();
    // A "do not use" answer leaves the flag false, and this wait runs for the rest of the run.
    auto tokenSettled = std::make_shared<const Engine::WaitUntil>([this] { return isUnifiedIdInitialized; });
    co_yield tokenSettled;
}

Engine::Routine TNAPI::PerformFirstLaunchRequest() {
    if (firstLaunchTracked) co_return;
    gameapi::status::FirstLaunchRequest request;
    request.set_package_id(packageId);
    request.set_game_version(gameVersion);
    request.mutable_sdk_version()->set_value(SdkVersion());
    FillUser(*request.mutable_user(), Idfa(), Idfv(), userId);
    std::string json;
    gameapi::WriteJson(request, json);

    auto helper =
        std::make_shared<Requests::WebRequestHelper<EmptyRequest, EmptyResponse>>(apiBaseURL, credentials);
    helper->WithRetries(kAttempts);
    // Shared between this routine and the callbacks. With `done` it separates three endings:
    // success (done, no error), failure (done, error) and a request that ended without calling
    // either.
    auto outcome = std::make_shared<std::optional<std::string>>(); // the error, when it failed
    auto done = std::make_shared<bool>(false);
    Engine::Routine post = helper->PerformPostRequestCoroutine(
        "android/first-launch", EmptyRequest{}, json, [done](auto) { *done = true; },
        [done, outcome](const std::string& error) {
            *outcome = error;
            *done = true;
        });
    co_yield post;
    // The flag is stored only after a confirmed success, so a failed announcement is made again on
    // the next run.
    if (*done && !*outcome) {
        firstLaunchTracked = true;
        Engine::PlayerPrefs::SetInt(kFirstLaunchKey, 1);
        Engine::PlayerPrefs::Save();
    } else {
        // The fallback text covers the ending in which neither callback ran and there is no error
        // to show.
        LogError(Engine::EscapeForLog(outcome->value_or("first-launch request ended without an answer")));
    }
    co_yield nullptr;
}

Engine::Routine TNAPI::CheckStatus() {
    gameapi::status::GameStatusRequest request;
    request.set_package_id(packageId);
    request.set_game_version(gameVersion);
    request.mutable_sdk_version()->set_value(sdkVersion);
    request.set_platform(gameapi::ANDROID);
    FillUser(*request.mutable_user(), Idfa(), Idfv(), userId);
    std::string json;
    gameapi::WriteJson(request, json);

    auto helper =
        std::make_shared<Requests::WebRequestHelper<EmptyRequest, std::string>>(apiBaseURL, credentials);
    helper->WithRetries(kAttempts);
    Engine::Routine post = helper->PerformPostRequestCoroutine(
        "android/status/v2", EmptyRequest{}, json, [this](std::string body) { OnCheckStatusSuccess(body); },
        [this](const std::string& error) {
            LogError(Engine::EscapeForLog(error));
            OnCheckStatusError(error);
        });
    co_yield post;
}

void TNAPI::OnCheckStatusSuccess(const std::string& replyJson) {
    gameapi::status::GameStatusResponse reply;
    if (auto result = gameapi::ParseJson(replyJson, reply, gameapi::JsonRead::IgnoreUnknownFields); !result)
        throw std::runtime_error("Cannot read the status reply: " + result.Error());

    Engine::PlayerPrefs::SetInt(kHasUserIdKey, 1);
    Engine::PlayerPrefs::Save();
    userId = reply.user_id();
    isHT = reply.is_ht();
    if (_standardRequestPayload) _standardRequestPayload->userId = reply.user_id();
    // Listeners run with the new id already in `userId` and in the payload, but before the status
    // summary and the tracker are updated; a handler that needs those should go through
    // ExecuteOnStatusComplete.
    OnUserIdReady.Invoke();
    _statusResponce = StatusResponse{reply.user_id(), reply.ad_variant(), reply.lft(), reply.is_ht()};
    // Must come before the challenge limit is applied, because that call uses the tracker without
    // a null test.
    StartEventTracker();
    if (reply.has_progress_tracking() && reply.progress_tracking().has_limit())
        _eventTracker->SetChallengeLimit(reply.progress_tracking().limit().value());

    // A reply without game variables has none: the structure is read as empty.
    std::vector<TessorinSDK::RemoteVariable> variables;
    for (const auto& [key, value] : reply.game_variables().fields())
        variables.push_back(TessorinSDK::RemoteVariable::FromProto(key, value));
    auto* root = ExistingRoot();
    if (root && root->remoteConfigService()) root->remoteConfigService()->InitGameVariables(variables);
    if (TessorinSDK::AnalyticsBase* analytics = root ? root->analytics() : nullptr) {
        analytics->SetUserId(reply.user_id());
        analytics->SetUserProperty("user_id", reply.user_id());
    }
    // Zero or a negative number in the reply means the configured interval applies: a reply of 0
    // with 10 in the settings gives 10, a reply of 5 gives 5.
    sessionKeepAliveIntervalInMinutes = reply.session_keep_alive_interval_in_minutes() > 0
                                            ? reply.session_keep_alive_interval_in_minutes()
                                            : settings.sessionKeepAliveIntervalInMinutes;
    sessionKeepAliveTimer = 0.0f;
    // Set last, so that queued actions find the id, tracker, remote variables and interval in
    // place.
    _isStatusComplete = true;
}

// A failure completes the status as well, so queued actions still run; they may then find an empty
// user id. A summary already stored by a partly finished success is kept.
void TNAPI::OnCheckStatusError(const std::string& error) {
    if (!_statusResponce) _statusResponce = StatusResponse::Empty;
    LogError("[OnCheckStatusErrorAndroid] error: " + Engine::EscapeForLog(error));
    // A success handling that failed after starting the tracker keeps that one.
    if (!_eventTracker) StartEventTracker();
    _isStatusComplete = true;
}

void TNAPI::StartEventTracker() {
    _eventTracker =
        CreateEventTracker(settings.eventTrackerCooldown, settings.sessionKeepAliveIntervalInMinutes);
    _eventTracker->Start();
}

std::unique_ptr<EventTracker> TNAPI::CreateEventTracker(int cooldown, int keepAliveMinutes) {
    return std::make_unique<EventTracker>(this, cooldown, keepAliveMinutes);
}

void TNAPI::Update() {
    if (!_eventTracker) return;
    const float delta = Engine::Time::DeltaTime();
    _eventTracker->Update(delta);
    // The interval is 0 until a status reply has set it, so after a failed status call only the
    // tracker is driven.
    if (sessionKeepAliveIntervalInMinutes <= 0) return;
    sessionKeepAliveTimer += delta;
    const float interval = static_cast<float>(sessionKeepAliveIntervalInMinutes) * 60.0f;
    if (sessionKeepAliveTimer < interval) return;
    // The timer restarts whenever it reaches the interval, so passing twice the interval takes one
    // very long frame. With 5 minutes the interval is 300 s: 299 s plus a 2 s frame gives 301 and
    // a keep-alive, while 299 s plus a 400 s frame gives 699, above 600, and the session is reset.
    if (sessionKeepAliveTimer > interval * 2.0f)
        _eventTracker->ResetSession();
    else
        _eventTracker->TrackSessionKeepAlive();
    sessionKeepAliveTimer = 0.0f;
}

// The queue is made on first use and tests the flag itself, so this can be called before Init or
// after the status call has ended.
void TNAPI::ExecuteOnStatusComplete(std::function<void()> action) {
    if (!waitStatusQueue)
        waitStatusQueue = std::make_unique<TessorinSDK::ConditionWaitActionQueue>(
            this, [this] { return _isStatusComplete; }, 0.1f);
    waitStatusQueue->EnqueueAction(std::move(action));
}

void TNAPI::ExecuteWhenInited(std::function<void()> action) {
    if (!waitQueue)
        waitQueue = std::make_unique<TessorinSDK::ConditionWaitActionQueue>(
            this, [this] { return _isInited; }, 0.1f);
    waitQueue->EnqueueAction(std::move(action));
}

void TNAPI::SetUserId(const std::string& newUserId) {
    // Setting the same id again is ignored, so this method raises the event only for a real
    // change.
    if (newUserId == userId) return;
    userId = newUserId;
    OnUserIdReady.Invoke();
}

// Can run before start-up has built the payload, so it starts from a blank one. An empty package
// id marks the application fields as unfilled; they are read once, while the identifiers and user
// id are refreshed on every call.
void TNAPI::OnConsentChanged() {
    if (!_standardRequestPayload) _standardRequestPayload = StandardRequestPayload{"", "", "", "", "", ""};
    if (_standardRequestPayload->packageId.empty()) {
        _standardRequestPayload->packageId = Externals::AppInfo::Identifier();
        _standardRequestPayload->gameVersion = Externals::AppInfo::Version();
        _standardRequestPayload->sdkVersion = SdkVersion();
    }
    _standardRequestPayload->idfa = Idfa();
    _standardRequestPayload->idfv = Idfv();
    _standardRequestPayload->userId = userId;
}

} // namespace TessorinApi
