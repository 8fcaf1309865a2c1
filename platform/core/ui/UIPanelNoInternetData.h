#pragma once

#include <functional>

#include "core/ui/UIGameEvent.h"

namespace TessorinSDK {

// What the "no internet" panel needs: what to run when the player retries, and whether
// it may close by itself once the connection is back.
struct UIPanelNoInternetData : UIPanelData {
    std::function<void()> onResume;
    bool isHidePanelOnConnection = false;
};

} // namespace TessorinSDK
