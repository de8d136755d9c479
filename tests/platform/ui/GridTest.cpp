#include <gtest/gtest.h>

#include <unistd.h>
#include <clocale>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/Launcher.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHost.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridPrint.h"
#include "tests/platform/ui/NoDialogs.h"

namespace levora::ui {
namespace {

constexpr std::string_view Advice =
    "Type the figure in digits, with or without grouping commas (1,50,000 or 150,000 or 150000).";

// A schedule grid in the shape the system uses: amount, debt, net by column
// formula, a total row by cell formulas, a button column and a label.
class GridForm : public Form {
  public:
    explicit GridForm(FormHost& host) : Form(host, "frmGrid") {
        spr.setColumnType(1, CellType::text(10));
        spr.setColumnType(2, CellType::number(2, 0, 9999999999.0));
        spr.setColumnType(3, CellType::number(2, 0, 9999999999.0));
        spr.setColumnType(4, CellType::number(2, -9999999999.0, 9999999999.0));
        spr.setColumnFormula(4, "IF(B#-C#<0,0,B#-C#)");
        spr.setColumnType(5, CellType::button("Details"));
        spr.setCellType(1, 6, CellType::label("Total"));
        spr.setCellFormula(2, 6, "SUM(B1:B5)");
        spr.setCellFormula(3, 6, "SUM(C1:C5)");
        spr.onChange = [this](int col, int row) {
            events.push_back("Change " + std::to_string(col) + "," + std::to_string(row) +
                             " net=" + spr.value(4, row) + " total=" + spr.value(4, 6));
        };
        spr.onAdvance = [this](bool forward) {
            events.push_back(forward ? "Advance+" : "Advance-");
        };
    }
    Grid spr{*this, "spr", 5, 6};
    std::vector<std::string> events;
};

class GridTest : public ::testing::Test {
  protected:
    GridTest() : host(dialogs) {
        host.registerForm("frmGrid", [](FormHost& h) { return std::make_unique<GridForm>(h); });
    }
    GridForm& form() { return host.form<GridForm>("frmGrid"); }
    Grid& grid() { return form().spr; }
    NoDialogs dialogs;
    FormHost host;
};

// A copied column takes its cells' looks; a change of one copy's looks
// afterwards leaves the other's as they were.
TEST_F(GridTest, ACopiedColumnsLooksChangeApartFromTheOriginals) {
    Grid& g = grid();
    g.setLocked(1, 1, true);
    g.setBackColor(1, 2, 0xFF);
    g.copyColumn(1, 2);
    EXPECT_TRUE(g.locked(2, 1));
    EXPECT_EQ(g.backColor(2, 2), 0xFF);
    g.setLocked(2, 1, false);
    g.setBackColor(1, 2, 0xFF00);
    EXPECT_TRUE(g.locked(1, 1));
    EXPECT_FALSE(g.locked(2, 1));
    EXPECT_EQ(g.backColor(1, 2), 0xFF00);
    EXPECT_EQ(g.backColor(2, 2), 0xFF);
    g.copyColumn(2, 3);
    g.setLocked(2, 1, true);
    EXPECT_FALSE(g.locked(3, 1));
}

TEST_F(GridTest, FormulasRecomputeBeforeTheChangeEventWhichRunsForUserEditsOnly) {
    auto& g = grid();
    g.setText(2, 1, "500");  // code write: formulas follow, no Change
    EXPECT_EQ(g.value(4, 1), "500");
    EXPECT_EQ(g.value(4, 6), "500");
    EXPECT_TRUE(form().events.empty());
    ASSERT_TRUE(g.userEdit(3, 1, "800"));
    EXPECT_EQ(form().events, (std::vector<std::string>{"Change 3,1 net=0 total=0"}));
    EXPECT_TRUE(g.changeMade());
}

TEST_F(GridTest, EmptyInputsShowEmptyAndDivisionByZeroGivesZero) {
    auto& g = grid();
    EXPECT_EQ(g.value(4, 2), "");
    EXPECT_EQ(g.text(2, 6), "");
    g.setCellFormula(3, 5, "B5/B4");
    g.setText(2, 5, "10");
    EXPECT_EQ(g.value(3, 5), "0");
}

TEST_F(GridTest, CodeWriteIntoAFormulaCellStandsUntilAnInputChanges) {
    auto& g = grid();
    g.setText(2, 2, "100");
    g.setText(4, 2, "7");
    EXPECT_EQ(g.value(4, 2), "7");
    g.setText(2, 2, "150");
    EXPECT_EQ(g.value(4, 2), "150");
}

TEST_F(GridTest, DataExtentCountsValuesAndLabelsButNotFormulaResultsOrButtonCaptions) {
    auto& g = grid();
    // The label "Total" in row 6 is data from the start.
    EXPECT_EQ(g.dataRowCnt(), 6);
    g.setCellType(1, 6, CellType::text());
    EXPECT_EQ(g.dataRowCnt(), 0);  // formula totals and the button captions are not data
    EXPECT_EQ(g.text(5, 3), "Details");
    g.setText(2, 3, "1");
    EXPECT_EQ(g.dataRowCnt(), 3);
    EXPECT_EQ(g.dataColCnt(), 2);
}

TEST_F(GridTest, CellsRefuseUserInputOutsideTheirTypeButKeepCodeWrites) {
    struct Case {
        CellType type;
        std::string input;
        bool accepted;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {CellType::text(5), "abcde", true, "abcde"},
        {CellType::text(5), "abcdef", false, ""},
        // Lengths count characters: five Devanagari letters are fifteen bytes.
        {CellType::text(5), "\u0928\u092E\u0938\u094D\u0924", true,
         "\u0928\u092E\u0938\u094D\u0924"},
        {CellType::text(5), "\u0928\u092E\u0938\u094D\u0924\u0947", false, ""},
        {CellType::list({"Land"}, true), "\u0928\u092E\u0938\u094D\u0924", true,
         "\u0928\u092E\u0938\u094D\u0924"},
        // A percent cell takes the figure in per cent and holds the fraction.
        {CellType::percent(2, 0, 100), "20", true, "0.2"},
        {CellType::percent(2, 0, 100), "12.5%", true, "0.125"},
        {CellType::percent(2, 0, 100), "120", false, ""},
        // A figure with decimals the cell does not take is refused, never
        // rounded into another figure; decimal zeros past them are no digits.
        {CellType::number(2, 0, 100), "12.345", false, ""},
        {CellType::number(2, 0, 100), "12.340", true, "12.34"},
        {CellType::number(0, 0, 1e7), "1,000.50", false, ""},
        {CellType::number(0, 0, 1e7), "1,000.00", true, "1000"},
        // Past 15 digits a double no longer holds the figure.
        {CellType::number(0, -1e16, 1e16), "123456789012345", true, "123456789012345"},
        {CellType::number(0, -1e16, 1e16), "1234567890123456", false, ""},
        {CellType::amountText(20), "1,23,45,67,89,01,23,456", false, ""},
        {CellType::number(2, 0, 100), "100.5", false, ""},
        {CellType::number(2, 0, 100), "1,5", false, ""},
        {CellType::number(2, -10, 100), "-3", true, "-3"},
        // Figures grouped by commas, in lakhs or in threes, read as they show.
        {CellType::number(0, 0, 1e7), "1,50,000", true, "150000"},
        {CellType::number(0, 0, 1e7), "150,000", true, "150000"},
        {CellType::number(0, 0, 1e7), "15,0000", false, ""},
        {CellType::amountText(20), "1,50,000", true, "1,50,000"},
        {CellType::amountText(20), "1.5 lakh", false, ""},
        {CellType::patterned("UUUUU9999U"), "abcde1234f", true, "ABCDE1234F"},
        {CellType::patterned("UUUUU9999U"), "ABCD51234F", false, ""},
        {CellType::date(
             basic::Date{std::chrono::year{1990}, std::chrono::month{1}, std::chrono::day{1}},
             basic::Date{std::chrono::year{2100}, std::chrono::month{12}, std::chrono::day{31}}),
         "1/4/2014", true, "01/04/2014"},
        {CellType::date(
             basic::Date{std::chrono::year{1990}, std::chrono::month{1}, std::chrono::day{1}}),
         "31/12/1989", false, ""},
        {CellType::date(), "31/02/2014", false, ""},
        {CellType::list({"Land", "Building"}), "building", true, "Building"},
        {CellType::list({"Land", "Building"}), "Car", false, ""},
        {CellType::list({"Land", "Building"}, true), "Car", true, "Car"},
        // A blank is no figure typed: the cell is left empty, never read as 0.
        {CellType::number(2, 0, 100), " ", true, ""},
        {CellType::percent(2, 0, 100), " %", true, ""},
        {CellType::amountText(20), "  ", true, ""},
    };
    // A refused figure says why; other refusals say nothing.
    const std::map<std::string, std::string> says = {
        {"120", "The amount 120 is past the limit of this field: it may be at most 100."},
        {"100.5", "The amount 100.5 is past the limit of this field: it may be at most 100."},
        {"1,5", "\"1,5\" is not an amount. " + std::string(Advice)},
        {"15,0000", "\"15,0000\" is not an amount. " + std::string(Advice)},
        {"1.5 lakh", "\"1.5 lakh\" is not an amount. " + std::string(Advice)},
        {"12.345",
         "The amount 12.345 has more decimals than this field takes: it takes at most 2."},
        {"1,000.50", "The amount 1,000.50 has decimals: this field takes whole numbers only."},
        {"1234567890123456",
         "The amount 1234567890123456 has more than 15 digits: an amount may have at most 15 "
         "digits, so that it is kept as typed."},
        {"1,23,45,67,89,01,23,456",
         "The amount 1,23,45,67,89,01,23,456 has more than 15 digits: an amount may have at most "
         "15 "
         "digits, so that it is kept as typed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        auto& g = grid();
        g.setCellType(1, 1, c.type);
        g.setText(1, 1, "");
        form().events.clear();
        if (const auto box = says.find(c.input); box != says.end())
            dialogs.expected.push_back(box->second);
        EXPECT_EQ(g.userEdit(1, 1, c.input), c.accepted);
        EXPECT_TRUE(dialogs.expected.empty());
        dialogs.expected.clear();
        EXPECT_EQ(g.value(1, 1), c.stored);
        EXPECT_EQ(form().events.size(), c.accepted ? 1U : 0U);
        g.setText(1, 1, c.input);  // code writes are stored as given
        EXPECT_EQ(g.value(1, 1), c.input);
    }
}

TEST_F(GridTest, APercentCellShowsItsFractionInPerCentOnScreenAndInPrint) {
    auto& g = grid();
    g.setCellType(1, 1, CellType::percent(2, -1e9, 1e9));
    g.setCellType(1, 2, CellType::percent(2, -1e9, 1e9));
    g.setCellType(1, 3, CellType::percent(0, -1e9, 1e9));
    g.setNumber(1, 1, 0.2);
    g.setNumber(1, 2, -0.0125);
    g.setNumber(1, 3, 1.5);
    EXPECT_EQ(g.text(1, 1), "20.00%");
    EXPECT_EQ(g.value(1, 1), "0.2");
    EXPECT_EQ(g.text(1, 2), "-1.25%");
    EXPECT_EQ(g.text(1, 3), "150%");
    const auto pages = renderSheet(g);
    ASSERT_FALSE(pages.empty());
    bool printed = false;
    for (const auto& element : pages[0].primitives)
        if (const auto* t = std::get_if<report::TextPrimitive>(&element))
            printed = printed || t->text == "20.00%";
    EXPECT_TRUE(printed);
}

TEST_F(GridTest, LockedCellsRefuseUserEdits) {
    auto& g = grid();
    g.setLocked(2, 1, true);
    EXPECT_FALSE(g.userEdit(2, 1, "5"));
}

TEST_F(GridTest, ColumnFormulaCoversInsertedRowsAndRowsKeepTheirData) {
    auto& g = grid();
    g.setText(2, 1, "10");
    g.setText(2, 2, "20");
    g.insertRows(1);
    EXPECT_EQ(g.value(2, 1), "");
    EXPECT_EQ(g.value(2, 2), "10");
    EXPECT_EQ(g.value(2, 3), "20");
    g.setText(2, 1, "5");
    EXPECT_EQ(g.value(4, 1), "5");
    g.deleteRows(1, 2);
    EXPECT_EQ(g.value(2, 1), "20");
    EXPECT_EQ(g.value(4, 1), "20");
}

TEST_F(GridTest, ClearRangeKeepsTypesFormulasAndLabels) {
    auto& g = grid();
    g.setText(2, 1, "10");
    g.clearRange(1, 1, 5, 6);
    EXPECT_EQ(g.value(2, 1), "");
    EXPECT_EQ(g.value(1, 6), "Total");
    EXPECT_EQ(g.formula(4, 3), "IF(B#-C#<0,0,B#-C#)");
    g.setText(2, 1, "3");
    EXPECT_EQ(g.value(2, 6), "3");
}

TEST_F(GridTest, MaxRowsGrowKeepsDataAndShrinkDropsIt) {
    auto& g = grid();
    g.setText(2, 5, "40");
    g.addSpan(1, 6, 2, 1);
    g.setMaxRows(5);  // the total row goes, with its span
    EXPECT_TRUE(g.spans().empty());
    g.setCellFormula(3, 1, "SUM(B2:B5)");
    g.setText(2, 2, "2");
    EXPECT_EQ(g.value(3, 1), "42");
    g.setMaxRows(4);  // a sum over dropped rows follows at once
    EXPECT_EQ(g.value(3, 1), "2");
    g.setMaxRows(6);
    g.setText(1, 5, "keep");
    g.setMaxRows(10);
    EXPECT_EQ(g.value(1, 5), "keep");
    EXPECT_EQ(g.cellType(2, 10).kind, CellKind::Number);
    g.setMaxRows(4);
    g.setMaxRows(5);
    EXPECT_EQ(g.value(1, 5), "");
}

TEST_F(GridTest, MovingPastTheLastCellRunsAdvanceInsteadOfMoving) {
    auto& g = grid();
    form().show();
    g.setActiveCell(5, 6);
    g.setFocus();
    g.typeKey({key::Tab, 9, 0});
    EXPECT_EQ(form().events, (std::vector<std::string>{"Advance+"}));
    EXPECT_EQ(g.activeRow(), 6);
    g.setActiveCell(1, 1);
    g.typeKey(charKey('a'));
    g.typeKey(charKey('b'));
    g.typeKey({key::Return, 13, 0});
    EXPECT_EQ(g.value(1, 1), "ab");
    EXPECT_EQ(g.activeCol(), 2);
}

// Tab and Shift+Tab stop only where typing goes, so that the next figure never
// falls on a locked net amount, a button or a caption; past the last such cell
// they run Advance. Enter and the arrows still reach every cell.
TEST_F(GridTest, TabPassesOverCellsThatTakeNoTyping) {
    struct Case {
        const char* name;
        int col, row;
        KeyStroke stroke;
        int toCol, toRow;
        std::vector<std::string> events;
    };
    const KeyStroke tab{key::Tab, key::Tab, 0};
    const KeyStroke backTab{key::Tab, key::Tab, shift::Shift};
    const std::vector<Case> cases{
        {"Tab over the net and the button", 3, 1, tab, 1, 2, {}},
        {"Shift+Tab back over them", 1, 2, backTab, 3, 1, {}},
        {"Tab from a locked cell", 4, 1, tab, 1, 2, {}},
        {"Tab past the last cell that takes typing", 3, 5, tab, 3, 5, {"Advance+"}},
        {"Shift+Tab before the first", 1, 1, backTab, 1, 1, {"Advance-"}},
        {"Enter", 3, 1, {key::Return, key::Return, 0}, 4, 1, {}},
        {"Right", 3, 1, {key::Right, 0, 0}, 4, 1, {}},
    };
    auto& g = grid();
    g.setColumnLocked(4, true);
    g.setLocked(2, 6, true);
    g.setLocked(3, 6, true);
    form().show();
    g.setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.setActiveCell(c.col, c.row);
        form().events.clear();
        g.typeKey(c.stroke);
        EXPECT_EQ(g.activeCol(), c.toCol);
        EXPECT_EQ(g.activeRow(), c.toRow);
        EXPECT_EQ(form().events, c.events);
    }
}

// A person at the keyboard presses a button cell with Space, as a click does;
// other characters type nothing into it.
TEST_F(GridTest, SpacePressesAButtonCellAndTypesNothing) {
    auto& g = grid();
    std::vector<std::string> clicks;
    g.onButtonClicked = [&](int col, int row, int) {
        clicks.push_back(std::to_string(col) + "," + std::to_string(row));
    };
    form().show();
    g.setActiveCell(5, 2);
    g.setFocus();
    g.typeKey(charKey('x'));
    g.typeKey(charKey(' '));
    EXPECT_EQ(clicks, (std::vector<std::string>{"5,2"}));
    EXPECT_TRUE(form().events.empty());
}

// Keys that leave a cell store its typing before their handlers run; a list
// cell picks the entry the typing begins and refuses what begins none; a
// text cell takes no more than its length.
TEST_F(GridTest, TypedKeysStoreTheCellBeforeLeavingKeysAndListsPickByPrefix) {
    auto& g = grid();
    form().show();
    g.setFocus();
    g.setCellType(1, 2, CellType::list({"Patna", "Pune", "Puri"}));
    std::vector<std::string> seen;
    g.onKeyDown = [&](int& keyCode, int) {
        if (keyCode == key::Insert)
            seen.push_back(g.value(1, 1) + (g.editMode() ? " editing" : " stored"));
    };
    g.onComboSelChange = [&](int c, int r) {
        seen.push_back("pick " + std::to_string(c) + "," + std::to_string(r));
    };
    g.setActiveCell(1, 1);
    for (char c : std::string("Flat 12 B")) g.typeKey(charKey(c));
    g.typeKey({key::Insert, 0, 0});
    EXPECT_EQ(seen, std::vector<std::string>{"Flat 12 B stored"});
    seen.clear();
    g.setActiveCell(1, 2);
    // The key that begins no entry is refused, and says so.
    dialogs.expected.push_back("No entry of this list begins with \"pux\".");
    for (char c : std::string("puxne")) g.typeKey(charKey(c));
    EXPECT_TRUE(dialogs.expected.empty());
    EXPECT_EQ(g.editText(), "pune");
    g.typeKey({key::Down, 0, 0});
    EXPECT_EQ(g.value(1, 2), "Pune");
    EXPECT_EQ(seen, std::vector<std::string>{"pick 1,2"});
    EXPECT_EQ(g.activeRow(), 3);
    // A key past ASCII is named as the text it types, and Backspace takes
    // the whole character back.
    g.setCellType(1, 3, CellType::list({"Patna", "Pune", "Puri"}));
    dialogs.expected.push_back("No entry of this list begins with \"p\u00e9\".");
    for (const int ascii : {int{'p'}, 0xE9}) g.typeKey({0, ascii, 0});
    EXPECT_TRUE(dialogs.expected.empty());
    g.typeKey({key::Escape, key::Escape, 0});
    g.setCellType(1, 3, CellType::text(10));
    for (const int ascii : {int{'C'}, 0xE9, 0xE9}) g.typeKey({0, ascii, 0});
    g.typeKey({key::Back, key::Back, 0});
    EXPECT_EQ(g.editText(), "C\u00e9");
    g.typeKey({key::Escape, key::Escape, 0});
    // The column's length is ten characters.
    g.setActiveCell(1, 4);
    for (char c : std::string("Premises 4B")) g.typeKey(charKey(c));
    g.typeKey({key::Return, 13, 0});
    EXPECT_EQ(g.value(1, 4), "Premises 4");
}

// Each key that leaves a cell stores the typing before any handler hears of
// the key: a handler that takes the key for itself, so the grid never moves,
// still finds the figure in the cell, and the figure stays there.
TEST_F(GridTest, EveryKeyThatLeavesACellStoresItBeforeTheHandlers) {
    struct Case {
        const char* name;
        KeyStroke stroke;
    };
    const Case cases[] = {
        {"Enter", {key::Return, key::Return, 0}},
        {"Tab", {key::Tab, key::Tab, 0}},
        {"Insert", {key::Insert, 0, 0}},
        {"Up", {key::Up, 0, 0}},
        {"Down", {key::Down, 0, 0}},
    };
    auto& g = grid();
    form().show();
    g.setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.clearRange(2, 3, 2, 3);
        std::vector<std::string> seen;
        g.onKeyDown = [&](int& keyCode, int) {
            if (keyCode != c.stroke.keyCode) return;
            seen.push_back(g.value(2, 3) + (g.editMode() ? " editing" : " stored"));
            keyCode = 0;
        };
        g.onKeyPress = [&](int& keyAscii) {
            if (keyAscii == c.stroke.keyAscii) keyAscii = 0;
        };
        g.setActiveCell(2, 3);
        for (char ch : std::string("4250")) g.typeKey(charKey(ch));
        g.typeKey(c.stroke);
        EXPECT_EQ(seen, std::vector<std::string>{"4250 stored"});
        EXPECT_EQ(g.value(2, 3), "4250");
        EXPECT_EQ(g.activeRow(), 3);
    }
}

// A figure refused by a key that would leave the cell stays as typed, to be
// put right where it stands, and the key goes no further: no handler hears
// of it and the cell stays active.
TEST_F(GridTest, ARefusedFigureKeepsItsCellAndStopsTheKey) {
    struct Case {
        const char* name;
        KeyStroke stroke;
        int col;
        int row;  // where the key moves once the figure is put right
    };
    const Case cases[] = {
        {"Enter", {key::Return, key::Return, 0}, 3, 3},
        {"Tab", {key::Tab, key::Tab, 0}, 3, 3},
        {"Down", {key::Down, 0, 0}, 2, 4},
        {"Up", {key::Up, 0, 0}, 2, 2},
    };
    auto& g = grid();
    form().show();
    g.setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.clearRange(2, 3, 2, 3);
        std::vector<std::string> heard;
        g.onKeyDown = [&](int& keyCode, int) {
            if (keyCode == c.stroke.keyCode) heard.push_back(g.value(2, 3));
        };
        g.setActiveCell(2, 3);
        for (char ch : std::string("12,50")) g.typeKey(charKey(ch));
        dialogs.expected.push_back("\"12,50\" is not an amount. " + std::string(Advice));
        g.typeKey(c.stroke);
        EXPECT_TRUE(dialogs.expected.empty());
        EXPECT_TRUE(g.editMode());
        EXPECT_EQ(g.editText(), "12,50");
        EXPECT_EQ(g.value(2, 3), "");
        EXPECT_EQ(g.activeCol(), 2);
        EXPECT_EQ(g.activeRow(), 3);
        EXPECT_EQ(heard, std::vector<std::string>{}) << "the refused key ran on";
        // Put right, the same key stores it and moves on.
        for (int i = 0; i < 3; ++i) g.typeKey({key::Back, key::Back, 0});
        for (char ch : std::string(",500")) g.typeKey(charKey(ch));
        g.typeKey(c.stroke);
        EXPECT_EQ(g.value(2, 3), "12500");
        EXPECT_EQ(heard, std::vector<std::string>{"12500"});
        EXPECT_EQ(g.activeCol(), c.col);
        EXPECT_EQ(g.activeRow(), c.row);
    }
}

// Escape drops the typing before its handlers run: a handler that clears
// the cell and asks a question finds nothing typed stored behind it.
TEST_F(GridTest, EscapeDropsTheTypingBeforeItsHandlersRun) {
    auto& g = grid();
    form().show();
    g.setFocus();
    std::vector<std::string> heard;
    g.onKeyDown = [&](int& keyCode, int) {
        if (keyCode != key::Escape) return;
        heard.push_back(g.value(2, 1) + (g.editMode() ? " editing" : " dropped"));
        keyCode = 0;  // taken by the handler, yet the typing is gone
    };
    g.setActiveCell(2, 1);
    g.typeKey(charKey('9'));
    form().events.clear();
    g.typeKey({key::Escape, key::Escape, 0});
    EXPECT_EQ(heard, std::vector<std::string>{" dropped"});
    EXPECT_EQ(g.value(2, 1), "");
    EXPECT_FALSE(g.editMode());
    EXPECT_EQ(form().events, std::vector<std::string>{});
}

// A paste goes on the active cell's typing as the same keys would, one
// cell's worth of it, and is stored and checked as typing is.
TEST_F(GridTest, APasteGoesOnTheActiveCellsTypingAsIfTyped) {
    auto& g = grid();
    form().show();
    g.setFocus();
    // Into a number cell: what follows a tab or a line break is for other cells.
    g.setActiveCell(2, 1);
    EXPECT_TRUE(g.userPaste("1,500\t2,000\n"));
    EXPECT_EQ(g.editText(), "1,500");
    g.typeKey({key::Return, key::Return, 0});
    EXPECT_EQ(g.value(2, 1), "1500");
    // After keys typed, at the end of them.
    g.setActiveCell(2, 2);
    g.typeKey(charKey('1'));
    EXPECT_TRUE(g.userPaste("2,000"));
    EXPECT_EQ(g.editText(), "12,000");
    // A refused figure is said when the cell is left, and stays.
    g.typeKey({key::Escape, key::Escape, 0});
    EXPECT_TRUE(g.userPaste("12,50"));
    dialogs.expected.push_back("\"12,50\" is not an amount. " + std::string(Advice));
    g.typeKey({key::Tab, key::Tab, 0});
    EXPECT_TRUE(dialogs.expected.empty());
    EXPECT_EQ(g.editText(), "12,50");
    g.typeKey({key::Escape, key::Escape, 0});
    // A text cell keeps what its length holds.
    g.setActiveCell(1, 1);
    EXPECT_TRUE(g.userPaste("Flat 12 B, Gold Road"));
    EXPECT_EQ(g.editText(), "Flat 12 B,");
    g.typeKey({key::Escape, key::Escape, 0});
    // A fixed list takes what begins an entry, else says so.
    g.setCellType(1, 2, CellType::list({"Patna", "Pune"}));
    g.setActiveCell(1, 2);
    dialogs.expected.push_back("No entry of this list begins with \"Car\".");
    EXPECT_FALSE(g.userPaste("Car"));
    EXPECT_TRUE(dialogs.expected.empty());
    EXPECT_FALSE(g.editMode());
    EXPECT_TRUE(g.userPaste("pun"));
    g.typeKey({key::Return, key::Return, 0});
    EXPECT_EQ(g.value(1, 2), "Pune");
    // Labels, buttons and locked cells take no paste.
    for (const auto& [col, row] : {std::pair{1, 6}, std::pair{5, 1}}) {
        g.setActiveCell(col, row);
        EXPECT_FALSE(g.userPaste("7"));
        EXPECT_FALSE(g.editMode());
    }
    g.setLocked(3, 1, true);
    g.setActiveCell(3, 1);
    EXPECT_FALSE(g.userPaste("7"));
}

TEST(GridFormulaParse, MalformedFormulaIsRefused) {
    for (const char* bad : {"", "B1+", "FOO(B1)", "B0", "IF(B1,2)", "SUM(B1:)"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(GridFormula{bad}, RuntimeError);
    }
    EXPECT_EQ(columnLetters(27), "AA");
}

}  // namespace
}  // namespace levora::ui

namespace levora::ui {
namespace {

TEST_F(GridTest, SpansMoveWithTheirRowsAndGoWithADeletedAnchor) {
    auto& g = grid();
    g.addSpan(1, 3, 2, 1);
    g.addSpan(1, 5, 2, 1);
    g.insertRows(2);
    ASSERT_EQ(g.spans().size(), 2U);
    EXPECT_EQ(g.spans()[0].row, 4);
    EXPECT_EQ(g.spans()[1].row, 6);
    g.deleteRows(4);
    ASSERT_EQ(g.spans().size(), 1U);
    EXPECT_EQ(g.spans()[0].row, 5);
    g.removeSpan(1, 5);
    EXPECT_TRUE(g.spans().empty());
}

TEST_F(GridTest, CellLooksAndTheWidestTextOfAColumn) {
    auto& g = grid();
    g.setCellBold(1, 2, true);
    g.setCellNote(1, 2, "House is treated as exemption");
    EXPECT_TRUE(g.cellBold(1, 2));
    EXPECT_FALSE(g.cellBold(1, 1));
    EXPECT_EQ(g.cellNote(1, 2), "House is treated as exemption");
    g.setText(1, 1, "abc");
    g.setText(1, 4, "abcdefg");
    EXPECT_EQ(g.maxTextColWidth(1), 7);
    g.setText(2, 1, "5");  // a number cell shows its decimals
    EXPECT_EQ(g.maxTextColWidth(2), 4);
}

}  // namespace
}  // namespace levora::ui

namespace levora::ui {
namespace {

// The Qt front end takes the process locale from the user's, where the
// decimal mark may be a comma; cells and formulas keep the point.
// A locale with a decimal comma: an installed one, or one made for the test
// with localedef into a temporary LOCPATH.
const char* decimalCommaLocale(const std::filesystem::path& scratch) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_NUMERIC, name) != nullptr) return name;
    std::filesystem::create_directories(scratch);
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (scratch / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return nullptr;
    ::setenv("LOCPATH", scratch.c_str(), 1);
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ? "de_DE.UTF-8" : nullptr;
}

TEST_F(GridTest, NumbersAndFormulasIgnoreALocaleWithADecimalComma) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const auto scratch =
        std::filesystem::temp_directory_path() / ("levora-locale-" + std::to_string(::getpid()));
    const char* comma = decimalCommaLocale(scratch);
    if (comma == nullptr) GTEST_SKIP() << "no locale with a decimal comma could be had";
    struct Restore {
        std::string name;
        ~Restore() { std::setlocale(LC_NUMERIC, name.c_str()); }
    } restore{before};
    struct Remove {
        std::filesystem::path folder;
        ~Remove() {
            ::unsetenv("LOCPATH");
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    } remove{scratch};
    auto& g = grid();
    g.setColumnFormula(3, "B#*0.5");
    g.setText(2, 1, "1234.5");
    EXPECT_EQ(g.text(2, 1), "1234.50");
    EXPECT_EQ(g.value(3, 1), "617.25");
}

TEST_F(GridTest, TheTitleOverTheRowNumbersPrintsInTheSheetsCorner) {
    auto& g = grid();
    EXPECT_EQ(g.columnHeader(0), "");
    g.setColumnHeader(0, "Sr. No.");
    g.setText(1, 1, "x");
    const auto pages = renderSheet(g);
    ASSERT_FALSE(pages.empty());
    bool found = false;
    for (const auto& p : pages.front().primitives)
        if (const auto* t = std::get_if<report::TextPrimitive>(&p))
            found = found || t->text == "Sr. No.";
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace levora::ui
