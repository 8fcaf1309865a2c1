#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "Engine/Object.h"

namespace tessorin::gameapi::messaging {
class InGameMessage;
}

namespace TessorinSDK {

class MetaService;
class NotificationFactory;
class NotificationQueue;
struct UINotificationPanelData;

// Per balance update: a new toast, or new text on the balance toast already on screen.
class BalanceUpdateHandler {
public:
    using Message = tessorin::gameapi::messaging::InGameMessage;
    using Clicked = std::function<void()>;
    using Dismissed = std::function<void(std::shared_ptr<UINotificationPanelData>)>;
    // Only whether updates are pending is ever read, so the oldest go past this many.
    static constexpr size_t MAX_PENDING_UPDATES = 64;

    BalanceUpdateHandler(MetaService* metaService, NotificationFactory* factory, NotificationQueue* queue);

    void HandleBalanceUpdateMessage(std::shared_ptr<const Message> message, Clicked clicked,
                                    Dismissed dismissed);
    void TryShowCustomBalanceSummary(Clicked clicked, Dismissed dismissed);
    void ClearPendingUpdates();

    bool IsShowTotalBalanceUpdateOnly() const;
    bool IsSumBalanceUpdateEnabled() const;
    bool ShouldShowBalanceSummary() const { return _shouldShowBalanceSummary; }
    size_t PendingCount() const { return _pendingBalanceUpdates.size(); }
    int64_t CurrentBalanceIncrease() const { return _currentBalanceIncrease; }

private:
    void OnBalanceUpdateNotificationDismissed();

    Engine::Ref<MetaService> _metaService;
    NotificationFactory* _notificationFactory;
    Engine::Ref<NotificationQueue> _notificationQueue;
    std::deque<std::shared_ptr<const Message>> _pendingBalanceUpdates;
    bool _shouldShowBalanceSummary = false;
    int64_t _currentBalanceIncrease = 0;
};

} // namespace TessorinSDK
