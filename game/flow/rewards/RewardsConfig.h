#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/ScriptableObject.h"
#include "Engine/Serialization.h"

namespace RewardConfig {

enum class FelsorRewardType : int {
    Lives = 0,
    Hammer = 1,
    Restarter = 2,
    BoltRemover = 3,
    PlankRemover = 4,
    TimeFreeze = 5,
};

enum class FelsorRewardAdditionalParameter : int {
    None = 0,
    LevelsToMilestone = 1,
    MilestoneCoinsReward = 2,
    DailyGiftCoinsReward = 3,
    PriceHint = 4,
    PriceShuffle = 5,
    PriceSkip = 6,
    IsUniformPriceEnabled = 7,
    BoosterUniformPrice = 8,
    AdsRetrySeconds = 9,
    IsAutoBuyOnPopup = 10,
    IsBoosterAdRewardsEnabled = 11,
    FailedAttemptsToAllowLevelSkip = 12,
};

std::string ToString(FelsorRewardType type);
std::string ToString(FelsorRewardAdditionalParameter parameter);

// How much of a reward the player gets: per rewarded video and per pack, each amount a default
// here that a remote value under "rewards_" + the reward's prefix + ... can override.
class RewardsConfig : public Engine::ScriptableObject {
public:
    static constexpr const char* TypeName = "RewardsConfig";
    static constexpr const char* AssetPath = "game/RewardsConfig";

    enum class RewardPackType : int { AdReward = 0, Small = 1, Medium = 2, Large = 3 };
    enum class RewardConfigParameter : int {
        BaseValue = 0,
        UseMultiplier = 1,
        MultiplierValue = 2,
        FixedValue = 3
    };

    struct RewardPackConfig : Engine::Serializable {
        RewardPackType packType = RewardPackType::AdReward;
        bool useMultiplierLogic = false;
        float multiplierValue = 1.0f;
        int fixedValue = 0;
        void DeclareFields(Engine::FieldRegistry& fields) override;
    };

    struct Reward : Engine::Serializable {
        ::RewardConfig::FelsorRewardType FelsorRewardType = ::RewardConfig::FelsorRewardType::Lives;
        std::string rewardPrefix;
        int AdRewardValue = 0;
        int IAPBaseValue = 0;
        std::vector<RewardPackConfig> Configs;
        void DeclareFields(Engine::FieldRegistry& fields) override;
    };

    struct AdditionalParameterConfig : Engine::Serializable {
        FelsorRewardAdditionalParameter parameterType = FelsorRewardAdditionalParameter::None;
        std::string parameterKey;
        std::string groupName;
        std::string description;
        bool isBool = false;
        int value = 0;
        void DeclareFields(Engine::FieldRegistry& fields) override;
    };

    RewardsConfig();

    const std::string remoteConfigPrefix = "rewards_";
    std::vector<Reward> rewards;
    std::vector<AdditionalParameterConfig> additionalParameters;
    std::map<FelsorRewardAdditionalParameter, AdditionalParameterConfig> additionalParametersConfigsByType;

    // Rebuilds the lookup by parameter type. A second entry of one type stops it there (logged,
    // false); the entries before it stay in the lookup.
    bool Init();

    // The amount of a reward in a pack; nothing (logged) when the asset has no such reward or pack.
    std::optional<int> GetRewardCount(::RewardConfig::FelsorRewardType felsorRewardType,
                                      RewardPackType rewardPackType) const;
    // The remote value under the parameter's key, its asset value by default; nothing (logged)
    // for a parameter missing from the lookup, or, for the flag, one that is not a flag.
    std::optional<int> GetAdditionalParameterValue(FelsorRewardAdditionalParameter parameterType) const;
    std::optional<bool> GetAdditionalParameterBoolValue(FelsorRewardAdditionalParameter parameterType) const;

    // The remote keys the amounts are read under.
    std::string AdRewardKey(const Reward& reward) const;
    std::string BaseValueKey(const Reward& reward) const;
    std::string PackKey(const Reward& reward, RewardPackType pack, RewardConfigParameter parameter) const;

    const std::map<RewardPackType, std::string>& PackIds() const { return _packIds; }
    const std::map<RewardConfigParameter, std::string>& KeySuffixes() const { return _keySuffixes; }

    void DeclareFields(Engine::FieldRegistry& fields) override;
    static void RegisterAssetType();

private:
    std::map<RewardPackType, std::string> _packIds;
    std::map<RewardConfigParameter, std::string> _keySuffixes;
};

std::string ToString(RewardsConfig::RewardPackType pack);

// Where the game reaches its one reward configuration: set at start-up from the asset file.
class RewardsConfigLink {
public:
    RewardsConfigLink() = delete;
    static RewardsConfig* Get();
    static void Set(std::shared_ptr<RewardsConfig> config);
};

} // namespace RewardConfig
