#pragma once

#include <functional>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"

namespace Engine::UI {
class Text;
class Button;
} // namespace Engine::UI

namespace Externals {

// The full-screen card of a shown full-screen ad, on a canvas of its own above everything
// else: what ad runs, a countdown, and a close button.
class MediationAdCard : public Engine::Behaviour {
public:
    static constexpr int kSortingOrder = 32000;
    using Action = std::function<void()>;

    // A persistent root object with the card's canvas, for the mediation SDK's shown ad.
    static MediationAdCard* Create(const std::string& format, const std::string& unit,
                                   const std::string& placement, float countdownSeconds,
                                   bool closesAfterCountdown);
    // The same card for another SDK's ad: its title and what its close button, the end of its
    // countdown and a tap on the ad do.
    static MediationAdCard* CreateCard(const std::string& title, const std::string& unit,
                                       const std::string& placement, float countdownSeconds,
                                       bool closesAfterCountdown, Action onClose,
                                       std::function<void(MediationAdCard&)> onCountdownEnd, Action onTap);
    static void DestroyCard(MediationAdCard* card);

    float SecondsLeft() const { return _secondsLeft; }
    Engine::UI::Button* CloseButton() const;
    // Replaces the countdown's text.
    void ShowCounterText(const std::string& text, float size);

protected:
    void Update() override;

private:
    void Redraw();

    float _secondsLeft = 0.0f;
    bool _closesAfterCountdown = false;
    bool _ended = false;
    int _drawnSeconds = -1;
    Action _onClose;
    std::function<void(MediationAdCard&)> _onCountdownEnd;
    Engine::Ref<Engine::UI::Text> _counter;
    Engine::Ref<Engine::UI::Button> _close;
    Engine::Ref<Engine::UI::Text> _closeLabel;
};

} // namespace Externals
