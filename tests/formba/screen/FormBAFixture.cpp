/*
 * Gives the form tests a running program over a temporary installation. The constructor updates
 * the two databases, open() then wires a new App to the installation and the fakes and clicks
 * through the start form, and the helpers write rows and read the error log straight from the
 * installation's files. app is empty until open() or the test itself sets it, so startForm() must
 * come after that.
 */
#include "tests/formba/screen/FormBAFixture.h"

#include <fstream>
#include <iterator>

#include "dbupdate/steps/StepEngine.h"
#include "shell/frmITMDIParent.h"
#include "shell/modules/Errors.h"

namespace levora::formba::test {

// An error box is told apart by its title alone. It is answered OK here and does not reach the
// scripted dialogs, so a test has to look in errorBoxes to notice it.
ui::MsgResult FormBADialogs::showMessage(const ui::MessageBoxRequest& request) {
    if (request.title == shell::ErrorBoxTitle) {
        errorBoxes.push_back(request.text);
        return ui::MsgResult::OK;
    }
    return ScriptedDialogs::showMessage(request);
}

void updateToCurrentLayout(testing::TempInstallation& install) {
    db::Connection wtax = install.open("LVWTax.mdb");
    for (const auto& step : dbupdate::wealthTaxSteps()) dbupdate::runStep(step, &wtax);
    db::Connection assessee = install.open("Assessee.mdb");
    for (const auto& step : dbupdate::assesseeDatabaseSteps()) dbupdate::runStep(step, &assessee);
}

FormBATest::FormBATest() { updateToCurrentLayout(install); }

frmFormBA& FormBATest::open(shell::Edition edition) {
    // A second call replaces the App, so form references from an earlier open() must not be used
    // afterwards.
    app = std::make_unique<shell::App>(
        edition,
        shell::AppServices{install.registry(), dialogs, clock, launcher, install.programFolder()});
    // The year follows the edition, while keyed() defaults to 2014-2015; rows for a legacy run
    // need "2013-2014" passed explicitly.
    app->setCommandLine(edition == shell::Edition::Legacy ? "2013-2014 1234 Individual X 0"
                                                          : "2014-2015 1234 Individual X 0");
    app->computerNameSource = [] { return std::string("ACCTS-PC"); };
    shell::registerShellForms(*app);
    registerFormBAForms(*app);
    startForm().cmdformBA_Click();
    return app->form<frmFormBA>(FormBAFormName);
}

shell::frmWealthMain& FormBATest::startForm() {
    return app->form<shell::frmWealthMain>(shell::WealthMainFormName);
}

void FormBATest::insert(std::string_view file, std::string_view table, const Row& row) {
    std::string columns;
    std::string marks;
    db::Params params;
    for (const auto& [column, value] : row) {
        // Names, marks and params grow in step, so two pairs give two names, "?, ?" and two values
        // in the same order.
        columns += (columns.empty() ? "" : ", ") + std::string(column);
        marks += marks.empty() ? "?" : ", ?";
        params.push_back(value);
    }
    db::Connection c = install.open(file);
    c.execute("INSERT INTO [" + std::string(table) + "] (" + columns + ") VALUES (" + marks + ")",
              params);
}

Row FormBATest::keyed(Row row, std::string_view year) const {
    row.insert(row.begin(), {{"AssesseeNo", Assessee}, {"FY", std::string(year)}});
    return row;
}

std::string FormBATest::errorLog() const {
    // A missing log reads as an empty string, the same as an empty one.
    std::ifstream in(install.programFolder() / "ErrorLog.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void press(ui::Control& control, int keyCode, int shift, int keyAscii) {
    // KeyStroke takes the character before the shift state, the reverse of this function's own
    // parameter order.
    control.typeKey(ui::KeyStroke{keyCode, keyAscii, shift});
}

}  // namespace levora::formba::test
