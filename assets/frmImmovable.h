#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/AssetDesigns.h"
#include "assets/ItemNumbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "shell/App.h"

namespace levora::assets {

// The boxes of the asset form's totals strip, as they show their figures.
struct StripFigures {
    std::string immovable;
    std::string movable;
    std::string urbanLand;
    std::string interestInFirm;
    std::string businessAssets;
    std::string jewellery;
};

// The Total Asset the strip shows for its boxes; jewellery counts where the
// edition has it.
std::string totalAssetText(const AssetLayout& layout, const StripFigures& strip);

// The asset computation form "Details of Wealth Tax": the assessee's assets of
// one year kind by kind on the tabs of SSTabAsset, valued and totalled, stored
// by OK and handed back to whoever opened it. Normal mode serves the start
// form; business and deemed mode (FromBusinessAssets, FromDeemedAssets) serve
// one line of the business-assets or deemed-assets schedule on one tab.
class frmImmovable : public ui::Form {
  public:
    static constexpr const char* FormName = "frmImmovable";

    explicit frmImmovable(shell::App& app);

    const AssetLayout& layout() const { return layout_; }

    // The asset kind the form was loaded for; its mode is fixed while it is open.
    int loadedAssetKind() const { return loadedKind_; }
    // The schedule line whose Details button opened the form: its OK hands the
    // value to that line, wherever the schedule's cursor has moved since.
    void setScheduleRow(int row) { scheduleRow_ = row; }

    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;

    void ResizeSpr(ui::Grid& grid, std::int16_t newCount, std::int16_t& shownCount);

    void cboNumberOfProperty_Change();
    void cboNumberOfJewellery_Change();
    void mnuAddColumn_Click();
    void mnuDeleteColumn_Click();
    void mnuInsertRow_Click();
    void mnuDeleteRow_Click();
    void mnuPreview_Click();
    void mnuPrint_Click();
    void cmdOK_Click();
    void cmdBusinessAsset_Click();

    // House property grid and its valuation.
    void sprImmovable_Change(int col, int row);
    void sprImmovable_ButtonClicked(int col, int row);
    void sprImmovable_ComboSelChange(int col, int row);
    void sprImmovable_KeyDown(int& keyCode, int shift);

    // Annual-rent and unbuilt-area workings.
    void LoadAnnualRent();
    bool SaveAnnualRent();
    void sprAnnualRent_Change(int col, int row);
    void cmdOKAnnualRent_Click();
    void cmdCancelAnnualRent_Click();
    void LoadUnbuiltArea();
    bool SaveUnbuiltArea();
    void sprUnbuiltArea_Change(int col, int row);
    void cmdUnbuiltAreaOk_Click();
    void cmdUnbuiltAreaCancel_Click();

    // The other grids.
    void sprUrbanLand_Change(int col, int row);
    void sprUrbanLand_KeyDown(int& keyCode, int shift);
    void sprMovableProp_Change(int col, int row);
    void sprMovableProp_KeyDown(int& keyCode, int shift);
    void sprAssetInterest_Change(int col, int row);
    void sprAssetInterest_KeyDown(int& keyCode, int shift);
    void sprJewellary_Change(int col, int row);
    void sprJewellary_ButtonClicked(int col, int row);
    void sprPreciousStone_Change(int col, int row);
    void btnOK_Click();
    void LoadPreciousStones();
    bool SavePreciousStones();

    // Storage of every tab; false when the save failed (reported already).
    void LoadAssetComputation();
    bool SaveAssetComputation();

    // Asset kind of the mode: 1 business, 2 deemed, 0 the assessee's own.
    int AssetKind() const;
    // The key under which a jewellery column's stones are stored while the
    // form is open; its stored number, or a fresh one for a new item.
    int stoneKey(int col);

    std::int16_t ShownPropertyCount = 0;
    std::int16_t ShownJewelleryCount = 0;

    // Controls, named as the system names them.
    ui::Button cmdOK{*this, "cmdOK"};
    ui::Button cmdBusinessAsset{*this, "cmdBusinessAsset"};
    ui::TabControl SSTabAsset{*this, "SSTabAsset", 5};

    ui::Frame FrameImmovable{*this, "FrameImmovable"};
    ui::Label lblNumberOfProperty{*this, "lblNumberOfProperty"};
    ui::ComboBox cboNumberOfProperty{*this, "cboNumberOfProperty"};
    ui::Grid sprImmovable{*this, "sprImmovable", 4, 32};
    ui::Label lblImmovableNetAmount{*this, "lblImmovableNetAmount"};
    ui::TextBox txtImmovableNetAmount{*this, "txtImmovableNetAmount"};

    ui::Frame frAnnualRent{*this, "frAnnualRent"};
    ui::Grid sprAnnualRent{*this, "sprAnnualRent", 2, 8};
    ui::TextBox txtTotalAnnualRent{*this, "txtTotalAnnualRent"};
    ui::Button cmdOKAnnualRent{*this, "cmdOKAnnualRent"};
    ui::Button cmdCancelAnnualRent{*this, "cmdCancelAnnualRent"};

    ui::Frame frUnbuiltArea{*this, "frUnbuiltArea"};
    ui::Grid sprUnbuiltArea{*this, "sprUnbuiltArea", 2, 8};
    ui::Button cmdUnbuiltAreaOk{*this, "cmdUnbuiltAreaOk"};
    ui::Button cmdUnbuiltAreaCancel{*this, "cmdUnbuiltAreaCancel"};

    ui::Frame frUnearnedIncrease{*this, "frUnearnedIncrease"};
    ui::Grid sprUnearnedIncrease{*this, "sprUnearnedIncrease", 2, 9};
    ui::TextBox txtUnearnedIncrease{*this, "txtUnearnedIncrease"};
    ui::Button cmdUnearnIncreaseOk{*this, "cmdUnearnIncreaseOk"};
    ui::Button cmdUnearnIncreaseCancel{*this, "cmdUnearnIncreaseCancel"};

    ui::Frame Frame3{*this, "Frame3"};
    ui::Grid sprUrbanLand{*this, "sprUrbanLand", 16, 12};
    ui::Label lblNetValuation{*this, "lblNetValuation"};
    ui::TextBox txtNetValuation{*this, "txtNetValuation"};
    ui::TextBox txtNetDebtsOwed{*this, "txtNetDebtsOwed"};
    ui::TextBox txtNetAmount{*this, "txtNetAmount"};

    ui::Frame Frame1{*this, "Frame1"};
    ui::Grid sprMovableProp{*this, "sprMovableProp", 4, 4};

    ui::Frame FrameFirm{*this, "Frame(1)"};
    ui::Grid sprAssetInterest{*this, "sprAssetInterest", 8, 5};
    ui::Label lblTotalInterestInFirm{*this, "lblTotalInterestInFirm"};
    ui::TextBox txtTotalInterestInFirm{*this, "txtTotalInterestInFirm"};

    ui::Frame FrameJewellery{*this, "Frame(0)"};
    ui::Label lblJewelleryHeading{*this, "lblJewelleryHeading"};
    ui::Label lblNumberOfJewellery{*this, "lblNumberOfJewellery"};
    ui::ComboBox cboNumberOfJewellery{*this, "cboNumberOfJewellery"};
    ui::Grid sprJewellary{*this, "sprJewellary", 2, 12};
    ui::Label lblAggNetAmt{*this, "lblAggNetAmt"};
    ui::TextBox txtAggNetAmt{*this, "txtAggNetAmt"};
    ui::Frame frPreciousStone{*this, "frPreciousStone"};
    ui::Grid sprPreciousStone{*this, "sprPreciousStone", 3, 10};
    ui::Label lblTotal{*this, "lblTotal"};
    ui::TextBox txtTotal{*this, "txtTotal"};
    ui::Label lblJR{*this, "lblJR"};
    ui::Button btnOK{*this, "btnOK"};

    ui::Frame frWTDetails{*this, "frWTDetails"};
    ui::Label lblNetImmovableProperty{*this, "lblNetImmovableProperty"};
    ui::TextBox txtNetImmovableProperty{*this, "txtNetImmovableProperty"};
    ui::Label lblNetUrbanLand{*this, "lblNetUrbanLand"};
    ui::TextBox txtNetUrbanLand{*this, "txtNetUrbanLand"};
    ui::Label lblNetMovableProperty{*this, "lblNetMovableProperty"};
    ui::TextBox txtNetMovableProperty{*this, "txtNetMovableProperty"};
    ui::Label lblNetInterestInFirm{*this, "lblNetInterestInFirm"};
    ui::TextBox txtNetInterestInFirm{*this, "txtNetInterestInFirm"};
    ui::Label lblNetBusinessAssets{*this, "lblNetBusinessAssets"};
    ui::TextBox txtNetBusinessAssets{*this, "txtNetBusinessAssets"};
    ui::Label lblNetJewellery{*this, "lblNetJewellery"};
    ui::TextBox txtNetJewellery{*this, "txtNetJewellery"};
    ui::Label lblTotalNetAmount{*this, "lblTotalNetAmount"};
    ui::TextBox txtTotalNetAmount{*this, "txtTotalNetAmount"};

    ui::Menu mnuContextMenu{*this, "mnuContextMenu"};
    ui::Menu mnuAddColumn{*this, "mnuAddColumn", &mnuContextMenu};
    ui::Menu mnuDeleteColumn{*this, "mnuDeleteColumn", &mnuContextMenu};
    ui::Menu mnuConxtRow{*this, "mnuConxtRow"};
    ui::Menu mnuInsertRow{*this, "mnuInsertRow", &mnuConxtRow};
    ui::Menu mnuDeleteRow{*this, "mnuDeleteRow", &mnuConxtRow};
    ui::Menu mnuPreview{*this, "mnuPreview", &mnuConxtRow};
    ui::Menu mnuPrint{*this, "mnuPrint", &mnuConxtRow};

  private:
    void design();
    void place();
    void wireEvents();
    bool normalMode() const {
        return !app_.handOver.FromBusinessAssets && !app_.handOver.FromDeemedAssets;
    }
    void countChanged(ui::ComboBox& combo, ui::Grid& grid, std::int16_t& shown, bool jewellery);
    // The count typed into a combo, or nothing (after a message) when it is no
    // count the grids can take.
    std::optional<std::int16_t> countOf(const ui::ComboBox& combo);
    // An edit in a shown item column past the count raises the count to it.
    void countTypedItem(ui::ComboBox& combo, ui::Grid& grid, std::int16_t shown, int col);
    void numberHeaders(ui::Grid& grid, int lastCol, bool jewellery);
    void addItemColumn(ui::Grid& grid);
    void recomputeStripTotal();
    // A whole number of a cell; out of range it is refused with a message and
    // the cell emptied.
    std::int32_t wholeOf(ui::Grid& grid, int col, int row);
    void clearActiveCell(ui::Grid& grid);
    // Hides a working's box and hands the focus back to the house grid.
    void closeWorking(ui::Frame& box);
    bool hasTotalRow() const;
    int addTotalRow();
    void removeTotalRow();
    ui::Grid* activeRowGrid();
    void joinEqualFirmNames(int row);
    // Header, margins and smart print of a row grid's sheet.
    // Key of the workings of a property column.
    db::Params workingKey(int col);
    // The item columns an OK stores.
    std::vector<int> storedPropertyColumns() const;
    std::vector<int> storedJewelleryColumns() const;
    void saveTables(db::Connection& conn, int kind, const Renumbering& workings);
    void saveJewellery(db::Connection& conn, const Renumbering& stones);

    shell::App& app_;
    const AssetLayout& layout_;
    bool totalRowAdded_ = false;    // this form added the urban-land Total row
    bool previewOpened_ = false;    // this form showed the sheet preview window
    bool itemsLoading_ = false;     // a load is filling property or jewellery columns
    ItemNumbers propertyNumbers_;   // under which each property column keeps its workings
    ItemNumbers jewelleryNumbers_;  // under which each jewellery column keeps its stones
    int stonesCol_ = 0;             // jewellery column whose stones the box shows
    int rentCol_ = 0;               // property column the annual-rent box was opened for
    int unbuiltCol_ = 0;            // property column the unbuilt-area box was opened for
    int loadedKind_ = 0;
    int scheduleRow_ = 0;
};

}  // namespace levora::assets
