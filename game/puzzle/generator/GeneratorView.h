#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/ScriptableObject.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Layout.h"
#include "Engine/UI/UILine.h"
#include "puzzle/generator/BoardGenerator.h"

namespace Generator {

using Infrastructure::LevelGeneratorLogic::BoardGeneratorLogic::BoardGenerator;
using Infrastructure::LevelGeneratorLogic::BoardGeneratorLogic::DotType;

// One point of the preview: grey while active, white while empty, hidden when not used.
class DotView : public Engine::Behaviour {
public:
    std::pair<int, int> Pos;
    Engine::Ref<Engine::UI::Image> Icon;

    void SetType(DotType type);
    void SetUse();
    void SetEmpty();
    void SetNotUse();
};

// The drawing as a grid of icons with a coloured line per link, for trying settings.
class GeneratorView : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::GridLayoutGroup> Grid;
    Engine::TemplateRef<DotView> DotViewTemplate;
    int Row = 6;
    int Column = 3;
    int UseCount = 10;
    int Levels = 1;
    // The preview has no setting of its own for it: the generator's default share.
    float EmptyDotRatio = 0.3f;
    Engine::TemplateRef<Engine::UI::UILine> _lineRender;
    Engine::Ref<Engine::Transform> LineRoot;
    std::vector<Engine::Color> Colors;

    void DisplayBoard(BoardGenerator& board);
    Engine::Color GetColorById(int id) const;
    void Generate();

    BoardGenerator& Board() { return _board; }
    DotView* ViewAt(int row, int column) const;
    const std::vector<Engine::Ref<Engine::UI::UILine>>& Lines() const { return _lines; }

protected:
    void Start() override;

private:
    std::vector<Engine::Ref<DotView>> _dots;
    BoardGenerator _board;
    std::vector<Engine::Ref<Engine::UI::UILine>> _lines;
};

} // namespace Generator
