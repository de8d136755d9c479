// The earlier edition's own handlers on the Form BA screen: the address-change
// group, the blank return form, the prepaid-tax and documents grids, the tax
// on net wealth and the refund box; and the prepaid tax filled from the
// saved challans.

#include "legacy/LegacyFormBA.h"

#include "legacy/FormBAReport.h"
#include "legacy/ScreenChecks.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

#include "formba/screen/PrintedFields.h"
#include "platform/basic/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/process/Desktop.h"
#include "platform/ui/FormHost.h"
#include "platform/ui/Keys.h"
#include "shell/frmWealthMain.h"
#include "shell/modules/LevoraMod.h"

namespace levora::legacy {

namespace {

// Exemption limits of the tax on net wealth; the higher one from this
// assessment year on.
constexpr double LowerExemptionLimit = 1500000;
constexpr double HigherExemptionLimit = 3000000;
// Compared as text with the year shown on the screen. Both years have four digits, so text order
// is year order: "2009-2010" sorts below this value and takes the lower limit, while "2010-2011"
// itself takes the higher one.
constexpr std::string_view HigherLimitFromAY = "2010-2011";
constexpr double NetWealthTaxRate = 0.01;

// The boxes that select their whole text when they get the focus.
constexpr auto SelectOnFocus = std::to_array<std::string_view>({
    "mskAY",
    "mskDOB",
    "mskPhone",
    "mskValuationDate",
    "mskVerificationAY",
    "mskVerificationDate",
    "mskVerificationValuationDate",
    "txtAddress1",
    "txtAddress2",
    "txtAddress3",
    "txtAddress4",
    "txtFax",
    "txtOldWard",
    "txtRefundAmount",
    "txtVerificationCapacity",
    "txtVerificationFather",
    "txtVerificationName",
    "txtVerificationPlace",
    "chkChangeAddressYes",
    "chkChangeAddressNo",
    "chkAddrChangeRes",
    "chkAddrChangeOffice",
    "cboReturnType",
    "cboSex",
    "cboState",
    "cboStatus",
    "chkAssessedToITYes",
    "chkAssessedToITNo",
    "chkFirstReturnYes",
    "chkFirstReturnNo",
    "mskPAN",
    "txtLateFilingInterest",
    "txtNetZizaraZez",
    "txtWard",
});

// Has the parameters a CellFill entry expects of its fill function, so the table below can name it
// for the date column. The date goes into the cell as text, and storePrepaidTax later reads that
// column back as text too.
void challanDate(ui::Grid& grid, int col, int row, const db::Value& v) {
    grid.setText(col, row, shell::storedDateText(v));
}

// A saved challan's payment as a prepaid-tax line; the challans are only read.
constexpr shell::CellFill ChallanCells[] = {
    {"ChallanDate", 1, challanDate},
    {"BankBranchName", 2, shell::cell::text},
    {"BSRCode", 3, shell::cell::text},
    {"Total", 4, shell::cell::amountText},
};

constexpr std::string_view ChallanQuestion =
    "This will clear existing data in Challan table below. Click yes to proceed.";

}  // namespace

// Returns the callbacks that put this edition's behaviour on a Form BA screen. Each callback
// builds a short-lived LegacyFormBA over the screen it is given; what must last between calls
// stays in the screen and in app, so no such object has to be kept. The callbacks hold app by
// reference, and app must therefore outlive them.
formba::FormBAExtension earlierEditionFormBA(shell::App& app) {
    formba::FormBAExtension extension;
    extension.attach = [&app](formba::frmFormBA& screen) {
        // The earlier edition's load takes the borders off its first frames.
        shell::ClearFrameBorders(screen, 4);
        // This object is a temporary. It may go at once because attach gives each handler its own
        // copy.
        LegacyFormBA(app, screen, screen.blnFormBAChanged).attach();
        screen.saveReturn = [&app, &screen] {
            return LegacyFormBA(app, screen, screen.blnFormBAChanged).cmdSave_Click();
        };
        // The print dialog prints this edition's own printed Form BA.
        app.hooks.makeFormBAReport = [&app] {
            // Only app is captured here, not the screen, so the hook does not depend on a screen
            // that may have closed. Each call builds a new report.
            return std::make_unique<report::Report>(FormBA(app));
        };
    };
    // A saved return comes back when the screen opens again: nothing saved is lost.
    extension.loadSavedReturn = [&app](formba::frmFormBA& screen) {
        // LoadSavedReturn runs this fill only once it has found a saved header row, and before it
        // puts the typed values back, so the fill cannot overwrite them. With no row it returns
        // false and the fill is not run.
        return LegacyFormBA(app, screen, screen.blnFormBAChanged).LoadSavedReturn([&screen] {
            screen.FillHeaderFromAssessee();
            screen.FillSchedulesFromComputation();
        });
    };
    extension.IsValidPanFormat = [](std::string_view text) {
        return shell::IsValidPanFormat(text);
    };
    return extension;
}

// Only binds references. The changed flag is the screen's own, so copies of this object all set
// and clear the same one: a click handled by one copy is seen by the save made through another.
LegacyFormBA::LegacyFormBA(shell::App& app, formba::frmFormBA& screen, bool& blnFormBAChanged)
    : app_(app), screen_(screen), blnFormBAChanged_(blnFormBAChanged) {}

// Connects the screen's controls to the methods below. The key handlers receive the key by
// reference, which lets a method swallow a key by setting it to 0.
void LegacyFormBA::attach() {
    // The handlers outlive the object attach is called on, so they capture this copy and not the
    // this pointer. The lambdas are mutable because the methods they call on their captured copy
    // are not const.
    LegacyFormBA self = *this;
    check("chkChangeAddressYes").onClick = [self]() mutable { self.chkChangeAddressYes_Click(); };
    check("chkChangeAddressNo").onClick = [self]() mutable { self.chkChangeAddressNo_Click(); };
    check("chkAddrChangeRes").onClick = [self]() mutable { self.chkAddrChangeRes_Click(); };
    check("chkAddrChangeOffice").onClick = [self]() mutable { self.chkAddrChangeOffice_Click(); };
    screen_.control<ui::Button>("cmdPopulateFromChallan").onClick = [self]() mutable {
        self.cmdPopulateFromChallan_Click();
    };
    screen_.control<ui::Button>("cmdPreview").onClick = [self]() mutable {
        self.cmdPreview_Click();
    };
    screen_.control<ui::Button>("cmdPrint").onClick = [self]() mutable { self.cmdPrint_Click(); };
    screen_.control<ui::Button>("cmdPDFReturn").onClick = [self]() mutable {
        self.cmdPDFReturn_Click();
    };

    ui::Grid& prepaid = grid("sprPrepaidTaxAndInterest");
    prepaid.onChange = [self](int col, int row) mutable {
        self.sprPrepaidTaxAndInterest_Change(col, row);
    };
    prepaid.onAdvance = [self](bool forward) mutable {
        self.sprPrepaidTaxAndInterest_Advance(forward);
    };
    prepaid.onKeyDown = [self](int& keyCode, int shift) mutable {
        self.sprPrepaidTaxAndInterest_KeyDown(keyCode, shift);
    };
    prepaid.onKeyPress = [self](int& keyAscii) mutable {
        self.sprPrepaidTaxAndInterest_KeyPress(keyAscii);
    };
    ui::Grid& documents = grid("sprDocumentsAttached");
    documents.onAdvance = [self](bool forward) mutable {
        self.sprDocumentsAttached_Advance(forward);
    };
    documents.onKeyDown = [self](int& keyCode, int shift) mutable {
        self.sprDocumentsAttached_KeyDown(keyCode, shift);
    };
    documents.onKeyPress = [self](int& keyAscii) mutable {
        self.sprDocumentsAttached_KeyPress(keyAscii);
    };
    // The grid reports a release of the right button as click type 2.
    documents.onMouseUp = [self](int button, int, double, double) mutable {
        // Other buttons pass 0, which the right-click method ignores.
        self.sprDocumentsAttached_RightClick(button == ui::mouse::Right ? 2 : 0);
    };

    box("txtNETWEALTHInFigure").onChange = [self]() mutable { self.txtNETWEALTHInFigure_Change(); };
    box("txtRefundAmount").onKeyPress = [self](int& keyAscii) mutable {
        self.txtRefundAmount_KeyPress(keyAscii);
    };
    for (std::string_view name : SelectOnFocus) {
        // The list mixes masked, text, combo and check boxes, so each is looked up as a plain
        // Control. A name the screen lacks stops the attach with an error that names it, so a
        // renamed control is noticed at once.
        ui::Control* control = screen_.findControl(name);
        if (control == nullptr) {
            throw RuntimeError(
                730, "Control '" + std::string(name) + "' not found on " + screen_.name());
        }
        // The raw pointer is kept in a handler that belongs to the very control it points to.
        control->onGotFocus = [self, control]() mutable { self.selectOnFocus(*control); };
    }
}

// ---- Address-change group ---------------------------------------------------

void LegacyFormBA::addressChangeClicked(std::string_view ticked, void (LegacyFormBA::*rule)()) {
    // Set before the tick is looked at, because clearing a box changes the return as much as
    // ticking it does.
    blnFormBAChanged_ = true;
    // The rule runs only for a box that is now ticked. Rules only untick other boxes, so if
    // unticking one raises its own click, that click runs no rule and the boxes cannot keep
    // triggering each other.
    if (formba::ticked(screen_, ticked)) (this->*rule)();
}

// Without a change of address there is nothing to detail, so both detail boxes are cleared as well
// as disabled; a tick left behind would still be read by the save.
void LegacyFormBA::changeAddressNo() {
    check("chkChangeAddressYes").setValue(ui::CheckBox::Unchecked);
    for (std::string_view detail : {"chkAddrChangeRes", "chkAddrChangeOffice"}) {
        check(detail).setValue(ui::CheckBox::Unchecked);
        check(detail).setEnabled(false);
    }
}

// Opens the detail boxes but leaves both clear, so a choice has to be made afresh after each tick
// of this box.
void LegacyFormBA::changeAddressYes() {
    check("chkChangeAddressNo").setValue(ui::CheckBox::Unchecked);
    for (std::string_view detail : {"chkAddrChangeRes", "chkAddrChangeOffice"}) {
        check(detail).setValue(ui::CheckBox::Unchecked);
        check(detail).setEnabled(true);
    }
}

// Clears only the partner, so a click never leaves both boxes ticked, though neither may be
// ticked.
void LegacyFormBA::addrChangeRes() {
    check("chkAddrChangeOffice").setValue(ui::CheckBox::Unchecked);
}

void LegacyFormBA::addrChangeOffice() {
    check("chkAddrChangeRes").setValue(ui::CheckBox::Unchecked);
}

void LegacyFormBA::chkChangeAddressNo_Click() {
    addressChangeClicked("chkChangeAddressNo", &LegacyFormBA::changeAddressNo);
}

void LegacyFormBA::chkChangeAddressYes_Click() {
    addressChangeClicked("chkChangeAddressYes", &LegacyFormBA::changeAddressYes);
}

void LegacyFormBA::chkAddrChangeRes_Click() {
    addressChangeClicked("chkAddrChangeRes", &LegacyFormBA::addrChangeRes);
}

void LegacyFormBA::chkAddrChangeOffice_Click() {
    addressChangeClicked("chkAddrChangeOffice", &LegacyFormBA::addrChangeOffice);
}

// ---- The blank return form --------------------------------------------------

void LegacyFormBA::cmdPDFReturn_Click() {
    const std::filesystem::path file = app_.programFolder() / BlankReturnFormFile;
    // With an error code, a path that cannot be examined counts as no regular file instead of
    // throwing, and ends in the same message.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        app_.dialogs().msgBox(
            "The blank return form \"" + file.string() + "\" is not in the program folder.",
            ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return;
    }
    process::LaunchRequest request = process::openWithDesktop(file);
    request.windowState = process::WindowState::Maximized;
    request.takeFocus = true;
    const process::LaunchResult result = app_.launcher().start(request);
    // An empty text means the desktop accepted the file; otherwise it is the reason shown to the
    // person.
    const std::string failure = process::desktopOpenFailure(result);
    if (!failure.empty()) {
        app_.dialogs().msgBox(
            "The blank return form \"" + file.string() + "\" cannot be opened: " + failure,
            ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
    }
}

// ---- Prepaid-tax and documents grids ---------------------------------------

void LegacyFormBA::sprPrepaidTaxAndInterest_Change(int col, int /*row*/) {
    // Only the amount column counts towards the total. The row is not used, since all lines are
    // added up again each time; that is why callers can pass 1 or -1 for it.
    if (col != 4) return;
    ui::Grid& spr = grid("sprPrepaidTaxAndInterest");
    ui::TextBox& total = box("txtTotalPrepaidTax");
    // The running sum is kept in the box's own text. Amounts of 1000 and 250 take it from 0 to
    // 1000 to 1250, and whatever follows the box's changes ends on the full total. A grid without
    // lines leaves 0.
    total.setText("0");
    const int last = spr.dataRowCnt();
    for (int row = 1; row <= last; ++row) {
        const double amount = basic::val(spr.value(4, row));
        total.setText(basic::numberToText(basic::val(total.text()) + amount));
    }
}

// Adds a row when the person moves forward out of the grid, and starts it at its first column: a
// grid of 10 rows becomes 11 with cell (1, 11) active. The row must exist before it can be made
// active. Moving backward adds nothing.
void LegacyFormBA::growOnAdvance(ui::Grid& spr, bool forward) {
    if (!forward) return;
    spr.setMaxRows(spr.maxRows() + 1);
    spr.setActiveCell(1, spr.maxRows());
}

void LegacyFormBA::sprPrepaidTaxAndInterest_Advance(bool forward) {
    growOnAdvance(grid("sprPrepaidTaxAndInterest"), forward);
}

void LegacyFormBA::sprDocumentsAttached_Advance(bool forward) {
    growOnAdvance(grid("sprDocumentsAttached"), forward);
}

// The grid's current row and column are set to the active cell on every key, not just on Delete,
// and the clear then reads them back.
void LegacyFormBA::deleteActiveCell(ui::Grid& spr, int keyCode) {
    spr.setRow(spr.activeRow());
    spr.setCol(spr.activeCol());
    // The total, balance and refund follow at once, so a Save right after the
    // key stores what the grid shows.
    if (keyCode == ui::key::Delete) (void)spr.userClear(spr.col(), spr.row());
}

void LegacyFormBA::sprPrepaidTaxAndInterest_KeyDown(int& keyCode, int /*shift*/) {
    deleteActiveCell(grid("sprPrepaidTaxAndInterest"), keyCode);
    // Enter moves the active cell by the KeyPress rule alone.
    if (keyCode == ui::key::Return) keyCode = 0;
}

void LegacyFormBA::sprDocumentsAttached_KeyDown(int& keyCode, int shift) {
    ui::Grid& spr = grid("sprDocumentsAttached");
    deleteActiveCell(spr, keyCode);
    // The shift state must be Ctrl alone. The grid gets its extra row first, so that the inserted
    // line has room and the last line is not pushed off the end.
    if (keyCode == ui::key::Insert && shift == ui::shift::Ctrl) {
        spr.setMaxRows(spr.maxRows() + 1);
        spr.insertRows(spr.activeRow());
    }
    if (keyCode == ui::key::Return) keyCode = 0;
}

// Enter walks columns 1 to 4 and then goes to the start of the next row: from (4, 2) it goes to
// (1, 3). In column 4 of the last row it stays put; new rows come from the advance handler
// instead.
void LegacyFormBA::sprPrepaidTaxAndInterest_KeyPress(int& keyAscii) {
    if (keyAscii != ui::key::Return) return;
    ui::Grid& spr = grid("sprPrepaidTaxAndInterest");
    const int col = spr.activeCol();
    const int row = spr.activeRow();
    if (col < 4) {
        spr.setActiveCell(col + 1, row);
    } else if (row < spr.maxRows()) {
        spr.setActiveCell(1, row + 1);
    }
}

// The same walk over two columns: from (1, 3) to (2, 3), then to (1, 4). In column 2 of the last
// row the active cell stays where it is.
void LegacyFormBA::sprDocumentsAttached_KeyPress(int& keyAscii) {
    if (keyAscii != ui::key::Return) return;
    ui::Grid& spr = grid("sprDocumentsAttached");
    const int col = spr.activeCol();
    const int row = spr.activeRow();
    if (col == 1) {
        spr.setActiveCell(2, row);
    } else if (col == 2 && row < spr.maxRows()) {
        spr.setActiveCell(1, row + 1);
    }
}

void LegacyFormBA::sprDocumentsAttached_RightClick(int clickType) {
    if (clickType != 2) return;
    // The sheet menu acts on the grid that has the focus.
    ui::Grid& spr = grid("sprDocumentsAttached");
    screen_.focus(spr);
    screen_.popupMenu(screen_.control<ui::Menu>("mnuSpreadContext"));
}

// ---- Tax on net wealth and the refund box -----------------------------------

void LegacyFormBA::txtNETWEALTHInFigure_Change() {
    // For 2010-2011, a net wealth of 4,500,000 exceeds the limit by 1,500,000; with 200,000
    // exempted, 1,300,000 is taxed at 1 percent, giving 13,000. For 2009-2010 the same figures
    // have an excess of 3,000,000 and give 28,000.
    const double limit = controlText(screen_, "mskAY") >= HigherLimitFromAY ? HigherExemptionLimit
                                                                            : LowerExemptionLimit;
    const double excess = std::max(basic::val(box("txtNETWEALTHInFigure").text()) - limit, 0.0);
    ui::TextBox& tax = box("txtNetZizaraZez");
    if (excess > 0) {
        // Read only when there is an excess, as it may need a query.
        const double exempted = exemptedAssets();
        // Exempted assets beyond the excess leave no tax, never a negative one.
        const double amount = basic::roundHalfEven((excess - exempted) * NetWealthTaxRate);
        // The tax is in whole rupees, halves going to the even one: a taxed 12,250 gives 122.5 and
        // so 122, while 12,350 gives 123.5 and so 124. An excess of 100,000 with 250,000 exempted
        // comes to -1,500 and is shown as 0.
        tax.setText(basic::numberToText(std::max(amount, 0.0)));
    } else {
        // Written out so that a tax worked out for an earlier, higher net wealth does not stay in
        // the box.
        tax.setText("0");
    }
}

// Takes the figure from the start form while that form shows the return's own year, so an edit
// there counts before it is stored. Otherwise it reads the stored computation under yearKey, whose
// year text also serves as FY in that table. A missing row or a null figure counts as 0.
double LegacyFormBA::exemptedAssets() const {
    if (app_.run.CurrentAY.text() == yearText())
        return basic::val(
            app_.form(shell::WealthMainFormName).control<ui::TextBox>("txtExemptedAssets").text());
    // The start form shows another year now: the return's own year's figure
    // is the one stored for it.
    try {
        app_.SqlText =
            "Select ExemptedAssets From NetWealthComputation Where AssesseeNo = ? And FY = ?";
        db::Recordset rs;
        rs.open(app_.SqlText, app_.db.WTaxConn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                yearKey());
        return rs.eof() ? 0 : rs["ExemptedAssets"].doubleOr(0);
    } catch (const RuntimeError& error) {
        // Reported here and not passed on, so the change handler still completes, with nothing
        // deducted for exempted assets.
        app_.reportError("frmFormBA - txtNETWEALTHInFigure_Change", error);
        return 0;
    }
}

void LegacyFormBA::txtRefundAmount_KeyPress(int& keyAscii) {
    // Judges each key by itself, not the text it would produce. Everything but digits, minus,
    // point and Backspace is swallowed by setting the key to 0.
    const bool passes = keyAscii == '-' || keyAscii == '.' || keyAscii == ui::key::Back ||
                        (keyAscii >= '0' && keyAscii <= '9');
    if (!passes) keyAscii = 0;
}

void LegacyFormBA::selectOnFocus(ui::Control& control) {
    // What Home and Shift+End do in a text, masked or combo box (a check box
    // takes no selection), done at once so a click that gave the focus shows
    // it and the next key replaces the text.
    ui::selectWholeText(control);
}

// ---- The printed Form BA ----------------------------------------------------

void LegacyFormBA::cmdPreview_Click() {
    try {
        // The previous report is dropped before the new one is built, so if building fails the
        // hand-over holds no report rather than an outdated one.
        app_.handOver.FormBAReport.reset();
        app_.handOver.FormBAReport = std::make_unique<report::Report>(FormBA(app_));
        app_.handOver.FormBAYear = yearText();
        app_.handOver.ReportKind = shell::reportkind::FormBA;
        // The call passes neither the report nor its year, so the hand-over has to be filled
        // before it.
        shell::PreviewForm(app_.forms(), app_.errors());
    } catch (const RuntimeError& error) {
        app_.reportError("frmFormBA - cmdPreview_Click", error);
    }
}

// The print dialog prints a new FormBA itself (makeFormBAReport); nothing is
// staged first.
void LegacyFormBA::cmdPrint_Click() {
    formba::ShowFormBAPrintDialog(app_, screen_, "frmForm2D - cmdPrint_Click");
}

// ---- Prepaid tax from saved challans ----------------------------------------

void LegacyFormBA::cmdPopulateFromChallan_Click() {
    ui::Grid& spr = grid("sprPrepaidTaxAndInterest");
    spr.setActiveCell(1, 1);
    screen_.focus(spr);
    // A grid without lines is filled without asking. After No, the lines and the total are left as
    // they were, and only the active cell and the focus have moved.
    if (spr.dataRowCnt() > 0 &&
        app_.dialogs().msgBox(std::string(ChallanQuestion), ui::MsgButtons::YesNo,
                              ui::MsgIcon::Question) == ui::MsgResult::No) {
        return;
    }
    // The whole grid is cleared because the fill writes only as many rows as there are challans:
    // with five old lines and two challans, three old lines would otherwise remain and be added to
    // the total.
    spr.clearRange(1, 1, spr.maxCols(), spr.maxRows());
    PopulateBAFromChallan();
    // The lines now shown are what the next Save stores.
    spr.setChangeMade(true);
    // Column 4 makes the total be worked out again from the new lines; the row is ignored.
    sprPrepaidTaxAndInterest_Change(4, -1);
}

// Puts each matching challan on its own line from row 1, reading them through the forms connection
// and not the wealth-tax one that holds the return. It does not clear the grid itself, so the
// caller must do that first.
void LegacyFormBA::PopulateBAFromChallan() {
    try {
        ui::Grid& spr = grid("sprPrepaidTaxAndInterest");
        const std::string ChallanQueryAY = screen_.year().assessmentYear();
        app_.SqlText =
            "Select * From Challan Where AssesseeNo = ? And ChallanNo = 'ITNS282' And AY = ?";
        db::Recordset rs;
        rs.open(app_.SqlText, app_.db.FormsConn, db::CursorType::Dynamic, db::LockType::Optimistic,
                {app_.run.CurrentAssesseeNo, ChallanQueryAY});
        for (std::int32_t line = 1; !rs.eof(); ++line, rs.moveNext()) {
            // The grid grows by one row whenever the challans outnumber its rows: a sixth challan
            // in a five-row grid makes it six. It is not made smaller when there are fewer.
            if (line > spr.maxRows()) spr.setMaxRows(line);
            shell::fillRow(spr, line, rs, ChallanCells);
        }
        rs.close();
    } catch (const RuntimeError& error) {
        app_.reportError("frmFormBA - PopulateBAFromChallan", error);
    }
}

}  // namespace levora::legacy
