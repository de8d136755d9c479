#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formba/screen/frmFormBA.h"
#include "platform/basic/Clock.h"
#include "platform/db/Value.h"
#include "shell/App.h"
#include "shell/frmWealthMain.h"
#include "testing/FakeLauncher.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempInstallation.h"

namespace levora::formba::test {

// Brings an installation's wealth-tax and assessee databases to the layout the
// current programs expect, by the update utility's own steps.
void updateToCurrentLayout(testing::TempInstallation& install);

// Scripted dialogs that keep the error boxes, so a test can tell which
// failures were shown.
class FormBADialogs : public testing::ScriptedDialogs {
  public:
    ui::MsgResult showMessage(const ui::MessageBoxRequest& request) override;
    std::vector<std::string> errorBoxes;
};

using Row = std::vector<std::pair<std::string_view, db::Value>>;

// A wealth-tax program over an updated temporary installation, started for
// assessee 1234 and its year, with the return window registered. The clock
// stands at 1 August 2014.
class FormBATest : public ::testing::Test {
  public:
    static constexpr int Assessee = 1234;

    FormBATest();

    levora::testing::TempInstallation install;
    FormBADialogs dialogs;
    basic::ManualClock clock{std::chrono::local_days{std::chrono::year{2014} / 8 / 1} +
                             std::chrono::hours{10}};
    levora::testing::FakeLauncher launcher;
    std::unique_ptr<shell::App> app;

    // Starts the program and presses the start form's return button.
    frmFormBA& open(shell::Edition edition = shell::Edition::Current);
    shell::frmWealthMain& startForm();
    // Adds one row to a table of a database file.
    void insert(std::string_view file, std::string_view table, const Row& row);
    // A row keyed to the assessee and year of the run.
    Row keyed(Row row, std::string_view year = "2014-2015") const;
    std::string errorLog() const;
};

// Types a keystroke into a control as a person would.
void press(ui::Control& control, int keyCode, int shift = 0, int keyAscii = 0);

}  // namespace levora::formba::test
