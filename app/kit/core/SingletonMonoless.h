#pragma once

#include "kit/core/SingletonMonolessCore.h"

namespace FelsorSDK::TessoMeta {

// The singleton base of the platform's coin-booster client: a class of its own,
// with the same members and behaviour as the utility kit's SingletonMonoless.
template <class T> class SingletonMonoless : public detail::SingletonMonolessCore<T, SingletonMonoless<T>> {
protected:
    SingletonMonoless() = default;
};

} // namespace FelsorSDK::TessoMeta
