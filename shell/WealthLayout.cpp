// The start form as designed: places in twips, captions, grid layouts and the
// wiring of every event to its procedure.

#include <array>

#include "shell/frmWealthMain.h"

namespace levora::shell {

namespace {

// The three bytes are equal, so the value gives the same grey whether a colour is read red first
// or blue first.
constexpr long LockedBackColor = 0xE0E0E0;  // RGB(224,224,224)
// Row i of the amounts stands at RowTop + RowStep * i, counted from 0 inside Frame1: row 11, the
// interest, is at 360 + 420 * 11 = 4980.
constexpr double RowTop = 360;
constexpr double RowStep = 420;
constexpr double BoxLeft = 5400;
constexpr double BoxWidth = 1800;
constexpr double BoxHeight = 300;
// The opened sliding panels end at 7950 (8190 for the earlier edition's
// interest panel) inside Frame1: their buttons stand right of that, so an open
// panel never covers the button that shuts it.
constexpr double PanelButtonLeft = 8280;
constexpr double SmallButtonWidth = 420;
// 8280 + 420 + 120 = 8820, which makes Widened 580. Frame1 starts at 120 and so ends at 8940, the
// edge that the Exit button also reaches: 6780 + 580 + 1580.
constexpr double FrameWidth = PanelButtonLeft + SmallButtonWidth + 120;
// What the wider frame adds to the designed form, for the controls aligned
// on its right.
constexpr double Widened = FrameWidth - 8240;

// One line of the amounts column. The box is a pointer to member, so the table names a box without
// holding a control and the loop in layOut resolves it on this form.
struct AmountRow {
    ui::TextBox frmWealthMain::*box;
    const char* label;
    // Locked boxes are greyed and closed to typing, but code still fills them, as the load of a
    // stored year does through setText.
    bool locked;
};

}  // namespace

// Run it once per form: a second run would add the years to the list again and create a second set
// of labels. The amount rows must be placed before the small buttons, which take their container
// and top from the boxes.
void frmWealthMain::layOut() {
    setCaption("Wealth Tax Computation");
    // The places below are fixed numbers that do not follow the window's size, so the border and
    // the missing maximize button keep the form at the size they were worked out for.
    setBorderStyle(ui::FormBorderStyle::FixedSingle);
    setMaxButton(false);
    setStartUpPosition(ui::StartUpPosition::CenterScreen);
    move(0, 0, 8600 + Widened, 10200);

    fpBtnLblNetWealth.move(120, 60, FrameWidth, 480);
    fpBtnLblNetWealth.setCaption("WEALTH TAX COMPUTATION");
    lblFY.move(6000 + Widened, 140, 450, 300);
    lblFY.setCaption("A.Y");
    cboFY.move(6480 + Widened, 120, 1800, 315);
    // The two editions share no year: the earlier one lists 2006-2007 to 2013-2014, the other has
    // 2014-2015 alone. The text matters beyond display, since the sheet print settings take it
    // too.
    if (legacy()) {
        for (int year = 2006; year <= 2013; ++year)
            cboFY.addItem(std::to_string(year) + "-" + std::to_string(year + 1));
    } else {
        cboFY.addItem("2014-2015");
    }
    lblAssesseeName.move(120, 660, 1500, 300);
    lblAssesseeName.setCaption("Assessee Name");
    txtAssesseeName.move(1680, 640, 3600, 300);
    lblValuationDate.move(5300 + Widened, 660, 1440, 300);
    lblValuationDate.setCaption("Valuation Date");
    mskValuationDate.move(6780 + Widened, 640, 1500, 300);
    mskValuationDate.setMask("##/##/####");
    mskValuationDate.setPromptChar('_');

    Frame1.move(120, 1080, FrameWidth, 7500);
    Frame1.setCaption("Tax details");
    lblRs.setContainer(&Frame1);
    lblRs.move(BoxLeft, 120, BoxWidth, 240);
    lblRs.setCaption("Rs.");
    lblRs.setAlignment(ui::Alignment::Right);

    // The order here is the order on the form, as the index alone gives the height. Only the debt
    // and the interest are open to typing. A row added or removed also moves the enclosure line,
    // which counts 16 rows by itself, and shifts rows away from the panels, whose tops are fixed.
    const std::array<AmountRow, 16> rows{{
        {&frmWealthMain::txtAssetsSec2ea,
         "1. Assets [Sec.2(ea)] (Value of Assets belonging to the Assessee as on the valuation "
         "Date)",
         true},
        {&frmWealthMain::txtDeemedAssets, "Add:  Deemed Assets [Sec.4]", true},
        {&frmWealthMain::txtTotalAssets, "Total", true},
        {&frmWealthMain::txtExemptedAssets,
         legacy() ? "Exempted Assets (Sec. 5)"
                  : "Exempted Assets (Sec. 5) ( Only for reporting purpose. do not include in "
                    "point no. 1)",
         true},
        {&frmWealthMain::txtAssetsChargeableToWTax, "Assets chargeable to wealth Tax", true},
        {&frmWealthMain::txtLessDebt,
         "Less:  Debt incurred in relation to Assets included in the Net Wealth [Sec. 2(m)]",
         false},
        {&frmWealthMain::txtNetWealth, "Net Wealth", true},
        {&frmWealthMain::txtNetWealthRoundedOff,
         "Net Wealth Rounded off  to the nearest multiple of one hundred rupees(Sec.44C)", true},
        {&frmWealthMain::txtExemptedAmount, "Exempted Amount", true},
        {&frmWealthMain::txtTaxableWealth, "Taxable Wealth", true},
        {&frmWealthMain::txtZizaraZezLiability, "Tax on Net Wealth  @ 1%", true},
        {&frmWealthMain::txtInterest, "Add: Interest on late Filing of Return u/s 17(B)", false},
        {&frmWealthMain::txtTaxIntPayable, "Tax and Interest Payable", true},
        {&frmWealthMain::txtPrepaidTax, "Less : Prepaid Tax and  Interest", true},
        {&frmWealthMain::txtBalanceTaxIntPayable, "Balance Tax and Interest Payable", true},
        {&frmWealthMain::txtTaxRefund, "Tax Refundable", true},
    }};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double top = RowTop + RowStep * static_cast<double>(i);
        // A reference, not a copy: the calls below must reach the form's own control.
        ui::TextBox& box = this->*rows[i].box;
        box.setContainer(&Frame1);
        box.move(BoxLeft, top, BoxWidth, BoxHeight);
        box.setAlignment(ui::Alignment::Right);
        box.setLocked(rows[i].locked);
        box.setAmountEntry();
        if (rows[i].locked) box.setBackColor(LockedBackColor);
        // The label takes the box's name with its first three letters replaced, so txtInterest
        // gets lblInterest. A name shorter than three letters would make substr throw.
        auto label = std::make_unique<ui::Label>(*this, "lbl" + box.name().substr(3));
        label->setContainer(&Frame1);
        // Room for two lines: the longer captions wrap.
        label->move(120, top - 30, BoxLeft - 240, RowStep - 20);
        label->setCaption(rows[i].label);
        // The form takes ownership here; without it the label would be destroyed at the end of
        // this pass of the loop.
        amountLabels.push_back(std::move(label));
    }
    // The small buttons beside the boxes they fill or open.
    const auto besideBox = [](FpButton& button, const ui::TextBox& box, double left,
                              std::string caption) {
        button.setContainer(box.container());
        button.move(left, box.top(), SmallButtonWidth, BoxHeight);
        button.setCaption(std::move(caption));
    };
    // 5400 + 1800 + 60 = 7260, right beside the amounts. The two buttons that open sliding panels
    // stand at PanelButtonLeft instead.
    constexpr double NextToBox = BoxLeft + BoxWidth + 60;
    besideBox(cmdAssets, txtAssetsSec2ea, NextToBox, "...");
    besideBox(cmdDeemedAssets, txtDeemedAssets, NextToBox, "...");
    besideBox(cmdExemptedAsset, txtExemptedAssets, NextToBox, "...");
    besideBox(cmdInterest, txtInterest, PanelButtonLeft, "<<");
    besideBox(cmdSATaxPayable, txtPrepaidTax, PanelButtonLeft, "<<");
    lblEnclosure.setContainer(&Frame1);
    // Index 16 is one past the last amount: 360 + 420 * 16 + 60 = 7140, and with a height of 300
    // the line ends at 7440, just inside the 7500 of Frame1.
    lblEnclosure.move(120, RowTop + RowStep * 16 + 60, 1200, BoxHeight);
    lblEnclosure.setCaption("Enclosure");
    cmdEnclosure.setContainer(&Frame1);
    cmdEnclosure.move(1380, RowTop + RowStep * 16 + 60, 420, BoxHeight);
    // The caption is also the panel's state: cmdEnclosure_Click opens on ">>" and shuts on
    // anything else. It has to start as ">>" while frEnclosure starts hidden, or the first click
    // would do nothing visible.
    cmdEnclosure.setCaption(">>");

    frInterest.setContainer(&Frame1);
    frInterest.move(legacy() ? 3960 : 3720, 3720, 4215, 1455);
    frInterest.setCaption("Interest u/s 17(B)");
    // startSlide reads the visibility to choose the direction, so a hidden panel is what makes the
    // first click open it.
    frInterest.setVisible(false);
    chkAudited.setContainer(&frInterest);
    chkAudited.move(120, 300, 1500, 300);
    chkAudited.setCaption("Audited");
    lblDueDate.setContainer(&frInterest);
    lblDueDate.move(120, 660, 2000, 300);
    lblDueDate.setCaption("Due Date of Return");
    lblRetDate.setContainer(&frInterest);
    lblRetDate.move(120, 1020, 2000, 300);
    lblRetDate.setCaption("Return Filing Date");
    for (auto* box : {&mskDueDate, &mskRetDate}) {
        box->setContainer(&frInterest);
        box->setMask("##/##/####");
        box->setPromptChar('_');
    }
    mskDueDate.move(2200, 640, 1500, 300);
    mskRetDate.move(2200, 1000, 1500, 300);

    frSATax.setContainer(&Frame1);
    // Both editions open it to the frame's left edge, so its caption and the
    // grid's row numbers show whole (from 8040 it would open 120 beyond it).
    frSATax.move(8160, 4680, 15, 1500);
    frSATax.setCaption("Prepaid Tax and Interest");
    frSATax.setVisible(false);
    sprSATax.setContainer(&frSATax);
    // The grid has its full width from the start, while its frame is only 15 wide. The slide
    // widens the frame and moves it left, uncovering the grid without resizing it.
    sprSATax.move(60, 240, 7920, 1200);

    frEnclosure.setContainer(&Frame1);
    // Its right edge is 2280 + 5655 = 7935, left of the panel buttons, and its bottom is at 6375
    // at the lowest, above the enclosure button at 7140 that shuts it.
    frEnclosure.move(2280, legacy() ? 4080 : 4200, 5655, 2175);
    frEnclosure.setCaption("Enclosure");
    frEnclosure.setVisible(false);
    sprEnclosure.setContainer(&frEnclosure);
    sprEnclosure.move(60, 240, 5520, 1860);

    // The panels lie over the amounts and labels they open beside.
    for (auto* panel : {&frInterest, &frSATax, &frEnclosure}) panel->bringToFront();

    // Both rest until startSlide enables one. Each tick is one slideStep: ten ticks move the panel
    // and the eleventh switches the timer off, hiding the panel if it was closing.
    for (auto* timer : {&timInterest, &timSATax}) {
        timer->setInterval(1);
        timer->setEnabled(false);
    }

    // Frame1 ends at 1080 + 7500 = 8580, so a row at 8760 clears it. The ampersand in a caption
    // marks the letter that works with Alt.
    const auto bottomButton = [](FpButton& button, double left, double width, std::string caption) {
        button.move(left, 8760, width, 480);
        button.setCaption(std::move(caption));
    };
    bottomButton(cmdformBA, 120, 2100, "Wealth Tax  &Return");
    bottomButton(cmdChallan, 2280, 1500, "&Challan");
    bottomButton(cmdPreview, 3840, 2880, "Statement of Wealth Tax");
    bottomButton(cmdMainExit, 6780 + Widened, 1580, "E&xit");
    cmdSave1.move(6780 + Widened, 9300, 1580, 480);
    cmdSave1.setCaption("&Save");
    cmdSave1.setVisible(false);

    // This menu has no place of its own on the grids: gridMouseUp pops it up on a right click.
    mnuZizaraZez.setCaption("Spread Menu");
    mnuAddrows.setCaption("Add Rows");
    mnuDeleteRows.setCaption("Delete Rows");
    mnuPreviewSheet.setCaption("Preview Sheet");
    mnuPrintSheet.setCaption("Print Sheet");
}

void frmWealthMain::layOutGrids() {
    sprEnclosure.setColumnHeader(0, "Sr. No.");
    sprEnclosure.setColumnHeader(1, "Description ");
    sprEnclosure.setColumnType(1, ui::CellType::text(50));
    sprEnclosure.setColumnWidth(1, 31.5);
    sprEnclosure.setColumnHeader(2, "In Figures");
    sprEnclosure.setColumnType(2, ui::CellType::text(10));
    sprEnclosure.setColumnWidth(2, 7);

    struct Column {
        const char* header;
        ui::CellType type;
        double width;
    };
    // The position in this table is the grid's column number, and other code relies on it:
    // PrepaidCells loads and stores by these numbers, with the date in 4, and sprSATax_Change adds
    // up column 6. Reordering here alone would put values under the wrong headers.
    const std::array<Column, 6> columns{{
        {"Bank Name", ui::CellType::text(30), 11.75},
        {"Bank Branch", ui::CellType::text(50), 8.75},
        {"BSR Code", ui::CellType::text(7), 7.37},
        {"Date of Deposit",
         ui::CellType::date(basic::Date{std::chrono::year{1990} / 1 / 1},
                            basic::Date{std::chrono::year{2100} / 12 / 31}),
         10.75},
        {"Challan Sr. No.", ui::CellType::text(5), 9.25},
        {"Amount", ui::CellType::number(2, 0, 9999999999.0), 11.08},
    }};
    // Grid columns count from 1 and the array from 0, so column 6 reads columns[5]. Column 0 holds
    // the row numbers and gets its width after the loop.
    for (int col = 1; col <= 6; ++col) {
        const Column& c = columns[static_cast<std::size_t>(col - 1)];
        sprSATax.setColumnHeader(col, c.header);
        sprSATax.setColumnType(col, c.type);
        sprSATax.setColumnWidth(col, c.width);
    }
    sprSATax.setColumnWidth(0, 3.25);
}

// The handlers capture this, so the form must stay at its address for as long as its controls can
// raise events.
void frmWealthMain::wireEvents() {
    cboFY.onClick = [this] { cboFY_Click(); };
    cboFY.onChange = [this] { cboFY_Click(); };
    cmdAssets.onClick = [this] { cmdAssets_Click(); };
    cmdDeemedAssets.onClick = [this] { cmdDeemedAssets_Click(); };
    cmdExemptedAsset.onClick = [this] { cmdExemptedAsset_Click(); };
    cmdChallan.onClick = [this] { cmdChallan_Click(); };
    cmdformBA.onClick = [this] { cmdformBA_Click(); };
    cmdMainExit.onClick = [this] { cmdMainExit_Click(); };
    cmdSave1.onClick = [this] { SaveComputation(); };
    cmdPreview.onClick = [this] { cmdPreview_Click(); };

    // From here to the prepaid tax, two boxes that feed one figure share a procedure, and a
    // procedure that writes the next box sets off that box's own event. Filling boxes from code
    // runs the chain too, which is why a load writes the interest, prepaid, balance and refund
    // figures last.
    txtAssetsSec2ea.onChange = [this] { txtAssetsSec2ea_Change(); };
    txtDeemedAssets.onChange = [this] { txtAssetsSec2ea_Change(); };
    txtTotalAssets.onChange = [this] { txtTotalAssets_Change(); };
    txtExemptedAssets.onChange = [this] { txtTotalAssets_Change(); };
    txtAssetsChargeableToWTax.onChange = [this] { txtAssetsChargeableToWTax_Change(); };
    txtLessDebt.onChange = [this] { txtAssetsChargeableToWTax_Change(); };
    txtNetWealth.onChange = [this] { txtNetWealth_Change(); };
    txtNetWealthRoundedOff.onChange = [this] { txtNetWealthRoundedOff_Change(); };
    txtExemptedAmount.onChange = [this] { txtNetWealthRoundedOff_Change(); };
    txtTaxableWealth.onChange = [this] { txtTaxableWealth_Change(); };
    txtZizaraZezLiability.onChange = [this] { txtZizaraZezLiability_Change(); };
    txtInterest.onChange = [this] { txtInterest_Change(); };
    txtTaxIntPayable.onChange = [this] { txtTaxIntPayable_Change(); };
    txtPrepaidTax.onChange = [this] { txtTaxIntPayable_Change(); };
    mskDueDate.onChange = [this] { mskDueDate_Change(); };
    mskRetDate.onChange = [this] { mskRetDate_Change(); };
    chkAudited.onClick = [this] { chkAudited_Click(); };

    cmdEnclosure.onClick = [this] { cmdEnclosure_Click(); };
    cmdInterest.onClick = [this] { cmdInterest_Click(); };
    cmdSATaxPayable.onClick = [this] { cmdSATaxPayable_Click(); };
    timInterest.onTimer = [this] { timInterest_Timer(); };
    timSATax.onTimer = [this] { timSATax_Timer(); };
    // Only the enclosure grid grows this way: advancing forward adds a row and moves to its first
    // column. The prepaid grid gets new rows through the Insert key.
    sprEnclosure.onAdvance = [this](bool forward) { sprEnclosure_Advance(forward); };
    sprSATax.onChange = [this](int col, int row) { sprSATax_Change(col, row); };
    // The pointer is captured by value, because the loop variable is gone by the time a key
    // arrives. gridKeyDown and gridKeyPress need to know the grid, as a change to the prepaid one
    // must also renew its total.
    for (ui::Grid* grid : {&sprEnclosure, &sprSATax}) {
        grid->onKeyDown = [this, grid](int& keyCode, int) { gridKeyDown(*grid, keyCode); };
        grid->onKeyPress = [this, grid](int& keyAscii) { gridKeyPress(*grid, keyAscii); };
        grid->onMouseUp = [this](int button, int, double, double) { gridMouseUp(button); };
    }
    // The menu sends the key instead of changing a grid itself, so the grid with the focus handles
    // it as if typed: Insert adds a row in gridKeyDown, and Escape leads to the delete question in
    // gridKeyPress.
    mnuAddrows.onClick = [this] { host().sendKeys("{INSERT}"); };
    mnuDeleteRows.onClick = [this] { host().sendKeys("{ESC}"); };
    // Preview and print look up the focused grid themselves and do nothing when the focus is on
    // another kind of control.
    mnuPreviewSheet.onClick = [this] { mnuPreviewSheet_Click(); };
    mnuPrintSheet.onClick = [this] { mnuPrintSheet_Click(); };
}

}  // namespace levora::shell
