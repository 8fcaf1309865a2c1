/*
 * Keeps one shared culture in a function-local slot, read by reference and replaced whole by the
 * setter; a registered static reset puts the default separators back.
 */
#include "meta/numbers/NumberCulture.h"

#include "Engine/Application.h"

namespace VereRider {

namespace {

NumberCulture& CurrentSlot() {
    static NumberCulture current;
    static const bool registered = (Engine::RegisterStaticReset([] { current = NumberCulture{}; }), true);
    (void)registered;
    return current;
}

} // namespace

const NumberCulture& NumberCulture::Current() {
    return CurrentSlot();
}

void NumberCulture::SetCurrent(NumberCulture culture) {
    CurrentSlot() = std::move(culture);
}

} // namespace VereRider
