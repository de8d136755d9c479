/*
 * Edits the deemed assets of the current assessee and year in a grid that carries its own total
 * row below the entry rows. Which column holds what depends on the edition, so the code reaches
 * the columns through the map in cols_ instead of fixed numbers. The totals are cell formulas, so
 * no change handler is needed to keep them up. A row's Details button sets
 * handOver.FromDeemedAssets and opens the asset form for that row. OK saves the entry rows, hands
 * the net total to the start form and closes, while Cancel closes without saving.
 */
#include "assets/frmDeemedAsset.h"

#include <string>
#include <vector>

#include "assets/ScheduleSupport.h"
#include "platform/basic/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Keys.h"
#include "shell/modules/LevoraMod.h"

namespace levora::assets {
namespace {

// A 0 means the edition lacks that column, and code that uses such an entry tests for it first.
// The later columns then move one to the left, so the last entry, the number of columns, is 9 here
// and 8 in the legacy layout.
constexpr DeemedColumns CurrentColumns{1, 2, 3, 4, 5, 6, 7, 8, 9, 9};
constexpr DeemedColumns LegacyColumns{1, 2, 3, 4, 0, 5, 6, 7, 8, 8};

constexpr long Shade = 0xE0E0E0;  // RGB(224, 224, 224)

// The two lists differ in the wording of one entry, and designGrid gives the first to row 1 alone.
// The chosen text is what gets stored, so the same choice reads differently in the table depending
// on its row.
std::vector<std::string> detailsList(bool firstRow) {
    return {
        "Transfered by one spouse to another", "held by minor child",
        "Transfered to a person or Association of person",
        // The first row's entry was worded differently in the design.
        firstRow ? "transferred under revocable transfers" : "transfered under revocable transfer",
        "Transfered to son's wife", "Transfered to benefit of son's wife", "Interest of Partner",
        "Conversion of self accquired property into joint family Property", "Gifts by book entries",
        "Impartible Estate", "Property held by ameture of a housing Society",
        "Property held by a person in part performance"};
}

}  // namespace

// For column 6 this gives SUM(F1:F12). The range stops at the last entry row, so the total row
// that holds the formula is not part of its own sum.
std::string deemedSumFormula(int col) {
    const std::string letters = ui::columnLetters(col);
    return "SUM(" + letters + "1:" + letters + std::to_string(frmDeemedAsset::EntryRows) + ")";
}

std::string deemedNetFormula(const DeemedColumns& c) {
    // The Amount less the Debt Owed, never below zero.
    const std::string amount = ui::columnLetters(c.amount) + "#";
    // In the current layout, with the amount in column 6 and the debt in column 8, the result is
    // IF(F#-H#<0,0,F#-H#), so 500 against a debt of 700 shows 0.
    const std::string debt = ui::columnLetters(c.debt) + "#";
    return "IF(" + amount + "-" + debt + "<0,0," + amount + "-" + debt + ")";
}

// Any edition but the legacy one gets the current layout. The reference is to a constant that
// lasts as long as the program, so a caller may keep it.
const DeemedColumns& deemedColumns(shell::Edition edition) {
    return edition == shell::Edition::Legacy ? LegacyColumns : CurrentColumns;
}

frmDeemedAsset::frmDeemedAsset(shell::App& app)
    : ui::Form(app.forms(), "frmDeemedAsset"),
      sprDeemedAsset(*this, "sprDeemedAsset", deemedColumns(app.edition()).count, TotalRow),
      app_(app),
      cols_(deemedColumns(app.edition())) {
    setCaption("Deemed Asset");
    setBorderStyle(ui::FormBorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(ui::StartUpPosition::CenterScreen);
    move(0, 0, 14200, 6600);
    FrameDeemedAsset.setCaption("Valuation of Deemed Asset");
    FrameDeemedAsset.move(120, 120, 13900, 5300);
    sprDeemedAsset.setContainer(&FrameDeemedAsset);
    sprDeemedAsset.move(120, 300, 13650, 4850);
    cmdDeemedAssetOk.setCaption("&Ok");
    cmdDeemedAssetOk.move(11100, 5600, 1300, 400);
    cmdDeemedAssetCancel.setCaption("&Cancel");
    cmdDeemedAssetCancel.move(12600, 5600, 1300, 400);
    designGrid();

    sprDeemedAsset.onButtonClicked = [this](int c, int r, int down) {
        sprDeemedAsset_ButtonClicked(c, r, down);
    };
    sprDeemedAsset.onKeyDown = [this](int& k, int s) { sprDeemedAsset_KeyDown(k, s); };
    cmdDeemedAssetOk.onClick = [this] { cmdDeemedAssetOk_Click(); };
    cmdDeemedAssetCancel.onClick = [this] { cmdDeemedAssetCancel_Click(); };
}

void frmDeemedAsset::designGrid() {
    auto& g = sprDeemedAsset;
    const auto& c = cols_;
    g.setColumnHeader(c.details, "Deemed Asset Details");
    g.setColumnHeader(c.type, "Type of Asset");
    g.setColumnHeader(c.name, "Name of the other person");
    g.setColumnHeader(c.relationship, "Relationship");
    if (c.pan != 0) g.setColumnHeader(c.pan, "PAN of other person");
    g.setColumnHeader(c.amount, "Amount");
    g.setColumnHeader(c.button, "Details");
    g.setColumnHeader(c.debt, "Debt Owed");
    g.setColumnHeader(c.net, "Net Amount");

    g.setColumnType(c.details, ui::CellType::list(detailsList(false), true));
    g.setCellType(c.details, 1, ui::CellType::list(detailsList(true), true));
    g.setColumnType(c.type, ui::CellType::list(scheduleAssetTypes(false)));
    g.setColumnType(c.name, ui::CellType::text(50));
    g.setColumnType(c.relationship, ui::CellType::text(50));
    // The pattern asks for five capitals, four digits and a capital, as in ABCDE1234F.
    if (c.pan != 0) g.setColumnType(c.pan, ui::CellType::patterned("UUUUU9999U"));
    g.setColumnType(c.amount, ui::CellType::number(2, -99999999, 99999999999));
    g.setColumnType(c.button, ui::CellType::button("Details"));
    g.setColumnType(c.debt, ui::CellType::number(2, -99999999, 999999999999));
    g.setColumnType(c.net, ui::CellType::number(2, -99999999, 999999999999));

    g.setColumnFormula(c.net, deemedNetFormula(c));
    g.setColumnLocked(c.net, true);

    g.setColumnBackColor(c.details, Shade);
    g.setColumnBackColor(c.net, Shade);
    // Rows 9 to 12 have no working button: sprDeemedAsset_ButtonClicked turns away a locked one,
    // so the asset form is not opened for them.
    for (int r = 9; r <= EntryRows; ++r) {
        g.setBackColor(c.button, r, Shade);
        g.setLocked(c.button, r, true);
    }

    // The total row: its net amount is the total Amount less the total Debt
    // Owed, floored at zero, by the column formula.
    g.setCellType(c.details, TotalRow, ui::CellType::text());
    // Replaces the column's button, so that the total row offers nothing to click.
    g.setCellType(c.button, TotalRow, ui::CellType::text());
    g.setText(c.details, TotalRow, "Total");
    // With no lines the total row shows its zero sums.
    g.setCellFormula(c.amount, TotalRow, deemedSumFormula(c.amount),
                     ui::Grid::EmptyInputs::ShowZero);
    g.setCellFormula(c.debt, TotalRow, deemedSumFormula(c.debt), ui::Grid::EmptyInputs::ShowZero);
    for (int col = 1; col <= c.count; ++col) g.setBackColor(col, TotalRow, Shade);
    for (int col : {c.details, c.pan, c.amount, c.button})
        if (col != 0) g.setLocked(col, TotalRow, true);

    g.setColumnWidth(c.details, 30);
    g.setColumnWidth(c.type, 16);
    g.setColumnWidth(c.name, 18);
}

void frmDeemedAsset::Form_Load() {
    shell::StyleButtons(*this);
    LoadDeemedAsset();
}

namespace {

// A line's stored columns where the edition has them.
std::vector<shell::CellFill> lineCells(const DeemedColumns& c) {
    using shell::cell::amountText;
    using shell::cell::storedAmount;
    using shell::cell::storedText;
    using shell::cell::text;
    // Shared by loading and saving, so both handle the same fields. The button column has no
    // field, and PANOther joins only when the layout has a column for it.
    std::vector<shell::CellFill> cells{{"DeemedAssetDetails", c.details, text, storedText},
                                       {"TypeOfAsset", c.type, text, storedText},
                                       {"NameofOtherPerson", c.name, text, storedText},
                                       {"Relationship", c.relationship, text, storedText}};
    if (c.pan != 0) cells.push_back({"PANOther", c.pan, text, storedText});
    cells.push_back({"DeemedAssetValue", c.amount, amountText, storedAmount});
    cells.push_back({"DebtOwed", c.debt, amountText, storedAmount});
    cells.push_back({"NetAmount", c.net, amountText, storedAmount});
    return cells;
}

}  // namespace

// Nothing is cleared first and no total is worked out here: the entry rows are expected to be
// empty, as they are when the form loads, and the total row's formulas pick up the amounts.
void frmDeemedAsset::LoadDeemedAsset() {
    auto& g = sprDeemedAsset;
    const auto& c = cols_;
    try {
        db::Recordset rs;
        rs.open("Select * From DeemedAssetDetails Where AssesseeNo = ? And FY = ?",
                app_.db.WTaxConn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                {app_.run.CurrentAssesseeNo, app_.run.CurrentAY.text()});
        const std::vector<shell::CellFill> cells = lineCells(c);
        // Only the entry rows take stored rows: the total row stays the total.
        for (int r = 1; !rs.eof() && r <= EntryRows; rs.moveNext(), ++r)
            shell::fillRow(g, r, rs, cells);
        rs.close();
    } catch (const RuntimeError& e) {
        app_.reportError("frmDeemedAsset - LoadDeemedAsset", e);
    }
}

bool frmDeemedAsset::SaveDeemedAsset() {
    const auto& g = sprDeemedAsset;
    const auto& c = cols_;
    const std::vector<shell::CellFill> cells = lineCells(c);
    return replaceStoredRows(app_, "frmDeemedAsset - SaveDeemedAsset", "DeemedAssetDetails",
                             [&](shell::StoredRows& rows) {
                                 for (int r = 1; r <= EntryRows; ++r) {
                                     // Rows with no Amount are passed over and leave no gap among
                                     // the stored ones; a negative Amount is stored.
                                     if (cellAmount(g, c.amount, r) == 0) continue;
                                     shell::StoredFields fields;
                                     shell::storeRow(fields, g, r, cells);
                                     insertLine(rows, app_, fields);
                                 }
                             });
}

// Takes the net of the sums, which can be less than the sum of the nets. With rows of 100 against
// a debt of 300 and 500 against 100, the rows show 0 and 400, but the total row works from 600 and
// 400 and gives 200.
double frmDeemedAsset::netTotal() const { return cellAmount(sprDeemedAsset, cols_.net, TotalRow); }

void frmDeemedAsset::cmdDeemedAssetOk_Click() {
    // A failed save keeps the window open with its rows, to retry or cancel.
    if (!SaveDeemedAsset()) return;
    app_.handOver.FromDeemedAssets = false;
    // The total is read from this form's grid, so it must be handed over before closeWindow
    // unloads the form.
    startForm(app_)
        .control<ui::TextBox>("txtDeemedAssets")
        .setText(basic::numberToText(netTotal()));
    closeWindow();
}

void frmDeemedAsset::cmdDeemedAssetCancel_Click() { closeWindow(); }

void frmDeemedAsset::closeWindow() {
    // An asset form still open for one of these rows would write into a
    // schedule that is gone.
    closeScheduleAssetForm(app_);
    startForm(app_).show();
    unload();
}

// OK and Cancel take the same two steps in closeWindow before they unload, so only the close box
// needs them here.
void frmDeemedAsset::Form_QueryUnload(int& /*cancel*/, int unloadMode) {
    // The close box must not leave the program without a visible window.
    if (unloadMode == ui::unload_mode::FormControlMenu) {
        closeScheduleAssetForm(app_);
        startForm(app_).show();
    }
}

void frmDeemedAsset::sprDeemedAsset_ButtonClicked(int col, int row, int /*buttonDown*/) {
    auto& g = sprDeemedAsset;
    if (col != cols_.button || row > EntryRows || g.locked(col, row)) return;
    // The asset form's OK writes into the active row: make it the clicked one.
    g.setActiveCell(col, row);
    // Set before the asset form opens, so that the flag is already in place when that form starts.
    app_.handOver.FromDeemedAssets = true;
    openAssetFormFor(app_, ScheduleMode::Deemed, g.text(cols_.type, row), row);
}

void frmDeemedAsset::sprDeemedAsset_KeyDown(int& keyCode, int shift) {
    auto& g = sprDeemedAsset;
    const int r = g.activeRow();
    const int c = g.activeCol();
    if (keyCode == ui::key::Delete) {
        (void)g.userClear(c, r);
    } else if (keyCode == ui::key::Insert && shift == ui::shift::Ctrl) {
        // The save reads rows 1 to 12 and OK the total in row 13: an inserted
        // row above it would move the total away, so none is inserted there.
        if (r <= TotalRow) return;
        g.setMaxRows(g.maxRows() + 1);
        g.insertRows(r, 1);
    }
}

}  // namespace levora::assets
