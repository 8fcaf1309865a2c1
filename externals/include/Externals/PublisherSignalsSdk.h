#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Externals {

// The second in-app bidding SDK's publisher signals: it reports whether it has started, keeps
// the signals it was last given (across runs, as the real SDK stores them) and takes new ones.
// Nothing is sent anywhere: each put is recorded for tests.
using PublisherSignalValue = std::variant<int32_t, double>;
// Keys in the order they were put.
using PublisherSignalMap = std::vector<std::pair<std::string, PublisherSignalValue>>;

class PublisherSignalsSdk {
public:
    static bool IsInitialized();
    // The stored signals, or none when the SDK has none.
    static std::optional<PublisherSignalMap> GetPublisherSignals();
    // Merged into the stored signals.
    static void PutPublisherSignals(const PublisherSignalMap& signals);

    // --- the script ---
    static void SetInitialized(bool initialized);
    // What the SDK kept from an earlier run; none: nothing.
    static void SetStoredSignals(std::optional<PublisherSignalMap> signals);
    // Every put, oldest first.
    static std::vector<PublisherSignalMap> Puts();
    static int InitializedQueries();
    static void Reset();
};

} // namespace Externals
