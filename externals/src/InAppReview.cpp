#include "Externals/InAppReview.h"

#include <utility>

#include "Engine/Application.h"
#include "Engine/MainThread.h"
#include "Externals/NativePopups.h"

namespace Externals {

namespace {

struct State {
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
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
    return std::to_string(static_cast<int32_t>(code));
}

std::shared_ptr<ReviewOperation> InAppReviewManager::RequestReviewFlow() {
    auto& state = Review();
    ++state.requests;
    auto operation = std::make_shared<ReviewOperation>();
    const ReviewErrorCode error = state.requestError;
    const int info = state.nextInfo++;
    Engine::MainThread::Post([operation, error, info] {
        operation->_error = error;
        if (error == ReviewErrorCode::NoError) operation->_result = ReviewInfo{info};
        operation->_done = true;
    });
    return operation;
}

std::shared_ptr<ReviewOperation> InAppReviewManager::LaunchReviewFlow(const ReviewInfo&) {
    auto& state = Review();
    ++state.launches;
    auto operation = std::make_shared<ReviewOperation>();
    if (state.launchError != ReviewErrorCode::NoError) {
        const ReviewErrorCode error = state.launchError;
        Engine::MainThread::Post([operation, error] {
            operation->_error = error;
            operation->_done = true;
        });
        return operation;
    }
    // The flow tells nobody what the player chose: any answer just ends it.
    auto done = [operation] { operation->_done = true; };
    NativePopupRequest dialog;
    dialog.title = InAppReview::kDialogTitle;
    dialog.message = "Enjoying the game? Tap a star to rate it.";
    dialog.buttons = {{"Rate", done}, {"Not now", done}};
    dialog.onDismiss = done;
    NativePopups::Show(std::move(dialog));
    return operation;
}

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

void InAppReview::Reset() {
    Review() = State{};
}

} // namespace Externals
