/*
 * Writes enabled state, optionally reversed, or a negated input into shared flags, skipping an
 * unset variable.
 */
#include "ui/utils/GameVariableScripts.h"

void ToggleGameVariableOnActive::OnEnable() {
    if (variable) variable->Value(!isReverse);
}

void ToggleGameVariableOnActive::OnDisable() {
    if (variable) variable->Value(isReverse);
}

void BoolVariableExtension::SetInvertedValue(bool value) {
    if (variable) variable->Value(!value);
}
