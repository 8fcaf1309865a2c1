/*
 * Plays a store review flow locally: a request yields a numbered ReviewInfo, and a launch shows a
 * rating dialog. Both return a ReviewOperation at once and finish it later, from a posted
 * main-thread task or from the dialog's callbacks. Errors and dialog time are looked up in the
 * same order: a value set in code, then the device profile, then a default. Counters and set
 * values share one static state, which Reset clears.
 */
#include "Externals/InAppReview.h"

#include <optional>
#include <utility>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/MainThread.h"
#include "Engine/Time.h"
#include "Externals/DeviceProfile.h"
#include "Externals/NativePopups.h"

namespace Externals {

namespace {

// An empty optional means that nothing was set in code, so the profile is asked. That differs from
// an explicit NoError, which hides an error named in the profile.
struct State {
    std::optional<ReviewErrorCode> requestError;
    std::optional<ReviewErrorCode> launchError;
    std::optional<float> dialogSeconds;
    int requests = 0;
    int launches = 0;
    int nextInfo = 1;
};

State& Review() {
    static State state;
    static const bool registered = (Engine::RegisterStaticReset([] { state = State{}; }), true);
    (void)registered;
    return state;
}

// ProfileError searches this list, so a new code has to be added here as well as in ToString
// before a profile can name it.
constexpr ReviewErrorCode kCodes[] = {ReviewErrorCode::NoError, ReviewErrorCode::ServiceUnavailable,
                                      ReviewErrorCode::NetworkError, ReviewErrorCode::InvalidRequest,
                                      ReviewErrorCode::InternalError};

// The profile's error code under `name`, when it names one.
std::optional<ReviewErrorCode> ProfileError(const char* name) {
    auto profile = DeviceProfile::Section("inAppReview");
    if (!profile || !profile->is_object()) return std::nullopt;
    auto it = profile->find(name);
    if (it == profile->end() || !it->is_string()) return std::nullopt;
    // Names are matched through ToString, so the profile must spell them exactly, case included:
    // "NetworkError" is found, "networkerror" ends in the warning and counts as no error.
    for (ReviewErrorCode code : kCodes)
        if (ToString(code) == it->get<std::string>()) return code;
    Engine::Debug::LogWarning("[InAppReview] unknown error code \"" + it->get<std::string>() +
                              "\" in the profile");
    return std::nullopt;
}

ReviewErrorCode RequestError() {
    auto& state = Review();
    return state.requestError ? *state.requestError
                              : ProfileError("requestError").value_or(ReviewErrorCode::NoError);
}

ReviewErrorCode LaunchError() {
    auto& state = Review();
    return state.launchError ? *state.launchError
                             : ProfileError("launchError").value_or(ReviewErrorCode::NoError);
}

float DialogSeconds() {
    auto& state = Review();
    if (state.dialogSeconds) return *state.dialogSeconds;
    if (auto profile = DeviceProfile::Section("inAppReview"); profile && profile->is_object())
        if (auto it = profile->find("dialogSeconds"); it != profile->end() && it->is_number())
            return it->get<float>();
    // A negative time means the dialog is never closed by timer and waits for an answer. Headless
    // runs have nobody to tap, so 0 closes it at the first check.
    return Engine::Application::IsHeadless() ? 0.0f : -1.0f;
}

// Closes the dialog once `until` (real time) has passed, unless it was answered first.
void CloseAt(int id, float until) {
    // The task posts itself again until the time is reached. A dialog shown at 10 s with 2.5 s to
    // live is checked on each pass and dismissed on the first one at or after 12.5 s.
    Engine::MainThread::Post([id, until] {
        if (Engine::Time::RealtimeSinceStartup() < until) return CloseAt(id, until);
        NativePopups::Dismiss(id);
    });
}

} // namespace

std::string ToString(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::ServiceUnavailable:
        return "ServiceUnavailable";
    case ReviewErrorCode::NetworkError:
        return "NetworkError";
    case ReviewErrorCode::InvalidRequest:
        return "InvalidRequest";
    case ReviewErrorCode::InternalError:
        return "InternalError";
    }
    // Reached only by a value without a named enumerator, which is returned as its number.
    return std::to_string(static_cast<int32_t>(code));
}

std::shared_ptr<ReviewOperation> InAppReviewManager::RequestReviewFlow() {
    auto& state = Review();
    ++state.requests;
    Engine::Debug::Log("[InAppReview] review flow requested");
    auto operation = std::make_shared<ReviewOperation>();
    const ReviewErrorCode error = RequestError();
    // The number is used up even when the request fails: if the first request fails, the next
    // successful one carries 2.
    const int info = state.nextInfo++;
    Engine::MainThread::Post([operation, error, info] {
        operation->_error = error;
        if (error == ReviewErrorCode::NoError) operation->_result = ReviewInfo{info};
        // Set last, so that whoever sees the operation done also finds its error or result in
        // place.
        operation->_done = true;
    });
    return operation;
}

std::shared_ptr<ReviewOperation> InAppReviewManager::LaunchReviewFlow(const ReviewInfo&) {
    auto& state = Review();
    ++state.launches;
    auto operation = std::make_shared<ReviewOperation>();
    // The launch is counted before this check, so failed launches count too. On this path no
    // dialog is shown, and the error is delivered by a posted task.
    if (const ReviewErrorCode error = LaunchError(); error != ReviewErrorCode::NoError) {
        Engine::MainThread::Post([operation, error] {
            operation->_error = error;
            operation->_done = true;
        });
        return operation;
    }
    // The flow tells nobody what the player chose: any answer just ends it.
    auto done = [operation] { operation->_done = true; };
    // Both buttons and the dismissal share one completion. It only sets a flag, so running it
    // twice does no harm, and the error field is left untouched.
    NativePopupRequest dialog;
    dialog.title = InAppReview::kDialogTitle;
    dialog.message = "Enjoying the game? Tap a star to rate it.";
    dialog.buttons = {{"Rate", done}, {"Not now", done}};
    dialog.onDismiss = done;
    const int id = NativePopups::Show(std::move(dialog));
    Engine::Debug::Log("[InAppReview] review dialog shown");
    if (const float seconds = DialogSeconds(); seconds >= 0)
        CloseAt(id, Engine::Time::RealtimeSinceStartup() + seconds);
    return operation;
}

// Passing NoError forces success whatever the profile says. Only a reset of the state brings the
// profile's value back into play.
void InAppReview::SetRequestError(ReviewErrorCode code) {
    Review().requestError = code;
}

void InAppReview::SetLaunchError(ReviewErrorCode code) {
    Review().launchError = code;
}

int InAppReview::Requests() {
    return Review().requests;
}

int InAppReview::Launches() {
    return Review().launches;
}

void InAppReview::SetDialogSeconds(float seconds) {
    Review().dialogSeconds = seconds;
}

void InAppReview::Reset() {
    Review() = State{};
}

} // namespace Externals
