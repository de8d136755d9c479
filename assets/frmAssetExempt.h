#pragma once

#include <functional>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "shell/App.h"

namespace levora::assets {

namespace exempt_col {
inline constexpr int Asset = 1;
inline constexpr int Amount = 2;
inline constexpr int Debt = 3;
inline constexpr int Net = 4;
inline constexpr int Reasons = 5;
inline constexpr int Count = 5;
}  // namespace exempt_col

// Assets the assessee claims as exempt, with the debt owed on each and the
// reasons; the total of the net amounts goes to the start form.
class frmAssetExempt : public ui::Form {
  public:
    static constexpr int DesignRows = 6;

    explicit frmAssetExempt(shell::App& app);

    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

    void LoadExemptedAsset();
    // Replaces the stored rows; false when the save failed (reported).
    bool SaveExemptedAsset();
    void cmdOk_Click();
    void cmdCancel_Click();
    void sprAssetExempt_Change(int col, int row);
    void sprAssetExempt_Advance(bool advanceNext);
    void sprAssetExempt_KeyDown(int& keyCode, int shift);
    void sprAssetExempt_KeyPress(int& keyAscii);
    void sprAssetExempt_MouseUp(int button, int shift, double x, double y);
    void mnuInsertRow_Click();
    void mnuDeleteRow_Click();
    void mnuPreviewSheet_Click();
    void mnuPrintSheet_Click();

    ui::Frame FrameAssetExempt{*this, "FrameAssetExempt"};
    ui::Grid sprAssetExempt{*this, "sprAssetExempt", exempt_col::Count, DesignRows};
    ui::Label lblTotal{*this, "lblTotal"};
    ui::TextBox txtTotalAssetExempt{*this, "txtTotalAssetExempt"};
    ui::Button cmdOk{*this, "cmdOk"};
    ui::Button cmdCancel{*this, "cmdCancel"};
    ui::Menu mnuSpread{*this, "mnuSpread"};
    ui::Menu mnuInsertRow{*this, "mnuInsertRow", &mnuSpread};
    ui::Menu mnuDeleteRow{*this, "mnuDeleteRow", &mnuSpread};
    ui::Menu mnuPreviewSheet{*this, "mnuPreviewSheet", &mnuSpread};
    ui::Menu mnuPrintSheet{*this, "mnuPrintSheet", &mnuSpread};

  private:
    void designGrid();
    void recomputeTotal();
    void insertBlankRow();
    void closeWindow();
    // Prepares the sheet of the active control, when it is a grid, and sends it on.
    using GridHook = shell::Hook<void(ui::Grid&)>;
    void sheetOfActiveGrid(GridHook shell::AppHooks::*send);

    shell::App& app_;
};

}  // namespace levora::assets
