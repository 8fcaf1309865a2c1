#pragma once

#include <memory>

namespace Engine {
class GameObject;
}
namespace VereRider {
class GSUINumberManager;
}

namespace TessorinSDK {

class MetaService;

// Builds the single-balance card's panel "PanelWidgetUI" on `root`: a safe area over the screen
// holding the card (background, coin icon, the balance "widgetCoin" and, behind the card, the
// new-coins label "widgetNewCoin"), read from `numbers`. `service` is the template's meta service.
void BuildPanelWidgetUI(Engine::GameObject* root, std::shared_ptr<VereRider::GSUINumberManager> numbers,
                        MetaService* service);

// Size of the card in canvas units.
inline constexpr float kWidgetUIWidth = 300.0f;
inline constexpr float kWidgetUIHeight = 180.0f;

} // namespace TessorinSDK
