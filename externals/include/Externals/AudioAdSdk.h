#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Externals/AdSdkCallbacks.h"

namespace Engine::UI {
class Canvas;
class RectTransform;
} // namespace Engine::UI

namespace Externals {

// The audio-ad SDK: starts once with an app key, keeps placements by id, each with its own
// callbacks, plays one audio ad at a time, and draws a playing icon ad as a small icon at its
// anchor on a canvas of its own. No audio plays here: an ad "plays" for the script's seconds of
// real time and then closes by itself. Answers come as AdSdkCallbacks says.

enum class AudioPlacementType {
    AudioIconAd,
    RewardedAudioIconAd,
    AudioBannerAd,
    RewardedAudioBannerAd,
    Other
};
// The SDK's icon anchors, in this order.
enum class AudioIconPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};
enum class AudioLogLevel { None, Info, Debug };
enum class AudioCloseReason { AdCompleted, AdRemoved, AdSkipped };
enum class AudioShowFailReason { NotAvailable, AnotherAdPlaying, Unknown };
// "NotAvailable", "AnotherAdPlaying" or "Unknown".
std::string ReasonName(AudioShowFailReason reason);

struct AudioImpressionData {
    std::string placementId;
    AudioPlacementType placementType = AudioPlacementType::AudioIconAd;
    double payableAmount = 0.0;
};

struct AudioPlacementCallbacks {
    AdSdkEvent<bool, const std::string&> OnAvailabilityChanged; // available, placement id
    AdSdkEvent<> OnShow;
    AdSdkEvent<AudioCloseReason> OnClose;
    AdSdkEvent<const AudioImpressionData&> OnImpression;
    AdSdkEvent<const std::string&, AudioShowFailReason, const std::string&> OnShowFailed;
};

class AudioAdSdk {
public:
    // --- what the program calls ---
    static AdSdkEvent<>& OnInitializationSucceeded();
    static AdSdkEvent<int, const std::string&>& OnInitializationFailed();
    static void Initialize(const std::string& appKey);
    static bool IsInitialized();
    static void SetDoNotSell(bool doNotSell);
    static void SetLogLevel(AudioLogLevel level);
    static void SetPublisherUserId(const std::string& userId);
    static void OnApplicationPause(bool paused);
    // Throws std::out_of_range ("placementType": "Placement type is not supported") for Other.
    static void CreatePlacement(AudioPlacementType type, const std::string& placementId);
    static bool PlacementExists(const std::string& placementId);
    // The placement's callbacks; made on first use.
    static AudioPlacementCallbacks& Callbacks(const std::string& placementId);
    static bool IsAdAvailable(const std::string& placementId);
    static bool IsAnyAdPlaying();
    static void ShowAd(const std::string& placementId);
    static void SuspendAd(const std::string& placementId);
    static void ResumeAd(const std::string& placementId);
    static void RemoveAd(const std::string& placementId);
    static void SetIconPosition(const std::string& placementId, AudioIconPosition position, int offsetX,
                                int offsetY);
    static void SetIconSize(const std::string& placementId, int size);
    static void LinkIconToRect(const std::string& placementId, Engine::UI::RectTransform* rect,
                               Engine::UI::Canvas* canvas, AudioIconPosition position, bool flexibleSize);

    // --- the script ---
    struct Script {
        bool initFails = false;
        int initErrorCode = 3;
        std::string initError = "The app key is not valid.";
        bool initNeverAnswers = false;
        // Placements have an ad once the SDK has started.
        bool adsAvailable = true;
        float adSeconds = 15.0f;
        double payableAmount = 0.002;
    };
    static void SetScript(Script script);
    static Script& CurrentScript();

    struct IconView {
        AudioIconPosition position = AudioIconPosition::BottomCenter;
        int offsetX = 0;
        int offsetY = 0;
        int size = 0;
        bool linked = false;
        AudioIconPosition linkedPosition = AudioIconPosition::TopLeft;
    };
    struct Recorded {
        std::vector<std::string> calls; // "ShowAd(id)", "SuspendAd(id)" ...
        std::optional<std::string> appKey;
        std::optional<bool> doNotSell;
        std::optional<AudioLogLevel> logLevel;
        std::optional<std::string> publisherUserId;
        std::vector<bool> pauses;
        std::map<std::string, AudioPlacementType> placements;
        std::map<std::string, IconView> icons;
    };
    static const Recorded& Calls();
    static int CallCount(const std::string& name);
    // The playing ad's placement, or none; whether it is suspended.
    static std::optional<std::string> PlayingAd();
    static bool IsSuspended();
    // The playing ad ends now, as if its audio had run out.
    static void FinishPlayingAd();
    // Availability changes now, with its callback.
    static void SetAvailable(const std::string& placementId, bool available);
    static void Reset();
};

} // namespace Externals
