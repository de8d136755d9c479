#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "shell/App.h"

namespace levora::assets {

// Columns of the business-assets grid.
namespace business_col {
inline constexpr int Asset = 1;
inline constexpr int BalanceSheet = 2;
inline constexpr int Twenty = 3;
inline constexpr int BalancePlusTwenty = 4;
inline constexpr int OwnValue = 5;
inline constexpr int Details = 6;
inline constexpr int ValueTaken = 7;
inline constexpr int Count = 7;
}  // namespace business_col

// Valuation of the assets of a business on the balance-sheet basis: each
// line takes its own valuation when that exceeds the book value by more than
// a fifth, else the book value; the total goes to the asset computation form.
class frmBusinessAssets : public ui::Form {
  public:
    explicit frmBusinessAssets(shell::App& app);

    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

    void LoadBusinessassets();
    // Replaces the stored lines; false when the save failed (reported).
    bool SaveBusinessAsset();
    void sprAssetOfBusiness_Change(int col, int row);
    void sprAssetOfBusiness_ButtonClicked(int col, int row, int buttonDown);
    void sprAssetOfBusiness_KeyDown(int& keyCode, int shift);
    void cmdBusinessAssetSave_Click();
    void cmdCancel_Click();

    ui::Label lblTitle{*this, "lblTitle"};
    ui::Grid sprAssetOfBusiness{*this, "sprAssetOfBusiness", business_col::Count, 20};
    ui::Label lblTotal{*this, "lblTotal"};
    ui::TextBox txtTotalBusinessAsset{*this, "txtTotalBusinessAsset"};
    ui::Button cmdBusinessAssetSave{*this, "cmdBusinessAssetSave"};
    ui::Button cmdCancel{*this, "cmdCancel"};

  private:
    void designGrid();
    // Cancel's road back to the asset computation form in normal mode.
    void showAssetFormNormal();

    shell::App& app_;
};

}  // namespace levora::assets
