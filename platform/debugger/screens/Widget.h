#pragma once

#include <memory>

#include "Engine/Behaviour.h"
#include "debugger/screens/InputData.h"

namespace TessorinSDK::Debugger {

// Base of the debugger's widgets and screens: initialized with an input record of its kind.
class Widget : public Engine::Behaviour {
public:
    bool IsInitialized() const { return _isInitialized; }

    virtual void Initialize(std::shared_ptr<InputData> data) = 0;
    virtual void Cleanup() { _isInitialized = false; }

protected:
    void OnDestroy() override { Cleanup(); }

    bool _isInitialized = false;
};

} // namespace TessorinSDK::Debugger
