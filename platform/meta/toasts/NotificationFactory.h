/*
 * Declares the toast builder together with the placeholders and defaults it shares with its
 * callers. The formatting helpers are static, so text for a toast already on screen can be made
 * without building new data.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "meta/toasts/UINotificationPanelData.h"

namespace TessorinSDK {

// Builds toast data from in-game messages.
class NotificationFactory {
public:
    using Message = tessorin::gameapi::messaging::InGameMessage;
    using Action = std::function<void()>;
    // Both placeholders must match the message bodies character for character, braces included.
    static constexpr const char* BALANCE_UPDATE_TEXT_PLACEHOLDER = "{CoinsAdded}";
    static constexpr const char* BALANCE_UPDATE_TOTAL_COINS_PLACEHOLDER = "{Coins}";
    static constexpr int DEFAULT_HAPTIC_FEEDBACK = 7;
    // Used when a message has no positive countdown and for a summary built without a template.
    static constexpr float DEFAULT_AUTO_HIDE_DELAY = 2.0f;
    static constexpr tessorin::gameapi::messaging::InGameMessageType BALANCE_UPDATE =
        tessorin::gameapi::messaging::BALANCE_UPDATE;

    // The returned data has no text yet; the caller has to set it.
    std::shared_ptr<UINotificationPanelData>
    CreateBaseNotification(const Message& message, Action onClick, Action onDismiss,
                           tessorin::gameapi::messaging::InGameMessageType type);
    std::shared_ptr<UINotificationPanelData> CreateDefaultNotification(const Message& message);
    std::shared_ptr<UINotificationPanelData>
    CreateBalanceUpdateNotification(const Message& message, Action onClick, Action onDismiss);
    std::shared_ptr<UINotificationPanelData> CreateTotalBalanceNotification(const Message& message,
                                                                            Action onClick, Action onDismiss);
    std::shared_ptr<UINotificationPanelData>
    CreateCustomBalanceSummaryNotification(int64_t balance, Action onClick, Action onDismiss);

    static std::string FormatBalanceUpdateText(const std::string& text, int64_t added);
    static std::string FormatBalanceSummaryText(const std::string& text, int64_t coins, int64_t added);
    static std::string FormatCustomSummaryText(int64_t balance);
    // An HTML colour: "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or a colour name.
    static bool TryParseColor(const std::string& text, Engine::Color& color);
    static float GetAutoHideDelay(const Message& message);

    // Empty until CreateTotalBalanceNotification first runs, then replaced by each later call.
    // CreateCustomBalanceSummaryNotification copies it.
    std::shared_ptr<UINotificationPanelData> _totalBalanceUpdateTemplate;
};

} // namespace TessorinSDK
