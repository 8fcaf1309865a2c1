#pragma once

#include <functional>

#include "core/root/TNMetaComponent.h"

namespace TessorinSDK {

class RateUsHandler;

// Configuration of the rate-us prompt.
class RateUs : public TNMetaComponentScriptableObject {
public:
    RateUs() { componentName = "RateUs"; }

    // Callers also test it before asking.
    bool enabled = true;

    RateUsHandler* GetHandler() const;
    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// Asks the player for a rating when its gates are open.
class RateUsHandler : public TNMetaComponentT<RateUs> {
public:
    void Initialize() override;

    // Enabled and a review dialog is ready; no in-app review service exists yet.
    virtual bool IsReady() { return false; }
    // Counts an event when asked, then prompts after `delay` seconds if every gate is open.
    virtual void ShowReviewCheck(bool isAddEvent, float delay, std::function<void()> callback) {}
};

} // namespace TessorinSDK
