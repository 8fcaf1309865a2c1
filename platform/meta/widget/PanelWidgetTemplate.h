#pragma once

#include <memory>

namespace Engine {
class GameObject;
}
namespace VereRider {
class GSUINumberManager;
}

namespace TessorinSDK {

class UIGameEvent;

// Builds the coin widget's template on `root`: a safe-area parent, the card with its background,
// handle, mask and items strip (coin balance, booster, cash-out), the new-coins label, the badges and the
// focus manager; the number displays read `numbers`, and taps open panels through `events`.
void BuildPanelWidget(Engine::GameObject* root, const std::shared_ptr<VereRider::GSUINumberManager>& numbers,
                      const std::shared_ptr<UIGameEvent>& events);

// Size of the collapsed card in canvas units.
inline constexpr float kPanelWidgetWidth = 300.0f;
inline constexpr float kPanelWidgetHeight = 200.0f;

} // namespace TessorinSDK
