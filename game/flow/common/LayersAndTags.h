/*
 * String and number constants for layers and tags, with no state or logic. Layers and LayersIds
 * use the same member names, so a name and its number are found under one identifier, as Water
 * gives "Water" and 4. A change to one struct has to be matched in the other.
 */
#pragma once

namespace Game::Scripts::Utils {

// The scene's layers by name.
struct Layers {
    static constexpr const char* Default = "Default";
    static constexpr const char* TransparentFX = "TransparentFX";
    // The text holds a space that the member name lacks.
    static constexpr const char* IgnoreRaycast = "Ignore Raycast";
    static constexpr const char* Water = "Water";
    static constexpr const char* UI = "UI";
};

// The same layers by number.
struct LayersIds {
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    // The numbers are not consecutive: 3 has no member, so an id is no index into the list.
    static constexpr int Water = 4;
    static constexpr int UI = 5;
};

// The scene's tags.
struct Tags {
    static constexpr const char* Untagged = "Untagged";
    static constexpr const char* Respawn = "Respawn";
    static constexpr const char* Finish = "Finish";
    static constexpr const char* EditorOnly = "EditorOnly";
    static constexpr const char* MainCamera = "MainCamera";
    static constexpr const char* Player = "Player";
    static constexpr const char* GameController = "GameController";
};

} // namespace Game::Scripts::Utils
