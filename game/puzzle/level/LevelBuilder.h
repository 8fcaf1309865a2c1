#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Engine/Math.h"

namespace Engine {
class GameObject;
}

namespace Gameplay {

class BoosterHandler;
class Level;

// One socket of a level file.
struct SocketSpec {
    Engine::Vector2 position;
    bool bolt = false;
    bool padlock = false;
    bool rewardLock = false;
    bool rotate = false;
    float rotateSpeed = 10.0f;
};

// One plank of a level file; holes name the sockets they lie over.
struct PlankSpec {
    enum class Shape { Box, Circle };
    Shape shape = Shape::Box;
    Engine::Vector2 size;
    Engine::Vector2 position;
    float rotation = 0.0f; // degrees, counter-clockwise
    std::vector<int> holes;
};

// The first-move tutorial: the bolt in socket `bolt` is to go into the free socket `socket`.
struct PinTutorialSpec {
    int bolt = 0;
    int socket = 0;
};

// A chain from the centre of its first plank to the centre of its second, or, with one plank,
// to its free end.
struct ChainSpec {
    std::vector<int> planks;
    Engine::Vector2 end;
};

// A key that flies to its padlocked socket once a plank body enters its area.
struct KeySpec {
    Engine::Vector2 position;
    int socket = -1;
    Engine::Vector2 area{0.8f, 0.8f};
};

// A field that pulls (negative force) or pushes the planks in it while its circuit is powered.
struct MagnetSpec {
    Engine::Vector2 position;
    float radius = 1.5f;
    float force = -15.0f;
};

// A circuit of sockets, its lamp at the position, and the magnets it powers.
struct PowerSocketSpec {
    Engine::Vector2 position;
    std::vector<int> sockets;
    std::vector<MagnetSpec> magnets;
};

struct LevelSpec {
    std::string id;
    float time = 180.0f;
    float alertTime = 10.0f;
    bool disableTimer = false;
    float completeDelay = 1.0f;
    std::vector<SocketSpec> sockets;
    std::vector<PlankSpec> planks;
    std::optional<PinTutorialSpec> pinTutorial;
    // The bolt remover's tutorial runs on this level (each time it is played).
    bool boosterTutorial = false;
    std::vector<ChainSpec> chains;
    std::vector<KeySpec> keys;
    std::vector<PowerSocketSpec> powerSockets;
};

// What a level file may ask for. A level file is outside input: beyond these Box2D asserts or
// its broad phase gives way, so a file that goes beyond them is refused.
struct LevelLimits {
    // Every position lies within this distance of the origin on each axis (the view is about 3 by 5).
    float worldExtent = 100.0f;
    // Width, height and diameter of a plank.
    float maxPlankSize = 50.0f;
    size_t maxSockets = 500;
    size_t maxPlanks = 250;
    // Totals over the whole level: within the counts above, a board could still ask for hundreds
    // of thousands of objects (a hole is a few dozen kilobytes of objects and physics).
    size_t maxHoles = 1000;
    size_t maxMagnets = 250;
    size_t maxChainLinks = 1000;
    // Hinges: one per hole (its socket holds the plank there), one per chain link and one where a
    // chain meets its second plank.
    size_t maxJoints = 1500;
};

// Turns level files (data/levels/<id>.json, see FORMAT.md there) into level templates.
class LevelBuilder {
public:
    LevelBuilder() = delete;

    // Planks pass through one another; sockets and their tap zones sit on their own layer.
    static constexpr int PlankLayer = 8;
    static constexpr int SocketLayer = 9;
    // Chain links touch nothing: they only hang and show.
    static constexpr int ChainLayer = 10;
    static constexpr float ChainLinkLength = 0.25f;
    static constexpr float SocketPinRadius = 0.15f;
    static constexpr float SocketAreaRadius = 0.1f;
    static constexpr float ClickZoneRadius = 0.4f;
    static constexpr float HoleRadius = 0.12f;

    static std::string FilePath(const std::string& id) { return "levels/" + id; }
    static std::string TemplateName(const std::string& id) { return "Levels/" + id; }
    static constexpr const char* BoltTemplate = "Puzzle/Bolt";
    static constexpr const char* JointTemplate = "Puzzle/MyJoint";
    static constexpr const char* HoleTemplate = "Puzzle/PlankHole";

    // The sprites' names, which the renderer's shape table draws.
    static constexpr const char* PlankSprite = "plank";
    static constexpr const char* CirclePlankSprite = "plank_circle";
    static constexpr const char* PlankOutlineSprite = "plank_outline";
    static constexpr const char* CirclePlankOutlineSprite = "plank_circle_outline";
    static constexpr const char* HoleSprite = "plank_hole";
    static constexpr const char* SocketSprite = "socket";
    static constexpr const char* BoltRodSprite = "bolt_rod";
    static constexpr const char* BoltHatSprite = "bolt_hat";
    static constexpr const char* BoltHighlightSprite = "bolt_highlight";
    static constexpr const char* TutorialOutlineSprite = "tutorial_outline";
    static constexpr const char* ChainLinkSprite = "chain_link";
    static constexpr const char* KeySprite = "key";
    static constexpr const char* PadlockSprite = "padlock";
    static constexpr const char* RewardIconSprite = "reward_icon";
    static constexpr const char* MagnetSprite = "magnet";
    static constexpr const char* MagnetFieldSprite = "magnet_field";
    static constexpr const char* GreenLampOnSprite = "lamp_green_on";
    static constexpr const char* GreenLampOffSprite = "lamp_green_off";
    static constexpr const char* RedLampOnSprite = "lamp_red_on";
    static constexpr const char* RedLampOffSprite = "lamp_red_off";
    static constexpr const char* PowerHintSprite = "power_hint";

    // The level's root in the template registry (its Level on the root), read and
    // registered on first use; nullptr, with the file and field logged, when the
    // file is missing or malformed.
    static Engine::GameObject* Load(const std::string& id);
    // The description of a level file; on failure nothing, and *error says which file and field.
    static std::optional<LevelSpec> Parse(const nlohmann::json& json, const std::string& id,
                                          std::string* error);
    // The same from the file's text, which also refuses a key named twice in one object (parsed
    // JSON keeps only the last).
    static std::optional<LevelSpec> ParseText(std::string_view text, const std::string& id,
                                              std::string* error);
    // The links of a chain of that length.
    static int ChainLinkCount(float length);
    // The limits Parse and Load check; a new Application starts from the defaults.
    static LevelLimits& Limits();
    // Builds a level's objects on an empty root.
    static void Build(const LevelSpec& description, Engine::GameObject* root);
    // Registers the bolt, hinge and hole templates the levels refer to (done by Load).
    static void RegisterPieceTemplates();
    // One socket's, or one plank's (without holes), objects on an empty object, as a level builds
    // them: the board generator's templates.
    static void BuildSocketObject(const SocketSpec& description, Engine::GameObject* object);
    static void BuildPlankObject(const PlankSpec& description, Engine::GameObject* object);

    // Adds the booster tutorial to its object, given the level and its booster handler; the
    // tutorial drives the game window's UI, so the program fills this in. Unset, a level
    // asking for the tutorial plays without it.
    using BoosterTutorialFactory = std::function<void(Engine::GameObject*, Level*, BoosterHandler*)>;
    static inline BoosterTutorialFactory BuildBoosterTutorial;
};

} // namespace Gameplay
