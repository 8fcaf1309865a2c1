#pragma once

#include <functional>

#include "kit/core/LoadableGameobject.h"

namespace FelsorSDK::TessoMeta {

// The offer: a rewarded video buys a boost.
class CoinBoosterPopup : public LoadableGameobject<CoinBoosterPopup> {
public:
    static constexpr const char* DESC = "Boost your earnings\r\nfor {0}";
    // Between show and hide.
    static inline bool IsActive = false;
    // Set at the first show, never cleared.
    static inline bool IsBeenSeen = false;

    void Show();
    void Hide();
};

// The running boost's time left.
class CoinBoosterConfirmationPopup : public LoadableGameobject<CoinBoosterConfirmationPopup> {
public:
    static inline bool IsActive = false;

    void Show(std::function<void()> callback, float hideAfter);
    void Hide();
};

} // namespace FelsorSDK::TessoMeta
