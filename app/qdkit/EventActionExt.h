#pragma once

#include <functional>

namespace QDKit {

// Calls a callback only when one is there.
class EventActionExt {
public:
    EventActionExt() = delete;

    static void SafeInvoke(const std::function<void()>& e) {
        if (e) e();
    }
    template <class T> static void SafeInvoke(const std::function<void(T)>& e, T val) {
        if (e) e(std::move(val));
    }
};

} // namespace QDKit
