/*
 * Registers four asset forms with the App by name and sets two of its hooks, one to show the asset
 * computation form and one to work out the stored schedule totals. Both hooks capture the App by
 * reference, so it must outlive them.
 */
#include "assets/AssetForms.h"

#include "assets/StoredTotals.h"
#include "assets/frmAssetExempt.h"
#include "assets/frmBusinessAssets.h"
#include "assets/frmDeemedAsset.h"
#include "assets/frmImmovable.h"

namespace levora::assets {

void registerAssetForms(shell::App& app) {
    app.registerForm<frmImmovable>(frmImmovable::FormName);
    app.registerForm<frmBusinessAssets>("frmBusinessAssets");
    app.registerForm<frmDeemedAsset>("frmDeemedAsset");
    app.registerForm<frmAssetExempt>("frmAssetExempt");
    app.hooks.showAssetFormNormal = [&app](ui::Form* owner) { showAssetFormNormal(app, owner); };
    app.hooks.storedScheduleTotals = [&app] { return storedScheduleTotals(app); };
}

ui::Form& showAssetFormNormal(shell::App& app, ui::Form* owner) {
    // The cast gives null when nothing is loaded, and a form of kind 0 stays loaded.
    if (auto* loaded = dynamic_cast<frmImmovable*>(app.forms().loaded(frmImmovable::FormName));
        loaded != nullptr && loaded->loadedAssetKind() != 0)
        loaded->unload();
    ui::Form& form = app.form(frmImmovable::FormName);
    form.show(ui::ShowMode::Modeless, owner);
    return form;
}

}  // namespace levora::assets
