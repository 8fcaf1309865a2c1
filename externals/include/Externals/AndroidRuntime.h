#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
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

// The calls the SDK makes through the engine's bridge to the Android runtime: the package
// manager's launch intents, starting activities and static fields. Main thread only.
class IAndroidRuntime {
public:
    virtual ~IAndroidRuntime() = default;
    // The launch intent of an installed package; nothing when it is not installed.
    virtual std::optional<AndroidIntent> GetLaunchIntentForPackage(const std::string& package) = 0;
    // False, with the system's message in `error`, when no activity takes the intent.
    virtual bool StartActivity(const AndroidIntent& intent, std::string& error) = 0;
    // A static int field of a class, e.g. "SDK_INT" of "android.os.Build$VERSION"; false, with the
    // bridge's message in `error`, when it cannot be read.
    virtual bool GetStaticIntField(const std::string& className, const std::string& field, int& value,
                                   std::string& error) = 0;
};

// The stand-in: a device with the packages the device profile lists ("android":
// "installedPackages") and those and the view handlers a test gives it, which records
// every activity it starts instead of starting it. Its one static field is the API level
// ("SDK_INT" of "android.os.Build$VERSION"), the device's (DeviceInfo's apiLevel): without one
// the read fails, as on a host that is not Android.
class LocalAndroidRuntime final : public IAndroidRuntime {
public:
    static constexpr const char* kBuildVersionClass = "android.os.Build$VERSION";
    static constexpr const char* kSdkIntField = "SDK_INT";

    std::optional<AndroidIntent> GetLaunchIntentForPackage(const std::string& package) override;
    bool StartActivity(const AndroidIntent& intent, std::string& error) override;
    bool GetStaticIntField(const std::string& className, const std::string& field, int& value,
                           std::string& error) override;
    // Reads of static fields so far.
    int StaticFieldReads() const { return _staticFieldReads; }

    void Install(const std::string& package) { _installed.insert(package); }
    void Uninstall(const std::string& package) { _installed.erase(package); }
    bool IsInstalled(const std::string& package) const { return _installed.count(package) > 0; }
    // URI schemes some app on the device views: "http", "https" and "market" at first.
    void AddViewScheme(const std::string& scheme) { _viewSchemes.insert(scheme); }
    void RemoveViewScheme(const std::string& scheme) { _viewSchemes.erase(scheme); }
    // Every start fails with this message while it is not empty.
    void FailStarts(std::string error) { _startFailure = std::move(error); }

    const std::vector<AndroidIntent>& Started() const { return _started; }
    void ClearStarted() { _started.clear(); }

private:
    std::set<std::string> _installed;
    std::set<std::string> _viewSchemes = {"http", "https", "market"};
    std::string _startFailure;
    std::vector<AndroidIntent> _started;
    int _staticFieldReads = 0;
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
