#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Engine/Behaviour.h"
#include "Engine/GridLayout3D.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/ScriptableObject.h"
#include "puzzle/generator/BoardGenerator.h"

namespace Gameplay {
class Plank;
class PlankHolder;
class Socket;
} // namespace Gameplay

namespace Infrastructure::LevelGeneratorLogic {

// The plank pictures the generator hands out in turn.
class PlankSprites : public Engine::ScriptableObject {
public:
    std::vector<std::string> _sprites;
    const std::vector<std::string>& Sprites() const { return _sprites; }
    void DeclareFields(Engine::FieldRegistry& fields) override { fields.Field("_sprites", _sprites); }
};

// Builds a playable board from a drawing: a socket at every used point, a plank along every
// line with a hole at each socket it spans; saves it as a level file.
class LevelGenerator : public Engine::Behaviour {
public:
    BoardGeneratorLogic::BoardGenerator _boardGenerator;
    int _row = 6;
    int _column = 3;
    int _useCount = 10;
    float _emptyDotRatio = 0.3f;
    Engine::TemplateRef<Gameplay::Socket> _freeSocket;
    Engine::TemplateRef<Gameplay::Socket> _lockedSocket;
    Engine::TemplateRef<Gameplay::Plank> _customPlank;
    Engine::Ref<Engine::GridLayout3D> _socketGrid;
    Engine::Ref<Gameplay::PlankHolder> _plankHolder;
    float _plankWidthOffset = 0.5f;
    // The planks' thickness in a saved level.
    float _plankHeight = 0.45f;
    std::shared_ptr<PlankSprites> _plankSprites;
    int _spriteIndex = 0;

    void SetupGrid();
    void GenerateLevelFromBoard();
    void GenerateSocket(Gameplay::Socket* socketTemplate, BoardGeneratorLogic::Dot* dot);
    void GeneratePlanks();
    void SetPlankRotation(Gameplay::Plank* plank, const BoardGeneratorLogic::Link& link);
    void SetPlankPositionAndWidth(Gameplay::Plank* plank, const BoardGeneratorLogic::Link& link);
    // Draws a new board and builds it in place of the last.
    void Regenerate();

    // The built board as a level file (data/levels/FORMAT.md); `time` is the timer's limit.
    nlohmann::json ToLevelJson(float time = 180.0f) const;
    // Writes the level file; false, logged, when it cannot.
    bool Save(const std::string& path) const;

    static Engine::Vector2 GetMidpoint(const std::vector<Engine::Vector2>& points);
    static float GetLenght(const std::vector<Engine::Vector2>& points);
    static std::pair<Engine::Vector2, Engine::Vector2>
    GetExtremePoints(const std::vector<Engine::Vector2>& points);

    Gameplay::Socket* SocketOf(BoardGeneratorLogic::Dot* dot) const;
    const std::vector<Engine::Ref<Gameplay::Plank>>& Planks() const { return _planks; }
    bool PlanksBuilt() const { return _planksBuilt; }

protected:
    void Awake() override;

private:
    Engine::Routine PlankRoutine();
    void ClearBuilt();
    std::vector<Engine::Vector2> PointsOf(const BoardGeneratorLogic::Link& link) const;

    std::map<BoardGeneratorLogic::Dot*, Engine::Ref<Gameplay::Socket>> _socketMap;
    std::vector<Engine::Ref<Engine::GameObject>> _gridObjects;
    std::vector<Engine::Ref<Gameplay::Plank>> _planks;
    bool _planksBuilt = false;
};

} // namespace Infrastructure::LevelGeneratorLogic
