#pragma once

#include "kit/core/SingletonMonolessCore.h"
#include "qdkit/ISingletonMonoless.h"

namespace QDKit {

// A process-wide plain-object singleton created on request and driven by the
// lifecycle relay: wake, AwakeSingleton, then start on the next frame.
template <class T>
class SingletonMonoless : public FelsorSDK::detail::SingletonMonolessCore<T, SingletonMonoless<T>>,
                          public ISingletonMonoless {
    using Core = FelsorSDK::detail::SingletonMonolessCore<T, SingletonMonoless<T>>;

public:
    using Core::InitializeService;

protected:
    SingletonMonoless() = default;
};

} // namespace QDKit
