#include "output/frmSprPreview.h"

#include <algorithm>
#include <string>

#include "platform/basic/Conversions.h"
#include "platform/process/Desktop.h"
#include "platform/ui/GridPrint.h"
#include "shell/modules/LevoraMod.h"
#include "shell/modules/RegKeys.h"

namespace levora::output {
namespace {

constexpr int CtrlAlt = ui::shift::Ctrl | ui::shift::Alt;
constexpr int KeyC = 67;
constexpr int KeyT = 84;

}  // namespace

void SheetPreview::setHWndSpread(ui::Grid* grid) {
    grid_ = grid;
    refresh();
}

void SheetPreview::refresh() {
    // "Page 1 of N" needs every page laid out; only the pages shown are drawn.
    if (grid_ != nullptr)
        setPageSource(ui::layOutSheet(*grid_));
    else
        setPages({});
}

frmSprPreview::frmSprPreview(shell::App& app) : ui::Form(app.forms(), "frmSprPreview"), app_(app) {
    setCaption("Sheet Preview");
    move(0, 0, 12000, 9000);
    setWindowState(ui::WindowState::Maximized);
    setKeyPreview(true);
    cmdClose.setCaption("&Close");
    cmdClose.move(0, 0, 1200, 375);
    cmdClose.onClick = [this] { cmdClose_Click(); };
    // The viewer's own print or export that fails is logged as every other failure.
    SpreadPreview.onError = [this](const RuntimeError& e) {
        app_.reportError("SprPreview - SpreadPreview", e);
    };
}

void frmSprPreview::Form_Load() { Form_Resize(); }

void frmSprPreview::Form_Resize() {
    const double innerWidth = width();
    const double innerHeight = height();
    // A window lower than the button strip (minimised) leaves no room to preview.
    SpreadPreview.move(0, 0, innerWidth, std::max(0.0, innerHeight - ButtonStrip));
    cmdClose.setTop(innerHeight - ButtonFromBottom);
    cmdClose.setLeft(basic::roundHalfEven(innerWidth / 2));
}

bool frmSprPreview::previewedGridAlive() const {
    const ui::Grid* grid = SpreadPreview.hWndSpread();
    if (grid == nullptr) return false;
    // Compared by address only: a grid of an unloaded form must not be touched.
    for (const ui::Form* form : host().loadedForms())
        for (const ui::Control* control : form->controls())
            if (control == grid) return true;
    return false;
}

void frmSprPreview::removeUrbanLandTotalRow() {
    // The Total row belongs to the asset form that added it for this preview:
    // never load that form, nor touch one loaded later or another grid.
    ui::Form* assetForm = host().loaded("frmImmovable");
    if (assetForm == nullptr || !previewedGridAlive()) return;
    auto* grid = dynamic_cast<ui::Grid*>(assetForm->findControl(shell::UrbanLandGrid));
    if (grid == nullptr || grid != SpreadPreview.hWndSpread()) return;
    if (const int r = shell::sheetTotalRow(*grid); r != 0) grid->deleteRows(r, 1);
}

void frmSprPreview::letGoOfTheGrid() {
    // Every way of closing runs the same clean-up, once per preview.
    if (SpreadPreview.hWndSpread() == nullptr) return;
    if (app_.handOver.PreviewGridName == shell::UrbanLandGrid) removeUrbanLandTotalRow();
    app_.handOver.PreviewGridName.clear();
    // The preview's bottom margin must not cut a later print of the grid,
    // whose print sets none of its own.
    if (previewedGridAlive()) SpreadPreview.hWndSpread()->printMarginBottom = 0;
    SpreadPreview.setHWndSpread(nullptr);
}

void frmSprPreview::cmdClose_Click() {
    letGoOfTheGrid();
    // The window stays for the next preview: building it again would cost
    // more than drawing the page it shows.
    hide();
}

void frmSprPreview::Form_Unload(int& /*cancel*/) { letGoOfTheGrid(); }

void frmSprPreview::Form_KeyDown(int& keyCode, int shift) {
    if (shift != CtrlAlt) return;
    if (keyCode == KeyC) startCalculator(false);
    if (keyCode == KeyT) startCalculator(true);
}

void frmSprPreview::startCalculator(bool levoraCalc) {
    try {
        auto& launcher = app_.launcher();
        if (levoraCalc) {
            if (launcher.activateWindowByTitle("Levora Calc")) return;
            const std::string folder = shell::ReadRegValue(
                app_.registry(), registry::Hive::CurrentUser, shell::SharedKey, "LVCalc Path");
            launcher.start({folder + "/Levora Calc.exe", {}, process::WindowState::Normal})
                .raiseIfFailed();
            return;
        }
        // Another program's window cannot be restored from here, so no
        // keystrokes follow the start.
        if (launcher.activateWindowByTitle("Calculator")) return;
        const auto calculator = process::systemCalculator();
        launcher
            .start({calculator ? *calculator : std::filesystem::path("CALC.EXE"),
                    {},
                    process::WindowState::Normal})
            .raiseIfFailed();
    } catch (const RuntimeError& e) {
        app_.reportError("frmSprPreview - Form_KeyDown", e);
    }
}

void previewSheet(shell::App& app, ui::Grid& grid) {
    auto& preview = app.form<frmSprPreview>("frmSprPreview");
    preview.SpreadPreview.setHWndSpread(&grid);
    preview.show();
}

}  // namespace levora::output
