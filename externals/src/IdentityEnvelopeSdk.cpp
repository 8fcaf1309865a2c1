/*
 * Answers initialization and envelope requests from a script and records what callers asked for.
 * One static state, shared by all managers, holds the script, the recording and the started flag.
 * A call is recorded first, then copies the script and queues its answer through AdSdkCallbacks.
 * Initialize has to succeed before an envelope request can, and ResetSdk undoes that while keeping
 * script and recording.
 */
#include "Externals/IdentityEnvelopeSdk.h"

#include "Engine/Application.h"

namespace Externals {

namespace {

struct EnvelopeState {
    IdentityEnvelopeSdk::Script script;
    IdentityEnvelopeSdk::Recorded recorded;
    bool initialized = false;
};

EnvelopeState& State() {
    static EnvelopeState state;
    static const bool registered = (Engine::RegisterStaticReset([] { state = EnvelopeState{}; }), true);
    (void)registered;
    return state;
}

// Each remaining count costs one more pass through Answer: with 2, passes are queued at 2, 1 and
// 0, and the third runs the work. Zero or less still goes through Answer, not straight to the
// work.
void AnswerAfter(int frames, AdSdkCallbacks::Work work) {
    if (frames <= 0) {
        AdSdkCallbacks::Answer(std::move(work));
        return;
    }
    AdSdkCallbacks::Answer(
        [frames, work = std::move(work)]() mutable { AnswerAfter(frames - 1, std::move(work)); });
}

} // namespace

void IdentityEnvelopeManager::SetCallback(std::shared_ptr<IdentityEnvelopeCallback> callback) {
    State().recorded.calls.push_back("SetCallback");
    _callback = std::move(callback);
}

void IdentityEnvelopeManager::Initialize(const IdentityEnvelopeConfiguration& configuration,
                                         Success onSuccess, Error onError) {
    auto& s = State();
    s.recorded.calls.push_back("Initialize");
    s.recorded.configuration = configuration;
    // The call is already recorded, so a disposed manager or a silent script still leaves a trace,
    // though neither callback will run.
    if (_disposed || s.script.initNeverAnswers) return;
    // The copy fixes the outcome now: a later SetScript cannot change a waiting answer. The lambda
    // holds no manager pointer, so the manager may be gone by then.
    const auto script = s.script;
    AnswerAfter(script.delayFrames, [script, onSuccess = std::move(onSuccess), onError = std::move(onError)] {
        if (script.initFails) {
            if (onError) onError(script.initError);
            return;
        }
        State().initialized = true;
        if (onSuccess) onSuccess();
    });
}

void IdentityEnvelopeManager::RequestEnvelope(const HashedEmailIdentifier& identifier,
                                              EnvelopeSuccess onSuccess, Error onError) {
    auto& s = State();
    s.recorded.calls.push_back("RequestEnvelope");
    s.recorded.identifier = identifier;
    if (_disposed || s.script.envelopeNeverAnswers) return;
    const auto script = s.script;
    AnswerAfter(script.delayFrames, [script, onSuccess = std::move(onSuccess), onError = std::move(onError)] {
        // The started flag is read when the answer runs, not when the request is made. Not having
        // started takes precedence over the script's own error text.
        if (script.envelopeFails || !State().initialized) {
            if (onError) onError(State().initialized ? script.envelopeError : "The SDK has not started.");
            return;
        }
        if (onSuccess) onSuccess(IdentityEnvelope{script.envelope});
    });
}

void IdentityEnvelopeManager::Dispose() {
    State().recorded.calls.push_back("Dispose");
    _disposed = true;
    _callback = nullptr;
}

void IdentityEnvelopeSdk::SetLoggingEnabled(bool enabled) {
    State().recorded.loggingEnabled = enabled;
}

void IdentityEnvelopeSdk::SetConsentForNoLegislation(bool given) {
    State().recorded.calls.push_back("SetConsentForNoLegislation");
    State().recorded.noLegislationConsent = given;
}

std::shared_ptr<IdentityEnvelopeManager> IdentityEnvelopeSdk::CreateManager() {
    ++State().recorded.managers;
    return std::make_shared<IdentityEnvelopeManager>();
}

void IdentityEnvelopeSdk::ResetSdk() {
    State().recorded.calls.push_back("ResetSdk");
    State().initialized = false;
}

void IdentityEnvelopeSdk::SetScript(Script script) {
    State().script = std::move(script);
}

IdentityEnvelopeSdk::Script& IdentityEnvelopeSdk::CurrentScript() {
    return State().script;
}

const IdentityEnvelopeSdk::Recorded& IdentityEnvelopeSdk::Calls() {
    return State().recorded;
}

void IdentityEnvelopeSdk::Reset() {
    State() = EnvelopeState{};
}

} // namespace Externals
