#pragma once

// Shared by the bonus popup suites: the SDK's panel canvas with the two bonus popups as the
// program builds them, an ad manager whose rewarded video is ready and watched as the test says,
// the reward bonus with its live handler, and the offer events the popups send.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/Input.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "core/analytics/Analytics.h"
#include "core/ui/SdkPanels.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UIManager.h"
#include "meta/RewardBonus.h"
#include "meta/RewardBonusPanelData.h"
#include "meta/bonus/BonusPanels.h"
#include "meta/bonus/UIPopupInactivityBonusPanelController.h"
#include "meta/bonus/UIPopupMidEndSessionsBonusController.h"

namespace BonusPopupsTesting {

// A rewarded video that is ready or not, and watched or not, as the test says; held, it waits
// for Answer.
class ScriptedRewarded : public TessorinSDK::AdNetworksManager {
public:
    bool ready = true;
    bool watched = true;
    bool hold = false;
    bool throwOnQuery = false;
    int readinessQueries = 0;
    std::vector<std::string> placements;
    std::function<void(bool)> pending;

    bool IsCanShowRewarded() override {
        ++readinessQueries;
        if (throwOnQuery) throw std::runtime_error("mediation SDK gone");
        return ready;
    }
    void ShowRewardedVideo(std::function<void(bool)> callback, const std::string& placement, bool,
                           bool) override {
        placements.push_back(placement);
        if (hold) {
            pending = std::move(callback);
            return;
        }
        if (callback) callback(watched);
    }
    void Answer(bool watchedToTheEnd) {
        auto callback = std::move(pending);
        pending = nullptr;
        if (callback) callback(watchedToTheEnd);
    }
};

// The hosted-analytics events, with their offer type and force flag.
class RecordingAnalytics : public TessorinSDK::AnalyticsBase {
public:
    struct Event {
        std::string name;
        std::string offerType;
        bool forced = false;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;

    void LogEvent(const std::string& eventName, const TessorinSDK::HostedEventData& data,
                  bool isForce) override {
        std::string offerType;
        if (const auto* map = std::get_if<std::map<std::string, std::string>>(&data))
            if (auto it = map->find("offertype"); it != map->end()) offerType = it->second;
        events.push_back({eventName, offerType, isForce});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : events)
            names.push_back(e.name);
        return names;
    }
};

using Inactivity = TessorinSDK::UIPopupInactivityBonusPanelController;
using MidEnd = TessorinSDK::UIPopupMidEndSessionsBonusController;

// The bonus popups on the SDK's panel canvas; `Fixture` gives the application and its frames.
class BonusPopups {
public:
    static constexpr float kFrame = 0.125f; // exact in binary, so sums of frames are too

    void Build() {
        Engine::Screen::SetSize(1080, 1920);
        if (Engine::GameObject::FindObjectsOfType<Engine::UI::EventSystem>().empty())
            Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
        events = Engine::ScriptableObject::CreateInstance<TessorinSDK::UIGameEvent>();
        manager = TessorinSDK::BuildPanelCanvas(events, nullptr);
        rewarded = std::make_shared<ScriptedRewarded>();
        ads = Engine::ScriptableObject::CreateInstance<TessorinSDK::AdService>();
        ads->_adNetworksManager = rewarded;
        bonus = Engine::ScriptableObject::CreateInstance<TessorinSDK::RewardBonus>();
        handler =
            Engine::GameObject::Create("RewardBonusHandler")->AddComponent<TessorinSDK::RewardBonusHandler>();
        bonus->handler = handler;
        handler->UpdateFromRemoteConfig("", bonus.get());
        handler->_adService = ads;
        analytics = Engine::ScriptableObject::CreateInstance<RecordingAnalytics>();
        TessorinSDK::AddBonusPanels(manager, {events, ads, bonus, analytics, nullptr});
    }

    static std::shared_ptr<TessorinSDK::UIPopupMidEndSessionsBonusPanelData> MidEndData(float coins = 40,
                                                                                        bool mid = true) {
        auto data = std::make_shared<TessorinSDK::UIPopupMidEndSessionsBonusPanelData>();
        data->isMidSession = mid;
        data->title = "Nice Play!";
        data->body = "You earned a bonus";
        data->coinCounter = "+{0} <sprite=3>";
        data->closeDelay = 3.0f;
        data->coinAmount->SetValue(coins);
        data->PlacementId = "rv_bonus";
        return data;
    }
    static std::shared_ptr<TessorinSDK::UIPopupInactivityBonusPanelData> InactivityData(float coins = 40) {
        auto data = std::make_shared<TessorinSDK::UIPopupInactivityBonusPanelData>();
        data->title = "Welcome Back!";
        data->body = "You Unlocked a Bonus";
        data->coinCounter = "+{0} <sprite=3>";
        data->coinAmount->SetValue(coins);
        data->PlacementId = "rv_inactivity";
        return data;
    }

    // The open copy of a popup, not its template.
    template <class Controller> Controller* Open() const {
        for (const auto& ref : manager->_openedContainers)
            if (auto* panel = ref.Get(); panel && panel->GetGameObject()->IsAlive())
                if (auto* c = dynamic_cast<Controller*>(panel->controller.Get())) return c;
        return nullptr;
    }
    bool AnyOpen(const std::string& templateName) const {
        for (const auto& ref : manager->_openedContainers)
            if (auto* panel = ref.Get();
                panel && panel->GetGameObject()->GetName().rfind(templateName, 0) == 0)
                return true;
        return false;
    }
    bool InterstitialAllowed() const { return ads->IsAdsAllowed(TessorinSDK::AdType::Interstitial); }

    // A press and a release at the middle of an object, as a finger does.
    template <class Step> static void Tap(Engine::GameObject* object, Step&& step) {
        const Engine::Rect r =
            Engine::UI::RectTransformUtility::ScreenRect(Engine::UI::RequireRectTransform(object));
        const float x = r.x + r.width / 2, y = r.y + r.height / 2;
        Engine::Input::InjectPointerDown(x, y);
        step();
        step();
        Engine::Input::InjectPointerUp(x, y);
        step();
        step();
    }

    std::shared_ptr<TessorinSDK::UIGameEvent> events;
    TessorinSDK::UIManager* manager = nullptr;
    std::shared_ptr<ScriptedRewarded> rewarded;
    std::shared_ptr<TessorinSDK::AdService> ads;
    std::shared_ptr<TessorinSDK::RewardBonus> bonus;
    TessorinSDK::RewardBonusHandler* handler = nullptr;
    std::shared_ptr<RecordingAnalytics> analytics;
};

} // namespace BonusPopupsTesting
