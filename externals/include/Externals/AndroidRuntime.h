#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace Externals {

// What an activity is started with.
struct AndroidIntent {
    static constexpr const char* kActionMain = "android.intent.action.MAIN";
    static constexpr const char* kActionView = "android.intent.action.VIEW";

    std::string action;
    // The data URI of a view intent.
    std::string uri;
    // The package a launch intent starts.
    std::string package;
};

// A Java class reached through the bridge, by its full name.
struct AndroidClass {
    std::string name;
};

// An argument of a static call: a string array, or an integer (boxed on the Java side).
using AndroidArgument = std::variant<std::vector<std::string>, int>;

// The calls the SDK makes through the engine's bridge to the Android runtime: the package
// manager's launch intents, starting activities, and static methods of the SDKs' Java classes.
// Main thread only.
class IAndroidRuntime {
public:
    virtual ~IAndroidRuntime() = default;
    // The launch intent of an installed package; nothing when it is not installed.
    virtual std::optional<AndroidIntent> GetLaunchIntentForPackage(const std::string& package) = 0;
    // False, with the system's message in `error`, when no activity takes the intent.
    virtual bool StartActivity(const AndroidIntent& intent, std::string& error) = 0;
    // The class of that name; nothing when no library of the app has it.
    virtual std::optional<AndroidClass> FindClass(const std::string& name) = 0;
    // Calls a static method; false, with the Java side's message in `error`, when it fails.
    virtual bool CallStatic(const AndroidClass& type, const std::string& method,
                            const std::vector<AndroidArgument>& arguments, std::string& error) = 0;
};

// The audience network SDK's settings class.
inline constexpr const char* kAudienceNetworkSettingsClass = "com.facebook.ads.AdSettings";

// The stand-in: a device with the packages and view handlers a test gives it, which records
// every activity it starts instead of starting it.
class LocalAndroidRuntime final : public IAndroidRuntime {
public:
    std::optional<AndroidIntent> GetLaunchIntentForPackage(const std::string& package) override;
    bool StartActivity(const AndroidIntent& intent, std::string& error) override;
    // The classes of the stand-in SDKs: the audience network's settings class.
    std::optional<AndroidClass> FindClass(const std::string& name) override;
    // The audience network's data-processing options reach its stand-in; other methods fail.
    bool CallStatic(const AndroidClass& type, const std::string& method,
                    const std::vector<AndroidArgument>& arguments, std::string& error) override;

    void Install(const std::string& package) { _installed.insert(package); }
    void Uninstall(const std::string& package) { _installed.erase(package); }
    bool IsInstalled(const std::string& package) const { return _installed.count(package) > 0; }
    // URI schemes some app on the device views: "http", "https" and "market" at first.
    void AddViewScheme(const std::string& scheme) { _viewSchemes.insert(scheme); }
    void RemoveViewScheme(const std::string& scheme) { _viewSchemes.erase(scheme); }
    // Every start fails with this message while it is not empty.
    void FailStarts(std::string error) { _startFailure = std::move(error); }

    const std::vector<AndroidIntent>& Started() const { return _started; }
    // "Class.method" of every static call that went through.
    const std::vector<std::string>& StaticCalls() const { return _staticCalls; }
    void ClearStarted() { _started.clear(); }

private:
    std::set<std::string> _installed;
    std::set<std::string> _viewSchemes = {"http", "https", "market"};
    std::string _startFailure;
    std::vector<AndroidIntent> _started;
    std::vector<std::string> _staticCalls;
};

class AndroidRuntime {
public:
    AndroidRuntime() = delete;

    // The runtime in use; a fresh stand-in with each new Application.
    static IAndroidRuntime& Current();
    // nullptr restores a fresh stand-in.
    static void SetCurrent(std::shared_ptr<IAndroidRuntime> runtime);
    // The stand-in in use, or nullptr when a real runtime was set.
    static LocalAndroidRuntime* Local();
};

} // namespace Externals
