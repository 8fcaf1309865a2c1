#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/ScriptableObject.h"

namespace Infrastructure {

// A level template as the level lists name it: a level file's id. Lists compare entries by
// object, not by id; one container hands out one object per id.
struct LevelTemplateReference {
    std::string levelId;
};
using LevelReference = std::shared_ptr<const LevelTemplateReference>;

// The ordered main-level templates and how the level managers walk them.
class PrefabsContainer : public Engine::ScriptableObject {
public:
    static constexpr const char* TypeName = "PrefabsContainer";

    bool _noRemote = false;
    bool _isDebug = false;
    bool _enableAdditionalLevel = false;
    LevelReference _additionalLevelReference;
    int _addLevelFrequency = 5;
    LevelReference _debugLevelReference;
    std::vector<LevelReference> _levelsReference;
    std::vector<LevelReference> _exclusionLevelsReference;
    bool _levelRandomizerAfterAllLevelsCompleted = false;
    std::string _levelIds;
    std::string _jsonLevelIds;

    // A new list on every read: the levels with the additional level at every
    // `_addLevelFrequency`-th place counted from 0 (not at the end). A frequency of 0 inserts
    // nothing, a negative one acts as its magnitude, and 1 (which would insert without end)
    // inserts nothing.
    std::vector<LevelReference> LevelReferences() const;
    const std::vector<LevelReference>& ExclusionLevelReference() const { return _exclusionLevelsReference; }
    const LevelReference& DebugLevelReference() const { return _debugLevelReference; }
    bool IsDebug() const { return _isDebug; }
    void SetIsDebug(bool value) { _isDebug = value; }
    bool LevelRandomizerAfterAllLevelsCompleted() const { return _levelRandomizerAfterAllLevelsCompleted; }

    // This container's object for a level id, made on first use; nullptr for an empty id.
    LevelReference Reference(const std::string& levelId);

    void DeclareFields(Engine::FieldRegistry& fields) override;
    static void RegisterAssetType();

private:
    std::map<std::string, LevelReference> _references;
};

} // namespace Infrastructure
