/*
 * Turns a level's JSON text into checked descriptions, and those into a tree of game objects. Load
 * is the way in: it reads the file, has ParseText and Parse check it, and registers a template
 * whose builder calls Build with a copy of the description. Later parts of a file refer to sockets
 * and planks by index, so these are parsed and built first. A broken rule is thrown as FormatError
 * and becomes an error text in Parse. Build uses the indices without testing them again. Bolts,
 * joints and holes are templates that have to be registered before sockets and planks are built.
 */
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
#include "Engine/PointEffector2D.h"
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
#include "puzzle/items/Chain.h"
#include "puzzle/items/ChainElement.h"
#include "puzzle/items/Key.h"
#include "puzzle/items/KeyVFX.h"
#include "puzzle/items/KeyView.h"
#include "puzzle/items/Magnet.h"
#include "puzzle/items/MagnetVFX.h"
#include "puzzle/items/MyJoint.h"
#include "puzzle/items/OutlineSprite.h"
#include "puzzle/items/Plank.h"
#include "puzzle/items/PlankCollisionCallback.h"
#include "puzzle/items/PlankDissolver.h"
#include "puzzle/items/PlankHole.h"
#include "puzzle/items/PlankOutline.h"
#include "puzzle/items/PowerSocket.h"
#include "puzzle/items/PowerSocketTutorialPopup.h"
#include "puzzle/items/PowerSocketView.h"
#include "puzzle/items/RewardLock.h"
#include "puzzle/items/RewardLockView.h"
#include "puzzle/items/Socket.h"
#include "puzzle/items/SocketClickZone.h"
#include "puzzle/level/Level.h"
#include "puzzle/level/LevelTimer.h"
#include "puzzle/physics/PhysicalInteractChecker2D.h"
#include "puzzle/tutorials/PinTutorial.h"

namespace Gameplay {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Infrastructure::RewardType;
using nlohmann::json;

namespace {

// Drawing orders: planks take 0 .. 2n (sprite, then outline and holes); bolts draw over all of them.
constexpr int kSocketOrder = -1;
// With orders up to 2n for the planks, 400 of them reach 800, still under the chains at 990 and
// the bolt highlight at 999.
constexpr int kBoltOrder = 1000;
// Chains hang over the planks; locks, icons and keys show over the bolts.
constexpr int kChainOrder = kBoltOrder - 10;
// 1003: above a bolt's hat at 1001 and its particles at 1002, and below the keys at 1005.
constexpr int kLockOrder = kBoltOrder + 3;
constexpr int kKeyOrder = kBoltOrder + 5;
// Board fittings under the planks, beside the sockets.
constexpr int kFittingOrder = -2;
// Links are light, so that a chain pulls little on its planks: twenty of them weigh 1 together.
constexpr float kChainLinkMass = 0.05f;

// A limit as the format's own text writes numbers.
std::string Plain(float value) {
    // The classic locale keeps the decimal point a dot and adds no thousands marks, whatever
    // locale the program runs in; 50.0f comes out as 50.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

// Carries a finished message from any depth of parsing up to Parse, which hands it to the caller
// as text.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one level file; every failure names the field it is about.
class Reader {
public:
    // The name is used for messages alone; the reader opens nothing.
    explicit Reader(std::string file) : _file(std::move(file)) {}

    // Does not return, which lets the checks below use an iterator or index right after the test
    // without a return of their own.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw FormatError("Level file '" + _file + "': " + field + ": " + problem);
    }

    // Refuses names outside the list, so a misspelt optional field such as padlok is an error
    // instead of quietly taking its default.
    void OnlyKeys(const json& object, const std::string& field,
                  std::initializer_list<const char*> keys) const {
        for (const auto& [key, value] : object.items()) {
            bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
            if (!known) Fail(Join(field, key), "unknown field");
        }
    }

    // Gives a reference into the parsed tree, so the result is good only as long as that tree
    // lives.
    const json& Required(const json& object, const std::string& field, const char* key) const {
        auto it = object.find(key);
        if (it == object.end()) Fail(Join(field, key), "missing");
        return *it;
    }

    float Number(const json& value, const std::string& field) const {
        if (!value.is_number()) Fail(field, "expected a number, found " + TypeOf(value));
        // 1e39 reads as infinity in a float; Box2D asserts on anything not finite.
        const double number = value.get<double>();
        // Tested as a double, before the narrowing cast: converting a value beyond float's range
        // to a float is undefined.
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
            Fail(field, "expected a finite number");
        return static_cast<float>(number);
    }
    // An absent field gives the fallback, but a present one of the wrong type still fails: null
    // does not count as absent.
    float NumberOr(const json& object, const std::string& field, const char* key, float fallback) const {
        auto it = object.find(key);
        return it == object.end() ? fallback : Number(*it, Join(field, key));
    }
    // Takes true and false alone; 0, 1 or a quoted word fail.
    bool BoolOr(const json& object, const std::string& field, const char* key, bool fallback) const {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_boolean()) Fail(Join(field, key), "expected true or false, found " + TypeOf(*it));
        return it->get<bool>();
    }
    Vector2 Pair(const json& value, const std::string& field) const {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
            Fail(field, "expected an array of two numbers");
        // Both are known to be numbers here; Number adds the finite check, and its message names
        // the pair rather than the element.
        return {Number(value[0], field), Number(value[1], field)};
    }
    // Each axis is checked on its own, so the world is a square, and its edge counts as inside.
    // With an extent of 20, (20, -20) passes and (20.5, 0) fails.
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
        // The field has to be there and hold at least one element; OptionalList is the one that
        // lets a list be absent or empty.
        if (!list.is_array() || list.empty()) Fail(name, "expected a non-empty array");
        if (list.size() > limit)
            Fail(name,
                 std::to_string(list.size()) + " entries, at most " + std::to_string(limit) + " allowed");
        return list;
    }

    // An optional array of at most `limit` elements; null when absent.
    const json* OptionalList(const json& object, const std::string& field, const char* key,
                             size_t limit) const {
        auto it = object.find(key);
        // Absent gives null, while an empty array gives a pointer to it, so callers test the
        // pointer and then simply loop.
        if (it == object.end()) return nullptr;
        const std::string name = Join(field, key);
        if (!it->is_array()) Fail(name, "expected an array");
        if (it->size() > limit)
            Fail(name,
                 std::to_string(it->size()) + " entries, at most " + std::to_string(limit) + " allowed");
        return &*it;
    }
    // A total over the level of things called `what`.
    void AtMost(const std::string& field, size_t total, size_t limit, const std::string& what) const {
        // The caller adds up the total over several lists, since a limit per list does not hold
        // the sum: 10 planks with 8 holes are 80 holes in all.
        if (total > limit)
            Fail(field, std::to_string(total) + " " + what + " in all, at most " + std::to_string(limit) +
                            " allowed");
    }
    // An index into a list of `count` things called `what`.
    int IndexInto(const json& value, const std::string& field, size_t count, const std::string& what) const {
        // Whole numbers only: the JSON library reads 2.0 as a float, so it fails here although its
        // value is whole.
        if (!value.is_number_integer()) Fail(field, "expected " + what + " index");
        // Read as 64 bits, so that a huge index fails the range test: 4294967296 cut down to a
        // 32-bit int would pass as 0.
        const long long index = value.get<long long>();
        if (index < 0 || index >= static_cast<long long>(count))
            Fail(field, what + " " + std::to_string(index) + " does not exist (" + std::to_string(count) +
                            " " + what + "s)");
        return static_cast<int>(index);
    }
    // A width and height, both above 0 and at most the plank size limit.
    Vector2 Size(const json& value, const std::string& field) const {
        const Vector2 size = Pair(value, field);
        const float most = LevelBuilder::Limits().maxPlankSize;
        // A side of 0 fails, and a side of exactly the limit passes.
        if (size.x <= 0 || size.y <= 0) Fail(field, "width and height must be above 0");
        if (size.x > most || size.y > most) Fail(field, "width and height must be at most " + Plain(most));
        return size;
    }

    // At the root the field is empty and the key stands alone, so time stays time, while planks[1]
    // and size give planks[1].size.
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

// Finds the first key named twice in one object at any depth, and the field it names.
class DuplicateKeyFinder : public nlohmann::json_sax<json> {
public:
    // Empty unless a repeated name stopped the reading; then it holds that name's full path.
    const std::optional<std::string>& Found() const { return _found; }

    // A plain value is one finished element. The value handlers after this one do the same,
    // whatever the type, since only positions matter here.
    bool null() override { return Element(); }
    bool boolean(bool) override { return Element(); }
    bool number_integer(number_integer_t) override { return Element(); }
    bool number_unsigned(number_unsigned_t) override { return Element(); }
    bool number_float(number_float_t, const string_t&) override { return Element(); }
    bool string(string_t&) override { return Element(); }
    bool binary(binary_t&) override { return Element(); }
    bool start_object(std::size_t) override {
        // A fresh entry has no names yet and is not marked as an array, so Element does not count
        // in it.
        _open.push_back({});
        return true;
    }
    bool start_array(std::size_t) override {
        Open open;
        open.array = true;
        _open.push_back(std::move(open));
        return true;
    }
    // Called for each name before its value. The set of names belongs to the innermost open
    // object, so the same name in a sibling or nested object is no repeat.
    bool key(string_t& name) override {
        Open& object = _open.back();
        if (!object.keys.insert(name).second) {
            std::string field;
            // Builds the path from the outside in and leaves out the innermost object, whose name
            // is added last. When size is repeated in the second plank, the steps are planks,
            // planks[1] and planks[1].size.
            for (size_t i = 0; i + 1 < _open.size(); ++i)
                field =
                    _open[i].array ? Reader::Index(field, _open[i].index) : Reader::Join(field, _open[i].key);
            _found = Reader::Join(field, name);
            // False stops the parser, so the first repeat is the one reported.
            return false;
        }
        // Kept for the path of a repeat found deeper down, inside this name's value.
        object.key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Stops the reading without throwing and leaves Found empty; ParseText has parsed the same
        // text before this and reports bad syntax from there.
        return false;
    }

private:
    // An object or array being read, and where in it the reader is.
    struct Open {
        bool array = false;
        std::set<std::string> keys;
        std::string key;
        // Elements finished so far, which is also the index of the one being read.
        size_t index = 0;
    };
    // Counts a finished element if the innermost open entry is an array. Inside an object, or once
    // the root has closed and the stack is empty, there is nothing to count.
    bool Element() {
        if (!_open.empty() && _open.back().array) ++_open.back().index;
        return true;
    }
    bool Close() {
        // Popped first, so that the closed object or array counts as an element of whatever holds
        // it and not of itself.
        _open.pop_back();
        return Element();
    }
    std::vector<Open> _open;
    std::optional<std::string> _found;
};

// Reads one socket. The position is the one required field; the switches are off unless the file
// turns them on.
SocketSpec ParseSocket(const Reader& r, const json& value, const std::string& field) {
    if (!value.is_object()) r.Fail(field, "expected an object");
    r.OnlyKeys(value, field, {"position", "bolt", "padlock", "rewardLock", "rotate"});
    SocketSpec socket;
    socket.position = r.Position(r.Required(value, field, "position"), Reader::Join(field, "position"));
    socket.bolt = r.BoolOr(value, field, "bolt", false);
    socket.padlock = r.BoolOr(value, field, "padlock", false);
    socket.rewardLock = r.BoolOr(value, field, "rewardLock", false);
    // A number turns rotation on by itself, 0 included: 45 sets rotate and a speed of 45. With
    // true or false the speed keeps the spec's default.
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

// Turns the point back by the plank's rotation, so that the test runs along the plank's own sides.
// A 4 by 1 box at the origin turned by 90 degrees covers (0, 1.5): the point becomes (1.5, 0),
// within 2 and 0.5.
bool Covers(const PlankSpec& plank, Vector2 point) {
    const float radians = -plank.rotation * Engine::Mathf::Deg2Rad;
    const Vector2 d = point - plank.position;
    const Vector2 local{d.x * std::cos(radians) - d.y * std::sin(radians),
                        d.x * std::sin(radians) + d.y * std::cos(radians)};
    // Rounding in the turn can push a point on the rim just outside; this much is let through.
    constexpr float slack = 1e-4f;
    // A circle's size.x is its diameter, which ParsePlank has checked to be equal to size.y.
    if (plank.shape == PlankSpec::Shape::Circle) return local.Magnitude() <= plank.size.x * 0.5f + slack;
    return std::fabs(local.x) <= plank.size.x * 0.5f + slack &&
           std::fabs(local.y) <= plank.size.y * 0.5f + slack;
}

// Needs the sockets parsed first, because holes name them by index and have to lie on the plank.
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
    // An exact comparison works here, since the same number in the file gives the same float on
    // both sides.
    if (plank.shape == PlankSpec::Shape::Circle && plank.size.x != plank.size.y)
        r.Fail(sizeField, "a circle's width and height are its diameter and must be equal");
    // Position, rotation, shape and size all have to be known before the holes are read, as Covers
    // works from them.
    plank.position = r.Position(r.Required(value, field, "position"), Reader::Join(field, "position"));
    plank.rotation = r.NumberOr(value, field, "rotation", 0.0f);

    const std::string holesField = Reader::Join(field, "holes");
    const json& holes = r.Required(value, field, "holes");
    // An empty array passes, so a plank may have no holes, but the field itself has to be written.
    if (!holes.is_array()) r.Fail(holesField, "expected an array of socket indices");
    // Belongs to this plank alone: several planks may have a hole at one socket, but one plank may
    // not have two there.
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
        // The socket's centre is what counts, not the width of the hole around it.
        if (!Covers(plank, sockets[static_cast<size_t>(index)].position))
            r.Fail(holeField, "socket " + std::to_string(index) + " does not lie on the plank");
        plank.holes.push_back(static_cast<int>(index));
    }
    return plank;
}

// Does the work of IndexInto for sockets but starts from the object and key, so that a missing
// field is reported as well.
int SocketIndex(const Reader& r, const json& object, const std::string& field, const char* key,
                const std::vector<SocketSpec>& sockets) {
    const std::string name = Reader::Join(field, key);
    const json& value = r.Required(object, field, key);
    if (!value.is_number_integer()) r.Fail(name, "expected a socket index");
    const long long index = value.get<long long>();
    if (index < 0 || index >= static_cast<long long>(sockets.size()))
        r.Fail(name, "socket " + std::to_string(index) + " does not exist (" +
                         std::to_string(sockets.size()) + " sockets)");
    return static_cast<int>(index);
}

PinTutorialSpec ParsePinTutorial(const Reader& r, const json& value, const std::vector<SocketSpec>& sockets) {
    const std::string field = "pinTutorial";
    if (!value.is_object()) r.Fail(field, "expected an object");
    r.OnlyKeys(value, field, {"bolt", "socket"});
    PinTutorialSpec tutorial;
    tutorial.bolt = SocketIndex(r, value, field, "bolt", sockets);
    // The bolt is named through the socket that holds it, so that socket has to start with one.
    if (!sockets[static_cast<size_t>(tutorial.bolt)].bolt)
        r.Fail(Reader::Join(field, "bolt"), "socket " + std::to_string(tutorial.bolt) + " has no bolt");
    tutorial.socket = SocketIndex(r, value, field, "socket", sockets);
    const SocketSpec& target = sockets[static_cast<size_t>(tutorial.socket)];
    // This also refuses one socket given for both fields: the bolt's socket holds a bolt and is
    // therefore not free.
    if (target.bolt || target.padlock || target.rewardLock)
        r.Fail(Reader::Join(field, "socket"), "socket " + std::to_string(tutorial.socket) + " is not free");
    return tutorial;
}

// Longer chains would be hundreds of links.
constexpr float kMaxChainLength = 50.0f;

// chainOfPlank has one entry per plank, the index of the chain holding it or -1. It is read here
// and written by ParseLevel once the chain has passed.
ChainSpec ParseChain(const Reader& r, const json& value, const std::string& field, const LevelSpec& level,
                     std::vector<int>& chainOfPlank) {
    if (!value.is_object()) r.Fail(field, "expected an object");
    r.OnlyKeys(value, field, {"planks", "end"});
    ChainSpec chain;
    const std::string planksField = Reader::Join(field, "planks");
    const json& planks = r.Required(value, field, "planks");
    if (!planks.is_array() || planks.empty() || planks.size() > 2)
        r.Fail(planksField, "expected one or two plank indices");
    for (size_t i = 0; i < planks.size(); ++i) {
        const std::string plankField = Reader::Index(planksField, i);
        const int plank = r.IndexInto(planks[i], plankField, level.planks.size(), "plank");
        // The planks of this chain are not marked in chainOfPlank yet, so naming one plank twice
        // has to be caught here.
        if (!chain.planks.empty() && chain.planks.front() == plank)
            r.Fail(plankField, "plank " + std::to_string(plank) + " is named twice");
        if (chainOfPlank[static_cast<size_t>(plank)] >= 0)
            r.Fail(plankField, "plank " + std::to_string(plank) + " is held by chain " +
                                   std::to_string(chainOfPlank[static_cast<size_t>(plank)]) + " already");
        chain.planks.push_back(plank);
    }
    // A chain starts at its first plank's centre and runs to the second plank's centre or, with
    // one plank, to the free point in end.
    const Vector2 start = level.planks[static_cast<size_t>(chain.planks.front())].position;
    if (chain.planks.size() == 1) {
        chain.end = r.Position(r.Required(value, field, "end"), Reader::Join(field, "end"));
    } else {
        // Refused rather than ignored, because the second plank decides where the chain ends.
        if (value.contains("end"))
            r.Fail(Reader::Join(field, "end"), "a chain between two planks has no free end");
        chain.end = level.planks[static_cast<size_t>(chain.planks.back())].position;
    }
    const float length = (chain.end - start).Magnitude();
    // Two planks with the same centre give a length of 0 and fail here, which keeps BuildChain
    // from laying links of no length.
    if (length < LevelBuilder::ChainLinkLength)
        r.Fail(field, "shorter than one link (" + Plain(LevelBuilder::ChainLinkLength) + ")");
    if (length > kMaxChainLength) r.Fail(field, "longer than " + Plain(kMaxChainLength));
    return chain;
}

// keyed collects the sockets that already have a key, across the calls for one level, so that a
// padlock gets one key at most.
KeySpec ParseKey(const Reader& r, const json& value, const std::string& field, const LevelSpec& level,
                 std::set<int>& keyed) {
    if (!value.is_object()) r.Fail(field, "expected an object");
    r.OnlyKeys(value, field, {"position", "socket", "area"});
    KeySpec key;
    key.position = r.Position(r.Required(value, field, "position"), Reader::Join(field, "position"));
    const std::string socketField = Reader::Join(field, "socket");
    key.socket = r.IndexInto(r.Required(value, field, "socket"), socketField, level.sockets.size(), "socket");
    // The padlock comes from the socket's own flag; naming the socket in a key does not add one.
    if (!level.sockets[static_cast<size_t>(key.socket)].padlock)
        r.Fail(socketField, "socket " + std::to_string(key.socket) + " has no padlock");
    if (!keyed.insert(key.socket).second)
        r.Fail(socketField, "socket " + std::to_string(key.socket) + " has a key already");
    // Left out, the area keeps the spec's default; given, it has to stay within the same bounds as
    // a plank's size.
    if (auto it = value.find("area"); it != value.end()) key.area = r.Size(*it, Reader::Join(field, "area"));
    return key;
}

// Reads one power socket with its sockets, which are required, and its magnets, which are not. The
// sockets have to be in level already, since they are named by index.
PowerSocketSpec ParsePowerSocket(const Reader& r, const json& value, const std::string& field,
                                 const LevelSpec& level) {
    if (!value.is_object()) r.Fail(field, "expected an object");
    r.OnlyKeys(value, field, {"position", "sockets", "magnets"});
    PowerSocketSpec power;
    power.position = r.Position(r.Required(value, field, "position"), Reader::Join(field, "position"));
    const std::string socketsField = Reader::Join(field, "sockets");
    const json& sockets = r.List(value, field, "sockets", LevelBuilder::Limits().maxSockets);
    // Starts empty for each power socket, so two of them may share a socket while one may not name
    // it twice.
    std::set<int> seen;
    for (size_t i = 0; i < sockets.size(); ++i) {
        const std::string socketField = Reader::Index(socketsField, i);
        const int socket = r.IndexInto(sockets[i], socketField, level.sockets.size(), "socket");
        if (!seen.insert(socket).second)
            r.Fail(socketField, "socket " + std::to_string(socket) + " is named twice");
        power.sockets.push_back(socket);
    }
    if (const json* magnets = r.OptionalList(value, field, "magnets", LevelBuilder::Limits().maxSockets)) {
        for (size_t i = 0; i < magnets->size(); ++i) {
            const std::string magnetField = Reader::Index(Reader::Join(field, "magnets"), i);
            const json& m = (*magnets)[i];
            if (!m.is_object()) r.Fail(magnetField, "expected an object");
            r.OnlyKeys(m, magnetField, {"position", "radius", "force"});
            // Starts with the spec's defaults, which NumberOr is then given as the fallback for
            // radius and force.
            MagnetSpec magnet;
            magnet.position =
                r.Position(r.Required(m, magnetField, "position"), Reader::Join(magnetField, "position"));
            magnet.radius = r.NumberOr(m, magnetField, "radius", magnet.radius);
            if (magnet.radius <= 0 || magnet.radius > LevelBuilder::Limits().maxPlankSize)
                r.Fail(Reader::Join(magnetField, "radius"),
                       "must be above 0 and at most " + Plain(LevelBuilder::Limits().maxPlankSize));
            // Either sign passes, and so does 0; the one condition on force is that it is finite.
            magnet.force = r.NumberOr(m, magnetField, "force", magnet.force);
            power.magnets.push_back(magnet);
        }
    }
    return power;
}

// Reads the parts in the order their references need: sockets, then planks with holes, then
// whatever names either. The first problem ends the reading, so a file with two gets a message
// about one of them.
LevelSpec ParseLevel(const Reader& r, const json& root, const std::string& id) {
    if (!root.is_object()) r.Fail("(root)", "expected an object");
    r.OnlyKeys(root, "",
               {"time", "alertTime", "disableTimer", "completeDelay", "sockets", "planks", "chains", "keys",
                "powerSockets", "pinTutorial", "boosterTutorial"});
    LevelSpec description;
    description.id = id;
    description.time = r.Number(r.Required(root, "", "time"), "time");
    if (description.time <= 0) r.Fail("time", "must be above 0 seconds");
    // The default comes from the spec itself, so it is written in one place; completeDelay below
    // works the same way.
    description.alertTime = r.NumberOr(root, "", "alertTime", description.alertTime);
    if (description.alertTime < 0) r.Fail("alertTime", "must not be negative");
    description.disableTimer = r.BoolOr(root, "", "disableTimer", false);
    description.completeDelay = r.NumberOr(root, "", "completeDelay", description.completeDelay);
    if (description.completeDelay < 0) r.Fail("completeDelay", "must not be negative");

    const json& sockets = r.List(root, "", "sockets", LevelBuilder::Limits().maxSockets);
    for (size_t i = 0; i < sockets.size(); ++i)
        description.sockets.push_back(ParseSocket(r, sockets[i], Reader::Index("sockets", i)));

    const LevelLimits& limits = LevelBuilder::Limits();
    const json& planks = r.List(root, "", "planks", limits.maxPlanks);
    size_t holes = 0;
    for (size_t i = 0; i < planks.size(); ++i) {
        description.planks.push_back(
            ParsePlank(r, planks[i], Reader::Index("planks", i), description.sockets));
        holes += description.planks.back().holes.size();
    }
    // Checked after the loop, because each plank can be fine by itself while the sum is too high.
    r.AtMost("planks", holes, limits.maxHoles, "holes");
    if (auto it = root.find("pinTutorial"); it != root.end())
        description.pinTutorial = ParsePinTutorial(r, *it, description.sockets);
    description.boosterTutorial = r.BoolOr(root, "", "boosterTutorial", false);

    // links counts the bodies and chainHinges the joints. A chain of five links between two planks
    // adds 5 and 6, since its last link is hinged to the second plank as well; with a free end it
    // adds 5 and 5.
    size_t links = 0;
    size_t chainHinges = 0;
    if (const json* chains = r.OptionalList(root, "", "chains", limits.maxPlanks)) {
        // No plank is held yet; ParseChain reads any value from 0 up as taken.
        std::vector<int> chainOfPlank(description.planks.size(), -1);
        for (size_t i = 0; i < chains->size(); ++i) {
            description.chains.push_back(
                ParseChain(r, (*chains)[i], Reader::Index("chains", i), description, chainOfPlank));
            const ChainSpec& chain = description.chains.back();
            // Marked after the chain has passed, so that a later chain naming one of these planks
            // is refused with this chain's number.
            for (int plank : chain.planks)
                chainOfPlank[static_cast<size_t>(plank)] = static_cast<int>(i);
            const Vector2 start = description.planks[static_cast<size_t>(chain.planks.front())].position;
            // BuildChain gets its count from the same function, so the limits are tested against
            // the number of links that will be made.
            const auto count =
                static_cast<size_t>(LevelBuilder::ChainLinkCount((chain.end - start).Magnitude()));
            links += count;
            chainHinges += count + (chain.planks.size() > 1 ? 1 : 0);
        }
    }
    r.AtMost("chains", links, limits.maxChainLinks, "chain links");
    // Runs with or without chains: holes count as joints, so planks alone can go over this limit.
    r.AtMost("(root)", holes + chainHinges, limits.maxJoints,
             "joints (one per hole, one per chain link, one per chain's second plank)");
    if (const json* keys = r.OptionalList(root, "", "keys", limits.maxSockets)) {
        std::set<int> keyed;
        for (size_t i = 0; i < keys->size(); ++i)
            description.keys.push_back(ParseKey(r, (*keys)[i], Reader::Index("keys", i), description, keyed));
    }
    if (const json* powers = r.OptionalList(root, "", "powerSockets", limits.maxSockets)) {
        size_t magnets = 0;
        for (size_t i = 0; i < powers->size(); ++i) {
            description.powerSockets.push_back(
                ParsePowerSocket(r, (*powers)[i], Reader::Index("powerSockets", i), description));
            magnets += description.powerSockets.back().magnets.size();
        }
        r.AtMost("powerSockets", magnets, limits.maxMagnets, "magnets");
    }
    return description;
}

// Makes a child at a local position and gives it the layer its parent has at that moment. A
// parent's layer therefore has to be set before its children are made, which is why the socket,
// plank, chain and key builders begin with SetLayer.
GameObject* Child(GameObject* parent, const std::string& name, Vector3 localPosition = {}) {
    GameObject* child = GameObject::Create(name);
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    child->GetTransform()->SetLocalPosition(localPosition);
    child->SetLayer(parent->GetLayer());
    return child;
}

// Adds a renderer and returns it, so that the caller can hand it to the component that works with
// it. A higher order shows over a lower one.
Engine::SpriteRenderer* Sprite(GameObject* object, const char* name, Vector2 size, Engine::Color color,
                               int order) {
    auto* sprite = object->AddComponent<Engine::SpriteRenderer>();
    sprite->SetSpriteName(name);
    sprite->SetSize(size);
    sprite->SetColor(color);
    sprite->SetSortingOrder(order);
    return sprite;
}

// The round plank is the one caller that passes false for trigger; the others want overlaps
// noticed without solid contact.
Engine::CircleCollider2D* Circle(GameObject* object, float radius, bool trigger) {
    auto* circle = object->AddComponent<Engine::CircleCollider2D>();
    circle->SetRadius(radius);
    circle->SetIsTrigger(trigger);
    return circle;
}

// Sets up a burst on a child of its own, with the duration equal to the particles' lifetime. Order
// 1002 shows it over a bolt's hat at 1001 and under the locks at 1003.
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

// Builder of the bolt template, which sockets are given as _boltPrefab. The rod hangs under Body
// and the hat beside it, so each can be moved without the other. Drawn from the back: highlight
// 999, rod 1000, hat 1001.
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
    // Static, so that a hinged plank swings about a point that does not move.
    body->SetBodyType(Engine::RigidbodyType2D::Static);
    auto* hinge = root->AddComponent<Engine::HingeJoint2D>();
    // Off in the template, so a fresh copy holds nothing until its hinge is enabled.
    hinge->SetEnabled(false);
    auto* joint = root->AddComponent<MyJoint>();
    joint->_joint = hinge;
}

// Serves twice: as the builder of the hole template and, called directly by BuildPlank, for the
// holes in the file. BuildPlank sets _plank afterwards; the template leaves it unset.
void BuildHole(GameObject* root) {
    root->SetLayer(LevelBuilder::PlankLayer);
    // A trigger, so the hole adds no solid shape of its own to the plank.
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

// Builds a socket with three trigger circles: the pin on the object itself, the area and the click
// zone on children. Each has its own radius and component, so overlaps with the area and clicks in
// the zone are handled apart from the pin.
void BuildSocket(const SocketSpec& description, GameObject* object) {
    object->SetLayer(LevelBuilder::SocketLayer);
    object->GetTransform()->SetLocalPosition(Vector3(description.position));
    Sprite(object, LevelBuilder::SocketSprite, {0.45f, 0.45f}, {0.3f, 0.3f, 0.3f}, kSocketOrder);
    auto* pin = Circle(object, LevelBuilder::SocketPinRadius, true);

    GameObject* area = Child(object, "Area");
    Circle(area, LevelBuilder::SocketAreaRadius, true);
    auto* checker = area->AddComponent<PhysicalInteractEvents::PhysicalInteractChecker2D>();
    // Enter and exit together, so that a thing leaving the area is reported as well as one coming
    // in.
    checker->_interactType = PhysicalInteractEvents::InteractType::TriggerEnter |
                             PhysicalInteractEvents::InteractType::TriggerExit;

    GameObject* zoneObject = Child(object, "ClickZone");
    Circle(zoneObject, LevelBuilder::ClickZoneRadius, true);
    auto* zone = zoneObject->AddComponent<SocketClickZone>();

    auto* socket = object->AddComponent<Socket>();
    socket->_checker = checker;
    socket->_collider2D = pin;
    socket->_clickZone = zone;
    // Looked up by name, so RegisterPieceTemplates has to have run; the public build functions
    // call it before they get here.
    socket->_myJoint = Engine::Templates::Load<MyJoint>(LevelBuilder::JointTemplate);
    socket->_boltPrefab = Engine::Templates::Load<Bolt>(LevelBuilder::BoltTemplate);
    // No bolt object is made here. The flag is handed to the socket, which makes its bolt when it
    // wakes.
    socket->_haveBolt = description.bolt;
    socket->_padlocked = description.padlock;
    socket->_rewardLock = description.rewardLock;
    socket->_rotate = description.rotate;
    socket->_rotateSpeed = description.rotateSpeed;

    // Sockets without a reward lock get neither the lock nor its view. The lock is given the
    // socket's own click zone instead of a second one.
    if (description.rewardLock) {
        auto* lock = object->AddComponent<RewardLock>();
        lock->_socket = socket;
        lock->_clickZone = zone;
        // A badge at the socket's corner, clear of the lock drawn over its pin.
        GameObject* icon = Child(object, "Reward Icon", {0.25f, 0.25f, 0});
        auto* view = object->AddComponent<RewardLockView>();
        view->_rewardLock = lock;
        view->_rewardIcon =
            Sprite(icon, LevelBuilder::RewardIconSprite, {0.25f, 0.25f}, {1, 1, 1}, kLockOrder);
    }
}

// Links laid straight from `from` to `to`, each hinged to the one before; the first hangs on the
// first plank's centre, the last on the second plank's, if there is one.
void BuildChain(const ChainSpec& description, const std::vector<Plank*>& planks, GameObject* object) {
    // Set before the links are made, since Child passes it on. On another layer the links would
    // not fall under the rule in Build that keeps chains from touching things.
    object->SetLayer(LevelBuilder::ChainLayer);
    // The planks have to be built and placed by now. This is a world position while the end comes
    // from the description, so the level root has to stand at the origin, unturned and unscaled,
    // while it is built.
    const Vector3 start =
        planks[static_cast<size_t>(description.planks.front())]->GetTransform()->GetPosition();
    const Vector2 from{start.x, start.y};
    const Vector2 to = description.end;
    const Vector2 line = to - from;
    const float length = line.Magnitude();
    // The links are sized to fill the line exactly: a distance of 2.5 link lengths gives 3 links,
    // each about 0.83 of a link length long.
    const int count = LevelBuilder::ChainLinkCount(length);
    const float step = length / static_cast<float>(count);
    // Lays each link's x axis along the line. atan2 looks at both signs, so a chain running
    // straight down gives -90 and one to the left gives 180.
    const float angle = std::atan2(line.y, line.x) * Engine::Mathf::Rad2Deg;

    auto* chain = object->AddComponent<Chain>();
    Engine::Rigidbody2D* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        // A link is placed by its centre, half a link past its start: with 4 links the fractions
        // of the line are 0.125, 0.375, 0.625 and 0.875.
        const Vector2 at = from + line * ((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
        GameObject* link = Child(object, "Link " + std::to_string(i));
        link->GetTransform()->SetPosition(Vector3(at));
        link->GetTransform()->SetEulerAngles({0, 0, angle});
        auto* body = link->AddComponent<Engine::Rigidbody2D>();
        body->SetMass(kChainLinkMass);
        // A shape gives the link its turning inertia; its layer touches nothing.
        link->AddComponent<Engine::BoxCollider2D>()->SetSize({step, 0.08f});
        Sprite(link, LevelBuilder::ChainLinkSprite, {step * 1.3f, 0.16f}, {0.72f, 0.74f, 0.78f}, kChainOrder);
        link->AddComponent<ChainElement>();
        auto* hinge = link->AddComponent<Engine::HingeJoint2D>();
        // At the link's near end, half a step back along its own x axis, which is where the link
        // before it ends.
        hinge->SetAnchor({-step * 0.5f, 0});
        if (previous) {
            hinge->SetConnectedBody(previous);
        } else {
            Plank* first = planks[static_cast<size_t>(description.planks.front())];
            hinge->SetConnectedBody(first->GetRigidbody2D());
            // Set by hand, because the chain has to hold the plank at its centre, whatever point
            // the joint would work out for itself.
            hinge->SetAutoConfigureConnectedAnchor(false);
            hinge->SetConnectedAnchor({0, 0});
            chain->_firstJoint = hinge;
        }
        // The next link hinges to this one; after the loop it is the last link, which the second
        // plank needs.
        previous = body;
    }
    // With one plank the last link's far end stays loose. With two, that link gets another hinge
    // besides the one to the link before it.
    if (description.planks.size() > 1) {
        Plank* second = planks[static_cast<size_t>(description.planks.back())];
        // previous is set here, because ChainLinkCount gives at least two links. The hinge goes on
        // the link, with the plank as the connected body, just as at the first end.
        auto* hinge = previous->GetGameObject()->AddComponent<Engine::HingeJoint2D>();
        hinge->SetAnchor({step * 0.5f, 0});
        hinge->SetConnectedBody(second->GetRigidbody2D());
        hinge->SetAutoConfigureConnectedAnchor(false);
        hinge->SetConnectedAnchor({0, 0});
        chain->_secondJoint = hinge;
    }
    chain->_firstConnectedPlank = planks[static_cast<size_t>(description.planks.front())];
    if (description.planks.size() > 1)
        chain->_secondConnectedPlank = planks[static_cast<size_t>(description.planks.back())];
    // Called once the links, joints and planks are in place, so that the chain sees itself
    // complete.
    chain->GetChainElements();
}

// The key waits at its place; its padlock is drawn on its socket.
void BuildKey(const KeySpec& description, Socket* socket, GameObject* object) {
    object->SetLayer(LevelBuilder::SocketLayer);
    object->GetTransform()->SetLocalPosition(Vector3(description.position));
    object->AddComponent<Engine::BoxCollider2D>()->SetSize(description.area);
    // A trigger, so the key's area notices what enters it without blocking anything.
    object->GetComponent<Engine::BoxCollider2D>()->SetIsTrigger(true);
    auto* checker = object->AddComponent<PhysicalInteractEvents::PhysicalInteractChecker2D>();
    // Enter alone is asked for, where a socket's area also asks for exit.
    checker->_interactType = PhysicalInteractEvents::InteractType::TriggerEnter;

    GameObject* viewObject = Child(object, "View");
    auto* view = viewObject->AddComponent<KeyView>();
    view->_keyRenderer =
        Sprite(viewObject, LevelBuilder::KeySprite, {0.6f, 0.3f}, {0.95f, 0.74f, 0.2f}, kKeyOrder);
    // A child of the socket and not of the key, so the padlock stays in place if the key moves,
    // although the key's view holds its renderer.
    GameObject* padlock = Child(socket->GetGameObject(), "Padlock");
    view->_lockRenderer = Sprite(padlock, LevelBuilder::PadlockSprite, {0.45f, 0.45f}, {1, 1, 1}, kLockOrder);

    auto* vfx = object->AddComponent<KeyVFX>();
    vfx->_keyView = view;
    vfx->_poof = Particles(viewObject, "Poof Particle", 12, 0.45f, 2.0f, 0.16f, {1, 0.9f, 0.5f, 0.9f});

    // Added after the view and the checker, as it is given both along with the socket it opens.
    auto* key = object->AddComponent<Key>();
    key->_padlockedSocket = socket;
    key->_keyView = view;
    key->_checker = checker;
}

// Ties the listed sockets to one power object and hangs its lamps, hint and magnets on it. The
// indices are used as they are, since ParsePowerSocket has tested them against the same list, so
// sockets has to be in file order.
void BuildPowerSocket(const PowerSocketSpec& description, const std::vector<Socket*>& sockets,
                      GameObject* object) {
    object->SetLayer(LevelBuilder::SocketLayer);
    object->GetTransform()->SetLocalPosition(Vector3(description.position));
    auto* power = object->AddComponent<PowerSocket>();
    for (int socket : description.sockets)
        power->_sockets.emplace_back(sockets[static_cast<size_t>(socket)]);

    auto* view = object->AddComponent<PowerSocketView>();
    view->_powerSocket = power;
    // The view gets the sprite names for both states of both lamps; the renderers below start with
    // the off pictures.
    view->_greenOn = LevelBuilder::GreenLampOnSprite;
    view->_greenOff = LevelBuilder::GreenLampOffSprite;
    view->_redOn = LevelBuilder::RedLampOnSprite;
    view->_redOff = LevelBuilder::RedLampOffSprite;
    view->_greenSprite = Sprite(Child(object, "Green Lamp", {-0.2f, 0, 0}), LevelBuilder::GreenLampOffSprite,
                                {0.3f, 0.3f}, {1, 1, 1}, kFittingOrder);
    view->_redSprite = Sprite(Child(object, "Red Lamp", {0.2f, 0, 0}), LevelBuilder::RedLampOffSprite,
                              {0.3f, 0.3f}, {1, 1, 1}, kFittingOrder);

    GameObject* hintObject = Child(object, "Hint", {0.65f, 0.3f, 0});
    Sprite(hintObject, LevelBuilder::PowerHintSprite, {0.4f, 0.4f}, {1, 1, 1}, kLockOrder);
    auto* hint = object->AddComponent<PowerSocketTutorialPopup>();
    hint->_popup = hintObject->GetTransform();
    hint->_powerSocket = power;
    hint->_moveDistance = 0.15f;

    for (size_t i = 0; i < description.magnets.size(); ++i) {
        const MagnetSpec& described = description.magnets[i];
        GameObject* magnetObject = Child(object, "Magnet " + std::to_string(i));
        // A world position, since the file gives a magnet's place in level coordinates and not
        // relative to the power socket it hangs under.
        magnetObject->GetTransform()->SetPosition(Vector3(described.position));
        Sprite(magnetObject, LevelBuilder::MagnetSprite, {0.5f, 0.5f}, {0.85f, 0.2f, 0.2f}, kFittingOrder);
        GameObject* field = Child(magnetObject, "Field");
        // Twice the radius, so that the picture is as wide as the circle below: a radius of 1.5
        // gives a 3 by 3 sprite. One order lower than the magnet, so the magnet shows on top.
        Sprite(field, LevelBuilder::MagnetFieldSprite, {2 * described.radius, 2 * described.radius},
               {0.85f, 0.2f, 0.2f, 0.5f}, kFittingOrder - 1);
        Circle(field, described.radius, true);
        auto* effector = field->AddComponent<Engine::PointEffector2D>();
        effector->SetForceMagnitude(described.force);
        // The circuit's first check turns it on.
        effector->SetEnabled(false);
        auto* magnet = magnetObject->AddComponent<Magnet>();
        magnet->_powerSocket = power;
        magnet->_pointEffectors.emplace_back(effector);
        auto* vfx = magnetObject->AddComponent<MagnetVFX>();
        vfx->_magnet = magnet;
        vfx->_magnetParticle =
            Particles(magnetObject, "Magnet Particle", 8, 0.6f, 0.6f, 0.1f, {1, 0.5f, 0.5f, 0.8f});
    }
}

// Puts an outline over a world point, wherever the parent stands. Its colour has an alpha of 0, so
// nothing shows until that is changed.
OutlineSprite* Outline(GameObject* parent, const std::string& name, Vector3 at, float diameter) {
    GameObject* object = Child(parent, name);
    object->GetTransform()->SetPosition(at);
    auto* outline = object->AddComponent<OutlineSprite>();
    outline->_sprite = Sprite(object, LevelBuilder::TutorialOutlineSprite, {diameter, diameter}, {0, 0, 0, 0},
                              kBoltOrder + 3);
    return outline;
}

// Needs sockets that are built and placed, because the outlines are put at their positions.
void BuildPinTutorial(const PinTutorialSpec& description, const std::vector<Socket*>& sockets,
                      GameObject* object) {
    Socket* boltSocket = sockets[static_cast<size_t>(description.bolt)];
    Socket* target = sockets[static_cast<size_t>(description.socket)];
    auto* tutorial = object->AddComponent<TutorialLogic::PinTutorial>();
    tutorial->_boltSocket = boltSocket;
    tutorial->_targetSocket = target;
    tutorial->_boltOutline = Outline(object, "BoltOutline", boltSocket->GetTransform()->GetPosition(), 0.7f);
    tutorial->_targetSocketOutline =
        Outline(object, "SocketOutline", target->GetTransform()->GetPosition(), 0.7f);
}

// level is read for socket positions alone, and only if the plank has holes, which is what lets
// BuildPlankObject pass an empty one.
void BuildPlank(const PlankSpec& description, const LevelSpec& level, GameObject* object) {
    object->SetLayer(LevelBuilder::PlankLayer);
    auto* transform = object->GetTransform();
    transform->SetLocalPosition(Vector3(description.position));
    transform->SetLocalEulerAngles({0, 0, description.rotation});

    auto* body = object->AddComponent<Engine::Rigidbody2D>();
    const bool round = description.shape == PlankSpec::Shape::Circle;
    auto* sprite = Sprite(object, round ? LevelBuilder::CirclePlankSprite : LevelBuilder::PlankSprite,
                          description.size, {0.8f, 0.6f, 0.35f}, 0);
    // Stays null for a circle, and the settings at the end are then given that null in place of a
    // box.
    Engine::BoxCollider2D* box = nullptr;
    Engine::Collider2D* collider = nullptr;
    if (description.shape == PlankSpec::Shape::Circle) {
        // Solid, unlike the circles of holes and sockets; the radius is half of the diameter held
        // in size.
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
    // The property was declared just above with 1, so the plank starts out fully opaque.
    sprite->GetMaterial().SetOpacityProperty(PlankDissolver::DissolveAmount);
    auto* dissolver = object->AddComponent<PlankDissolver>();
    dissolver->_spriteRenderer = sprite;

    auto* plank = object->AddComponent<Plank>();
    plank->_rigidbody2D = body;
    plank->_spriteRenderer = sprite;
    plank->_plankDissolver = dissolver;
    plank->_plankOutline = outline;
    // Takes the plank's solid shape; the trigger circles of the holes built below are not added to
    // it here.
    plank->_colliders2D.emplace_back(collider);
    // The holes from the file do not come from this template; they are built in place further
    // down.
    plank->_holeAdditor._maskedHolePrefab = Engine::Templates::Load<PlankHole>(LevelBuilder::HoleTemplate);

    auto* checker = object->AddComponent<PhysicalInteractEvents::PhysicalInteractChecker2D>();
    // Asks for solid contacts, where the checkers of sockets and keys ask for triggers.
    checker->_interactType = PhysicalInteractEvents::InteractType::CollisionEnter;
    auto* hit = object->AddComponent<PlankCollisionCallback>();
    hit->_checker = checker;

    for (size_t k = 0; k < description.holes.size(); ++k) {
        // The socket's place in the level, set as a world position. The hole lands on its socket
        // however the plank is moved or turned, and its local place follows from that.
        const Vector2 at = level.sockets[static_cast<size_t>(description.holes[k])].position;
        GameObject* holeObject = Child(object, "Hole " + std::to_string(k));
        holeObject->GetTransform()->SetPosition(Vector3(at));
        BuildHole(holeObject);
        holeObject->GetComponent<PlankHole>()->_plank = plank;
    }

    // Comes last, because SetupCustomPlank runs right away and the fields it is given have to be
    // assigned before the call.
    auto* settings = object->AddComponent<BasePlankSettings>();
    settings->_size = description.size;
    settings->_spriteRenderer = sprite;
    settings->_boxCollider2D = box;
    settings->_plankOutline = outline;
    settings->SetupCustomPlank();
}

} // namespace

// Checks a tree that has been read already. error may be null if the caller just wants to know
// whether it worked, and on success it is left as it was.
std::optional<LevelSpec> LevelBuilder::Parse(const json& root, const std::string& id, std::string* error) {
    try {
        return ParseLevel(Reader(FilePath(id) + ".json"), root, id);
    } catch (const std::exception& e) {
        // FormatError and the JSON library's own exceptions both end here, so a caller gets an
        // empty result instead of an exception.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Works in three steps, each of which can end with an error: the syntax, then names used twice,
// then the fields themselves. As in Parse, error may be null.
std::optional<LevelSpec> LevelBuilder::ParseText(std::string_view text, const std::string& id,
                                                 std::string* error) {
    const std::string prefix = "Level file '" + FilePath(id) + ".json': ";
    std::string why;
    std::optional<json> root = Engine::ParseJsonText(text, why);
    if (!root) {
        if (error) *error = prefix + "not valid JSON: " + why;
        return std::nullopt;
    }
    // A parsed object holds one value per name, so a repeat can no longer be seen in root. The
    // text is read a second time to find it.
    DuplicateKeyFinder duplicates;
    try {
        // The result is not looked at: a repeat stops the reading, and Found tells of it
        // afterwards.
        json::sax_parse(text.begin(), text.end(), &duplicates);
    } catch (const json::exception& e) {
        // The text was read once already; a library error is still the file's.
        if (error) *error = prefix + "not valid JSON: " + e.what();
        return std::nullopt;
    }
    if (duplicates.Found()) {
        if (error) *error = prefix + *duplicates.Found() + ": key named twice";
        return std::nullopt;
    }
    return Parse(*root, id, error);
}

// Rounds up, so that no link has to be longer than ChainLinkLength, and gives at least 2: 2.5 link
// lengths make 3 links, 1 makes 2. ParseLevel counts with it and BuildChain builds with it, so a
// change here moves both.
int LevelBuilder::ChainLinkCount(float length) {
    return std::max(2, static_cast<int>(std::ceil(length / ChainLinkLength)));
}

// Handed out by reference, so a caller can change the limits for later parsing, until the static
// reset puts the defaults back.
LevelLimits& LevelBuilder::Limits() {
    static LevelLimits limits;
    static const bool registered = (Engine::RegisterStaticReset([] { limits = LevelLimits(); }), true);
    (void)registered;
    return limits;
}

// Can be called again at no harm: a name that is taken keeps the template it has.
void LevelBuilder::RegisterPieceTemplates() {
    if (!Engine::Templates::Has(BoltTemplate)) Engine::Templates::Register(BoltTemplate, BuildBolt);
    if (!Engine::Templates::Has(JointTemplate)) Engine::Templates::Register(JointTemplate, BuildJoint);
    if (!Engine::Templates::Has(HoleTemplate)) Engine::Templates::Register(HoleTemplate, BuildHole);
}

// Builds one socket without a level around it, so it has to see to the templates itself.
void LevelBuilder::BuildSocketObject(const SocketSpec& description, GameObject* object) {
    RegisterPieceTemplates();
    BuildSocket(description, object);
}

void LevelBuilder::BuildPlankObject(const PlankSpec& description, GameObject* object) {
    RegisterPieceTemplates();
    PlankSpec plain = description;
    // Holes are socket indices, and the empty LevelSpec passed on has no sockets to look them up
    // in. They are dropped from a copy, so the caller's description stays whole.
    plain.holes.clear();
    BuildPlank(plain, LevelSpec{}, object);
}

// Expects a description that has passed parsing. Sockets come first, then planks, then chains,
// keys and power sockets, which are given the objects made before them.
void LevelBuilder::Build(const LevelSpec& description, GameObject* root) {
    RegisterPieceTemplates();
    // Planks may lie over one another, so contact among them is switched off. The setting belongs
    // to the physics world and not to this level.
    Engine::Physics2D::IgnoreLayerCollision(PlankLayer, PlankLayer, true);

    auto* level = root->AddComponent<Level>();
    auto* timer = root->AddComponent<LevelTimer>();
    // The file's time is the starting value; Level::Awake replaces it if the duration table has an
    // entry for this id.
    timer->SetMaxTime(description.time);
    timer->_alertTime = description.alertTime;
    timer->_disableTimer = description.disableTimer;
    // Awake looks up the duration by this id, and the first-start flag is saved under it.
    level->_levelId = description.id;
    level->_timer = timer;
    level->_completeLevelDelay = description.completeDelay;

    // Goes through layers 0 to 31, the chain layer itself included, so links do not touch each
    // other either.
    for (int layer = 0; layer < 32; ++layer)
        Engine::Physics2D::IgnoreLayerCollision(ChainLayer, layer, true);

    GameObject* socketsObject = Child(root, "Sockets");
    level->_socketHolder = socketsObject->AddComponent<SocketHolder>();
    // Kept in file order, so that an index from the description finds its object: sockets[3] is
    // Socket 3.
    std::vector<Socket*> sockets;
    for (size_t i = 0; i < description.sockets.size(); ++i) {
        GameObject* object = Child(socketsObject, "Socket " + std::to_string(i));
        BuildSocket(description.sockets[i], object);
        sockets.push_back(object->GetComponent<Socket>());
    }

    GameObject* planksObject = Child(root, "Planks");
    level->_plankHolder = planksObject->AddComponent<PlankHolder>();
    std::vector<Plank*> planks;
    for (size_t i = 0; i < description.planks.size(); ++i) {
        GameObject* object = Child(planksObject, "Plank " + std::to_string(i));
        BuildPlank(description.planks[i], description, object);
        // In file order as well, since the chains name planks by index.
        planks.push_back(object->GetComponent<Plank>());
    }

    // An empty list makes no group object; keys and power sockets are handled the same way.
    if (!description.chains.empty()) {
        GameObject* chainsObject = Child(root, "Chains");
        for (size_t i = 0; i < description.chains.size(); ++i)
            BuildChain(description.chains[i], planks, Child(chainsObject, "Chain " + std::to_string(i)));
    }
    if (!description.keys.empty()) {
        GameObject* keysObject = Child(root, "Keys");
        for (size_t i = 0; i < description.keys.size(); ++i)
            BuildKey(description.keys[i], sockets[static_cast<size_t>(description.keys[i].socket)],
                     Child(keysObject, "Key " + std::to_string(i)));
    }
    if (!description.powerSockets.empty()) {
        GameObject* powerObject = Child(root, "Power");
        for (size_t i = 0; i < description.powerSockets.size(); ++i)
            BuildPowerSocket(description.powerSockets[i], sockets,
                             Child(powerObject, "Power Socket " + std::to_string(i)));
    }

    auto* boosters = Child(root, "Boosters")->AddComponent<BoosterHandler>();
    boosters->_level = level;
    // insert_or_assign sets true even if the handler came with an entry for the kind, where a
    // plain insert would leave the old one.
    for (auto kind : {RewardType::RemoveBolt, RewardType::FreezeTime, RewardType::RemovePlank,
                      RewardType::RestartLevel, RewardType::Hammer})
        boosters->_boosterEnablingMap.insert_or_assign(kind, true);

    // After the handler, so that it switches the handler's buttons off before the handler starts.
    if (description.boosterTutorial && LevelBuilder::BuildBoosterTutorial)
        LevelBuilder::BuildBoosterTutorial(Child(root, "BoosterTutorial"), level, boosters);

    // Last, so that it wakes after the sockets have made their bolts.
    if (const auto& tutorial = description.pinTutorial)
        BuildPinTutorial(*tutorial, sockets, Child(root, "PinTutorial"));
}

// Gives the level's template, or null after logging the reason. A name that is registered already
// is answered at once, so a changed file is not read again while its template stays.
GameObject* LevelBuilder::Load(const std::string& id) {
    const std::string name = TemplateName(id);
    if (Engine::Templates::Has(name)) return Engine::Templates::Get(name);
    const std::string file = FilePath(id) + ".json";
    // The id becomes a single file name. An empty one, or one with a slash of either kind that
    // would lead to another folder, is refused before anything is read.
    if (id.empty() || id.find('/') != std::string::npos || id.find('\\') != std::string::npos) {
        Engine::Debug::LogError("Level file '" + file + "': not a level id");
        return nullptr;
    }
    std::optional<std::string> text = Engine::Resources::LoadText(FilePath(id) + ".json");
    if (!text) {
        Engine::Debug::LogError("Level file '" + file + "': missing");
        return nullptr;
    }
    std::string error;
    std::optional<LevelSpec> description = ParseText(*text, id, &error);
    // Nothing has been registered at this point, so the next Load of this id reads the file again.
    if (!description) {
        Engine::Debug::LogError(error);
        return nullptr;
    }
    // The builder keeps its own copy of the description, because it can run after this function
    // and its local one are gone.
    Engine::Templates::Register(
        name, [description = *description](GameObject* levelRoot) { Build(description, levelRoot); });
    return Engine::Templates::Get(name);
}

} // namespace Gameplay
