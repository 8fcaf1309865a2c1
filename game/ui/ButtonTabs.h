#pragma once

#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "ui/buttons/MyTabButton.h"
#include "ui/popups/MyPopup.h"
#include "ui/widgets/UINotification.h"

namespace UI {

// The menu's tab bar: the shop tab (only while the remote flag "iap_enabled" is on) with its
// badge, and the calendar tab. It remembers the one popup it opened, so that opening the other
// tab's popup closes the first.
class ButtonTabs : public Engine::Behaviour {
public:
    static constexpr const char* IapEnabledKey = "iap_enabled";

    // Scene data.
    Engine::Ref<Buttons::MyTabButton> _shopButton;
    Engine::Ref<Buttons::MyTabButton> _calendarButton;
    Engine::Ref<UINotification> _shopNotification;

    // Selects the shop tab and opens the shop as a tap on it would; for scene controls.
    void ShowShopOutside();

    // The popup the bar opened and that is still up.
    Popups::MyPopup* EnabledPopup() const { return _enabledPopup.Get(); }
    const std::vector<Engine::Ref<Buttons::MyTabButton>>& TabButtons() const { return _tabButtons; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static bool IapEnabled();
    void RefreshTabs(Buttons::MyTabButton* tapped);
    void OpenShop();
    void OpenCalendar();
    template <class T> void OpenPopup();
    void SetHomeButtonSelected();

    Engine::Ref<Popups::MyPopup> _enabledPopup;
    std::vector<Engine::Ref<Buttons::MyTabButton>> _tabButtons;
};

} // namespace UI
