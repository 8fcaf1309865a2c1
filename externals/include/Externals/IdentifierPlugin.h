#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Externals {

// The application's current activity, as the Android player hands it to plug-ins.
struct AndroidActivity {
    std::string name;
};

class AndroidPlayer {
public:
    // The one activity of this process.
    static const AndroidActivity* CurrentActivity();
};

// Handle of a plug-in's Android class: static calls go to the stand-in of that class.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className) : _className(std::move(className)) {}
    const std::string& ClassName() const { return _className; }
    // The arguments after the activity as texts; an unknown class or method is logged as an error.
    void CallStatic(const std::string& method, const AndroidActivity* activity,
                    const std::vector<std::string>& arguments) const;

private:
    std::string _className;
};

// The identifier plug-in: reads the advertising id, the app-set id and the platform's stored
// user id. Every call is answered exactly once, on a later frame on the main thread, as a
// message to the named scene object ("SubmitGaid"/"SubmitGaidError",
// "SubmitAppSetId"/"SubmitAppSetIdError", "SubmitTessorinData"/"SubmitTessorinError").
// Answers come from data/devices/identifier_plugin.json, overlaid per query by the device
// profile's "identifierPlugin" member ({"gaid"|"appSetId"|"userId": {"value", "error",
// "delayFrames", "neverAnswers"}}), or from a test's script.
class IdentifierPlugin {
public:
    static constexpr const char* kGaidGetterClass = "com.vex.gaidgetterplugin.GaidGetter";
    static constexpr const char* kContentReaderClass = "com.vex.gaidgetterplugin.ContentReader";
    static constexpr const char* kUserIdKey = "key.userId";

    enum class Query { Gaid, AppSetId, UserId };

    struct Answer {
        std::optional<std::string> value; // answered as the value when set
        std::string error = "no value";   // answered as the error otherwise
        int delayFrames = 1;              // at least one: never inside the call
        bool neverAnswers = false;
    };

    static void GetGaid(const AndroidActivity* activity, const std::string& objectName);
    static void GetAppSetId(const AndroidActivity* activity, const std::string& objectName);
    static void GetValue(const AndroidActivity* activity, const std::string& objectName,
                         const std::string& key);

    // The answer to the query's later calls, over the data and the profile.
    static void SetAnswer(Query query, Answer answer);
    // The answer the next call of the query will get: the script, else the profile, else data.
    static Answer CurrentAnswer(Query query);
    static int CallCount(Query query);
    static void Reset();
};

} // namespace Externals
