/*
 * Shows a generated board as a grid of icons, with a coloured line laid along each link. Start
 * creates the icons once and keeps them in a flat, row-by-row list that ViewAt indexes.
 * DisplayBoard can then run any number of times: it restyles those icons, destroys the lines of
 * the last drawing and builds new ones from the board's links.
 */
#include "puzzle/generator/GeneratorView.h"

#include "Engine/GameObject.h"
#include "Engine/UI/RectTransform.h"

namespace Generator {

void DotView::SetType(DotType type) {
    switch (type) {
    case DotType::Active:
        SetUse();
        break;
    case DotType::Empty:
        SetEmpty();
        break;
    case DotType::NotUse:
        SetNotUse();
        break;
    }
}

void DotView::SetUse() {
    if (auto* icon = Icon.Get()) {
        icon->GetGameObject()->SetActive(true);
        icon->SetColor({0.5f, 0.5f, 0.5f, 1});
    }
}

void DotView::SetEmpty() {
    if (auto* icon = Icon.Get()) {
        icon->GetGameObject()->SetActive(true);
        icon->SetColor({1, 1, 1, 1});
    }
}

void DotView::SetNotUse() {
    if (auto* icon = Icon.Get()) icon->GetGameObject()->SetActive(false);
}

void GeneratorView::Start() {
    // Sized before the settings are checked, so ViewAt finds null slots even when Initialize
    // refuses them and no icon is made.
    _dots.assign(static_cast<size_t>(std::max(0, Row * Column)), nullptr);
    if (!_board.Initialize(Row, Column, UseCount, EmptyDotRatio, Levels)) return;
    if (auto* grid = Grid.Get()) {
        // Icons are created row by row, so the grid has to wrap after exactly one board row.
        grid->constraint = Engine::UI::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = _board.GetBoard()->Column;
    }
    DotView* source = DotViewTemplate.Get();
    Engine::Transform* parent = Grid ? Grid->GetTransform() : nullptr;
    for (int i = 0; i < Row; ++i)
        for (int j = 0; j < Column; ++j) {
            DotView* view = source ? Engine::Instantiate(source, parent) : nullptr;
            if (!view) continue;
            view->Pos = {i, j};
            // With 3 columns, point (2, 1) goes to slot 2 * 3 + 1 = 7.
            _dots[static_cast<size_t>(i * Column + j)] = view;
        }
    DisplayBoard(_board);
}

DotView* GeneratorView::ViewAt(int row, int column) const {
    // The column needs its own check: with 3 columns, (0, 3) would otherwise give index 3, which
    // belongs to (1, 0).
    if (row < 0 || column < 0 || row >= Row || column >= Column) return nullptr;
    // The size test below covers calls made before Start and a Row or Column changed after it.
    const size_t index = static_cast<size_t>(row * Column + column);
    return index < _dots.size() ? _dots[index].Get() : nullptr;
}

Engine::Color GeneratorView::GetColorById(int id) const {
    // The last colour stays unused, as the table was drawn up; with fewer than two, the one
    // colour (or white) serves every link.
    if (Colors.size() < 2) return Colors.empty() ? Engine::Color{1, 1, 1, 1} : Colors[0];
    // Ids wrap in both directions: with 4 colours the count is 3, so id 4 gives colour 1 and id -1
    // gives (-1 + 3) % 3 = 2.
    const int count = static_cast<int>(Colors.size()) - 1;
    return Colors[static_cast<size_t>(((id % count) + count) % count)];
}

void GeneratorView::DisplayBoard(BoardGenerator& board) {
    auto* drawn = board.GetBoard();
    if (!drawn) return;
    for (int i = 0; i < drawn->Row; ++i)
        for (int j = 0; j < drawn->Column; ++j)
            if (DotView* view = ViewAt(i, j)) view->SetType(drawn->GetDot(i, j)->Type);
    for (const auto& line : _lines)
        if (line) Engine::Object::Destroy(line->GetGameObject());
    _lines.clear();
    Engine::UI::UILine* source = _lineRender.Get();
    if (!source) return;
    // The grid is laid out before the lines measure it.
    if (auto* grid = Grid.Get())
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(grid->GetRectTransform());
    for (const auto& link : drawn->Links()) {
        // The line runs from the link's first point to its last, so a link must hold at least one
        // point.
        DotView* from = ViewAt(link.Dots.front()->Pos.first, link.Dots.front()->Pos.second);
        DotView* to = ViewAt(link.Dots.back()->Pos.first, link.Dots.back()->Pos.second);
        if (!from || !to) continue;
        Engine::UI::UILine* line = Engine::Instantiate(source, LineRoot.Get());
        if (!line) continue;
        line->GetGameObject()->SetActive(true);
        if (auto* image = line->GetComponent<Engine::UI::Image>())
            image->SetColor(GetColorById(link.GroupId));
        line->Connect(Engine::UI::RequireRectTransform(from->GetGameObject()),
                      Engine::UI::RequireRectTransform(to->GetGameObject()));
        // Kept so that the next DisplayBoard can destroy it.
        _lines.emplace_back(line);
    }
}

void GeneratorView::Generate() {
    _board.Generate();
    DisplayBoard(_board);
}

} // namespace Generator
