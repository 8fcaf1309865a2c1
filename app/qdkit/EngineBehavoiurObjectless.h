#pragma once

#include <memory>
#include <utility>

namespace QDKit {

// A plain object that takes part in the engine's lifecycle through the relay's
// events. The events own it (as a collected runtime would keep it alive) until
// Dispose. Made through Create, which subscribes once the object is fully
// built, so the virtual handlers reach the subclass.
class EngineBehavoiurObjectless : public std::enable_shared_from_this<EngineBehavoiurObjectless> {
public:
    virtual ~EngineBehavoiurObjectless() = default;
    EngineBehavoiurObjectless(const EngineBehavoiurObjectless&) = delete;
    EngineBehavoiurObjectless& operator=(const EngineBehavoiurObjectless&) = delete;

    template <class T, class... Args> static std::shared_ptr<T> Create(Args&&... args) {
        std::shared_ptr<T> object = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<EngineBehavoiurObjectless&>(*object).Init();
        return object;
    }

    // Removes the six handlers; the object is not otherwise released.
    void Dispose();

protected:
    EngineBehavoiurObjectless() = default;

    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

private:
    void Init();
};

} // namespace QDKit
