// The sliding interest and prepaid-tax panels, the enclosure panel, the keys
// and menu of the two grids and the prepaid total.

#include "platform/basic/Conversions.h"
#include "shell/frmWealthMain.h"
#include "shell/modules/LevoraMod.h"

namespace levora::shell {

namespace {

constexpr int SlideSteps = 10;

}  // namespace

void frmWealthMain::cmdEnclosure_Click() {
    if (cmdEnclosure.caption() == ">>") {
        frEnclosure.setVisible(true);
        // Over a sliding panel that is open, not behind it.
        frEnclosure.bringToFront();
        cmdEnclosure.setCaption("<<");
    } else {
        frEnclosure.setVisible(false);
        cmdEnclosure.setCaption(">>");
    }
}

void frmWealthMain::startSlide(SlidingPanel& panel) {
    panel.counter = 1;
    if (panel.frame.visible()) {
        panel.direction = 0;
        panel.timer.setEnabled(true);
        panel.button.setCaption("<<");
        panel.button.setPicture(OptionsForm(host()).fpButton.picture());
    } else {
        panel.frame.setVisible(true);
        panel.direction = 1;
        panel.frame.bringToFront();
        panel.timer.setEnabled(true);
        panel.button.setCaption(">>");
        panel.button.setPicture(OptionsForm(host()).fpButton.pictureMouseOver());
    }
}

void frmWealthMain::cmdInterest_Click() { startSlide(interestPanel_); }

void frmWealthMain::cmdSATaxPayable_Click() {
    const bool closing = frSATax.visible();
    startSlide(prepaidPanel_);
    // The keys go to the opened grid in both editions; the earlier edition
    // loads the grid with the year and stores it on Exit only.
    if (!closing) sprSATax.setFocus();
    if (legacy()) return;
    if (closing)
        SavePrepaidTaxPanel();
    else
        LoadPrepaidTaxPanel();
}

void frmWealthMain::StoreOpenPrepaidPanel() {
    if (!legacy() && frSATax.visible()) SavePrepaidTaxPanel();
}

void frmWealthMain::slideStep(SlidingPanel& panel, std::string_view context) {
    try {
        if (panel.counter > SlideSteps) {
            panel.timer.setEnabled(false);
            if (panel.direction == 0) panel.frame.setVisible(false);
            return;
        }
        ++panel.counter;
        const double sign = panel.direction == 1 ? 1 : -1;
        panel.frame.setWidth(panel.frame.width() + sign * panel.widthStep);
        panel.frame.setLeft(panel.frame.left() - sign * panel.leftStep);
    } catch (const RuntimeError& error) {
        // A size the window refuses skips the step; the slide goes on.
        if (error.number() == err::InvalidPropertyValue) return;
        app_.reportError(context, error);
    }
}

void frmWealthMain::timInterest_Timer() {
    slideStep(interestPanel_, "frmZizaraZezMain - timInterest_Timer");
}

void frmWealthMain::timSATax_Timer() {
    slideStep(prepaidPanel_, "frmZizaraZezMain - timSATax_Timer");
}

void frmWealthMain::sprEnclosure_Advance(bool forward) {
    if (!forward) return;
    sprEnclosure.setMaxRows(sprEnclosure.maxRows() + 1);
    sprEnclosure.setActiveCell(1, sprEnclosure.maxRows());
}

void frmWealthMain::sprSATax_Change(int col, int /*row*/) {
    if (col != 6) return;
    BoxTotal total;
    const int last = sprSATax.dataRowCnt();
    for (int row = 1; row <= last; ++row) total.add(basic::val(sprSATax.value(6, row)));
    total.writeTo(txtPrepaidTax);
}

void frmWealthMain::gridKeyDown(ui::Grid& grid, int keyCode) {
    if (keyCode == ui::key::Insert) {
        // The grid grows first, so the last line does not fall off.
        grid.setMaxRows(grid.maxRows() + 1);
        grid.insertRows(grid.activeRow(), 1);
        return;
    }
    if (&grid == &sprSATax && (keyCode == ui::key::Delete || keyCode == ui::key::Escape)) {
        grid.clearRange(grid.activeCol(), grid.activeRow(), grid.activeCol(), grid.activeRow());
        // The prepaid total never keeps a cleared amount.
        sprSATax_Change(grid.activeCol(), grid.activeRow());
    }
}

void frmWealthMain::gridKeyPress(ui::Grid& grid, int keyAscii) {
    if (keyAscii != ui::key::Escape || grid.dataRowCnt() == 0 || grid.activeRow() < 1) return;
    if (app_.dialogs().msgBox(std::string(DeleteRowsQuestion), ui::MsgButtons::YesNo) ==
        ui::MsgResult::Yes) {
        grid.deleteRows(grid.activeRow(), 1);
        if (&grid == &sprSATax) sprSATax_Change(6, grid.activeRow());
    }
}

void frmWealthMain::gridMouseUp(int button) {
    if (button == ui::mouse::Right) popupMenu(mnuZizaraZez);
}

ui::Grid* frmWealthMain::focusedGrid() const { return dynamic_cast<ui::Grid*>(activeControl()); }

void frmWealthMain::setSheetPrintSettings(ui::Grid& grid) const {
    prepareSheetPrint(grid, txtAssesseeName.text(), cboFY.text());
}

// Sheet preview and print end without a message on any failure, a cancelled
// print included, as they always have.
void frmWealthMain::mnuPreviewSheet_Click() {
    try {
        ui::Grid* grid = focusedGrid();
        if (grid == nullptr) return;
        setSheetPrintSettings(*grid);
        app_.hooks.previewGridSheet(*grid);
    } catch (const RuntimeError&) {
    }
}

void frmWealthMain::mnuPrintSheet_Click() {
    try {
        ui::Grid* grid = focusedGrid();
        if (grid == nullptr) return;
        setSheetPrintSettings(*grid);
        app_.hooks.printGridSheet(*grid);
    } catch (const RuntimeError&) {
    }
}

}  // namespace levora::shell
