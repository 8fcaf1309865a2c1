#pragma once

namespace TessorinSDK {

// The state of an ad unit.
enum class AdStatus { NOT_INITIALIZED = 0, NOT_LOADED = 1, LOADING = 2, LOADED = 3, SHOWING = 4 };

} // namespace TessorinSDK
