#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "Engine/GameObject.h"
#include "Engine/TypeName.h"
#include "debugger/screens/AutoRegisterDebugScreen.h"
#include "debugger/screens/DebugHomeScreen.h"

namespace Engine {
class GameObject;
}

namespace TessorinSDK::Debugger {

// A self-registering screen class: what the panel creates on an empty scrolling screen.
struct ScreenClass {
    std::type_index type;
    // The simple class name, for the log.
    std::string name;
    // Attaches a new component of the class; null when it could not be added.
    std::function<DebugScreen*(Engine::GameObject*)> attach;

    template <class T> static ScreenClass Of() {
        static_assert(std::is_base_of_v<AutoRegisterDebugScreen, T> && !std::is_abstract_v<T> &&
                          !std::is_same_v<T, AutoRegisterDebugScreen> && !std::is_same_v<T, DebugHomeScreen>,
                      "only concrete self-registering screens");
        return {typeid(T), Engine::SimpleTypeNameOf<T>(),
                [](Engine::GameObject* object) -> DebugScreen* { return object->AddComponent<T>(); }};
    }
};

// A screen placed by template: the builder of its template, registered under its name, which
// the screen asset lists.
struct PlacedScreen {
    std::string templateName;
    std::function<void(Engine::GameObject* root)> build;
};

// The debugger's screens, listed here by hand: a static link keeps only what is named.
class DebugScreenTables {
public:
    // The self-registering screen classes, in the order they were entered. Tests may add to it;
    // every new Application starts from the built-in list.
    static std::vector<ScreenClass>& SelfRegisteringScreens();
    // The placed screens' templates.
    static const std::vector<PlacedScreen>& PlacedScreens();
};

} // namespace TessorinSDK::Debugger
