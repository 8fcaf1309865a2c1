#include "api/ScoreReportStore.h"

#include <nlohmann/json.hpp>

#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"

namespace TessorinSDK {

namespace {

template <class T> void Put(nlohmann::json& out, const char* name, const std::optional<T>& value) {
    if (value) out[name] = *value;
}

template <class T> std::optional<T> Take(const nlohmann::json& in, const char* name) {
    auto it = in.find(name);
    if (it == in.end()) return std::nullopt;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) return it->template get<bool>();
    } else if (it->is_number_integer()) {
        const auto value = it->template get<int64_t>();
        if (value >= INT32_MIN && value <= INT32_MAX) return static_cast<int>(value);
    }
    return std::nullopt;
}

} // namespace

void ScoreReportStore::Load() {
    if (_loaded) return;
    _loaded = true;
    const std::string text = Engine::PlayerPrefs::GetString(kPrefsKey, "");
    if (text.empty()) return;
    const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    if (!stored.is_array()) {
        Engine::Debug::LogWarning("[ScoreSend]: The kept score reports cannot be read; they are dropped.");
        Persist();
        return;
    }
    int dropped = 0;
    for (const auto& item : stored) {
        if (!item.is_object()) continue;
        if (Take<bool>(item, "sending").value_or(false)) {
            ++dropped;
            continue;
        }
        ScoreReport report{Take<int>(item, "score"), Take<int>(item, "amount"),
                           Take<bool>(item, "isNewRecord"), Take<bool>(item, "isBoss"),
                           Take<int>(item, "milestone")};
        _entries.push_back(Entry{_nextId++, report, false, false});
    }
    if (dropped == 0) return;
    Engine::Debug::LogWarning("[ScoreSend]: " + std::to_string(dropped) +
                              " score report(s) were on their way when the last run ended; they may have "
                              "been credited and are not sent again.");
    Persist();
}

void ScoreReportStore::Persist(bool save) const {
    nlohmann::json out = nlohmann::json::array();
    for (const Entry& entry : _entries) {
        nlohmann::json item = nlohmann::json::object();
        Put(item, "score", entry.report.score);
        Put(item, "amount", entry.report.amount);
        Put(item, "isNewRecord", entry.report.isNewRecord);
        Put(item, "isBoss", entry.report.isBoss);
        Put(item, "milestone", entry.report.milestone);
        if (entry.sending) item["sending"] = true;
        out.push_back(std::move(item));
    }
    if (_entries.empty())
        Engine::PlayerPrefs::DeleteKey(kPrefsKey);
    else
        Engine::PlayerPrefs::SetString(kPrefsKey, out.dump());
    if (save) Engine::PlayerPrefs::Save();
}

ScoreReportStore::Entry* ScoreReportStore::Find(int id) {
    Load();
    for (Entry& entry : _entries)
        if (entry.id == id) return &entry;
    return nullptr;
}

int ScoreReportStore::Add(const ScoreReport& report) {
    Load();
    const int id = _nextId++;
    _entries.push_back(Entry{id, report, false, false});
    Persist();
    return id;
}

bool ScoreReportStore::Attach(int id) {
    Entry* entry = Find(id);
    if (!entry || entry->attached) return false;
    entry->attached = true;
    return true;
}

void ScoreReportStore::Detach(int id) {
    if (Entry* entry = Find(id)) entry->attached = false;
}

void ScoreReportStore::MarkSending(int id) {
    Entry* entry = Find(id);
    if (!entry || entry->sending) return;
    entry->sending = true;
    Persist();
}

void ScoreReportStore::AttemptEnded(int id, bool mayHaveBeenSent) {
    Entry* entry = Find(id);
    if (!entry) return;
    if (mayHaveBeenSent) {
        entry->mayHaveArrived = true;
        // Marked for good, whether or not its request was marked before it left.
        if (!entry->sending) {
            entry->sending = true;
            Persist();
        }
        return;
    }
    if (entry->mayHaveArrived || !entry->sending) return;
    entry->sending = false;
    Persist();
}

bool ScoreReportStore::MayHaveArrived(int id) const {
    for (const Entry& entry : _entries)
        if (entry.id == id) return entry.mayHaveArrived;
    return false;
}

void ScoreReportStore::Remove(int id) {
    Load();
    const auto before = _entries.size();
    std::erase_if(_entries, [id](const Entry& entry) { return entry.id == id; });
    // Not saved at once: a removal lost to a crash leaves a report marked as on its way, which is
    // dropped, never sent again.
    if (_entries.size() != before) Persist(false);
}

std::vector<std::pair<int, ScoreReport>> ScoreReportStore::Kept() {
    Load();
    std::vector<std::pair<int, ScoreReport>> kept;
    for (const Entry& entry : _entries)
        if (!entry.attached) kept.emplace_back(entry.id, entry.report);
    return kept;
}

size_t ScoreReportStore::Count() {
    Load();
    return _entries.size();
}

void ScoreReportTicket::Sending() {
    if (auto store = _store.lock()) store->MarkSending(_id);
}

void ScoreReportTicket::AttemptEnded(bool mayHaveBeenSent) {
    if (auto store = _store.lock()) store->AttemptEnded(_id, mayHaveBeenSent);
}

bool ScoreReportTicket::WasSent() const {
    auto store = _store.lock();
    return store && store->MayHaveArrived(_id);
}

void ScoreReportTicket::Done() {
    if (auto store = _store.lock()) store->Remove(_id);
}

void ScoreReportTicket::NotSent() {
    if (auto store = _store.lock()) store->Detach(_id);
}

void ScoreReportTicket::Failed() {
    if (WasSent())
        Done();
    else
        NotSent();
}

} // namespace TessorinSDK
