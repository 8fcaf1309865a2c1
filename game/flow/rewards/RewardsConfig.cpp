/*
 * Works out reward amounts and extra parameters, letting remote values override those in the
 * asset. GetRewardCount finds the reward and pack in the lists, builds the remote keys from their
 * prefixes and ids, and uses the stored number as the default. The additional-parameter getters
 * read an index instead, so Init must run before them; GetRewardCount does not need it.
 * RewardsConfigLink holds the one configuration that the other reward code reads.
 */
#include "flow/rewards/RewardsConfig.h"

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Math.h"
#include "core/remoteconfig/RemoteConfigBase.h"
#include "core/root/TessorinMeta.h"

namespace RewardConfig {

namespace {

std::shared_ptr<RewardsConfig> g_config;
// Runs during static initialisation, so no accessor has to ensure it. After a reset Get() returns
// null until Set is called again.
const bool g_resetRegistered = (Engine::RegisterStaticReset([] { g_config.reset(); }), true);

// The SDK's remote values when the program has an SDK root; asking for the root's instance
// would make one.
TessorinSDK::RemoteConfigBase* Remote() {
    if (!Engine::GameObject::FindObjectOfType<TessorinSDK::TessorinMeta>(true)) return nullptr;
    TessorinSDK::TessorinMeta* root = TessorinSDK::TessorinMeta::Instance();
    return root ? root->remoteConfigService() : nullptr;
}

// The asset's number stands when there is no SDK root, and is otherwise handed on as the default.
// Nothing is cached here, so each call asks the remote configuration afresh.
template <class T> T RemoteValue(const std::string& key, T defaultValue) {
    TessorinSDK::RemoteConfigBase* remote = Remote();
    return remote ? remote->GetValue<T>(key, defaultValue) : defaultValue;
}

} // namespace

std::string ToString(FelsorRewardType type) {
    switch (type) {
    case FelsorRewardType::Lives:
        return "Lives";
    case FelsorRewardType::Hammer:
        return "Hammer";
    case FelsorRewardType::Restarter:
        return "Restarter";
    case FelsorRewardType::BoltRemover:
        return "BoltRemover";
    case FelsorRewardType::PlankRemover:
        return "PlankRemover";
    case FelsorRewardType::TimeFreeze:
        return "TimeFreeze";
    }
    // Reached for a number outside the named values, for example one read from data; the log then
    // shows the bare number.
    return std::to_string(static_cast<int>(type));
}

std::string ToString(FelsorRewardAdditionalParameter parameter) {
    // The position in this table is the parameter's numeric value, so it must keep the enum's
    // order. Index 1 gives "LevelsToMilestone"; an entry inserted in the wrong place would
    // mislabel all that follow.
    static const char* const names[] = {"None",
                                        "LevelsToMilestone",
                                        "MilestoneCoinsReward",
                                        "DailyGiftCoinsReward",
                                        "PriceHint",
                                        "PriceShuffle",
                                        "PriceSkip",
                                        "IsUniformPriceEnabled",
                                        "BoosterUniformPrice",
                                        "AdsRetrySeconds",
                                        "IsAutoBuyOnPopup",
                                        "IsBoosterAdRewardsEnabled",
                                        "FailedAttemptsToAllowLevelSkip"};
    const int index = static_cast<int>(parameter);
    // The names cover 0 to 12. Anything else, such as -1 or 13, is returned as digits instead of
    // reading outside the table.
    if (index >= 0 && index < static_cast<int>(std::size(names))) return names[index];
    return std::to_string(index);
}

std::string ToString(RewardsConfig::RewardPackType pack) {
    switch (pack) {
    case RewardsConfig::RewardPackType::AdReward:
        return "AdReward";
    case RewardsConfig::RewardPackType::Small:
        return "Small";
    case RewardsConfig::RewardPackType::Medium:
        return "Medium";
    case RewardsConfig::RewardPackType::Large:
        return "Large";
    }
    return std::to_string(static_cast<int>(pack));
}

// The strings name the fields in the stored data, so renaming one cuts it off from values already
// saved under the old name.
void RewardsConfig::RewardPackConfig::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("packType", packType)
        .Field("useMultiplierLogic", useMultiplierLogic)
        .Field("multiplierValue", multiplierValue)
        .Field("fixedValue", fixedValue);
}

void RewardsConfig::Reward::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("FelsorRewardType", FelsorRewardType)
        .Field("rewardPrefix", rewardPrefix)
        .Field("AdRewardValue", AdRewardValue)
        .Field("IAPBaseValue", IAPBaseValue)
        .Field("Configs", Configs);
}

void RewardsConfig::AdditionalParameterConfig::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("parameterType", parameterType)
        .Field("parameterKey", parameterKey)
        .Field("groupName", groupName)
        .Field("description", description)
        .Field("isBool", isBool)
        .Field("value", value);
}

// These ids and suffixes are parts of the remote keys. Changing one makes the lookup ask for
// another key, and the asset's value may then be used instead.
RewardsConfig::RewardsConfig()
    : _packIds{{RewardPackType::AdReward, "ad_reward"},
               {RewardPackType::Small, "iap_small"},
               {RewardPackType::Medium, "iap_medium"},
               {RewardPackType::Large, "iap_large"}},
      _keySuffixes{{RewardConfigParameter::BaseValue, "_base_value"},
                   {RewardConfigParameter::UseMultiplier, "_use_multiplier"},
                   {RewardConfigParameter::MultiplierValue, "_multiplier"},
                   {RewardConfigParameter::FixedValue, "_fixed_value"}} {}

void RewardsConfig::DeclareFields(Engine::FieldRegistry& fields) {
    ScriptableObject::DeclareFields(fields);
    // Only the lists are declared as data. The index by parameter type is derived from them in
    // Init.
    fields.Field("rewards", rewards).Field("additionalParameters", additionalParameters);
}

void RewardsConfig::RegisterAssetType() {
    if (!Engine::Assets::HasType(TypeName)) Engine::Assets::RegisterType<RewardsConfig>(TypeName);
}

// Builds the index that the additional-parameter getters search. It can be run again after the
// list changes; an entry added later is not found until then.
bool RewardsConfig::Init() {
    additionalParametersConfigsByType.clear();
    for (const AdditionalParameterConfig& parameter : additionalParameters) {
        // emplace refuses a type that is already present. The first entry stays, the method stops
        // with false, and the parameters after the duplicate are left out of the index.
        if (!additionalParametersConfigsByType.emplace(parameter.parameterType, parameter).second) {
            Engine::Debug::LogError("[RewardsConfig] Init: a second additional parameter for " +
                                    ToString(parameter.parameterType));
            return false;
        }
    }
    return true;
}

// With a rewardPrefix of "hammer" the key is remoteConfigPrefix followed by "hammer_ad_reward".
std::string RewardsConfig::AdRewardKey(const Reward& reward) const {
    return remoteConfigPrefix + reward.rewardPrefix + "_" + _packIds.at(RewardPackType::AdReward);
}

// The base value is shared by all packs of a reward, so the key carries no pack id: "hammer" gives
// "hammer_base_value" after the common prefix.
std::string RewardsConfig::BaseValueKey(const Reward& reward) const {
    return remoteConfigPrefix + reward.rewardPrefix + _keySuffixes.at(RewardConfigParameter::BaseValue);
}

// Joins prefix, reward, pack and setting: "hammer", Small and MultiplierValue give
// "hammer_iap_small_multiplier" after the common prefix. at() throws for a pack or setting without
// an entry in the constructor's tables, so a new one needs its text there.
std::string RewardsConfig::PackKey(const Reward& reward, RewardPackType pack,
                                   RewardConfigParameter parameter) const {
    return remoteConfigPrefix + reward.rewardPrefix + "_" + _packIds.at(pack) + _keySuffixes.at(parameter);
}

// Gives nullopt, after logging, when the reward or the pack is not in the asset. Remote values can
// change an amount but cannot supply a missing entry.
std::optional<int> RewardsConfig::GetRewardCount(::RewardConfig::FelsorRewardType felsorRewardType,
                                                 RewardPackType rewardPackType) const {
    const Reward* reward = nullptr;
    // The first entry for a type wins; a later duplicate is ignored.
    for (const Reward& candidate : rewards)
        if (candidate.FelsorRewardType == felsorRewardType) {
            reward = &candidate;
            break;
        }
    if (!reward) {
        Engine::Debug::LogError("Reward not found for " + ToString(felsorRewardType) + " and " +
                                ToString(rewardPackType));
        return std::nullopt;
    }
    // The ad reward is a single number on the reward itself. It returns before the pack list is
    // searched, so it needs no entry in Configs and uses no multiplier.
    if (rewardPackType == RewardPackType::AdReward)
        return RemoteValue<int32_t>(AdRewardKey(*reward), reward->AdRewardValue);

    const RewardPackConfig* pack = nullptr;
    for (const RewardPackConfig& candidate : reward->Configs)
        if (candidate.packType == rewardPackType) {
            pack = &candidate;
            break;
        }
    if (!pack) {
        Engine::Debug::LogError("Reward pack not found for " + ToString(felsorRewardType) + " and " +
                                ToString(rewardPackType));
        return std::nullopt;
    }
    // The switch itself can be overridden remotely, so a pack stored with a fixed value may be
    // computed from the multiplier, and the reverse. Both values in the asset should therefore be
    // usable.
    const bool useMultiplier = RemoteValue<bool>(
        PackKey(*reward, rewardPackType, RewardConfigParameter::UseMultiplier), pack->useMultiplierLogic);
    if (!useMultiplier)
        return RemoteValue<int32_t>(PackKey(*reward, rewardPackType, RewardConfigParameter::FixedValue),
                                    pack->fixedValue);
    // Base and factor are looked up separately, so one may be remote while the other comes from
    // the asset.
    const int base = RemoteValue<int32_t>(BaseValueKey(*reward), reward->IAPBaseValue);
    const float factor = RemoteValue<float>(
        PackKey(*reward, rewardPackType, RewardConfigParameter::MultiplierValue), pack->multiplierValue);
    // The product in single precision, as the amounts were always computed.
    const float product = factor * static_cast<float>(base);
    // Rounds to a whole amount: a base of 5 with a factor of 1.25 gives 6.25, which becomes 6.
    return Engine::Mathf::RoundToInt(product);
}

std::optional<int>
RewardsConfig::GetAdditionalParameterValue(FelsorRewardAdditionalParameter parameterType) const {
    auto it = additionalParametersConfigsByType.find(parameterType);
    if (it == additionalParametersConfigsByType.end()) {
        Engine::Debug::LogError("Additional parameter not found for " + ToString(parameterType));
        return std::nullopt;
    }
    // The parameter's key is used as it stands, without the common prefix or a suffix, so
    // parameterKey has to hold the complete remote key.
    return RemoteValue<int32_t>(it->second.parameterKey, it->second.value);
}

std::optional<bool>
RewardsConfig::GetAdditionalParameterBoolValue(FelsorRewardAdditionalParameter parameterType) const {
    auto it = additionalParametersConfigsByType.find(parameterType);
    if (it == additionalParametersConfigsByType.end()) {
        Engine::Debug::LogError("Additional parameter not found for " + ToString(parameterType));
        return std::nullopt;
    }
    // A parameter not marked as bool is refused instead of converted, so a price of 10 cannot pass
    // for true.
    if (!it->second.isBool) {
        Engine::Debug::LogError("Additional parameter for " + ToString(parameterType) + " is not Bool");
        return std::nullopt;
    }
    // The asset stores bools as integers: 0 is false and any other value is true.
    return RemoteValue<bool>(it->second.parameterKey, it->second.value != 0);
}

// Null until a configuration is set. The link keeps ownership, so the pointer should be fetched
// for each use, as RewardHandler does, and not stored across a Set or a reset.
RewardsConfig* RewardsConfigLink::Get() {
    return g_config.get();
}

// Replaces the previous configuration and drops the link's share of it; passing null unlinks it.
void RewardsConfigLink::Set(std::shared_ptr<RewardsConfig> config) {
    g_config = std::move(config);
}

} // namespace RewardConfig
