/*
 * Runs a human check and moves its button about. Init wires both buttons to the caller's callback,
 * hides them and starts a countdown coroutine that shows them again at its end; disabling the
 * panel stops that coroutine. The spawner is a separate behaviour: on enable it draws random
 * positions until one is far enough from the detector's recorded presses and from the no-spawn
 * areas, or until its tries run out.
 */
#include "meta/UIPanelFraudCheckerController.h"

#include <cmath>

#include "Engine/GameObject.h"
#include "Engine/Random.h"
#include "Engine/Screen.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "core/root/TessorinMeta.h"
#include "meta/FraudDetector.h"

namespace TessorinSDK {

// Data of another type is refused before the base class sees it, so a rejected call leaves the
// listeners and a running countdown as they were.
void UIPanelFraudCheckerController::Init(std::shared_ptr<UIPanelData> data) {
    auto typed = std::dynamic_pointer_cast<UIPanelFraudCheckerPanelData>(data);
    if (!typed) {
        TessorinMeta::Log("UIPanelFraudCheckerController: Invalid panel data provided", "warning");
        return;
    }
    UIPanelController::Init(data);
    auto* correct = _correctButton.Get();
    auto* wrong = _wrongButton.Get();
    if (!correct || !wrong) {
        TessorinMeta::Log("UIPanelFraudCheckerController: Button references are null!", "error");
        return;
    }
    if (auto* text = _countdownText.Get()) text->SetText("");
    // Clearing first keeps one listener per button when the panel is initialised again; otherwise
    // one tap would also report to the earlier caller.
    correct->onClick.Clear();
    wrong->onClick.Clear();
    // The callback is copied, so the listeners stay valid after the data object is gone.
    std::function<void(bool)> result = typed->OnFraudCheckerResult;
    correct->onClick.Add([result] {
        if (result) result(true);
    });
    wrong->onClick.Add([result] {
        if (result) result(false);
    });
    SetButtonsShown(false);
    // Two countdowns at once would both write the text, and the older one would show the buttons
    // early.
    if (_countdownRunning) StopCoroutine(_countdown);
    _countdown = StartCoroutine(Countdown(Engine::Ref<UIPanelFraudCheckerController>(this)));
}

void UIPanelFraudCheckerController::SetButtonsShown(bool shown) {
    if (auto* correct = _correctButton.Get()) correct->GetGameObject()->SetActive(shown);
    if (auto* wrong = _wrongButton.Get()) wrong->GetGameObject()->SetActive(shown);
}

Engine::Routine UIPanelFraudCheckerController::Countdown(Engine::Ref<UIPanelFraudCheckerController> self) {
    self->_countdownRunning = true;
    // Real time: the check must end also while the game's time stands still.
    auto second = std::make_shared<const Engine::WaitForSecondsRealtime>(1.0f);
    // Each step is written before its wait, so the buttons appear about three seconds after the
    // start.
    for (const char* step : {"3", "2", "1"}) {
        if (auto* text = self->_countdownText.Get()) text->SetText(step);
        co_yield second;
    }
    if (auto* text = self->_countdownText.Get()) text->SetText("");
    self->SetButtonsShown(true);
    self->_countdownRunning = false;
}

void UIPanelFraudCheckerController::OnDisable() {
    if (_countdownRunning) StopCoroutine(_countdown);
    _countdownRunning = false;
}

void FraudDetectorButtonSpawner::OnEnable() {
    _count = 0;
    Place();
}

void FraudDetectorButtonSpawner::OnDisable() {
    _count = 0;
}

void FraudDetectorButtonSpawner::Place() {
    // A loop, not the recursion of a re-placement: at most 50 tested tries, then one that stands.
    while (true) {
        auto* button = _transformButton.Get();
        auto* area = GetGameObject()->GetComponent<Engine::UI::RectTransform>();
        if (!button || !area) return;
        const Engine::Rect own = button->GetRect();
        const Engine::Vector2 size{own.width, own.height};
        const Engine::Rect rect = area->GetRect();
        // Half the button's size is kept free at each edge. With an area from -200 to 200 and a
        // button 100 wide, x falls between -150 and 150.
        const float x = Engine::Random::Range(rect.x + size.x / 2, rect.x + rect.width - size.x / 2);
        const float y = Engine::Random::Range(rect.y + size.y / 2, rect.y + rect.height - size.y / 2);
        button->SetAnchoredPosition({x, y});
        ++_count;
        if (_count > MAX_TESTED_PLACEMENTS || !IsTooClose()) return;
    }
}

bool FraudDetectorButtonSpawner::IsTooClose() const {
    TessorinMeta* root = TessorinMeta::Instance();
    FraudDetector* detector = root ? root->GetMetaComponent<FraudDetector>() : nullptr;
    // With no enabled detector there are no presses to avoid, so the first random position stands.
    if (!detector || !detector->enabled) return false;
    FraudDetectorHandler* handler = detector->GetHandler();
    if (!handler) return false;
    auto* button = _transformButton.Get();
    const Engine::Vector2 at =
        Engine::UI::RectTransformUtility::WorldToScreenPoint(nullptr, button->GetTransform()->GetPosition());
    std::vector<Engine::Vector2> points = handler->Inputs();
    for (const auto& area : _noSpawnAreas) {
        if (auto* live = area.Get())
            points.push_back(Engine::UI::RectTransformUtility::WorldToScreenPoint(
                nullptr, live->GetTransform()->GetPosition()));
    }
    const float minY = MIN_SCREEN_DISTANCE * static_cast<float>(Engine::Screen::Height());
    const float minX = MIN_SCREEN_DISTANCE * static_cast<float>(Engine::Screen::Width());
    for (const auto& p : points) {
        // Closeness on one axis is enough to reject. On a 1080 by 1920 screen each point rules out
        // positions less than 54 pixels away sideways or less than 96 pixels away vertically.
        if (std::fabs(p.y - at.y) < minY || std::fabs(p.x - at.x) < minX) return true;
    }
    return false;
}

} // namespace TessorinSDK
