#pragma once

#include <memory>

namespace TessorinSDK {

class CoreService;
class UIButtonManager;
class UIGameEvent;
class UIManager;

// The SDK's panel canvas: a persistent canvas above the game's UI with the panel manager
// listening to `events`, its covers and the standard panels ("PanelNoInternet",
// "PanelPreAdLoading", "PanelFraudChecker", the "PanelTest" template), plus the native popups' presenter.
// `core` answers the no-internet panel's connection checks (may be null: no check passes).
// `buttons` is the smart buttons' registry whose clicks the manager logs (a new one when null).
UIManager* BuildPanelCanvas(std::shared_ptr<UIGameEvent> events, CoreService* core,
                            std::shared_ptr<UIButtonManager> buttons = nullptr);

// Sorting orders of the panel canvas and of the native popups drawn above it.
inline constexpr int kPanelCanvasSortingOrder = 1000;
inline constexpr int kNativePopupSortingOrder = 2000;

} // namespace TessorinSDK
