#pragma once

#include <vector>

#include "Engine/Math.h"

namespace TessorinSDK {

// Press state and the latest press positions (screen pixels).
class ATouchInputDetector {
public:
    static constexpr size_t MAX_INPUT_HISTORY = 3;

    virtual ~ATouchInputDetector() = default;
    virtual const std::vector<Engine::Vector2>& Inputs() const = 0;
    virtual bool HasInput() const = 0;
    // Records where the current press is.
    virtual void RegisterInput() = 0;
    // Whether a press is down now.
    virtual bool CheckInput() = 0;
};

// The engine's pointer: the primary mouse button or a touch.
class LegacyInputDetector : public ATouchInputDetector {
public:
    const std::vector<Engine::Vector2>& Inputs() const override { return _inputs; }
    bool HasInput() const override { return _hasInput; }
    void RegisterInput() override;
    bool CheckInput() override;

private:
    std::vector<Engine::Vector2> _inputs;
    bool _hasInput = false;
};

} // namespace TessorinSDK
