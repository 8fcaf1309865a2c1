/*
 * Lets an owner read and write a value without knowing whether it is its own constant or a shared
 * variable. _useConstant picks the source, and HasVariable guards each use of the variable, so a
 * missing one falls back to the constant on reads and writes and makes listener calls do nothing.
 */
#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "kit/variables/BaseVariable.h"

namespace FelsorSDK::References {

using Events::Listeners::IGameEventListener;

// BaseReference<> is the common base; BaseReference<TBase, TVariable> holds a constant or a variable.
template <class TBase = void, class TVariable = void> class BaseReference;

template <> class BaseReference<void, void> {
public:
    virtual ~BaseReference() = default;
    virtual std::string ToString() const = 0;
};

template <class TBase, class TVariable> class BaseReference : public BaseReference<> {
public:
    using Callback = Engine::Delegate<void()>;

    BaseReference() = default;
    explicit BaseReference(TBase value) : _useConstant(true), _constantValue(std::move(value)) {}

    const std::shared_ptr<TVariable>& Variable() const { return _variable; }
    // Also switches to variable mode. Listeners are not carried over, so remove them before the
    // change: RemoveListener reaches only the current variable.
    void Variable(std::shared_ptr<TVariable> variable) {
        _variable = std::move(variable);
        _useConstant = false;
    }

    // With constant 5 and a variable holding 8, variable mode gives 8, and 5 once the variable is
    // missing.
    TBase Value() const {
        if (_useConstant || !HasVariable()) return _constantValue;
        return _variable->Value();
    }
    // Through the variable's own write when there is one; otherwise the constant takes it.
    void Value(const TBase& value) {
        if (!_useConstant && HasVariable()) {
            _variable->Value(value);
            return;
        }
        _constantValue = value;
        // A write that finds no variable turns the reference into a constant, and it stays so
        // until Variable is set again.
        _useConstant = true;
    }

    // False for a default-made reference, though Value still returns an empty TBase.
    bool IsValueDefined() const { return _useConstant || HasVariable(); }

    // The mode is not checked: a variable that is still linked gets the listener even while the
    // constant is in use.
    void AddListener(IGameEventListener<>* listener) {
        if (HasVariable()) _variable->AddListener(listener);
    }
    void RemoveListener(IGameEventListener<>* listener) {
        if (HasVariable()) _variable->RemoveListener(listener);
    }
    void AddListener(const Callback& callback) {
        if (HasVariable()) _variable->AddListener(callback);
    }
    void RemoveListener(const Callback& callback) {
        if (HasVariable()) _variable->RemoveListener(callback);
    }

    std::string ToString() const override { return Variables::detail::ToText(Value()); }

    bool _useConstant = false;
    TBase _constantValue{};
    std::shared_ptr<TVariable> _variable;

protected:
    // A copy of the concrete reference class: the same constant, mode and variable.
    template <class TReference> std::unique_ptr<BaseReference<>> CopyAs() const {
        // TReference must be default-constructible. The variable is shared, not cloned, so a write
        // through either reference shows in both.
        auto copy = std::make_unique<TReference>();
        copy->_useConstant = _useConstant;
        copy->_constantValue = _constantValue;
        copy->_variable = _variable;
        return copy;
    }

private:
    // A destroyed variable asset counts as missing.
    bool HasVariable() const { return !Engine::IsMissing(_variable.get()); }
};

} // namespace FelsorSDK::References

namespace FelsorSDK::Variables {
template <class T> const std::type_info& ReferenceTypeOf() {
    return typeid(References::BaseReference<T, BaseVariable<T>>);
}
} // namespace FelsorSDK::Variables
