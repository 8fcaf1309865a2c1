/*
 * Opens, stacks and closes the panels of one canvas, driven by the events it listens to.
 * OnEventRaised sorts a record by type and sends it to a panel method or to the native popups.
 * _openedContainers holds the open panels from oldest to newest, and its last live entry is the
 * top one, which decides whether the shared back cover shows. Templates are copied when opened,
 * and _copySources links each copy to its template so that commands by name can find it. Popup
 * callbacks end in _OnHide, which schedules the next check of the message queue.
 */
#include "core/ui/UIManager.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UIBehaviour.h"
#include "Externals/NativePopups.h"
#include "core/ui/UIButtonExtension.h"
#include "core/ui/UIButtonManager.h"

namespace TessorinSDK {

// Static, so it is one flag for all managers.
bool UIManager::isShowingNow = false;

namespace {

// The comma expression runs the registration once, during static initialisation, and yields true
// for the constant.
const bool kResetRegistered = (Engine::RegisterStaticReset([] { UIManager::isShowingNow = false; }), true);

constexpr float kCoverFadeSeconds = 0.2f;

// Accepts null and may return null, so a cover that is not set or has no image needs just one test
// by the caller.
Engine::UI::Image* ImageOf(Engine::GameObject* object) {
    return object ? object->GetComponent<Engine::UI::Image>() : nullptr;
}

// Keeps the red, green and blue parts; the image must not be null.
void SetAlpha(Engine::UI::Image* image, float alpha) {
    Engine::Color color = image->GetColor();
    color.a = alpha;
    image->SetColor(color);
}

} // namespace

void UIManager::Awake() {
    (void)kResetRegistered;
    // Registers the name under which Invoke later calls the method, so it must match the string
    // used there.
    DefineMethod("CheckMessageQueue", [this] { CheckMessageQueue(); });
    if (Engine::Transform* container = _panelContainer.Get()) {
        // Panels are gathered first and closed afterwards, because ClosePanel may destroy a child
        // or reorder them, which would upset a walk by index.
        std::vector<UIPanel*> found;
        for (int i = 0; i < container->ChildCount(); ++i) {
            if (auto* panel = container->GetChild(i)->GetGameObject()->GetComponent<UIPanel>())
                found.push_back(panel);
        }
        for (UIPanel* panel : found) {
            _containers.emplace_back(panel);
            ClosePanel(panel, false);
        }
    }
    if (auto* loading = _coverLoading.Get()) loading->SetActive(false);
}

void UIManager::OnEnable() {
    // The base class registers this listener with its events; without the call no command would
    // arrive.
    GameEventListener::OnEnable();
    if (_uiButtonManager)
        _uiButtonManager->OnSmartButtonClicked.Add({this, &UIManager::OnSmartButtonClicked});
    Engine::SceneManager::SceneLoaded().Add({this, &UIManager::OnSceneLoaded});
}

void UIManager::OnDisable() {
    GameEventListener::OnDisable();
    if (_uiButtonManager)
        _uiButtonManager->OnSmartButtonClicked.Remove({this, &UIManager::OnSmartButtonClicked});
    Engine::SceneManager::SceneLoaded().Remove({this, &UIManager::OnSceneLoaded});
}

void UIManager::OnSmartButtonClicked(UIButtonExtension* button) {
    if (!button) return;
    Engine::Debug::Log("Smart button clicked: " + button->GetGameObject()->GetName());
}

// Unknown records are left alone and do not call OnComplete. For the others it runs as soon as the
// handler returns, when a cover may still be fading.
void UIManager::OnEventRaised(std::shared_ptr<GameEventData> eventData, std::function<void()> OnComplete) {
    if (!eventData) return;
    if (auto* ui = dynamic_cast<UIEventData*>(eventData.get())) {
        ProcessUIEvent(*ui);
    } else if (auto* popup = dynamic_cast<MobileNativePopupEventData*>(eventData.get())) {
        ProcessMobileNativePopupEvent(*popup);
    } else {
        return;
    }
    if (OnComplete) OnComplete();
}

void UIManager::ProcessUIEvent(const UIEventData& data) {
    // A command without data counts as false, that is, not from the background.
    const bool flag = data.AdditionalData && data.AdditionalData->boolValue;
    switch (data.EventType) {
    case UIEventType::ShowPanel:
        ShowPanel(data.TargetName, data.AdditionalData);
        break;
    case UIEventType::HidePanel:
        HidePanel(data.TargetName, flag);
        break;
    case UIEventType::HidePanelFromBackground:
        HidePanelFromBackground(flag);
        break;
    case UIEventType::HideAllPanels:
        CloseAllPanels();
        break;
    case UIEventType::SetData:
        SetData(data.TargetName, data.AdditionalData);
        break;
    default:
        break;
    }
}

void UIManager::ProcessMobileNativePopupEvent(const MobileNativePopupEventData& data) {
    switch (data.eventType) {
    case UIEventType::ShowNativeDialogPopup:
        ShowDialog(data);
        break;
    case UIEventType::ShowNativeMessagePopup:
        ShowMessage(data);
        break;
    case UIEventType::ShowNativeCustomPopup:
        ShowCustom(data);
        break;
    default:
        break;
    }
}

// Panels of the container come before templates, so with equal names the container's panel is
// found. References to destroyed panels are skipped.
UIPanel* UIManager::GetPanelByName(const std::string& name) const {
    for (const auto* list : {&_containers, &_containerPrefabs}) {
        for (const auto& ref : *list) {
            UIPanel* panel = ref.Get();
            if (panel && panel->GetGameObject()->GetName() == name) return panel;
        }
    }
    return nullptr;
}

// Compares identity, not names: a copy of a template is not a template.
bool UIManager::IsTemplate(const UIPanel* panel) const {
    return std::any_of(_containerPrefabs.begin(), _containerPrefabs.end(),
                       [panel](const Engine::Ref<UIPanel>& p) { return p == panel; });
}

// Walks from the newest opened panel back, so with copies A and then B open from one template, B
// is returned.
UIPanel* UIManager::OpenCopyOf(const UIPanel* templatePanel) const {
    for (auto it = _openedContainers.rbegin(); it != _openedContainers.rend(); ++it) {
        UIPanel* open = it->Get();
        for (const auto& [copy, source] : _copySources) {
            if (copy == open && source == templatePanel) return open;
        }
    }
    return nullptr;
}

UIPanel* UIManager::OpenPanel(UIPanel* container, std::function<void()> OnOpen) {
    if (!container) return nullptr;
    Engine::GameObject* back = _backCover.Get();
    // The cover goes to the end first and the panel after it, which puts the cover above the older
    // panels and below the new one.
    if (back) back->GetTransform()->SetAsLastSibling();
    if (container->HasBack) {
        if (back) ShowFade(back->GetTransform(), true, FADE_VALUE, kCoverFadeSeconds, nullptr, true);
    } else {
        // A panel without a back needs no cover, so it is removed at once with no fade.
        SetBackCoverAt(false, 0.0f);
    }
    // Walks by index and reads the size each time, because OnBehind is the panel's own code and
    // may change the list.
    for (size_t i = 0; i < _openedContainers.size(); ++i) {
        if (UIPanel* open = _openedContainers[i].Get()) open->OnBehind();
    }

    UIPanel* panel = container;
    if (container->IsReused) {
        container->GetTransform()->SetAsLastSibling();
        container->GetGameObject()->SetActive(true);
    } else {
        // Created inactive so that the link to its template is recorded before activation lets the
        // copy's own code run.
        auto* copy = Engine::InstantiateInactive(container->GetGameObject(), _panelContainer.Get());
        if (!copy) return nullptr;
        panel = copy->GetComponent<UIPanel>();
        _copySources.emplace_back(panel, container);
        copy->SetActive(true);
    }
    // Stretches the panel over its whole parent: anchors at opposite corners and no offsets, so a
    // 1080 by 1920 parent gives a 1080 by 1920 panel.
    if (auto* rect = dynamic_cast<Engine::UI::RectTransform*>(panel->GetTransform())) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    // A reused panel may be open already. ClosePanel erases a single entry, so a second one would
    // leave the panel counted as open.
    if (std::find(_openedContainers.begin(), _openedContainers.end(), Engine::Ref<UIPanel>(panel)) ==
        _openedContainers.end())
        _openedContainers.emplace_back(panel);
    if (OnOpen) OnOpen();
    return panel;
}

UIPanel* UIManager::OpenPanel(const std::string& containerName, std::shared_ptr<UIPanelData> data,
                              std::function<void()> OnOpen) {
    // The panel is active and OnOpen has run before Init delivers the data, so a panel cannot
    // count on its data while it is being activated.
    UIPanel* panel = OpenPanel(GetPanelByName(containerName), std::move(OnOpen));
    if (panel) panel->Init(std::move(data));
    return panel;
}

void UIManager::ShowPanel(const std::string& name, std::shared_ptr<UIPanelData> data) {
    OpenPanel(name, std::move(data), [] {});
}

// Null means the top opened panel, and nothing happens when none is open. With checkModal set, a
// PopupModal panel refuses to close.
void UIManager::ClosePanel(UIPanel* container, bool checkModal) {
    if (!container) {
        container = GetTopOpenedPanel();
        if (!container) return;
    }
    // A template itself is never open and must stay as it is.
    if (IsTemplate(container)) return;
    if (checkModal && container->containerType == PanelType::PopupModal) return;

    // Erased before the top is looked up, so that `top` is the panel that will be in front
    // afterwards. A panel not in the list is still hidden or destroyed below, which Awake relies
    // on.
    auto it = std::find(_openedContainers.begin(), _openedContainers.end(), Engine::Ref<UIPanel>(container));
    if (it != _openedContainers.end()) _openedContainers.erase(it);

    UIPanel* top = GetTopOpenedPanel();
    Engine::GameObject* back = _backCover.Get();
    if (top && top->HasBack) {
        // The cover is needed again at once, so it is set without a fade and moved to just below
        // the new top. Closing C among the children A, B, cover, C moves the cover last and then
        // B: A, C, cover, B.
        SetBackCoverAt(true, FADE_VALUE);
        if (back) back->GetTransform()->SetAsLastSibling();
        top->GetTransform()->SetAsLastSibling();
    } else if (container->HasBack && back) {
        ShowFade(back->GetTransform(), false, FADE_VALUE, kCoverFadeSeconds, nullptr, true);
    }

    // A reused panel is kept for the next opening. A copy is destroyed, and its link to the
    // template goes with it, along with links of copies that are already gone.
    if (container->IsReused) {
        container->GetGameObject()->SetActive(false);
    } else {
        std::erase_if(_copySources,
                      [container](const auto& entry) { return entry.first == container || !entry.first; });
        Engine::Object::Destroy(container->GetGameObject());
    }
    // Comes last, when the closed panel is out of the list, so OnFront sees the final state. The
    // top is looked up anew.
    if (UIPanel* front = GetTopOpenedPanel()) front->OnFront();
}

// A name that matches no panel gives null, which ClosePanel takes as the top opened panel. A
// template's name without an open copy does nothing.
void UIManager::HidePanel(const std::string& name, bool fromBackground) {
    UIPanel* panel = GetPanelByName(name);
    if (panel && IsTemplate(panel)) {
        // By a template's name: its newest open copy.
        panel = OpenCopyOf(panel);
        if (!panel) return;
    }
    ClosePanel(panel, fromBackground);
}

// Closes the top opened panel; with the flag set, a modal popup stays.
void UIManager::HidePanelFromBackground(bool fromBackground) {
    // Only a cover that finished fading in takes the tap.
    auto* image = ImageOf(_backCover.Get());
    if (!image || image->GetColor().a != FADE_VALUE) return;
    ClosePanel(nullptr, fromBackground);
}

void UIManager::HideAllPanels() {
    CloseAllPanels();
}

// Closes from the oldest up. With A, B and C open, C gets OnFront after A closes and again after B
// closes, and then closes itself.
void UIManager::CloseAllPanels() {
    while (!_openedContainers.empty()) {
        UIPanel* bottom = _openedContainers.front().Get();
        if (!bottom) {
            // Dropped by hand, because ClosePanel would read a null as the top panel and close the
            // wrong one.
            _openedContainers.erase(_openedContainers.begin());
            continue;
        }
        ClosePanel(bottom, false);
    }
}

// An unknown name, or a template without an open copy, is ignored. A panel of the container
// receives the data even while it is closed.
void UIManager::SetData(const std::string& name, std::shared_ptr<UIPanelData> data) {
    UIPanel* panel = GetPanelByName(name);
    if (panel && IsTemplate(panel)) panel = OpenCopyOf(panel);
    if (panel) panel->SetData(std::move(data));
}

// Skips destroyed entries. With the flag set, popups are passed over and the newest Full panel is
// returned.
UIPanel* UIManager::GetTopOpenedPanel(bool ShouldOnlyCheckFull) const {
    for (auto it = _openedContainers.rbegin(); it != _openedContainers.rend(); ++it) {
        UIPanel* panel = it->Get();
        if (!panel) continue;
        if (!ShouldOnlyCheckFull || panel->containerType == PanelType::Full) return panel;
    }
    return nullptr;
}

// One key per object, so each object's fade can be stopped without touching the others.
std::string UIManager::FadeKey(const Engine::Object* object) const {
    return "fade_" + std::to_string(object->GetInstanceID());
}

// Fades the object's image to `target` when showing and to 0 when hiding. Without an image, a
// tween component or a positive duration it jumps to the end state, and OnComplete then runs
// before the method returns.
void UIManager::ShowFade(Engine::Transform* transform, bool show, float target, float duration,
                         std::function<void()> OnComplete, bool useUnscaledTime) {
    if (!transform) return;
    Engine::GameObject* object = transform->GetGameObject();
    // Activated before a fade in, but switched off only after a fade out has ended, so that the
    // fade can be seen.
    if (show && !object->ActiveSelf()) object->SetActive(true);
    Engine::UI::Image* image = ImageOf(object);
    if (!image) {
        if (!show) object->SetActive(false);
        if (OnComplete) OnComplete();
        return;
    }
    const float goal = show ? target : 0.0f;
    AnimationTween* tween = _animationTween.Get();
    if (duration > 0 && tween) {
        // The tween runs on after this method returns, and the cover may be destroyed meanwhile,
        // so the callbacks hold references and check them.
        Engine::Ref<Engine::UI::Image> imageRef(image);
        Engine::Ref<Engine::GameObject> objectRef(object);
        tween->AnimateFloat(
            FadeKey(object), image->GetColor().a, goal, duration,
            [imageRef](float alpha) {
                if (auto* live = imageRef.Get()) SetAlpha(live, alpha);
            },
            [objectRef, show, OnComplete] {
                if (!show)
                    if (auto* live = objectRef.Get()) live->SetActive(false);
                if (OnComplete) OnComplete();
            },
            AnimationTween::EaseType::EaseOut, useUnscaledTime);
        return;
    }
    SetAlpha(image, goal);
    if (!show) object->SetActive(false);
    if (OnComplete) OnComplete();
}

// Sets the cover's state at once, without a fade.
void UIManager::SetBackCoverAt(bool active, float alpha) {
    Engine::GameObject* back = _backCover.Get();
    if (!back) return;
    // Otherwise a fade still running would overwrite the cover of the new top panel.
    if (auto* tween = _animationTween.Get()) tween->StopTween(FadeKey(back));
    if (auto* image = ImageOf(back)) SetAlpha(image, alpha);
    back->SetActive(active);
}

// The cover fades, while the loading indicator switches at once. Without a front cover OnComplete
// is called straight away.
void UIManager::ShowLoadingCover(bool isShow, const std::string&, std::function<void()> OnComplete) {
    if (auto* front = _frontCover.Get())
        ShowFade(front->GetTransform(), isShow, FADE_VALUE, kCoverFadeSeconds, std::move(OnComplete), true);
    else if (OnComplete)
        OnComplete();
    if (auto* loading = _coverLoading.Get()) loading->SetActive(isShow);
}

// Keeps one blocker per targetId, a copy of the front cover named after it. Calls are not counted:
// showing twice makes one blocker, and hiding once removes it.
void UIManager::ShowFrontCover(bool isShow, const std::string& targetId) {
    Engine::Transform* container = _blockerContainer.Get();
    if (!container) return;
    Engine::GameObject* blocker = nullptr;
    for (int i = 0; i < container->ChildCount(); ++i) {
        Engine::GameObject* child = container->GetChild(i)->GetGameObject();
        // A child that is no longer alive is passed over even if its name matches, so a new
        // blocker is made.
        if (child->IsAlive() && child->GetName() == targetId) {
            blocker = child;
            break;
        }
    }
    if (!isShow) {
        if (blocker) Engine::Object::Destroy(blocker);
        return;
    }
    if (!blocker) {
        Engine::GameObject* front = _frontCover.Get();
        if (!front) return;
        blocker = Engine::Instantiate(front, container);
        blocker->SetName(targetId);
    }
    blocker->SetActive(true);
    if (auto* image = ImageOf(blocker)) SetAlpha(image, 0.0f);
}

void UIManager::ShowBackCover(bool isShow) {
    SetBackCoverAt(isShow, 0.0f);
}

void UIManager::ShowCustom(const MobileNativePopupEventData& data) {
    Externals::NativePopupRequest request{data.title, data.message, {}, nullptr};
    // The popup's callbacks may run after this manager is gone, so they hold a reference and check
    // it.
    Engine::Ref<UIManager> self(this);
    auto hide = [self] {
        if (auto* live = self.Get()) live->_OnHide();
    };
    // Each button copies its callback, since `data` need not live as long as the popup. The
    // callback runs first and the hide step follows, also when the callback is empty.
    for (const auto& action : data.actions)
        request.buttons.push_back({action.buttonText, [cb = action.action, hide] {
                                       if (cb) cb();
                                       hide();
                                   }});
    request.onDismiss = [cb = data.onDismiss, hide] {
        if (cb) cb();
        hide();
    };
    Externals::NativePopups::Show(std::move(request));
}

// Becomes a custom popup with one button. The copy keeps the title, message and onDismiss.
void UIManager::ShowMessage(const MobileNativePopupEventData& data) {
    MobileNativePopupEventData custom = data;
    custom.actions = {NativePopupAction{data.btText, data.onAction}};
    ShowCustom(custom);
}

void UIManager::ShowDialog(const MobileNativePopupEventData& data) {
    MobileNativePopupEventData custom = data;
    // The order of the list is the order in which the buttons are handed over: first btOne, then
    // btTwo.
    custom.actions = {NativePopupAction{data.btOne, data.onActionFirst},
                      NativePopupAction{data.btTwo, data.onActionSecond}};
    ShowCustom(custom);
}

// Records when the popup went away and frees the flag, then asks for a queue check after
// TIME_DELAY, so the next message does not follow at once.
void UIManager::_OnHide() {
    timeShow = Engine::Time::GameTime();
    isShowingNow = false;
    Invoke("CheckMessageQueue", TIME_DELAY);
}

void UIManager::CheckMessageQueue() {
    const float elapsed = Engine::Time::GameTime() - timeShow;
    if (elapsed <= TIME_DELAY) {
        Invoke("CheckMessageQueue", elapsed + 0.1f);
        return;
    }
    // Only one message at a time: the flag set below holds back later checks until _OnHide clears
    // it.
    if (_msgQueue.empty() || isShowingNow) return;
    // Taken out of the queue before it runs, so the action may itself change the queue.
    auto action = std::move(_msgQueue.front());
    _msgQueue.pop_front();
    isShowingNow = true;
    timeShow = Engine::Time::GameTime();
    if (action) action();
}

// Runs all that is queued in order, without the pause or the flag of CheckMessageQueue. Entries
// added by an action during the loop run too.
void UIManager::ProcessQueuedPopups() {
    while (!_msgQueue.empty()) {
        auto action = std::move(_msgQueue.front());
        _msgQueue.pop_front();
        if (action) action();
    }
}

// A loaded scene empties the queue at once, whatever the scene or load mode.
void UIManager::OnSceneLoaded(Engine::Scene, Engine::LoadSceneMode) {
    ProcessQueuedPopups();
}

} // namespace TessorinSDK
