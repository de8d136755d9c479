#pragma once

#include <vector>

#include "platform/report/Page.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "shell/App.h"

namespace levora::output {

// The print preview of one grid: it holds the grid handed to it and shows the
// pages of that grid's sheet, laid out by the grid's own print settings.
class SheetPreview : public ui::PagePreview {
  public:
    SheetPreview(ui::Form& form, std::string name) : ui::PagePreview(form, std::move(name)) {}

    ui::Grid* hWndSpread() const { return grid_; }
    // Takes the grid to preview and lays its sheet out; nullptr lets it go.
    void setHWndSpread(ui::Grid* grid);
    // Lays the sheet out again from the grid as it stands.
    void refresh();

  private:
    ui::Grid* grid_ = nullptr;
};

// The sheet preview window, one per run, shown modeless beside the form
// whose grid it previews. Close hides it, letting go of the grid; the next
// preview shows it again.
class frmSprPreview : public ui::Form {
  public:
    // The inner height the preview leaves to the Close button's strip.
    static constexpr double ButtonStrip = 600;
    static constexpr double ButtonFromBottom = 500;

    explicit frmSprPreview(shell::App& app);

    void Form_Load() override;
    void Form_Activate() override {}
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void cmdClose_Click();

    SheetPreview SpreadPreview{*this, "SpreadPreview"};
    ui::Button cmdClose{*this, "cmdClose"};

  private:
    // True while the grid handed over still belongs to a loaded form.
    bool previewedGridAlive() const;
    void letGoOfTheGrid();
    void removeUrbanLandTotalRow();
    void startCalculator(bool levoraCalc);

    shell::App& app_;
};

// Shows a grid's sheet in the preview window; the caller has set the grid's
// print settings. The window is modeless and has no owner. Registering the
// output windows makes it the App's previewGridSheet.
void previewSheet(shell::App& app, ui::Grid& grid);

}  // namespace levora::output
