/*
 * Sets up the asset form for one schedule line through its named controls, and gives the schedules
 * shared routines for their type list and stored rows. The visibility of cmdBusinessAsset is the
 * only record of the form's mode: openAssetFormFor hides the button, and assetFormInScheduleMode
 * reads it to decide whether a loaded form may be kept or closed. For a save, replaceStoredRows
 * opens the transaction and hands its rows to the caller's function, which adds lines through
 * insertLine before they are stored and committed.
 */
#include "assets/ScheduleSupport.h"

#include <algorithm>
#include <array>
#include <optional>

#include "assets/frmImmovable.h"
#include "platform/basic/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "shell/modules/LevoraMod.h"

namespace levora::assets {
namespace {

struct TabChoice {
    int tab;
    std::string_view title;  // the tab caption before " - Business Asset"
    bool typeInCaption;      // the type follows in brackets
    bool fullSetUp;          // tab width and house frame, not only the strip
};

// These spellings must match those in scheduleAssetTypes exactly, case included; a type that
// differs finds no tab.
constexpr std::array HouseTypes{"Building", "Residential House", "Others"};
constexpr std::array MovableTypes{"Car",  "AirCraft", "Yachts",
                                  "Gold", "Silver",   "Furnitures with precious metal"};

// The type and, for jewellery, the mode and edition pick the tab. "Gold" gives tab 2 and, for a
// business, the caption "Movable Property - Business Asset (Gold)"; "Jewellery" in Deemed mode
// gives nothing.
std::optional<TabChoice> tabFor(const shell::App& app, ScheduleMode mode, std::string_view type) {
    for (auto t : HouseTypes)
        if (type == t) return TabChoice{0, "Immovable Property", true, true};
    if (type == "Urban Land") return TabChoice{1, "Urban Land", true, true};
    for (auto t : MovableTypes)
        if (type == t) return TabChoice{2, "Movable Property", true, true};
    if (type == "Interest in Firm or AOP")
        return TabChoice{3, "Interest in Firm or AOP", false, true};
    // Only a business of the current edition can hold jewellery here.
    if (type == "Jewellery" && mode == ScheduleMode::Business &&
        app.edition() == shell::Edition::Current)
        return TabChoice{4, "Jewellery", false, false};
    return std::nullopt;
}

constexpr double NarrowerFrame = 200;

}  // namespace

bool openAssetFormFor(shell::App& app, ScheduleMode mode, const std::string& assetType, int row) {
    // A normal-mode instance holds the assessee's own assets: working on it
    // for a schedule would store them under the schedule's asset kind.
    if (ui::Form* loaded = app.forms().loaded("frmImmovable");
        loaded != nullptr && !assetFormInScheduleMode(*loaded))
        loaded->unload();

    ui::Form& form = app.form("frmImmovable");
    if (auto* assetForm = dynamic_cast<frmImmovable*>(&form)) assetForm->setScheduleRow(row);
    auto& businessButton = form.control<ui::Control>("cmdBusinessAsset");
    const auto choice = tabFor(app, mode, assetType);
    if (!choice) {
        // Hidden even with no tab to show, so that closeScheduleAssetForm still recognises the
        // form as a schedule's and unloads it.
        businessButton.setVisible(false);
        return false;
    }
    auto& tabs = form.control<ui::TabControl>("SSTabAsset");
    // A form kept from an earlier line may have this tab hidden, so it is shown again before it is
    // selected and the others are hidden.
    tabs.setTabVisible(choice->tab, true);
    tabs.setTab(choice->tab);
    std::string caption(choice->title);
    caption += mode == ScheduleMode::Business ? " - Business Asset" : " - Deemed Asset";
    if (choice->typeInCaption) caption += " (" + assetType + ")";
    tabs.setTabCaption(choice->tab, caption);
    for (int t = 0; t < tabs.tabs(); ++t)
        if (t != choice->tab) tabs.setTabVisible(t, false);
    if (choice->fullSetUp) {
        auto& houseFrame = form.control<ui::Control>("FrameImmovable");
        // Never below zero: a tab width of 150 gives 0, not -50.
        houseFrame.setWidth(std::max(0.0, tabs.width() - NarrowerFrame));
    }
    form.control<ui::Control>("frWTDetails").setVisible(false);
    form.show();
    // Without this mark the next call would take the form for a normal-mode one and unload it.
    businessButton.setVisible(false);
    return true;
}

bool assetFormInScheduleMode(const ui::Form& assetForm) {
    return !assetForm.control<ui::Control>("cmdBusinessAsset").visible();
}

void closeScheduleAssetForm(shell::App& app) {
    if (ui::Form* loaded = app.forms().loaded("frmImmovable");
        loaded != nullptr && assetFormInScheduleMode(*loaded))
        loaded->unload();
}

ui::Form& startForm(shell::App& app) { return app.form("frmWealthMain"); }

void prepareSheet(shell::App& app, ui::Grid& grid) {
    ui::Form& start = startForm(app);
    shell::prepareSheetPrint(grid, start.control<ui::TextBox>("txtAssesseeName").text(),
                             start.control<ui::ComboBox>("cboFY").text());
}

// Jewellery goes in before the last two types, so "Residential House" has index 9 without it and
// 10 with it; a position alone does not identify a type.
std::vector<std::string> scheduleAssetTypes(bool withJewellery) {
    std::vector<std::string> types{"Building",
                                   "Urban Land",
                                   "Car",
                                   "AirCraft",
                                   "Yachts",
                                   "Gold",
                                   "Silver",
                                   "Furnitures with precious metal",
                                   "Interest in Firm or AOP"};
    if (withJewellery) types.emplace_back("Jewellery");
    types.emplace_back("Residential House");
    types.emplace_back("Others");
    return types;
}

// A RuntimeError thrown by insertRows also ends in false; other exceptions pass through to the
// caller.
bool replaceStoredRows(shell::App& app, std::string_view context, std::string_view table,
                       const std::function<void(shell::StoredRows&)>& insertRows) {
    try {
        db::Transaction transaction(app.db.WTaxConn);
        shell::StoredRows rows(app.db.WTaxConn, table, " Where AssesseeNo = ? And FY = ?",
                               {app.run.CurrentAssesseeNo, app.run.CurrentAY.text()});
        insertRows(rows);
        rows.store();
        transaction.commit();
        return true;
    } catch (const RuntimeError& e) {
        // Unwinding has already destroyed the rows and the uncommitted transaction when the error
        // is reported.
        app.reportError(context, e);
        return false;
    }
}

// The key uses the same two values that replaceStoredRows selects by, so a later save for that
// assessee and year replaces this line too.
void insertLine(shell::StoredRows& rows, shell::App& app, const shell::StoredFields& fields) {
    shell::StoredFields line{{"AssesseeNo", app.run.CurrentAssesseeNo},
                             {"FY", app.run.CurrentAY.text()}};
    line.insert(line.end(), fields.begin(), fields.end());
    rows.add(line);
}

double cellAmount(const ui::Grid& grid, int col, int row) {
    return basic::val(grid.value(col, row));
}

}  // namespace levora::assets
