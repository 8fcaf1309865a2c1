/*
 * Answers ad bid requests from a script instead of a network. Banner and Video build a request,
 * and its LoadAd records it, takes the next scripted answer and passes the outcome to
 * AdSdkCallbacks, which is given the request's own handler to run. A held request waits until
 * ReleaseHeld settles all waiting ones the same way. Everything lives in one shared state without
 * a lock, so callers have to stay on one thread.
 */
#include "Externals/HeaderBiddingSdk.h"

#include "Engine/Application.h"
#include "Externals/AdSdkCallbacks.h"

namespace Externals {

namespace {

struct BiddingState {
    std::string appId;
    bool initialized = false;
    int initializeCalls = 0;
    bool testMode = false;
    bool logging = false;
    HeaderBiddingSdk::Script script;
    std::vector<std::shared_ptr<BidRequest>> sent;
    // Requests waiting for ReleaseHeld, in load order; each of them is in `sent` as well.
    std::deque<std::shared_ptr<BidRequest>> held;
};

BiddingState& State() {
    static BiddingState state;
    static const bool registered = (Engine::RegisterStaticReset([] { state = BiddingState{}; }), true);
    (void)registered;
    return state;
}

void AnswerRequest(const std::shared_ptr<BidRequest>& request, bool withBid) {
    if (withBid) {
        // Slot and size are copied now, but the handler is looked up when the callback runs, so
        // one assigned after LoadAd and before that moment is still called.
        BidResponse response{request->slotId, request->width, request->height, "p1"};
        AdSdkCallbacks::Answer([request, response] {
            if (request->onSuccess) request->onSuccess(response);
        });
    } else {
        // The error text is copied here, so a new script set before the callback runs does not
        // change it.
        AdSdkCallbacks::Answer([request, error = State().script.error] {
            if (request->onFailure) request->onFailure(error);
        });
    }
}

std::shared_ptr<BidRequest> Make(BidRequest::Kind kind, int width, int height, std::string slotId,
                                 BidNetworkInfo network) {
    // LoadAd calls shared_from_this, which throws std::bad_weak_ptr unless a shared_ptr owns the
    // request; creating it here ensures that.
    auto request = std::make_shared<BidRequest>();
    request->kind = kind;
    request->width = width;
    request->height = height;
    request->slotId = std::move(slotId);
    request->network = network;
    return request;
}

} // namespace

std::shared_ptr<BidRequest> BidRequest::Banner(int width, int height, std::string slotId,
                                               BidNetworkInfo network) {
    return Make(Kind::Banner, width, height, std::move(slotId), network);
}

std::shared_ptr<BidRequest> BidRequest::Video(int width, int height, std::string slotId,
                                              BidNetworkInfo network) {
    return Make(Kind::Video, width, height, std::move(slotId), network);
}

void BidRequest::LoadAd() {
    auto& s = State();
    auto self = shared_from_this();
    ++sent;
    s.sent.push_back(self);
    // An exhausted script means a bid: with only Hold queued, the first request is held and the
    // second gets a bid. Any answer other than Bid or Hold ends in onFailure.
    auto answer = HeaderBiddingSdk::Answer::Bid;
    if (!s.script.answers.empty()) {
        answer = s.script.answers.front();
        s.script.answers.pop_front();
    }
    if (answer == HeaderBiddingSdk::Answer::Hold) {
        s.held.push_back(self);
        return;
    }
    AnswerRequest(self, answer == HeaderBiddingSdk::Answer::Bid);
}

void HeaderBiddingSdk::Initialize(const std::string& appId) {
    auto& s = State();
    ++s.initializeCalls;
    s.appId = appId;
    s.initialized = true;
}

bool HeaderBiddingSdk::IsInitialized() {
    return State().initialized;
}

const std::string& HeaderBiddingSdk::AppId() {
    return State().appId;
}

void HeaderBiddingSdk::SetTestMode(bool enabled) {
    State().testMode = enabled;
}

bool HeaderBiddingSdk::IsTestMode() {
    return State().testMode;
}

void HeaderBiddingSdk::SetLogging(bool enabled) {
    State().logging = enabled;
}

bool HeaderBiddingSdk::IsLogging() {
    return State().logging;
}

void HeaderBiddingSdk::SetScript(Script script) {
    State().script = std::move(script);
}

// This is the live script, not a copy: LoadAd takes answers off its front, and edits made through
// the reference affect the next request.
HeaderBiddingSdk::Script& HeaderBiddingSdk::CurrentScript() {
    return State().script;
}

void HeaderBiddingSdk::ReleaseHeld(bool withBid) {
    // The list is taken out of the state first, so a request that gets held during this loop waits
    // for the next release instead of changing the list being walked. The clear is needed because
    // a moved-from deque has unspecified contents.
    auto held = std::move(State().held);
    State().held.clear();
    for (auto& request : held)
        AnswerRequest(request, withBid);
}

size_t HeaderBiddingSdk::HeldCount() {
    return State().held.size();
}

std::vector<std::shared_ptr<BidRequest>> HeaderBiddingSdk::Sent() {
    return State().sent;
}

int HeaderBiddingSdk::InitializeCount() {
    return State().initializeCalls;
}

void HeaderBiddingSdk::Reset() {
    // Requests still held are dropped without an answer.
    State() = BiddingState{};
}

} // namespace Externals
