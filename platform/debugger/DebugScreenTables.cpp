#include "debugger/DebugScreenTables.h"

#include "Engine/Application.h"
#include "Engine/GameObject.h"
#include "debugger/screens/DebugAdServiceScreen.h"
#include "debugger/screens/DebugAudioAdsServiceScreen.h"
#include "debugger/screens/DebugRemoteConfigScreen.h"

namespace TessorinSDK::Debugger {

namespace {

// The tester screens join here as they are built, each with the sort order it shows under.
std::vector<ScreenClass> BuiltInScreens() {
    return {
        ScreenClass::Of<DebugAudioAdsServiceScreen>(),
        ScreenClass::Of<DebugAdServiceScreen>(),
    };
}

} // namespace

std::vector<ScreenClass>& DebugScreenTables::SelfRegisteringScreens() {
    static std::vector<ScreenClass> screens = BuiltInScreens();
    static const bool registered = (Engine::RegisterStaticReset([] { screens = BuiltInScreens(); }), true);
    (void)registered;
    return screens;
}

const std::vector<PlacedScreen>& DebugScreenTables::PlacedScreens() {
    static const std::vector<PlacedScreen> screens = {
        {DebugRemoteConfigScreen::kTemplateName, &DebugRemoteConfigScreen::BuildTemplate}};
    return screens;
}

} // namespace TessorinSDK::Debugger
