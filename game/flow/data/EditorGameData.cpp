/*
 * Declares which members of the editor's data assets are serialised and under which names; plain
 * values go through Field and links to other assets through Reference. ScriptableObject types
 * declare the base's fields first, while the small nested records have no such call. The names are
 * the keys of the stored data, so renaming one cuts it off from assets already saved.
 */
#include "flow/data/EditorGameData.h"

#include <algorithm>
#include <cctype>

#include "flow/config/MyBuildSettings.h"
#include "flow/levels/PrefabsContainer.h"

namespace Tindalwick::EditorGameData {

void OverrideIconData::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("_path", _path);
}

std::string DataGroup::GetGroupLabel() const {
    return "Group \"" + _name + "\"";
}

// An empty or blank name fails: "" and "  " give false, " A" gives true. The unsigned char
// matters, as isspace is undefined for negative values other than EOF.
bool DataGroup::NameCondition() const {
    return std::any_of(_name.begin(), _name.end(), [](unsigned char c) { return !std::isspace(c); });
}

void DataGroup::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("_name", _name);
    fields.Reference("_data", Engine::AssetListReference(_data));
}

void CustomDataContainer::DeclareFields(Engine::FieldRegistry& fields) {
    Engine::ScriptableObject::DeclareFields(fields);
    fields.Field("_automaticGroups", _automaticGroups);
    fields.Field("_dataGroups", _dataGroups);
    fields.Field("_path", _path);
    fields.Field("_useOverrideIcons", _useOverrideIcons);
    fields.Field("_overrideIcons", _overrideIcons);
}

void IntegrationData::DeclareFields(Engine::FieldRegistry& fields) {
    Engine::ScriptableObject::DeclareFields(fields);
    fields.Reference("_buildSettingsData", Engine::AssetReference(_buildSettingsData));
    fields.Reference("_adsData", Engine::AssetReference(_adsData));
    fields.Reference("_rateUsData", Engine::AssetReference(_rateUsData));
    fields.Reference("_privacyPolicyData", Engine::AssetReference(_privacyPolicyData));
    fields.Reference("_qualitySettingsData", Engine::AssetReference(_qualitySettingsData));
}

void LevelSettingsData::DeclareFields(Engine::FieldRegistry& fields) {
    Engine::ScriptableObject::DeclareFields(fields);
    fields.Reference("_mainLevels", Engine::AssetReference(_mainLevels));
    fields.Reference("_bonusLevels", Engine::AssetReference(_bonusLevels));
}

} // namespace Tindalwick::EditorGameData
