#include "api/identifiers/UserIdAndroidPluginManager.h"

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"

namespace QDKit::UserId {

namespace {

struct BridgeStatics {
    Engine::Ref<UserIdAndroidPluginManager> instance;
    std::unique_ptr<UserIdAndroidPluginManager> defaultPlugin;
};

BridgeStatics& Statics() {
    static BridgeStatics statics;
    static const bool registered =
        (Engine::RegisterStaticReset([] { UserIdAndroidPluginManager::ResetStatics(); }), true);
    (void)registered;
    return statics;
}

} // namespace

int PluginEvent::Add(Handler handler) {
    const int token = _nextToken.fetch_add(1);
    auto current = _handlers.load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        next->emplace_back(token, handler);
        if (_handlers.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
            return token;
    }
}

void PluginEvent::Remove(int token) {
    auto current = _handlers.load();
    for (;;) {
        auto next = std::make_shared<List>();
        for (const auto& entry : *current)
            if (entry.first != token) next->push_back(entry);
        if (next->size() == current->size()) return;
        if (_handlers.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
    }
}

bool PluginEvent::HasSubscribers() const {
    return !_handlers.load()->empty();
}

void PluginEvent::Raise(const std::string& argument) const {
    // A snapshot: handlers that remove themselves while raised do not disturb the walk.
    const auto handlers = _handlers.load();
    for (const auto& [token, handler] : *handlers)
        if (handler) handler(argument);
}

UserIdAndroidPluginManager::UserIdAndroidPluginManager(const Externals::AndroidActivity* activity)
    : vexFacade(Externals::AndroidJavaClass(Externals::IdentifierPlugin::kGaidGetterClass)),
      contentReader(Externals::AndroidJavaClass(Externals::IdentifierPlugin::kContentReaderClass)) {
    if (!activity) {
        Engine::Debug::LogError("No parent activity specified");
        return;
    }
    currentActivity = activity;
    UserIdAndroidPluginManager* bridge = Statics().instance.Get();
    if (!bridge) bridge = Engine::GameObject::FindObjectOfType<UserIdAndroidPluginManager>(true);
    if (bridge && bridge->GetGameObject()) gameobjectName = bridge->GetGameObject()->GetName();
}

UserIdAndroidPluginManager* UserIdAndroidPluginManager::instance() {
    auto& statics = Statics();
    if (!statics.instance)
        statics.instance = Engine::GameObject::FindObjectOfType<UserIdAndroidPluginManager>(true);
    if (!statics.instance) {
        auto* object = Engine::GameObject::Create("UserIdAndroidPluginManager");
        statics.instance = object->AddComponent<UserIdAndroidPluginManager>();
        // A unique name, since the plug-in answers by name.
        object->SetName(object->GetName() + "_" + std::to_string(object->GetInstanceID()));
        Engine::Object::DontDestroyOnLoad(object);
    }
    return statics.instance.Get();
}

UserIdAndroidPluginManager* UserIdAndroidPluginManager::getDefaultPlugin() {
    auto& statics = Statics();
    if (!statics.defaultPlugin)
        statics.defaultPlugin =
            std::make_unique<UserIdAndroidPluginManager>(Externals::AndroidPlayer::CurrentActivity());
    return statics.defaultPlugin.get();
}

void UserIdAndroidPluginManager::CallPlugin(
    std::optional<Externals::AndroidJavaClass> UserIdAndroidPluginManager::*target, const std::string& method,
    std::vector<std::string> arguments) {
    UserIdAndroidPluginManager* facade = getDefaultPlugin();
    const auto& javaClass = facade->*target;
    if (!facade->currentActivity || !javaClass) {
        Engine::Debug::LogError("UserIdAndroidPluginManager: " + method + " needs a parent activity");
        return;
    }
    arguments.insert(arguments.begin(), facade->gameobjectName);
    javaClass->CallStatic(method, facade->currentActivity, arguments);
}

void UserIdAndroidPluginManager::PluginGetGaid() {
    CallPlugin(&UserIdAndroidPluginManager::vexFacade, "GetGaid", {});
}

void UserIdAndroidPluginManager::PluginGetAppset() {
    CallPlugin(&UserIdAndroidPluginManager::vexFacade, "GetAppSetId", {});
}

void UserIdAndroidPluginManager::PluginGetContent() {
    CallPlugin(&UserIdAndroidPluginManager::contentReader, "GetValue",
               {Externals::IdentifierPlugin::kUserIdKey});
}

void UserIdAndroidPluginManager::SubmitGaid(const std::string& value) {
    if (OnSubmitGaid.HasSubscribers()) OnSubmitGaid.Raise(value);
}
void UserIdAndroidPluginManager::SubmitGaidError(const std::string& message) {
    if (OnSubmitGaidError.HasSubscribers()) OnSubmitGaidError.Raise(message);
}
void UserIdAndroidPluginManager::SubmitAppSetId(const std::string& value) {
    if (OnSubmitAppSetId.HasSubscribers()) OnSubmitAppSetId.Raise(value);
}
void UserIdAndroidPluginManager::SubmitAppSetIdError(const std::string& message) {
    if (OnSubmitAppSetIdError.HasSubscribers()) OnSubmitAppSetIdError.Raise(message);
}
void UserIdAndroidPluginManager::SubmitTessorinData(const std::string& value) {
    if (OnSubmitTessorinData.HasSubscribers()) OnSubmitTessorinData.Raise(value);
}
void UserIdAndroidPluginManager::SubmitTessorinError(const std::string& value) {
    if (OnSubmitTessorinError.HasSubscribers()) OnSubmitTessorinError.Raise(value);
}

bool UserIdAndroidPluginManager::ReceiveMessage(const std::string& method, const std::string& argument) {
    using Receiver = void (UserIdAndroidPluginManager::*)(const std::string&);
    static const std::pair<const char*, Receiver> receivers[] = {
        {"SubmitGaid", &UserIdAndroidPluginManager::SubmitGaid},
        {"SubmitGaidError", &UserIdAndroidPluginManager::SubmitGaidError},
        {"SubmitAppSetId", &UserIdAndroidPluginManager::SubmitAppSetId},
        {"SubmitAppSetIdError", &UserIdAndroidPluginManager::SubmitAppSetIdError},
        {"SubmitTessorinData", &UserIdAndroidPluginManager::SubmitTessorinData},
        {"SubmitTessorinError", &UserIdAndroidPluginManager::SubmitTessorinError},
    };
    for (const auto& [name, receiver] : receivers) {
        if (method == name) {
            (this->*receiver)(argument);
            return true;
        }
    }
    return false;
}

Engine::Routine UserIdAndroidPluginManager::DelayedAction(std::function<void()> action, float delay) {
    auto wait = std::make_shared<const Engine::WaitForSeconds>(delay);
    co_yield wait;
    if (action) action();
}

void UserIdAndroidPluginManager::ResetStatics() {
    auto& statics = Statics();
    statics.instance = nullptr;
    statics.defaultPlugin.reset();
}

} // namespace QDKit::UserId
