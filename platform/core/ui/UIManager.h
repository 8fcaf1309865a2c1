#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Object.h"
#include "Engine/Scene.h"
#include "core/ui/AnimationTween.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UIPanel.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace TessorinSDK {

class UIButtonExtension;
class UIButtonManager;

// Opens, feeds and closes the SDK's panels on the commands of its event assets, keeps the
// stack of opened panels and the covers, and shows the device's native popups.
class UIManager : public GameEventListener {
public:
    static constexpr float FADE_VALUE = 0.4f;
    static constexpr float TIME_DELAY = 0.3f;

    Engine::Ref<Engine::GameObject> _backCover;
    Engine::Ref<Engine::GameObject> _frontCover;
    Engine::Ref<Engine::Transform> _panelContainer;
    Engine::Ref<Engine::Transform> _blockerContainer;
    Engine::Ref<Engine::GameObject> _coverLoading;
    std::vector<Engine::Ref<UIPanel>> _containers;
    std::vector<Engine::Ref<UIPanel>> _containerPrefabs;
    std::vector<Engine::Ref<UIPanel>> _openedContainers;
    Engine::Ref<AnimationTween> _animationTween;
    // The smart buttons whose clicks are logged; none, none logged.
    std::shared_ptr<UIButtonManager> _uiButtonManager;
    std::deque<std::function<void()>> _msgQueue;
    float timeShow = -1000.0f;
    static bool isShowingNow;

    void OnEventRaised(std::shared_ptr<GameEventData> eventData, std::function<void()> OnComplete) override;

    void ClosePanel(UIPanel* container = nullptr, bool checkModal = false);
    UIPanel* GetPanelByName(const std::string& name) const;
    UIPanel* OpenPanel(UIPanel* container, std::function<void()> OnOpen = nullptr);
    UIPanel* OpenPanel(const std::string& containerName, std::shared_ptr<UIPanelData> data,
                       std::function<void()> OnOpen = nullptr);
    void ShowPanel(const std::string& name, std::shared_ptr<UIPanelData> data = nullptr);
    void HidePanel(const std::string& name, bool fromBackground = false);
    void HidePanelFromBackground(bool fromBackground);
    void HideAllPanels();
    void CloseAllPanels();
    void SetData(const std::string& name, std::shared_ptr<UIPanelData> data);
    UIPanel* GetTopOpenedPanel(bool ShouldOnlyCheckFull = false) const;

    void ShowFade(Engine::Transform* transform, bool show, float target = 1.0f, float duration = 0.4f,
                  std::function<void()> OnComplete = nullptr, bool useUnscaledTime = false);
    void ShowLoadingCover(bool isShow, const std::string& loadingText = "",
                          std::function<void()> OnComplete = nullptr);
    void ShowFrontCover(bool isShow, const std::string& targetId);
    void ShowBackCover(bool isShow);

    void ProcessQueuedPopups();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ProcessUIEvent(const UIEventData& data);
    void ProcessMobileNativePopupEvent(const MobileNativePopupEventData& data);
    void ShowCustom(const MobileNativePopupEventData& data);
    void ShowMessage(const MobileNativePopupEventData& data);
    void ShowDialog(const MobileNativePopupEventData& data);
    void _OnHide();
    void CheckMessageQueue();
    void OnSceneLoaded(Engine::Scene scene, Engine::LoadSceneMode mode);
    void OnSmartButtonClicked(UIButtonExtension* button);

    bool IsTemplate(const UIPanel* panel) const;
    // The newest open copy of a template, or nullptr.
    UIPanel* OpenCopyOf(const UIPanel* templatePanel) const;
    // Sets the back cover's alpha at once, ending a fade of it that is still running.
    void SetBackCoverAt(bool active, float alpha);
    std::string FadeKey(const Engine::Object* object) const;

    // Which template each open copy came from.
    std::vector<std::pair<Engine::Ref<UIPanel>, Engine::Ref<UIPanel>>> _copySources;
};

} // namespace TessorinSDK
