/*
 * Describes sprites as lists of simple shapes, so the board is drawn without image files.
 * MakeTable builds the whole name-to-shapes map on the first call of Table, and it stays unchanged
 * from then on. Install hands For to the renderer as its lookup; For finds a sprite's list by
 * name, after replacing a locked socket's name with that of a variant. Coordinates are fractions
 * of the sprite, with {1, 1} covering all of it, and later shapes lie over earlier ones.
 */
#include "play/SpriteShapes.h"

#include "Engine/GameObject.h"
#include "Engine/SpriteRenderer.h"
#include "puzzle/items/Socket.h"
#include "puzzle/level/LevelBuilder.h"

namespace Gameplay {

namespace {

using Engine::Color;
using Engine::Shape;
using Engine::ShapeKind;
using Engine::SpriteShape;
using Engine::Vector2;

// Tinted: a factor on the sprite's colour (1 keeps it). Plain: a colour of its own.
SpriteShape Tinted(ShapeKind kind, Vector2 center, Vector2 size, float factor, float corner = 0,
                   float thickness = 0) {
    // The closing true marks the colour as a factor. It is equal in all three channels, so 0.72
    // darkens the sprite's colour and 2.2 lightens it, with alpha left alone.
    return {Shape{kind, center, size, corner, thickness, Color(factor, factor, factor, 1)}, true};
}
SpriteShape Plain(ShapeKind kind, Vector2 center, Vector2 size, Color color, float corner = 0,
                  float thickness = 0) {
    // With false the colour is used as given, whatever colour the sprite has.
    return {Shape{kind, center, size, corner, thickness, color}, false};
}

constexpr Color kSteel{0.72f, 0.74f, 0.78f, 1};
constexpr Color kGold{0.95f, 0.74f, 0.2f, 1};
constexpr Color kKeyhole{0.25f, 0.17f, 0.05f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kVideo{0.55f, 0.25f, 0.85f, 1};
constexpr Color kDarkRim{0.15f, 0.15f, 0.15f, 1};

// The padlock over a socket, in the socket's own units.
std::vector<SpriteShape> Padlock() {
    // The ring spans y from -0.06 to 0.5 and the body from -0.38 to 0.14. The body comes later and
    // hides the ring's lower end, which leaves a shackle.
    return {
        Plain(ShapeKind::Ring, {0, 0.22f}, {0.46f, 0.56f}, kSteel, 0, 0.1f),
        Plain(ShapeKind::RoundedRect, {0, -0.12f}, {0.7f, 0.52f}, kGold, 0.1f),
        Plain(ShapeKind::Circle, {0, -0.08f}, {0.14f, 0.14f}, kKeyhole),
    };
}

std::vector<SpriteShape> Lamp(Color light, bool on) {
    // An unlit lamp keeps 0.3 of each channel: green {0.2, 0.9, 0.3} becomes {0.06, 0.27, 0.09}.
    // Alpha is set to 1 so the lamp stays opaque.
    const Color dim{light.r * 0.3f, light.g * 0.3f, light.b * 0.3f, 1};
    return {
        Plain(ShapeKind::Circle, {0, 0}, {1, 1}, on ? light : dim),
        Plain(ShapeKind::Ring, {0, 0}, {1, 1}, kDarkRim, 0, 0.16f),
    };
}

std::vector<SpriteShape> Socket() {
    // All three parts are factors, so rim and pin keep their contrast when the socket is
    // recoloured.
    return {
        Tinted(ShapeKind::Circle, {0, 0}, {1, 1}, 1.0f),
        Tinted(ShapeKind::Ring, {0, 0}, {1, 1}, 1.6f, 0, 0.14f),
        // The pin: the dark centre a bolt goes into.
        Tinted(ShapeKind::Circle, {0, 0}, {0.4f, 0.4f}, 0.5f),
    };
}

std::map<std::string, std::vector<SpriteShape>> MakeTable() {
    std::map<std::string, std::vector<SpriteShape>> table;
    const Vector2 c{0, 0}, whole{1, 1};

    // Planks: the body in the sprite's colour, a darker rim.
    table[LevelBuilder::PlankSprite] = {
        Tinted(ShapeKind::RoundedRect, c, whole, 1.0f, 0.3f),
        Tinted(ShapeKind::RoundedRect, c, whole, 0.72f, 0.3f, 0.12f),
    };
    table[LevelBuilder::CirclePlankSprite] = {
        Tinted(ShapeKind::Circle, c, whole, 1.0f),
        Tinted(ShapeKind::Ring, c, whole, 0.72f, 0, 0.08f),
    };
    // An outline has no filled body: the thickness leaves the inside open.
    table[LevelBuilder::PlankOutlineSprite] = {Tinted(ShapeKind::RoundedRect, c, whole, 1.0f, 0.3f, 0.1f)};
    table[LevelBuilder::CirclePlankOutlineSprite] = {Tinted(ShapeKind::Ring, c, whole, 1.0f, 0, 0.06f)};
    // The rim factor above 1 makes it lighter than the hole: a channel of 0.2 becomes 0.44.
    table[LevelBuilder::HoleSprite] = {
        Tinted(ShapeKind::Circle, c, whole, 1.0f),
        Tinted(ShapeKind::Ring, c, whole, 2.2f, 0, 0.12f),
    };

    // The tutorial's pulsing ring around a bolt or a socket.
    table[LevelBuilder::TutorialOutlineSprite] = {Tinted(ShapeKind::Ring, c, whole, 1.0f, 0, 0.12f)};

    table[LevelBuilder::SocketSprite] = Socket();
    // Starts from a fresh socket list, so the plain socket's entry is untouched, and adds the lock
    // last to put it on top.
    auto padlocked = Socket();
    for (const auto& shape : Padlock())
        padlocked.push_back(shape);
    table[SpriteShapes::PadlockedSocket] = padlocked;
    auto chained = Socket();
    // Links 0.56 wide at steps of 0.5 overlap by 0.06. The chain reaches from -0.78 to 0.78, past
    // the socket's edge at 0.5 on both sides.
    for (float x : {-0.5f, 0.0f, 0.5f})
        chained.push_back(Plain(ShapeKind::Ring, {x, 0}, {0.56f, 0.34f}, kSteel, 0, 0.09f));
    table[SpriteShapes::ChainedSocket] = chained;

    // Bolts: a threaded rod, a round hat with a cross that turns as it unscrews, a ring of light.
    table[LevelBuilder::BoltRodSprite] = {
        Tinted(ShapeKind::RoundedRect, c, whole, 1.0f, 0.5f),
        Tinted(ShapeKind::Rect, {0, -0.25f}, {1, 0.06f}, 0.7f),
        Tinted(ShapeKind::Rect, {0, 0}, {1, 0.06f}, 0.7f),
        Tinted(ShapeKind::Rect, {0, 0.25f}, {1, 0.06f}, 0.7f),
    };
    // Without the crossed bars a turning disc would look still.
    table[LevelBuilder::BoltHatSprite] = {
        Tinted(ShapeKind::Circle, c, whole, 1.0f),
        Tinted(ShapeKind::Ring, c, whole, 0.7f, 0, 0.1f),
        Tinted(ShapeKind::Rect, c, {0.56f, 0.12f}, 0.45f),
        Tinted(ShapeKind::Rect, c, {0.12f, 0.56f}, 0.45f),
    };
    table[LevelBuilder::BoltHighlightSprite] = {Tinted(ShapeKind::Ring, c, whole, 1.0f, 0, 0.14f)};

    // Board items: chain links, a key with its padlock, the reward icon, magnets and their
    // fields, the circuit's lamps and its hint.
    table[LevelBuilder::ChainLinkSprite] = {Tinted(ShapeKind::Ring, c, {1, 0.8f}, 1.0f, 0, 0.3f)};
    // The bow ends at x = -0.1, where the shaft begins. The teeth reach up to y = -0.05, inside
    // the shaft's lower edge at -0.11, so no gap shows.
    table[LevelBuilder::KeySprite] = {
        Tinted(ShapeKind::Ring, {-0.3f, 0}, {0.4f, 0.9f}, 1.0f, 0, 0.12f),
        Tinted(ShapeKind::Rect, {0.2f, 0}, {0.6f, 0.22f}, 1.0f),
        Tinted(ShapeKind::Rect, {0.4f, -0.2f}, {0.1f, 0.3f}, 1.0f),
        Tinted(ShapeKind::Rect, {0.25f, -0.2f}, {0.1f, 0.3f}, 1.0f),
    };
    // Its colours are plain, so tinting a key and its padlock alike recolours only the key.
    table[LevelBuilder::PadlockSprite] = Padlock();
    table[LevelBuilder::RewardIconSprite] = {
        Plain(ShapeKind::Circle, c, whole, kVideo),
        Plain(ShapeKind::Ring, c, whole, kWhite, 0, 0.1f),
        Plain(ShapeKind::Rect, {0.06f, 0}, {0.36f, 0.3f}, kWhite),
    };
    // The bridge and both legs take the sprite's colour, while the tips stay steel on a magnet of
    // any colour.
    table[LevelBuilder::MagnetSprite] = {
        Tinted(ShapeKind::Rect, {0, 0.3f}, {0.9f, 0.3f}, 1.0f),
        Tinted(ShapeKind::Rect, {-0.3f, -0.05f}, {0.3f, 0.6f}, 1.0f),
        Tinted(ShapeKind::Rect, {0.3f, -0.05f}, {0.3f, 0.6f}, 1.0f),
        Plain(ShapeKind::Rect, {-0.3f, -0.4f}, {0.3f, 0.16f}, kSteel),
        Plain(ShapeKind::Rect, {0.3f, -0.4f}, {0.3f, 0.16f}, kSteel),
    };
    table[LevelBuilder::MagnetFieldSprite] = {Tinted(ShapeKind::Ring, c, whole, 1.0f, 0, 0.015f)};
    const Color green{0.2f, 0.9f, 0.3f, 1}, red{0.95f, 0.2f, 0.15f, 1};
    // Lamps ignore the sprite's colour, so lit and unlit need entries of their own.
    table[LevelBuilder::GreenLampOnSprite] = Lamp(green, true);
    table[LevelBuilder::GreenLampOffSprite] = Lamp(green, false);
    table[LevelBuilder::RedLampOnSprite] = Lamp(red, true);
    table[LevelBuilder::RedLampOffSprite] = Lamp(red, false);
    // A bar and a dot with a gap of 0.08 between them form an exclamation mark.
    table[LevelBuilder::PowerHintSprite] = {
        Plain(ShapeKind::RoundedRect, c, whole, {1, 0.85f, 0.2f, 1}, 0.2f),
        Plain(ShapeKind::Rect, {0, 0.1f}, {0.14f, 0.45f}, kDarkRim),
        Plain(ShapeKind::Circle, {0, -0.28f}, {0.15f, 0.15f}, kDarkRim),
    };
    return table;
}

} // namespace

const std::map<std::string, std::vector<SpriteShape>>& SpriteShapes::Table() {
    // Built once and kept until the program ends, which keeps the spans returned by For valid.
    static const auto table = MakeTable();
    return table;
}

std::span<const SpriteShape> SpriteShapes::For(const Engine::SpriteRenderer& sprite) {
    std::string name = sprite.GetSpriteName();
    if (name == LevelBuilder::SocketSprite) {
        // The qualified name is needed: plain Socket would also find the shape function above. The
        // lock state is read on each call, so an opened socket changes its look at the next
        // lookup. A padlock wins when both locks are set.
        if (const auto* socket = sprite.GetGameObject()->GetComponent<Gameplay::Socket>()) {
            if (socket->_padlocked)
                name = PadlockedSocket;
            else if (socket->_rewardLock)
                name = ChainedSocket;
        }
    }
    const auto& table = Table();
    auto it = table.find(name);
    if (it == table.end()) return {};
    // The span points into the static table, not into the local name.
    return it->second;
}

void SpriteShapes::Install() {
    Engine::Renderer::SetShapeLookup(&SpriteShapes::For);
}

} // namespace Gameplay
