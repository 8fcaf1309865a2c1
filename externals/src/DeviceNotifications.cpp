/*
 * Simulates notification channels, scheduled notifications and the permission to post them. Sent
 * notifications wait in `scheduled` until ShowDue moves those whose time has come to `shown`.
 * RequestPermission returns a request object straight away, and a script from SetAnswer or the
 * device profile decides whether it is answered at once, some frames later, through a dialog or
 * not at all. Outcomes are kept in the shared state, where HasPermission looks first.
 */
#include "Externals/DeviceNotifications.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/MainThread.h"
#include "Externals/DeviceProfile.h"
#include "Externals/NativePopups.h"

namespace Externals {

namespace {

struct Script {
    NotificationPermissionAnswer answer = NotificationPermissionAnswer::GrantedBefore;
    int answerFrames = 1;
};

struct NotificationState {
    std::optional<Script> script; // set by a test; else the profile's
    std::optional<bool> granted;  // the permission held, once a request changed it
    // Kept beside `granted` because a plain refusal may be asked again, while this one makes later
    // requests answer at once without consulting the script.
    bool deniedForGood = false;
    int requests = 0;
    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;
    std::vector<LocalNotification> shown;
};

NotificationState& State() {
    static NotificationState state;
    static const bool registered = (Engine::RegisterStaticReset([] { state = NotificationState{}; }), true);
    (void)registered;
    return state;
}

std::optional<NotificationPermissionAnswer> AnswerNamed(const std::string& name) {
    using A = NotificationPermissionAnswer;
    static const std::pair<const char*, A> kNames[] = {
        {"grantedBefore", A::GrantedBefore},
        {"allowed", A::Allowed},
        {"denied", A::Denied},
        {"deniedForGood", A::DeniedForGood},
        {"blocked", A::Blocked},
        {"pending", A::Pending},
        {"ask", A::Ask},
    };
    // Names are compared exactly, including case; no match gives an empty optional, on which
    // CurrentScript warns and keeps its default.
    for (const auto& [text, answer] : kNames)
        if (name == text) return answer;
    return std::nullopt;
}

// A script set by SetAnswer hides the profile entirely. Otherwise the two members are read
// independently, so an unknown answer does not discard a valid answerFrames.
Script CurrentScript() {
    auto& state = State();
    if (state.script) return *state.script;
    Script script;
    auto section = DeviceProfile::Section("notifications");
    if (!section || !section->is_object()) return script;
    if (auto it = section->find("answer"); it != section->end() && it->is_string()) {
        if (auto answer = AnswerNamed(it->get<std::string>()))
            script.answer = *answer;
        else
            Engine::Debug::LogWarning("DeviceNotifications: unknown \"answer\" " + it->get<std::string>() +
                                      "; the permission is held already");
    }
    if (auto it = section->find("answerFrames"); it != section->end() && it->is_number_integer())
        script.answerFrames = std::max(1, it->get<int>());
    return script;
}

// Runs `work` on the main thread `frames` frames from now (at least the next).
void AfterFrames(int frames, std::function<void()> work) {
    // Each round posts itself again with one frame fewer: AfterFrames(3, work) posts three times
    // and runs the work in the third. The lambda is mutable so that it can move `work` on to the
    // next round instead of copying it.
    Engine::MainThread::Post([frames, work = std::move(work)]() mutable {
        if (frames <= 1)
            work();
        else
            AfterFrames(frames - 1, std::move(work));
    });
}

// The state is written before the request is answered, so code that reacts to the answer already
// finds HasPermission in agreement. Every status other than Allowed is stored as not granted,
// BlockedForApp included.
void Settle(const std::shared_ptr<NotificationPermissionRequest>& request,
            NotificationPermissionStatus status) {
    auto& state = State();
    state.granted = status == NotificationPermissionStatus::Allowed;
    request->Answer(status);
}

void AskPerson(std::shared_ptr<NotificationPermissionRequest> request) {
    // Each closure holds the shared pointer, so the request stays alive while the dialog is open
    // even if the caller drops its own. Closing the dialog counts as Denied, which does not set
    // deniedForGood, so the player can be asked again.
    auto choose = [request](NotificationPermissionStatus status) {
        return [request, status] { Settle(request, status); };
    };
    NativePopups::Show({"Notifications",
                        "Allow Bolts and Planks to send you notifications?",
                        {{"Allow", choose(NotificationPermissionStatus::Allowed)},
                         {"Don't allow", choose(NotificationPermissionStatus::Denied)}},
                        choose(NotificationPermissionStatus::Denied)});
}

} // namespace

void DeviceNotifications::RegisterChannel(const NotificationChannel& channel) {
    auto& channels = State().channels;
    // Registering a channel again updates it, as the system does.
    auto it =
        std::find_if(channels.begin(), channels.end(), [&](const auto& c) { return c.id == channel.id; });
    if (it != channels.end())
        *it = channel;
    else
        channels.push_back(channel);
}

std::vector<NotificationChannel> DeviceNotifications::Channels() {
    return State().channels;
}

int DeviceNotifications::SendNotification(LocalNotification notification, const std::string& channelId) {
    auto& state = State();
    // Ids start at 1 and cancelling does not rewind them, so an id is not handed out twice before
    // the state is reset. Whatever id and channel the caller filled in are overwritten, and the
    // channel is not checked against the registered ones.
    notification.id = state.nextId++;
    notification.channelId = channelId;
    state.scheduled.push_back(std::move(notification));
    return state.scheduled.back().id;
}

void DeviceNotifications::CancelAllNotifications() {
    State().scheduled.clear();
}

void DeviceNotifications::CancelAllDisplayedNotifications() {
    State().shown.clear();
}

std::vector<LocalNotification> DeviceNotifications::Scheduled() {
    return State().scheduled;
}

std::vector<LocalNotification> DeviceNotifications::Shown() {
    return State().shown;
}

void DeviceNotifications::ShowDue(std::chrono::system_clock::time_point now) {
    auto& state = State();
    // Entries still to come gather at the front and due ones at the back, both in the order they
    // were sent. A time equal to `now` is due: with times 5, 12 and 8 and `now` at 8, 12 stays
    // scheduled while 5 and then 8 are shown.
    auto due = std::stable_partition(state.scheduled.begin(), state.scheduled.end(),
                                     [&](const LocalNotification& n) { return n.fireTime > now; });
    // Must come before the erase, which destroys the entries from `due` on.
    state.shown.insert(state.shown.end(), due, state.scheduled.end());
    state.scheduled.erase(due, state.scheduled.end());
}

bool DeviceNotifications::HasPermission(const std::string& permission) {
    // Other permissions count as not held, in line with RequestPermission, which denies them at
    // once.
    if (permission != kPostNotifications) return false;
    auto& state = State();
    // A settled request outweighs the script. Without one, the permission is held only if the
    // script says it was granted before.
    if (state.granted) return *state.granted;
    return CurrentScript().answer == NotificationPermissionAnswer::GrantedBefore;
}

std::shared_ptr<NotificationPermissionRequest>
DeviceNotifications::RequestPermission(const std::string& permission) {
    auto& state = State();
    // Counts each call, including those answered at once from what is already known.
    ++state.requests;
    auto request = std::make_shared<NotificationPermissionRequest>();
    if (permission != kPostNotifications) {
        request->Answer(NotificationPermissionStatus::Denied);
        return request;
    }
    if (HasPermission(permission)) {
        request->Answer(NotificationPermissionStatus::Allowed);
        return request;
    }
    if (state.deniedForGood) {
        request->Answer(NotificationPermissionStatus::DeniedDontAskAgain);
        return request;
    }
    const Script script = CurrentScript();
    using A = NotificationPermissionAnswer;
    using S = NotificationPermissionStatus;
    std::optional<S> status;
    switch (script.answer) {
    // GrantedBefore comes this far when `granted` already holds false; otherwise HasPermission
    // would have led to an answer above.
    case A::GrantedBefore:
    case A::Allowed:
        status = S::Allowed;
        break;
    case A::Denied:
        status = S::Denied;
        break;
    case A::DeniedForGood:
        status = S::DeniedDontAskAgain;
        break;
    case A::Blocked:
        status = S::BlockedForApp;
        break;
    case A::Pending:
        // Nothing is posted, so the request goes back to the caller without an answer and the
        // stored permission does not change.
        return request;
    case A::Ask:
        // The frames pass before the dialog opens; after that the wait depends on the player.
        AfterFrames(script.answerFrames, [request] { AskPerson(request); });
        return request;
    }
    // The lasting refusal is recorded when the answer arrives, not when it is asked for, so a
    // second request made in between still waits its own frames.
    AfterFrames(script.answerFrames, [request, status = *status] {
        if (status == S::DeniedDontAskAgain) State().deniedForGood = true;
        Settle(request, status);
    });
    return request;
}

int DeviceNotifications::PermissionRequests() {
    return State().requests;
}

void DeviceNotifications::SetAnswer(NotificationPermissionAnswer answer, int answerFrames) {
    auto& state = State();
    // An earlier outcome would outweigh the new script in HasPermission, so it is dropped along
    // with the lasting refusal. Channels, notifications and the request count are kept.
    state.script = Script{answer, std::max(1, answerFrames)};
    state.granted.reset();
    state.deniedForGood = false;
}

void DeviceNotifications::Reset() {
    State() = NotificationState{};
}

} // namespace Externals
