#include "api/ScoreStatSender.h"

#include "Engine/Debug.h"
#include "meta/FraudDetector.h"

namespace TessorinSDK {

namespace {
void Complete(const std::function<void(bool)>& onComplete, bool success) {
    if (onComplete) onComplete(success);
}
} // namespace

ScoreStatSenderHandler* ScoreStatSender::GetHandler() const {
    return dynamic_cast<ScoreStatSenderHandler*>(handler.Get());
}

void ScoreStatSender::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled);
}

void ScoreStatSender::SubmitData(std::optional<int> score, std::optional<int> amount,
                                 std::optional<bool> isNewRecord, std::optional<bool> isBoss,
                                 std::optional<int> milestone, std::function<void(bool)> onComplete) {
    ScoreStatSenderHandler* live = GetHandler();
    if (!live) {
        Complete(onComplete, false);
        return;
    }
    live->SubmitData(score, amount, isNewRecord, isBoss, milestone, std::move(onComplete));
}

void ScoreStatSenderHandler::Initialize() {
    OnInitializationSuccess();
}

void ScoreStatSenderHandler::SubmitData(std::optional<int> score, std::optional<int> amount,
                                        std::optional<bool> isNewRecord, std::optional<bool> isBoss,
                                        std::optional<int> milestone, std::function<void(bool)> onComplete) {
    if (FraudDetectorHandler::IsBlockStored()) {
        Engine::Debug::LogError(
            "[ScoreSend]: Score NOT SENDED: Fraud detection triggered - user is blocked.");
        Complete(onComplete, false);
        return;
    }
    // Without the API client there are no user ids to sign and send with.
    Engine::Debug::LogError("[ScoreSend]: Score NOT SENDED: No user ids.");
    Complete(onComplete, false);
}

} // namespace TessorinSDK
