#pragma once

#include <boost/multiprecision/cpp_int.hpp>

namespace VereRider {

// Coin amounts: signed and without a bound.
using BigInteger = boost::multiprecision::cpp_int;

} // namespace VereRider
