#pragma once

namespace Engine {
class GameObject;
}

namespace TessorinSDK {

// Builds the cash-out sheet's template on `root`: the panel, its controller, the two layouts,
// the labels and the two buttons.
void BuildCashoutSheet(Engine::GameObject* root);

// Height of the sheet in canvas units.
inline constexpr float kCashoutSheetHeight = 860.0f;

} // namespace TessorinSDK
