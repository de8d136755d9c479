/*
 * Sets up the app that the output tests run against and gives them short ways to add and read
 * rows. The constructor fills a temporary installation with report layouts, opens three databases,
 * sets the assessee and year, and registers the forms; tests can then open forms by name. Rows are
 * written and read through the app's own connections, so tests and windows work on the same data.
 * Prints go to a list instead of a printer until a test replaces the hook.
 */
#include "tests/output/OutputFixture.h"

#include <fstream>
#include <sstream>
#include <variant>

#include "output/OutputForms.h"

namespace levora::testing {

// Built once, on the first call, and kept until the program ends, so the reference stays valid.
// The order matters: the boxes are created in it and tests address them by index.
const std::vector<std::string>& StatementStartForm::boxNames() {
    static const std::vector<std::string> names = {"txtAssetsSec2ea",
                                                   "txtDeemedAssets",
                                                   "txtTotalAssets",
                                                   "txtExemptedAssets",
                                                   "txtAssetsChargeableToWTax",
                                                   "txtLessDebt",
                                                   "txtNetWealth",
                                                   "txtNetWealthRoundedOff",
                                                   "txtTaxableWealth",
                                                   "txtZizaraZezLiability",
                                                   "txtInterest",
                                                   "txtTaxIntPayable",
                                                   "txtPrepaidTax",
                                                   "txtBalanceTaxIntPayable",
                                                   "txtTaxRefund"};
    return names;
}

StatementStartForm::StatementStartForm(shell::App& app) : ui::Form(app.forms(), "frmWealthMain") {
    // The year list takes its one entry from the running year, so CurrentAY must be set before
    // this form is created; the fixture's constructor does that.
    cboFY.addItem(app.run.CurrentAY.text());
    cboFY.setListIndex(0);
    // Each box is held by pointer, so it keeps its address while the vector grows.
    for (const auto& name : boxNames()) boxes.push_back(std::make_unique<ui::TextBox>(*this, name));
}

// The app is built from the installation, dialogs, clock and launcher, so these must stay declared
// before it in the class. The databases and run values follow in the body, before any form is
// opened.
OutputFixture::OutputFixture(shell::Edition edition)
    : app(edition,
          {installation.registry(), dialogs, clock, launcher, installation.programFolder()}) {
    const auto layouts = installation.programFolder() / "Report";
    std::filesystem::create_directories(layouts);
    // Only .rpt files are copied. copy_file refuses to overwrite, which suits the new, empty
    // folder.
    for (const auto& entry : std::filesystem::directory_iterator(LEVORA_REPORT_LAYOUTS))
        if (entry.path().extension() == ".rpt")
            std::filesystem::copy_file(entry.path(), layouts / entry.path().filename());
    app.db.FormsConn.open(installation.databaseFile("LVForms.mdb"));
    app.db.AssesseeConn.open(installation.databaseFile("Assessee.mdb"));
    app.db.ITConn.open(installation.databaseFile("LVIT.mdb"));
    // Appending an empty path adds a trailing separator, so a file name can be joined on directly.
    app.db.DBPath = installation.databaseFolder() / "";
    app.run.CurrentAssesseeNo = Assessee;
    app.run.CurrentAY = shell::TaxYear(std::string(Year), shell::Edition::Current);
    app.passwords = {"Sh4red!pw", "Ass3ssee!pw"};
    output::registerOutputForms(app);
    app.registerForm<StatementStartForm>("frmWealthMain");
    app.hooks.printReportPages = [this](const std::vector<report::Page>& pages,
                                        const ui::PrintSettings& settings,
                                        const std::string& name) {
        printed.push_back({pages, settings, name});
    };
}

// Names and "?" marks grow together with the values, starting from AssesseeNo. One column PAN
// gives "(AssesseeNo, PAN) VALUES (?, ?)" with 7 first. Column names go into the SQL as they are;
// values are bound.
void OutputFixture::addAssessee(const std::vector<std::pair<std::string, db::Value>>& columns) {
    std::string names = "AssesseeNo";
    std::string marks = "?";
    db::Params values{Assessee};
    for (const auto& [name, value] : columns) {
        names += ", " + name;
        marks += ", ?";
        values.push_back(value);
    }
    app.db.AssesseeConn.execute("INSERT INTO AssesseeInfo (" + names + ") VALUES (" + marks + ")",
                                values);
}

std::int32_t OutputFixture::addChallan(
    const std::vector<std::pair<std::string, db::Value>>& columns) {
    db::Recordset rs;
    rs.open("SELECT * FROM Challan WHERE ChallanID = 0", app.db.FormsConn, db::CursorType::Dynamic,
            db::LockType::Optimistic);
    rs.addNew();
    // The id is taken from the new row before update() stores it.
    const auto id = static_cast<std::int32_t>(rs["ChallanID"].integerOr(0));
    rs.setField("AssesseeNo", Assessee);
    rs.setField("ChallanNo", "ITNS282");
    // The caller's columns are set last, so they can replace the defaults above.
    for (const auto& [name, value] : columns) rs.setField(name, value);
    rs.update();
    return id;
}

std::vector<std::vector<std::string>> OutputFixture::challans(
    const std::vector<std::string>& columns) {
    db::Recordset rs;
    rs.open("SELECT * FROM Challan WHERE AssesseeNo = ? ORDER BY ChallanID", app.db.FormsConn,
            db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Assessee});
    std::vector<std::vector<std::string>> out;
    for (; !rs.eof(); rs.moveNext()) {
        std::vector<std::string> row;
        // A Null reads as "<Null>", which keeps it apart from an empty text.
        for (const auto& c : columns) row.push_back(rs[c].textOr("<Null>"));
        out.push_back(std::move(row));
    }
    return out;
}

std::vector<std::string> OutputFixture::texts(const std::vector<report::Page>& pages) {
    std::vector<std::string> out;
    for (const auto& page : pages)
        for (const auto& p : page.primitives)
            if (const auto* t = std::get_if<report::TextPrimitive>(&p)) out.push_back(t->text);
    return out;
}

// A log that was never written gives an empty string, so a test can search the result without
// checking for the file.
std::string OutputFixture::errorLog() const {
    std::ifstream in(installation.programFolder() / "ErrorLog.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Has to be called before the step that fails, since the box is answered as it is shown.
void OutputFixture::expectErrorBox(const std::string& text) {
    dialogs.expectBox({.text = text,
                       .buttons = ui::MsgButtons::OK,
                       .icon = ui::MsgIcon::Exclamation,
                       .title = "Levora Wealth Tax - Error",
                       .answer = ui::MsgResult::OK});
}

}  // namespace levora::testing
