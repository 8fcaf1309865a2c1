#include "Externals/HostedAnalytics.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "Engine/Application.h"
#include "Engine/Debug.h"

namespace Externals {

// Appends queued lines on its own thread, in queue order. The thread starts with the first
// line, so a service that never writes costs none.
class HostedAnalytics::FileWriter {
public:
    ~FileWriter() {
        {
            std::lock_guard guard(_mutex);
            _stopping = true;
        }
        _wake.notify_one();
        // The thread empties the queue before it ends: nothing handed over is lost.
        if (_thread.joinable()) _thread.join();
    }

    void Push(std::filesystem::path dir, std::string line) {
        {
            std::lock_guard guard(_mutex);
            _queue.push_back({std::move(dir), std::move(line)});
            ++_queued;
            if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
        }
        _wake.notify_one();
    }

    void Flush() {
        std::unique_lock lock(_mutex);
        const uint64_t target = _queued;
        _done.wait(lock, [&] { return _handled >= target; });
    }

private:
    struct Line {
        std::filesystem::path dir;
        std::string text;
    };

    void Run() {
        std::unique_lock lock(_mutex);
        while (true) {
            _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) break; // stopping, and everything is written
            std::deque<Line> batch;
            batch.swap(_queue);
            lock.unlock();
            Write(batch);
            lock.lock();
            _handled += batch.size();
            _done.notify_all();
        }
    }

    // Consecutive lines for one folder go out through one opening of its file. The file is
    // closed after each batch, so one moved away or deleted meanwhile is made afresh.
    void Write(const std::deque<Line>& batch) {
        for (auto first = batch.begin(); first != batch.end();) {
            auto last =
                std::find_if(first, batch.end(), [&](const Line& line) { return line.dir != first->dir; });
            WriteTo(first->dir, first, last);
            first = last;
        }
    }

    void WriteTo(const std::filesystem::path& dir, std::deque<Line>::const_iterator first,
                 std::deque<Line>::const_iterator last) {
        const auto file = dir / kLogFileName;
        std::error_code made;
        std::filesystem::create_directories(dir, made);
        errno = 0;
        std::ofstream out(file, std::ios::app | std::ios::binary);
        if (!out.is_open()) {
            const int error = errno;
            ReportFailure(file, made ? made.message() : Reason(error, "cannot be opened"));
            return;
        }
        errno = 0;
        for (auto line = first; line != last; ++line)
            out << line->text << '\n';
        out.flush();
        if (!out) {
            const int error = errno;
            ReportFailure(file, Reason(error, "write failed"));
            return;
        }
        _failing = false;
    }

    static std::string Reason(int error, const char* otherwise) {
        return error != 0 ? std::error_code(error, std::generic_category()).message() : otherwise;
    }

    // Once per run of failures, not once per line.
    void ReportFailure(const std::filesystem::path& file, const std::string& reason) {
        if (_failing) return;
        _failing = true;
        Engine::Debug::LogError("Hosted analytics: cannot write " + file.string() + ": " + reason +
                                "; its events are kept in memory only");
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::deque<Line> _queue;
    uint64_t _queued = 0;
    uint64_t _handled = 0;
    bool _stopping = false;
    bool _failing = false; // the writing thread's

    std::thread _thread;
};

namespace {

struct DefaultSlot {
    std::mutex mutex;
    std::shared_ptr<HostedAnalytics> service;
};

DefaultSlot& Slot() {
    // The log is made first so that it outlives the slot: the service's last writes, at the
    // end of the process, may still report a failure.
    static const bool logReady = (Engine::Debug::StderrEnabled(), true);
    (void)logReady;
    static DefaultSlot slot;
    static const bool registered =
        (Engine::RegisterStaticReset([] { HostedAnalytics::SetDefault(nullptr); }), true);
    (void)registered;
    return slot;
}

} // namespace

HostedAnalytics& HostedAnalytics::Default() {
    auto& slot = Slot();
    std::lock_guard guard(slot.mutex);
    if (!slot.service) slot.service = std::make_shared<HostedAnalytics>();
    return *slot.service;
}

void HostedAnalytics::SetDefault(std::shared_ptr<HostedAnalytics> service) {
    auto& slot = Slot();
    std::shared_ptr<HostedAnalytics> previous;
    {
        std::lock_guard guard(slot.mutex);
        previous = std::exchange(slot.service, std::move(service));
    }
    // Released outside the lock: its destruction waits for its writes.
}

HostedAnalytics::HostedAnalytics() : _writer(std::make_unique<FileWriter>()) {}

HostedAnalytics::~HostedAnalytics() {
    _writer.reset();
}

void HostedAnalytics::Flush() {
    _writer->Flush();
}

void HostedAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    // A list, not an object: parameters keep their order and a repeated name is not lost.
    auto list = nlohmann::ordered_json::array();
    for (const auto& parameter : parameters) {
        nlohmann::ordered_json entry;
        entry["name"] = parameter.name;
        std::visit([&](const auto& value) { entry["value"] = value; }, parameter.value);
        list.push_back(std::move(entry));
    }
    nlohmann::ordered_json line;
    line["type"] = "event";
    line["name"] = name;
    line["parameters"] = std::move(list);
    {
        std::lock_guard guard(_mutex);
        _events.push_back({name, parameters});
    }
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void HostedAnalytics::SetUserId(const std::string& userId) {
    nlohmann::ordered_json line;
    line["type"] = "user_id";
    line["value"] = userId;
    {
        std::lock_guard guard(_mutex);
        _userId = userId;
    }
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void HostedAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    nlohmann::ordered_json line;
    line["type"] = "user_property";
    line["name"] = name;
    line["value"] = value;
    {
        std::lock_guard guard(_mutex);
        _userProperties[name] = value;
    }
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::vector<AnalyticsEvent> HostedAnalytics::Events() const {
    std::lock_guard guard(_mutex);
    return _events;
}

std::string HostedAnalytics::UserId() const {
    std::lock_guard guard(_mutex);
    return _userId;
}

std::map<std::string, std::string> HostedAnalytics::UserProperties() const {
    std::lock_guard guard(_mutex);
    return _userProperties;
}

void HostedAnalytics::Append(std::string line) {
    const auto& dir = Engine::Application::PersistentDataPath();
    if (dir.empty()) return;
    _writer->Push(dir, std::move(line));
}

} // namespace Externals
