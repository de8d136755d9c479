#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/frmImmovable.h"
#include "dbupdate/steps/StepEngine.h"
#include "output/OutputForms.h"
#include "platform/basic/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "shell/App.h"
#include "shell/modules/Errors.h"
#include "testing/FakeLauncher.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempInstallation.h"

namespace levora::assets::test {

// Scripted dialogs that also take the error boxes of failing procedures,
// so a test can tell which failures were shown.
class AssetDialogs : public testing::ScriptedDialogs {
  public:
    ui::MsgResult showMessage(const ui::MessageBoxRequest& request) override {
        if (request.title == shell::ErrorBoxTitle) {
            errorBoxes.push_back(request.text);
            return ui::MsgResult::OK;
        }
        return ScriptedDialogs::showMessage(request);
    }
    std::vector<std::string> errorBoxes;
};

// What the asset form needs of the start form.
class StartFormStandIn : public ui::Form {
  public:
    explicit StartFormStandIn(ui::FormHost& host) : ui::Form(host, "frmWealthMain") {
        txtAssesseeName.setText("Asha Rao");
        cboFY.addItem("2014-2015");
        cboFY.setListIndex(0);
    }
    ui::TextBox txtAssetsSec2ea{*this, "txtAssetsSec2ea"};
    ui::TextBox txtAssesseeName{*this, "txtAssesseeName"};
    ui::ComboBox cboFY{*this, "cboFY", ui::ComboStyle::DropDownList};
};

// A schedule whose grid line takes the asset form's value; counts the change
// handling the hand-back runs.
class ScheduleStandIn : public ui::Form {
  public:
    ScheduleStandIn(ui::FormHost& host, std::string name, std::string gridName)
        : ui::Form(host, std::move(name)), grid(*this, std::move(gridName), 8, 13) {
        grid.setColumnType(5, ui::CellType::number(0, -99999999, 9999999999));
        grid.setColumnType(6, ui::CellType::number(0, -99999999, 9999999999));
        grid.onChange = [this](int col, int row) { changes.emplace_back(col, row); };
    }
    ui::Grid grid;
    std::vector<std::pair<int, int>> changes;
};

// A fresh installation on the updated layout with the asset form registered
// for one edition, assessee 7 and year "2014-2015".
class AssetFormFixture {
  public:
    explicit AssetFormFixture(shell::Edition edition)
        : app(edition,
              {installation.registry(), dialogs, clock, launcher, installation.programFolder()}) {
        app.db.WTaxConn = installation.open("LVWTax.mdb");
        for (const auto& step : dbupdate::wealthTaxSteps())
            dbupdate::runStep(step, &app.db.WTaxConn);
        app.run.CurrentAssesseeNo = 7;
        app.run.CurrentAY = shell::TaxYear("2014-2015", shell::Edition::Current);
        app.registerForm<frmImmovable>("frmImmovable");
        output::registerOutputForms(app);
        // The program prints a sheet on the front end's printer; these tests print nowhere.
        app.hooks.printGridSheet = [](ui::Grid&) {};
        app.forms().registerForm("frmWealthMain", [](ui::FormHost& host) {
            return std::make_unique<StartFormStandIn>(host);
        });
        app.forms().registerForm("frmBusinessAssets", [](ui::FormHost& host) {
            return std::make_unique<ScheduleStandIn>(host, "frmBusinessAssets",
                                                     "sprAssetOfBusiness");
        });
        app.forms().registerForm("frmDeemedAsset", [](ui::FormHost& host) {
            return std::make_unique<ScheduleStandIn>(host, "frmDeemedAsset", "sprDeemedAsset");
        });
    }

    frmImmovable& form() { return app.form<frmImmovable>("frmImmovable"); }
    bool formLoaded() { return app.forms().isLoaded("frmImmovable"); }
    // Unloads the form (as its OK does) and loads it afresh from the tables.
    frmImmovable& reopen() {
        if (ui::Form* f = app.forms().loaded("frmImmovable")) f->unload();
        app.forms().doEvents();
        return form();
    }
    StartFormStandIn& startForm() { return app.form<StartFormStandIn>("frmWealthMain"); }

    // Rows of a query, each as its fields' texts joined with "|".
    std::vector<std::string> rows(const std::string& sql) {
        return testing::rowTexts(app.db.WTaxConn, sql);
    }
    void execute(const std::string& sql) { app.db.WTaxConn.execute(sql); }

    testing::TempInstallation installation;
    AssetDialogs dialogs;
    basic::ManualClock clock;
    testing::FakeLauncher launcher;
    shell::App app;
};

// Types a value into a cell as a person does.
inline void type(ui::Grid& grid, int col, int row, const std::string& text) {
    ASSERT_TRUE(grid.userEdit(col, row, text))
        << grid.name() << " (" << col << "," << row << ") refused " << text;
}

}  // namespace levora::assets::test
