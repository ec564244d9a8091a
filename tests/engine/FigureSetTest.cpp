/*
 * Checks the seven stored figures through GetFigureByNum, which takes a figure number, a column
 * and a row, in that order. Sampled cells pin each shape, a scan of the whole 5 by 5 matrix pins
 * the cell count and the empty borders, and numbers outside 1 to 7 must throw. No game is started,
 * since the lookups need none.
 */
#include "EngineFixture.h"
#include "Exception.h"

#include <set>

namespace {

struct TStoredCell {
    const char* Name;
    int No, Col, Row;
    // Zero stands for an empty cell; a filled cell holds the number of its figure.
    std::uint8_t Code;
};

class StoredFigureCell : public EngineTest, public ::testing::WithParamInterface<TStoredCell> {};

TEST_P(StoredFigureCell, HoldsItsCode) {
    const TStoredCell& cell = GetParam();
    EXPECT_EQ(Game.GetFigureByNum(cell.No, cell.Col, cell.Row), cell.Code);
}

INSTANTIATE_TEST_SUITE_P(FigureSet, StoredFigureCell,
                         ::testing::Values(TStoredCell{"StraightRightEnd", 2, 4, 2, 2},
                                           TStoredCell{"StraightLeftOfStart", 2, 0, 2, 0},
                                           TStoredCell{"TeeTop", 1, 2, 2, 1},
                                           TStoredCell{"AboveTeeTop", 1, 2, 1, 0},
                                           TStoredCell{"SquareCorner", 5, 1, 1, 5},
                                           TStoredCell{"HookLeftTop", 3, 1, 1, 3},
                                           TStoredCell{"HookRightTop", 4, 3, 1, 4},
                                           TStoredCell{"StepUpperRight", 6, 3, 1, 6},
                                           TStoredCell{"StepUpperLeft", 7, 1, 1, 7}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EngineTest, EveryFigureHasFourCellsOfItsNumberAndEmptyBorders) {
    for (int no = 1; no <= 7; ++no) {
        int filled = 0;
        for (int c = 0; c < 5; ++c) {
            for (int r = 0; r < 5; ++r) {
                const std::uint8_t code = Game.GetFigureByNum(no, c, r);
                if (!code) continue;
                ++filled;
                EXPECT_EQ(code, no);
                // Matrix column 4 is left out of the empty borders because the lying straight
                // figure fills it at row 2.
                EXPECT_TRUE(r != 0 && r != 4 && c != 0)
                    << "figure " << no << " at " << c << "," << r;
            }
        }
        EXPECT_EQ(filled, 4) << "figure " << no;
    }
}

TEST_F(EngineTest, FigureNumberOutOfRangeIsACallerError) {
    for (int no : {0, 8, -1, 255}) {
        try {
            Game.GetFigureByNum(no, 2, 2);
            // Reached only when the call returned without throwing; the failure is recorded and
            // the loop goes on to the remaining numbers.
            ADD_FAILURE() << "no error for figure " << no;
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), "TKladus.GetFigureByNum: NO param out of range");
        }
    }
}

} // namespace
