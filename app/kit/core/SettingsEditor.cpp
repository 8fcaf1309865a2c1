/*
 * Backs the settings asset with one process-wide shared pointer and declares its three stored
 * fields. Instance goes through Cached, which owns that pointer and arranges for it to be emptied
 * on a static reset. The search and creation functions throw on every call, so neither reaches the
 * cache.
 */
#include "kit/core/SettingsEditor.h"

#include "Engine/Application.h"

namespace FelsorSDK::Utils {

std::shared_ptr<SettingsEditor>& SettingsEditor::Cached() {
    static std::shared_ptr<SettingsEditor> instance;
    // The comma expression gives the static a value, so the reset callback is registered once, on
    // the first call, however often Cached runs.
    static const bool registered = (Engine::RegisterStaticReset([] { instance.reset(); }), true);
    (void)registered;
    return instance;
}

std::shared_ptr<SettingsEditor> SettingsEditor::Instance() {
    auto& cached = Cached();
    // Drops an asset that is no longer alive, so the caller gets null instead of a pointer to a
    // destroyed object.
    if (cached && !cached->IsAlive()) cached.reset();
    return cached;
}

std::shared_ptr<SettingsEditor> SettingsEditor::FindInstanceInProject() {
    throw NullReferenceException("SettingsEditor: the project's asset search (" +
                                 std::string(AssetDatabaseSearchString) + ") exists only in the editor.");
}

std::shared_ptr<SettingsEditor> SettingsEditor::CreateInstance() {
    throw NullReferenceException("SettingsEditor: creating " + std::string(DefaultNewSettingsLocation) +
                                 DefaultNewSettingsName + " exists only in the editor.");
}

void SettingsEditor::DeclareFields(Engine::FieldRegistry& fields) {
    ScriptableObject::DeclareFields(fields);
    fields.Field("_codeGenerationTargetDirectory", _codeGenerationTargetDirectory);
    fields.Field("_codeGenerationAllowOverwrite", _codeGenerationAllowOverwrite);
    fields.Field("_defualtCreateAssetMenuOrder", _defualtCreateAssetMenuOrder);
}

} // namespace FelsorSDK::Utils
