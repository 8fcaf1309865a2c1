#pragma once

#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"
#include "Engine/UI/UIBehaviour.h"
#include "ui/buttons/MyButton.h"
#include "ui/widgets/ImageOrderScaler.h"

namespace Tindalwick::Scripts::RateUsPopUp {

// The studio's own record of the prompt (not the platform's handler of the same name).
class RateUsHandler {
public:
    RateUsHandler() = delete;

    static constexpr const char* NeverShowPopupKey = "NeverShowPopup";
    static constexpr const char* NumberOfSessionsKey = "NumberOfSessions";

    // The player has rated: true only for a stored 1.
    static bool NeverShowPopup();
    // Saved at once: a rating must not be lost when the program ends before the next save.
    static void NeverShowPopup(bool value);
    // Completed levels counted by the level-complete mode; stored without saving.
    static int NumberOfSessions();
    static void NumberOfSessions(int value);
};

// The popup that asks for a rating: its close buttons decline, its rate button rates.
class RateUsPopUp : public Engine::Behaviour {
public:
    // Subscribers run in subscription order; copies start without any.
    Engine::UI::ListenerEvent<> OnRated;
    Engine::UI::ListenerEvent<> OnClosed;

    // Scene data: the panel that scales in and out, and the buttons.
    Engine::Ref<Engine::Transform> _content;
    std::vector<Engine::Ref<UI::Buttons::MyButton>> _closeButtons;
    Engine::Ref<UI::Buttons::MyButton> _rateButton;
    // Optional: pops the stars in one after another once the panel has scaled in.
    Engine::Ref<UI::ImageOrderScaler> _imageScaler;

    Engine::Transform* ContentTransform() const { return _content.Get(); }

    void RateGame() { OnRated.Invoke(); }
    void InvokeOnClosed() { OnClosed.Invoke(); }

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Tindalwick::Scripts::RateUsPopUp
