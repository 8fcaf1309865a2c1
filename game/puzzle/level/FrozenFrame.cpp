/*
 * Shows a frame while game time is frozen, driven by the pause manager's freeze and unfreeze
 * events. The manager must be injected before Start, which otherwise leaves the frame transparent
 * and subscribes to nothing. Freezing fades the frame in over half a second; unfreezing clears it
 * at once.
 */
#include "puzzle/level/FrozenFrame.h"

#include "Engine/Tween.h"

namespace UI {

void FrozenFrame::InjectFrom(Engine::DiContainer& container) {
    Construct(container.Resolve<Infrastructure::PauseManager>());
}

void FrozenFrame::Construct(std::shared_ptr<Infrastructure::PauseManager> pauseManager) {
    _pauseManager = std::move(pauseManager);
}

void FrozenFrame::Start() {
    if (_frame) _frame->SetColor(_zeroAlpha);
    if (!_pauseManager) return;
    _pauseManager->OnTimeFreezeEvent.Add({this, &FrozenFrame::EnableFrame});
    _pauseManager->OnTimeUnfreezeEvent.Add({this, &FrozenFrame::DisableFrame});
    // Remembers the manager actually subscribed to, so OnDestroy detaches from that one even if
    // Construct has since supplied another.
    _subscribed = _pauseManager;
}

void FrozenFrame::OnDestroy() {
    if (!_subscribed) return;
    _subscribed->OnTimeFreezeEvent.Remove({this, &FrozenFrame::EnableFrame});
    _subscribed->OnTimeUnfreezeEvent.Remove({this, &FrozenFrame::DisableFrame});
    _subscribed = nullptr;
}

void FrozenFrame::EnableFrame() {
    if (_frame) Engine::Tweens::Tint(_frame.Get(), {1, 1, 1, 1}, 0.5f);
}

void FrozenFrame::DisableFrame() {
    if (!_frame) return;
    // A fade-in still running would otherwise bring the frame back.
    Engine::Tweens::StopAllOf(_frame.Get());
    _frame->SetColor(_zeroAlpha);
}

} // namespace UI
