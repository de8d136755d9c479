// Staging the schedule grids into the print work table.
#include <set>

#include "formba/documents/PrintWork.h"
#include "platform/db/Recordset.h"
#include "tests/formba/documents/DocumentFixture.h"

namespace levora::formba::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Stages the schedule grids of the open window into the TempPrint table and reads the rows back to
// see which text landed in which column. A test opens the return and fills its grids, then calls
// stage(), which gives no value when the staging fails. table() returns the rows of one Clause as
// text and count() the number of rows of the whole table. Both read through a connection of their
// own, so the checks rest on the database and not on what the staging holds in memory.
class PrintWorkTest : public DocumentTest {
  protected:
    // The table's rows of one Clause, Col1 to Col13, Null shown as "<null>".
    Rows table(std::string_view clause) {
        db::Connection c = install.open("LVWTax.mdb");
        db::Recordset rs;
        rs.open("Select * From [TempPrint] Where Clause=?", c, db::CursorType::ForwardOnly,
                db::LockType::ReadOnly, {std::string(clause)});
        Rows out;
        for (; !rs.eof(); rs.moveNext()) {
            std::vector<std::string> row;
            // Columns count from 1 and the vector from 0, so Col5 is found at index 4 in the
            // tests.
            for (int i = 1; i <= 13; ++i) {
                const db::Value v = rs.field("Col" + std::to_string(i));
                // Null and empty text are kept apart: a column the staging leaves out must not
                // look like one filled from a blank cell.
                row.push_back(v.isNull() ? "<null>" : v.toText());
            }
            out.push_back(row);
        }
        return out;
    }
    long count() {
        db::Connection c = install.open("LVWTax.mdb");
        db::Recordset rs;
        rs.open("Select Count(*) As N From [TempPrint]", c);
        return static_cast<long>(rs.field("N").toInteger());
    }
    std::optional<PrintWork> stage() { return SaveBusinessAsset(*app, window()); }
};

TEST_F(PrintWorkTest, EmptyGridsLeaveAnEmptyTableWhoeverStagedBefore) {
    openReturn();
    // A row left by an earlier staging. It must go even though the empty grids put nothing in its
    // place.
    insert("LVWTax.mdb", "TempPrint", {{"Clause", "SchIP"}, {"Col1", "another computer"}});
    ASSERT_TRUE(stage());
    EXPECT_EQ(count(), 0);
}

TEST_F(PrintWorkTest, RowsAsTheSubreportsReadThem) {
    frmFormBA& f = openReturn();
    // Immovable property: the address parts run together.
    f.sprImmovableProperty.setText(2, 1, "House");
    f.sprImmovableProperty.setText(3, 1, "12");
    f.sprImmovableProperty.setText(4, 1, "Rose Villa");
    // A blank address part must add nothing to the joined address, not even a separator.
    f.sprImmovableProperty.setText(9, 1, "");
    // Movable property: a blank line between two filled ones.
    f.sprMovableProperty.setText(1, 1, "Motor Cars");
    f.sprMovableProperty.setNumber(2, 1, 100);
    f.sprMovableProperty.clearRange(1, 2, 4, 2);
    f.sprMovableProperty.setText(1, 3, "Cash-in-Hand");
    f.sprMovableProperty.setNumber(2, 3, 50);
    // Jewellery: item 2 has two stones, item 1 none.
    f.sprJewellery.setText(1, 1, "Ring");
    f.sprJewellery.setText(1, 2, "Chain");
    f.sprPreciousStone.setText(1, 1, "2");
    f.sprPreciousStone.setText(2, 1, "Ruby");
    f.sprPreciousStone.setText(1, 2, "2");
    f.sprPreciousStone.setText(2, 2, "Pearl");
    // Runs the change handlers before staging, because the totals are staged from the window's
    // boxes: 100 and 50 give the 150 expected in Col5.
    for (ui::Grid* g : {&f.sprImmovableProperty, &f.sprMovableProperty, &f.sprJewellery})
        g->onChange(1, 1);
    ASSERT_TRUE(stage());

    const Rows ip = table("SchIP");
    ASSERT_EQ(ip.size(), 1u);
    EXPECT_EQ(ip[0][0], "House");
    // The house number and the name are joined without a blank, "12" and "Rose Villa" giving
    // "12Rose Villa".
    EXPECT_EQ(ip[0][1], "12Rose Villa");
    EXPECT_EQ(ip[0][9], f.txtAggregateImmovableProperty.text());
    EXPECT_EQ(ip[0][10], "<null>");

    const Rows mp = table("SchMP");
    // The blank line between the two filled ones is kept as a row of its own, with empty texts and
    // the schedule's total.
    ASSERT_EQ(mp.size(), 3u);
    EXPECT_EQ(mp[1], (std::vector<std::string>{"", "", "", "", "150", "<null>", "<null>", "<null>",
                                               "<null>", "<null>", "<null>", "<null>", "<null>"}));

    const Rows items = table("SchJ");
    ASSERT_EQ(items.size(), 2u);
    // Item 1 has no stones and so refers to no annexure; item 2 refers to "Annexure 2", the text
    // its stones carry in Col1.
    EXPECT_EQ(items[0][4], "<null>");
    EXPECT_EQ(items[1][4], "Annexure 2");
    const Rows stones = table("Annexure");
    ASSERT_EQ(stones.size(), 2u);
    EXPECT_EQ(stones[0][0], "Annexure 2");
    EXPECT_EQ(stones[0][1], "2");
    EXPECT_EQ(stones[1][2], "Pearl");
    EXPECT_TRUE(table("SchINW").empty()) << "the total row alone stages nothing";
}

// Every column a subreport prints takes its own cell or total: each source
// holds a text of its own, so one column staged from another's cell shows.
// The pairs are listed here, not read from the staging's table.
TEST_F(PrintWorkTest, EachStagedColumnTakesItsOwnCellOrTotal) {
    struct Column {
        int staged;                 // Col1 to Col13
        int cell = 0;               // a cell of line 1, or
        std::string_view box = {};  // the schedule's total box, or
        int row = 1;                // (with cell) another line's cell
    };
    struct Schedule {
        std::string_view clause;
        std::string_view grid;
        std::vector<Column> columns;
    };
    // Pairs a run of cells with consecutive columns: cells(3, 11, 17) maps cells 11 to 17 to Col3
    // to Col9.
    const auto cells = [](int staged, int first, int last) {
        std::vector<Column> out;
        for (int c = first; c <= last; ++c) out.push_back({staged++, c});
        return out;
    };
    // The first list is taken by value, so joining leaves the caller's list as it was.
    const auto with = [](std::vector<Column> a, const std::vector<Column>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Columns the staging composes are not listed, since no single cell holds their text: the
    // joined address in Col2 of SchIP, the annexure reference in Col5 of SchJ and Col1 of
    // Annexure.
    const Schedule schedules[] = {
        {"SchBTP", "sprScheduleBTP", with(cells(1, 1, 4), {{5, 0, "txtAmtBTPTotal"}})},
        {"SchIP", "sprImmovableProperty",
         with(with({{1, 2}}, cells(3, 11, 17)), {{10, 0, "txtAggregateImmovableProperty"}})},
        {"SchMP", "sprMovableProperty", with(cells(1, 1, 4), {{5, 0, "TotalValMovableProp"}})},
        {"SchJ", "sprJewellery",
         with(with(cells(1, 1, 4), cells(6, 6, 12)), {{13, 0, "txtJewlNetAmtTotal"}})},
        {"Annexure", "sprPreciousStone", cells(3, 2, 4)},
        {"SchINW", "sprInducibleNetWealth", with(cells(1, 1, 6), {{7, 6, {}, 13}})},
        {"SchFA", "sprAssetInterest", with(cells(1, 1, 8), {{9, 0, "txtTotalInterestAmount"}})},
        {"SchACE", "sprAssetsClaimedExempt", cells(1, 1, 4)},
    };
    frmFormBA& f = openReturn();
    f.sprPreciousStone.setText(1, 1, "1");  // the stone of item 1
    int n = 0;
    for (const Schedule& s : schedules) {
        for (const Column& c : s.columns) {
            // The counter runs on through all the schedules, giving 1001, 2002, 3003 and so on, so
            // no two sources are handed the same figure.
            const std::string text = std::to_string(1001 * ++n);
            if (c.cell == 0) {
                f.control<ui::TextBox>(c.box).setText(text);
            } else {
                f.control<ui::Grid>(s.grid).setText(c.cell, c.row, text);
            }
        }
    }
    ASSERT_TRUE(stage());
    for (const Schedule& s : schedules) {
        SCOPED_TRACE(s.clause);
        const Rows rows = table(s.clause);
        ASSERT_FALSE(rows.empty());
        std::set<std::string> seen;
        for (const Column& c : s.columns) {
            SCOPED_TRACE("Col" + std::to_string(c.staged));
            // The expected text is read from the control again rather than taken from the figure
            // set, because the control may show it in another form by now.
            const std::string shown = c.cell == 0 ? f.control<ui::TextBox>(c.box).text()
                                                  : f.control<ui::Grid>(s.grid).text(c.cell, c.row);
            // If two sources showed the same text, a column staged from the wrong one would still
            // match, so such a repeat ends the test.
            ASSERT_TRUE(seen.insert(shown).second) << shown << " is shown twice";
            EXPECT_EQ(rows[0][static_cast<std::size_t>(c.staged - 1)], shown);
        }
    }
}

TEST_F(PrintWorkTest, AStoneOfNoItemIsStagedAndTheStagingGoesOn) {
    frmFormBA& f = openReturn();
    f.sprJewellery.setText(1, 1, "Ring");
    f.sprJewellery.setText(1, 2, "Chain");
    // Column 1, the number of the item, is left empty on this line.
    f.sprPreciousStone.setText(2, 1, "Loose stone");
    f.sprPreciousStone.setText(1, 2, "2");
    f.sprPreciousStone.setText(2, 2, "Ruby");
    f.sprAssetsClaimedExempt.setText(1, 1, "Exempt");
    ASSERT_TRUE(stage());
    EXPECT_TRUE(dialogs.errorBoxes.empty());
    const Rows items = table("SchJ");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0][4], "<null>");
    EXPECT_EQ(items[1][4], "Annexure 2");
    const Rows stones = table("Annexure");
    ASSERT_EQ(stones.size(), 2u);
    // The stone without an item keeps its row: the reference ends after the blank and the item
    // number is empty, while the stone of item 2 is linked as usual.
    EXPECT_EQ(stones[0][0], "Annexure ");
    EXPECT_EQ(stones[0][1], "");
    // The exempt asset arrived too, so the stone without an item did not cut the staging short.
    EXPECT_EQ(table("SchACE").size(), 1u);
}

TEST_F(PrintWorkTest, TextIsStoredWhole) {
    frmFormBA& f = openReturn();
    const std::string reasons(600, 'r');
    f.sprAssetsClaimedExempt.setText(1, 1, "Exempt");
    f.sprAssetsClaimedExempt.setText(4, 1, reasons);
    const auto work = stage();
    ASSERT_TRUE(work);
    EXPECT_EQ(table("SchACE")[0][3], reasons);
    // PrintWork counts rows from 0 and columns from 1, so value(0, 4) is the Col4 that table()
    // keeps at index 3.
    EXPECT_EQ(std::get<std::string>(work->of("SchACE").value(0, 4)), reasons);
}

TEST_F(PrintWorkTest, AStagingThatCannotWriteKeepsTheTableAndSaysSo) {
    frmFormBA& f = openReturn();
    insert("LVWTax.mdb", "TempPrint", {{"Clause", "SchIP"}, {"Col1", "earlier"}});
    f.sprAssetsClaimedExempt.setText(1, 1, "Exempt");
    // Another computer is writing the database.
    db::Connection other = install.open("LVWTax.mdb");
    // The insert inside this open transaction keeps the database locked for writing while the
    // staging tries.
    other.beginTrans();
    other.execute("Insert Into [TempPrint] (Clause) Values ('SchACE')");
    EXPECT_FALSE(stage());
    // Ends the other writer's transaction before the table is read, and takes its SchACE row back
    // out.
    other.rollbackTrans();
    EXPECT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_NE(errorLog().find("frmFormBA - SaveBusinessAsset"), std::string::npos);
    // The earlier row is still there, so a failed staging does not leave the table emptied.
    EXPECT_EQ(table("SchIP").size(), 1u);
}

}  // namespace
}  // namespace levora::formba::test
