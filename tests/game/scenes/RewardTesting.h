#pragma once

// Shared by the reward suites: the scene fixture's SDK root with remote values of every type and
// an ad manager whose rewarded video is scripted.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SceneTesting.h"
#include "ads/AdsCounters.h"
#include "core/root/TessorinMeta.h"
#include "flow/rewards/OfferPopups.h"

namespace RewardTesting {

class TypedRemoteValues : public TessorinSDK::RemoteConfigBase {
public:
    std::map<std::string, int32_t> ints;
    std::map<std::string, bool> bools;
    std::map<std::string, float> floats;
    void Initialize() override { _state->isInitialized = true; }
    int32_t GetValueInt32(const std::string& key, int32_t defaultValue) override {
        auto it = ints.find(key);
        return it == ints.end() ? defaultValue : it->second;
    }
    bool GetValueBool(const std::string& key, bool defaultValue) override {
        auto it = bools.find(key);
        return it == bools.end() ? defaultValue : it->second;
    }
    float GetValueFloat(const std::string& key, float defaultValue) override {
        auto it = floats.find(key);
        return it == floats.end() ? defaultValue : it->second;
    }
    std::map<std::string, std::string> GetExperimentValues() override { return {}; }
};

// A rewarded video that is loaded or not, answering what the test says.
class ScriptedRewardedAds : public SceneTesting::RecordingAds {
public:
    bool loaded = true;
    bool rewards = true;
    std::vector<std::string> placements;
    // The ad layer's own rule when `waitsAfterAds`: no video within its seconds after an ad.
    bool waitsAfterAds = false;
    bool RewardedVideoLoaded() override { return loaded; }
    bool IsCanShowRewarded() override {
        return loaded && (!waitsAfterAds ||
                          TessorinSDK::Ads::AdsCounters::SecondsSinceLastAdsDisplayed() >= kRewardedAfterAd);
    }
    void ShowRewardedVideo(std::function<void(bool)> callback, const std::string& placement,
                           bool withAdbreakSpinner, bool isForceSpinner) override {
        // As the ad layer answers a show it does not allow: not ready, no reward.
        if (waitsAfterAds && !IsCanShowRewarded()) {
            if (callback) callback(false);
            return;
        }
        placements.push_back(placement + (withAdbreakSpinner || isForceSpinner ? " with spinner" : ""));
        if (callback) callback(rewards);
    }
};

class RewardTest : public SceneTesting::SceneTest {
protected:
    // The SDK root of fakes, with typed remote values and the scripted video.
    void MakeRewardSdk() {
        MakeSdk();
        TessorinSDK::TessorinMeta* root = TessorinSDK::TessorinMeta::Instance();
        values = Engine::ScriptableObject::CreateInstance<TypedRemoteValues>();
        root->_remoteConfigService = values;
        rewarded = std::make_shared<ScriptedRewardedAds>();
        rewarded->record = &record;
        ads->_adNetworksManager = rewarded;
        // The tests answer the offers themselves.
        Infrastructure::Rewards::OfferPopups::EnsureResetRegistered();
        Infrastructure::Rewards::OfferPopupStandIns::autoAnswer = false;
    }

    std::shared_ptr<TypedRemoteValues> values;
    std::shared_ptr<ScriptedRewardedAds> rewarded;
};

} // namespace RewardTesting
