#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/core/FelsorLogger.h"
#include "kit/core/SingletonMono.h"
#include "kit/events/EngineEvent.h"
#include "kit/events/TypedGameEvents.h"
#include "kit/prefs/PlayerPrefsCachedVariable.h"
#include "kit/remoteconfig/RemoteGameConfig.h"
#include "kit/variables/Variables.h"

namespace TessorinSDK {
class AdService;
class AudioAds;
} // namespace TessorinSDK

namespace FelsorSDK::TessoMeta {

// Decides when the kit booster's icon shows and when its offer opens by itself, from launches,
// games, the highest level and moves in the current game against remote thresholds. Persistent;
// does nothing while the kit booster is off.
class TessoMetaBoosterHolder : public SingletonMono<TessoMetaBoosterHolder> {
public:
    static constexpr const char* MIN_SESSIONS_TO_ACTIVATE_BOOSTER_KEY =
        "min_sessions_to_play_to_activate_meta_booster";
    static constexpr const char* MIN_SESSIONS_TO_ACTIVATE_BOOSTER_POPUP_KEY =
        "min_sessions_to_play_to_activate_meta_booster_popup";
    static constexpr const char* MIN_GAMES_TO_PLAY_TO_UNLOCK_KEY =
        "min_games_to_play_to_activate_meta_booster";
    static constexpr const char* MIN_GAMES_TO_PLAY_TO_UNLOCK_POPUP_KEY =
        "min_games_to_play_to_activate_meta_booster_popup";
    static constexpr const char* MIN_LEVEL_TO_PLAY_TO_UNLOCK_KEY = "min_level_to_activate_meta_booster";
    static constexpr const char* MIN_LEVEL_TO_PLAY_TO_UNLOCK_POPUP_KEY =
        "min_level_to_activate_meta_booster_popup";
    static constexpr const char* MIN_MOVES_IN_SESSION_TO_SHOW_POPUP_KEY =
        "min_moves_to_activate_meta_booster_popup";

    static constexpr const char* SESSIONS_PLAYED_KEY = "CoinBoosterHolder_SessionsPlayed";
    static constexpr const char* GAMES_PLAYED_KEY = "CoinBoosterHolder_gamesPlayed";
    static constexpr const char* MAX_LEVEL_REACHED_KEY = "CoinBoosterHolder_maxLevelReached";

    // Scene data.
    std::vector<std::shared_ptr<Variables::BoolVariable>> preventIconShowingVariables;
    std::vector<std::shared_ptr<Variables::BoolVariable>> preventAutoOpenPopupVariables;
    std::shared_ptr<RemoteConfig::RemoteGameConfig> gamec;
    // Raised with the icon's visibility at set-up and on every change.
    Events::EngineEvent<bool> isIconVisible;
    std::shared_ptr<Events::Game_Events::GameEvent> evGameStarted;
    std::shared_ptr<Events::Game_Events::IntGameEvent> evLevelStarted;
    std::shared_ptr<Events::Game_Events::GameEvent> evMovePerformed;

    RemoteConfig::RemoteGameConfig* RemoteGameConfig() const { return gamec.get(); }

    // The argument (the SDK's start-up outcome) is not read: either outcome sets up.
    void Initialize(bool ignored);
    void Setup();
    void Cleanup();
    bool IsIconVisible() const;
    void ValidateState();
    void ValidateAutoPopup();
    void OnGameStarted();
    void OnLevelStarted(int32_t level);
    void OnMovePerformed();

    // Stored counters; none before the kept instance has woken.
    int SessionsPlayed() const { return sessionsPlayed ? sessionsPlayed->Value() : 0; }
    int GamesPlayed() const { return gamesPlayed ? gamesPlayed->Value() : 0; }
    int MaxLevelReached() const { return maxLevelReached ? maxLevelReached->Value() : 0; }
    int MovesPerformedInGame() const { return movesPerformedInGame; }
    bool IsInitialized() const { return initialized; }
    bool BoosterPopupAutoShowSuspended() const { return boosterPopupAutoShowSuspended; }
    bool IsIconVisibleCached() const { return isIconVisibleCached; }

protected:
    void AwakeSingleton() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    void ReadThresholds();
    int32_t Threshold(const char* key) const;
    void DetachFromRoot();
    bool IsAudioAdPlaying() const;

    Utils::ModuleLogger logger{"TessoMeta"};
    std::unique_ptr<Utils::Prefs::PlayerPrefsCachedVariableInt> sessionsPlayed;
    std::unique_ptr<Utils::Prefs::PlayerPrefsCachedVariableInt> gamesPlayed;
    std::unique_ptr<Utils::Prefs::PlayerPrefsCachedVariableInt> maxLevelReached;
    bool boosterPopupAutoShowSuspended = false;
    bool isIconVisibleCached = false;
    int movesPerformedInGame = 0;
    bool initialized = false;
    bool hasSubscribedToEvents = false;
    bool attachedToRoot = false;

    int32_t minSessionsToActivateBooster = 0;
    int32_t minSessionsToActivateBoosterPopup = 0;
    int32_t minGamesToPlayToUnlock = 0;
    int32_t minGamesToPlayToUnlockPopup = 0;
    int32_t minLevelToPlayToUnlock = 0;
    int32_t minLevelToPlayToUnlockPopup = 0;
    int32_t minMovesInSessionToShowPopup = 0;

    TessorinSDK::AdService* adService = nullptr;
    // The handler is asked for at each check: missing means no audio ad plays.
    TessorinSDK::AudioAds* audioAds = nullptr;
};

} // namespace FelsorSDK::TessoMeta
