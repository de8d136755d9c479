#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/basic/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "shell/App.h"
#include "testing/FakeLauncher.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempInstallation.h"

namespace levora::testing {

// Stands in for the start form: the boxes the schedules hand their totals
// to and the texts of the sheet header.
class StartFormStub : public ui::Form {
  public:
    explicit StartFormStub(shell::App& app) : ui::Form(app.forms(), "frmWealthMain") {
        cboFY.addItem("2014-2015");
        cboFY.setListIndex(0);
        txtAssesseeName.setText("Meera Rao");
    }
    ui::TextBox txtAssesseeName{*this, "txtAssesseeName"};
    ui::ComboBox cboFY{*this, "cboFY"};
    ui::TextBox txtDeemedAssets{*this, "txtDeemedAssets"};
    ui::TextBox txtExemptedAssets{*this, "txtExemptedAssets"};
};

// Stands in for the asset computation form: the controls a schedule sets up
// by name, the mode it was loaded in, and its OK hand-back into the calling
// schedule's grid as the asset form does it.
class AssetFormStub : public ui::Form {
  public:
    explicit AssetFormStub(shell::App& app)
        : ui::Form(app.forms(), "frmImmovable"),
          SSTabAsset(*this, "SSTabAsset", app.edition() == shell::Edition::Legacy ? 4 : 5),
          app_(app) {
        SSTabAsset.setWidth(12900);
        FrameImmovable.setContainer(&SSTabAsset, 0);
    }
    void Form_Load() override {
        loadedBusiness = app_.handOver.FromBusinessAssets;
        loadedDeemed = app_.handOver.FromDeemedAssets;
    }
    // Writes a value into the active row of the schedule that opened the form.
    void handBack(const std::string& scheduleForm, const std::string& grid, int col,
                  const std::string& value) {
        ui::Form& schedule = app_.form(scheduleForm);
        schedule.show();
        auto& g = schedule.control<ui::Grid>(grid);
        g.setRow(g.activeRow());
        g.setCol(col);
        g.setValue(col, g.activeRow(), value);
        unload();
    }

    ui::TabControl SSTabAsset;
    ui::Frame FrameImmovable{*this, "FrameImmovable"};
    ui::Frame frWTDetails{*this, "frWTDetails"};
    ui::Button cmdBusinessAsset{*this, "cmdBusinessAsset"};
    ui::TextBox txtNetBusinessAssets{*this, "txtNetBusinessAssets"};
    ui::Grid sprUrbanLand{*this, "sprUrbanLand", 13, 12};
    bool loadedBusiness = false;
    bool loadedDeemed = false;

  private:
    shell::App& app_;
};

// Picks a list cell's entry by its text, as a person would.
void pickEntry(ui::Grid& grid, int col, int row, const std::string& entry);

// Test names of the two editions.
std::string editionName(const ::testing::TestParamInfo<shell::Edition>& info);

// One App over a temporary installation whose wealth-tax database has the
// updated layout, for assessee 7 and the year "2014-2015".
class ScheduleFixture {
  public:
    static constexpr std::int32_t Assessee = 7;
    static constexpr const char* Year = "2014-2015";

    explicit ScheduleFixture(shell::Edition edition);
    virtual ~ScheduleFixture() = default;

    // Registers the stand-ins for the start form and the asset form.
    void registerStubs();
    // Every row of a table for the fixture's key, as text, in stored order.
    std::vector<std::vector<std::string>> rows(const std::string& table,
                                               const std::vector<std::string>& columns);
    // Makes every insert into a table fail, as a full or broken database would.
    void refuseInserts(const std::string& table);
    // Expects the error box of a refused insert.
    void expectRefusedSave();
    std::string errorLog() const;

    TempInstallation installation;
    ScriptedDialogs dialogs;
    basic::ManualClock clock{
        std::chrono::local_days{std::chrono::year{2015} / std::chrono::month{3} / 2}};
    FakeLauncher launcher;
    shell::App app;
};

}  // namespace levora::testing
