#pragma once

#include <cstdint>
#include <memory>

#include "Engine/ScriptableObject.h"

namespace TessorinSDK {

enum class HapticTypes : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    Notice = 7,
};

// The device's haptics as the SDK plays them; the game (or a device build) puts one in at
// start-up, since the SDK sits below the game's own vibration.
class IVibrationHandler {
public:
    virtual ~IVibrationHandler() = default;
    virtual void Haptic(HapticTypes type) = 0;
};

// The SDK's vibration switch: plays a pattern only while enabled and given a handler.
class VibrationEvent : public Engine::ScriptableObject {
public:
    bool enabled = true;
    std::shared_ptr<IVibrationHandler> handler;

    void Haptic(HapticTypes type) {
        if (enabled && handler) handler->Haptic(type);
    }

    void DeclareFields(Engine::FieldRegistry& fields) override { fields.Field("enabled", enabled); }
};

} // namespace TessorinSDK
