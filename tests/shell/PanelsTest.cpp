/*
 * Works the start form's panels, grids and menus as a person would, with clicks, keys and cell
 * edits, and checks what the form then shows. Panels that slide are moved by manual timers, so
 * they advance only when a test calls tick. Message boxes are scripted: a test states the box and
 * its answer before the step that raises it. Printing, previewing and pop-up menus are caught by
 * hooks or a front end that the test installs, so nothing reaches a printer or the screen's menus.
 */
#include "platform/ui/Keys.h"
#include "tests/shell/StartFormFixture.h"

namespace levora::shell::test {
namespace {

// Takes key names in braces, such as {ESC}, as well as plain characters. The strokes go straight
// to the given control, whichever control has the focus.
void press(ui::Control& control, std::string_view keys) {
    for (const ui::KeyStroke& k : ui::parseKeys(keys)) control.typeKey(k);
}

// Steps the form's timers one millisecond, one tick each.
void tick(App& app, int ticks) {
    for (int i = 0; i < ticks; ++i) app.forms().manualTimers().advance(1);
}

// Members are held as pointers to members because every case runs on a newly started form. The
// design figures are the frame's place when shut, the open figures its place after ten ticks.
struct SlideCase {
    const char* name;
    Edition edition;
    FpButton frmWealthMain::*button;
    ui::Frame frmWealthMain::*frame;
    ui::Timer frmWealthMain::*timer;
    double designLeft, designWidth, openLeft, openWidth;
};

TEST_F(StartFormTest, PanelsSlideOpenInTenStepsAndShutAgain) {
    // Left and width change together. The current interest panel goes from 3720 to 0 and from 4215
    // to 7950, which averages 372 and 373.5 a tick. The prepaid panel starts only 15 wide and
    // averages 816 and 805.5.
    const SlideCase cases[] = {
        {"interest", Edition::Current, &frmWealthMain::cmdInterest, &frmWealthMain::frInterest,
         &frmWealthMain::timInterest, 3720, 4215, 0, 7950},
        {"prepaid", Edition::Current, &frmWealthMain::cmdSATaxPayable, &frmWealthMain::frSATax,
         &frmWealthMain::timSATax, 8160, 15, 0, 8070},
        {"interest, earlier edition", Edition::Legacy, &frmWealthMain::cmdInterest,
         &frmWealthMain::frInterest, &frmWealthMain::timInterest, 3960, 4215, 240, 7950},
        {"prepaid, earlier edition", Edition::Legacy, &frmWealthMain::cmdSATaxPayable,
         &frmWealthMain::frSATax, &frmWealthMain::timSATax, 8160, 15, 0, 8070},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        frmWealthMain& form =
            restart(c.edition, c.edition == Edition::Legacy ? "2013-2014 1234 Individual X 0"
                                                            : DefaultCommandLine);
        form.show();
        FpButton& button = form.*c.button;
        ui::Frame& frame = form.*c.frame;
        ui::Timer& timer = form.*c.timer;
        auto& timers = app->forms().manualTimers();
        EXPECT_FALSE(frame.visible());
        EXPECT_EQ(button.caption(), "<<");

        button.click();
        EXPECT_TRUE(frame.visible());
        EXPECT_EQ(button.caption(), ">>");
        // While its panel is open the button wears the options form's mouse-over picture, and it
        // returns to the plain one as soon as shutting begins, before the slide has ended.
        EXPECT_EQ(button.picture(), OptionsForm(app->forms()).fpButton.pictureMouseOver());
        tick(*app, 10);
        EXPECT_DOUBLE_EQ(frame.left(), c.openLeft);
        EXPECT_DOUBLE_EQ(frame.width(), c.openWidth);
        // The frame has reached its full size here, but the timer stops only on the tick after the
        // last step.
        EXPECT_TRUE(timers.running(timer));
        tick(*app, 1);  // the eleventh tick ends the slide
        EXPECT_FALSE(timers.running(timer));
        EXPECT_TRUE(frame.visible());

        button.click();
        EXPECT_EQ(button.caption(), "<<");
        EXPECT_EQ(button.picture(), OptionsForm(app->forms()).fpButton.picture());
        tick(*app, 10);
        // Shutting hides the frame on the eleventh tick too, so it stays visible through all ten
        // steps.
        EXPECT_TRUE(frame.visible());
        tick(*app, 1);
        EXPECT_FALSE(frame.visible());
        EXPECT_FALSE(timers.running(timer));
        // Back at the exact starting figures, so opening and shutting again does not make the
        // panel drift.
        EXPECT_DOUBLE_EQ(frame.left(), c.designLeft);
        EXPECT_DOUBLE_EQ(frame.width(), c.designWidth);
    }
}

TEST_F(StartFormTest, PressingDuringASlideShutsThePanelAndSkipsRefusedSizesSilently) {
    frmWealthMain& form = start();
    form.show();
    form.cmdSATaxPayable.click();
    // At 805.5 a step, three ticks bring the width from 15 to 2431.5. Three steps back return it
    // to 15, and a fourth would make it negative, which is the size that gets refused.
    tick(*app, 3);
    form.cmdSATaxPayable.click();  // visible, so it closes: ten whole steps back
    tick(*app, 11);
    EXPECT_FALSE(form.frSATax.visible());
    EXPECT_FALSE(app->forms().manualTimers().running(form.timSATax));
    // Three steps shrank it back; the other seven were refused and skipped.
    EXPECT_DOUBLE_EQ(form.frSATax.width(), 15);
    EXPECT_DOUBLE_EQ(form.frSATax.left(), 8160);
    EXPECT_TRUE(dialogs.shownBoxes().empty());
    EXPECT_EQ(errorLog(), "");
}

TEST_F(StartFormTest, EnclosureButtonShowsAndHidesAtOnce) {
    frmWealthMain& form = start();
    form.show();
    form.cmdEnclosure.click();
    EXPECT_TRUE(form.frEnclosure.visible());
    // The captions run the other way round from the sliding panels: here << means open and >>
    // means shut. No ticks are needed, since this panel has no slide.
    EXPECT_EQ(form.cmdEnclosure.caption(), "<<");
    form.cmdEnclosure.click();
    EXPECT_FALSE(form.frEnclosure.visible());
    EXPECT_EQ(form.cmdEnclosure.caption(), ">>");
}

// Fills rows 1..n of column 1 with "r1", "r2", ...
void fillColumn(ui::Grid& grid, int rows) {
    // A failed assertion leaves only this helper, not the test that called it, so the test goes on
    // with a partly filled column.
    for (int r = 1; r <= rows; ++r) ASSERT_TRUE(grid.userEdit(1, r, "r" + std::to_string(r)));
}

std::vector<std::string> column(const ui::Grid& grid, int col) {
    std::vector<std::string> out;
    // Reads down to the grid's present last row, so the result grows when a key has added a row.
    for (int r = 1; r <= grid.maxRows(); ++r) out.push_back(grid.text(col, r));
    return out;
}

TEST_F(StartFormTest, GridKeysInsertDeleteAndClear) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        bool prepaid;  // sprSATax, else sprEnclosure
        int activeRow;
        const char* keys;
        ui::MsgResult* answer;  // the delete question, when one is expected
        V expected;             // column 1 afterwards
        int maxRows;
    };
    static ui::MsgResult yes = ui::MsgResult::Yes;
    static ui::MsgResult no = ui::MsgResult::No;
    // Insert puts a blank row at the active one and pushes the rest down, so r5 lands in row 6.
    // Deleting closes the gap and leaves a blank at the end, with the row count unchanged. The
    // minus case matters because the Insert key's virtual key code and the character code of the
    // minus sign are both 45, which a handler could confuse.
    const Case cases[] = {
        {"Insert grows the grid first", false, 2, "{INSERT}", nullptr,
         V{"r1", "", "r2", "r3", "r4"}, 6},
        {"the minus sign is no Insert", false, 2, "-", nullptr, V{"r1", "r2", "r3", "r4", "r5"}, 5},
        {"Escape, Yes deletes the row", false, 2, "{ESC}", &yes, V{"r1", "r3", "r4", "r5", ""}, 5},
        {"Escape, No keeps it", false, 2, "{ESC}", &no, V{"r1", "r2", "r3", "r4", "r5"}, 5},
        {"Delete leaves an enclosure cell alone", false, 2, "{DEL}", nullptr,
         V{"r1", "r2", "r3", "r4", "r5"}, 5},
        {"Delete clears a prepaid cell", true, 2, "{DEL}", nullptr, V{"r1", "", "r3", "r4", "r5"},
         500},
        {"Escape clears before asking, No keeps the row", true, 2, "{ESC}", &no,
         V{"r1", "", "r3", "r4", "r5"}, 500},
        {"Escape, Yes deletes the prepaid row", true, 2, "{ESC}", &yes,
         V{"r1", "r3", "r4", "r5", ""}, 500},
        {"Insert grows the prepaid grid too", true, 1, "{INSERT}", nullptr,
         V{"", "r1", "r2", "r3", "r4"}, 501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmWealthMain& form = restart();
        ui::Grid& grid = c.prepaid ? form.sprSATax : form.sprEnclosure;
        fillColumn(grid, 5);
        grid.setActiveCell(1, c.activeRow);
        // A null answer means that no question is expected. Otherwise the box has to be scripted
        // before the keys are sent, because it is answered while they are handled.
        if (c.answer)
            dialogs.expectBox("Do you want to delete the selected row(s) ?", ui::MsgButtons::YesNo,
                              ui::MsgIcon::None, "ZizaraZez", *c.answer);
        press(grid, c.keys);
        auto col = column(grid, 1);
        // The prepaid grid has 500 rows or more, and the cases list only the first five.
        col.resize(5);
        EXPECT_EQ(col, c.expected);
        EXPECT_EQ(grid.maxRows(), c.maxRows);
        // The cut to five rows dropped the row that Insert added, so the value pushed into it is
        // checked here.
        if (!c.prepaid && c.maxRows == 6) {
            EXPECT_EQ(grid.text(1, 6), "r5");
        }
        dialogs.verifyAllConsumed();
    }
}

TEST_F(StartFormTest, EscapeInAnEmptyGridAsksNothing) {
    frmWealthMain& form = start();
    // No cell has been filled, so the key that raises the delete question in the cases above must
    // raise none in either grid.
    press(form.sprEnclosure, "{ESC}");
    press(form.sprSATax, "{ESC}");
    EXPECT_TRUE(dialogs.shownBoxes().empty());
}

TEST_F(StartFormTest, MovingPastTheLastCellGrowsOnlyTheEnclosureGrid) {
    frmWealthMain& form = start();
    // Column 2 of row 5 is the enclosure grid's last cell. Moving on from it adds row 6 and goes
    // to its first column, while the prepaid grid keeps its 500 rows.
    form.sprEnclosure.setActiveCell(2, 5);
    form.sprEnclosure.userMoveNext();
    EXPECT_EQ(form.sprEnclosure.maxRows(), 6);
    EXPECT_EQ(form.sprEnclosure.activeRow(), 6);
    EXPECT_EQ(form.sprEnclosure.activeCol(), 1);
    form.sprSATax.setActiveCell(6, 500);
    form.sprSATax.userMoveNext();
    EXPECT_EQ(form.sprSATax.maxRows(), 500);
}

TEST_F(StartFormTest, PrepaidTotalFollowsTheAmountColumnOnly) {
    frmWealthMain& form = start();
    form.txtTaxableWealth.setText("523500");  // tax 5235
    struct Step {
        int col, row;
        const char* input;
        const char* total;
        const char* balance;
        const char* refund;
    };
    // The steps build on one another. Against a tax of 5235, 1000 leaves 4235 to pay; adding
    // 4235.5 makes 5235.5, so the balance stops at 0 and the extra 0.5 becomes a refund. Text in
    // column 1 changes nothing, and setting row 1 to 0 leaves 5235 - 4235.5 = 999.5.
    const Step steps[] = {
        {6, 1, "1000", "1000", "4235", "0"},
        {6, 3, "4235.5", "5235.5", "0", "0.5"},
        {1, 2, "State Bank", "5235.5", "0", "0.5"},
        {6, 1, "0", "4235.5", "999.5", "0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.input);
        ASSERT_TRUE(form.sprSATax.userEdit(s.col, s.row, s.input));
        EXPECT_EQ(form.txtPrepaidTax.text(), s.total);
        EXPECT_EQ(form.txtBalanceTaxIntPayable.text(), s.balance);
        EXPECT_EQ(form.txtTaxRefund.text(), s.refund);
    }
    // Delete on an amount takes it out of the total, the balance and the refund at once.
    form.sprSATax.setActiveCell(6, 3);
    press(form.sprSATax, "{DEL}");
    EXPECT_EQ(form.txtPrepaidTax.text(), "0");
    EXPECT_EQ(form.txtBalanceTaxIntPayable.text(), "5235");
    // The amount cell refuses what is not a number in its range, and says why.
    dialogs.expectBox("The amount -5 is past the limit of this field: it may be no less than 0.",
                      ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
    EXPECT_FALSE(form.sprSATax.userEdit(6, 4, "-5"));
}

// Records the pop-up menus a form asks for.
class MenuRecorder : public ui::FrontEnd {
  public:
    // Only notes the menu's name and opens nothing, so the test clicks the menu items itself.
    void popupMenu(ui::Form&, ui::Menu& menu) override { shown.push_back(menu.name()); }
    std::vector<std::string> shown;
};

TEST_F(StartFormTest, GridMenuAddsAndDeletesRowsOfTheFocusedGrid) {
    MenuRecorder recorder;
    frmWealthMain& form = start();
    app->forms().setFrontEnd(&recorder);
    form.show();
    form.cmdEnclosure.click();
    fillColumn(form.sprEnclosure, 5);
    form.sprEnclosure.setFocus();
    form.sprEnclosure.setActiveCell(1, 3);
    form.sprEnclosure.mouseUp(ui::mouse::Left);
    form.sprEnclosure.mouseUp(ui::mouse::Right);
    // Two clicks but one entry: the left button asks for no menu.
    EXPECT_EQ(recorder.shown, std::vector<std::string>{"mnuZizaraZez"});
    EXPECT_FALSE(form.mnuZizaraZez.visible());

    form.mnuAddrows.click();
    app->forms().doEvents();
    EXPECT_EQ(form.sprEnclosure.maxRows(), 6);
    // The blank row went in at active row 3, which moved r3 to row 4.
    EXPECT_EQ(form.sprEnclosure.text(1, 3), "");
    EXPECT_EQ(form.sprEnclosure.text(1, 4), "r3");

    dialogs.expectBox("Do you want to delete the selected row(s) ?", ui::MsgButtons::YesNo,
                      ui::MsgIcon::None, "ZizaraZez", ui::MsgResult::Yes);
    // Row 4 now holds r3, so deleting it brings r4 up into its place.
    form.sprEnclosure.setActiveCell(1, 4);
    form.mnuDeleteRows.click();
    app->forms().doEvents();
    EXPECT_EQ(form.sprEnclosure.text(1, 4), "r4");
    // The recorder is a local of this test while the application belongs to the fixture, so it is
    // detached before it goes out of scope.
    app->forms().setFrontEnd(nullptr);
}

TEST_F(StartFormTest, SheetPreviewAndPrintSetTheSheetHeaderAndMargins) {
    addAssessee(1234, "Asha Rao");
    frmWealthMain& form = start();
    std::vector<std::string> sheets;
    const auto record = [&](const char* how) {
        // The inner function runs long after record has returned, so it copies how and refers only
        // to sheets, which lives until the test ends.
        return [&sheets, how](ui::Grid& grid) {
            sheets.push_back(std::string(how) + " " + grid.name());
            // Each /n is a slash and a letter in the header text itself, not a C++ line break.
            EXPECT_EQ(grid.printHeader,
                      "/n /n Assessee Name : Asha Rao/n /n A. Y.  : 2014-2015/n /n/n");
            EXPECT_EQ(grid.printMarginLeft, 200);
            EXPECT_EQ(grid.printMarginTop, 200);
            EXPECT_TRUE(grid.printSmartPrint);
        };
    };
    app->hooks.printGridSheet = record("print");
    app->hooks.previewGridSheet = record("preview");
    form.show();
    form.mnuPrintSheet.click();  // the focus is on no grid: nothing happens
    form.mnuPreviewSheet.click();
    form.cmdSATaxPayable.click();  // opening gives the prepaid grid the focus
    form.mnuPrintSheet.click();
    form.mnuPreviewSheet.click();
    // A failing printer or preview ends the request without a message.
    app->hooks.printGridSheet = [](ui::Grid&) { throw RuntimeError(482, "Printer error"); };
    app->hooks.previewGridSheet = [](ui::Grid&) { throw RuntimeError(32755, "Cancelled"); };
    form.mnuPrintSheet.click();
    form.mnuPreviewSheet.click();
    // Just two entries: the requests made without a focused grid added none, and the throwing
    // hooks had replaced the recording ones by the last two clicks.
    EXPECT_EQ(sheets, (std::vector<std::string>{"print sprSATax", "preview sprSATax"}));
    EXPECT_TRUE(dialogs.shownBoxes().empty());
    EXPECT_EQ(errorLog(), "");
}

}  // namespace
}  // namespace levora::shell::test
