#include "qdkit/ConditionChecker.h"

#include <algorithm>
#include <stdexcept>

#include "Engine/Debug.h"

namespace QDKit {

ConditionChecker::ConditionChecker(std::string logPrefix) : logPrefix(std::move(logPrefix)) {}

void ConditionChecker::AddCondition(Condition condition) {
    if (!condition) throw std::invalid_argument("Value cannot be null. (Parameter 'condition')");
    _conditions.push_back(std::move(condition));
}

void ConditionChecker::RemoveCondition(const Condition& condition) {
    if (!condition) return;
    auto found = std::find(_conditions.begin(), _conditions.end(), condition);
    if (found != _conditions.end()) _conditions.erase(found);
}

void ConditionChecker::Clear() {
    _conditions.clear();
}

bool ConditionChecker::AreAllConditionsMet() const {
    for (const auto& condition : _conditions) {
        if (!condition()) return false;
    }
    return true;
}

void ConditionChecker::Log(const std::string& message) const {
    Engine::Debug::Log("[" + logPrefix + "] " + message);
}

void ConditionChecker::LogError(const std::string& message) const {
    Engine::Debug::LogError("[" + logPrefix + "] " + message);
}

} // namespace QDKit
