#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace TessorinSDK {

// A report callback that several listeners can join: `+=` adds one, `=` replaces them all,
// and calling it calls each in the order added. It counts as set when it has a listener.
template <class... Args> class AdProviderEvent {
public:
    using Listener = std::function<void(Args...)>;

    AdProviderEvent() = default;
    AdProviderEvent(Listener listener) { *this = std::move(listener); }
    AdProviderEvent& operator=(Listener listener) {
        _listeners.clear();
        if (listener) _listeners.push_back(std::move(listener));
        return *this;
    }
    AdProviderEvent& operator+=(Listener listener) {
        if (listener) _listeners.push_back(std::move(listener));
        return *this;
    }
    explicit operator bool() const { return !_listeners.empty(); }
    size_t Count() const { return _listeners.size(); }

    void operator()(Args... args) const {
        auto listeners = _listeners;
        for (auto& listener : listeners)
            listener(args...);
    }

private:
    std::vector<Listener> _listeners;
};

} // namespace TessorinSDK
