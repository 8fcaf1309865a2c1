#pragma once

#include <string>
#include <vector>

#include <boost/multiprecision/cpp_int.hpp>

#include "Engine/Event.h"
#include "Engine/ScriptableObject.h"
#include "Engine/Serialization.h"

namespace VereRider {

using BigInteger = boost::multiprecision::cpp_int;

// One named amount behind the coin displays; the amount lives in memory only.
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

// The named amounts shared by every scene.
class GSUINumberManager : public Engine::ScriptableObject {
public:
    std::vector<Number> resources;
    bool IsInit = false;
    // After any of its numbers changed, once Init has run.
    Engine::Event<GSUINumberManager*> OnDataChanged;

    // Once per manager: listens to every number's changes.
    void Init();
    // The first number with that id, or null.
    Number* GetNumber(const std::string& id);

    void DeclareFields(Engine::FieldRegistry& fields) override { fields.Field("resources", resources); }

private:
    void OnNumberChange(const BigInteger& previous, const BigInteger& current);
};

} // namespace VereRider
