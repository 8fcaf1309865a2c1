// The meta service's stored copies, read back when it starts: the coin balance, the cash-out record
// and the earnings record. An input's first byte says which copies are stored (bit 0 the balance,
// bit 1 the cash-out record, bit 2 the earnings record); the rest, cut at its first two NUL bytes,
// gives their texts in that order (a part that is not there is the empty text).
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/ScriptableObject.h"
#include "Engine/Serialization.h"
#include "api/APIService.h"
#include "meta/MetaService.h"
#include "QuietApplication.h"

namespace {

using TessorinSDK::CashoutDataInfo;
using TessorinSDK::EarningsDataInfo;
using TessorinSDK::MetaService;

// A device whose status call has ended without reaching the platform: start-up reads the copies
// and asks for nothing that could answer.
class OfflineApi : public TessorinSDK::APIService {
public:
    bool IsStatusComplete() const override { return true; }
};

// The balance text as a whole 64-bit decimal number with an optional sign, if it is one.
bool ReadsAsBalance(const std::string& text, int64_t& value) {
    size_t digits = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (digits == text.size()) return false;
    for (size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long long read = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    value = read;
    return true;
}

// What a record writes reads back, into a fresh record, to the same text.
template <class Record> void CheckRewrites(const Record& record) {
    const std::string json = Engine::JsonUtility::ToJson(record);
    Record again;
    try {
        Engine::JsonUtility::FromJsonOverwrite(json, again);
    } catch (...) {
        __builtin_trap();
    }
    if (Engine::JsonUtility::ToJson(again) != json) __builtin_trap();
}

// A record that was loaded reads back to itself; one that was not is as it started.
template <class Record> void CheckLoaded(const Record& record, int events, bool stored) {
    if (events > 1 || (!stored && events != 0)) __builtin_trap();
    if (events == 1)
        CheckRewrites(record);
    else if (Engine::JsonUtility::ToJson(record) != Engine::JsonUtility::ToJson(Record{}))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Engine::Application& app = QuietApplication();
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string parts[3];
    size_t from = 0;
    for (int i = 0; i < 3 && from <= rest.size(); ++i) {
        const size_t cut = i < 2 ? rest.find('\0', from) : std::string_view::npos;
        parts[i] = std::string(rest.substr(from, cut == std::string_view::npos ? cut : cut - from));
        from = cut == std::string_view::npos ? rest.size() + 1 : cut + 1;
    }
    const bool storedBalance = data[0] & 1, storedCashout = data[0] & 2, storedEarnings = data[0] & 4;

    Engine::PlayerPrefs::DeleteAll();
    if (storedBalance) Engine::PlayerPrefs::SetString(MetaService::COIN_BALANCE_KEY, parts[0]);
    if (storedCashout) Engine::PlayerPrefs::SetString(MetaService::CASHOUT_DATA_KEY, parts[1]);
    if (storedEarnings) Engine::PlayerPrefs::SetString(MetaService::EARNINGS_DATA_KEY, parts[2]);

    auto meta = Engine::ScriptableObject::CreateInstance<MetaService>();
    meta->_apiService = Engine::ScriptableObject::CreateInstance<OfflineApi>();
    meta->serviceObject = Engine::GameObject::Create("MetaService_Instance");
    meta->UpdateFromRemoteConfig("");
    int balances = 0, cashouts = 0, earnings = 0;
    meta->OnBalanceUpdated.Add([&](TessorinSDK::BalanceData*) { ++balances; });
    meta->OnCashoutDataUpdated.Add([&](CashoutDataInfo*) { ++cashouts; });
    meta->OnEarningsDataUpdated.Add([&](EarningsDataInfo*) { ++earnings; });
    bool reported = false;
    meta->OnInitializationComplete.Add([&](TessorinSDK::TNService*, bool ok) { reported = ok; });
    meta->Initialize();
    for (int i = 0; i < 2 && !reported; ++i)
        app.Step(0.02f);
    if (!reported) __builtin_trap();

    int64_t expected = 0;
    const bool readable = storedBalance && ReadsAsBalance(parts[0], expected);
    if (balances != (readable ? 1 : 0) || meta->CurrentBalance()->coinBalance != expected ||
        meta->CurrentBalance()->coinAdded != 0)
        __builtin_trap();
    CheckLoaded(*meta->CurrentCashoutData(), cashouts, storedCashout);
    if (meta->CurrentCashoutData()->nextCashoutTime != CashoutDataInfo::kMinDate) __builtin_trap();
    CheckLoaded(*meta->CurrentEarningsData(), earnings, storedEarnings);
    // Reading the copies writes none of them.
    if (storedBalance && Engine::PlayerPrefs::GetString(MetaService::COIN_BALANCE_KEY) != parts[0])
        __builtin_trap();
    if (storedCashout && Engine::PlayerPrefs::GetString(MetaService::CASHOUT_DATA_KEY) != parts[1])
        __builtin_trap();
    if (storedEarnings && Engine::PlayerPrefs::GetString(MetaService::EARNINGS_DATA_KEY) != parts[2])
        __builtin_trap();

    Engine::GameObject* object = meta->serviceObject.Get();
    meta.reset();
    Engine::Object::Destroy(object);
    app.Step(0.02f);
    return 0;
}
