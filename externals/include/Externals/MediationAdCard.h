#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"

namespace Engine::UI {
class Text;
class Button;
} // namespace Engine::UI

namespace Externals {

// The full-screen card of a shown interstitial or rewarded ad, on a canvas of its own above
// everything else: what ad runs, a countdown, and a close button.
class MediationAdCard : public Engine::Behaviour {
public:
    static constexpr int kSortingOrder = 32000;

    // A persistent root object with the card's canvas.
    static MediationAdCard* Create(const std::string& format, const std::string& unit,
                                   const std::string& placement, float countdownSeconds,
                                   bool closesAfterCountdown);
    static void DestroyCard(MediationAdCard* card);

    float SecondsLeft() const { return _secondsLeft; }
    Engine::UI::Button* CloseButton() const;

protected:
    void Update() override;

private:
    void Redraw();

    float _secondsLeft = 0.0f;
    bool _closesAfterCountdown = false;
    bool _ended = false;
    int _drawnSeconds = -1;
    Engine::Ref<Engine::UI::Text> _counter;
    Engine::Ref<Engine::UI::Button> _close;
    Engine::Ref<Engine::UI::Text> _closeLabel;
};

} // namespace Externals
