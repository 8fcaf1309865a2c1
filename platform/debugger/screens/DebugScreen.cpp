/*
 * Runs the life cycle of a debugger page: TryRedraw clears a dirty page, lets DrawScreen fill it,
 * and records whether the drawing finished. Widgets arrive through AssignWidgetBase, which lists
 * them for destruction, picks out those to refresh each frame, and places them in the open
 * foldable area. That open area is shared state, so the order of open, add and close calls decides
 * where a widget lands.
 */
#include "debugger/screens/DebugScreen.h"

#include "Engine/GameObject.h"
#include "debugger/screens/DebugScreenExtensions.h"
#include "debugger/widgets/HideableArea.h"

namespace TessorinSDK::Debugger {

Engine::Transform* DebugScreen::Parent() const {
    // A container that has since been destroyed reads as null, so new widgets then fall back to
    // the screen's own transform.
    if (auto* parent = _parent.Get()) return parent;
    return GetTransform();
}

void DebugScreen::SetParent(Engine::Transform* parent) {
    // Affects widgets built from now on; those already drawn stay under their old parent.
    _parent = parent;
}

void DebugScreen::TryRedraw() {
    if (!_isDirty) return;
    ClearDisplay();
    // Reset before drawing, or a stop from an earlier attempt would keep the screen dirty after a
    // complete draw.
    _drawStopped = false;
    DrawScreen();
    // Must come last, because ClearDisplay has just set the flag to true. A complete draw leaves
    // false and the next show returns at once; a stopped one leaves true and the next show starts
    // over.
    _isDirty = _drawStopped;
}

void DebugScreen::ClearDisplay() {
    for (const auto& widget : _widgets)
        if (auto* live = widget.Get()) Engine::Object::Destroy(live->GetGameObject());
    _widgets.clear();
    _reloadableWidgets.clear();
    _currentHideableArea = nullptr;
    _isDirty = true;
}

void DebugScreen::ReloadWidgets() {
    // The reference is tested first because the interface pointer belongs to the same widget and
    // dangles once that is destroyed. Reload must not add or clear widgets of this screen, as that
    // would invalidate the loop.
    for (const auto& [widget, reloadable] : _reloadableWidgets)
        if (widget) reloadable->Reload();
}

void DebugScreen::AssignWidgetBase(Widget* widget) {
    _widgets.emplace_back(widget);
    // A cast across to an interface that Widget does not derive from; it gives null for widgets
    // without a per-frame refresh.
    if (auto* reloadable = dynamic_cast<IReloadable*>(widget))
        _reloadableWidgets.emplace_back(widget, reloadable);
    if (auto* area = _currentHideableArea.Get()) area->AddChild(widget);
}

HideableArea* DebugScreen::OpenHideableArea(const std::string& title) {
    // Assigned first, so an area opened inside an open one becomes its child.
    HideableArea* area = DebugScreenExtensions::HideableArea(this, title);
    // Areas do not stack: after opening A and then B inside it, CloseHideableArea leaves no area
    // open rather than returning to A. If no area could be built this stores null, and later
    // widgets go outside any area.
    _currentHideableArea = area;
    return area;
}

HideableArea* DebugScreen::InsertInHideableArea(const std::string& title,
                                                const std::vector<Widget*>& widgets) {
    HideableArea* area = OpenHideableArea(title);
    if (area) {
        const int position = area->GetTransform()->GetSiblingIndex();
        for (size_t i = 0; i < widgets.size(); ++i) {
            Widget* widget = widgets[i];
            if (!widget) continue;
            // Places the widgets right after the header in list order: with the header at 4, the
            // first asks for 5 and the second for 6. A null entry is skipped but still uses up its
            // number.
            widget->GetTransform()->SetSiblingIndex(position + 1 + static_cast<int>(i));
            area->AddChild(widget);
        }
    }
    // Closes the new area again, so widgets added later do not fall into it. An area that was open
    // before the call is closed as well.
    _currentHideableArea = nullptr;
    return area;
}

HideableArea* DebugScreen::InsertInHideableArea(const std::string& title, Widget* widget) {
    return InsertInHideableArea(title, std::vector<Widget*>{widget});
}

} // namespace TessorinSDK::Debugger
