#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Externals {

enum class ReviewErrorCode : int32_t {
    NoError = 0,
    ServiceUnavailable = 1,
    NetworkError = 2,
    InvalidRequest = 3,
    InternalError = 4,
};

std::string ToString(ReviewErrorCode code);

// What a successful request hands back; launching the flow needs it.
struct ReviewInfo {
    int id = 0;
};

// One asynchronous call of the review service, polled until done.
class ReviewOperation {
public:
    bool IsDone() const { return _done; }
    ReviewErrorCode Error() const { return _error; }
    // Set when a request succeeded.
    const std::optional<ReviewInfo>& Result() const { return _result; }

private:
    friend class InAppReviewManager;
    friend class InAppReview;
    bool _done = false;
    ReviewErrorCode _error = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> _result;
};

// The device's in-app review client. A request answers on the next frame; a launch shows a small
// rating dialog (a native popup) and completes when the player answers or closes it.
class InAppReviewManager {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);
};

// Scripting and record of the review service; every new Application starts afresh. The device
// profile's "inAppReview" member sets the same: "requestError" and "launchError" (an error code's
// name) and "dialogSeconds" (the dialog closes by itself after that long; below 0, never).
class InAppReview {
public:
    static constexpr const char* kDialogTitle = "Rate this game";
    // The answer of the next requests and launches; NoError by default.
    static void SetRequestError(ReviewErrorCode code);
    static void SetLaunchError(ReviewErrorCode code);
    // Seconds of real time before the dialog closes by itself; below 0, never. Without a setting:
    // at once headless, where no one answers it, never in a window.
    static void SetDialogSeconds(float seconds);
    static int Requests();
    static int Launches();
    static void Reset();
};

} // namespace Externals
