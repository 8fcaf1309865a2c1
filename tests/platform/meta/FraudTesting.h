#pragma once

// The automation detector on an SDK root with an ad service, audio ads, analytics and the real
// check panel, a wall clock that moves with the frames, and motion injected frame by frame.

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Clock.h"
#include "Engine/Input.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Externals/MotionSensors.h"
#include "ads/AdService.h"
#include "ads/AudioAds.h"
#include "core/ui/SdkPanels.h"
#include "core/ui/UIManager.h"
#include "meta/FraudDetector.h"
#include "meta/FraudDetectorAdsManager.h"
#include "meta/UIPanelFraudCheckerController.h"
#include "platform/core/SdkTesting.h"

namespace FraudTesting {

// Records what the ads gate does to the banner.
class RecordingAds : public TessorinSDK::AdNetworksManager {
public:
    RecordingAds() { initialisationStatus = TessorinSDK::Ads::InitialisationStatus::INITIALISED; }
    std::vector<std::string>* calls = nullptr;
    void ShowBanner(const std::string&) override { calls->push_back("show banner"); }
    void HideBanner() override { calls->push_back("hide banner"); }
};

class RecordingAudio : public TessorinSDK::AudioAdsHandler {
public:
    std::vector<std::string>* calls = nullptr;
    void PauseAudioAd() override { calls->push_back("pause audio"); }
    void ResumeAudioAd() override { calls->push_back("resume audio"); }
};

class FraudTest : public SdkTesting::SdkTest {
protected:
    using Handler = TessorinSDK::FraudDetectorHandler;
    using Checker = TessorinSDK::UIPanelFraudCheckerController;

    static constexpr float kDt = 0.0625f; // exact in binary, so sums of frames are too

    FraudTest() {
        clock = std::make_shared<Engine::ManualClock>();
        Engine::Clock::SetCurrent(clock);
        events = Engine::ScriptableObject::CreateInstance<TessorinSDK::UIGameEvent>();
        panels = TessorinSDK::BuildPanelCanvas(events, nullptr);
        adsManager = std::make_shared<RecordingAds>();
        adsManager->calls = &calls;
        ads = Engine::ScriptableObject::CreateInstance<TessorinSDK::AdService>();
        ads->_adNetworksManager = adsManager;
        fraud = Engine::ScriptableObject::CreateInstance<TessorinSDK::FraudDetector>();
        audio = Engine::ScriptableObject::CreateInstance<TessorinSDK::AudioAds>();
        root = MakeRoot({ads}, {fraud, audio}, false);
        ads->Initialize();
        root->analytics()->Initialize(root);
        auto* audioHandler = Engine::GameObject::Create("AudioAdsHandler")->AddComponent<RecordingAudio>();
        audioHandler->calls = &calls;
        audio->handler = audioHandler;
        Still();
    }
    ~FraudTest() override {
        app.reset();
        Engine::Clock::SetCurrent(nullptr);
    }

    // The handler as the loader makes it, with the remote JSON given; a second call is a restart.
    Handler* Start(const std::string& json = "") {
        if (handler) Engine::Object::DestroyImmediate(handler->GetGameObject());
        handler = Engine::GameObject::Create("FraudDetectorHandler")->AddComponent<Handler>();
        handler->_uiEvents = events;
        fraud->handler = handler;
        handler->UpdateFromRemoteConfig(json, fraud.get());
        handler->Initialize();
        return handler;
    }

    // A still device lying face up; Tilt changes every reading past its threshold.
    void Still() { Externals::MotionSensors::SetReadings(Externals::MotionSensors::Still()); }
    void Tilt() {
        Externals::MotionReadings moved;
        moved.userAcceleration = {0.5f, 0, 0};
        moved.gravity = {0.3f, 0, -0.95f};
        moved.rotationRate = {0, 1.0f, 0};
        moved.acceleration = {0.8f, 0, -0.9f};
        Externals::MotionSensors::SetReadings(moved);
    }
    // One frame; the wall clock moves with it.
    void Frame() {
        app->Step(kDt);
        clock->Advance(std::chrono::microseconds(static_cast<int64_t>(kDt * 1e6)));
    }
    void Seconds(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i)
            Frame();
    }
    // One frame in which the device moves, then it lies still again.
    void Move() {
        Tilt();
        Frame();
        Still();
    }
    // A tap at a screen point: pressed for two frames; the release is seen in the fourth.
    void Tap(float x = 540, float y = 960) {
        Engine::Input::InjectPointerDown(x, y);
        Frame();
        Frame();
        Engine::Input::InjectPointerUp(x, y);
        Frame();
        Frame();
    }
    // Taps every `gap` seconds for `seconds`.
    void TapEvery(float gap, float seconds) {
        const int perTap = static_cast<int>(gap / kDt + 0.5f);
        for (int frame = 0, n = static_cast<int>(seconds / kDt + 0.5f); frame < n; frame += perTap) {
            Tap();
            for (int i = 4; i < perTap; ++i)
                Frame();
        }
    }

    Checker* Panel() const {
        auto* panel = panels->GetPanelByName(Checker::PANEL_NAME);
        return panel ? dynamic_cast<Checker*>(panel->controller.Get()) : nullptr;
    }
    bool PanelOpen() const {
        auto* panel = panels->GetPanelByName(Checker::PANEL_NAME);
        return panel && panel->GetGameObject()->ActiveSelf();
    }
    bool ButtonsShown() const {
        return Panel()->_correctButton->GetGameObject()->ActiveInHierarchy() &&
               Panel()->_wrongButton->GetGameObject()->ActiveInHierarchy();
    }
    // Answers once the buttons show (after the countdown).
    void Answer(bool correct) {
        for (int i = 0; i < 100 && !ButtonsShown(); ++i)
            Frame();
        ASSERT_TRUE(ButtonsShown());
        (correct ? Panel()->_correctButton : Panel()->_wrongButton)->onClick.Invoke();
        Frame();
    }
    // Armed and open with the check shown at start, as a check pending from an earlier run is.
    void StartWithCheckOpen(const std::string& json = "") {
        Engine::PlayerPrefs::SetInt("PopupPending", 1);
        Start(json);
        Frame();
    }
    // Blocked by a wrong answer, the check still open.
    void StartHeld(const std::string& json = "") {
        StartWithCheckOpen(json);
        Answer(false);
    }

    // The platform queue's events of that name, as JSON texts.
    std::vector<std::string> Queued(const std::string& name) const {
        std::vector<std::string> found;
        for (const auto& text : root->analytics()->EventQueue())
            if (text.find("\"event\":\"" + name + "\"") != std::string::npos) found.push_back(text);
        return found;
    }

    std::shared_ptr<Engine::ManualClock> clock;
    std::shared_ptr<TessorinSDK::UIGameEvent> events;
    TessorinSDK::UIManager* panels = nullptr;
    std::shared_ptr<RecordingAds> adsManager;
    std::shared_ptr<TessorinSDK::AdService> ads;
    std::shared_ptr<TessorinSDK::FraudDetector> fraud;
    std::shared_ptr<TessorinSDK::AudioAds> audio;
    TessorinSDK::TessorinMeta* root = nullptr;
    Handler* handler = nullptr;
    std::vector<std::string> calls;
    Engine::LogCapture log;
};

} // namespace FraudTesting
