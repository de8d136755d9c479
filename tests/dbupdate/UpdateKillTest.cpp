#include "dbupdate/driver/UpdateDriver.h"

#include "platform/db/Connection.h"
#include "testing/FakeLauncher.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempInstallation.h"
#include "tests/dbupdate/DatabaseDump.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <string_view>

#include <sys/wait.h>
#include <unistd.h>

namespace levora::dbupdate {
namespace {

// An installation of the earlier layout at version 13, so the run renumbers
// stored codes, with rows in the tables the steps extend or rewrite.
void fillInstallation(testing::TempInstallation& installation) {
    auto fill = [&](std::string_view file, const std::string& sql) {
        db::Connection connection = installation.open(file);
        connection.execute("BEGIN");
        connection.execute(sql);
        connection.execute("COMMIT");
    };
    const auto numbers = [](int count, const std::string& insert, const std::string& values) {
        return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(count) + ") " + insert + " SELECT " + values + " FROM n";
    };
    {
        db::Connection it = installation.open("LVIT.mdb");
        it.execute(
            "CREATE TABLE DatabaseVersion (Version VARCHAR(9), Major INTEGER, Minor INTEGER)");
        it.execute("INSERT INTO DatabaseVersion VALUES ('13.2.0', 13, 2)");
    }
    fill("LVIT.mdb", numbers(300, "INSERT INTO Deduction (AssesseeNo, AY, Deduction)",
                             "i % 20, '2014', i % 60"));
    fill("LVIT.mdb", numbers(300, "INSERT INTO OthIncome (AssesseeNo, AY, OthIncomeSource)",
                             "i % 20, '2014', i % 50"));
    fill("LVIT.mdb", numbers(200, "INSERT INTO TDS (AssesseeNo, AY)", "i % 20, '2014'"));
    fill("Assessee.mdb",
         numbers(200, "INSERT INTO AssesseeInfo (AssesseeNo, Assessee_Name, Date_of_Birth)",
                 "i, 'Assessee ' || i, date('1950-01-01', '+' || (i * 37) || ' days')"));
    fill("Assessee.mdb",
         numbers(200, "INSERT INTO Bank (AssesseeNo, Bank_Name)", "i % 20, 'Bank ' || i"));
    fill("LVWTax.mdb",
         numbers(200, "INSERT INTO [Immovable Property Details] (AssesseeNo, FY, Address)",
                 "i % 20, '2013', 'Address ' || i"));
    fill("Fiscal Workbench.mdb",
         numbers(200, "INSERT INTO CompBalanceSheet (AssesseeNo, FY)", "i % 20, '2013'"));
}

class UpdateKillTest : public ::testing::Test {
  protected:
    // One run of the utility, stopped by a kill right after the named call
    // (before its file commits, when it is that file's last call).
    void runKilledAfter(testing::TempInstallation& installation, std::string_view call) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            testing::ScriptedDialogs dialogs{"LVIT Update"};
            testing::FakeLauncher launcher;
            UpdateDriver driver(installation.registry(), dialogs, launcher);
            driver.afterCall = [call](std::string_view made) {
                if (made == call) ::raise(SIGKILL);
            };
            driver.Main();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the run did not reach " << call;
    }
    void run(testing::TempInstallation& installation) {
        testing::ScriptedDialogs dialogs{"LVIT Update"};
        testing::FakeLauncher launcher;
        UpdateDriver(installation.registry(), dialogs, launcher).Main();
    }
};

// A run killed anywhere, then run again, leaves every table and row as one
// run that was never stopped: no file is left half updated, and no
// renumbering runs twice.
TEST_F(UpdateKillTest, ARunKilledAnywhereThenRunAgainEndsAsAnUninterruptedRun) {
    testing::TempInstallation uninterrupted;
    fillInstallation(uninterrupted);
    run(uninterrupted);
    const std::string expected = test::dumpFolder(uninterrupted.databaseFolder());

    for (std::string_view call : {
             "CreateAssesseeDocumentManagerTable",   // the first call
             "AddBankIFSCCodeColumn",                // in the middle of the assessee master
             "ChangeAssesseeInfoDateOfBirthToText",  // a table rebuilt
             "RenumberDeductionCodesV13",            // between the two renumberings
             "RenumberOthIncomeSourceCodesV13",      // renumbered, not yet stamped
             "AddUrbanLandColumns",                  // the wealth-tax steps under way
             "SetDatabaseVersion",                   // stamped, not yet committed
             "AddAOPTrustAmountAccumulatedColumns",  // the last call, before its commit
         }) {
        SCOPED_TRACE(call);
        testing::TempInstallation installation;
        fillInstallation(installation);
        runKilledAfter(installation, call);
        if (HasFatalFailure()) return;
        run(installation);
        EXPECT_EQ(test::dumpFolder(installation.databaseFolder()), expected);
    }
}

}  // namespace
}  // namespace levora::dbupdate
