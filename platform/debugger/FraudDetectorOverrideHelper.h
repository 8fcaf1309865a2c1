#pragma once

namespace TessorinSDK::Debugger {

// Names the tester override of the fraud detector's switch. There is no store behind it here,
// so it never reports an override.
class FraudDetectorOverrideHelper {
public:
    static constexpr const char* SessionStateKey = "FraudDetectorEnableOverride";
    static constexpr const char* FraudDetectorKey = "FraudDetector";
    static constexpr const char* EnabledFieldName = "enabled";

    template <class T, class K>
    static bool TryGetFraudDetectorSessionOverride(const K&, const T& defaultValue, T& result) {
        result = defaultValue;
        return false;
    }
};

} // namespace TessorinSDK::Debugger
