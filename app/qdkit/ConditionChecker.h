#pragma once

#include <string>
#include <vector>

#include "Engine/Event.h"

namespace QDKit {

// A set of conditions asked together: all must hold.
class ConditionChecker {
public:
    using Condition = Engine::Delegate<bool()>;

    explicit ConditionChecker(std::string logPrefix);

    // Throws std::invalid_argument naming "condition" when it is missing.
    void AddCondition(Condition condition);
    // Removes the first equal entry; a missing one is ignored.
    void RemoveCondition(const Condition& condition);
    void Clear();
    // In insertion order, stopping at the first false one; true for none.
    bool AreAllConditionsMet() const;
    int Count() const { return static_cast<int>(_conditions.size()); }

private:
    void Log(const std::string& message) const;
    void LogError(const std::string& message) const;

    std::vector<Condition> _conditions;
    std::string logPrefix;
};

} // namespace QDKit
