#pragma once

#include <optional>
#include <string>

#include "Engine/Clock.h"

namespace TessorinSDK {

// The automation detector's state in the preference store; every write saves the store, so a
// block, a pending check and the fraud case outlive a crash.
class FraudDetectorPersistence {
public:
    static constexpr const char* KEY_IS_BLOCKED = "isClBlock";
    static constexpr const char* KEY_BLOCKED_TIME = "ClBlockDT";
    static constexpr const char* KEY_NO_MOTION_TIME = "AccumNoMotionTime";
    static constexpr const char* KEY_BLOCKS_COUNT = "ClBCounter";
    static constexpr const char* KEY_FRAUD_CASE_ID = "FraudCaseId";
    static constexpr const char* KEY_POPUP_PENDING = "PopupPending";

    // Nothing stands for the minimum date: no valid block time.
    using OptionalTime = std::optional<Engine::Clock::TimePoint>;

    static bool IsBlocked();
    static void SetIsBlocked(bool value);
    static OptionalTime BlockedTime();
    // `save` false only keeps it in memory: the held check rewrites it every frame.
    static void SetBlockedTime(Engine::Clock::TimePoint utc, bool save = true);
    static float AccumulatedNoMotionTime();
    static void SetAccumulatedNoMotionTime(float seconds);
    static int BlocksCount();
    static void SetBlocksCount(int count);
    static std::string FraudCaseId();
    static void SetFraudCaseId(const std::string& id);
    static bool IsPopupPending();
    static void SetIsPopupPending(bool value);

    // 100-nanosecond ticks since 0001-01-01 UTC, and back: a date-time text (ISO 8601) first,
    // else decimal ticks; nothing for anything else, an empty text or the minimum date.
    static std::string ToTicksText(Engine::Clock::TimePoint utc);
    static OptionalTime ParseStoredTime(const std::string& text);
};

} // namespace TessorinSDK
