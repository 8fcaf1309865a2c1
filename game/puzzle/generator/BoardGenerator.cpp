/*
 * Builds a random grid of points and collects the straight lines that join them. BoardGenerator
 * checks the settings and creates a Board, which works out how many points to leave out or keep
 * empty, marks them at random and then walks from each active point to gather links. Every
 * generation replaces all points, so Dot pointers and links taken earlier must not be used
 * afterwards.
 */
#include "puzzle/generator/BoardGenerator.h"

#include <algorithm>
#include <cmath>

#include "Engine/Debug.h"
#include "Engine/Random.h"

namespace Infrastructure::LevelGeneratorLogic::BoardGeneratorLogic {

Dot* Dot::GetNextActive(int index) const {
    if (index < 0 || index > 7) return nullptr;
    Dot* next = Next[static_cast<size_t>(index)];
    // Only an empty point blocks the way; a NotUse point is returned, despite the name.
    if (!next || next->Type == DotType::Empty) return nullptr;
    return next;
}

Board::Board(int row, int column, int levels, float emptyDotRatio)
    : Row(row), Column(column), Levels(levels), _emptyDotRatio(emptyDotRatio) {}

void Board::SetFullItemsCount(int fullCount) {
    const int total = AllDotsNumber();
    FullCount = std::min(fullCount, total);
    NotActiveCount = total - FullCount;
    // Empty points are taken out of the full count, rounded down. With 20 points, 12 full and a
    // ratio of 0.25, 8 are not used, 3 are empty and 9 stay active.
    EmptyCount = static_cast<int>(_emptyDotRatio * static_cast<float>(FullCount));
    GenerateBoardDots();
}

Dot* Board::GetDot(int i, int j) const {
    if (i < 0 || j < 0 || i >= Row || j >= Column) return nullptr;
    // Points are stored row by row: with 5 columns, (2, 3) is element 13. The bounds checked are
    // the grid's, so _dots must already have its full size.
    return _dots[static_cast<size_t>(i * Column + j)].get();
}

void Board::GenerateBoardDots() {
    std::vector<Dot*> candidates;
    _dots.clear();
    _dots.resize(static_cast<size_t>(AllDotsNumber()));
    for (int i = 0; i < Row; ++i)
        for (int j = 0; j < Column; ++j) {
            auto dot = std::make_unique<Dot>();
            dot->Type = DotType::Active;
            dot->Pos = {i, j};
            // Cells not made yet read as none: a point links only left and upwards.
            dot->Next = {GetDot(i + 1, j - 1), GetDot(i + 1, j),    GetDot(i + 1, j + 1),
                         GetDot(i, j - 1),     GetDot(i, j + 1),    GetDot(i - 1, j - 1),
                         GetDot(i - 1, j),     GetDot(i - 1, j + 1)};
            // The raw pointer stays valid after the move below, which hands over ownership without
            // moving the point itself.
            candidates.push_back(dot.get());
            _dots[static_cast<size_t>(i * Column + j)] = std::move(dot);
        }
    auto mark = [&candidates](int count, DotType type) {
        for (int n = 0; n < count && !candidates.empty(); ++n) {
            const int index = Engine::Random::Range(0, static_cast<int>(candidates.size()));
            candidates[static_cast<size_t>(index)]->Type = type;
            // A marked point leaves the candidates, so it cannot be marked twice; if they run out,
            // marking ends early.
            candidates.erase(candidates.begin() + index);
        }
    };
    mark(NotActiveCount, DotType::NotUse);
    mark(EmptyCount, DotType::Empty);
    GenerateAllLines();
}

std::vector<Link> Board::GetLinksByPoint(Dot* dot) const {
    std::vector<Link> links;
    for (int index = 0; index < 8; ++index) {
        Link link;
        // All links found from one point share its group number.
        link.GroupId = _processingLine;
        link.Dots.push_back(dot);
        // The walk passes over NotUse points and stops at an empty point or the edge.
        for (Dot* d = dot->GetNextActive(index); d; d = d->GetNextActive(index))
            if (d->Type != DotType::NotUse) link.Dots.push_back(d);
        // Active, NotUse, Active gives a link of two points; Active, Empty, Active gives none, as
        // the starting point alone is no line.
        if (link.Dots.size() >= 2) links.push_back(std::move(link));
    }
    return links;
}

void Board::GenerateAllLines() {
    _links.clear();
    _processingLine = 0;
    for (const auto& dot : _dots) {
        if (dot->Type != DotType::Active) continue;
        std::vector<Link> found = GetLinksByPoint(dot.get());
        if (found.empty()) continue;
        _links.insert(_links.end(), found.begin(), found.end());
        // Raised only after a point with links, so group numbers have no gaps. In a single row of
        // three active points, the second gives a link of two in group 0 and the third a link of
        // three in group 1.
        ++_processingLine;
    }
}

std::vector<Dot*> Board::GetDotBy(DotType type) const {
    std::vector<Dot*> out;
    for (const auto& dot : _dots)
        if (dot->Type == type) out.push_back(dot.get());
    return out;
}

std::string Board::PrintLog() const {
    std::string text;
    for (int i = 0; i < Row; ++i) {
        for (int j = 0; j < Column; ++j)
            text += std::to_string(static_cast<int>(GetDot(i, j)->Type));
        text += "\n";
    }
    Engine::Debug::Log(text);
    return text;
}

std::string BoardGenerator::CheckSettings(int row, int column, int useCount, float emptyDotRatio) {
    if (row < 0 || column < 0) return "the grid size cannot be negative";
    if (useCount < 0) return "the used-point count cannot be negative";
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(emptyDotRatio >= 0 && emptyDotRatio <= 1)) return "the empty-dot ratio must lie from 0 to 1";
    return "";
}

bool BoardGenerator::Initialize(int row, int column, int useCount, float emptyDotRatio, int levels) {
    // A used count above the grid size passes the check and is capped later by SetFullItemsCount.
    // Refused settings leave an earlier board in place.
    const std::string why = CheckSettings(row, column, useCount, emptyDotRatio);
    if (!why.empty()) {
        Engine::Debug::LogError("BoardGenerator: settings refused: " + why + " (rows " + std::to_string(row) +
                                ", columns " + std::to_string(column) + ", used " + std::to_string(useCount) +
                                ", empty ratio " + std::to_string(emptyDotRatio) + ")");
        return false;
    }
    _board = std::make_unique<Board>(row, column, levels, emptyDotRatio);
    _board->SetFullItemsCount(useCount);
    return true;
}

void BoardGenerator::Generate() {
    // Draws a new layout with the same counts; does nothing until Initialize has succeeded, which
    // already generates a first one.
    if (_board) _board->GenerateBoardDots();
}

} // namespace Infrastructure::LevelGeneratorLogic::BoardGeneratorLogic
