// The earlier edition's own handlers on the Form BA screen.

#include <fstream>

#include "platform/ui/FormHost.h"
#include "platform/ui/Keys.h"
#include "tests/legacy/LegacyFixture.h"

namespace levora::legacy::test {
namespace {

// The tax is one per cent of net wealth less the exempted figure less the year's limit, rounded to
// a whole figure and never negative. For 2012-2013 with 3000200 and 50 exempt, 150 is left over
// the limit of 3000000, and 1.5 shows as 2.
TEST_F(LegacyTest, TheTaxOnNetWealthTakesTheYearsLimitAndNeverFallsBelowNought) {
    struct Case {
        const char* ay;
        const char* netWealth;
        const char* exempted;
        const char* tax;
    };
    // The limit steps up between 2009-2010 and 2010-2011: the same 2000000 is taxed 5000 in the
    // first and nothing in the second. Halves round to the even figure, so 1.5 and 2.5 both give
    // 2. A negative exemption does not create tax on net wealth that only reaches the limit.
    const std::vector<Case> cases = {
        {"2011-2012", "3500000", "0", "5000"},
        {"2011-2012", "3500000", "600000", "0"},  // more exempt than the excess: no tax
        {"2011-2012", "3000000", "0", "0"},       // exactly the limit
        {"2011-2012", "3000000", "-500000", "0"},
        {"2009-2010", "2000000", "0", "5000"},
        {"2010-2011", "2000000", "0", "0"},
        {"", "2000000", "0", "0"},  // a cleared year box shows its prompt, after every year
        {"2012-2013", "3000200", "50", "2"},      // 1.5 rounds to 2
        {"2012-2013", "3000200", "150", "0"},     // 0.5 rounds to 0
        {"2012-2013", "3000250", "0", "2"},       // 2.5 rounds to 2
        {"2012-2013", "3,500,000", "0", "5000"},  // a grouped figure reads whole
    };
    shell::frmWealthMain& main = startLegacy();
    Screen& s = screen();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ay) + " " + c.netWealth + " " + c.exempted);
        // Neighbouring cases can carry the same net wealth, as the two of 3000000 do. Emptying the
        // box first makes the figure entered last a real change of text, with the exemption and
        // the year already in place.
        s.txtNETWEALTHInFigure.setText("");
        main.txtExemptedAssets.setText(c.exempted);
        s.mskAY.setText(c.ay);
        s.txtNETWEALTHInFigure.setText(c.netWealth);
        EXPECT_EQ(s.txtNetZizaraZez.text(), c.tax);
    }
}

TEST_F(LegacyTest, ThePrepaidTotalFollowsTheAmountColumn) {
    startLegacy();
    Screen& s = screen();
    LegacyFormBA legacy = handlers();
    // The handler takes the column first and then the row. With row -1 and no amounts entered the
    // total must read 0, not stay blank.
    legacy.sprPrepaidTaxAndInterest_Change(4, -1);
    EXPECT_EQ(s.txtTotalPrepaidTax.text(), "0");

    ASSERT_TRUE(s.sprPrepaidTaxAndInterest.userEdit(4, 1, "1000"));
    ASSERT_TRUE(s.sprPrepaidTaxAndInterest.userEdit(1, 3, "15/03/2014"));  // no amount: 0
    ASSERT_TRUE(s.sprPrepaidTaxAndInterest.userEdit(4, 4, "200"));
    EXPECT_EQ(s.txtTotalPrepaidTax.text(), "1200");
    // An edit of another column leaves the total alone.
    s.txtTotalPrepaidTax.setText("7");
    // The 7 is no sum of the lines, so it would turn back into 1200 if an edit in column 2 set off
    // the addition.
    ASSERT_TRUE(s.sprPrepaidTaxAndInterest.userEdit(2, 1, "State Bank"));
    EXPECT_EQ(s.txtTotalPrepaidTax.text(), "7");
    // A program-written "1,000" counts as 1000.
    s.sprPrepaidTaxAndInterest.setText(4, 4, "1,000");
    legacy.sprPrepaidTaxAndInterest_Change(4, 4);
    EXPECT_EQ(s.txtTotalPrepaidTax.text(), "2000");
}

TEST_F(LegacyTest, TheAddressChangeBoxesWorkAsTwoLinkedPairs) {
    startLegacy();
    Screen& s = screen();
    // Yes comes first because it enables the two detail boxes. One of them is then ticked, so that
    // the later click on No has something to clear.
    s.chkChangeAddressYes.click();
    s.chkAddrChangeRes.click();
    ASSERT_TRUE(s.chkAddrChangeRes.enabled());

    // The flag is lowered here so that finding it raised below can be put down to the click on No
    // alone.
    s.blnFormBAChanged = false;
    s.chkChangeAddressNo.click();
    EXPECT_TRUE(s.blnFormBAChanged);
    EXPECT_EQ(s.chkChangeAddressYes.value(), ui::CheckBox::Unchecked);
    for (ui::CheckBox* detail : {&s.chkAddrChangeRes, &s.chkAddrChangeOffice}) {
        EXPECT_EQ(detail->value(), ui::CheckBox::Unchecked);
        EXPECT_FALSE(detail->enabled());
    }

    // Going back to Yes enables the detail boxes but does not bring the earlier tick back, so the
    // person has to choose again.
    s.chkChangeAddressYes.click();
    EXPECT_EQ(s.chkChangeAddressNo.value(), ui::CheckBox::Unchecked);
    for (ui::CheckBox* detail : {&s.chkAddrChangeRes, &s.chkAddrChangeOffice}) {
        EXPECT_EQ(detail->value(), ui::CheckBox::Unchecked);
        EXPECT_TRUE(detail->enabled());
    }

    // The detail boxes exclude each other: ticking the second unticks the first, and the other way
    // round.
    s.chkAddrChangeRes.click();
    s.chkAddrChangeOffice.click();
    EXPECT_EQ(s.chkAddrChangeRes.value(), ui::CheckBox::Unchecked);
    EXPECT_EQ(s.chkAddrChangeOffice.value(), ui::CheckBox::Checked);
    s.chkAddrChangeRes.click();
    EXPECT_EQ(s.chkAddrChangeOffice.value(), ui::CheckBox::Unchecked);

    // Clearing a ticked box by hand touches nothing else.
    s.blnFormBAChanged = false;
    // Yes is ticked at this point, so the click clears it. No does not become ticked in its place,
    // and the detail chosen before keeps its tick, unlike after a click on No.
    s.chkChangeAddressYes.click();
    EXPECT_TRUE(s.blnFormBAChanged);
    EXPECT_EQ(s.chkChangeAddressNo.value(), ui::CheckBox::Unchecked);
    EXPECT_EQ(s.chkAddrChangeRes.value(), ui::CheckBox::Checked);
}

TEST_F(LegacyTest, DeleteClearsAnUnlockedCellThatIsNotBeingEdited) {
    startLegacy();
    Screen& s = screen();
    for (ui::Grid* grid : {&s.sprPrepaidTaxAndInterest, &s.sprDocumentsAttached}) {
        SCOPED_TRACE(grid->name());
        grid->setText(1, 2, "kept");
        grid->setText(2, 2, "cleared");
        // Column 1 is locked and column 2 left open on the same line, so the same key is tried on
        // both kinds of cell.
        grid->setLocked(1, 2, true);
        showPageOf(*grid);
        grid->setFocus();

        grid->setActiveCell(1, 2);
        grid->typeKey({ui::key::Delete, 0, 0});
        EXPECT_EQ(grid->text(1, 2), "kept");
        // The texts written by the program above do not raise this flag, so it tells a Delete that
        // changed the cell from one that did nothing.
        EXPECT_FALSE(grid->changeMade());

        grid->setActiveCell(2, 2);
        grid->typeKey(ui::charKey('x'));  // now editing the cell
        ASSERT_TRUE(grid->editMode());
        // While a cell is being edited, Delete belongs to the editor. The stored text must stay as
        // it was, and the grid must not count a change.
        grid->typeKey({ui::key::Delete, 0, 0});
        EXPECT_EQ(grid->text(2, 2), "cleared");
        EXPECT_FALSE(grid->changeMade());
        // Escape drops the typed x and ends the edit, which leaves the stored text in place for
        // the Delete that follows.
        grid->typeKey({ui::key::Escape, ui::key::Escape, 0});

        grid->typeKey({ui::key::Delete, 0, 0});
        EXPECT_EQ(grid->text(2, 2), "");
        EXPECT_TRUE(grid->changeMade());
    }
}

TEST_F(LegacyTest, CtrlInsertInsertsADocumentLineOnly) {
    startLegacy();
    Screen& s = screen();
    s.sprDocumentsAttached.setText(1, 2, "second");
    s.sprPrepaidTaxAndInterest.setText(1, 2, "second");
    struct Case {
        ui::Grid* grid;
        int shift;
        int rows;
        const char* atRowThree;
    };
    // The two combinations that must do nothing come first, because the last case leaves the
    // documents grid one line longer. Ctrl with Shift is refused there, and plain Ctrl is refused
    // on the prepaid grid.
    const std::vector<Case> cases = {
        {&s.sprDocumentsAttached, ui::shift::Ctrl | ui::shift::Shift, 5, ""},
        {&s.sprPrepaidTaxAndInterest, ui::shift::Ctrl, 5, ""},
        {&s.sprDocumentsAttached, ui::shift::Ctrl, 6, "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid->name() + " " + std::to_string(c.shift));
        showPageOf(*c.grid);
        c.grid->setFocus();
        c.grid->setActiveCell(1, 2);
        c.grid->typeKey({ui::key::Insert, 0, c.shift});
        EXPECT_EQ(c.grid->maxRows(), c.rows);
        EXPECT_EQ(c.grid->text(1, 3), c.atRowThree);
    }
}

TEST_F(LegacyTest, EnterAndAdvanceMoveAsEachGridSays) {
    startLegacy();
    Screen& s = screen();
    struct Move {
        ui::Grid* grid;
        int fromCol, fromRow, toCol, toRow;
    };
    // Enter goes one column to the right and, from column 4 of the prepaid grid or column 2 of the
    // documents grid, to column 1 of the next line.
    const std::vector<Move> moves = {
        {&s.sprPrepaidTaxAndInterest, 1, 1, 2, 1}, {&s.sprPrepaidTaxAndInterest, 3, 1, 4, 1},
        {&s.sprPrepaidTaxAndInterest, 4, 1, 1, 2}, {&s.sprDocumentsAttached, 1, 1, 2, 1},
        {&s.sprDocumentsAttached, 2, 1, 1, 2},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.grid->name() + " " + std::to_string(m.fromCol));
        showPageOf(*m.grid);
        m.grid->setFocus();
        m.grid->setActiveCell(m.fromCol, m.fromRow);
        m.grid->typeKey({ui::key::Return, ui::key::Return, 0});
        EXPECT_EQ(m.grid->activeCol(), m.toCol);
        EXPECT_EQ(m.grid->activeRow(), m.toRow);
    }
    // Past the last cell the grid grows by one line.
    for (ui::Grid* grid : {&s.sprPrepaidTaxAndInterest, &s.sprDocumentsAttached}) {
        SCOPED_TRACE(grid->name());
        const int last = grid->maxRows();
        grid->setActiveCell(grid->maxCols(), last);
        grid->userMoveNext();
        EXPECT_EQ(grid->maxRows(), last + 1);
        EXPECT_EQ(grid->activeCol(), 1);
        EXPECT_EQ(grid->activeRow(), last + 1);
        // From the first cell, the call with true must not add a line, so the count stays at the
        // one line gained above.
        grid->setActiveCell(1, 1);
        grid->userMoveNext(true);
        EXPECT_EQ(grid->maxRows(), last + 1);
    }
}

// On the last line Enter does not move, yet the figure typed there is stored
// and counts at once: the prepaid total takes it, and the document keeps it.
TEST_F(LegacyTest, EnterOnTheLastLineStoresTheFigureTyped) {
    startLegacy();
    Screen& s = screen();
    struct Case {
        ui::Grid* grid;
        int col;
    };
    // These are the columns from which Enter would otherwise go to the next line, so on the last
    // line it has nowhere to go.
    for (const Case& c : {Case{&s.sprPrepaidTaxAndInterest, 4}, Case{&s.sprDocumentsAttached, 2}}) {
        SCOPED_TRACE(c.grid->name());
        showPageOf(*c.grid);
        c.grid->setFocus();
        const int last = c.grid->maxRows();
        c.grid->setActiveCell(c.col, last);
        // The figure is typed key by key, so it sits in the cell's editor until Return stores it.
        for (char ch : std::string("2500")) c.grid->typeKey(ui::charKey(ch));
        c.grid->typeKey({ui::key::Return, ui::key::Return, 0});
        EXPECT_EQ(c.grid->activeRow(), last);
        EXPECT_FALSE(c.grid->editMode());
        EXPECT_EQ(c.grid->value(c.col, last), "2500");
    }
    // The 2500 typed in the documents grid stays out of the total, which would otherwise be 5000.
    EXPECT_EQ(s.txtTotalPrepaidTax.text(), "2500");
}

// Stands in for the window system: it notes the name of each menu asked for instead of showing it,
// so a test can check which menu would have opened.
class RecordingFrontEnd : public ui::FrontEnd {
  public:
    void popupMenu(ui::Form& /*form*/, ui::Menu& menu) override { popups.push_back(menu.name()); }
    std::vector<std::string> popups;
};

TEST_F(LegacyTest, TheRightButtonOpensTheSheetMenuOverTheDocumentsOnly) {
    startLegacy();
    RecordingFrontEnd frontEnd;
    app->forms().setFrontEnd(&frontEnd);
    Screen& s = screen();
    s.sprPrepaidTaxAndInterest.mouseUp(ui::mouse::Right);
    s.sprDocumentsAttached.mouseUp(ui::mouse::Left);
    EXPECT_TRUE(frontEnd.popups.empty());
    s.sprDocumentsAttached.mouseUp(ui::mouse::Right);
    EXPECT_EQ(frontEnd.popups, std::vector<std::string>{"mnuSpreadContext"});
    // The right click also moves the focus to the documents grid, so that the menu acts on the
    // sheet under the pointer.
    EXPECT_EQ(s.activeControl(), &s.sprDocumentsAttached);
    // The front end is a local of this test while the application belongs to the fixture, so it is
    // taken off before it goes out of scope and leaves a dangling pointer.
    app->forms().setFrontEnd(nullptr);
}

TEST_F(LegacyTest, TheRefundBoxTakesDigitsSignAndPointOnly) {
    startLegacy();
    Screen& s = screen();
    showPageOf(s.txtRefundAmount);
    s.txtRefundAmount.setFocus();
    // The letters, the plus and the comma are dropped one by one as they are typed, while the
    // minus, the digits and the point get through.
    for (char c : std::string("-12a+,.5B")) s.txtRefundAmount.typeKey(ui::charKey(c));
    // What got through is the amount, as typed.
    EXPECT_EQ(s.txtRefundAmount.text(), "-12.5");
}

TEST_F(LegacyTest, FieldsSelectTheirWholeTextOnFocus) {
    startLegacy();
    Screen& s = screen();
    s.txtVerificationPlace.setText("Panaji");
    showPageOf(s.txtVerificationPlace);
    s.txtVerificationPlace.setFocus();
    // Pending events run first, so a selection made after the focus call has returned is counted
    // too.
    app->forms().doEvents();
    EXPECT_EQ(s.txtVerificationPlace.selText(), "Panaji");
}

TEST_F(LegacyTest, TheBlankReturnFormOpensWithTheDesktopViewer) {
    startLegacy();
    Screen& s = screen();
    const auto file = install.programFolder() / "Form BA.pdf";

    // The file does not exist yet, so the click must end in this box without any request reaching
    // the launcher.
    dialogs.expectBox(
        "The blank return form \"" + file.string() + "\" is not in the program folder.",
        ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
    s.cmdPDFReturn.click();
    EXPECT_TRUE(launcher.requests().empty());

    // A bare header line is enough, because the launcher records the request and no viewer reads
    // the file.
    std::ofstream(file) << "%PDF-1.4\n";
    s.cmdPDFReturn.click();
    ASSERT_EQ(launcher.requests().size(), 1U);
    const process::LaunchRequest& request = launcher.requests().front();
    EXPECT_EQ(request.program, "xdg-open");
    EXPECT_EQ(request.arguments, std::vector<std::string>{file.string()});
    EXPECT_EQ(request.windowState, process::WindowState::Maximized);
    EXPECT_FALSE(request.wait);

    launcher.failWithFileNotFound();
    dialogs.expectBox(
        "The blank return form \"" + file.string() +
            "\" cannot be opened: the program xdg-open that opens it is not installed (Debian "
            "package xdg-utils)",
        ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
    s.cmdPDFReturn.click();

    // The viewer started, and ended at once finding no program for PDF files.
    process::LaunchResult noProgram;
    noProgram.started = true;
    noProgram.exitStatus = 3;
    launcher.answerWith(noProgram);
    dialogs.expectBox("The blank return form \"" + file.string() +
                          "\" cannot be opened: the desktop has no program that opens it "
                          "(xdg-open ended with status 3)",
                      ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
    s.cmdPDFReturn.click();
    // The handler does not wait for the viewer to close, yet it watches it for a short time. That
    // is how a start that fails at once, like the status 3 here, can still be reported.
    EXPECT_GT(launcher.requests().back().watchFor.count(), 0);
}

}  // namespace
}  // namespace levora::legacy::test
