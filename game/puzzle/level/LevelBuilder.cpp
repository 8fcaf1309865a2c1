#include "puzzle/level/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Engine/Application.h"
#include "Engine/Collider2D.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/HingeJoint2D.h"
#include "Engine/JsonText.h"
#include "Engine/ParticleSystem.h"
#include "Engine/Physics2D.h"
#include "Engine/Resources.h"
#include "Engine/Rigidbody2D.h"
#include "Engine/SpriteMask.h"
#include "Engine/SpriteRenderer.h"
#include "puzzle/board/PlankHolder.h"
#include "puzzle/board/SocketHolder.h"
#include "puzzle/boosters/BoosterHandler.h"
#include "puzzle/items/BasePlankSettings.h"
#include "puzzle/items/Bolt.h"
#include "puzzle/items/BoltHighlight.h"
#include "puzzle/items/BoltVFX.h"
#include "puzzle/items/MyJoint.h"
#include "puzzle/items/Plank.h"
#include "puzzle/items/PlankCollisionCallback.h"
#include "puzzle/items/PlankDissolver.h"
#include "puzzle/items/PlankHole.h"
#include "puzzle/items/PlankOutline.h"
#include "puzzle/items/Socket.h"
#include "puzzle/items/SocketClickZone.h"
#include "puzzle/level/Level.h"
#include "puzzle/level/LevelTimer.h"
#include "puzzle/physics/PhysicalInteractChecker2D.h"

namespace Gameplay {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Infrastructure::RewardType;
using nlohmann::json;

namespace {

// Drawing orders: planks take 0 .. 2n (sprite, then outline and holes); bolts draw over all of them.
constexpr int kSocketOrder = -1;
constexpr int kBoltOrder = 1000;

// A limit as the format's own text writes numbers.
std::string Plain(float value) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one level file; every failure names the field it is about.
class Reader {
public:
    explicit Reader(std::string file) : _file(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw FormatError("Level file '" + _file + "': " + field + ": " + problem);
    }

    void OnlyKeys(const json& object, const std::string& field,
                  std::initializer_list<const char*> keys) const {
        for (const auto& [key, value] : object.items()) {
            bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
            if (!known) Fail(Join(field, key), "unknown field");
        }
    }

    const json& Required(const json& object, const std::string& field, const char* key) const {
        auto it = object.find(key);
        if (it == object.end()) Fail(Join(field, key), "missing");
        return *it;
    }

    float Number(const json& value, const std::string& field) const {
        if (!value.is_number()) Fail(field, "expected a number, found " + TypeOf(value));
        // 1e39 reads as infinity in a float; Box2D asserts on anything not finite.
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
            Fail(field, "expected a finite number");
        return static_cast<float>(number);
    }
    float NumberOr(const json& object, const std::string& field, const char* key, float fallback) const {
        auto it = object.find(key);
        return it == object.end() ? fallback : Number(*it, Join(field, key));
    }
    bool BoolOr(const json& object, const std::string& field, const char* key, bool fallback) const {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_boolean()) Fail(Join(field, key), "expected true or false, found " + TypeOf(*it));
        return it->get<bool>();
    }
    Vector2 Pair(const json& value, const std::string& field) const {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
            Fail(field, "expected an array of two numbers");
        return {Number(value[0], field), Number(value[1], field)};
    }
    Vector2 Position(const json& value, const std::string& field) const {
        const Vector2 at = Pair(value, field);
        const float extent = LevelBuilder::Limits().worldExtent;
        if (std::fabs(at.x) > extent || std::fabs(at.y) > extent)
            Fail(field, "outside the world (at most " + Plain(extent) + " from the centre)");
        return at;
    }
    // An array of at most `limit` elements.
    const json& List(const json& object, const std::string& field, const char* key, size_t limit) const {
        const json& list = Required(object, field, key);
        const std::string name = Join(field, key);
        if (!list.is_array() || list.empty()) Fail(name, "expected a non-empty array");
        if (list.size() > limit)
            Fail(name,
                 std::to_string(list.size()) + " entries, at most " + std::to_string(limit) + " allowed");
        return list;
    }

    static std::string Join(const std::string& field, const std::string& key) {
        return field.empty() ? key : field + "." + key;
    }
    static std::string Index(const std::string& field, size_t i) {
        return field + "[" + std::to_string(i) + "]";
    }

private:
    static std::string TypeOf(const json& value) { return value.type_name(); }
    std::string _file;
};

SocketSpec ParseSocket(const Reader& r, const json& value, const std::string& field) {
    if (!value.is_object()) r.Fail(field, "expected an object");
    r.OnlyKeys(value, field, {"position", "bolt", "padlock", "rewardLock", "rotate"});
    SocketSpec socket;
    socket.position = r.Position(r.Required(value, field, "position"), Reader::Join(field, "position"));
    socket.bolt = r.BoolOr(value, field, "bolt", false);
    socket.padlock = r.BoolOr(value, field, "padlock", false);
    socket.rewardLock = r.BoolOr(value, field, "rewardLock", false);
    if (auto it = value.find("rotate"); it != value.end()) {
        // true: the default speed; a number: degrees per second.
        if (it->is_boolean()) {
            socket.rotate = it->get<bool>();
        } else if (it->is_number()) {
            socket.rotate = true;
            socket.rotateSpeed = r.Number(*it, Reader::Join(field, "rotate"));
        } else {
            r.Fail(Reader::Join(field, "rotate"), "expected true, false or degrees per second");
        }
    }
    return socket;
}

bool Covers(const PlankSpec& plank, Vector2 point) {
    const float radians = -plank.rotation * Engine::Mathf::Deg2Rad;
    const Vector2 d = point - plank.position;
    const Vector2 local{d.x * std::cos(radians) - d.y * std::sin(radians),
                        d.x * std::sin(radians) + d.y * std::cos(radians)};
    constexpr float slack = 1e-4f;
    if (plank.shape == PlankSpec::Shape::Circle) return local.Magnitude() <= plank.size.x * 0.5f + slack;
    return std::fabs(local.x) <= plank.size.x * 0.5f + slack &&
           std::fabs(local.y) <= plank.size.y * 0.5f + slack;
}

PlankSpec ParsePlank(const Reader& r, const json& value, const std::string& field,
                     const std::vector<SocketSpec>& sockets) {
    if (!value.is_object()) r.Fail(field, "expected an object");
    r.OnlyKeys(value, field, {"shape", "size", "position", "rotation", "holes"});
    PlankSpec plank;
    if (auto it = value.find("shape"); it != value.end()) {
        if (*it == "box")
            plank.shape = PlankSpec::Shape::Box;
        else if (*it == "circle")
            plank.shape = PlankSpec::Shape::Circle;
        else
            r.Fail(Reader::Join(field, "shape"), "expected \"box\" or \"circle\"");
    }
    const std::string sizeField = Reader::Join(field, "size");
    plank.size = r.Pair(r.Required(value, field, "size"), sizeField);
    if (plank.size.x <= 0 || plank.size.y <= 0) r.Fail(sizeField, "width and height must be above 0");
    if (const float most = LevelBuilder::Limits().maxPlankSize; plank.size.x > most || plank.size.y > most)
        r.Fail(sizeField, "width and height must be at most " + Plain(most));
    if (plank.shape == PlankSpec::Shape::Circle && plank.size.x != plank.size.y)
        r.Fail(sizeField, "a circle's width and height are its diameter and must be equal");
    plank.position = r.Position(r.Required(value, field, "position"), Reader::Join(field, "position"));
    plank.rotation = r.NumberOr(value, field, "rotation", 0.0f);

    const std::string holesField = Reader::Join(field, "holes");
    const json& holes = r.Required(value, field, "holes");
    if (!holes.is_array()) r.Fail(holesField, "expected an array of socket indices");
    std::set<int> seen;
    for (size_t i = 0; i < holes.size(); ++i) {
        const std::string holeField = Reader::Index(holesField, i);
        if (!holes[i].is_number_integer()) r.Fail(holeField, "expected a socket index");
        const long long index = holes[i].get<long long>();
        if (index < 0 || index >= static_cast<long long>(sockets.size()))
            r.Fail(holeField, "socket " + std::to_string(index) + " does not exist (" +
                                  std::to_string(sockets.size()) + " sockets)");
        if (!seen.insert(static_cast<int>(index)).second)
            r.Fail(holeField, "socket " + std::to_string(index) + " is named twice");
        if (!Covers(plank, sockets[static_cast<size_t>(index)].position))
            r.Fail(holeField, "socket " + std::to_string(index) + " does not lie on the plank");
        plank.holes.push_back(static_cast<int>(index));
    }
    return plank;
}

LevelSpec ParseLevel(const Reader& r, const json& root, const std::string& id) {
    if (!root.is_object()) r.Fail("(root)", "expected an object");
    r.OnlyKeys(root, "", {"time", "alertTime", "disableTimer", "completeDelay", "sockets", "planks"});
    LevelSpec description;
    description.id = id;
    description.time = r.Number(r.Required(root, "", "time"), "time");
    if (description.time <= 0) r.Fail("time", "must be above 0 seconds");
    description.alertTime = r.NumberOr(root, "", "alertTime", description.alertTime);
    if (description.alertTime < 0) r.Fail("alertTime", "must not be negative");
    description.disableTimer = r.BoolOr(root, "", "disableTimer", false);
    description.completeDelay = r.NumberOr(root, "", "completeDelay", description.completeDelay);
    if (description.completeDelay < 0) r.Fail("completeDelay", "must not be negative");

    const json& sockets = r.List(root, "", "sockets", LevelBuilder::Limits().maxSockets);
    for (size_t i = 0; i < sockets.size(); ++i)
        description.sockets.push_back(ParseSocket(r, sockets[i], Reader::Index("sockets", i)));

    const json& planks = r.List(root, "", "planks", LevelBuilder::Limits().maxPlanks);
    for (size_t i = 0; i < planks.size(); ++i)
        description.planks.push_back(
            ParsePlank(r, planks[i], Reader::Index("planks", i), description.sockets));
    return description;
}

GameObject* Child(GameObject* parent, const std::string& name, Vector3 localPosition = {}) {
    GameObject* child = GameObject::Create(name);
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    child->GetTransform()->SetLocalPosition(localPosition);
    child->SetLayer(parent->GetLayer());
    return child;
}

Engine::SpriteRenderer* Sprite(GameObject* object, const char* name, Vector2 size, Engine::Color color,
                               int order) {
    auto* sprite = object->AddComponent<Engine::SpriteRenderer>();
    sprite->SetSpriteName(name);
    sprite->SetSize(size);
    sprite->SetColor(color);
    sprite->SetSortingOrder(order);
    return sprite;
}

Engine::CircleCollider2D* Circle(GameObject* object, float radius, bool trigger) {
    auto* circle = object->AddComponent<Engine::CircleCollider2D>();
    circle->SetRadius(radius);
    circle->SetIsTrigger(trigger);
    return circle;
}

Engine::ParticleSystem* Particles(GameObject* parent, const char* name, int count, float lifetime,
                                  float speed, float size, Engine::Color color) {
    auto* effect = Child(parent, name)->AddComponent<Engine::ParticleSystem>();
    effect->burstCount = count;
    effect->lifetime = lifetime;
    effect->duration = lifetime;
    effect->speed = speed;
    effect->startSize = size;
    effect->color = color;
    effect->sortingOrder = kBoltOrder + 2;
    return effect;
}

void BuildBolt(GameObject* root) {
    auto* bolt = root->AddComponent<Bolt>();
    GameObject* body = Child(root, "Body");
    GameObject* rod = Child(body, "Rod");
    bolt->_body = body->GetTransform();
    bolt->_rod = Sprite(rod, LevelBuilder::BoltRodSprite, {0.12f, 0.4f}, {0.6f, 0.6f, 0.65f}, kBoltOrder);
    GameObject* hat = Child(root, "Hat");
    bolt->_hat =
        Sprite(hat, LevelBuilder::BoltHatSprite, {0.36f, 0.36f}, {0.75f, 0.75f, 0.8f}, kBoltOrder + 1);
    bolt->_unscrewTargetHatRotation = {0, 0, 90};
    GameObject* highlightObject = Child(root, "Highlight");
    auto* highlight = root->AddComponent<BoltHighlight>();
    highlight->_highlight = Sprite(highlightObject, LevelBuilder::BoltHighlightSprite, {0.5f, 0.5f},
                                   {1, 0.9f, 0.2f, 0.8f}, kBoltOrder - 1);
    bolt->_boltHighlight = highlight;

    auto* vfx = root->AddComponent<BoltVFX>();
    vfx->_bolt = bolt;
    vfx->_outParticle = Particles(root, "Out Particle", 6, 0.3f, 1.2f, 0.08f, {0.55f, 0.5f, 0.45f, 0.9f});
    vfx->_inParticle = Particles(root, "In Particle", 6, 0.25f, 0.8f, 0.07f, {1, 0.95f, 0.7f, 0.9f});
    vfx->_poofParticle = Particles(root, "Poof Particle", 10, 0.45f, 2.0f, 0.16f, {1, 1, 1, 0.9f});
}

void BuildJoint(GameObject* root) {
    // A fixed body at the socket, hinged to one plank.
    auto* body = root->AddComponent<Engine::Rigidbody2D>();
    body->SetBodyType(Engine::RigidbodyType2D::Static);
    auto* hinge = root->AddComponent<Engine::HingeJoint2D>();
    hinge->SetEnabled(false);
    auto* joint = root->AddComponent<MyJoint>();
    joint->_joint = hinge;
}

void BuildHole(GameObject* root) {
    root->SetLayer(LevelBuilder::PlankLayer);
    Circle(root, LevelBuilder::HoleRadius, true);
    auto* hole = root->AddComponent<PlankHole>();
    hole->_holeSprite = Sprite(root, LevelBuilder::HoleSprite, {0.3f, 0.3f}, {0.2f, 0.15f, 0.1f}, 1);
    // Inside the hole's picture, whose rim covers the cut's edge.
    auto* mask = root->AddComponent<Engine::SpriteMask>();
    mask->SetSize({0.26f, 0.26f});
    // An empty range until its plank gives it one: without a range a mask cuts every sprite.
    mask->SetCustomRangeActive(true);
    mask->SetBackSortingOrder(0);
    mask->SetFrontSortingOrder(0);
    hole->_mask = mask;
}

void BuildSocket(const SocketSpec& description, GameObject* object) {
    object->SetLayer(LevelBuilder::SocketLayer);
    object->GetTransform()->SetLocalPosition(Vector3(description.position));
    Sprite(object, LevelBuilder::SocketSprite, {0.45f, 0.45f}, {0.3f, 0.3f, 0.3f}, kSocketOrder);
    auto* pin = Circle(object, LevelBuilder::SocketPinRadius, true);

    GameObject* area = Child(object, "Area");
    Circle(area, LevelBuilder::SocketAreaRadius, true);
    auto* checker = area->AddComponent<PhysicalInteractEvents::PhysicalInteractChecker2D>();
    checker->_interactType = PhysicalInteractEvents::InteractType::TriggerEnter |
                             PhysicalInteractEvents::InteractType::TriggerExit;

    GameObject* zoneObject = Child(object, "ClickZone");
    Circle(zoneObject, LevelBuilder::ClickZoneRadius, true);
    auto* zone = zoneObject->AddComponent<SocketClickZone>();

    auto* socket = object->AddComponent<Socket>();
    socket->_checker = checker;
    socket->_collider2D = pin;
    socket->_clickZone = zone;
    socket->_myJoint = Engine::Templates::Load<MyJoint>(LevelBuilder::JointTemplate);
    socket->_boltPrefab = Engine::Templates::Load<Bolt>(LevelBuilder::BoltTemplate);
    socket->_haveBolt = description.bolt;
    socket->_padlocked = description.padlock;
    socket->_rewardLock = description.rewardLock;
    socket->_rotate = description.rotate;
    socket->_rotateSpeed = description.rotateSpeed;
}

void BuildPlank(const PlankSpec& description, const LevelSpec& level, GameObject* object) {
    object->SetLayer(LevelBuilder::PlankLayer);
    auto* transform = object->GetTransform();
    transform->SetLocalPosition(Vector3(description.position));
    transform->SetLocalEulerAngles({0, 0, description.rotation});

    auto* body = object->AddComponent<Engine::Rigidbody2D>();
    const bool round = description.shape == PlankSpec::Shape::Circle;
    auto* sprite = Sprite(object, round ? LevelBuilder::CirclePlankSprite : LevelBuilder::PlankSprite,
                          description.size, {0.8f, 0.6f, 0.35f}, 0);
    Engine::BoxCollider2D* box = nullptr;
    Engine::Collider2D* collider = nullptr;
    if (description.shape == PlankSpec::Shape::Circle) {
        collider = Circle(object, description.size.x * 0.5f, false);
    } else {
        box = object->AddComponent<Engine::BoxCollider2D>();
        box->SetSize(description.size);
        collider = box;
    }

    GameObject* outlineObject = Child(object, "Outline");
    auto* outline = outlineObject->AddComponent<PlankOutline>();
    outline->_outline = Sprite(
        outlineObject, round ? LevelBuilder::CirclePlankOutlineSprite : LevelBuilder::PlankOutlineSprite,
        description.size, {1, 1, 1}, 1);

    // The fade of a dissolve is the picture's opacity.
    sprite->GetMaterial().DeclareFloat(PlankDissolver::DissolveAmount, 1.0f);
    sprite->GetMaterial().SetOpacityProperty(PlankDissolver::DissolveAmount);
    auto* dissolver = object->AddComponent<PlankDissolver>();
    dissolver->_spriteRenderer = sprite;

    auto* plank = object->AddComponent<Plank>();
    plank->_rigidbody2D = body;
    plank->_spriteRenderer = sprite;
    plank->_plankDissolver = dissolver;
    plank->_plankOutline = outline;
    plank->_colliders2D.emplace_back(collider);
    plank->_holeAdditor._maskedHolePrefab = Engine::Templates::Load<PlankHole>(LevelBuilder::HoleTemplate);

    auto* checker = object->AddComponent<PhysicalInteractEvents::PhysicalInteractChecker2D>();
    checker->_interactType = PhysicalInteractEvents::InteractType::CollisionEnter;
    auto* hit = object->AddComponent<PlankCollisionCallback>();
    hit->_checker = checker;

    for (size_t k = 0; k < description.holes.size(); ++k) {
        const Vector2 at = level.sockets[static_cast<size_t>(description.holes[k])].position;
        GameObject* holeObject = Child(object, "Hole " + std::to_string(k));
        holeObject->GetTransform()->SetPosition(Vector3(at));
        BuildHole(holeObject);
        holeObject->GetComponent<PlankHole>()->_plank = plank;
    }

    auto* settings = object->AddComponent<BasePlankSettings>();
    settings->_size = description.size;
    settings->_spriteRenderer = sprite;
    settings->_boxCollider2D = box;
    settings->_plankOutline = outline;
    settings->SetupCustomPlank();
}

} // namespace

std::optional<LevelSpec> LevelBuilder::Parse(const json& root, const std::string& id, std::string* error) {
    try {
        return ParseLevel(Reader(FilePath(id) + ".json"), root, id);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

LevelLimits& LevelBuilder::Limits() {
    static LevelLimits limits;
    static const bool registered = (Engine::RegisterStaticReset([] { limits = LevelLimits(); }), true);
    (void)registered;
    return limits;
}

void LevelBuilder::RegisterPieceTemplates() {
    if (!Engine::Templates::Has(BoltTemplate)) Engine::Templates::Register(BoltTemplate, BuildBolt);
    if (!Engine::Templates::Has(JointTemplate)) Engine::Templates::Register(JointTemplate, BuildJoint);
    if (!Engine::Templates::Has(HoleTemplate)) Engine::Templates::Register(HoleTemplate, BuildHole);
}

void LevelBuilder::Build(const LevelSpec& description, GameObject* root) {
    RegisterPieceTemplates();
    Engine::Physics2D::IgnoreLayerCollision(PlankLayer, PlankLayer, true);

    auto* level = root->AddComponent<Level>();
    auto* timer = root->AddComponent<LevelTimer>();
    timer->SetMaxTime(description.time);
    timer->_alertTime = description.alertTime;
    timer->_disableTimer = description.disableTimer;
    level->_levelId = description.id;
    level->_timer = timer;
    level->_completeLevelDelay = description.completeDelay;

    GameObject* socketsObject = Child(root, "Sockets");
    level->_socketHolder = socketsObject->AddComponent<SocketHolder>();
    for (size_t i = 0; i < description.sockets.size(); ++i)
        BuildSocket(description.sockets[i], Child(socketsObject, "Socket " + std::to_string(i)));

    GameObject* planksObject = Child(root, "Planks");
    level->_plankHolder = planksObject->AddComponent<PlankHolder>();
    for (size_t i = 0; i < description.planks.size(); ++i)
        BuildPlank(description.planks[i], description, Child(planksObject, "Plank " + std::to_string(i)));

    auto* boosters = Child(root, "Boosters")->AddComponent<BoosterHandler>();
    boosters->_level = level;
    for (auto kind : {RewardType::RemoveBolt, RewardType::FreezeTime, RewardType::RemovePlank,
                      RewardType::RestartLevel, RewardType::Hammer})
        boosters->_boosterEnablingMap.insert_or_assign(kind, true);
}

GameObject* LevelBuilder::Load(const std::string& id) {
    const std::string name = TemplateName(id);
    if (Engine::Templates::Has(name)) return Engine::Templates::Get(name);
    const std::string file = FilePath(id) + ".json";
    if (id.empty() || id.find('/') != std::string::npos || id.find('\\') != std::string::npos) {
        Engine::Debug::LogError("Level file '" + file + "': not a level id");
        return nullptr;
    }
    std::optional<std::string> text = Engine::Resources::LoadText(FilePath(id) + ".json");
    if (!text) {
        Engine::Debug::LogError("Level file '" + file + "': missing");
        return nullptr;
    }
    std::string why;
    std::optional<json> root = Engine::ParseJsonText(*text, why);
    if (!root) {
        Engine::Debug::LogError("Level file '" + file + "': not valid JSON: " + why);
        return nullptr;
    }
    std::string error;
    std::optional<LevelSpec> description = Parse(*root, id, &error);
    if (!description) {
        Engine::Debug::LogError(error);
        return nullptr;
    }
    Engine::Templates::Register(
        name, [description = *description](GameObject* levelRoot) { Build(description, levelRoot); });
    return Engine::Templates::Get(name);
}

} // namespace Gameplay
