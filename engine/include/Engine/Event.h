#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine {

// A callable with an identity, so the same handler can be removed again:
// free functions and (object, member) pairs compare by what they call;
// other callables compare by the key given, or by the copy itself when none was.
template <class Sig> class Delegate;

namespace detail {
// One counter for every delegate type: a counter per callable type would give two different
// lambdas the same identity.
inline uint64_t NextDelegateSerial() {
    static std::atomic<uint64_t> next{2};
    return next++;
}
} // namespace detail

template <class R, class... A> class Delegate<R(A...)> {
public:
    struct Key {
        const void* target = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        uint64_t serial = 0;
        bool operator==(const Key& o) const {
            return target == o.target && serial == o.serial &&
                   std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };

    Delegate() = default;
    Delegate(R (*fn)(A...)) : _fn(fn) {
        static_assert(sizeof(fn) <= sizeof(Key::method));
        std::memcpy(_key.method, &fn, sizeof(fn));
    }
    // A captureless lambda: identified by the function it converts to.
    template <class F>
    requires(std::is_convertible_v<F, R (*)(A...)> && !std::is_same_v<std::decay_t<F>, R (*)(A...)> &&
             !std::is_same_v<std::decay_t<F>, Delegate>) Delegate(F&& fn)
        : Delegate(static_cast<R (*)(A...)>(fn)) {}
    template <class T> Delegate(T* object, R (T::*method)(A...)) {
        _fn = [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); };
        _key.target = object;
        static_assert(sizeof(method) <= sizeof(Key::method));
        std::memcpy(_key.method, &method, sizeof(method));
    }
    // A callable that is removed by passing the same key again.
    template <class F> Delegate(const void* key, F&& fn) : _fn(std::forward<F>(fn)) {
        _key.target = key;
        _key.serial = 1;
    }
    // A lambda or other callable: its identity is this delegate and its copies.
    template <class F>
    requires(std::is_invocable_r_v<R, F, A...> && !std::is_convertible_v<F, R (*)(A...)> &&
             !std::is_same_v<std::decay_t<F>, Delegate>) Delegate(F&& fn)
        : _fn(std::forward<F>(fn)) {
        _key.serial = detail::NextDelegateSerial();
    }

    R operator()(A... args) const { return _fn(std::forward<A>(args)...); }
    explicit operator bool() const { return static_cast<bool>(_fn); }
    bool operator==(const Delegate& o) const { return _key == o._key; }
    const Key& GetKey() const { return _key; }

private:
    std::function<R(A...)> _fn;
    Key _key;
};

// A multicast event: handlers run in subscription order, duplicates are allowed,
// removal takes the last occurrence, and a raise works on the list as it was
// when the raise began, so handlers may subscribe or unsubscribe meanwhile.
// Subscribing is safe from any thread; raising belongs to one thread.
template <class... A> class Event {
public:
    using Handler = Delegate<void(A...)>;

    Event() = default;
    Event(const Event& other) : _list(other.Shared()) {}
    Event& operator=(const Event& other) {
        auto list = other.Shared();
        std::lock_guard lock(_mutex);
        _list = std::move(list);
        return *this;
    }

    void Add(Handler handler) {
        std::lock_guard lock(_mutex);
        Writable().push_back(std::move(handler));
    }
    // Removes the last handler equal to this one; false when there was none.
    bool Remove(const Handler& handler) {
        std::lock_guard lock(_mutex);
        if (!_list) return false;
        for (auto i = _list->size(); i-- > 0;) {
            if ((*_list)[i] == handler) {
                auto& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _list.reset();
    }
    size_t Count() const {
        auto list = Snapshot();
        return list ? list->size() : 0;
    }
    bool Empty() const { return Count() == 0; }

    // Calls every handler; an exception from one ends the raise and reaches the caller.
    void Invoke(A... args) const {
        auto list = Snapshot();
        if (!list) return;
        for (const auto& handler : *list)
            handler(args...);
    }
    void operator()(A... args) const { Invoke(args...); }

private:
    std::shared_ptr<const std::vector<Handler>> Snapshot() const {
        std::lock_guard lock(_mutex);
        return _list;
    }
    std::shared_ptr<std::vector<Handler>> Shared() const {
        std::lock_guard lock(_mutex);
        return _list;
    }
    // The list to change, under the lock: changed in place when nobody else holds
    // it (no raise running, no copy of this event), else copied first.
    std::vector<Handler>& Writable() {
        if (!_list)
            _list = std::make_shared<std::vector<Handler>>();
        else if (_list.use_count() > 1)
            _list = std::make_shared<std::vector<Handler>>(*_list);
        return *_list;
    }
    mutable std::mutex _mutex;
    std::shared_ptr<std::vector<Handler>> _list;
};

using Action = Delegate<void()>;

} // namespace Engine
