// Stored preference values and dates as the game and the kit read them back. The input is a list
// of stored values, each a kind byte (modulo 3: integer, float, text), a key byte (picks one of the
// keys the readers use) and the value (4 bytes little-endian, or a length byte and the text); then
// every reader runs over the store (the kit's preference manager reads each value again under its
// own key), and the lives refill starts on it.
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/ScriptableObject.h"
#include "flow/state/DataValueSavable.h"
#include "flow/state/GameUtils.h"
#include "flow/state/RewardType.h"
#include "flow/state/Settings.h"
#include "flow/state/Statistics.h"
#include "kit/prefs/PlayerPrefsCachedVariable.h"
#include "kit/prefs/PlayerPrefsManager.h"
#include "puzzle/resources/HealthTimer.h"
#include "puzzle/resources/ResourceHandler.h"

using namespace Infrastructure;
using Engine::PlayerPrefs;

namespace {

std::unique_ptr<Engine::Application> g_app;
constexpr int kRewardTypes = 14; // the kinds, and one beyond them

// Names under which the kinds' savables and the kit's cached variables are kept.
const std::vector<std::string>& SaveNames() {
    static const std::vector<std::string> names = {"TimerOff", "IsFirstStart_1", "RemoveBolt", "Hammer",
                                                   "cached"};
    return names;
}

const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"Level",
                                      "CurrentLevelNumber",
                                      "CurrentBonusLevelNumber",
                                      "AllLevelsCompleted",
                                      "TutorialCompleted",
                                      "BoosterTutorialCompleted",
                                      "IsFirstStart",
                                      "CurrentGroupCapacity",
                                      "Sound",
                                      "Vibration",
                                      "LastCheckTime",
                                      "HealthTimer",
                                      "LastExitTime",
                                      "TemporaryInfinityTimer",
                                      "BoolDataValue InfinityHealthTemporary",
                                      "BoolDataValue InfinityHealthForever",
                                      "BoolDataValue PremiumHealthLimit",
                                      "IntDataValue Health",
                                      "BoolDataValue Health"};
        for (int type = 0; type < kRewardTypes; ++type)
            k.push_back(Statistics::BoosterCountKey(static_cast<RewardType>(type)));
        for (const auto& name : SaveNames()) {
            for (const char* kind :
                 {"BoolDataValue ", "IntDataValue ", "FloatDataValue ", "StringDataValue "})
                k.push_back(kind + name);
            k.push_back(name);
        }
        return k;
    }();
    return keys;
}

void Store(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    while (at + 2 <= size) {
        const int kind = data[at] % 3;
        const std::string& key = Keys()[data[at + 1] % Keys().size()];
        at += 2;
        if (kind < 2) {
            if (at + 4 > size) return;
            if (kind == 0) {
                int32_t value;
                std::memcpy(&value, data + at, 4);
                PlayerPrefs::SetInt(key, value);
            } else {
                float value;
                std::memcpy(&value, data + at, 4);
                PlayerPrefs::SetFloat(key, value);
            }
            at += 4;
        } else {
            if (at + 1 > size) return;
            const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
            PlayerPrefs::SetString(key, std::string(reinterpret_cast<const char*>(data + at + 1), length));
            at += 1 + length;
        }
    }
}

void ReadStatistics() {
    (void)Statistics::PlayerLevel();
    (void)Statistics::CurrentLevelIndex();
    (void)Statistics::CurrentBonusLevelIndex();
    (void)Statistics::AllLevelsCompleted();
    (void)Statistics::TutorialCompleted();
    (void)Statistics::BoosterTutorialCompleted();
    (void)Statistics::IsFirstStart();
    (void)Statistics::CurrentGroupCapacity();
    (void)Settings::SoundEnabled();
    (void)Settings::VibrationEnabled();
    for (int i = 0; i < kRewardTypes; ++i) {
        const auto type = static_cast<RewardType>(i);
        // A stored count of any value takes a grant and a spend without going below 0.
        Statistics::AddBoosterCount(type, 1);
        Statistics::AddBoosterCount(type, -1);
        if (Statistics::GetBoosterCount(type) < 0) __builtin_trap();
    }
}

void ReadSavables() {
    for (const auto& name : SaveNames()) {
        BoolDataValueSavable flag(name);
        IntDataValueSavable count(name);
        FloatDataValueSavable amount(name);
        StringDataValueSavable text(name);
        (void)flag.HasSaving();
        (void)flag.Value();
        (void)count.Value();
        (void)amount.Value();
        (void)text.Value();

        using namespace FelsorSDK::Utils::Prefs;
        PlayerPrefsCachedVariableBool cachedFlag(name, true);
        PlayerPrefsCachedVariableFloat cachedAmount(name, 0.5f);
        PlayerPrefsCachedVariableString cachedText(name, "none");
        PlayerPrefsCachedVariableInt cachedCount(name, 3);
        // One up and one down leave any stored count where it was.
        const int before = cachedCount.Value();
        cachedCount.Inc();
        if (cachedCount.Dec() != before || PlayerPrefs::GetInt(name, 3) != before) __builtin_trap();
    }
}

void ReadDates() {
    const auto fallback = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    (void)GameUtils::GetDateTime("LastCheckTime", fallback);
    // A stored date that reads writes back as the same text.
    for (const auto& key : Keys()) {
        const std::string text = PlayerPrefs::GetString(key, "");
        if (auto date = GameUtils::ParseUniversalSortable(text)) {
            if (GameUtils::FormatUniversalSortable(*date) != text) __builtin_trap();
        }
    }
}

// Each stored value again under the manager's key, as a value and as a date: its typed reads take
// any text, and a number it writes in plain digits reads back as its whole part.
void ReadThroughTheManager() {
    const auto fallback = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    for (const auto& key : Keys()) {
        if (!PlayerPrefs::HasKey(key)) continue;
        const std::string text = PlayerPrefs::GetString(key, "");
        const int number = PlayerPrefs::GetInt(key, 0);
        const float amount = PlayerPrefs::GetFloat(key, 0.0f);
        PlayerPrefs::SetString(PlayerPrefsManager::StoredKey("m"), text);
        PlayerPrefs::SetString(PlayerPrefsManager::StoredKey("m_dt"), text);
        PlayerPrefs::SetInt(PlayerPrefsManager::StoredKey("flag"), number);
        (void)PlayerPrefsManager::GetDouble("m", 1.5);
        (void)PlayerPrefsManager::GetBigInteger("m", 7);
        (void)PlayerPrefsManager::GetDateTime("m", fallback);
        if (PlayerPrefsManager::GetBool("flag", false) != (number == 1)) __builtin_trap();
        (void)PlayerPrefsManagerCached::GetBool("flag", true);
        if (std::isfinite(amount)) {
            PlayerPrefs::SetString(PlayerPrefsManager::StoredKey("m"),
                                   PlayerPrefsManager::PlainNumberText(amount));
            if (PlayerPrefsManager::GetBigInteger("m", 7) !=
                PlayerPrefsManager::BigInteger(std::trunc(amount)))
                __builtin_trap();
        }
    }
}

// The lives refill starts on the stored timers and dates: its countdown and its unlimited time
// come out as numbers it can count down.
void RunHealthTimer() {
    using Gameplay::HealthTimer;
    if (auto date = Gameplay::HealthDates::Parse(PlayerPrefs::GetString("LastExitTime", ""), {})) {
        const std::string text = Gameplay::HealthDates::Format(*date);
        if (Gameplay::HealthDates::Parse(text, {}) != std::chrono::floor<std::chrono::milliseconds>(*date))
            __builtin_trap();
    }
    Gameplay::ResourceHandler::LoadAllData();
    auto* object = Engine::GameObject::Create("HealthTimer");
    object->SetActive(false);
    object->AddComponent<HealthTimer>()->_healthConfig =
        Engine::ScriptableObject::CreateInstance<Gameplay::HealthConfig>();
    object->SetActive(true);
    g_app->Step(0.02f);
    const float left = HealthTimer::TimeForHealth();
    if (!std::isfinite(left) || !(HealthTimer::TemporaryInfinityTime() >= 0)) __builtin_trap();
    Engine::Object::DestroyImmediate(object);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetStderrEnabled(false);
    // Preferences in memory only.
    g_app = std::make_unique<Engine::Application>();
    // Before the engine's own statics go.
    std::atexit([] { g_app.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerPrefs::DeleteAll();
    Store(data, size);
    ReadStatistics();
    ReadSavables();
    ReadDates();
    ReadThroughTheManager();
    RunHealthTimer();
    return 0;
}
