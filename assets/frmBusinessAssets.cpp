/*
 * Values the assets of a business line by line and passes their sum to the frmImmovable form.
 * Form_Load fills the grid from BusinessAsset, column formulas work out each line's value, and a
 * change to the grid rebuilds the total. A line's Details button opens the asset form for that
 * line, with handOver.FromBusinessAssets set while it serves this schedule; OK and Cancel both
 * clear the flag on the way back. OK saves, totals again, shows the asset form in normal mode and
 * only then writes the total into its box.
 */
#include "assets/frmBusinessAssets.h"

#include <string>
#include <vector>

#include "assets/ScheduleSupport.h"
#include "platform/basic/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Keys.h"
#include "shell/modules/LevoraMod.h"

namespace levora::assets {
namespace {

namespace col = business_col;

constexpr long BookGrey = 0xCECECE;  // RGB(206, 206, 206)

// A line's stored columns; the working columns between them are the form's own.
constexpr shell::CellFill LineCells[] = {
    {"AssetName", col::Asset, shell::cell::text, shell::cell::storedText},
    {"BalanceSheetAmount", col::BalanceSheet, shell::cell::amountText, shell::cell::storedAmount},
    {"IndividualAssetValuaton", col::OwnValue, shell::cell::amountText, shell::cell::storedAmount},
    {"ValueTobeTaken", col::ValueTaken, shell::cell::amountText, shell::cell::storedAmount},
};

// The placeholders take, in this order, the assessee number and the text of the year being worked
// on.
constexpr std::string_view SelectLines =
    "Select * From BusinessAsset Where AssesseeNo = ? And FY = ?";

}  // namespace

frmBusinessAssets::frmBusinessAssets(shell::App& app)
    : ui::Form(app.forms(), "frmBusinessAssets"), app_(app) {
    setCaption("Business Assets");
    setStartUpPosition(ui::StartUpPosition::CenterScreen);
    move(0, 0, 12300, 6900);
    lblTitle.setCaption("VALUATION OF ASSETS OF BUSINESS [Part D Schedule III]");
    lblTitle.move(120, 120, 11900, 300);
    sprAssetOfBusiness.move(120, 480, 11900, 5000);
    lblTotal.setCaption("Value of Busines Asset");
    lblTotal.move(6600, 5600, 2400, 300);
    txtTotalBusinessAsset.move(9100, 5560, 2000, 315);
    txtTotalBusinessAsset.setLocked(true);
    txtTotalBusinessAsset.setBackColor(0xCECECE);
    txtTotalBusinessAsset.setAlignment(ui::Alignment::Right);
    txtTotalBusinessAsset.setText("0");
    cmdBusinessAssetSave.setCaption("&Ok");
    cmdBusinessAssetSave.move(9100, 6000, 1300, 400);
    cmdCancel.setCaption("&Cancel");
    cmdCancel.move(10550, 6000, 1300, 400);
    designGrid();

    sprAssetOfBusiness.onChange = [this](int c, int r) { sprAssetOfBusiness_Change(c, r); };
    sprAssetOfBusiness.onButtonClicked = [this](int c, int r, int down) {
        sprAssetOfBusiness_ButtonClicked(c, r, down);
    };
    sprAssetOfBusiness.onKeyDown = [this](int& k, int s) { sprAssetOfBusiness_KeyDown(k, s); };
    cmdBusinessAssetSave.onClick = [this] { cmdBusinessAssetSave_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
}

void frmBusinessAssets::designGrid() {
    auto& g = sprAssetOfBusiness;
    g.setColumnHeader(col::Asset, "Assets");
    g.setColumnHeader(col::BalanceSheet, "Balance sheet Amount");
    g.setColumnHeader(col::Twenty, "20% of (2)");
    g.setColumnHeader(col::BalancePlusTwenty, "(2) + (3)");
    g.setColumnHeader(col::OwnValue, "Individual Asset Value as per Schedule III");
    g.setColumnHeader(col::Details, "Details");
    g.setColumnHeader(col::ValueTaken, "Value to be taken for Wealth Tax purpose");

    // The earlier edition has no jewellery tab to value a business's jewellery on.
    const bool jewellery = app_.edition() == shell::Edition::Current;
    g.setColumnType(col::Asset, ui::CellType::list(scheduleAssetTypes(jewellery)));
    g.setColumnType(col::BalanceSheet, ui::CellType::number(0, -99999999, 99999999999));
    g.setColumnType(col::Twenty, ui::CellType::number(0, -99999999, 9999999999));
    g.setColumnType(col::BalancePlusTwenty, ui::CellType::number(0, -99999999, 99999999999));
    g.setColumnType(col::OwnValue, ui::CellType::number(0, -99999999, 9999999999));
    g.setColumnType(col::Details, ui::CellType::button("Details"));
    g.setColumnType(col::ValueTaken, ui::CellType::number(0, -99999999, 9999999999));

    // A # stands for the line's own row. A book value of 50000 gives 10000 and then 60000 as the
    // mark to beat: an own value of 60001 is taken, while 60000 or less leaves the 50000. With a
    // book value of -1000 the mark is -1200, which an own value of 0 exceeds, so the inner test
    // for 0 is what brings back the -1000.
    g.setColumnFormula(col::Twenty, "B#*0.2");
    g.setColumnFormula(col::BalancePlusTwenty, "B#+C#");
    // A line without an own value takes its book value, a negative one included.
    g.setColumnFormula(col::ValueTaken, "IF(E#>D#,IF(E#=0,B#,E#),B#)");

    g.setColumnBackColor(col::Twenty, BookGrey);
    g.setColumnBackColor(col::BalancePlusTwenty, BookGrey);
    g.setColumnLocked(col::BalancePlusTwenty, true);
    g.setColumnBackColor(col::ValueTaken, BookGrey);
    // As designed: the own value of lines 2 to 11 comes from Details alone.
    for (int r = 2; r <= 11; ++r) {
        g.setLocked(col::OwnValue, r, true);
        g.setLocked(col::ValueTaken, r, true);
    }
    g.setColumnWidth(col::Asset, 24);
    for (int c = col::BalanceSheet; c <= col::ValueTaken; ++c) g.setColumnWidth(c, 14);
}

void frmBusinessAssets::Form_Load() {
    shell::StyleButtons(*this);
    LoadBusinessassets();
}

void frmBusinessAssets::LoadBusinessassets() {
    auto& g = sprAssetOfBusiness;
    try {
        g.clearRange(-1, -1, -1, -1);
        db::Recordset rs;
        rs.open(SelectLines, app_.db.WTaxConn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                {app_.run.CurrentAssesseeNo, app_.run.CurrentAY.text()});
        int line = 0;
        for (; !rs.eof(); rs.moveNext()) {
            ++line;
            // Every stored line is shown, so a later Ok never drops one.
            if (line > g.maxRows()) g.setMaxRows(line);
            shell::fillRow(g, line, rs, LineCells);
        }
        rs.close();
        // Neither argument is read; the call serves to total the lines once they are all in.
        sprAssetOfBusiness_Change(col::ValueTaken, -1);
    } catch (const RuntimeError& e) {
        app_.reportError("frmBusinessAssets - LoadBusinessassets", e);
    }
}

bool frmBusinessAssets::SaveBusinessAsset() {
    const auto& g = sprAssetOfBusiness;
    return replaceStoredRows(app_, "frmBusinessAssets - SaveBusinessAsset", "BusinessAsset",
                             [&](shell::StoredRows& rows) {
                                 const int last = g.dataRowCnt();
                                 for (int r = 1; r <= last; ++r) {
                                     // Tests the value to be taken, not the book value, and only
                                     // for exactly zero, so a negative line is stored. Lines
                                     // passed over leave no gap among the stored ones.
                                     if (cellAmount(g, col::ValueTaken, r) == 0) continue;
                                     shell::StoredFields fields{{"AssetType", 1}};
                                     shell::storeRow(fields, g, r, LineCells);
                                     insertLine(rows, app_, fields);
                                 }
                             });
}

// Rebuilds the total whatever column changed, because the value to be taken is a formula that
// depends on both the book value and the own value.
void frmBusinessAssets::sprAssetOfBusiness_Change(int /*col*/, int /*row*/) {
    const auto& g = sprAssetOfBusiness;
    shell::BoxTotal total;
    const int last = g.dataRowCnt();
    for (int r = 1; r <= last; ++r) total.add(cellAmount(g, col::ValueTaken, r));
    total.writeTo(txtTotalBusinessAsset);
}

void frmBusinessAssets::sprAssetOfBusiness_ButtonClicked(int col, int row, int /*buttonDown*/) {
    if (col != col::Details) return;
    auto& g = sprAssetOfBusiness;
    // The asset form's OK writes into the active line: make it the clicked one.
    g.setActiveCell(col, row);
    // Set before the asset form is opened, so that the flag already stands when that form starts;
    // showAssetFormNormal clears it.
    app_.handOver.FromBusinessAssets = true;
    g.setRow(row);
    g.setCol(col::Asset);
    openAssetFormFor(app_, ScheduleMode::Business, g.text(col::Asset, row), row);
}

void frmBusinessAssets::sprAssetOfBusiness_KeyDown(int& keyCode, int shift) {
    auto& g = sprAssetOfBusiness;
    const int r = g.activeRow();
    const int c = g.activeCol();
    g.setRow(r);
    g.setCol(c);
    if (keyCode == ui::key::Delete) {
        (void)g.userClear(c, r);
    } else if (keyCode == ui::key::Insert && shift == ui::shift::Ctrl) {
        // Grown first, because insertRows pushes the lines from the active one down by one, and a
        // filled last line would otherwise have no room.
        g.setMaxRows(g.maxRows() + 1);
        g.insertRows(r, 1);
    }
}

// The flag goes down before anything is closed or shown, and the asset form opened for a line is
// closed before frmImmovable is asked for, so the form shown is no longer tied to this schedule.
void frmBusinessAssets::showAssetFormNormal() {
    app_.handOver.FromBusinessAssets = false;
    closeScheduleAssetForm(app_);
    app_.form("frmImmovable").show();
}

void frmBusinessAssets::cmdBusinessAssetSave_Click() {
    // A failed save keeps the schedule open with its lines, to retry or cancel.
    if (!SaveBusinessAsset()) return;
    // The asset form may have written a line's value since the last change.
    sprAssetOfBusiness_Change(col::ValueTaken, -1);
    showAssetFormNormal();
    // Asked for only now, because showAssetFormNormal may have closed the form opened for a line;
    // a reference taken earlier could name a form that is gone.
    ui::Form& assetForm = app_.form("frmImmovable");
    assetForm.control<ui::Control>("frWTDetails").setVisible(true);
    // Copied while this form still exists: the total box belongs to it and goes with the unload
    // below.
    assetForm.control<ui::TextBox>("txtNetBusinessAssets").setText(txtTotalBusinessAsset.text());
    unload();
}

void frmBusinessAssets::cmdCancel_Click() { showAssetFormNormal(); }

// An unload after OK needs nothing here, as cmdBusinessAssetSave_Click has already shown the asset
// form.
void frmBusinessAssets::Form_QueryUnload(int& /*cancel*/, int unloadMode) {
    // Closed with its close box while the start form is hidden, the schedule
    // must leave a window behind: it goes back as Cancel does.
    if (unloadMode == ui::unload_mode::FormControlMenu) cmdCancel_Click();
}

}  // namespace levora::assets
