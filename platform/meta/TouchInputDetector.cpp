/*
 * Polls the engine's pointer: one call refreshes the press flag, the other appends a position to a
 * short history, oldest first.
 */
#include "meta/TouchInputDetector.h"

#include "Engine/Input.h"

namespace TessorinSDK {

bool LegacyInputDetector::CheckInput() {
    _hasInput = Engine::Input::GetMouseButton(0) || Engine::Input::TouchCount() > 0;
    return _hasInput;
}

void LegacyInputDetector::RegisterInput() {
    Engine::Vector2 at{0.0f, 0.0f};
    // One pointer stands for the mouse and the first touch.
    if (Engine::Input::GetMouseButton(0) || Engine::Input::TouchCount() > 0) {
        const Engine::Vector3 position = Engine::Input::MousePosition();
        at = {position.x, position.y};
    }
    _inputs.push_back(at);
    // A fourth position pushes out the first, so the newest stays last.
    if (_inputs.size() > MAX_INPUT_HISTORY) _inputs.erase(_inputs.begin());
}

} // namespace TessorinSDK
