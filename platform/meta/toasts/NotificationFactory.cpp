/*
 * Converts an in-game message into the data of a toast: colours, icon, delay, callbacks and text.
 * The Create methods that take a message start from CreateBaseNotification, which leaves the text
 * empty, and then fill it from the message body, replacing placeholders where coins are involved.
 * The one piece of state is the last total-balance toast, which later serves as the model for the
 * custom summary. Colours that are absent or cannot be parsed fall back to defaults, so a bad
 * colour never stops a toast.
 */
#include "meta/toasts/NotificationFactory.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "meta/numbers/GSUINumberFormatter.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace TessorinSDK {

namespace {

// The search resumes behind the inserted text, so a replacement that contains the placeholder
// cannot loop. The text to replace must not be empty, as an empty string is found at every
// position.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string Format(int64_t amount, int maxDigit) {
    return VereRider::GSUINumberFormatter::FormatNumber(VereRider::BigInteger(amount), maxDigit);
}

// Gives 0 to 15 for a hex digit in either case and -1 for anything else.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// An empty string fails to parse, so callers pass "" for a colour the message does not have and
// get the fallback.
Engine::Color ColorFrom(const std::string& text, const Engine::Color& fallback) {
    Engine::Color color;
    return NotificationFactory::TryParseColor(text, color) ? color : fallback;
}

} // namespace

// Writes to color only when it returns true; on failure the caller's value stays as it was.
bool NotificationFactory::TryParseColor(const std::string& text, Engine::Color& color) {
    if (text.empty()) return false;
    if (text[0] == '#') {
        const std::string digits = text.substr(1);
        std::vector<int> values;
        for (char c : digits) {
            const int v = Hex(c);
            if (v < 0) return false;
            values.push_back(v);
        }
        // Alpha starts at 1, so the forms without an alpha part come out opaque.
        float channels[4] = {1, 1, 1, 1};
        // One digit stands for itself doubled, and multiplying by 17 does that: in "#F80" the 8
        // becomes 136, which is 0x88, so the channels are 1, about 0.533 and 0.
        if (values.size() == 3 || values.size() == 4) {
            for (size_t i = 0; i < values.size(); ++i)
                channels[i] = static_cast<float>(values[i] * 17) / 255.0f;
        } else if (values.size() == 6 || values.size() == 8) {
            // Two digits make one channel: in "#FF8000" the middle pair is 8 * 16 + 0 = 128, or
            // about 0.502 after dividing by 255.
            for (size_t i = 0; i < values.size() / 2; ++i)
                channels[i] = static_cast<float>(values[2 * i] * 16 + values[2 * i + 1]) / 255.0f;
        } else {
            // Other lengths, including a lone "#", are no colour.
            return false;
        }
        color = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    // Names have to be lower case here, because the input is lowered before it is compared.
    static const std::pair<const char*, Engine::Color> names[] = {
        {"red", {1, 0, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"blue", {0, 0, 1, 1}},
        {"darkblue", {0, 0, 0.627451f, 1}},
        {"lightblue", {0.678431f, 0.847059f, 0.901961f, 1}},
        {"purple", {0.501961f, 0, 0.501961f, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"fuchsia", {1, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"silver", {0.752941f, 0.752941f, 0.752941f, 1}},
        {"grey", {0.501961f, 0.501961f, 0.501961f, 1}},
        {"black", {0, 0, 0, 1}},
        {"orange", {1, 0.647059f, 0, 1}},
        {"brown", {0.647059f, 0.164706f, 0.164706f, 1}},
        {"maroon", {0.501961f, 0, 0, 1}},
        {"green", {0, 0.501961f, 0, 1}},
        {"olive", {0.501961f, 0.501961f, 0, 1}},
        {"navy", {0, 0, 0.501961f, 1}},
        {"teal", {0, 0.501961f, 0.501961f, 1}},
        {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
    };
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only a full match counts, so a name with spaces around it is refused.
    for (const auto& [name, value] : names)
        if (lower == name) {
            color = value;
            return true;
        }
    return false;
}

// A countdown that is missing, zero or negative gives the default delay, so a toast does not get a
// delay of zero from the message.
float NotificationFactory::GetAutoHideDelay(const Message& message) {
    if (message.has_countdown_timer() && message.countdown_timer().value() > 0)
        return static_cast<float>(message.countdown_timer().value());
    return DEFAULT_AUTO_HIDE_DELAY;
}

// A body without the placeholder comes back unchanged. The 5 is the digit limit handed to the
// number formatter; the summary texts pass 0.
std::string NotificationFactory::FormatBalanceUpdateText(const std::string& text, int64_t added) {
    std::string result = text;
    ReplaceAll(result, BALANCE_UPDATE_TEXT_PLACEHOLDER, Format(added, 5));
    return result;
}

std::string NotificationFactory::FormatBalanceSummaryText(const std::string& text, int64_t coins,
                                                          int64_t added) {
    std::string result = text;
    // "{Coins}" does not match inside "{CoinsAdded}" because of its closing brace, so the two
    // replacements do not disturb each other.
    ReplaceAll(result, BALANCE_UPDATE_TOTAL_COINS_PLACEHOLDER, Format(coins, 0));
    ReplaceAll(result, BALANCE_UPDATE_TEXT_PLACEHOLDER, Format(added, 0));
    return result;
}

std::string NotificationFactory::FormatCustomSummaryText(int64_t balance) {
    return "You have " + Format(balance, 0) + " Coins";
}

// Sets everything the toasts have in common except the text. The type comes from the caller, so
// the balance toasts carry BALANCE_UPDATE whatever the message itself says.
std::shared_ptr<UINotificationPanelData>
NotificationFactory::CreateBaseNotification(const Message& message, Action onClick, Action onDismiss,
                                            tessorin::gameapi::messaging::InGameMessageType type) {
    auto data = std::make_shared<UINotificationPanelData>();
    // Black text on a white background is the fallback pair, each colour falling back on its own.
    data->textColor = ColorFrom(message.has_text_color() ? message.text_color().value() : "", {0, 0, 0, 1});
    data->backgroundColor =
        ColorFrom(message.has_background_color() ? message.background_color().value() : "", {1, 1, 1, 1});
    data->iconUrl = message.has_icon_image() ? message.icon_image().value() : "";
    data->autoHideDelay = GetAutoHideDelay(message);
    data->onClick = std::move(onClick);
    data->onDismiss = std::move(onDismiss);
    data->hapticFeedback = HapticTypes::Notice;
    data->messageType = type;
    return data;
}

std::shared_ptr<UINotificationPanelData>
NotificationFactory::CreateDefaultNotification(const Message& message) {
    auto data = CreateBaseNotification(message, nullptr, nullptr, message.type());
    data->text = message.body_text();
    return data;
}

// Shows the increase of this one message; sums over several messages are formatted by the caller
// through FormatBalanceUpdateText.
std::shared_ptr<UINotificationPanelData>
NotificationFactory::CreateBalanceUpdateNotification(const Message& message, Action onClick,
                                                     Action onDismiss) {
    auto data = CreateBaseNotification(message, std::move(onClick), std::move(onDismiss), BALANCE_UPDATE);
    data->text = FormatBalanceUpdateText(message.body_text(), message.balance_update_payload().coins_added());
    return data;
}

std::shared_ptr<UINotificationPanelData>
NotificationFactory::CreateTotalBalanceNotification(const Message& message, Action onClick,
                                                    Action onDismiss) {
    auto data = CreateBaseNotification(message, std::move(onClick), std::move(onDismiss), BALANCE_UPDATE);
    const auto& payload = message.balance_update_payload();
    data->text = FormatBalanceSummaryText(message.body_text(), payload.coins(), payload.coins_added());
    // Keeps the very object that is returned, not a copy, so later changes to that toast's data
    // show in the template too.
    _totalBalanceUpdateTemplate = data;
    return data;
}

std::shared_ptr<UINotificationPanelData>
NotificationFactory::CreateCustomBalanceSummaryNotification(int64_t balance, Action onClick,
                                                            Action onDismiss) {
    const std::string text = FormatCustomSummaryText(balance);
    if (_totalBalanceUpdateTemplate) {
        // Copied before the text is changed, because the template may still be the data of a
        // queued toast. The summary thus takes its colours, icon and delay from the last
        // total-balance toast.
        auto copy = std::make_shared<UINotificationPanelData>(*_totalBalanceUpdateTemplate);
        copy->text = text;
        return copy;
    }
    // With no total-balance toast built so far there is nothing to model the summary on, so the
    // fields not set here keep the defaults of the struct.
    auto data = std::make_shared<UINotificationPanelData>();
    data->text = text;
    data->autoHideDelay = DEFAULT_AUTO_HIDE_DELAY;
    data->onClick = std::move(onClick);
    data->onDismiss = std::move(onDismiss);
    data->isSoundEnabled = false;
    data->hapticFeedback = HapticTypes::Notice;
    data->messageType = BALANCE_UPDATE;
    data->isCustomSummary = true;
    return data;
}

} // namespace TessorinSDK
