/*
 * Gives each sound type a readable name, which the audio player puts into its missing-clip
 * warning.
 */
#include "puzzle/sound/AudioClipType.h"

namespace SoundLogic {

std::string ToString(AudioClipType type) {
    switch (type) {
    case AudioClipType::None:
        return "None";
    case AudioClipType::ButtonClick:
        return "ButtonClick";
    case AudioClipType::Win:
        return "Win";
    case AudioClipType::Lose:
        return "Lose";
    case AudioClipType::ShowPopup:
        return "ShowPopup";
    case AudioClipType::ScrewIn:
        return "ScrewIn";
    case AudioClipType::ScrewOut:
        return "ScrewOut";
    case AudioClipType::PlankHit:
        return "PlankHit";
    case AudioClipType::BoltRemove:
        return "BoltRemove";
    case AudioClipType::PlankRemove:
        return "PlankRemove";
    case AudioClipType::Freeze:
        return "Freeze";
    }
    // Reached when the value matches no member. The enumeration has gaps, so a number such as 5
    // can be cast to the type and comes out as "5".
    return std::to_string(static_cast<int>(type));
}

} // namespace SoundLogic
