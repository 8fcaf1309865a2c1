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

// The package manager's record of an installed package.
struct AndroidPackageInfo {
    std::string packageName;
    int versionCode = 0;
    std::string versionName;
};

// A Java class reached through the bridge, by its full name.
struct AndroidClass {
    std::string name;
};

// An argument of a static call: a string array, or an integer (boxed on the Java side).
using AndroidArgument = std::variant<std::vector<std::string>, int>;

// The calls the SDK makes through the engine's bridge to the Android runtime: the package
// manager's launch intents, starting activities, static fields, and static methods of the SDKs'
// Java classes. Main thread only.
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
    // The package manager's record of a package (`flags` as the package manager takes them);
    // nothing, with the system's message in `error`, when the runtime has none.
    virtual std::optional<AndroidPackageInfo> GetPackageInfo(const std::string& package, int flags,
                                                             std::string& error);
    // The class of that name; nothing when no library of the app has it.
    virtual std::optional<AndroidClass> FindClass(const std::string& name) = 0;
    // Calls a static method; false, with the Java side's message in `error`, when it fails.
    virtual bool CallStatic(const AndroidClass& type, const std::string& method,
                            const std::vector<AndroidArgument>& arguments, std::string& error) = 0;
};

// The audience network SDK's settings class.
inline constexpr const char* kAudienceNetworkSettingsClass = "com.facebook.ads.AdSettings";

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
    // The app's own package, at version code 1 unless a test sets another record.
    std::optional<AndroidPackageInfo> GetPackageInfo(const std::string& package, int flags,
                                                     std::string& error) override;
    void SetOwnPackage(std::optional<AndroidPackageInfo> info) {
        _ownPackage = std::move(info);
        _ownPackageSet = true;
    }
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
    int _staticFieldReads = 0;
    std::optional<AndroidPackageInfo> _ownPackage;
    bool _ownPackageSet = false;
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
