#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Engine/Object.h"
#include "debugger/screens/Widget.h"

namespace Engine {
class Transform;
}

namespace TessorinSDK::Debugger {

class HideableArea;

// A page of the debugger panel: drawn once, on its first show, as a vertical list of widgets;
// its reloadable widgets refresh every frame while it is the visible screen.
class DebugScreen : public Widget {
public:
    const std::string& ScreenName() const { return _screenName; }
    void SetScreenName(std::string name) { _screenName = std::move(name); }
    // Where the screen's widgets go: the set container, else the screen's own object.
    Engine::Transform* Parent() const;
    void SetParent(Engine::Transform* parent);
    const std::vector<Engine::Ref<Widget>>& widgets() const { return _widgets; }
    bool IsDirty() const { return _isDirty; }

    void Initialize(std::shared_ptr<InputData> data) override { _isInitialized = true; }

    // Placed screens have 0, which nothing orders by.
    virtual int SortOrder() const { return 0; }
    virtual void OnScreenShow() { TryRedraw(); }
    virtual void OnScreenHide() {}
    virtual void DrawScreen() {}

    // Draws again only while dirty: from construction until the first complete draw.
    void TryRedraw();
    // Called by a drawing that cannot go on (a service it shows is missing): the screen stays
    // dirty, so its next show clears it and draws it again.
    void StopDrawing() { _drawStopped = true; }
    void ClearDisplay();
    void ReloadWidgets();

    template <class T> T* AssignWidget(T* widget) {
        if (widget) AssignWidgetBase(widget);
        return widget;
    }

    HideableArea* OpenHideableArea(const std::string& title);
    void CloseHideableArea() { _currentHideableArea = nullptr; }
    // Puts widgets already added under a new folded header placed just before them.
    HideableArea* InsertInHideableArea(const std::string& title, const std::vector<Widget*>& widgets);
    HideableArea* InsertInHideableArea(const std::string& title, Widget* widget);

protected:
    // The per-frame step, while the screen's object is active (while it is the visible screen).
    void Update() override { ReloadWidgets(); }

    std::string _screenName;
    bool _isDirty = true;
    bool _drawStopped = false;

private:
    void AssignWidgetBase(Widget* widget);

    Engine::Ref<Engine::Transform> _parent;
    std::vector<Engine::Ref<Widget>> _widgets;
    // With their interface found once, so the per-frame step casts nothing.
    std::vector<std::pair<Engine::Ref<Widget>, IReloadable*>> _reloadableWidgets;
    Engine::Ref<HideableArea> _currentHideableArea;
};

} // namespace TessorinSDK::Debugger
