/*
 * Defines the event channel, the component that listens to it and the records that travel through
 * it. A record is passed as a GameEventData pointer, and the receiver finds its real type with
 * dynamic_cast and then its command in the UIEventType field.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/ScriptableObject.h"

namespace TessorinSDK {

// Any record raised on an event asset.
struct GameEventData {
    // Makes the type polymorphic, which dynamic_cast in the listeners requires, and lets a derived
    // record be destroyed through a base pointer.
    virtual ~GameEventData() = default;
};

class GameEventListener;

// The SDK's own minimal event channel: listeners are called last registered first.
class GameEvent : public Engine::ScriptableObject {
public:
    // OnComplete is handed to each live listener and not called by Raise itself, so it may run
    // several times, or not at all when nobody listens.
    void Raise(std::shared_ptr<GameEventData> eventData, std::function<void()> OnComplete = nullptr);
    void RegisterListener(GameEventListener* listener);
    void UnregisterListener(GameEventListener* listener);
    size_t ListenerCount() const { return listeners.size(); }

    std::vector<Engine::Ref<GameEventListener>> listeners;
};

// A scene component that hears the event assets it lists while it is enabled.
class GameEventListener : public Engine::Behaviour {
public:
    // Null entries are skipped. OnDisable walks the list as it is then, so an event taken out
    // while the component is enabled is not unregistered.
    std::vector<std::shared_ptr<GameEvent>> eventItems;

    // Does nothing by default. An override gets events of unknown record types as well, and
    // decides itself whether to call OnComplete.
    virtual void OnEventRaised(std::shared_ptr<GameEventData> eventData, std::function<void()> OnComplete) {}

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Shared by both record types: UIManager handles values 0 to 4 in a UIEventData and 5 to 7 in a
// MobileNativePopupEventData, and ignores a value in the wrong record.
enum class UIEventType : int32_t {
    ShowPanel = 0,
    HidePanel = 1,
    HidePanelFromBackground = 2,
    HideAllPanels = 3,
    SetData = 4,
    ShowNativeCustomPopup = 5,
    ShowNativeMessagePopup = 6,
    ShowNativeDialogPopup = 7,
};

// The data handed to a panel; panels' own data types derive from it.
struct UIPanelData {
    virtual ~UIPanelData() = default;
    // The target panel when OpenPanel or SetData is given data without a separate name.
    std::string panelName;
    std::string strValue;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    // In the hide commands this carries the from-background flag; otherwise it is free for the
    // panel.
    bool boolValue = false;
};

struct UIEventData : GameEventData {
    UIEventData(UIEventType eventType, std::string targetName,
                std::shared_ptr<UIPanelData> additionalData = nullptr)
        : EventType(eventType), TargetName(std::move(targetName)), AdditionalData(std::move(additionalData)) {
    }
    UIEventType EventType;
    // Matched against the name of the panel's game object.
    std::string TargetName;
    std::shared_ptr<UIPanelData> AdditionalData;
};

// One popup button. The callback may be empty; pressing the button then just hides the popup.
struct NativePopupAction {
    std::string buttonText;
    std::function<void()> action;
};

// One record for all three native popups; eventType says which fields count. A message uses btText
// and onAction, a dialog the btOne and btTwo texts with their callbacks, a custom popup the
// actions list. Title, message and onDismiss serve all three.
struct MobileNativePopupEventData : GameEventData {
    UIEventType eventType = UIEventType::ShowNativeCustomPopup;
    std::string title;
    std::string message;
    std::string btText;
    std::function<void()> onAction;
    std::function<void()> onDismiss;
    std::string btOne;
    std::string btTwo;
    std::function<void()> onActionFirst;
    std::function<void()> onActionSecond;
    std::vector<NativePopupAction> actions;
};

// The panel commands: open and close by name, data, native popups.
class UIGameEvent : public GameEvent {
public:
    void OpenPanel(const std::string& name);
    void OpenPanel(std::shared_ptr<UIPanelData> data);
    void SetData(std::shared_ptr<UIPanelData> data);
    void SetData(const std::string& name, std::shared_ptr<UIPanelData> data);
    void ClosePanel(const std::string& name = "");
    void ClosePanelFromBackgroud();
    void ShowNativeCustomPopup(const std::string& title, const std::string& message,
                               std::vector<NativePopupAction> actions,
                               std::function<void()> onDismiss = nullptr);
    void ShowNativeMessagePopup(const std::string& title, const std::string& message,
                                const std::string& btText = "Ok", std::function<void()> onAction = nullptr,
                                std::function<void()> onDismiss = nullptr);
    void ShowNativeDialogPopup(const std::string& title, const std::string& message, const std::string& btOne,
                               const std::string& btTwo, std::function<void()> onActionFirst = nullptr,
                               std::function<void()> onActionSecond = nullptr,
                               std::function<void()> onDismiss = nullptr);
};

} // namespace TessorinSDK
