/*
 * Holds the debugger's screens in two tables: classes that are attached to an object, and screens
 * built from a named template. Callers can change the first table, and a registered static reset
 * refills it; the second is constant.
 */
#include "debugger/DebugScreenTables.h"

#include "Engine/Application.h"
#include "Engine/GameObject.h"
#include "debugger/screens/DebugAdServiceScreen.h"
#include "debugger/screens/DebugAudioAdsServiceScreen.h"
#include "debugger/screens/DebugRemoteConfigScreen.h"
#include "debugger/screens/tester/CoreServiceMessageDebugScreen.h"
#include "debugger/screens/tester/DebugFlaudTestScreen.h"
#include "debugger/screens/tester/DebugNotificationScreen.h"
#include "debugger/screens/tester/DebugRewardBonusScreen.h"
#include "debugger/screens/tester/DebugSystemInfoScreen.h"
#include "debugger/screens/tester/UserDebugScreen.h"

namespace TessorinSDK::Debugger {

namespace {

// The tester screens join here as they are built, each with the sort order it shows under.
std::vector<ScreenClass> BuiltInScreens() {
    // The numbers are notes for the reader: an entry carries a type, a name and an attach function
    // but no sort order, so editing a number here moves nothing.
    return {
        // Ad testers.
        ScreenClass::Of<DebugAudioAdsServiceScreen>(),    // 1
        ScreenClass::Of<DebugAdServiceScreen>(),          // 2
        // Platform testers.
        ScreenClass::Of<DebugSystemInfoScreen>(),         // -1
        ScreenClass::Of<CoreServiceMessageDebugScreen>(), // 2
        ScreenClass::Of<DebugFlaudTestScreen>(),          // 3
        ScreenClass::Of<DebugNotificationScreen>(),       // 3
        ScreenClass::Of<UserDebugScreen>(),               // 3
        ScreenClass::Of<DebugRewardBonusScreen>(),        // 4
    };
}

} // namespace

// Hands out the table itself, not a copy, so a caller's additions are seen by later callers until
// the next reset. The reset assigns to the same vector: references to the vector stay valid, those
// to its entries do not.
std::vector<ScreenClass>& DebugScreenTables::SelfRegisteringScreens() {
    static std::vector<ScreenClass> screens = BuiltInScreens();
    static const bool registered = (Engine::RegisterStaticReset([] { screens = BuiltInScreens(); }), true);
    (void)registered;
    return screens;
}

const std::vector<PlacedScreen>& DebugScreenTables::PlacedScreens() {
    // The builder is stored, not run; no template is built by asking for this table.
    static const std::vector<PlacedScreen> screens = {
        {DebugRemoteConfigScreen::kTemplateName, &DebugRemoteConfigScreen::BuildTemplate}};
    return screens;
}

} // namespace TessorinSDK::Debugger
