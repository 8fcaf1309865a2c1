#include "Sandbox/MessagesState.h"

#include <stdexcept>

#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace Sandbox {

void MessagesState::AddMessage(const std::string& userId, const std::string& messageJson) {
    tessorin::gameapi::messaging::InGameMessage message;
    if (auto result = tessorin::gameapi::ParseJson(messageJson, message); !result)
        throw std::invalid_argument("Not an InGameMessage: " + result.Error());
    std::lock_guard lock(_mutex);
    _accounts[userId].messages.push_back(messageJson);
}

std::vector<std::string> MessagesState::Messages(const std::string& userId) const {
    std::lock_guard lock(_mutex);
    auto it = _accounts.find(userId);
    return it == _accounts.end() ? std::vector<std::string>{} : it->second.messages;
}

void MessagesState::ClearMessages(const std::string& userId) {
    std::lock_guard lock(_mutex);
    if (auto it = _accounts.find(userId); it != _accounts.end()) it->second.messages.clear();
}

bool MessagesState::RemoveMessage(const std::string& userId, const std::string& id) {
    std::lock_guard lock(_mutex);
    auto it = _accounts.find(userId);
    if (it == _accounts.end()) return false;
    auto& messages = it->second.messages;
    for (auto message = messages.begin(); message != messages.end(); ++message) {
        tessorin::gameapi::messaging::InGameMessage parsed;
        if (tessorin::gameapi::ParseJson(*message, parsed) && parsed.id() == id) {
            messages.erase(message);
            return true;
        }
    }
    return false;
}

void MessagesState::SetCashout(const std::string& userId, CashoutRecord record) {
    std::lock_guard lock(_mutex);
    _accounts[userId].cashout = std::move(record);
}

CashoutRecord MessagesState::Cashout(const std::string& userId) const {
    std::lock_guard lock(_mutex);
    auto it = _accounts.find(userId);
    return it == _accounts.end() ? CashoutRecord{} : it->second.cashout;
}

void MessagesState::SetEarnings(const std::string& userId, EarningsRecord record) {
    std::lock_guard lock(_mutex);
    _accounts[userId].earnings = std::move(record);
}

EarningsRecord MessagesState::Earnings(const std::string& userId) const {
    std::lock_guard lock(_mutex);
    auto it = _accounts.find(userId);
    return it == _accounts.end() ? EarningsRecord{} : it->second.earnings;
}

void MessagesState::ScriptResult(const std::string& userId, DataKind kind, ScriptedResult result) {
    if (result.count < 1) return;
    std::lock_guard lock(_mutex);
    _accounts[userId].scripted[kind].push_back(result);
}

std::optional<ScriptedResult> MessagesState::TakeScriptedResult(const std::string& userId, DataKind kind) {
    std::lock_guard lock(_mutex);
    auto account = _accounts.find(userId);
    if (account == _accounts.end()) return std::nullopt;
    auto queue = account->second.scripted.find(kind);
    if (queue == account->second.scripted.end() || queue->second.empty()) return std::nullopt;
    ScriptedResult& front = queue->second.front();
    ScriptedResult taken = front;
    if (--front.count <= 0) queue->second.pop_front();
    return taken;
}

void MessagesState::SetCreditIcon(std::string url) {
    std::lock_guard lock(_mutex);
    _creditIcon = std::move(url);
}

std::string MessagesState::CreditIcon() const {
    std::lock_guard lock(_mutex);
    return _creditIcon;
}

void MessagesState::SetCreditSeconds(int seconds) {
    std::lock_guard lock(_mutex);
    _creditSeconds = seconds;
}

int MessagesState::CreditSeconds() const {
    std::lock_guard lock(_mutex);
    return _creditSeconds;
}

void MessagesState::Clear() {
    std::lock_guard lock(_mutex);
    _accounts.clear();
    _creditIcon.clear();
    _creditSeconds = 0;
}

} // namespace Sandbox
