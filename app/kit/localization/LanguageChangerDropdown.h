#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/Dropdown.h"

namespace FelsorSDK::Localization {

// A dropdown of the enabled languages, by their own names; picking one changes the language.
class LanguageChangerDropdown : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Dropdown> _d;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnValueChanged(int position);
};

} // namespace FelsorSDK::Localization
