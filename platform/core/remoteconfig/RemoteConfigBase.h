#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "Engine/ScriptableObject.h"

namespace google::protobuf {
class Value;
}

namespace TessorinSDK {

// A per-user game variable: a bool, a 32-bit integer, a float, a text, or no value.
using RemoteValue = std::variant<std::monostate, bool, int32_t, float, std::string>;

// Text of a game variable's value as the kit lists it ("True", "7", "7.5", the text; "" for none).
std::string RemoteValueText(const RemoteValue& value);

// One game variable of the status reply.
class RemoteVariable {
public:
    RemoteVariable(std::string key, RemoteValue value) : _key(std::move(key)), _value(std::move(value)) {}
    static RemoteVariable FromProto(const std::string& key, const google::protobuf::Value& value);

    const std::string& Key() const { return _key; }
    const RemoteValue& Value() const { return _value; }

private:
    std::string _key;
    RemoteValue _value;
};

// Game variables in the order their keys were first stored.
class GameVariables {
public:
    void Set(const std::string& key, RemoteValue value);
    const RemoteValue* Find(const std::string& key) const;
    const std::vector<std::pair<std::string, RemoteValue>>& Items() const { return _items; }
    bool Empty() const { return _items.empty(); }

private:
    std::vector<std::pair<std::string, RemoteValue>> _items;
};

// The SDK's single source of remote values. The base answers defaults and does nothing.
class RemoteConfigBase : public Engine::ScriptableObject {
public:
    int32_t cacheExpirationInSeconds = 0;

    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("cacheExpirationInSeconds", cacheExpirationInSeconds);
    }

    bool IsFetchCompleted() const;
    bool IsInitialized() const;

    virtual void Initialize() {}
    virtual void FetchAndActivate() {}

    // Typed reads; GetValue<T> picks one by T.
    virtual std::string GetValueString(const std::string& key, const std::string& defaultValue) {
        return defaultValue;
    }
    virtual bool GetValueBool(const std::string& key, bool defaultValue) { return defaultValue; }
    virtual int64_t GetValueInt64(const std::string& key, int64_t defaultValue) { return defaultValue; }
    virtual double GetValueDouble(const std::string& key, double defaultValue) { return defaultValue; }
    virtual int32_t GetValueInt32(const std::string& key, int32_t defaultValue) { return defaultValue; }
    virtual float GetValueFloat(const std::string& key, float defaultValue) { return defaultValue; }

    template <class T> T GetValue(const std::string& key, T defaultValue = T{}) {
        if constexpr (std::is_same_v<T, std::string>)
            return GetValueString(key, defaultValue);
        else if constexpr (std::is_same_v<T, bool>)
            return GetValueBool(key, defaultValue);
        else if constexpr (std::is_same_v<T, int64_t>)
            return GetValueInt64(key, defaultValue);
        else if constexpr (std::is_same_v<T, double>)
            return GetValueDouble(key, defaultValue);
        else if constexpr (std::is_same_v<T, int32_t>)
            return GetValueInt32(key, defaultValue);
        else if constexpr (std::is_same_v<T, float>)
            return GetValueFloat(key, defaultValue);
        else
            static_assert(sizeof(T) == 0, "remote values are texts, bools, integers or numbers");
    }

    virtual std::map<std::string, std::string> GetExperimentValues() { return {}; }

    virtual void InitGameVariables(const std::vector<RemoteVariable>& gameVariables) {}
    virtual bool HasGameValue(const std::string& key) const { return false; }
    // The stored value when it is exactly a T; otherwise defValue.
    template <class T> T GetGameValue(const std::string& key, T defValue = T{}) const {
        const RemoteValue* value = FindGameValue(key);
        if (value) {
            if (const T* typed = std::get_if<T>(value)) return *typed;
        }
        return defValue;
    }
    template <class T> T GetGameValueWithPartialKey(const std::string& key) const {
        const std::string* found = FindGameKeyContaining(key);
        return found ? GetGameValue<T>(*found, T{}) : T{};
    }
    // A live view: later status replies show through it.
    virtual const GameVariables& GetAllGameValues() const;

protected:
    virtual const RemoteValue* FindGameValue(const std::string& key) const { return nullptr; }
    virtual const std::string* FindGameKeyContaining(const std::string& fragment) const { return nullptr; }

    // Written by the fetch's completion on another thread, read on the main thread.
    struct FetchState {
        std::atomic<bool> isFetching{false};
        std::atomic<bool> fetchCompleted{false};
        std::atomic<bool> isInitialized{false};
    };
    std::shared_ptr<FetchState> _state = std::make_shared<FetchState>();
};

} // namespace TessorinSDK
