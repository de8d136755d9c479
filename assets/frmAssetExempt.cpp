/*
 * Edits the exempt-asset rows of the current assessee and year in a grid, with a running total
 * below it. Form_Load reads the rows from AssetUnderExemption; from then on the grid is the
 * working copy, and the handlers for edits, Delete and Escape rebuild the total from the net
 * column. OK writes the rows back first and only then copies the total to the start form, while
 * Cancel leaves both as they were. The popup menu's row commands are sent as keystrokes, so menu
 * and keyboard share the same handlers.
 */
#include "assets/frmAssetExempt.h"

#include <string>
#include <vector>

#include "assets/ScheduleSupport.h"
#include "platform/basic/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Keys.h"
#include "shell/modules/LevoraMod.h"

namespace levora::assets {
namespace {

namespace col = exempt_col;

constexpr long Shade = 0xE0E0E0;  // RGB(224, 224, 224)

// Pairs each stored field with its grid column and the conversions for loading and storing. Load
// and save share the table, so the two directions stay in step. The names must keep the database's
// spelling, ResonsForClaim included.
constexpr shell::CellFill LineCells[] = {
    {"ExemptedAssetDesc", col::Asset, shell::cell::text, shell::cell::storedText},
    {"ExemptedAmount", col::Amount, shell::cell::amountText, shell::cell::storedAmount},
    {"DebtOwed", col::Debt, shell::cell::amountText, shell::cell::storedAmount},
    {"NetAmount", col::Net, shell::cell::amountText, shell::cell::storedAmount},
    {"ResonsForClaim", col::Reasons, shell::cell::text, shell::cell::storedText},
};

const std::vector<std::string> ExemptAssets{"Property held under a trust",
                                            "Coparcenary interest in HUF",
                                            "Residential building of Former Ruler",
                                            "Former Ruler's Jwellery",
                                            "Assets belonging to Indian repatriates",
                                            "One house or a part of house",
                                            "Other (Specify)"};

}  // namespace

frmAssetExempt::frmAssetExempt(shell::App& app)
    : ui::Form(app.forms(), "frmAssetExempt"), app_(app) {
    setCaption("Asset Exempt");
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(ui::StartUpPosition::CenterScreen);
    move(0, 0, 12000, 5400);
    FrameAssetExempt.setCaption("Asset Exemption");
    FrameAssetExempt.move(120, 120, 11700, 4300);
    sprAssetExempt.setContainer(&FrameAssetExempt);
    sprAssetExempt.move(120, 300, 11450, 3400);
    lblTotal.setContainer(&FrameAssetExempt);
    lblTotal.setCaption("Total");
    lblTotal.setFontBold(true);
    lblTotal.move(6500, 3850, 900, 300);
    txtTotalAssetExempt.setContainer(&FrameAssetExempt);
    txtTotalAssetExempt.move(7500, 3800, 2000, 315);
    txtTotalAssetExempt.setAlignment(ui::Alignment::Right);
    txtTotalAssetExempt.setBackColor(0xCECECE);
    cmdOk.setCaption("&Ok");
    cmdOk.move(8900, 4600, 1300, 400);
    cmdCancel.setCaption("&Cancel");
    cmdCancel.move(10400, 4600, 1300, 400);
    mnuSpread.setCaption("Spread Menu");
    mnuInsertRow.setCaption("Insert Row(s)");
    mnuDeleteRow.setCaption("Delete Row(s)");
    mnuPreviewSheet.setCaption("Preview Sheet");
    mnuPrintSheet.setCaption("Print Sheet");
    designGrid();

    // The handlers are attached after designGrid, so nothing done while the grid is set up reaches
    // them.
    sprAssetExempt.onChange = [this](int c, int r) { sprAssetExempt_Change(c, r); };
    sprAssetExempt.onAdvance = [this](bool next) { sprAssetExempt_Advance(next); };
    sprAssetExempt.onKeyDown = [this](int& k, int s) { sprAssetExempt_KeyDown(k, s); };
    sprAssetExempt.onKeyPress = [this](int& k) { sprAssetExempt_KeyPress(k); };
    sprAssetExempt.onMouseUp = [this](int b, int s, double x, double y) {
        sprAssetExempt_MouseUp(b, s, x, y);
    };
    cmdOk.onClick = [this] { cmdOk_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    mnuInsertRow.onClick = [this] { mnuInsertRow_Click(); };
    mnuDeleteRow.onClick = [this] { mnuDeleteRow_Click(); };
    mnuPreviewSheet.onClick = [this] { mnuPreviewSheet_Click(); };
    mnuPrintSheet.onClick = [this] { mnuPrintSheet_Click(); };
}

void frmAssetExempt::designGrid() {
    auto& g = sprAssetExempt;
    g.setColumnHeader(col::Asset, "Asset Under Exemption");
    g.setColumnHeader(col::Amount, "Amount");
    g.setColumnHeader(col::Debt, "Debt owed in relation to the Asset");
    g.setColumnHeader(col::Net, "Net Amount");
    g.setColumnHeader(col::Reasons, "Reasons for the claim");
    // Rows gained later describe their asset in plain text.
    g.setColumnType(col::Asset, ui::CellType::text(60));
    for (int r = 1; r <= DesignRows; ++r) {
        g.setCellType(col::Asset, r, ui::CellType::list(ExemptAssets));
        g.setBackColor(col::Asset, r, Shade);
    }
    g.setCellNote(col::Asset, DesignRows,
                  "House is treated as exemption Whether it is self-Occupied or let out");
    g.setColumnType(col::Amount, ui::CellType::number(2, -99999999, 99999999999));
    g.setColumnType(col::Debt, ui::CellType::number(2, -99999999, 99999999999));
    // The range reaches below zero because the formula B#-C# can: an amount of 100000 with a debt
    // of 130000 gives a net of -30000.
    g.setColumnType(col::Net, ui::CellType::number(2, -99999999, 99999999999));
    g.setColumnType(col::Reasons, ui::CellType::text(50));
    // No floor: the net amount of an asset may be negative.
    g.setColumnFormula(col::Net, "B#-C#");
    g.setColumnBackColor(col::Net, Shade);
    g.setColumnWidth(col::Asset, 30);
    g.setColumnWidth(col::Debt, 16);
    g.setColumnWidth(col::Reasons, 30);
}

void frmAssetExempt::Form_Load() {
    LoadExemptedAsset();
    shell::StyleButtons(*this);
    // The menu serves only as the popup that sprAssetExempt_MouseUp opens on a right click, so it
    // stays off the menu bar.
    mnuSpread.setVisible(false);
}

void frmAssetExempt::LoadExemptedAsset() {
    auto& g = sprAssetExempt;
    try {
        g.clearRange(-1, -1, -1, -1);
        db::Recordset rs;
        rs.open("Select * From AssetUnderExemption Where AssesseeNo = ? And FY = ?",
                app_.db.WTaxConn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                {app_.run.CurrentAssesseeNo, app_.run.CurrentAY.text()});
        for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
            // Stored rows may outnumber the six design rows, for instance after
            // sprAssetExempt_Advance has added some, so the grid grows as they arrive.
            if (g.maxRows() < r) g.setMaxRows(r);
            shell::fillRow(g, r, rs, LineCells);
        }
        rs.close();
        sprAssetExempt_Change(col::Amount, 1);
    } catch (const RuntimeError& e) {
        app_.reportError("frmAssetExempt - LoadExemptedAsset", e);
    }
}

bool frmAssetExempt::SaveExemptedAsset() {
    const auto& g = sprAssetExempt;
    return replaceStoredRows(app_, "frmAssetExempt - SaveExemptedAsset", "AssetUnderExemption",
                             [&](shell::StoredRows& rows) {
                                 // Every row up to the last filled one is stored, empty ones
                                 // between included, so the rows keep their places.
                                 const int last = g.dataRowCnt();
                                 for (int r = 1; r <= last; ++r) {
                                     shell::StoredFields fields;
                                     shell::storeRow(fields, g, r, LineCells);
                                     insertLine(rows, app_, fields);
                                 }
                             });
}

// The total is rebuilt from the net column on each call rather than adjusted, so callers need not
// say what changed or what a cell held before.
void frmAssetExempt::recomputeTotal() {
    const auto& g = sprAssetExempt;
    shell::BoxTotal total;
    const int last = g.dataRowCnt();
    for (int r = 1; r <= last; ++r) total.add(cellAmount(g, col::Net, r));
    total.writeTo(txtTotalAssetExempt);
}

// Net is a formula over Amount and Debt, so a change to one of these three can move the total; the
// description and the reasons cannot, and are skipped.
void frmAssetExempt::sprAssetExempt_Change(int changedCol, int /*row*/) {
    if (changedCol == col::Amount || changedCol == col::Debt || changedCol == col::Net)
        recomputeTotal();
}

void frmAssetExempt::cmdOk_Click() {
    // A failed save keeps the window open with its rows, to retry or cancel.
    if (!SaveExemptedAsset()) return;
    // The text is taken as the box shows it, and before closeWindow unloads the form that owns the
    // box.
    startForm(app_).control<ui::TextBox>("txtExemptedAssets").setText(txtTotalAssetExempt.text());
    closeWindow();
}

void frmAssetExempt::cmdCancel_Click() { closeWindow(); }

void frmAssetExempt::closeWindow() {
    startForm(app_).show();
    unload();
}

void frmAssetExempt::Form_QueryUnload(int& /*cancel*/, int unloadMode) {
    // The close box must not leave the program without a visible window.
    if (unloadMode == ui::unload_mode::FormControlMenu) startForm(app_).show();
}

// Only a forward advance adds a row. The copy must come before the clear, or the last row's
// contents would stay in the new row.
void frmAssetExempt::sprAssetExempt_Advance(bool advanceNext) {
    if (!advanceNext) return;
    auto& g = sprAssetExempt;
    const int last = g.maxRows();
    g.setMaxRows(last + 1);
    // The new row takes the cells of the one above it, not its contents.
    g.copyRowRange(last, last, last + 1);
    g.clearRange(1, last + 1, g.maxCols(), last + 1);
}

// With six rows and row 2 active, the grid becomes seven rows and the old rows 2 to 6 move to 3 to
// 7. The total is left alone, since moving rows changes no net amount.
void frmAssetExempt::insertBlankRow() {
    auto& g = sprAssetExempt;
    const int r = g.activeRow();
    if (r < 1) return;
    // Grown first, so that no filled row falls off the end.
    g.setMaxRows(g.maxRows() + 1);
    g.insertRows(r, 1);
}

void frmAssetExempt::sprAssetExempt_KeyDown(int& keyCode, int /*shift*/) {
    auto& g = sprAssetExempt;
    const int r = g.activeRow();
    const int c = g.activeCol();
    if (keyCode == ui::key::Delete) {
        // A locked cell keeps its content, and while a cell is being edited Delete belongs to the
        // text being typed, not to the cell as a whole.
        if (!g.locked(c, r) && !g.editMode()) {
            g.clearRange(c, r, c, r);
            sprAssetExempt_Change(c, r);
        }
    } else if (keyCode == ui::key::Insert) {
        // Insert and Ctrl+Insert alike.
        insertBlankRow();
    }
}

// Escape empties the active row but leaves it in place, so the rows below do not move up. With
// rows 1 to 3 filled and row 2 cleared, the last filled row is still 3, and SaveExemptedAsset
// stores row 2 as an empty one.
void frmAssetExempt::sprAssetExempt_KeyPress(int& keyAscii) {
    if (keyAscii != ui::key::Escape) return;
    auto& g = sprAssetExempt;
    const int r = g.activeRow();
    if (r < 1) return;
    if (app_.dialogs().msgBox("Do you want to delete the selected row(s) ?", ui::MsgButtons::YesNo,
                              ui::MsgIcon::Question) == ui::MsgResult::No)
        return;
    g.clearRange(1, r, g.maxCols(), r);
    recomputeTotal();
}

void frmAssetExempt::sprAssetExempt_MouseUp(int button, int /*shift*/, double /*x*/, double /*y*/) {
    if (button == ui::mouse::Right) popupMenu(mnuSpread);
}

// Reaches insertBlankRow through sprAssetExempt_KeyDown, just as the key itself does, and so acts
// on the active row.
void frmAssetExempt::mnuInsertRow_Click() { host().sendKeys("{INSERT}"); }

// Goes through sprAssetExempt_KeyPress, so the menu asks the same question before the row is
// cleared.
void frmAssetExempt::mnuDeleteRow_Click() { host().sendKeys("{ESC}"); }

// The argument points to a member of AppHooks, so preview and print differ only in the hook they
// name. The cast gives null when the active control is not a grid, and the command then does
// nothing.
void frmAssetExempt::sheetOfActiveGrid(GridHook shell::AppHooks::*send) {
    // Sheet preview and print end without a message on any failure, a
    // cancelled print included.
    try {
        auto* grid = dynamic_cast<ui::Grid*>(activeControl());
        if (grid == nullptr) return;
        prepareSheet(app_, *grid);
        (app_.hooks.*send)(*grid);
    } catch (const RuntimeError&) {
    }
}

void frmAssetExempt::mnuPreviewSheet_Click() {
    sheetOfActiveGrid(&shell::AppHooks::previewGridSheet);
}

void frmAssetExempt::mnuPrintSheet_Click() { sheetOfActiveGrid(&shell::AppHooks::printGridSheet); }

}  // namespace levora::assets
