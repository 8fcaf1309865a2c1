#pragma once

#include <string>
#include <utility>

#include "Engine/Event.h"

namespace Infrastructure {

// One preference value under a caller-chosen key, cached, with a change event.
// Nothing here flushes the store: whoever owns the save point calls PlayerPrefs::Save.
template <class T> class DataValueSavable {
public:
    Engine::Event<T> OnChangeValue;

    explicit DataValueSavable(std::string saveKey) : _saveKey(std::move(saveKey)) {}
    virtual ~DataValueSavable() = default;

    const std::string& SaveKey() const { return _saveKey; }
    bool IsLoaded() const { return _isLoaded; }

    // Loads on the first read, so a value set before any load is replaced by the stored one.
    T Value() {
        if (!_isLoaded) Load();
        return _value;
    }
    // Caches and announces (also when unchanged); stores nothing.
    void SetValue(T value) {
        _value = value;
        OnChangeValue.Invoke(_value);
    }

    virtual void Load() { _isLoaded = true; }
    virtual void Save() { _isLoaded = true; }
    virtual void Delete() { _isLoaded = false; }
    virtual bool HasSaving() { return false; }

protected:
    T _value{};
    bool _isLoaded = false;
    std::string _saveKey;
};

// "BoolDataValue " + key, stored as integer 1 or 0; reads true only for exactly 1.
class BoolDataValueSavable : public DataValueSavable<bool> {
public:
    explicit BoolDataValueSavable(std::string saveKey);
    void Load() override;
    void Save() override;
    void Delete() override;
    bool HasSaving() override;
    std::string PrefsKey() const { return "BoolDataValue " + _saveKey; }
};

// "IntDataValue " + key.
class IntDataValueSavable : public DataValueSavable<int> {
public:
    explicit IntDataValueSavable(std::string saveKey);
    void Load() override;
    void Save() override;
    void Delete() override;
    bool HasSaving() override;
    std::string PrefsKey() const { return "IntDataValue " + _saveKey; }
};

// "FloatDataValue " + key.
class FloatDataValueSavable : public DataValueSavable<float> {
public:
    explicit FloatDataValueSavable(std::string saveKey);
    void Load() override;
    void Save() override;
    void Delete() override;
    bool HasSaving() override;
    std::string PrefsKey() const { return "FloatDataValue " + _saveKey; }
};

// "StringDataValue " + key.
class StringDataValueSavable : public DataValueSavable<std::string> {
public:
    explicit StringDataValueSavable(std::string saveKey);
    void Load() override;
    void Save() override;
    void Delete() override;
    bool HasSaving() override;
    std::string PrefsKey() const { return "StringDataValue " + _saveKey; }
};

struct Vector2Int {
    int x = 0;
    int y = 0;
    bool operator==(const Vector2Int&) const = default;
};

// Two integers under "Vector2IntXDataValue " + key and "Vector2IntYDataValue " + key;
// its own cache and loaded flag, no change event.
class Vector2IntDataValueSavable {
public:
    explicit Vector2IntDataValueSavable(std::string saveKey) : _saveKey(std::move(saveKey)) {}

    const std::string& SaveKey() const { return _saveKey; }
    Vector2Int Value() {
        if (!_isLoaded) Load();
        return _value;
    }
    void SetValue(Vector2Int value) { _value = value; }

    void Load();
    void Save();
    void Delete();
    bool HasSaving();

private:
    std::string KeyX() const { return "Vector2IntXDataValue " + _saveKey; }
    std::string KeyY() const { return "Vector2IntYDataValue " + _saveKey; }

    Vector2Int _value;
    bool _isLoaded = false;
    std::string _saveKey;
};

} // namespace Infrastructure
