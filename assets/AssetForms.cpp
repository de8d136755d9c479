#include "assets/AssetForms.h"

#include "assets/frmAssetExempt.h"
#include "assets/frmBusinessAssets.h"
#include "assets/frmDeemedAsset.h"
#include "assets/frmImmovable.h"
#include "platform/basic/Conversions.h"

namespace levora::assets {

void registerAssetForms(shell::App& app) {
    app.registerForm<frmImmovable>(frmImmovable::FormName);
    app.registerForm<frmBusinessAssets>("frmBusinessAssets");
    app.registerForm<frmDeemedAsset>("frmDeemedAsset");
    app.registerForm<frmAssetExempt>("frmAssetExempt");
    app.hooks.showAssetFormNormal = [&app](ui::Form* owner) { showAssetFormNormal(app, owner); };
    app.hooks.storedScheduleTotals = [&app] { return storedScheduleTotals(app); };
}

namespace {

// Loads a schedule's form out of sight, reads the total its OK would hand
// over, and lets it go; a form already open is left alone.
template <class Schedule, class Total>
void addTotal(shell::App& app, std::string_view formName, shell::ScheduleTotal entry, Total total,
              std::vector<shell::ScheduleTotal>& totals) {
    if (app.forms().isLoaded(formName)) return;
    auto& form = app.form<Schedule>(std::string(formName));
    entry.amount = total(form);
    totals.push_back(entry);
    app.forms().unload(form);
}

}  // namespace

std::vector<shell::ScheduleTotal> storedScheduleTotals(shell::App& app) {
    // The asset form works out the assessee's own assets in its normal mode.
    struct Modes {
        shell::HandOver& handOver;
        bool business = handOver.FromBusinessAssets;
        bool deemed = handOver.FromDeemedAssets;
        ~Modes() {
            handOver.FromBusinessAssets = business;
            handOver.FromDeemedAssets = deemed;
        }
    } modes{app.handOver};
    app.handOver.FromBusinessAssets = false;
    app.handOver.FromDeemedAssets = false;
    std::vector<shell::ScheduleTotal> totals;
    addTotal<frmImmovable>(
        app, frmImmovable::FormName, {"txtAssetsSec2ea", "Assets [Sec.2(ea)]", 0},
        [](const frmImmovable& f) { return basic::val(f.txtTotalNetAmount.text()); }, totals);
    addTotal<frmDeemedAsset>(
        app, "frmDeemedAsset", {"txtDeemedAssets", "Deemed Assets [Sec.4]", 0},
        [](const frmDeemedAsset& f) { return f.netTotal(); }, totals);
    addTotal<frmAssetExempt>(
        app, "frmAssetExempt", {"txtExemptedAssets", "Exempted Assets (Sec. 5)", 0},
        [](const frmAssetExempt& f) { return basic::val(f.txtTotalAssetExempt.text()); }, totals);
    return totals;
}

ui::Form& showAssetFormNormal(shell::App& app, ui::Form* owner) {
    if (auto* loaded = dynamic_cast<frmImmovable*>(app.forms().loaded(frmImmovable::FormName));
        loaded != nullptr && loaded->loadedAssetKind() != 0)
        loaded->unload();
    ui::Form& form = app.form(frmImmovable::FormName);
    form.show(ui::ShowMode::Modeless, owner);
    return form;
}

}  // namespace levora::assets
