/*
 * Stands in for the ads, the fraud check, the audio ads and the game window with structs that
 * record calls and answer from public fields. A test sets the fields, lets the level run, then
 * reads the counters and lists. Nothing here resets them, so counts add up for as long as the
 * object lives. The window double also holds the events a test raises to play the user's part, and
 * it reaches the puzzle through GameWindowLink once installed.
 */
#pragma once

// Test doubles for the subsystems the puzzle calls but does not own.

#include <functional>
#include <string>
#include <vector>

#include "Engine/Event.h"
#include "puzzle/level/GameWindowLink.h"
#include "puzzle/level/PlatformServices.h"

namespace BoardTesting {

struct FakeAds : Gameplay::IInterstitialAds {
    bool allowEarly = false;
    int early = 0;
    int midgame = 0;
    std::vector<Gameplay::InterNames> asked;
    bool IsCanShowInterstitial(Gameplay::InterNames placement) override {
        asked.push_back(placement);
        return allowEarly;
    }
    // Counts the request and drops the callback, so code that waits for the ad to end is not
    // called back.
    void ShowInterstitialEarly(std::function<void()>) override { ++early; }
    void ShowInterstitialMidgame(std::function<void()>) override { ++midgame; }
};

struct FakeFraud : Gameplay::IFraudCheck {
    bool blocked = false;
    bool passes = true;
    int checks = 0;
    bool IsFraudBlocked() override { return blocked; }
    // Answers before it returns: the callback runs inside the caller's own call.
    void CheckFraud(std::function<void(bool)> callback) override {
        ++checks;
        if (callback) callback(passes);
    }
};

struct FakeAudioAds : Gameplay::IAudioAds {
    bool active = true;
    std::vector<int> levels;
    bool IsActive() override { return active; }
    void OnLevelComplete(int levelIdx) override { levels.push_back(levelIdx); }
};

struct FakeWindow : Gameplay::IGameWindow, Gameplay::ILevelPopups {
    std::vector<std::string> calls;
    std::string text;
    Engine::Event<> restartClicked, restartClosed, bonusClosed, healthHidden;

    void ShowTimer() override { calls.push_back("ShowTimer"); }
    void HideTimer() override { calls.push_back("HideTimer"); }
    // Keeps just the latest text and stays out of calls.
    void SetTimerText(const std::string& t) override { text = t; }
    void StartAlert() override { calls.push_back("StartAlert"); }
    void StopAlert() override { calls.push_back("StopAlert"); }
    void EnableFreeze(bool flag) override { calls.push_back(flag ? "Freeze" : "Unfreeze"); }
    Engine::Event<>& RestartButtonClicked() override { return restartClicked; }
    Engine::Event<>* RestartPopupClosed() override { return &restartClosed; }
    Engine::Event<>* BonusRestartPopupClosed() override { return &bonusClosed; }
    Engine::Event<>* HealthPopupHidden() override { return &healthHidden; }

    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            if (c == call) ++n;
        return n;
    }
    // Makes this the scene UI's window and popups until the next Application.
    void Install() {
        // Both lookups hold a raw this, so the window has to outlive their use.
        Gameplay::GameWindowLink::SetWindowLookup(
            [this] { return static_cast<Gameplay::IGameWindow*>(this); });
        Gameplay::GameWindowLink::SetPopupsLookup(
            [this] { return static_cast<Gameplay::ILevelPopups*>(this); });
    }
};

} // namespace BoardTesting
