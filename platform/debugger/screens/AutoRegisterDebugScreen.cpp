#include "debugger/screens/AutoRegisterDebugScreen.h"

#include <typeinfo>

#include "Engine/GameObject.h"
#include "Engine/TypeName.h"
#include "Engine/UI/ScrollRect.h"

namespace TessorinSDK::Debugger {

std::string AutoRegisterDebugScreen::DefaultScreenName() const {
    return Engine::SimpleTypeName(typeid(*this));
}

void AutoRegisterDebugScreen::SetupScreenInfo() {
    SetScreenName(DefaultScreenName());
    if (auto* scroll = GetGameObject()->GetComponentInChildren<Engine::UI::ScrollRect>(true))
        if (auto* content = scroll->content.Get()) SetParent(content);
}

} // namespace TessorinSDK::Debugger
