/*
 * Carries commands from any caller to the listeners registered on an event object.
 * GameEventListener joins its events when enabled and leaves them when disabled, and Raise hands
 * each live listener the same shared record. The UIGameEvent methods are thin builders: each packs
 * its arguments into a UIEventData or a MobileNativePopupEventData and raises it, so callers need
 * no pointer to the panel manager.
 */
#include "core/ui/UIGameEvent.h"

#include <algorithm>

namespace TessorinSDK {

void GameEvent::Raise(std::shared_ptr<GameEventData> eventData, std::function<void()> OnComplete) {
    // Downwards from the last registered: a listener that leaves during the walk does not
    // disturb it, and one that joins is not called for this raise.
    for (int i = static_cast<int>(listeners.size()) - 1; i >= 0; --i) {
        // Several listeners may leave during one call. If the one at index 2 of three removes
        // itself and the one at index 1, the size drops to 1, index 1 is passed over and index 0
        // is still called.
        if (i >= static_cast<int>(listeners.size())) continue;
        // A copy, because the call may change the vector and leave a reference into it dangling.
        Engine::Ref<GameEventListener> listener = listeners[static_cast<size_t>(i)];
        if (GameEventListener* live = listener.Get()) live->OnEventRaised(eventData, OnComplete);
    }
}

void GameEvent::RegisterListener(GameEventListener* listener) {
    if (!listener) return;
    // Registering twice keeps the first place in the order and avoids a double call.
    for (const auto& existing : listeners) {
        if (existing == listener) return;
    }
    listeners.emplace_back(listener);
}

void GameEvent::UnregisterListener(GameEventListener* listener) {
    auto it = std::find_if(listeners.begin(), listeners.end(),
                           [listener](const Engine::Ref<GameEventListener>& l) { return l == listener; });
    // RegisterListener admits no duplicates, so erasing one match is enough; an unknown listener
    // is ignored.
    if (it != listeners.end()) listeners.erase(it);
}

void GameEventListener::OnEnable() {
    for (const auto& item : eventItems) {
        if (item) item->RegisterListener(this);
    }
}

void GameEventListener::OnDisable() {
    for (const auto& item : eventItems) {
        if (item) item->UnregisterListener(this);
    }
}

void UIGameEvent::OpenPanel(const std::string& name) {
    Raise(std::make_shared<UIEventData>(UIEventType::ShowPanel, name));
}

void UIGameEvent::OpenPanel(std::shared_ptr<UIPanelData> data) {
    // Copied out before `data` is moved into the record. Null data gives an empty name and is
    // still raised.
    std::string name = data ? data->panelName : std::string();
    Raise(std::make_shared<UIEventData>(UIEventType::ShowPanel, name, std::move(data)));
}

void UIGameEvent::SetData(std::shared_ptr<UIPanelData> data) {
    std::string name = data ? data->panelName : std::string();
    Raise(std::make_shared<UIEventData>(UIEventType::SetData, name, std::move(data)));
}

// Here the given name decides the target, and data->panelName is not consulted.
void UIGameEvent::SetData(const std::string& name, std::shared_ptr<UIPanelData> data) {
    Raise(std::make_shared<UIEventData>(UIEventType::SetData, name, std::move(data)));
}

void UIGameEvent::ClosePanel(const std::string& name) {
    auto data = std::make_shared<UIPanelData>();
    // UIManager reads this as its from-background flag: false lets the command close modal popups
    // too.
    data->boolValue = false;
    Raise(std::make_shared<UIEventData>(UIEventType::HidePanel, name, data));
}

void UIGameEvent::ClosePanelFromBackgroud() {
    auto data = std::make_shared<UIPanelData>();
    // True makes UIManager leave a modal popup open. No name is needed, since the target is the
    // top opened panel.
    data->boolValue = true;
    Raise(std::make_shared<UIEventData>(UIEventType::HidePanelFromBackground, "", data));
}

void UIGameEvent::ShowNativeCustomPopup(const std::string& title, const std::string& message,
                                        std::vector<NativePopupAction> actions,
                                        std::function<void()> onDismiss) {
    // The record owns copies of the texts and callbacks, so the caller's arguments need not
    // outlive the call.
    auto data = std::make_shared<MobileNativePopupEventData>();
    data->eventType = UIEventType::ShowNativeCustomPopup;
    data->title = title;
    data->message = message;
    data->actions = std::move(actions);
    data->onDismiss = std::move(onDismiss);
    Raise(data);
}

void UIGameEvent::ShowNativeMessagePopup(const std::string& title, const std::string& message,
                                         const std::string& btText, std::function<void()> onAction,
                                         std::function<void()> onDismiss) {
    auto data = std::make_shared<MobileNativePopupEventData>();
    // The type tells the receiver which fields are filled: here btText and onAction, with
    // `actions` left empty.
    data->eventType = UIEventType::ShowNativeMessagePopup;
    data->title = title;
    data->message = message;
    data->btText = btText;
    data->onAction = std::move(onAction);
    data->onDismiss = std::move(onDismiss);
    Raise(data);
}

void UIGameEvent::ShowNativeDialogPopup(const std::string& title, const std::string& message,
                                        const std::string& btOne, const std::string& btTwo,
                                        std::function<void()> onActionFirst,
                                        std::function<void()> onActionSecond,
                                        std::function<void()> onDismiss) {
    auto data = std::make_shared<MobileNativePopupEventData>();
    // Here the two button texts and their two callbacks are filled, and UIManager turns them into
    // a list of actions.
    data->eventType = UIEventType::ShowNativeDialogPopup;
    data->title = title;
    data->message = message;
    data->btOne = btOne;
    data->btTwo = btTwo;
    data->onActionFirst = std::move(onActionFirst);
    data->onActionSecond = std::move(onActionSecond);
    data->onDismiss = std::move(onDismiss);
    Raise(data);
}

} // namespace TessorinSDK
