/*
 * Draws two buttons that make the running CoreService show its popups, or a single status label
 * when the root or the service is missing.
 */
#include "debugger/screens/tester/CoreServiceMessageDebugScreen.h"

#include "core/root/TessorinMeta.h"
#include "core/startup/CoreService.h"
#include "debugger/screens/DebugScreenExtensions.h"

namespace TessorinSDK::Debugger {

void CoreServiceMessageDebugScreen::DrawScreen() {
    TessorinMeta* root = TessorinMeta::Instance();
    CoreService* core = root ? root->coreService() : nullptr;
    // Decides what is drawn, nothing more. The handlers repeat the null checks and do nothing if
    // the service has gone by the time of the click.
    if (!core) {
        DebugScreenExtensions::AddLabel(this, "Status", "CoreService not available");
        return;
    }
    // Looked up again at the click: the root may have been replaced.
    DebugScreenExtensions::SimpleButton(this, "Show VPN Message", [] {
        TessorinMeta* live = TessorinMeta::Instance();
        if (CoreService* service = live ? live->coreService() : nullptr) service->ShowVPNMessage();
    });
    DebugScreenExtensions::SimpleButton(this, "Show User Not Valid", [] {
        TessorinMeta* live = TessorinMeta::Instance();
        if (CoreService* service = live ? live->coreService() : nullptr) service->ShowMessageUserNotValid();
    });
}

} // namespace TessorinSDK::Debugger
