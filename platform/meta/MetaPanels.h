#pragma once

#include <memory>

namespace VereRider {
class GSUINumberManager;
}

namespace TessorinSDK {

class UIManager;

// The coin layer's SDK panels as templates the panel manager copies when they open:
// "PanelTopUI", the top coin bar, whose labels show the numbers of `numbers`; "PanelTNNotification",
// the toast; "PanelCoinBooster", the coin booster's offer, which closes through the manager's
// command asset; "PanelWidgetUI", the single-balance card, with the SDK root's meta service;
// "PanelWidget", the floating coin widget.
void AddMetaPanels(UIManager* manager, std::shared_ptr<VereRider::GSUINumberManager> numbers);

// Height of the top coin bar in canvas units.
inline constexpr float kTopBarHeight = 150.0f;

} // namespace TessorinSDK
