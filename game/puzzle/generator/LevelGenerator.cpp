/*
 * Turns a drawn board into scene objects and into a level file. Sockets are created at once, one
 * grid cell per point, while planks follow in a coroutine because they are measured from the
 * sockets' positions. _socketMap ties the two stages together: it leads from a board point to its
 * socket, and both the plank code and ToLevelJson look sockets up through it. Regenerate clears
 * the last build before drawing, since the map's keys point into the board.
 */
#include "puzzle/generator/LevelGenerator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Rigidbody2D.h"
#include "Engine/Transform.h"
#include "puzzle/board/PlankHolder.h"
#include "puzzle/items/BasePlankSettings.h"
#include "puzzle/items/Plank.h"
#include "puzzle/items/Socket.h"

namespace Infrastructure::LevelGeneratorLogic {

namespace {

using BoardGeneratorLogic::Dot;
using BoardGeneratorLogic::DotType;
using BoardGeneratorLogic::Link;
using Engine::Vector2;

// The tolerance grows with the values: near 100 it is about 0.0001. The FLT_MIN term keeps it
// above zero, so two zeros still pass the strict comparison.
bool Approximately(float a, float b) {
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_MIN * 8);
}

// Keeps four decimals: 1.23456 becomes 1.2346.
float Round(float value) {
    return std::round(value * 10000.0f) / 10000.0f;
}

} // namespace

void LevelGenerator::Awake() {
    SetupGrid();
    _boardGenerator.Initialize(_row, _column, _useCount, _emptyDotRatio, 1);
    GenerateLevelFromBoard();
}

// The grid takes columns first, the reverse of the order Initialize uses.
void LevelGenerator::SetupGrid() {
    if (auto* grid = _socketGrid.Get()) grid->SetCounts(_column, _row);
}

// The coroutines are stopped first: a PlankRoutine still waiting would otherwise resume after the
// rebuild and add a second set of planks.
void LevelGenerator::ClearBuilt() {
    StopAllCoroutines();
    for (const auto& object : _gridObjects)
        if (object) Engine::Object::Destroy(object.Get());
    for (const auto& plank : _planks)
        if (plank) Engine::Object::Destroy(plank->GetGameObject());
    _gridObjects.clear();
    _planks.clear();
    _socketMap.clear();
    _planksBuilt = false;
}

// The old level is cleared before the settings are checked, so refused settings leave the scene
// without sockets or planks.
void LevelGenerator::Regenerate() {
    ClearBuilt();
    SetupGrid();
    if (!_boardGenerator.Initialize(_row, _column, _useCount, _emptyDotRatio, 1)) return;
    GenerateLevelFromBoard();
}

void LevelGenerator::GenerateLevelFromBoard() {
    _socketMap.clear();
    BoardGeneratorLogic::Board* board = _boardGenerator.GetBoard();
    if (!board) return;
    for (int i = 0; i < board->Row; ++i)
        for (int j = 0; j < board->Column; ++j) {
            Dot* dot = board->GetDot(i, j);
            switch (dot->Type) {
            case DotType::Active:
                GenerateSocket(_lockedSocket.Get(), dot);
                break;
            case DotType::Empty:
                GenerateSocket(_freeSocket.Get(), dot);
                break;
            case DotType::NotUse:
                // The null template asks for a placeholder cell. An unset socket template in the
                // cases above ends the same way.
                GenerateSocket(nullptr, dot);
                break;
            }
        }
    if (auto* grid = _socketGrid.Get()) grid->Arrange();
    GeneratePlanks();
}

// A socket is entered in both _socketMap and _gridObjects, a placeholder just in the latter.
// SocketOf therefore gives null for an unused point, while ClearBuilt still destroys its cell.
void LevelGenerator::GenerateSocket(Gameplay::Socket* socketTemplate, Dot* dot) {
    Engine::Transform* grid = _socketGrid ? _socketGrid->GetTransform() : nullptr;
    if (socketTemplate) {
        Gameplay::Socket* socket = Engine::Instantiate(socketTemplate, grid);
        if (!socket) return;
        _socketMap[dot] = socket;
        _gridObjects.emplace_back(socket->GetGameObject());
        return;
    }
    // An empty cell keeps the grid's cells aligned.
    Engine::GameObject* placeholder = Engine::GameObject::Create("NotUsePoint");
    if (grid) placeholder->GetTransform()->SetParent(grid, false);
    _gridObjects.emplace_back(placeholder);
}

Gameplay::Socket* LevelGenerator::SocketOf(Dot* dot) const {
    auto found = _socketMap.find(dot);
    return found == _socketMap.end() ? nullptr : found->second.Get();
}

void LevelGenerator::GeneratePlanks() {
    StartCoroutine(PlankRoutine());
}

Engine::Routine LevelGenerator::PlankRoutine() {
    // The planks copy their place, angle and length from the sockets, so the sockets must have
    // settled by the time the routine resumes.
    auto frames = std::make_shared<Engine::WaitForFrames>(3);
    co_yield frames;
    BoardGeneratorLogic::Board* board = _boardGenerator.GetBoard();
    Gameplay::Plank* source = _customPlank.Get();
    // Leaving here keeps PlanksBuilt false.
    if (!board || !source) co_return;
    Engine::Transform* holder = _plankHolder ? _plankHolder->GetTransform() : nullptr;
    try {
        for (const Link& link : board->Links()) {
            Gameplay::Plank* plank = Engine::Instantiate(source, holder);
            if (!plank) continue;
            // Listed before it is set up, so ClearBuilt can also destroy a plank whose setup
            // threw.
            _planks.emplace_back(plank);
            // A kinematic body is not moved by gravity or forces, so the plank stays where it is
            // put.
            if (auto* body = plank->GetRigidbody2D()) body->SetBodyType(Engine::RigidbodyType2D::Kinematic);
            if (_plankSprites && !_plankSprites->Sprites().empty()) {
                const auto& sprites = _plankSprites->Sprites();
                // The index carries over from one board to the next, so the modulo guards against
                // a list that has become shorter: index 5 with 3 sprites picks sprite 2, and the
                // step below then restarts at 0.
                plank->SetPlankSprite(sprites[static_cast<size_t>(_spriteIndex) % sprites.size()]);
                if (++_spriteIndex >= static_cast<int>(sprites.size())) _spriteIndex = 0;
            }
            // The plank is turned before it is placed, sized and given its holes, which are passed
            // as world positions.
            SetPlankRotation(plank, link);
            SetPlankPositionAndWidth(plank, link);
        }
    } catch (const std::invalid_argument& error) {
        // A link without a single socket makes GetMidpoint throw. The loop ends there, the links
        // after it get no plank, and PlanksBuilt still turns true.
        Engine::Debug::LogError(std::string("LevelGenerator: ") + error.what());
    }
    _planksBuilt = true;
}

// Keeps the link's order but skips points without a socket, so the result can be shorter than
// link.Dots or empty.
std::vector<Vector2> LevelGenerator::PointsOf(const Link& link) const {
    std::vector<Vector2> points;
    for (Dot* dot : link.Dots)
        if (Gameplay::Socket* socket = SocketOf(dot)) {
            const auto p = socket->GetTransform()->GetPosition();
            points.push_back({p.x, p.y});
        }
    return points;
}

// A link is straight, so its first two points give the direction of the whole plank: a second
// socket one unit right and one up gives 45 degrees. Without both sockets the template's rotation
// stays.
void LevelGenerator::SetPlankRotation(Gameplay::Plank* plank, const Link& link) {
    if (link.Dots.size() < 2) return;
    Gameplay::Socket* first = SocketOf(link.Dots[0]);
    Gameplay::Socket* second = SocketOf(link.Dots[1]);
    if (!first || !second) return;
    const auto d = second->GetTransform()->GetPosition() - first->GetTransform()->GetPosition();
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const float angle = length < 1e-15f ? 0.0f : std::atan2(d.y, d.x) * 57.29578f;
    plank->GetTransform()->SetLocalEulerAngles({0, 0, angle});
}

// The length runs between the outermost hole centres and the offset adds the material beyond them:
// holes 2 apart with the default offset of 0.5 give a width of 2.5.
void LevelGenerator::SetPlankPositionAndWidth(Gameplay::Plank* plank, const Link& link) {
    const std::vector<Vector2> points = PointsOf(link);
    const Vector2 mid = GetMidpoint(points);
    plank->GetTransform()->SetPosition({mid.x, mid.y, 0});
    if (auto* settings = plank->GetComponent<Gameplay::BasePlankSettings>())
        settings->SetWidth(GetLenght(points) + _plankWidthOffset);
    for (const Vector2& p : points)
        plank->AddHole({p.x, p.y, 0});
}

// The centre of the bounding box, not the average: x values 0, 1 and 5 give 2.5 rather than 2.
// Uneven gaps between holes therefore don't shift the plank.
Vector2 LevelGenerator::GetMidpoint(const std::vector<Vector2>& points) {
    if (points.empty()) throw std::invalid_argument("The array of points cannot be null or empty.");
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vector2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {(minX + maxX) / 2, (minY + maxY) / 2};
}

// A single point gives 0, which leaves a plank just as wide as the offset.
float LevelGenerator::GetLenght(const std::vector<Vector2>& points) {
    if (points.empty()) throw std::invalid_argument("The array of points cannot be null or empty.");
    const auto [low, high] = GetExtremePoints(points);
    const float dx = high.x - low.x, dy = high.y - low.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Finds the two ends of a straight run in whatever order its points come. Equal x values are
// settled by y, so a vertical run works too: (0, 0), (0, 2), (0, 1) gives (0, 0) and (0, 2).
std::pair<Vector2, Vector2> LevelGenerator::GetExtremePoints(const std::vector<Vector2>& points) {
    if (points.empty()) throw std::invalid_argument("The array of points is empty.");
    Vector2 low = points[0], high = points[0];
    for (const Vector2& p : points) {
        // Sockets in one column can differ slightly in x through rounding, hence the approximate
        // test for a tie.
        if (p.x < low.x || (Approximately(p.x, low.x) && p.y < low.y)) low = p;
        if (p.x > high.x || (Approximately(p.x, high.x) && p.y > high.y)) high = p;
    }
    return {low, high};
}

// Works from the links and sockets, not from the built planks, so it needn't wait for
// PlankRoutine. Sockets are numbered in a first pass because the planks' holes refer to them by
// index.
nlohmann::json LevelGenerator::ToLevelJson(float time) const {
    using nlohmann::json;
    // Made an array explicitly, since a default json value would be written as null when no socket
    // is added.
    json sockets = json::array();
    std::map<Dot*, int> indexOf;
    BoardGeneratorLogic::Board* board = _boardGenerator.GetBoard();
    if (board)
        for (int i = 0; i < board->Row; ++i)
            for (int j = 0; j < board->Column; ++j) {
                Dot* dot = board->GetDot(i, j);
                Gameplay::Socket* socket = SocketOf(dot);
                if (!socket) continue;
                const auto p = socket->GetTransform()->GetPosition();
                // Read before the push, so it is the place the new entry will take. Unused points
                // take no number: if (0, 1) is unused, (0, 2) follows (0, 0) as index 1.
                indexOf[dot] = static_cast<int>(sockets.size());
                sockets.push_back(
                    {{"position", {Round(p.x), Round(p.y)}}, {"bolt", dot->Type == DotType::Active}});
            }
    json planks = json::array();
    if (board)
        for (const Link& link : board->Links()) {
            const std::vector<Vector2> points = PointsOf(link);
            // One point has no direction, and an empty list would make GetMidpoint throw.
            if (points.size() < 2) continue;
            const Vector2 mid = GetMidpoint(points);
            const auto& first = points[0];
            const auto& second = points[1];
            // Measured between the first two points that have sockets, whereas SetPlankRotation
            // needs sockets at the link's first two points.
            const float angle = std::atan2(second.y - first.y, second.x - first.x) * 57.29578f;
            json holes = json::array();
            for (Dot* dot : link.Dots)
                if (auto found = indexOf.find(dot); found != indexOf.end()) holes.push_back(found->second);
            planks.push_back({{"size", {Round(GetLenght(points) + _plankWidthOffset), _plankHeight}},
                              {"position", {Round(mid.x), Round(mid.y)}},
                              {"rotation", Round(angle)},
                              {"holes", holes}});
        }
    return json{{"time", time}, {"sockets", sockets}, {"planks", planks}};
}

bool LevelGenerator::Save(const std::string& path) const {
    try {
        const std::filesystem::path file(path);
        // A bare file name has no parent folder to create.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::trunc);
        out << ToLevelJson().dump(2) << "\n";
        // Closing flushes what is still buffered, so the test below also catches a write that
        // fails at the very end, as well as a file that never opened.
        out.close();
        if (!out) throw std::runtime_error("the file could not be written");
        Engine::Debug::Log("LevelGenerator: level saved to " + path);
        return true;
    } catch (const std::exception& error) {
        Engine::Debug::LogError("LevelGenerator: cannot save the level to " + path + ": " + error.what());
        return false;
    }
}

} // namespace Infrastructure::LevelGeneratorLogic
