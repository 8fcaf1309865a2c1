/*
 * Waking loads the stored counters and counts the launch; Start then waits for the SDK root, and
 * Initialize reads the thresholds once before Setup attaches the game listeners. From then on a
 * game event updates its counter first and then runs two checks: ValidateState for the icon and
 * ValidateAutoPopup for the offer. FixedUpdate repeats the icon check alone. The checks share the
 * cached visibility, which limits the event to changes, and the suspended flag, which holds back a
 * second automatic offer until a boost has run.
 */
#include "kit/booster/TessoMetaBoosterHolder.h"

#include "Engine/GameObject.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "ads/AudioAds.h"
#include "core/root/TessorinMeta.h"
#include "kit/booster/CoinBoosterHandler.h"
#include "kit/booster/TessoMeta.h"

namespace FelsorSDK::TessoMeta {

namespace {

using InitializedHandler = Engine::Delegate<void(bool)>;
using Listener = Engine::Delegate<void()>;
using LevelListener = Engine::Delegate<void(int32_t)>;

// The SDK root when a scene holds one; asking the root for its instance would make one.
TessorinSDK::TessorinMeta* Root() {
    return Engine::GameObject::FindObjectOfType<TessorinSDK::TessorinMeta>(true)
               ? TessorinSDK::TessorinMeta::Instance()
               : nullptr;
}

// Null entries are skipped, and an empty list gives false, so a scene without such variables
// prevents nothing.
bool AnyTrue(const std::vector<std::shared_ptr<Variables::BoolVariable>>& variables) {
    for (const auto& variable : variables)
        if (variable && variable->Value()) return true;
    return false;
}

CoinBoosterHandler* Handler() {
    TessoMeta* host = TessoMeta::instance();
    return host ? host->GetCoinBoosterHandler() : nullptr;
}

// Booster data being present is what counts as a running boost; the time left is not compared
// here.
bool BoostRuns(const CoinBoosterHandler* handler) {
    return handler && handler->CoinBoosterDataValue().has_value();
}

} // namespace

void TessoMetaBoosterHolder::AwakeSingleton() {
    // Only the kept instance gets here: a discarded copy counts no launch.
    sessionsPlayed = std::make_unique<Utils::Prefs::PlayerPrefsCachedVariableInt>(SESSIONS_PLAYED_KEY, 0);
    gamesPlayed = std::make_unique<Utils::Prefs::PlayerPrefsCachedVariableInt>(GAMES_PLAYED_KEY, 0);
    maxLevelReached = std::make_unique<Utils::Prefs::PlayerPrefsCachedVariableInt>(MAX_LEVEL_REACHED_KEY, 0);
    // Counted before Start, so on the very first launch a minimum of 1 session is already met.
    sessionsPlayed->Inc();
}

void TessoMetaBoosterHolder::Start() {
    // A root that is already up is handled at once, since waiting for its event could mean waiting
    // for something already raised.
    if (Root() && TessorinSDK::TessorinMeta::IsInitialized()) {
        Initialize(true);
        return;
    }
    TessorinSDK::TessorinMeta::OnInitialized += InitializedHandler(this, &TessoMetaBoosterHolder::Initialize);
    attachedToRoot = true;
}

void TessoMetaBoosterHolder::DetachFromRoot() {
    if (!attachedToRoot) return;
    // The delegate is built anew, so removal relies on it matching the added one by object and
    // method.
    TessorinSDK::TessorinMeta::OnInitialized -= InitializedHandler(this, &TessoMetaBoosterHolder::Initialize);
    attachedToRoot = false;
}

void TessoMetaBoosterHolder::Initialize(bool) {
    if (initialized) return;
    // Set before the kit check, so it is true even with the kit off; Setup and FixedUpdate
    // therefore ask KitEnabled themselves.
    initialized = true;
    DetachFromRoot();
    if (!TessoMeta::KitEnabled()) return;
    TessorinSDK::TessorinMeta* root = Root();
    adService = root ? root->GetService<TessorinSDK::AdService>(false) : nullptr;
    audioAds = root ? root->GetMetaComponent<TessorinSDK::AudioAds>() : nullptr;
    // Must come before Setup, which runs both checks at once: with the thresholds still 0 every
    // minimum would count as met.
    ReadThresholds();
    Setup();
}

// A missing configuration or key gives 0, which counters starting at 0 already meet, so an unset
// threshold holds nothing back.
int32_t TessoMetaBoosterHolder::Threshold(const char* key) const {
    return gamec ? gamec->GetValue<int32_t>(key, 0) : 0;
}

void TessoMetaBoosterHolder::ReadThresholds() {
    if (!gamec) logger.LogWarning("No remote game configuration is linked; every threshold is 0", this);
    minSessionsToActivateBooster = Threshold(MIN_SESSIONS_TO_ACTIVATE_BOOSTER_KEY);
    minSessionsToActivateBoosterPopup = Threshold(MIN_SESSIONS_TO_ACTIVATE_BOOSTER_POPUP_KEY);
    minGamesToPlayToUnlock = Threshold(MIN_GAMES_TO_PLAY_TO_UNLOCK_KEY);
    minGamesToPlayToUnlockPopup = Threshold(MIN_GAMES_TO_PLAY_TO_UNLOCK_POPUP_KEY);
    minLevelToPlayToUnlock = Threshold(MIN_LEVEL_TO_PLAY_TO_UNLOCK_KEY);
    minLevelToPlayToUnlockPopup = Threshold(MIN_LEVEL_TO_PLAY_TO_UNLOCK_POPUP_KEY);
    minMovesInSessionToShowPopup = Threshold(MIN_MOVES_IN_SESSION_TO_SHOW_POPUP_KEY);
}

void TessoMetaBoosterHolder::Setup() {
    // A second set of listeners would count each move and game twice.
    if (hasSubscribedToEvents || !TessoMeta::KitEnabled()) return;
    if (evGameStarted) evGameStarted->AddListener(Listener(this, &TessoMetaBoosterHolder::OnGameStarted));
    if (evLevelStarted)
        evLevelStarted->AddListener(LevelListener(this, &TessoMetaBoosterHolder::OnLevelStarted));
    if (evMovePerformed)
        evMovePerformed->AddListener(Listener(this, &TessoMetaBoosterHolder::OnMovePerformed));
    hasSubscribedToEvents = true;
    ValidateState();
    ValidateAutoPopup();
    // Raised even without a change, so listeners get a starting value; if ValidateState has just
    // seen a change they hear the same value twice.
    isIconVisibleCached = IsIconVisible();
    isIconVisible.Invoke(isIconVisibleCached);
}

void TessoMetaBoosterHolder::Cleanup() {
    if (!hasSubscribedToEvents) return;
    if (evGameStarted) evGameStarted->RemoveListener(Listener(this, &TessoMetaBoosterHolder::OnGameStarted));
    if (evLevelStarted)
        evLevelStarted->RemoveListener(LevelListener(this, &TessoMetaBoosterHolder::OnLevelStarted));
    if (evMovePerformed)
        evMovePerformed->RemoveListener(Listener(this, &TessoMetaBoosterHolder::OnMovePerformed));
    hasSubscribedToEvents = false;
}

void TessoMetaBoosterHolder::OnEnable() {
    // Before Initialize has run the thresholds are unread, so the first set-up is left to it;
    // later enables only attach the listeners again.
    if (initialized) Setup();
}

void TessoMetaBoosterHolder::OnDisable() {
    Cleanup();
}

void TessoMetaBoosterHolder::OnDestroy() {
    // The object can go before the SDK is ready, while its listener still waits on the root's
    // event.
    DetachFromRoot();
    Cleanup();
    SingletonMono::OnDestroy();
}

void TessoMetaBoosterHolder::FixedUpdate() {
    // Handler readiness, a boost's end and the preventing variables raise no event here, so the
    // icon is polled. The offer is not: it opens only from set-up or a game event.
    if (initialized && TessoMeta::KitEnabled()) ValidateState();
}

void TessoMetaBoosterHolder::ValidateState() {
    const bool visible = IsIconVisible();
    if (visible != isIconVisibleCached) {
        isIconVisibleCached = visible;
        isIconVisible.Invoke(visible);
    }
    // A boost the player started lets the offer open by itself again after it.
    if (BoostRuns(Handler()) && boosterPopupAutoShowSuspended) boosterPopupAutoShowSuspended = false;
}

bool TessoMetaBoosterHolder::IsIconVisible() const {
    if (!TessoMeta::KitEnabled()) return false;
    const CoinBoosterHandler* handler = Handler();
    if (!handler || !handler->IsReady() || handler->BoosterDuration <= 0 || handler->BoosterPopUpTime <= 0)
        return false;
    // A running boost keeps the icon up whatever the thresholds and the preventing variables say.
    if (BoostRuns(handler)) return true;
    // All three minimums must be met: with level 5, 2 sessions and 3 games required, a player at
    // level 5 with 2 sessions and 2 games sees no icon.
    if (MaxLevelReached() < minLevelToPlayToUnlock || SessionsPlayed() < minSessionsToActivateBooster ||
        GamesPlayed() < minGamesToPlayToUnlock)
        return false;
    return !AnyTrue(preventIconShowingVariables);
}

bool TessoMetaBoosterHolder::IsAudioAdPlaying() const {
    TessorinSDK::AudioAdsHandler* handler = audioAds ? audioAds->GetHandler() : nullptr;
    return handler && handler->IsPlaying();
}

void TessoMetaBoosterHolder::ValidateAutoPopup() {
    if (!TessoMeta::KitEnabled() || boosterPopupAutoShowSuspended || !IsIconVisible() || BoostRuns(Handler()))
        return;
    TessorinSDK::AdNetworksManager* ads = adService ? adService->AdNetworksManager() : nullptr;
    // The offer opens by itself only with a rewarded video loaded and no interstitial on screen;
    // without an ad service it stays closed.
    if (!ads || !ads->IsInitialised() || !ads->RewardedVideoLoaded() || ads->IsShowingInterstitial()) return;
    // These come on top of the icon's own minimums, already passed above. With level 3 for the
    // icon and 5 for the popup, level 4 shows the icon alone.
    if (MaxLevelReached() < minLevelToPlayToUnlockPopup ||
        SessionsPlayed() < minSessionsToActivateBoosterPopup || GamesPlayed() < minGamesToPlayToUnlockPopup ||
        movesPerformedInGame < minMovesInSessionToShowPopup || IsAudioAdPlaying())
        return;
    if (AnyTrue(preventAutoOpenPopupVariables)) return;
    // Set before the popup is asked for, so later events don't ask again; ValidateState clears it
    // once a boost runs.
    boosterPopupAutoShowSuspended = true;
    // The instance exists here because KitEnabled was true above.
    TessoMeta::instance()->ShowBoosterPopup();
}

void TessoMetaBoosterHolder::OnMovePerformed() {
    // Counted before the checks, so with a minimum of 10 the tenth move itself can open the offer.
    ++movesPerformedInGame;
    ValidateState();
    ValidateAutoPopup();
}

void TessoMetaBoosterHolder::OnGameStarted() {
    if (gamesPlayed) gamesPlayed->Inc();
    // Reset before the checks, so moves from the last game can't open the offer at the start of
    // this one.
    movesPerformedInGame = 0;
    ValidateState();
    ValidateAutoPopup();
}

void TessoMetaBoosterHolder::OnLevelStarted(int32_t level) {
    // Only a new record goes on: with 7 stored, starting level 5 or 7 changes nothing, while 8 is
    // stored and both checks run.
    if (!maxLevelReached || level <= maxLevelReached->Value()) return;
    maxLevelReached->Set(level);
    ValidateState();
    ValidateAutoPopup();
}

} // namespace FelsorSDK::TessoMeta
