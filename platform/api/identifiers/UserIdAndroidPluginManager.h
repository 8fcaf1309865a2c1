#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Externals/IdentifierPlugin.h"
#include "Externals/SceneMessages.h"

namespace QDKit::UserId {

// An event with one string argument whose handlers may be added and removed from any thread:
// the handler list is swapped whole by compare-and-swap, never locked.
class PluginEvent {
public:
    using Handler = std::function<void(const std::string&)>;

    // The token that removes the handler again.
    int Add(Handler handler);
    void Remove(int token);
    bool HasSubscribers() const;
    void Raise(const std::string& argument) const;

private:
    using List = std::vector<std::pair<int, Handler>>;
    std::atomic<std::shared_ptr<const List>> _handlers{std::make_shared<const List>()};
    std::atomic<int> _nextToken{1};
};

// The bridge to the identifier plug-in. The scene's instance receives the plug-in's answers
// and raises the matching event; the facade (not on a scene object) makes the plug-in calls.
class UserIdAndroidPluginManager : public Engine::Behaviour, public Externals::MessageReceiver {
public:
    UserIdAndroidPluginManager() = default;
    // The facade; a missing activity is refused with an error.
    explicit UserIdAndroidPluginManager(const Externals::AndroidActivity* activity);

    static UserIdAndroidPluginManager* instance();
    static UserIdAndroidPluginManager* getDefaultPlugin();

    void PluginGetGaid();
    void PluginGetAppset();
    void PluginGetContent();

    void SubmitGaid(const std::string& value);
    void SubmitGaidError(const std::string& message);
    void SubmitAppSetId(const std::string& value);
    void SubmitAppSetIdError(const std::string& message);
    void SubmitTessorinData(const std::string& value);
    void SubmitTessorinError(const std::string& value);

    bool ReceiveMessage(const std::string& method, const std::string& argument) override;

    // Waits `delay` seconds of game time, then runs the action.
    Engine::Routine DelayedAction(std::function<void()> action, float delay);

    PluginEvent OnSubmitGaid;
    PluginEvent OnSubmitGaidError;
    PluginEvent OnSubmitAppSetId;
    PluginEvent OnSubmitAppSetIdError;
    PluginEvent OnSubmitTessorinData;
    PluginEvent OnSubmitTessorinError;

    const std::string& GameobjectName() const { return gameobjectName; }
    bool HasActivity() const { return currentActivity != nullptr; }

    static void ResetStatics();

private:
    // Asks the facade; nothing when it was refused.
    static void CallPlugin(std::optional<Externals::AndroidJavaClass> UserIdAndroidPluginManager::*target,
                           const std::string& method, std::vector<std::string> arguments);

    std::optional<Externals::AndroidJavaClass> vexFacade;
    std::optional<Externals::AndroidJavaClass> contentReader;
    const Externals::AndroidActivity* currentActivity = nullptr;
    std::string gameobjectName;
};

} // namespace QDKit::UserId
