#include "Externals/AndroidRuntime.h"

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Externals/AdNetworkSettings.h"

namespace Externals {

namespace {

std::shared_ptr<IAndroidRuntime>& Slot() {
    static std::shared_ptr<IAndroidRuntime> current;
    static const bool registered = (Engine::RegisterStaticReset([] { current.reset(); }), true);
    (void)registered;
    return current;
}

std::string SchemeOf(const std::string& uri) {
    const auto colon = uri.find(':');
    return colon == std::string::npos ? std::string() : uri.substr(0, colon);
}

} // namespace

std::optional<AndroidIntent> LocalAndroidRuntime::GetLaunchIntentForPackage(const std::string& package) {
    if (!IsInstalled(package)) return std::nullopt;
    return AndroidIntent{AndroidIntent::kActionMain, "", package};
}

bool LocalAndroidRuntime::StartActivity(const AndroidIntent& intent, std::string& error) {
    if (!_startFailure.empty()) {
        error = _startFailure;
        return false;
    }
    const bool launch = intent.action == AndroidIntent::kActionMain && IsInstalled(intent.package);
    const bool view =
        intent.action == AndroidIntent::kActionView && _viewSchemes.count(SchemeOf(intent.uri)) > 0;
    if (!launch && !view) {
        error = "No Activity found to handle Intent { act=" + intent.action +
                (intent.uri.empty() ? "" : " dat=" + intent.uri) + " }";
        return false;
    }
    _started.push_back(intent);
    // A link's query may carry the player's identifiers: the log gets the address only.
    Engine::Debug::Log("[AndroidRuntime] start " + intent.action + " " +
                       (launch ? intent.package : intent.uri.substr(0, intent.uri.find('?'))));
    return true;
}

std::optional<AndroidClass> LocalAndroidRuntime::FindClass(const std::string& name) {
    if (name != kAudienceNetworkSettingsClass) return std::nullopt;
    return AndroidClass{name};
}

bool LocalAndroidRuntime::CallStatic(const AndroidClass& type, const std::string& method,
                                     const std::vector<AndroidArgument>& arguments, std::string& error) {
    auto isArray = [&](size_t i) { return std::holds_alternative<std::vector<std::string>>(arguments[i]); };
    auto isInt = [&](size_t i) { return std::holds_alternative<int>(arguments[i]); };
    if (type.name == kAudienceNetworkSettingsClass && method == "setDataProcessingOptions") {
        if (arguments.size() == 1 && isArray(0)) {
            AudienceNetworkSettings::SetDataProcessingOptions(std::get<0>(arguments[0]));
            _staticCalls.push_back(type.name + "." + method);
            return true;
        }
        if (arguments.size() == 3 && isArray(0) && isInt(1) && isInt(2)) {
            AudienceNetworkSettings::SetDataProcessingOptions(
                std::get<0>(arguments[0]), std::get<1>(arguments[1]), std::get<1>(arguments[2]));
            _staticCalls.push_back(type.name + "." + method);
            return true;
        }
    }
    error = "java.lang.NoSuchMethodError: no static method \"" + method + "\" of " +
            std::to_string(arguments.size()) + " arguments in class " + type.name;
    return false;
}

IAndroidRuntime& AndroidRuntime::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<LocalAndroidRuntime>();
    return *slot;
}

void AndroidRuntime::SetCurrent(std::shared_ptr<IAndroidRuntime> runtime) {
    Slot() = std::move(runtime);
}

LocalAndroidRuntime* AndroidRuntime::Local() {
    return dynamic_cast<LocalAndroidRuntime*>(&Current());
}

} // namespace Externals
