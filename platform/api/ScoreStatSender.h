#pragma once

#include <functional>
#include <optional>

#include "core/root/TNMetaComponent.h"

namespace TessorinSDK {

class ScoreStatSenderHandler;

// Configuration and entry point of score submission.
class ScoreStatSender : public TNMetaComponentScriptableObject {
public:
    ScoreStatSender() { componentName = "ScoreStatSender"; }

    bool enabled = true;

    ScoreStatSenderHandler* GetHandler() const;
    void DeclareFields(Engine::FieldRegistry& fields) override;

    // Submits a level's score report; `onComplete` gets the outcome once the submission
    // has ended, false at once without a live handler.
    void SubmitData(std::optional<int> score, std::optional<int> amount, std::optional<bool> isNewRecord,
                    std::optional<bool> isBoss, std::optional<int> milestone,
                    std::function<void(bool)> onComplete);
};

// Sends score reports for the configuration.
class ScoreStatSenderHandler : public TNMetaComponentT<ScoreStatSender> {
public:
    void Initialize() override;

    virtual void SubmitData(std::optional<int> score, std::optional<int> amount,
                            std::optional<bool> isNewRecord, std::optional<bool> isBoss,
                            std::optional<int> milestone, std::function<void(bool)> onComplete);
};

} // namespace TessorinSDK
