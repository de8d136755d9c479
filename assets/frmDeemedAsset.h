#pragma once

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "shell/App.h"

namespace levora::assets {

// Where each field of the deemed-assets grid stands: the earlier edition has
// no PAN column, so everything after it sits one column to the left.
struct DeemedColumns {
    int details;
    int type;
    int name;
    int relationship;
    int pan;  // 0: the edition has no PAN column
    int amount;
    int button;
    int debt;
    int net;
    int count;
};
const DeemedColumns& deemedColumns(shell::Edition edition);

// The grid's formulas: the total row's sum of a column's entry rows, and a
// line's net amount, the total row's too.
std::string deemedSumFormula(int col);
std::string deemedNetFormula(const DeemedColumns& c);

// Assets held by other persons that count as the assessee's wealth: twelve
// entry rows and a total row whose net amount goes to the start form.
class frmDeemedAsset : public ui::Form {
  public:
    static constexpr int EntryRows = 12;
    static constexpr int TotalRow = 13;

    explicit frmDeemedAsset(shell::App& app);

    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

    void LoadDeemedAsset();
    // Replaces the stored rows; false when the save failed (reported).
    bool SaveDeemedAsset();
    void cmdDeemedAssetOk_Click();
    void cmdDeemedAssetCancel_Click();
    void sprDeemedAsset_ButtonClicked(int col, int row, int buttonDown);
    void sprDeemedAsset_KeyDown(int& keyCode, int shift);

    const DeemedColumns& columns() const { return cols_; }
    // The net amount of the total row, which OK hands to the start form.
    double netTotal() const;

    ui::Frame FrameDeemedAsset{*this, "FrameDeemedAsset"};
    ui::Grid sprDeemedAsset;
    ui::Button cmdDeemedAssetOk{*this, "cmdDeemedAssetOk"};
    ui::Button cmdDeemedAssetCancel{*this, "cmdDeemedAssetCancel"};

  private:
    void designGrid();
    void closeWindow();

    shell::App& app_;
    const DeemedColumns& cols_;
};

}  // namespace levora::assets
