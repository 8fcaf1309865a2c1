#pragma once

#include <array>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/Text.h"

// Scene scripts kept for the scenes that carry them; none does anything at run time.
class YearCombo : public Engine::Behaviour {};

class GameManager : public Engine::Behaviour {
public:
    // Scene data, read by nothing.
    std::array<Engine::Ref<Engine::UI::Text>, 3> _texts;
};

class LockEditTransform : public Engine::Behaviour {};

class VectorHelper : public Engine::Behaviour {};
