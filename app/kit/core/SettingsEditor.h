#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "Engine/ScriptableObject.h"

namespace FelsorSDK {

// Raised where the kit's editor tooling would be needed: it is not part of the running game.
class NullReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Utils {

// The settings of the kit's editor tooling; the running game keeps only their stored values.
class SettingsEditor : public Engine::ScriptableObject {
public:
    static constexpr const char* AssetDatabaseSearchString = "t:SOArchitecture_Settings";
    static constexpr const char* DefaultNewSettingsLocation = "Assets\\";
    static constexpr const char* DefaultNewSettingsName = "SOArchitecture_Settings.asset";

    const std::string& CodeGenerationTargetDirectory() const { return _codeGenerationTargetDirectory; }
    void SetCodeGenerationTargetDirectory(std::string value) {
        _codeGenerationTargetDirectory = std::move(value);
    }
    bool CodeGenerationAllowOverwrite() const { return _codeGenerationAllowOverwrite; }
    void SetCodeGenerationAllowOverwrite(bool value) { _codeGenerationAllowOverwrite = value; }
    int DefaultCreateAssetMenuOrder() const { return _defualtCreateAssetMenuOrder; }
    void SetDefaultCreateAssetMenuOrder(int value) { _defualtCreateAssetMenuOrder = value; }

    // The cached asset, cleared first when it was destroyed; nothing fills it in the game.
    static std::shared_ptr<SettingsEditor> Instance();
    static std::shared_ptr<SettingsEditor> GetInstance() { return nullptr; }
    // The editor's asset search and creation: both raise NullReferenceException and change nothing.
    static std::shared_ptr<SettingsEditor> FindInstanceInProject();
    static std::shared_ptr<SettingsEditor> CreateInstance();

    void DeclareFields(Engine::FieldRegistry& fields) override;

private:
    static std::shared_ptr<SettingsEditor>& Cached();

    std::string _codeGenerationTargetDirectory = "CODE_GENERATION";
    bool _codeGenerationAllowOverwrite = false;
    int _defualtCreateAssetMenuOrder = 120;
};

} // namespace Utils
} // namespace FelsorSDK
