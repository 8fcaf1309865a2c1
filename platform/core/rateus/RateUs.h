#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Routine.h"
#include "Externals/InAppReview.h"
#include "core/root/TNMetaComponent.h"

namespace TessorinSDK {

class RateUsHandler;

// Configuration of the rate-us prompt; its fields are the keys of its remote JSON.
class RateUs : public TNMetaComponentScriptableObject {
public:
    RateUs() { componentName = "RateUs"; }

    // Callers also test it before asking.
    bool enabled = true;
    // Ask once per launch, 2 s after initialization.
    bool isTriggerOnStart = false;
    // Keep the event count in the preference store instead of memory.
    bool isSaveEventCountingBetweenSessions = false;
    // Carried in the configuration; nothing reads them.
    bool showNativeEnabled = false;
    int showNativeReviewAfterHours = 0;
    // Players whose bucket (1 to 99) is at most this value may be asked.
    int userPercentage = 0;
    // Seconds after initialization, and after each prompt, before the next.
    int showAfterSeconds = 0;
    int showAfterEvents = 0;
    std::string appStoreId;

    RateUsHandler* GetHandler() const;
    void ShowReviewNow();
    void ShowStore();
    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// Where the store page of the app lives; a setting, so a build for another store can change it.
class StorePageSettings : public Engine::ScriptableObject {
public:
    static constexpr const char* kDefaultHost = "store.example.com";
    std::string host = kDefaultHost;
    void DeclareFields(Engine::FieldRegistry& fields) override { fields.Field("host", host); }
};

// Asks the player for a rating when its gates are open.
class RateUsHandler : public TNMetaComponentT<RateUs> {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr const char* PREFS_NATIVE_REVIEW_KEY = "NATIVE_REVIEW";
    static constexpr const char* PREFS_RATE_US_PERCENT_KEY = "RATE_US_PERCENT";
    static constexpr const char* kAlreadyRatedKey = "rateReview_alreadyRated";
    static constexpr const char* kEventsCounterKey = "RateUsEventsCounter";

    // The store page's host; the default when not set.
    std::shared_ptr<StorePageSettings> _storePage;

    void Initialize() override;
    void Cleanup() override;

    // Enabled for this player and every gate of the dialog open.
    virtual bool IsReady() { return isEnabled() && isDialogReady(); }
    // Counts an event when asked, then prompts after `delay` seconds if every gate is open.
    virtual void ShowReviewCheck(bool isAddEvent, float delay, std::function<void()> callback);
    // Prompts without testing the gates (the store page once the player is marked as rated).
    void ShowReviewNow(std::function<void()> callback);
    void OpenStore();
    void AddEventCounter();
    void SetTimeToNextReview();

    // The store page's address for the app.
    std::string StoreUrl() const;
    TimePoint TimeNext() const { return timeNext; }
    int EventsCounter() { return eventsCounter(); }
    int UserRateUsPercent() { return userRateUsPercent(); }
    TimePoint NativeReviewDate() { return nativeReviewDate(); }
    void SetNativeReviewDate(TimePoint date) { nativeReviewDate(date); }

private:
    const RateUs& Config() const;
    void ResetTimeToNextDialogShow();
    bool isEnabled();
    bool isDialogReady();
    bool isTimeToShow() const;
    bool isAlreadyRated() const;
    void isAlreadyRated(bool rated);
    int eventsCounter();
    void eventsCounter(int count);
    int userRateUsPercent();
    void userRateUsPercent(int percent);
    TimePoint nativeReviewDate();
    void nativeReviewDate(TimePoint date);

    static Engine::Routine TriggerOnStart(Engine::Ref<RateUsHandler> self);
    static Engine::Routine DelayedReview(Engine::Ref<RateUsHandler> self, float delay,
                                         std::function<void()> callback);
    static Engine::Routine RequestReview(Engine::Ref<RateUsHandler> self);
    static Engine::Routine LaunchReview(Engine::Ref<RateUsHandler> self);

    int _eventsCounter = 0;
    TimePoint timeStart{};
    TimePoint timeNext{};
    bool _isReviewAlreadyTriggeredOnStart = false;
    // Shared, so a copy of the handler (a template's instance) can be made.
    std::shared_ptr<Externals::InAppReviewManager> _reviewManager;
    std::optional<Externals::ReviewInfo> _reviewInfo;
};

} // namespace TessorinSDK
