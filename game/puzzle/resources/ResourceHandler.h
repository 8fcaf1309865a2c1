#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Event.h"
#include "Engine/Math.h"
#include "flow/state/DataValueSavable.h"
#include "puzzle/resources/ResourceType.h"

namespace Gameplay {

// The process-wide store of the player's countable resources: a count and an
// infinity flag per kind, kept in the preference store under
// "IntDataValue <Kind>" and "BoolDataValue <Kind>". Main thread only; events run
// synchronously, in subscription order, inside the operation that raises them.
class ResourceHandler {
public:
    ResourceHandler() = delete;

    // A count was loaded from storage: (type, count).
    static inline Engine::Event<ResourceType, int> OnValueSet;
    // About to add (the count still reads the old value): (type, amount, screen position, fly).
    static inline Engine::Event<ResourceType, int, Engine::Vector3, bool> OnValueAdded;
    // About to subtract: (type, amount).
    static inline Engine::Event<ResourceType, int> OnValueSubtracted;
    // (type, new count).
    static inline Engine::Event<ResourceType, int> OnValueChanged;
    // (type, amount, new count, "add" or "substract", source).
    static inline Engine::Event<ResourceType, int, int, std::string, std::string> OnResourceChanged;
    // An infinity flag was set or loaded: (type, flag).
    static inline Engine::Event<ResourceType, bool> OnSetInfinity;

    // False when the kind is infinite; a negative amount is subtracted instead.
    static bool AddResource(ResourceType type, int addedValue, bool autoSave = true,
                            Engine::Vector3 screenPosition = {}, bool fly = true,
                            const std::string& source = "");
    // True when taken or when the kind is infinite; false (no change) when the count is short.
    // Throws std::out_of_range for a negative amount.
    static bool TrySubtractResource(ResourceType type, int subtractValue, bool autoSave = true,
                                    const std::string& source = "");
    static void SetInfinity(ResourceType type, bool flag, bool autoSave = true);
    static bool IsInfinity(ResourceType type);
    // (count, infinity flag); the count as stored, also while infinite.
    static std::pair<int, bool> GetResourceCount(ResourceType type);

    // Writes what is held in memory; never flushes the preference store.
    static void SaveData();
    static void SaveData(ResourceType type);
    // Replaces the in-memory values by the stored ones, kind by kind.
    static void LoadAllData();
    // Zeroes every kind not excepted; no list stands for {Coin}.
    static void ResetAllData(const std::optional<std::vector<ResourceType>>& except = std::nullopt);

    // Forgets the maps and every subscriber; run by each new Application.
    static void ResetStatics();

private:
    static Infrastructure::IntDataValueSavable& CountEntry(ResourceType type);
    static Infrastructure::BoolDataValueSavable& FlagEntry(ResourceType type);

    static inline std::map<ResourceType, std::unique_ptr<Infrastructure::IntDataValueSavable>> resources;
    static inline std::map<ResourceType, std::unique_ptr<Infrastructure::BoolDataValueSavable>>
        resourcesIsInf;
};

} // namespace Gameplay
