#pragma once

#include <string>
#include <vector>

#include "Engine/Event.h"
#include "Engine/ScriptableObject.h"
#include "Engine/Serialization.h"
#include "meta/numbers/BigInteger.h"

namespace VereRider {

// One named amount. The amount starts at zero and lives in memory only.
class Number : public Engine::Serializable {
public:
    std::string id;
    BigInteger amount = 0;
    // Previous and new amount, on every Add and Set.
    Engine::Event<const BigInteger&, const BigInteger&> OnChange;

    void Init() {}
    void Add(const BigInteger& value);
    // Raises OnChange also when the value is the same.
    void Set(const BigInteger& value);

    void DeclareFields(Engine::FieldRegistry& fields) override { fields.Field("id", id); }
};

// The named amounts every coin display reads, shared by all scenes.
class GSUINumberManager : public Engine::ScriptableObject {
public:
    // Fixed once loaded: displays keep pointers to its numbers.
    std::vector<Number> resources;
    Engine::Event<GSUINumberManager*> OnDataChanged;
    bool IsInit = false;

    // Once: hears every number's change; later calls do nothing.
    void Init();
    // The first number with that id, or nullptr.
    Number* GetNumber(const std::string& id);

    void DeclareFields(Engine::FieldRegistry& fields) override { fields.Field("resources", resources); }

private:
    void InitializeCurrencies();
    void OnNumberChange(const BigInteger& previous, const BigInteger& current);
};

} // namespace VereRider
