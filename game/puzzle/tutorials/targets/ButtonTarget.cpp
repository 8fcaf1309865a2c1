/*
 * Holds two targets: one listens to a button from its start and completes on a click, the other
 * stores the tutorial flag and completes straight away. The click handler removes itself first, so
 * one start gives one completion; OnDestroy removes it if no click came.
 */
#include "puzzle/tutorials/targets/ButtonTarget.h"

#include "flow/state/Statistics.h"

namespace Gameplay::Tutorials::Targets {

namespace {
using ClickHandler = Engine::Delegate<void()>;
}

void ButtonTarget::OnStart() {
    TargetBase::OnStart();
    if (auto* button = _button.Get()) button->onClick.Add(ClickHandler(this, &ButtonTarget::OnClick));
}

void ButtonTarget::OnClick() {
    if (auto* button = _button.Get()) button->onClick.Remove(ClickHandler(this, &ButtonTarget::OnClick));
    Complete();
}

void ButtonTarget::OnDestroy() {
    if (auto* button = _button.Get()) button->onClick.Remove(ClickHandler(this, &ButtonTarget::OnClick));
}

void CompleteTutorialTarget::OnStart() {
    TargetBase::OnStart();
    Infrastructure::Statistics::SetTutorialCompleted(true);
    Complete();
}

} // namespace Gameplay::Tutorials::Targets
