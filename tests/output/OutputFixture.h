#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/basic/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/App.h"
#include "testing/FakeLauncher.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempInstallation.h"

namespace levora::testing {

// Stands in for the start form: its year list and the computation boxes that
// the statement of wealth tax prints.
class StatementStartForm : public ui::Form {
  public:
    static const std::vector<std::string>& boxNames();
    explicit StatementStartForm(shell::App& app);
    ui::ComboBox cboFY{*this, "cboFY", ui::ComboStyle::DropDownList};
    std::vector<std::unique_ptr<ui::TextBox>> boxes;
};

// What a print through the App's printer hook received.
struct PrintJob {
    std::vector<report::Page> pages;
    ui::PrintSettings settings;
    std::string name;
};

// One App over a temporary installation with the report layouts in its
// program folder, the forms and assessee databases open, and the output
// windows registered: assessee 7, year "2014-2015", today 2 March 2015.
class OutputFixture {
  public:
    static constexpr std::int32_t Assessee = 7;
    static constexpr const char* Year = "2014-2015";

    explicit OutputFixture(shell::Edition edition = shell::Edition::Current);
    virtual ~OutputFixture() = default;

    // An AssesseeInfo row for the fixture's assessee; columns not named stay Null.
    void addAssessee(const std::vector<std::pair<std::string, db::Value>>& columns);
    // A challan row of the fixture's assessee; returns its ChallanID.
    std::int32_t addChallan(const std::vector<std::pair<std::string, db::Value>>& columns);
    // Every challan row of the fixture's assessee, the named columns as text.
    std::vector<std::vector<std::string>> challans(const std::vector<std::string>& columns);
    // Every text on the pages, in drawing order.
    static std::vector<std::string> texts(const std::vector<report::Page>& pages);
    std::string errorLog() const;
    // Expects the standard error box of a description.
    void expectErrorBox(const std::string& text);

    TempInstallation installation;
    ScriptedDialogs dialogs;
    basic::ManualClock clock{
        std::chrono::local_days{std::chrono::year{2015} / std::chrono::month{3} / 2}};
    FakeLauncher launcher;
    shell::App app;
    std::vector<PrintJob> printed;
};

}  // namespace levora::testing
