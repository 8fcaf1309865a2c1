#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/ScriptableObject.h"
#include "Engine/Serialization.h"
#include "Engine/UI/Graphic.h"

namespace Tindalwick::Scripts::Settings {
class QualitySettingsData;
}

namespace Infrastructure {
class PrefabsContainer;
}

// Assets that only sort other assets for the editor; the game reads none of them.
namespace Tindalwick::EditorGameData {

struct OverrideIconData : Engine::Serializable {
    std::string _path;
    Engine::UI::SpriteRef _icon;

    void DeclareFields(Engine::FieldRegistry& fields) override;
};

struct DataGroup : Engine::Serializable {
    std::string _name;
    Engine::UI::SpriteRef _icon;
    std::vector<std::shared_ptr<Engine::ScriptableObject>> _data;

    // Group "<name>".
    std::string GetGroupLabel() const;
    // The name is neither empty nor blank.
    bool NameCondition() const;

    void DeclareFields(Engine::FieldRegistry& fields) override;
};

class CustomDataContainer : public Engine::ScriptableObject {
public:
    bool _automaticGroups = true;
    std::vector<DataGroup> _dataGroups;
    // The folder the groups are gathered from.
    std::string _path = "data/assets/game";
    bool _useOverrideIcons = false;
    std::vector<OverrideIconData> _overrideIcons;

    bool UseOverrideIconsView() const { return _automaticGroups && _useOverrideIcons; }

    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// The integration assets side by side: build settings, ads, rate-us, privacy policy, quality.
class IntegrationData : public Engine::ScriptableObject {
public:
    std::shared_ptr<Engine::ScriptableObject> _buildSettingsData;
    std::shared_ptr<Engine::ScriptableObject> _adsData;
    std::shared_ptr<Engine::ScriptableObject> _rateUsData;
    std::shared_ptr<Engine::ScriptableObject> _privacyPolicyData;
    std::shared_ptr<Tindalwick::Scripts::Settings::QualitySettingsData> _qualitySettingsData;

    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// The level lists of the main and the bonus levels side by side.
class LevelSettingsData : public Engine::ScriptableObject {
public:
    std::shared_ptr<Infrastructure::PrefabsContainer> _mainLevels;
    std::shared_ptr<Infrastructure::PrefabsContainer> _bonusLevels;

    void DeclareFields(Engine::FieldRegistry& fields) override;
};

} // namespace Tindalwick::EditorGameData
