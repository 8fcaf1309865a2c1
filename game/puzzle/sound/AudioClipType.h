#pragma once

#include <string>

namespace SoundLogic {

// Not contiguous: the sound table is keyed by these values.
enum class AudioClipType : int {
    None = 0,
    ButtonClick = 1,
    Win = 2,
    Lose = 3,
    ShowPopup = 4,
    ScrewIn = 10,
    ScrewOut = 11,
    PlankHit = 12,
    BoltRemove = 20,
    PlankRemove = 21,
    Freeze = 22,
};

// The member's name; a value outside the enumeration gives its decimal number.
std::string ToString(AudioClipType type);

} // namespace SoundLogic
