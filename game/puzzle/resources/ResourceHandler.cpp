/*
 * Keeps a count and an infinity flag per resource kind in two maps whose entries are created on
 * first use. Changes go through AddResource, TrySubtractResource and SetInfinity, which update an
 * entry, raise events and, if asked, save that kind. Loading and resetting walk the whole
 * enumeration, while saving touches just the entries that exist. Subscribers run inside these
 * calls, so the order of writes and events decides what they read from the store.
 */
#include "puzzle/resources/ResourceHandler.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "Engine/Application.h"

using Infrastructure::BoolDataValueSavable;
using Infrastructure::IntDataValueSavable;

namespace Gameplay {

namespace {
// The comma expression drops the call's result and yields true, so the reset is registered as a
// side effect of initializing this constant.
const bool g_resetRegistered = (Engine::RegisterStaticReset([] { ResourceHandler::ResetStatics(); }), true);

// Counts wrap at 32 bits, as the stored integer does.
int WrappingAdd(int a, int b) {
    // The sum is done unsigned because signed overflow is undefined: 2147483647 + 1 gives
    // -2147483648.
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int WrappingNegate(int a) {
    // The lowest int has no positive counterpart and comes back unchanged, still negative.
    return static_cast<int>(0u - static_cast<uint32_t>(a));
}
} // namespace

// Destroys the entries too, so a reference from CountEntry or FlagEntry must not be kept across
// this call.
void ResourceHandler::ResetStatics() {
    resources.clear();
    resourcesIsInf.clear();
    OnValueSet.Clear();
    OnValueAdded.Clear();
    OnValueSubtracted.Clear();
    OnValueChanged.Clear();
    OnResourceChanged.Clear();
    OnSetInfinity.Clear();
}

IntDataValueSavable& ResourceHandler::CountEntry(ResourceType type) {
    // Indexing inserts a null pointer for a new kind, which the next line replaces by a real
    // entry.
    auto& slot = resources[type];
    if (!slot) slot = std::make_unique<IntDataValueSavable>(ToString(type));
    return *slot;
}

BoolDataValueSavable& ResourceHandler::FlagEntry(ResourceType type) {
    auto& slot = resourcesIsInf[type];
    if (!slot) slot = std::make_unique<BoolDataValueSavable>(ToString(type));
    return *slot;
}

bool ResourceHandler::AddResource(ResourceType type, int addedValue, bool autoSave,
                                  Engine::Vector3 screenPosition, bool fly, const std::string& source) {
    // Looked up without creating the flag entry.
    if (auto it = resourcesIsInf.find(type); it != resourcesIsInf.end() && it->second->Value()) return false;
    // The result is then that of the subtraction: adding -5 to a count of 3 returns false and
    // changes nothing.
    if (addedValue < 0) return TrySubtractResource(type, WrappingNegate(addedValue), autoSave, source);

    auto& count = CountEntry(type);
    OnValueAdded.Invoke(type, addedValue, screenPosition, fly);
    // The sum is taken after the event, so a change that a subscriber makes to this count
    // meanwhile is included.
    const int newCount = WrappingAdd(count.Value(), addedValue);
    count.SetValue(newCount);
    OnValueChanged.Invoke(type, newCount);
    OnResourceChanged.Invoke(type, addedValue, newCount, "add", source);
    if (autoSave) SaveData(type);
    return true;
}

bool ResourceHandler::TrySubtractResource(ResourceType type, int subtractValue, bool autoSave,
                                          const std::string& source) {
    // Tested before the sign check, so an infinite kind accepts even a negative amount without
    // throwing.
    if (auto it = resourcesIsInf.find(type); it != resourcesIsInf.end() && it->second->Value()) return true;
    if (subtractValue < 0) throw std::out_of_range("Can't subtract negative value");

    auto& count = CountEntry(type);
    // 64 bits keep the difference exact: -2 minus 2147483647 would overflow an int, but here it
    // stays negative and is refused.
    const int64_t newCount = static_cast<int64_t>(count.Value()) - subtractValue;
    // Refusal comes before the first event, so subscribers hear of successful subtractions only.
    // Taking the exact count is allowed: 5 - 5 leaves 0.
    if (newCount < 0) return false;

    OnValueSubtracted.Invoke(type, subtractValue);
    count.SetValue(static_cast<int>(newCount));
    OnValueChanged.Invoke(type, static_cast<int>(newCount));
    OnResourceChanged.Invoke(type, subtractValue, static_cast<int>(newCount), "substract", source);
    if (autoSave) SaveData(type);
    return true;
}

void ResourceHandler::SetInfinity(ResourceType type, bool flag, bool autoSave) {
    // Written before the event because subscribers call IsInfinity in their handlers and must read
    // the new flag.
    FlagEntry(type).SetValue(flag);
    OnSetInfinity.Invoke(type, flag);
    if (autoSave) SaveData(type);
}

bool ResourceHandler::IsInfinity(ResourceType type) {
    return FlagEntry(type).Value();
}

std::pair<int, bool> ResourceHandler::GetResourceCount(ResourceType type) {
    auto& count = CountEntry(type);
    auto& flag = FlagEntry(type);
    return {count.Value(), flag.Value()};
}

void ResourceHandler::SaveData() {
    for (auto& [type, count] : resources)
        count->Save();
    for (auto& [type, flag] : resourcesIsInf)
        flag->Save();
}

void ResourceHandler::SaveData(ResourceType type) {
    if (auto it = resources.find(type); it != resources.end()) it->second->Save();
    if (auto it = resourcesIsInf.find(type); it != resourcesIsInf.end()) it->second->Save();
}

void ResourceHandler::LoadAllData() {
    for (ResourceType type : AllResourceTypes) {
        // A new savable under the same key supplies the stored value. An entry already in the map
        // keeps its object and takes over just the value, so references to it stay valid.
        auto freshCount = std::make_unique<IntDataValueSavable>(ToString(type));
        const int count = freshCount->Value();
        if (auto it = resources.find(type); it != resources.end())
            it->second->SetValue(count);
        else
            resources[type] = std::move(freshCount);
        // Raised before the flag is loaded. A subscriber may call IsInfinity here and so create
        // the flag entry, which is why the flag lookup has to follow this event.
        OnValueSet.Invoke(type, count);

        auto freshFlag = std::make_unique<BoolDataValueSavable>(ToString(type));
        const bool flag = freshFlag->Value();
        if (auto it = resourcesIsInf.find(type); it != resourcesIsInf.end())
            it->second->SetValue(flag);
        else
            resourcesIsInf[type] = std::move(freshFlag);
        OnSetInfinity.Invoke(type, flag);
    }
}

void ResourceHandler::ResetAllData(const std::optional<std::vector<ResourceType>>& except) {
    // An empty list differs from no list: it keeps nothing, so Coin is reset as well.
    const std::vector<ResourceType> kept = except ? *except : std::vector<ResourceType>{ResourceType::Coin};
    for (ResourceType type : AllResourceTypes) {
        if (std::find(kept.begin(), kept.end(), type) != kept.end()) continue;
        // The flag must go first, since TrySubtractResource leaves the count of an infinite kind
        // untouched.
        SetInfinity(type, false, true);
        TrySubtractResource(type, GetResourceCount(type).first, true, "");
    }
}

} // namespace Gameplay
