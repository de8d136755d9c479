/*
 * Builds and runs the wealth-details form: a tab page for each asset class, and a strip of net
 * amounts with their total below. Construction lays out the controls and then wires the events,
 * and Form_Load fills the grids from storage. An edit in a grid updates its page's total, whose
 * change handler copies it to the strip, where the grand total is summed again. Item grids keep
 * one column per property or jewellery item, in step with a count combo. OK saves first, then
 * hands one page's figure to the business or deemed-assets schedule that opened the form, or the
 * grand total to the start form.
 */
#include "assets/frmImmovable.h"

#include <algorithm>
#include <limits>

#include "assets/ScheduleSupport.h"
#include "platform/basic/Conversions.h"
#include "platform/ui/FormHost.h"
#include "platform/ui/Keys.h"
#include "shell/modules/LevoraMod.h"

namespace levora::assets {
namespace {

// Width of the two item grids, used by place() and again by countChanged, which undoes the
// narrowing or widening ResizeSpr did along the way.
constexpr double GridWidth = 12615;

// Totals show in boxes a person types in: every digit, never "1.2E+15".
std::string numberText(double v) { return basic::figureText(v); }

}  // namespace

// layout_ is chosen from the edition before the body runs, because design() and place() both read
// it. Events are wired last, so filling the combos and setting texts during construction runs none
// of the handlers below.
frmImmovable::frmImmovable(shell::App& app)
    : ui::Form(app.forms(), FormName), app_(app), layout_(layoutFor(app.edition())) {
    design();
    place();
    wireEvents();
}

void frmImmovable::design() {
    setCaption("Details of Wealth Tax");
    // Left only through OK or the Business Asset button: no control box, and a
    // size that keeps OK and the totals strip in view.
    setControlBox(false);
    setBorderStyle(ui::FormBorderStyle::FixedSingle);
    setStartUpPosition(ui::StartUpPosition::CenterScreen);
    // The tab count comes from the layout and must not exceed the five captions listed here, since
    // the loop below indexes them by tab number.
    SSTabAsset.setTabs(layout_.tabCount);
    const char* captions[] = {"Immovable Property", "Urban Land", "Movable Property",
                              "Interest in Firm or AOP", "Jewellery"};
    for (int t = 0; t < layout_.tabCount; ++t) SSTabAsset.setTabCaption(t, captions[t]);

    cmdOK.setCaption("&Ok");
    cmdBusinessAsset.setCaption("&Business Asset");

    lblNumberOfProperty.setCaption("Number of Residential/Commercial Property Owned");
    // The list is a convenience, not a limit: countOf accepts any typed whole number up to 32767,
    // and ResizeSpr adds the columns needed.
    for (int i = 1; i <= 20; ++i) cboNumberOfProperty.addItem(std::to_string(i));
    designHouseGrid(sprImmovable, layout_);
    lblImmovableNetAmount.setCaption("Net Amount");
    txtImmovableNetAmount.setLocked(true);
    txtImmovableNetAmount.setAlignment(ui::Alignment::Right);

    frAnnualRent.setCaption("Computation of Annual Rent");
    designAnnualRentGrid(sprAnnualRent);
    txtTotalAnnualRent.setLocked(true);
    txtTotalAnnualRent.setBackColor(0xE0E0E0);
    txtTotalAnnualRent.setAlignment(ui::Alignment::Right);
    cmdOKAnnualRent.setCaption("&Ok");
    cmdCancelAnnualRent.setCaption("Ca&ncel");
    frUnbuiltArea.setCaption("Computation of Unbuilt Area");
    designUnbuiltAreaGrid(sprUnbuiltArea);
    cmdUnbuiltAreaOk.setCaption("&Ok");
    cmdUnbuiltAreaCancel.setCaption("Ca&ncel");
    frUnearnedIncrease.setCaption("Computaion of Unearned Increase");
    designUnearnedIncreaseGrid(sprUnearnedIncrease);
    cmdUnearnIncreaseOk.setCaption("&Ok");
    cmdUnearnIncreaseCancel.setCaption("Ca&ncel");
    // The three computation frames lie over the property grid and start hidden; their own OK and
    // Cancel buttons are handled in wireEvents.
    for (ui::Frame* f : {&frAnnualRent, &frUnbuiltArea, &frUnearnedIncrease}) f->setVisible(false);

    designUrbanLandGrid(sprUrbanLand, layout_);
    lblNetValuation.setCaption("Total");
    for (ui::TextBox* t : {&txtNetValuation, &txtNetDebtsOwed, &txtNetAmount}) {
        t->setLocked(true);
        t->setAlignment(ui::Alignment::Right);
    }
    designMovableGrid(sprMovableProp, layout_);
    designFirmGrid(sprAssetInterest, layout_);
    lblTotalInterestInFirm.setCaption("Total Net Amount");
    txtTotalInterestInFirm.setAlignment(ui::Alignment::Right);

    lblJewelleryHeading.setCaption("Schedule JE:- Jewellery , etc.referred");
    lblNumberOfJewellery.setCaption("Number Of Jewellery Items");
    for (int i = 1; i <= 50; ++i) cboNumberOfJewellery.addItem(std::to_string(i));
    designJewelleryGrid(sprJewellary);
    lblAggNetAmt.setCaption("Aggregate net amount of all jewellery, etc. from 8");
    txtAggNetAmt.setAlignment(ui::Alignment::Right);
    frPreciousStone.setCaption("Description of Precious and Semi-precious Stones");
    frPreciousStone.setVisible(false);
    designStonesGrid(sprPreciousStone);
    lblTotal.setCaption("Total");
    lblJR.setCaption("Total");
    txtTotal.setEnabled(false);
    txtTotal.setAlignment(ui::Alignment::Right);
    btnOK.setCaption("OK");
    // The earlier edition has no jewellery tab.
    FrameJewellery.setVisible(layout_.jewellery);

    const std::pair<ui::Label*, const char*> strip[] = {
        {&lblNetImmovableProperty, "Immovable Property"},
        {&lblNetUrbanLand, "Urban Land"},
        {&lblNetMovableProperty, "Movable Property"},
        {&lblNetInterestInFirm, "Interest in Firm or AOP"},
        {&lblNetBusinessAssets, "Business Asset"},
        {&lblNetJewellery, "Jewellery"},
        {&lblTotalNetAmount, "Total Asset"}};
    for (const auto& [label, caption] : strip) label->setCaption(caption);
    lblTotalNetAmount.setFontBold(true);
    lblTotalNetAmount.setForeColor(0x800000);  // dark blue
    for (ui::TextBox* t :
         {&txtNetImmovableProperty, &txtNetUrbanLand, &txtNetMovableProperty, &txtNetInterestInFirm,
          &txtNetBusinessAssets, &txtNetJewellery, &txtTotalNetAmount}) {
        t->setAlignment(ui::Alignment::Right);
        t->setFontBold(true);
        t->setForeColor(0x000080);  // dark red
    }
    lblNetJewellery.setVisible(layout_.jewellery);
    txtNetJewellery.setVisible(layout_.jewellery);

    mnuContextMenu.setCaption("Spread Menu");
    mnuAddColumn.setCaption("Add Column");
    mnuDeleteColumn.setCaption("Delete Column");
    mnuConxtRow.setCaption("SpreadForRows");
    mnuInsertRow.setCaption("Insert Row");
    mnuDeleteRow.setCaption("Delete Row");
    mnuPreview.setCaption("Preview Sheet");
    mnuPrint.setCaption("Print Sheet");
}

void frmImmovable::place() {
    move(0, 0, 13185, 10275);
    // Colours are stored with blue in the high byte and red in the low one, so 0xF5EDEC reads as
    // blue 245, green 237, red 236. The two text colours in design() follow the same order.
    setBackColor(0xF5EDEC);  // RGB(236, 237, 245)
    cmdBusinessAsset.move(9300, 60, 1800, 420);
    cmdOK.move(11300, 60, 1500, 420);
    SSTabAsset.move(60, 540, 13000, 7300);
    // The order is that of the tab captions in design() and of the cases in cmdOK_Click: Frame3
    // holds urban land and Frame1 movable property. Moving an entry here puts a page under the
    // wrong caption and makes OK return the wrong figure.
    ui::Frame* frames[] = {&FrameImmovable, &Frame3, &Frame1, &FrameFirm, &FrameJewellery};
    for (int t = 0; t < 5; ++t) {
        // A frame past the last tab gets no tab as its container. With four tabs, index 4, the
        // jewellery frame, is skipped here, and design() has already hidden it.
        if (t < layout_.tabCount) frames[t]->setContainer(&SSTabAsset, t);
        frames[t]->move(60, 400, 12880, 6800);
    }

    // Puts a control into its container and then positions it. The coordinates count from the
    // container's corner, so moving a frame carries its contents along.
    const auto in = [](ui::Control& c, ui::Control& container, double l, double t, double w,
                       double h) {
        c.setContainer(&container);
        c.move(l, t, w, h);
    };
    in(lblNumberOfProperty, FrameImmovable, 120, 140, 4300, 300);
    in(cboNumberOfProperty, FrameImmovable, 4500, 100, 900, 315);
    in(sprImmovable, FrameImmovable, 120, 500, GridWidth, 5700);
    in(lblImmovableNetAmount, FrameImmovable, 9000, 6340, 1200, 300);
    in(txtImmovableNetAmount, FrameImmovable, 10300, 6300, 2400, 315);
    // This frame and the two other computation frames share the corner 2500, 700, so two of them
    // shown together would cover each other.
    in(frAnnualRent, FrameImmovable, 2500, 700, 7600, 4900);
    in(sprAnnualRent, frAnnualRent, 120, 300, 7300, 3500);
    in(txtTotalAnnualRent, frAnnualRent, 5000, 3900, 2400, 315);
    in(cmdOKAnnualRent, frAnnualRent, 3000, 4350, 1200, 375);
    in(cmdCancelAnnualRent, frAnnualRent, 4400, 4350, 1200, 375);
    in(frUnbuiltArea, FrameImmovable, 2500, 700, 7600, 4500);
    in(sprUnbuiltArea, frUnbuiltArea, 120, 300, 7300, 3500);
    in(cmdUnbuiltAreaOk, frUnbuiltArea, 3000, 3950, 1200, 375);
    in(cmdUnbuiltAreaCancel, frUnbuiltArea, 4400, 3950, 1200, 375);
    in(frUnearnedIncrease, FrameImmovable, 2500, 700, 7600, 4900);
    in(sprUnearnedIncrease, frUnearnedIncrease, 120, 300, 7300, 3700);
    in(txtUnearnedIncrease, frUnearnedIncrease, 5000, 4050, 2400, 315);
    in(cmdUnearnIncreaseOk, frUnearnedIncrease, 3000, 4450, 1200, 375);
    in(cmdUnearnIncreaseCancel, frUnearnedIncrease, 4400, 4450, 1200, 375);

    in(sprUrbanLand, Frame3, 120, 300, 12600, 5500);
    in(lblNetValuation, Frame3, 5000, 6000, 900, 300);
    in(txtNetValuation, Frame3, 6000, 5950, 2000, 315);
    in(txtNetDebtsOwed, Frame3, 8100, 5950, 2000, 315);
    in(txtNetAmount, Frame3, 10200, 5950, 2000, 315);
    in(sprMovableProp, Frame1, 120, 300, 9500, 2200);
    in(sprAssetInterest, FrameFirm, 120, 300, 12600, 5200);
    in(lblTotalInterestInFirm, FrameFirm, 8400, 5700, 1700, 300);
    in(txtTotalInterestInFirm, FrameFirm, 10200, 5650, 2000, 315);

    in(lblJewelleryHeading, FrameJewellery, 120, 60, 6000, 300);
    in(lblNumberOfJewellery, FrameJewellery, 120, 420, 3000, 300);
    in(cboNumberOfJewellery, FrameJewellery, 3200, 380, 900, 315);
    in(sprJewellary, FrameJewellery, 120, 800, GridWidth, 5300);
    in(lblAggNetAmt, FrameJewellery, 4800, 6300, 5000, 300);
    in(txtAggNetAmt, FrameJewellery, 10300, 6250, 2400, 315);
    in(frPreciousStone, FrameJewellery, 5900, 2300, 6800, 3800);
    in(sprPreciousStone, frPreciousStone, 120, 300, 6500, 2700);
    in(lblTotal, frPreciousStone, 3000, 3150, 700, 300);
    in(txtTotal, frPreciousStone, 3800, 3100, 1800, 315);
    in(lblJR, frPreciousStone, 120, 3150, 1200, 300);
    in(btnOK, frPreciousStone, 5700, 3080, 900, 375);

    frWTDetails.move(60, 7950, 13000, 1900);
    // Labels and boxes are paired by index in the loop below, so both arrays need the same order
    // and length. Where the jewellery pair is hidden, its slot stays empty and the total keeps its
    // place.
    ui::Label* labels[] = {&lblNetImmovableProperty, &lblNetUrbanLand,      &lblNetMovableProperty,
                           &lblNetInterestInFirm,    &lblNetBusinessAssets, &lblNetJewellery,
                           &lblTotalNetAmount};
    ui::TextBox* boxes[] = {&txtNetImmovableProperty, &txtNetUrbanLand,      &txtNetMovableProperty,
                            &txtNetInterestInFirm,    &txtNetBusinessAssets, &txtNetJewellery,
                            &txtTotalNetAmount};
    // Each slot is 1830 wide with a 1780 control, leaving a gap of 50. The seventh starts at 120 +
    // 6 * 1830 = 11100 and ends at 12880, inside the 13000 of the frame.
    for (int i = 0; i < 7; ++i) {
        in(*labels[i], frWTDetails, 120 + i * 1830, 300, 1780, 500);
        in(*boxes[i], frWTDetails, 120 + i * 1830, 900, 1780, 360);
    }
}

void frmImmovable::wireEvents() {
    cmdOK.onClick = [this] { cmdOK_Click(); };
    cmdBusinessAsset.onClick = [this] { cmdBusinessAsset_Click(); };
    // Picking from the list and typing share one handler. Should both events come for one choice,
    // the second finds the count already shown, and ResizeSpr has no column left to open or hide.
    cboNumberOfProperty.onClick = [this] { cboNumberOfProperty_Change(); };
    cboNumberOfProperty.onChange = [this] { cboNumberOfProperty_Change(); };
    cboNumberOfJewellery.onClick = [this] { cboNumberOfJewellery_Change(); };
    cboNumberOfJewellery.onChange = [this] { cboNumberOfJewellery_Change(); };
    mnuAddColumn.onClick = [this] { mnuAddColumn_Click(); };
    mnuDeleteColumn.onClick = [this] { mnuDeleteColumn_Click(); };
    mnuInsertRow.onClick = [this] { mnuInsertRow_Click(); };
    mnuDeleteRow.onClick = [this] { mnuDeleteRow_Click(); };
    mnuPreview.onClick = [this] { mnuPreview_Click(); };
    mnuPrint.onClick = [this] { mnuPrint_Click(); };

    // The count is raised before the figures are worked out, so that a column typed into beyond
    // the old count is already an item when sprImmovable_Change runs.
    sprImmovable.onChange = [this](int c, int r) {
        countTypedItem(cboNumberOfProperty, sprImmovable, ShownPropertyCount, c);
        sprImmovable_Change(c, r);
    };
    sprImmovable.onButtonClicked = [this](int c, int r, int) { sprImmovable_ButtonClicked(c, r); };
    sprImmovable.onComboSelChange = [this](int c, int r) { sprImmovable_ComboSelChange(c, r); };
    sprImmovable.onKeyDown = [this](int& k, int s) { sprImmovable_KeyDown(k, s); };
    sprAnnualRent.onChange = [this](int c, int r) { sprAnnualRent_Change(c, r); };
    sprAnnualRent.onKeyDown = [this](int& k, int) {
        if (k == ui::key::Delete) clearActiveCell(sprAnnualRent);
    };
    cmdOKAnnualRent.onClick = [this] { cmdOKAnnualRent_Click(); };
    cmdCancelAnnualRent.onClick = [this] { cmdCancelAnnualRent_Click(); };
    sprUnbuiltArea.onChange = [this](int c, int r) { sprUnbuiltArea_Change(c, r); };
    sprUnbuiltArea.onKeyDown = [this](int& k, int) {
        if (k == ui::key::Delete) clearActiveCell(sprUnbuiltArea);
        // Tab goes down the one column of figures.
        if (k == ui::key::Tab && sprUnbuiltArea.activeRow() < sprUnbuiltArea.maxRows())
            sprUnbuiltArea.setActiveCell(sprUnbuiltArea.activeCol(),
                                         sprUnbuiltArea.activeRow() + 1);
    };
    cmdUnbuiltAreaOk.onClick = [this] { cmdUnbuiltAreaOk_Click(); };
    cmdUnbuiltAreaCancel.onClick = [this] { cmdUnbuiltAreaCancel_Click(); };
    // OK and Cancel do the same here: both just hide the frame, and neither writes anything back
    // to the property grid.
    cmdUnearnIncreaseOk.onClick = [this] { frUnearnedIncrease.setVisible(false); };
    cmdUnearnIncreaseCancel.onClick = [this] { frUnearnedIncrease.setVisible(false); };

    sprUrbanLand.onChange = [this](int c, int r) { sprUrbanLand_Change(c, r); };
    sprUrbanLand.onKeyDown = [this](int& k, int s) { sprUrbanLand_KeyDown(k, s); };
    // Advancing past the last cell appends an empty line and moves to its first column, so entry
    // can go on without the row menu. A move in the other direction changes nothing.
    sprUrbanLand.onAdvance = [this](bool next) {
        if (!next) return;
        sprUrbanLand.setMaxRows(sprUrbanLand.maxRows() + 1);
        sprUrbanLand.setActiveCell(1, sprUrbanLand.maxRows());
    };
    sprMovableProp.onChange = [this](int c, int r) { sprMovableProp_Change(c, r); };
    sprMovableProp.onKeyDown = [this](int& k, int s) { sprMovableProp_KeyDown(k, s); };
    sprAssetInterest.onChange = [this](int c, int r) { sprAssetInterest_Change(c, r); };
    sprAssetInterest.onKeyDown = [this](int& k, int s) { sprAssetInterest_KeyDown(k, s); };
    // Unlike the urban land grid, this one only gains a line; the handler does not move the active
    // cell.
    sprAssetInterest.onAdvance = [this](bool next) {
        if (next) sprAssetInterest.setMaxRows(sprAssetInterest.maxRows() + 1);
    };
    sprJewellary.onChange = [this](int c, int r) {
        countTypedItem(cboNumberOfJewellery, sprJewellary, ShownJewelleryCount, c);
        sprJewellary_Change(c, r);
    };
    sprJewellary.onButtonClicked = [this](int c, int r, int) { sprJewellary_ButtonClicked(c, r); };
    sprPreciousStone.onChange = [this](int c, int r) { sprPreciousStone_Change(c, r); };
    sprPreciousStone.onAdvance = [this](bool next) {
        if (!next) return;
        sprPreciousStone.setMaxRows(sprPreciousStone.maxRows() + 1);
        sprPreciousStone.setActiveCell(1, sprPreciousStone.maxRows());
    };
    btnOK.onClick = [this] { btnOK_Click(); };

    // The right button opens the grid's menu; the menu acts on the grid
    // released over, which therefore takes the focus first.
    const auto menuOn = [this](ui::Grid& grid, ui::Menu& menu) {
        grid.onMouseUp = [this, &grid, &menu](int button, int, double, double) {
            if (button != ui::mouse::Right) return;
            focus(grid);
            popupMenu(menu);
        };
    };
    menuOn(sprImmovable, mnuContextMenu);
    menuOn(sprJewellary, mnuContextMenu);
    menuOn(sprUrbanLand, mnuConxtRow);
    menuOn(sprAssetInterest, mnuConxtRow);

    // This and the two handlers after it feed the strip only while normalMode() holds. The
    // jewellery handler has no such condition and copies every change.
    txtImmovableNetAmount.onChange = [this] {
        if (normalMode()) txtNetImmovableProperty.setText(txtImmovableNetAmount.text());
    };
    txtNetAmount.onChange = [this] {
        if (normalMode()) txtNetUrbanLand.setText(numberText(basic::val(txtNetAmount.text())));
    };
    txtTotalInterestInFirm.onChange = [this] {
        if (normalMode()) txtNetInterestInFirm.setText(txtTotalInterestInFirm.text());
    };
    txtAggNetAmt.onChange = [this] { txtNetJewellery.setText(txtAggNetAmt.text()); };
    // The total box is left out on purpose of this list's job: recomputeStripTotal writes it, and
    // hooking it up here would make the sum trigger itself.
    for (ui::TextBox* t : {&txtNetImmovableProperty, &txtNetUrbanLand, &txtNetMovableProperty,
                           &txtNetInterestInFirm, &txtNetBusinessAssets, &txtNetJewellery}) {
        // Open to typing, they take figures only, as every amount box does.
        t->setAmountEntry();
        t->onChange = [this] { recomputeStripTotal(); };
    }
}

// The shown counts are zeroed before loading because ResizeSpr works from the difference between
// old and new count: starting at 0, a loaded count of 3 opens columns 2 to 4. A count left from
// before would make it skip columns.
void frmImmovable::Form_Load() {
    ShownPropertyCount = 0;
    ShownJewelleryCount = 0;
    // Remembers which screen opened the form as the flags stand now, before the load.
    loadedKind_ = AssetKind();
    LoadAssetComputation();
    shell::StyleButtons(*this);
    // The two menus are hidden as menu entries; the right button brings them up through popupMenu.
    mnuContextMenu.setVisible(false);
    mnuConxtRow.setVisible(false);
    // A person starts in the grid of the page shown, not on its count.
    focus(sprImmovable);
}

// Only closing through the window's control menu is refused. The unload() calls in cmdOK_Click and
// cmdBusinessAsset_Click do not come with that mode and go through.
void frmImmovable::Form_QueryUnload(int& cancel, int unloadMode) {
    // The form has no close box: it is left through OK or Business Asset only,
    // so that the hidden start form always comes back.
    if (unloadMode == ui::unload_mode::FormControlMenu) cancel = 1;
}

// The preview is closed first because its closing takes the Total row away and clears the grid
// name. The removeTotalRow call after it then just resets the flag, or does the removal itself if
// the row is still there.
void frmImmovable::Form_Unload(int& /*cancel*/) {
    // A sheet preview of this form's grid closes with it, taking its Total
    // row away while the grid still exists.
    if (previewOpened_) {
        if (ui::Form* preview = app_.forms().loaded("frmSprPreview")) preview->unload();
    }
    removeTotalRow();
}

// Returns 1 for business assets, 2 for deemed assets and 0 for neither. Business assets win if
// both flags are set, the same precedence cmdOK_Click uses when it hands the value back.
int frmImmovable::AssetKind() const {
    if (app_.handOver.FromBusinessAssets) return 1;
    if (app_.handOver.FromDeemedAssets) return 2;
    return 0;
}

// Adds the strip's figures from their texts. The jewellery text counts only when the layout has
// that page, so whatever a hidden box holds cannot enter the total.
std::string totalAssetText(const AssetLayout& layout, const StripFigures& strip) {
    double total = 0;
    for (const std::string* t : {&strip.immovable, &strip.movable, &strip.urbanLand,
                                 &strip.interestInFirm, &strip.businessAssets})
        total += basic::val(*t);
    if (layout.jewellery) total += basic::val(strip.jewellery);
    return numberText(total);
}

// StripFigures is filled by position, with movable property before urban land, which is not the
// order of the boxes on screen. Keep to the struct's order when adding a figure.
void frmImmovable::recomputeStripTotal() {
    txtTotalNetAmount.setText(totalAssetText(
        layout_,
        {txtNetImmovableProperty.text(), txtNetMovableProperty.text(), txtNetUrbanLand.text(),
         txtNetInterestInFirm.text(), txtNetBusinessAssets.text(), txtNetJewellery.text()}));
}

// ---- counts and columns ----------------------------------------------------

std::optional<std::int16_t> frmImmovable::countOf(const ui::ComboBox& combo) {
    const double n = basic::roundHalfEven(basic::val(combo.text()));
    if (n >= 0 && n <= std::numeric_limits<std::int16_t>::max())
        return static_cast<std::int16_t>(n);
    app_.dialogs().msgBox("The number of items must be a whole number from 0 to 32767.",
                          ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
    return std::nullopt;
}

// Brings a grid in line with its combo. In the current edition, outside a load, it also renumbers
// the headers, restores the width and recalculates through the grid's change handler; the earlier
// edition stops after the resize.
void frmImmovable::countChanged(ui::ComboBox& combo, ui::Grid& grid, std::int16_t& shown,
                                bool jewellery) {
    const auto n = countOf(combo);
    if (!n) {
        // Refused: the combo goes back to the count the grid shows.
        combo.setText(std::to_string(shown));
        return;
    }
    ResizeSpr(grid, *n, shown);
    shown = *n;
    // A load numbers the columns once, with the count of its last item.
    if (layout_.edition == shell::Edition::Legacy || itemsLoading_) return;
    // ResizeSpr leaves the grid's current column at the last one it touched, and that is where
    // numbering stops. Going from 3 to 5 items ends at column 6, so columns 2 to 6 are headed 1 to
    // 5.
    numberHeaders(grid, grid.col(), jewellery);
    grid.setWidth(GridWidth);
    if (jewellery)
        sprJewellary_Change(1, 1);
    else
        sprImmovable_Change(1, 1);
}

void frmImmovable::countTypedItem(ui::ComboBox& combo, ui::Grid& grid, std::int16_t shown,
                                  int col) {
    // A person typing into a shown item column past the count means that item
    // to count: OK stores what is shown and typed, and only up to the count.
    if (itemsLoading_ || col - 1 <= shown || col > grid.maxCols() || grid.colHidden(col)) return;
    // Item n stands in column n + 1. With 3 items shown, typing in column 5 sets the combo to 4,
    // and the combo's change handler then does the resize.
    combo.setText(std::to_string(col - 1));
}

// Column 1 is not an item and keeps its header. The upper bound is cut to the grid's last column,
// so a caller may pass a larger one.
void frmImmovable::numberHeaders(ui::Grid& grid, int lastCol, bool jewellery) {
    for (int c = 2; c <= std::min(lastCol, grid.maxCols()); ++c)
        grid.setColumnHeader(
            c, jewellery ? "Jewellary " + std::to_string(c - 1) : std::to_string(c - 1));
}

void frmImmovable::cboNumberOfProperty_Change() {
    countChanged(cboNumberOfProperty, sprImmovable, ShownPropertyCount, false);
}

void frmImmovable::cboNumberOfJewellery_Change() {
    countChanged(cboNumberOfJewellery, sprJewellary, ShownJewelleryCount, true);
}

// Appends an item column modelled on the last one. The copied contents are then cleared, and the
// column is made visible because the one it was copied from may be hidden.
void frmImmovable::addItemColumn(ui::Grid& grid) {
    grid.setMaxCols(grid.maxCols() + 1);
    const int added = grid.maxCols();
    grid.copyColumn(added - 1, added);
    grid.clearRange(added, 1, added, grid.maxRows());
    grid.setColHidden(added, false);
    grid.setColumnHeader(added, &grid == &sprJewellary ? "Jewellary " + std::to_string(added - 1)
                                                       : std::to_string(added - 1));
}

// Shows or hides item columns to go from shownCount to newCount. An equal count takes the growing
// branch, where the loop does not run. Errors are reported here and do not reach the caller.
void frmImmovable::ResizeSpr(ui::Grid& grid, std::int16_t newCount, std::int16_t& shownCount) {
    try {
        const bool legacy = layout_.edition == shell::Edition::Legacy;
        if (newCount < shownCount) {
            // Columns are hidden from the right and not deleted, so their figures stay in the grid
            // and show again when the count goes back up.
            for (int i = shownCount; i >= newCount + 1; --i) {
                grid.setCol(i + 1);
                if (i + 1 <= grid.maxCols()) grid.setColHidden(i + 1, true);
                // The earlier edition also narrows the grid, one step per hidden column, while it
                // is wider than the remaining items need. Going from 4 to 2 items at width 12615,
                // the limit is 1700 * 2 + 3300 = 6700, so two steps lead to 9215.
                if (legacy && grid.width() > 1700.0 * newCount + 3300 && newCount < 4)
                    grid.setWidth(grid.width() - 1700);
            }
        } else {
            for (int i = shownCount + 1; i <= newCount; ++i) {
                // Item i needs column i + 1. One added column per pass is enough, as i rises by
                // one: with 2 columns, going from 1 to 3 items adds column 3 and then column 4.
                if (i >= grid.maxCols()) addItemColumn(grid);
                grid.setCol(i + 1);
                grid.setColHidden(i + 1, false);
                grid.setColumnWidth(i + 1, 14);
                if (grid.width() <= 9000) grid.setWidth(grid.width() + 1700);
            }
        }
        shownCount = newCount;
    } catch (const RuntimeError& e) {
        app_.reportError("frmImmovable - ResizeSpr", e);
    }
}

void frmImmovable::mnuAddColumn_Click() {
    ui::Control* active = activeControl();
    if (active == &sprImmovable) {
        const double c = basic::val(cboNumberOfProperty.text());
        if (c > 0 && c > sprImmovable.maxCols() - 1) {
            addItemColumn(sprImmovable);
            sprImmovable.setCol(sprImmovable.maxCols());
            cboNumberOfProperty.setText(std::to_string(sprImmovable.maxCols() - 1));
            sprImmovable.setColumnHeader(sprImmovable.maxCols(),
                                         std::to_string(sprImmovable.maxCols() - 1));
        }
    } else if (active == &sprJewellary && layout_.jewellery) {
        // An unusable count has already been reported by countOf, and the menu then does nothing.
        // The sum below is done in int, so 32767 becomes 32768 without wrapping, and countOf
        // refuses that when the combo is next read.
        const auto c = countOf(cboNumberOfJewellery);
        if (c && *c >= sprJewellary.col() - 1) {
            sprJewellary.setCol(sprJewellary.col() + 1);
            cboNumberOfJewellery.setText(std::to_string(*c + 1));
        }
    }
}

// Removes the active item column and closes the gap, unlike lowering the count, which only hides
// columns. The stored item numbers, the combo, the column limit and the headers must all follow
// the deletion.
void frmImmovable::mnuDeleteColumn_Click() {
    ui::Control* active = activeControl();
    const bool house = active == &sprImmovable;
    if (!house && !(active == &sprJewellary && layout_.jewellery)) return;
    ui::Grid& grid = house ? sprImmovable : sprJewellary;
    ui::ComboBox& combo = house ? cboNumberOfProperty : cboNumberOfJewellery;
    const int col = grid.activeCol();
    // Column 1 can never be deleted, and in the current edition the property grid keeps its first
    // item column as well.
    const int firstDeletable = house && layout_.edition == shell::Edition::Current ? 3 : 2;
    if (col < firstDeletable) return;
    // The count is read before anything is deleted, so a refused one leaves the grid untouched.
    const auto count = countOf(combo);
    if (!count) return;
    grid.deleteCols(col, 1);
    // With 4 items, deleting column 3 leaves 3 items and keeps columns up to 4. With 1 jewellery
    // item, deleting column 2 leaves 0 items, yet column 2 is kept.
    const int remaining = std::max(*count - 1, 0);
    // Item columns beyond the count go; one item column always stays.
    const int lastKept = std::max(remaining + 1, 2);
    (house ? propertyNumbers_ : jewelleryNumbers_).columnDeleted(col, lastKept);
    // The item numbers are shifted before this, because the new text can set off the combo's
    // change handler, which should find them matching the columns.
    combo.setText(std::to_string(remaining));
    grid.setMaxCols(lastKept);
    if (house) {
        numberHeaders(sprImmovable, sprImmovable.maxCols(), false);
    } else {
        numberHeaders(sprJewellary, sprJewellary.maxCols(), true);
        // Called directly so that resizing and recalculation run against the trimmed grid,
        // whatever the change of text did earlier.
        cboNumberOfJewellery_Change();
    }
}

// ---- row menu, sheets --------------------------------------------------------

ui::Grid* frmImmovable::activeRowGrid() {
    ui::Control* active = activeControl();
    if (active == &sprUrbanLand) return &sprUrbanLand;
    if (active == &sprAssetInterest) return &sprAssetInterest;
    return nullptr;
}

// The row commands are sent as keystrokes to the control with the focus, so the menu and the
// keyboard share one path. It works because the right-button handler focuses the grid before
// opening the menu; Escape is the key for deleting.
void frmImmovable::mnuInsertRow_Click() { app_.forms().sendKeys("{INSERT}"); }

void frmImmovable::mnuDeleteRow_Click() { app_.forms().sendKeys("{ESC}"); }

// Both conditions are needed: the flag alone would still be set after the preview window has
// removed the row and cleared the name.
bool frmImmovable::hasTotalRow() const {
    // The sheet preview window takes the row away itself when it closes, and
    // then clears the name.
    return totalRowAdded_ && app_.handOver.PreviewGridName == shell::UrbanLandGrid;
}

// Inserts the Total row right below the last data row and returns its number. With 4 data rows in
// a grid of 10, the limit grows to 11 and the total lands in row 5. Its figures are taken from the
// boxes under the grid, not summed again.
int frmImmovable::addTotalRow() {
    app_.handOver.PreviewGridName = shell::UrbanLandGrid;
    const int r = sprUrbanLand.dataRowCnt() + 1;
    // Grown first, so that no line falls off the end.
    sprUrbanLand.setMaxRows(sprUrbanLand.maxRows() + 1);
    sprUrbanLand.insertRows(r, 1);
    // Set only once the row is in, so a failure in the insertion does not lead to a later attempt
    // to delete it.
    totalRowAdded_ = true;
    sprUrbanLand.addSpan(1, r, 2, 1);
    sprUrbanLand.setText(1, r, "Total");
    sprUrbanLand.setNumber(layout_.urbanValuation, r, basic::val(txtNetValuation.text()));
    sprUrbanLand.setNumber(layout_.urbanDebts, r, basic::val(txtNetDebtsOwed.text()));
    sprUrbanLand.setNumber(layout_.urbanNet, r, basic::val(txtNetAmount.text()));
    return r;
}

// May be called at any time: without a Total row it only resets the flag. The row is looked up
// afresh instead of remembering its number, and a result of 0 means there is none to delete.
void frmImmovable::removeTotalRow() {
    // Lines inserted or typed while the sheet is shown may have moved the row.
    if (hasTotalRow()) {
        if (const int r = shell::sheetTotalRow(sprUrbanLand); r != 0) sprUrbanLand.deleteRows(r, 1);
    }
    if (totalRowAdded_ && app_.handOver.PreviewGridName == shell::UrbanLandGrid)
        app_.handOver.PreviewGridName.clear();
    totalRowAdded_ = false;
}

// After a successful call the Total row stays in the live grid while the preview is open. It goes
// when the preview closes, when the next preview or print starts, or when this form unloads.
void frmImmovable::mnuPreview_Click() {
    ui::Grid* grid = activeRowGrid();
    if (grid == nullptr) return;
    try {
        // Only the grid being shown may carry a Total row.
        removeTotalRow();
        app_.handOver.PreviewGridName.clear();
        assets::prepareSheet(app_, *grid);
        if (grid == &sprUrbanLand) addTotalRow();
        grid->printMarginBottom = 10000;
        // Set before the hook runs, so that Form_Unload looks for the preview window even if
        // opening it fails halfway.
        previewOpened_ = true;
        app_.hooks.previewGridSheet(*grid);
    } catch (const RuntimeError&) {
        // A failing preview ends without a message and leaves nothing behind.
        removeTotalRow();
    }
}

// Unlike the preview, the Total row is needed only during the call, so it is taken out at the end
// whether printing succeeded or threw a RuntimeError.
void frmImmovable::mnuPrint_Click() {
    ui::Grid* grid = activeRowGrid();
    if (grid == nullptr) return;
    try {
        removeTotalRow();
        app_.handOver.PreviewGridName.clear();
        assets::prepareSheet(app_, *grid);
        // A preview's bottom margin, the window possibly still open, must not cut the print.
        grid->printMarginBottom = 0;
        if (grid == &sprUrbanLand) {
            const int r = addTotalRow();
            if (layout_.edition == shell::Edition::Current) {
                sprUrbanLand.setBorder({{1, r, 3, r}, false, true, false, false});
                sprUrbanLand.setBorder({{2, r - 1, 2, r}, false, false, true, false});
            }
        }
        app_.hooks.printGridSheet(*grid);
    } catch (const RuntimeError&) {
        // A failed or cancelled print ends without a message.
    }
    removeTotalRow();
    app_.handOver.PreviewGridName.clear();
}

// ---- OK and Business Asset ----------------------------------------------------

void frmImmovable::cmdOK_Click() {
    // A failed save has been shown; the form stays open to retry.
    if (!SaveAssetComputation()) return;

    // Takes the figure of the first visible tab, as the loop stops once a value is set. If tab 0
    // is hidden and tab 1 visible, the urban land net amount is used. With no visible tab it stays
    // empty, and no schedule is written to.
    std::optional<std::string> value;
    for (int t = 0; t < layout_.tabCount && !value; ++t) {
        if (!SSTabAsset.tabVisible(t)) continue;
        switch (t) {
            case 0:
                value = txtImmovableNetAmount.text();
                break;
            case 1:
                value = numberText(basic::val(txtNetAmount.text()));
                break;
            case 2:
                value = numberText(basic::val(sprMovableProp.value(4, layout_.movableTotal())));
                break;
            case 3:
                value = txtTotalInterestInFirm.text();
                break;
            default:
                value = txtAggNetAmt.text();
                break;
        }
    }

    // Writes the figure into the schedule that opened this form. The row remembered in
    // scheduleRow_ is preferred; 0 or less means none was kept, and the schedule's active row is
    // used.
    const auto handBack = [&](const char* formName, const char* gridName, int col) {
        ui::Form& schedule = app_.form(formName);
        schedule.show();
        auto& grid = schedule.control<ui::Grid>(gridName);
        const int row = scheduleRow_ > 0 ? scheduleRow_ : grid.activeRow();
        grid.setRow(row);
        grid.setCol(col);
        grid.setValue(col, row, *value);
        // The schedule's totals follow the value written, as after typing it.
        if (grid.onChange) grid.onChange(col, row);
    };
    if (app_.handOver.FromBusinessAssets) {
        if (value) handBack("frmBusinessAssets", "sprAssetOfBusiness", 5);
    } else if (app_.handOver.FromDeemedAssets) {
        // The column comes from the layout because the earlier edition has no PAN column, which
        // puts the amount one column further left.
        if (value) handBack("frmDeemedAsset", "sprDeemedAsset", layout_.deemedAmountColumn);
    } else {
        ui::Form& start = app_.form("frmWealthMain");
        start.show();
        start.control<ui::TextBox>("txtAssetsSec2ea").setText(txtTotalNetAmount.text());
    }
    // Comes last, so an error while showing or filling the other form leaves this one open.
    unload();
}

// The other form is shown before this one unloads, so if it cannot be opened the user still has
// this window.
void frmImmovable::cmdBusinessAsset_Click() {
    app_.form("frmBusinessAssets").show();
    unload();
}

}  // namespace levora::assets
