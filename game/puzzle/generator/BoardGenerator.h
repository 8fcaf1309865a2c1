#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Infrastructure::LevelGeneratorLogic::BoardGeneratorLogic {

enum class DotType : int { NotUse = 0, Active = 1, Empty = 2 };

// One grid point. Its neighbour table, in index order: (row+1, col-1), (row+1, col),
// (row+1, col+1), (row, col-1), (row, col+1), (row-1, col-1), (row-1, col), (row-1, col+1).
class Dot {
public:
    std::pair<int, int> Pos;
    DotType Type = DotType::Active;
    std::array<Dot*, 8> Next{};

    // The neighbour at `index`, none past 7, when it is none or empty; a NotUse one is returned.
    Dot* GetNextActive(int index) const;
};

// A straight line of points a plank can span, starting with the point it was traced from.
class Link {
public:
    int GroupId = 0;
    std::vector<Dot*> Dots;
};

class Board {
public:
    Board(int row, int column, int levels, float emptyDotRatio);

    int Row = 0;
    int Column = 0;
    int Levels = 0;
    int FullCount = 0;
    int NotActiveCount = 0;
    int EmptyCount = 0;

    int AllDotsNumber() const { return Row * Column; }
    float EmptyDotRatio() const { return _emptyDotRatio; }

    void SetFullItemsCount(int fullCount);
    void GenerateBoardDots();
    void GenerateAllLines();
    std::vector<Link> GetLinksByPoint(Dot* dot) const;
    Dot* GetDot(int i, int j) const;
    std::vector<Dot*> GetDotBy(DotType type) const;
    const std::vector<Link>& Links() const { return _links; }
    // One line per row, the type numbers of its points; written to the log too.
    std::string PrintLog() const;
    void GenerateLines() {}

private:
    float _emptyDotRatio;
    std::vector<std::unique_ptr<Dot>> _dots;
    std::vector<Link> _links;
    int _processingLine = 0;
};

// Draws boards; refuses counts that could not be drawn.
class BoardGenerator {
public:
    // False, logged, for a negative size or used count, or a ratio outside 0..1: the board stays.
    bool Initialize(int row, int column, int useCount, float emptyDotRatio, int levels);
    // Draws again with the same counts.
    void Generate();

    Board* GetBoard() const { return _board.get(); }

    // The reason settings are refused, empty when they are fine.
    static std::string CheckSettings(int row, int column, int useCount, float emptyDotRatio);

private:
    std::unique_ptr<Board> _board;
};

} // namespace Infrastructure::LevelGeneratorLogic::BoardGeneratorLogic
