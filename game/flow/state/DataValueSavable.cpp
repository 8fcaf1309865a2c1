/*
 * Connects the cached values to PlayerPrefs, one class per stored type. Load reads the store into
 * the cache, Save writes the cache out, and Delete removes the key and makes the next read load
 * again. The typed classes share a base that keeps the loaded flag and raises the change event,
 * while the two-integer class does both jobs itself and has no event.
 */
#include "flow/state/DataValueSavable.h"

#include "Engine/PlayerPrefs.h"

using Engine::PlayerPrefs;

namespace Infrastructure {

BoolDataValueSavable::BoolDataValueSavable(std::string saveKey)
    : DataValueSavable<bool>(std::move(saveKey)) {}

void BoolDataValueSavable::Load() {
    // The base call sets the loaded flag before SetValue raises the event. A listener that reads
    // Value() would otherwise start another load, and so on without end.
    DataValueSavable::Load();
    SetValue(PlayerPrefs::GetInt(PrefsKey(), 0) == 1);
}
void BoolDataValueSavable::Save() {
    // Must precede Value(): with the flag still unset, Value() would load the stored value over
    // the new one. After SetValue(true) on a fresh object, this order writes 1.
    DataValueSavable::Save();
    PlayerPrefs::SetInt(PrefsKey(), Value() ? 1 : 0);
}
void BoolDataValueSavable::Delete() {
    // Clears only the flag; the cached value stays until the next Value() reloads it, which gives
    // the default and raises the event.
    DataValueSavable::Delete();
    PlayerPrefs::DeleteKey(PrefsKey());
}
bool BoolDataValueSavable::HasSaving() {
    DataValueSavable::HasSaving();
    return PlayerPrefs::HasKey(PrefsKey());
}

IntDataValueSavable::IntDataValueSavable(std::string saveKey) : DataValueSavable<int>(std::move(saveKey)) {}

void IntDataValueSavable::Load() {
    DataValueSavable::Load();
    SetValue(PlayerPrefs::GetInt(PrefsKey(), 0));
}
void IntDataValueSavable::Save() {
    DataValueSavable::Save();
    PlayerPrefs::SetInt(PrefsKey(), Value());
}
void IntDataValueSavable::Delete() {
    DataValueSavable::Delete();
    PlayerPrefs::DeleteKey(PrefsKey());
}
bool IntDataValueSavable::HasSaving() {
    DataValueSavable::HasSaving();
    return PlayerPrefs::HasKey(PrefsKey());
}

FloatDataValueSavable::FloatDataValueSavable(std::string saveKey)
    : DataValueSavable<float>(std::move(saveKey)) {}

void FloatDataValueSavable::Load() {
    DataValueSavable::Load();
    SetValue(PlayerPrefs::GetFloat(PrefsKey(), 0.0f));
}
void FloatDataValueSavable::Save() {
    DataValueSavable::Save();
    PlayerPrefs::SetFloat(PrefsKey(), Value());
}
void FloatDataValueSavable::Delete() {
    DataValueSavable::Delete();
    PlayerPrefs::DeleteKey(PrefsKey());
}
bool FloatDataValueSavable::HasSaving() {
    DataValueSavable::HasSaving();
    return PlayerPrefs::HasKey(PrefsKey());
}

StringDataValueSavable::StringDataValueSavable(std::string saveKey)
    : DataValueSavable<std::string>(std::move(saveKey)) {}

void StringDataValueSavable::Load() {
    DataValueSavable::Load();
    SetValue(PlayerPrefs::GetString(PrefsKey(), ""));
}
void StringDataValueSavable::Save() {
    DataValueSavable::Save();
    PlayerPrefs::SetString(PrefsKey(), Value());
}
void StringDataValueSavable::Delete() {
    DataValueSavable::Delete();
    PlayerPrefs::DeleteKey(PrefsKey());
}
bool StringDataValueSavable::HasSaving() {
    DataValueSavable::HasSaving();
    return PlayerPrefs::HasKey(PrefsKey());
}

void Vector2IntDataValueSavable::Load() {
    _isLoaded = true;
    // Each part falls back to 0 on its own, so a lone stored x still loads.
    _value = {PlayerPrefs::GetInt(KeyX(), 0), PlayerPrefs::GetInt(KeyY(), 0)};
}
void Vector2IntDataValueSavable::Save() {
    _isLoaded = true;
    PlayerPrefs::SetInt(KeyX(), _value.x);
    PlayerPrefs::SetInt(KeyY(), _value.y);
}
void Vector2IntDataValueSavable::Delete() {
    _isLoaded = false;
    PlayerPrefs::DeleteKey(KeyX());
    PlayerPrefs::DeleteKey(KeyY());
}
bool Vector2IntDataValueSavable::HasSaving() {
    // A half-stored pair counts as not saved.
    return PlayerPrefs::HasKey(KeyX()) && PlayerPrefs::HasKey(KeyY());
}

} // namespace Infrastructure
