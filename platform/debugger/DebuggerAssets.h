#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Engine/ScriptableObject.h"
#include "debugger/screens/DebugScreen.h"
#include "debugger/screens/Widget.h"

namespace TessorinSDK::Debugger {

// The screens of the debugger panel: templates placed by name (a null entry is skipped with a
// warning), and the empty scrolling screen that receives the widgets of a self-registering one.
class DebuggerScreenData : public Engine::ScriptableObject {
public:
    std::vector<Engine::TemplateRef<DebugScreen>> staticScreenTemplates;
    // Absent from the asset: none.
    std::optional<std::vector<Engine::TemplateRef<DebugScreen>>> customScreenTemplates;
    Engine::TemplateRef<Engine::GameObject> _defaultScreenTemplate;

    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// The widget templates, one per widget class; the first template of a class wins.
class WidgetCollectionData : public Engine::ScriptableObject {
public:
    std::vector<Engine::TemplateRef<Widget>> widgetTemplates;

    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// Override entries kept in an asset; nothing reads them (the override store keeps its own records).
class DebuggerRemoteConfigOverride : public Engine::ScriptableObject {
public:
    struct OverrideEntry {
        std::string key;
        std::string value;
    };

    const std::vector<OverrideEntry>& OverrideEntries() const { return _overrideEntries; }
    // An empty key is refused (logged); a key already present keeps its place.
    void AddOrUpdateEntry(const std::string& key, const std::string& value);

private:
    std::vector<OverrideEntry> _overrideEntries;
};

} // namespace TessorinSDK::Debugger
