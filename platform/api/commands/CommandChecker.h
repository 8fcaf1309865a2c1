#pragma once

#include <functional>
#include <string>
#include <utility>

namespace TessorinApi::CommandId {

enum class CommandIdStatus { WAITING = 0, RUNNING = 1, DONE = 2, FAILED = 3 };

class ICommandChecker {
public:
    virtual ~ICommandChecker() = default;
    virtual CommandIdStatus Status() const = 0;
    virtual void Run() = 0;
};

// Follows one command id to its end. Nothing asks the platform about the command yet
// (CheckCommand is empty), so a check ends only when OnSuccessCallback or OnErrorCallback is called.
template <class T> class CommandChecker : public ICommandChecker {
public:
    static constexpr const char* LOG_PREFIX = "[Command]";
    static constexpr float DELAY_IN_SECONDS = 1.0f;
    static constexpr float TIMEOUT = 10.0f;
    static constexpr float TIME_DELAY_ADD_ON_FAIL = 0.5f;
    static constexpr int ATTEMPTS_MAX = 5;

    std::string commandId;
    std::function<void(T)> onSuccess;
    std::function<void()> onFail;
    std::function<void()> onCompleted;
    int attempt = 0;

    CommandChecker(std::string commandId, std::function<void(T)> onSuccess, std::function<void()> onFail,
                   std::function<void()> onCompleted)
        : commandId(std::move(commandId)), onSuccess(std::move(onSuccess)), onFail(std::move(onFail)),
          onCompleted(std::move(onCompleted)) {}

    CommandIdStatus Status() const override { return _status; }
    void Run() override { _status = CommandIdStatus::RUNNING; }
    void CheckCommand() {}

    void OnSuccessCallback(T reply) {
        _status = CommandIdStatus::DONE;
        if (onSuccess) onSuccess(std::move(reply));
        Complete();
    }

    // 404, 400 and 500 stop the command; other errors run it again, up to ATTEMPTS_MAX in all.
    void OnErrorCallback(const std::string& error) {
        const bool stopping = error.find("404") != std::string::npos ||
                              error.find("400") != std::string::npos ||
                              error.find("500") != std::string::npos;
        if (!stopping) {
            ++attempt;
            if (attempt < ATTEMPTS_MAX) {
                Run();
                return;
            }
        }
        _OnFail();
    }

private:
    CommandIdStatus _status = CommandIdStatus::WAITING;

    void _OnFail() {
        _status = CommandIdStatus::FAILED;
        if (onFail) onFail();
        Complete();
    }

    // The executor may drop this checker inside the hook, so call a copy.
    void Complete() {
        auto completed = onCompleted;
        if (completed) completed();
    }
};

} // namespace TessorinApi::CommandId
