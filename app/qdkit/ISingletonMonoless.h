#pragma once

namespace QDKit {

// Marks the plain-object singleton kind.
class ISingletonMonoless {
public:
    virtual ~ISingletonMonoless() = default;
    static void InitializeService() {}
};

} // namespace QDKit
