// The board generator's drawing: the counts, the neighbour walks that trace the lines, the
// refused settings, the geometry of a plank over its points and the preview's colours.

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "puzzle/generator/BoardGenerator.h"
#include "puzzle/generator/GeneratorView.h"
#include "puzzle/generator/LevelGenerator.h"

namespace {

using namespace Infrastructure::LevelGeneratorLogic::BoardGeneratorLogic;
using Engine::Vector2;
using Infrastructure::LevelGeneratorLogic::LevelGenerator;

class BoardGeneratorTest : public ::testing::Test {
protected:
    BoardGeneratorTest() {
        // Silenced before the application exists, so its start-up messages stay out of the test
        // output too; the destructor turns the output on again after the application is gone.
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        // A fixed seed makes the random draw of point types the same on each run.
        Engine::Random::InitState(40);
    }
    ~BoardGeneratorTest() override {
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    // A board of one column whose types, top to bottom, are these.
    static std::unique_ptr<Board> Column(std::vector<DotType> types) {
        // One row for each type and a single column, so index i in the list is row i of the board.
        auto board = std::make_unique<Board>(static_cast<int>(types.size()), 1, 1, 0.0f);
        // The count is set by hand because the types are written directly and not drawn.
        board->SetFullItemsCount(static_cast<int>(types.size()));
        for (size_t i = 0; i < types.size(); ++i)
            board->GetDot(static_cast<int>(i), 0)->Type = types[i];
        // Comes after the types are in place: the walks read them to decide where a line passes or
        // stops.
        board->GenerateAllLines();
        return board;
    }
    // Gives each link as its row numbers in the order walked, from the starting point upwards.
    // Pos.first is the row and Pos.second the column. The links hold pointers to the board's
    // points, so the board must still be alive.
    static std::vector<std::vector<int>> Rows(const Board& board) {
        std::vector<std::vector<int>> out;
        for (const auto& link : board.Links()) {
            std::vector<int> rows;
            for (Dot* dot : link.Dots)
                rows.push_back(dot->Pos.first);
            out.push_back(rows);
        }
        return out;
    }

    std::unique_ptr<Engine::Application> app;
    // Collects log messages even though stderr is off, which lets a test look for a refusal.
    Engine::LogCapture logs;
};

TEST_F(BoardGeneratorTest, TheCountsFollowTheUsedPointsAndTheTruncatedEmptyShare) {
    struct Case {
        int row, column, useCount;
        float ratio;
        int notUse, empty, active;
    };
    // A use count beyond the board is cut to its size: 30 on a 6 by 3 board means 18 points. 18 *
    // 0.3 = 5.4 gives 5 empty ones, leaving 13 active and none unused.
    const Case cases[] = {
        {6, 3, 10, 0.3f, 8, 3, 7},
        {6, 3, 30, 0.3f, 0, 5, 13},
        {6, 3, 0, 0.3f, 18, 0, 0},
        {2, 2, 4, 1.0f, 0, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "x" << c.column << " use " << c.useCount);
        BoardGenerator generator;
        ASSERT_TRUE(generator.Initialize(c.row, c.column, c.useCount, c.ratio, 1));
        Board* board = generator.GetBoard();
        // Full means used, empty points included. NotActiveCount below covers just the unused
        // points, so the two add up to the size of the board.
        EXPECT_EQ(board->FullCount, c.empty + c.active);
        EXPECT_EQ(board->NotActiveCount, c.notUse);
        EXPECT_EQ(board->EmptyCount, c.empty);
        EXPECT_EQ(board->GetDotBy(DotType::NotUse).size(), static_cast<size_t>(c.notUse));
        EXPECT_EQ(board->GetDotBy(DotType::Empty).size(), static_cast<size_t>(c.empty));
        EXPECT_EQ(board->GetDotBy(DotType::Active).size(), static_cast<size_t>(c.active));
        // Drawing again must replace the earlier types; types added on top of them would change
        // the counts.
        generator.Generate();
        EXPECT_EQ(board->GetDotBy(DotType::Empty).size(), static_cast<size_t>(c.empty)) << "the same counts";
    }
}

TEST_F(BoardGeneratorTest, EachPointLinksOnlyLeftAndUpwardsSoOneColumnTracesVerticalLinks) {
    BoardGenerator generator;
    ASSERT_TRUE(generator.Initialize(5, 1, 5, 0.0f, 1));
    Board* board = generator.GetBoard();
    Dot* dot = board->GetDot(2, 0);
    // Index 6 is the neighbour one row up. Row 3 below exists as well, but this point does not
    // link to it, so a pair is not traced twice.
    EXPECT_EQ(dot->Next[6], board->GetDot(1, 0));
    for (int index : {0, 1, 2, 3, 4, 5, 7})
        EXPECT_EQ(dot->Next[static_cast<size_t>(index)], nullptr) << index;
    // Each point except the top one starts a walk to the top, so five points give four links, and
    // the shorter ones are contained in the longer.
    EXPECT_EQ(Rows(*board),
              (std::vector<std::vector<int>>{{1, 0}, {2, 1, 0}, {3, 2, 1, 0}, {4, 3, 2, 1, 0}}));
    EXPECT_EQ(board->Links()[3].GroupId, 3);
    // One line per row and one character per column; 1 is an active point.
    EXPECT_EQ(board->PrintLog(), "1\n1\n1\n1\n1\n");

    // A run of three in one row: two horizontal links, from the middle and from the third.
    BoardGenerator row;
    ASSERT_TRUE(row.Initialize(1, 3, 3, 0.0f, 1));
    std::vector<std::vector<int>> columns;
    for (const auto& link : row.GetBoard()->Links()) {
        std::vector<int> at;
        for (Dot* d : link.Dots)
            at.push_back(d->Pos.second);
        columns.push_back(at);
    }
    // The same rule turned sideways: the walks go left, and the first column starts none because
    // it has no neighbour there.
    EXPECT_EQ(columns, (std::vector<std::vector<int>>{{1, 0}, {2, 1, 0}}));
}

TEST_F(BoardGeneratorTest, AWalkPassesOverUnusedPointsAndStopsAtAnEmptyOne) {
    auto jumped = Column({DotType::Active, DotType::Active, DotType::NotUse, DotType::Active});
    // The walk from row 3 steps over row 2 and leaves it out of the link. Row 2 starts no link of
    // its own.
    EXPECT_EQ(Rows(*jumped), (std::vector<std::vector<int>>{{1, 0}, {3, 1, 0}}));
    // The caller has to check the type of what it gets: despite the method's name, the point
    // returned here is not active.
    EXPECT_EQ(jumped->GetDot(3, 0)->GetNextActive(6), jumped->GetDot(2, 0))
        << "a NotUse neighbour is returned";
    // The eight neighbours are 0 to 7; an index past them gives null and no read outside the
    // array.
    EXPECT_EQ(jumped->GetDot(3, 0)->GetNextActive(8), nullptr);

    auto stopped = Column({DotType::Active, DotType::Empty, DotType::Active});
    // The empty point ends the walk with one point collected, and a single point makes no link.
    EXPECT_TRUE(stopped->Links().empty()) << "not linked across the empty point";
    EXPECT_EQ(stopped->GetDot(2, 0)->GetNextActive(6), nullptr);
}

TEST_F(BoardGeneratorTest, SettingsThatCannotBeDrawnAreRefusedAndTheBoardStays) {
    BoardGenerator generator;
    ASSERT_TRUE(generator.Initialize(6, 3, 10, 0.3f, 1));
    // Kept to compare addresses: a refused call must leave this very board in place, not build an
    // equal one.
    Board* before = generator.GetBoard();
    struct Case {
        int row, column, useCount;
        float ratio;
    };
    // A use count that is too large is cut, but a negative one is refused. NaN has its own case
    // because every ordered comparison with it is false, so a plain test for below 0 or above 1
    // would let it through.
    const Case cases[] = {{-1, 3, 10, 0.3f}, {6, -3, 10, 0.3f},
                          {6, 3, -1, 0.3f},  {6, 3, 10, 1.5f},
                          {6, 3, 10, -0.1f}, {6, 3, 10, std::numeric_limits<float>::quiet_NaN()}};
    for (const auto& c : cases) {
        // Cleared for each case, so that the message found belongs to this call and not to the one
        // before.
        logs.Clear();
        EXPECT_FALSE(generator.Initialize(c.row, c.column, c.useCount, c.ratio, 1));
        EXPECT_TRUE(logs.Contains("BoardGenerator: settings refused"));
        EXPECT_EQ(generator.GetBoard(), before);
    }
}

TEST_F(BoardGeneratorTest, APlankSpansTheBoundingBoxOfItsPointsBetweenItsExtremePoints) {
    const std::vector<Vector2> diagonal{{2, 0}, {1, 1}, {0, 2}};
    const auto [low, high] = LevelGenerator::GetExtremePoints(diagonal);
    // The point with the smaller x comes first, whatever its y and its place in the list.
    EXPECT_EQ(low, (Vector2{0, 2}));
    EXPECT_EQ(high, (Vector2{2, 0}));
    // The box is 2 by 2, so the length is its diagonal, the root of 4 + 4.
    EXPECT_FLOAT_EQ(LevelGenerator::GetLenght(diagonal), std::sqrt(8.0f));
    EXPECT_EQ(LevelGenerator::GetMidpoint(diagonal), (Vector2{1, 1}));

    const std::vector<Vector2> vertical{{0.5f, 1}, {0.5f, -2}, {0.5f, 3}};
    const auto [bottom, top] = LevelGenerator::GetExtremePoints(vertical);
    // With equal x the smaller y decides, so a vertical plank still gets a definite order of its
    // ends.
    EXPECT_EQ(bottom, (Vector2{0.5f, -2}));
    EXPECT_EQ(top, (Vector2{0.5f, 3}));
    EXPECT_FLOAT_EQ(LevelGenerator::GetLenght(vertical), 5);
    // The middle of the box, not the mean of the points: (-2 + 3) / 2 is 0.5, while the mean of 1,
    // -2 and 3 would be about 0.67.
    EXPECT_EQ(LevelGenerator::GetMidpoint(vertical), (Vector2{0.5f, 0.5f}));

    // No points means no box, so all three refuse an empty list instead of returning a made-up
    // value.
    EXPECT_THROW(LevelGenerator::GetMidpoint({}), std::invalid_argument);
    EXPECT_THROW(LevelGenerator::GetLenght({}), std::invalid_argument);
    EXPECT_THROW(LevelGenerator::GetExtremePoints({}), std::invalid_argument);
}

TEST_F(BoardGeneratorTest, ThePreviewColoursLeaveTheLastOneOutAndNeedNoTwo) {
    auto* view = Engine::GameObject::Create("View")->AddComponent<Generator::GeneratorView>();
    const Engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    view->Colors = {red, green, blue};
    EXPECT_EQ(view->GetColorById(0), red);
    EXPECT_EQ(view->GetColorById(1), green);
    // The id wraps at the number of colours less one: with three colours, 2 modulo 2 is 0, which
    // is red.
    EXPECT_EQ(view->GetColorById(2), red) << "the last colour is not used";
    // Here that number would be zero, and a modulo by zero is undefined, so a single colour needs
    // its own case.
    view->Colors = {blue};
    EXPECT_EQ(view->GetColorById(5), blue) << "one colour serves every link";
    view->Colors.clear();
    // An empty list falls back to opaque white.
    EXPECT_EQ(view->GetColorById(5), (Engine::Color{1, 1, 1, 1}));
}

} // namespace
