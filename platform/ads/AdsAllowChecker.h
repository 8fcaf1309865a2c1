#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace TessorinSDK {

// A predicate with an identity: copies compare equal, so the one who added it can remove it.
// An empty one (made from nothing or from an empty function) is skipped by the lists.
template <class... Args> class AdsPredicate {
public:
    AdsPredicate() = default;
    AdsPredicate(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, AdsPredicate> && std::is_invocable_r_v<bool, F&, Args...>)
        AdsPredicate(F f) {
        std::function<bool(Args...)> fn(std::move(f));
        if (fn) _fn = std::make_shared<const std::function<bool(Args...)>>(std::move(fn));
    }

    explicit operator bool() const { return static_cast<bool>(_fn); }
    bool operator()(Args... args) const { return (*_fn)(args...); }
    bool operator==(const AdsPredicate& other) const { return _fn == other._fn; }

private:
    std::shared_ptr<const std::function<bool(Args...)>> _fn;
};

} // namespace TessorinSDK
