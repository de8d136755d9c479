/*
 * Builds the world the schedule tests run in and lets them look behind it. The constructor opens
 * the wealth-tax database, brings its layout up to date and then fixes the assessee and year, the
 * same key that rows() later selects by. For a save that must fail, refuseInserts plants a trigger
 * and expectRefusedSave scripts the matching error box; both have to come before the save.
 */
#include "tests/assets/ScheduleFixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "dbupdate/steps/StepEngine.h"

namespace levora::testing {

void pickEntry(ui::Grid& grid, int col, int row, const std::string& entry) {
    const auto& items = grid.cellType(col, row).items;
    const auto it = std::find(items.begin(), items.end(), entry);
    // ASSERT_NE leaves only this helper, so the caller carries on after a missing entry. It keeps
    // the end iterator from becoming an index.
    ASSERT_NE(it, items.end()) << entry;
    EXPECT_TRUE(grid.userPick(col, row, static_cast<int>(it - items.begin()))) << entry;
}

std::string editionName(const ::testing::TestParamInfo<shell::Edition>& info) {
    return info.param == shell::Edition::Current ? "Current" : "Legacy";
}

ScheduleFixture::ScheduleFixture(shell::Edition edition)
    : app(edition,
          {installation.registry(), dialogs, clock, launcher, installation.programFolder()}) {
    app.db.WTaxConn.open(installation.databaseFile("LVWTax.mdb"));
    // The steps run in list order on the open connection, so the open must come first.
    for (const auto& step : dbupdate::wealthTaxSteps()) dbupdate::runStep(step, &app.db.WTaxConn);
    app.run.CurrentAssesseeNo = Assessee;
    app.run.CurrentAY = shell::TaxYear(std::string(Year), shell::Edition::Current);
}

void ScheduleFixture::registerStubs() {
    app.registerForm<StartFormStub>("frmWealthMain");
    app.registerForm<AssetFormStub>("frmImmovable");
}

std::vector<std::vector<std::string>> ScheduleFixture::rows(
    const std::string& table, const std::vector<std::string>& columns) {
    db::Recordset rs;
    rs.open("Select * From " + table + " Where AssesseeNo = ? And FY = ?", app.db.WTaxConn,
            db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Assessee, std::string(Year)});
    std::vector<std::vector<std::string>> out;
    for (; !rs.eof(); rs.moveNext()) {
        std::vector<std::string> row;
        // A Null reads as "<Null>", which keeps it apart from a stored empty text.
        for (const auto& c : columns) row.push_back(rs[c].textOr("<Null>"));
        out.push_back(std::move(row));
    }
    return out;
}

void ScheduleFixture::refuseInserts(const std::string& table) {
    app.db.WTaxConn.execute("CREATE TRIGGER refuse_" + table + " BEFORE INSERT ON " + table +
                            " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
}

void ScheduleFixture::expectRefusedSave() {
    // The words after the number must equal the trigger's RAISE text in refuseInserts.
    dialogs.expectBox({.text = "-2147467259 disk full",
                       .buttons = ui::MsgButtons::OK,
                       .icon = ui::MsgIcon::Exclamation,
                       .title = "Levora Wealth Tax - Error",
                       .answer = ui::MsgResult::OK});
}

std::string ScheduleFixture::errorLog() const {
    std::ifstream in(installation.programFolder() / "ErrorLog.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace levora::testing
