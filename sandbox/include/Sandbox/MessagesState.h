#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Sandbox {

// The kinds of game data and the status of one result, numbered as the game API numbers them.
enum class DataKind { AccountBalance = 1, CashoutData = 2, EarningsData = 3 };
enum class ResultStatus { Unset = 0, Success = 1, Timeout = 2, Error = 3 };

// A money amount: the unscaled integer, in decimal, divided by 10^scale.
struct Amount {
    std::string unscaled = "0";
    int scale = 0;
    int precision = 0;

    bool operator==(const Amount&) const = default;
};

// Absent members are left out of the reply.
struct CashoutRecord {
    std::optional<bool> isCashoutEnabled = false;
    std::optional<int> nextCashoutInSeconds;
    std::optional<std::string> cashoutDeepLink;
};

struct EarningsRecord {
    std::optional<Amount> amountUsd = Amount{"0", 2, 0};
    std::optional<std::string> userCurrencyCode = "USD";
    std::optional<Amount> userCurrencyAmount = Amount{"0", 2, 0};
};

// What the next `count` requests for one kind get instead of a success.
struct ScriptedResult {
    ResultStatus status = ResultStatus::Timeout;
    // The kind's case is set (with the stored data), which is how a client tells which kind
    // timed out; false leaves the case unset.
    bool withValue = true;
    int count = 1;
};

// Per user id: the in-game messages waiting to be fetched, the cash-out and earnings data,
// and scripted game-data results. In memory only. Thread-safe: the server thread and the
// tests share it.
class MessagesState {
public:
    // `messageJson` is an InGameMessage in its JSON form; throws std::invalid_argument when it is not.
    void AddMessage(const std::string& userId, const std::string& messageJson);
    // Every fetch returns all of them again until they are cleared, as a server that resends
    // what the client has not confirmed would.
    std::vector<std::string> Messages(const std::string& userId) const;
    void ClearMessages(const std::string& userId);
    // Takes the listed message with that id out; false when none is listed.
    bool RemoveMessage(const std::string& userId, const std::string& id);

    void SetCashout(const std::string& userId, CashoutRecord record);
    CashoutRecord Cashout(const std::string& userId) const;
    void SetEarnings(const std::string& userId, EarningsRecord record);
    EarningsRecord Earnings(const std::string& userId) const;

    // Queued per user and kind: each request for the kind uses up one count of the first.
    void ScriptResult(const std::string& userId, DataKind kind, ScriptedResult result);
    std::optional<ScriptedResult> TakeScriptedResult(const std::string& userId, DataKind kind);

    // The icon address that each credit's balance-update message carries; empty: none.
    void SetCreditIcon(std::string url);
    std::string CreditIcon() const;
    // Seconds each credit's toast stays on screen (its countdown timer); 0: the message carries none.
    void SetCreditSeconds(int seconds);
    int CreditSeconds() const;

    void Clear();

private:
    struct Account {
        std::vector<std::string> messages;
        CashoutRecord cashout;
        EarningsRecord earnings;
        std::map<DataKind, std::deque<ScriptedResult>> scripted;
    };
    mutable std::mutex _mutex;
    std::map<std::string, Account> _accounts;
    std::string _creditIcon;
    int _creditSeconds = 0;
};

} // namespace Sandbox
