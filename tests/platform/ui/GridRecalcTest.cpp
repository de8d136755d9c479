/*
 * Checks that a Grid's formula results and data extent stay right as its cells, rows and columns
 * change. expectSettled works out both from what the grid reports about its cells, and the random
 * test calls it once after the formulas are set up and again after each of its steps, so a failure
 * is caught at the step that caused it. Two further tests use figures small or regular enough to
 * work out by hand: one for running totals, one for nested batches and the notices they send.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/basic/Conversions.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHost.h"
#include "platform/ui/Grid.h"
#include "tests/platform/ui/NoDialogs.h"

namespace levora::ui {
namespace {

// What the grid must show whatever was done to it: every formula result equal
// to its formula over the cells as they stand, and the data extent equal to
// the last row and column holding data.
void expectSettled(const Grid& g, const std::string& after) {
    for (int r = 1; r <= g.maxRows(); ++r)
        for (int c = 1; c <= g.maxCols(); ++c) {
            const std::string text = g.formula(c, r);
            // A cell may have a formula and yet hold something else, since the random test also
            // writes text into formula cells. Those cells are not compared here.
            if (text.empty() || !g.isFormulaResult(c, r)) continue;
            // The formula is worked out over the values its inputs show now, so a chain such as D
            // to F to G is checked link by link and the order of the cells does not matter.
            const auto result = GridFormula(text).evaluate(r, [&](int col, int row) {
                // A reference past the edge reads as an empty cell. The random formulas sum down
                // to row 14 while the grid may have only 8 rows.
                if (col < 1 || col > g.maxCols() || row < 1 || row > g.maxRows())
                    return GridFormula::Input{0, true};
                const std::string v = g.value(col, row);
                return GridFormula::Input{basic::val(v), v.empty()};
            });
            ASSERT_EQ(g.value(c, r), result ? basic::numberToText(*result) : "")
                << columnLetters(c) << r << " = " << text << " after " << after;
        }
    int lastRow = 0;
    int lastCol = 0;
    for (int r = 1; r <= g.maxRows(); ++r)
        for (int c = 1; c <= g.maxCols(); ++c) {
            // Labels are not skipped, so the "Total" caption counts as data, while button captions
            // and formula results do not.
            if (g.cellType(c, r).kind == CellKind::Button || g.isFormulaResult(c, r)) continue;
            if (g.value(c, r).empty()) continue;
            lastRow = std::max(lastRow, r);
            lastCol = std::max(lastCol, c);
        }
    ASSERT_EQ(g.dataRowCnt(), lastRow) << "after " << after;
    ASSERT_EQ(g.dataColCnt(), lastCol) << "after " << after;
}

class RecalcForm : public Form {
  public:
    explicit RecalcForm(FormHost& host) : Form(host, "frmRecalc") {}
};

// Random edits, moves and copies of a grid whose formulas all read columns to
// their left, so that no operation can make a formula read itself.
TEST(GridRecalcTest, FormulasAndDataExtentStaySettledThroughEveryOperation) {
    NoDialogs dialogs;
    FormHost host(dialogs);
    RecalcForm form(host);
    Grid g(form, "spr", 7, 12);
    g.setColumnType(2, CellType::number(2, -1e9, 1e9));
    // The # stands for the row of the cell that holds the formula: D3 is B3+C3, and E3 in the next
    // column is SUM(B1:B3).
    g.setColumnFormula(4, "B#+C#");
    g.setColumnFormula(5, "SUM(B1:B#)");  // a running total: every row below a change
    g.setColumnFormula(6, "D#*A1");       // one fixed cell read by every row
    g.setCellFormula(7, 12, "SUM(D1:D11)");
    g.setCellFormula(7, 1, "MAX(B2:C5)");
    g.setCellFormula(7, 5, "E5-F5");
    g.setCellType(7, 6, CellType::label("Total"));
    g.setCellType(1, 11, CellType::button("Details"));
    expectSettled(g, "design");

    // The fixed seed repeats the same steps on each run with the same standard library. Another
    // library may draw other numbers from the distribution.
    std::mt19937 random(15);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto someValue = [&]() -> std::string {
        switch (pick(0, 3)) {
            case 0:
                return "";
            case 1:
                return "abc";
            default:
                return std::to_string(pick(-50, 500));
        }
    };
    for (int step = 0; step < 600; ++step) {
        // The size is read afresh at each step, because earlier steps may have changed it.
        const int rows = g.maxRows();
        const int cols = g.maxCols();
        const int col = pick(1, cols);
        const int row = pick(1, rows);
        std::string what;
        switch (pick(0, 11)) {
            case 0:
            case 1: {
                const std::string v = someValue();
                what = "setText " + columnLetters(col) + std::to_string(row) + "=" + v;
                g.setText(col, row, v);
                break;
            }
            case 2: {
                // Several writes in one batch, a row moved between them.
                what = "batch";
                g.batch([&] {
                    for (int k = pick(1, 6); k > 0; --k) {
                        const int c = pick(1, cols);
                        const int r = pick(1, rows);
                        const std::string v = someValue();
                        what += " " + columnLetters(c) + std::to_string(r) + "=" + v;
                        g.setText(c, r, v);
                        // A deletion moves the rows below it while the recalculation for the
                        // batch's earlier writes is still waiting.
                        if (pick(0, 5) == 0) {
                            what += " deleteRows " + std::to_string(r);
                            g.deleteRows(r);
                        }
                    }
                });
                break;
            }
            case 3: {
                const std::string v = someValue();
                what = "userEdit " + columnLetters(col) + std::to_string(row) + "=" + v;
                // The result is ignored: a refused edit must leave the grid as settled as an
                // accepted one.
                g.userEdit(col, row, v);
                break;
            }
            case 4:
                what = "insertRows " + std::to_string(row);
                g.insertRows(row, pick(1, 2));
                break;
            case 5:
                what = "deleteRows " + std::to_string(row);
                g.deleteRows(row, pick(1, 2));
                break;
            case 6: {
                const int c2 = pick(col, cols);
                const int r2 = pick(row, rows);
                what = "clearRange";
                g.clearRange(col, row, c2, r2);
                break;
            }
            case 7: {
                const int to = pick(1, rows);
                what = "copyRowRange " + std::to_string(row) + " to " + std::to_string(to);
                // The source ends at the last row at the latest, but the target may run past it:
                // rows 3 to 5 copied to row 12 of 12.
                g.copyRowRange(row, std::min(row + pick(0, 2), rows), to);
                break;
            }
            case 8:
                if (col < cols) {
                    what = "copyColumn " + std::to_string(col);
                    // The target is to the right of the source, which keeps the inputs of a copied
                    // formula to its left.
                    g.copyColumn(col, pick(col + 1, cols));
                }
                break;
            case 9:
                // No step takes columns away, so without this limit the grid would keep growing
                // over the 600 steps.
                if (cols < 10) {
                    what = "insertCols " + std::to_string(col);
                    g.insertCols(col);
                    g.setMaxCols(cols + 1);
                }
                break;
            case 10:
                what = "setMaxRows";
                g.setMaxRows(pick(8, 14));
                break;
            case 11:
                if (col > 2) {
                    // Reading only a column further left rules out a circle. For column 5 and row
                    // 4 this may give SUM(C1:C9)+C4.
                    const std::string left = columnLetters(pick(1, col - 1));
                    const std::string f = pick(0, 3) == 0 ? std::string{}
                                                          : "SUM(" + left + "1:" + left +
                                                                std::to_string(pick(1, 14)) + ")+" +
                                                                left + std::to_string(row);
                    what = "setCellFormula " + columnLetters(col) + std::to_string(row) + "=" + f;
                    g.setCellFormula(col, row, f);
                }
                break;
        }
        expectSettled(g, std::to_string(step) + ": " + what);
        // A failed ASSERT leaves only expectSettled, so the loop has to stop itself here.
        if (HasFatalFailure()) return;
    }
}

TEST(GridRecalcTest, ARunningTotalFollowsEveryRowBelowTheChange) {
    NoDialogs dialogs;
    FormHost host(dialogs);
    RecalcForm form(host);
    Grid g(form, "spr", 3, 6);
    g.setColumnFormula(2, "SUM(A1:A#)");
    // Past row 4 the range runs backwards: row 6 reads A6:A4, which must sum the same cells as
    // A4:A6.
    g.setColumnFormula(3, "SUM(A#:A4)");  // rows above and below its fixed end
    for (int r = 1; r <= 6; ++r) g.setNumber(1, r, r);
    EXPECT_EQ(g.value(2, 6), "21");
    EXPECT_EQ(g.value(3, 6), "15");  // A4:A6
    // A3 goes from 3 to 30, which adds 27 to each total that includes it: B6 goes from 21 to 48,
    // while B2 and C5 do not read A3 and stay as they were.
    g.setNumber(1, 3, 30);
    EXPECT_EQ(g.value(2, 2), "3");
    EXPECT_EQ(g.value(2, 3), "33");
    EXPECT_EQ(g.value(2, 6), "48");
    EXPECT_EQ(g.value(3, 1), "37");
    EXPECT_EQ(g.value(3, 5), "9");
    EXPECT_EQ(g.dataRowCnt(), 6);
    // With A5 and A6 empty the extent falls back to row 4, although column B still shows totals
    // below it. B6 is now 1+2+30+4.
    g.clearRange(1, 5, 1, 6);
    EXPECT_EQ(g.dataRowCnt(), 4);
    EXPECT_EQ(g.value(2, 6), "37");
}

// Counts what the window would hear of each control.
class Notices : public FormObserver {
  public:
    // Notices from any control are counted together. The grid is the only control on the form in
    // the test below.
    void controlChanged(Control&) override { ++count; }
    void formChanged(Form&) override {}
    int count = 0;
};

// Many cells stored by code in one batch: one recalculation of the running
// total, and the window hears of the grid once.
TEST(GridRecalcTest, ABatchOfWritesRecalculatesAndNotifiesOnce) {
    NoDialogs dialogs;
    FormHost host(dialogs);
    RecalcForm form(host);
    constexpr int Rows = 1000;
    Grid g(form, "spr", 3, Rows);
    g.setColumnFormula(2, "SUM(A1:A#)");
    g.setCellFormula(3, 1, "SUM(A1:A1000)");
    Notices notices;
    // Set only after the formulas are in place, so that the count starts with the batch.
    form.setObserver(&notices);
    g.batch([&] {
        // The end of the inner batch must release nothing; only the end of the outer one
        // recalculates and notifies.
        g.batch([&] {
            for (int r = 1; r <= Rows; ++r) g.setNumber(1, r, r);
        });
        EXPECT_EQ(g.value(2, Rows), "");  // the formulas wait for the outer batch
    });
    EXPECT_EQ(notices.count, 1);
    EXPECT_EQ(g.value(2, 2), "3");
    // 1000 * 1001 / 2.
    EXPECT_EQ(g.value(2, Rows), "500500");
    EXPECT_EQ(g.value(3, 1), "500500");
    EXPECT_EQ(g.dataRowCnt(), Rows);
    // The observer is destroyed before the grid and the form, which were declared earlier, so it
    // is detached first.
    form.setObserver(nullptr);
}

}  // namespace
}  // namespace levora::ui
