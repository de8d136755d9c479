#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/ui/Keys.h"
#include "tests/shell/StartFormFixture.h"

namespace levora::shell::test {
namespace {

// The error box of a failure raised inside the database engine.
constexpr const char* ErrorBoxTextOfTrigger = "-2147467259 disk refused the line";
constexpr const char* KeyFilter = " WHERE AssesseeNo = 1234 AND FY = '2014-2015'";

std::vector<std::string> boxTexts(const frmWealthMain& form) {
    std::vector<std::string> texts;
    for (const ui::Control* c : form.controls())
        if (const auto* box = dynamic_cast<const ui::TextBox*>(c)) texts.push_back(box->text());
    texts.push_back(form.mskDueDate.text());
    texts.push_back(form.mskRetDate.text());
    texts.push_back(std::to_string(form.chkAudited.value()));
    return texts;
}

std::vector<std::string> gridTexts(const ui::Grid& grid) {
    std::vector<std::string> texts;
    for (int row = 1; row <= grid.dataRowCnt(); ++row)
        for (int col = 1; col <= grid.maxCols(); ++col) texts.push_back(grid.text(col, row));
    return texts;
}

// Fills the computation, the interest panel and both grids as a user would.
void fillIn(frmWealthMain& form) {
    form.txtAssetsSec2ea.setText("4523456.78");
    form.txtDeemedAssets.setText("250000");
    form.txtExemptedAssets.setText("120000");
    form.txtLessDebt.userEdit("1000000");
    form.chkAudited.setValue(ui::CheckBox::Unchecked);
    form.mskDueDate.setText("31/07/2014");
    form.mskRetDate.setText("15/10/2014");
    const char* enclosures[][2] = {
        {"Valuation report", "1"}, {"Bank statement", "2"}, {"Rent agreement", "3 pages"}};
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 2; ++col)
            ASSERT_TRUE(form.sprEnclosure.userEdit(col, row, enclosures[row - 1][col - 1]));
    // Line 2 stays empty between two paid challans.
    const char* payments[][6] = {
        {"State Bank", "Fort", "0510308", "15/03/2015", "00012", "1000"},
        {"", "", "", "", "", ""},
        {"Canara Bank", "Jayanagar", "0240001", "31/03/2015", "00315", "250.5"}};
    for (int row : {1, 3})
        for (int col = 1; col <= 6; ++col)
            ASSERT_TRUE(form.sprSATax.userEdit(col, row, payments[row - 1][col - 1]));
}

TEST_F(StartFormTest, ExitStoresEverythingAndTheNextStartShowsItAgain) {
    frmWealthMain& form = start();
    fillIn(form);
    ASSERT_EQ(form.txtPrepaidTax.text(), "1250.5");
    // Unaudited: due 31/07, filed 15/10, three months on a tax of 7735.
    ASSERT_EQ(form.txtInterest.text(), "232");
    const auto boxes = boxTexts(form);
    const auto enclosures = gridTexts(form.sprEnclosure);
    const auto payments = gridTexts(form.sprSATax);
    form.cmdMainExit.click();
    ASSERT_TRUE(app->programEnded());

    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM Enclosure") + KeyFilter), 3);
    // The empty line between the two challans is no line.
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM PrePaidTaxes") + KeyFilter), 2);
    EXPECT_EQ(count("LVWTax.mdb",
                    std::string("SELECT COUNT(*) FROM NetWealthComputation") + KeyFilter +
                        " AND Audited = 0 AND DueDate = '31/07/2014' AND LessDebt = 1000000"),
              1);

    frmWealthMain& again = restart();
    EXPECT_EQ(boxTexts(again), boxes);
    EXPECT_EQ(gridTexts(again.sprEnclosure), enclosures);
    // The two challans come back on the first two lines.
    auto expected = payments;
    expected.erase(expected.begin() + 6, expected.begin() + 12);
    EXPECT_EQ(gridTexts(again.sprSATax), expected);
}

// A table the year load cannot read: the person sees part of the year, or
// none of it, and Exit asks before storing that over what could not be read.
TEST_F(StartFormTest, ExitAfterAFailedLoadAsksBeforeStoringOverTheUnreadYear) {
    struct Case {
        Edition edition;
        const char* table;  // the table that cannot be read
        const char* context;
        ui::MsgResult answer;
    };
    const char* computation = "frmZizaraZezMain - LoadZizaraZezComputation";
    const char* prepaid = "frmZizaraZezMain - LoadPrepaidTaxes";
    const Case cases[] = {
        {Edition::Current, "Enclosure", computation, ui::MsgResult::No},
        {Edition::Current, "Enclosure", computation, ui::MsgResult::Yes},
        {Edition::Current, "Enclosure", computation, ui::MsgResult::Cancel},
        {Edition::Current, "PrePaidTaxes", prepaid, ui::MsgResult::No},
        {Edition::Current, "PrePaidTaxes", prepaid, ui::MsgResult::Yes},
        {Edition::Legacy, "Enclosure", computation, ui::MsgResult::No},
        {Edition::Legacy, "PrePaidTaxes", prepaid, ui::MsgResult::Yes},
        {Edition::Legacy, "PrePaidTaxes", prepaid, ui::MsgResult::Cancel},
    };
    for (const Case& c : cases) {
        const bool legacy = c.edition == Edition::Legacy;
        SCOPED_TRACE(std::string(legacy ? "legacy " : "") + c.table + " " +
                     levora::testing::describe(c.answer));
        const std::string commandLine =
            legacy ? "2013-2014 1234 Individual X 0" : std::string(DefaultCommandLine);
        const std::string key = std::string(" WHERE AssesseeNo = 1234 AND FY = '") +
                                (legacy ? "2013-2014" : "2014-2015") + "'";
        frmWealthMain& first = restart(c.edition, commandLine);
        fillIn(first);
        first.cmdMainExit.click();
        ASSERT_TRUE(app->programEnded());
        const long stored =
            count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM ") + c.table + key);
        ASSERT_GT(stored, 0);

        execute("LVWTax.mdb", std::string("ALTER TABLE ") + c.table + " RENAME TO Away");
        expectErrorBox(std::string("3078 The database engine cannot find the input table or "
                                   "query '") +
                       c.table + "'. Make sure it exists and that its name is spelled correctly.");
        frmWealthMain& form = restart(c.edition, commandLine);
        execute("LVWTax.mdb", std::string("ALTER TABLE Away RENAME TO ") + c.table);
        EXPECT_NE(errorLog().find(c.context), std::string::npos);
        form.txtLessDebt.userEdit("5");
        dialogs.expectBox(std::string(UnreadYearQuestion), ui::MsgButtons::YesNoCancel,
                          ui::MsgIcon::Question, std::string(ProgramTitle), c.answer);
        form.cmdMainExit.click();
        dialogs.verifyAllConsumed();

        const bool cancelled = c.answer == ui::MsgResult::Cancel;
        const bool replaced = c.answer == ui::MsgResult::Yes;
        const bool computationUnread = std::string(c.table) == "Enclosure";
        EXPECT_EQ(app->programEnded(), !cancelled);
        // The computation row: stored again unless it was unread and kept.
        const bool newRow = !cancelled && (!computationUnread || replaced);
        EXPECT_EQ(count("LVWTax.mdb", "SELECT LessDebt FROM NetWealthComputation" + key),
                  newRow ? 5 : 1000000);
        // The unread table's rows are replaced by the empty grid only on Yes.
        EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM ") + c.table + key),
                  replaced ? 0 : stored);
    }
}

TEST_F(StartFormTest, StoredRowsLoadWithTheirOddValues) {
    struct Case {
        const char* audited;  // SQL literal
        const char* dueDate;
        int expectedAudited;
        const char* expectedDue;
    };
    const Case cases[] = {
        {"1", "'30/09/2014'", ui::CheckBox::Checked, "30/09/2014"},
        {"NULL", "'__/__/____'", ui::CheckBox::Unchecked, "__/__/____"},
        {"0", "'2014-09-30'", ui::CheckBox::Unchecked, "30/09/2014"},
        {"2", "'not a date'", ui::CheckBox::Unchecked, "__/__/____"},
        {"-1", "NULL", ui::CheckBox::Unchecked, "__/__/____"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Audited ") + c.audited + ", DueDate " + c.dueDate);
        execute("LVWTax.mdb", "DELETE FROM NetWealthComputation");
        execute("LVWTax.mdb",
                std::string("INSERT INTO NetWealthComputation (AssesseeNo, FY, AssetsValue, "
                            "Audited, DueDate, ReturnDate, Interest) VALUES (1234, '2014-2015', "
                            "5000000, ") +
                    c.audited + ", " + c.dueDate + ", '01/08/2014', NULL)");
        frmWealthMain& form = restart();
        EXPECT_EQ(form.chkAudited.value(), c.expectedAudited);
        EXPECT_EQ(form.mskDueDate.text(), c.expectedDue);
        EXPECT_EQ(form.txtAssetsSec2ea.text(), "5000000");
        // Null amounts load as "0", last of all, so they stand as stored.
        EXPECT_EQ(form.txtLessDebt.text(), "0");
        EXPECT_EQ(form.txtZizaraZezLiability.text(), "0");
        EXPECT_EQ(form.txtInterest.text(), "0");
        EXPECT_EQ(form.txtTaxRefund.text(), "0");
    }
}

TEST_F(StartFormTest, LongFiguresComeBackUnchangedInPlainDigitsThroughReopenAndExit) {
    // A debt of 15 digits typed, and a stored 16-digit asset value from a
    // file written before typing was held to 15: both stand through Exit and
    // the next start, shown in plain digits that read back the same.
    execute("LVWTax.mdb",
            "INSERT INTO NetWealthComputation (AssesseeNo, FY, AssetsValue, TotalAssetValue, "
            "AssetChargeableWTax) VALUES (1234, '2014-2015', 1234567890123456, "
            "1234567890123456, 1234567890123456)");
    frmWealthMain& form = start();
    EXPECT_EQ(form.txtAssetsSec2ea.text(), "1234567890123456");
    form.txtLessDebt.userEdit("123456789012345");
    EXPECT_EQ(form.txtNetWealth.text(), "1111111101111111");
    form.cmdMainExit.click();
    ASSERT_TRUE(app->programEnded());
    EXPECT_EQ(
        count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM NetWealthComputation") + KeyFilter +
                                " AND AssetsValue = 1234567890123456 AND LessDebt = "
                                "123456789012345 AND NetWealth = 1111111101111111"),
        1);
    frmWealthMain& again = restart();
    EXPECT_EQ(again.txtAssetsSec2ea.text(), "1234567890123456");
    EXPECT_EQ(again.txtLessDebt.text(), "123456789012345");
    EXPECT_EQ(again.txtNetWealth.text(), "1111111101111111");
    // A sixteenth digit is refused when typed, with the limit named.
    dialogs.expectBox(
        "The amount 1234567890123456 has more than 15 digits: an amount may have at most 15 "
        "digits, so that it is kept as typed.",
        ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
    again.txtLessDebt.userEdit("1234567890123456");
    EXPECT_EQ(again.txtLessDebt.text(), "123456789012345");
    dialogs.verifyAllConsumed();
}

TEST_F(StartFormTest, MoreStoredEnclosuresThanGridRowsGrowTheGrid) {
    for (int i = 1; i <= 7; ++i)
        execute(
            "LVWTax.mdb", "INSERT INTO Enclosure VALUES (1234, '2014-2015', ?, ?)",
            {"Paper " + std::to_string(i), i == 7 ? db::Value() : db::Value(std::to_string(i))});
    frmWealthMain& form = start();
    EXPECT_EQ(form.sprEnclosure.maxRows(), 7);
    EXPECT_EQ(form.sprEnclosure.text(1, 1), "Paper 1");
    EXPECT_EQ(form.sprEnclosure.text(1, 7), "Paper 7");
    EXPECT_EQ(form.sprEnclosure.text(2, 7), "");
}

TEST_F(StartFormTest, EmptyGridsDeleteTheKeysRowsOnly) {
    execute("LVWTax.mdb", "INSERT INTO Enclosure VALUES (1234, '2014-2015', 'old', '1')");
    execute("LVWTax.mdb", "INSERT INTO Enclosure VALUES (1234, '2013-2014', 'other year', '1')");
    execute("LVWTax.mdb",
            "INSERT INTO PrePaidTaxes (AssesseeNo, FY, Amount) VALUES (99, "
            "'2014-2015', 5)");
    frmWealthMain& form = start();
    form.sprEnclosure.clearRange(1, 1, 2, form.sprEnclosure.maxRows());
    ASSERT_TRUE(form.SaveComputation());
    EXPECT_EQ(count("LVWTax.mdb", "SELECT COUNT(*) FROM Enclosure"), 1);
    EXPECT_EQ(count("LVWTax.mdb", "SELECT COUNT(*) FROM PrePaidTaxes"), 1);
}

TEST_F(StartFormTest, YearLoadClearsFormerPrepaidLines) {
    execute("LVWTax.mdb",
            "INSERT INTO PrePaidTaxes VALUES (1234, '2014-2015', 'State Bank', "
            "'Fort', '0510308', '2015-03-15', '12', 1000)");
    frmWealthMain& form = start();
    for (int row = 1; row <= 3; ++row) ASSERT_TRUE(form.sprSATax.userEdit(1, row, "typed"));
    form.cboFY_Click();
    EXPECT_EQ(form.sprSATax.dataRowCnt(), 1);
    EXPECT_EQ(form.sprSATax.text(1, 1), "State Bank");
    // The year load shows a stored date day first.
    EXPECT_EQ(form.sprSATax.text(4, 1), "15/03/2015");
}

TEST_F(StartFormTest, PrepaidLinesBeyondTheDesignedRowsSurviveAStartAndExit) {
    // The Insert key grows the grid, so more lines than its 500 rows can be
    // stored; the next start must show them all, or Exit would drop them.
    frmWealthMain& form = start();
    for (int row = 1; row <= 500; ++row) ASSERT_TRUE(form.sprSATax.userEdit(5, row, "1"));
    form.sprSATax.setActiveCell(1, 500);
    for (const ui::KeyStroke& k : ui::parseKeys("{INSERT}")) form.sprSATax.typeKey(k);
    ASSERT_TRUE(form.sprSATax.userEdit(1, 500, "last but one"));
    ASSERT_EQ(form.sprSATax.dataRowCnt(), 501);
    form.cmdMainExit.click();
    ASSERT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM PrePaidTaxes") + KeyFilter),
              501);

    frmWealthMain& next = restart();
    EXPECT_EQ(next.sprSATax.dataRowCnt(), 501);
    EXPECT_EQ(next.sprSATax.text(1, 500), "last but one");
    next.cmdMainExit.click();
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM PrePaidTaxes") + KeyFilter),
              501);
}

// Starts with a saved computation; from then on the engine refuses to insert
// rows into the table that meet the condition.
frmWealthMain& startSavedThenRefuse(StartFormTest& test, frmWealthMain& form,
                                    const std::string& table, const std::string& condition) {
    fillIn(form);
    EXPECT_TRUE(form.SaveComputation());
    db::Connection wtax = test.install.open("LVWTax.mdb");
    wtax.execute("CREATE TRIGGER refuse BEFORE INSERT ON " + table + " WHEN " + condition +
                 " BEGIN SELECT RAISE(ABORT, 'disk refused the line'); END");
    return form;
}

TEST_F(StartFormTest, AFailingSaveKeepsTheOldRowsAndTheProgramOpen) {
    // The enclosures break after the computation row was written and the
    // old enclosures deleted.
    frmWealthMain& form = startSavedThenRefuse(*this, start(), "Enclosure", "1");
    form.txtLessDebt.userEdit("2000000");
    form.sprEnclosure.userEdit(1, 1, "Changed");
    expectErrorBox(ErrorBoxTextOfTrigger);
    form.cmdMainExit.click();
    EXPECT_FALSE(app->programEnded());
    EXPECT_TRUE(app->forms().isLoaded(WealthMainFormName));
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM NetWealthComputation") +
                                      KeyFilter + " AND LessDebt = 1000000"),
              1);
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM Enclosure") + KeyFilter +
                                      " AND Description = 'Valuation report'"),
              1);
    EXPECT_NE(errorLog().find("\"frmWealthMain - SaveZizaraZezComputation\""), std::string::npos);
    // Nothing typed is lost: the form still holds the new amounts.
    EXPECT_EQ(form.txtLessDebt.text(), "2000000");
}

TEST_F(StartFormTest, OneFailedExitShowsOneErrorBox) {
    // What stops the computation's store stops the prepaid taxes' too.
    frmWealthMain& form = startSavedThenRefuse(*this, start(), "Enclosure", "1");
    execute("LVWTax.mdb",
            "CREATE TRIGGER refusePrepaid BEFORE INSERT ON PrePaidTaxes BEGIN SELECT "
            "RAISE(ABORT, 'disk refused the line'); END");
    form.txtLessDebt.userEdit("2000000");
    expectErrorBox(ErrorBoxTextOfTrigger);
    form.cmdMainExit.click();
    EXPECT_EQ(dialogs.shownBoxes().size(), 1U);
    EXPECT_FALSE(app->programEnded());
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM PrePaidTaxes") + KeyFilter), 2);
    // The year is stored whole or not at all: once the computation failed,
    // the prepaid taxes are not tried on their own.
    EXPECT_NE(errorLog().find("\"frmWealthMain - SaveZizaraZezComputation\""), std::string::npos);
    EXPECT_EQ(errorLog().find("\"Wealth Tax Main - cmdMainExit_Click\""), std::string::npos);
}

TEST_F(StartFormTest, AFailingPrepaidSaveIsReportedByExitAndKeepsTheOldRows) {
    frmWealthMain& form =
        startSavedThenRefuse(*this, start(), "PrePaidTaxes", "NEW.BankBranchName = 'Bad'");
    ASSERT_TRUE(form.sprSATax.userEdit(1, 4, "Bad"));
    // The computation and enclosures typed with it stay unstored as well.
    form.txtLessDebt.userEdit("2000000");
    ASSERT_TRUE(form.sprEnclosure.userEdit(1, 1, "Changed"));
    expectErrorBox(ErrorBoxTextOfTrigger);
    form.cmdMainExit.click();
    EXPECT_FALSE(app->programEnded());
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM PrePaidTaxes") + KeyFilter), 2);
    EXPECT_EQ(
        count("LVWTax.mdb", std::string("SELECT LessDebt FROM NetWealthComputation") + KeyFilter),
        1000000);
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM Enclosure") + KeyFilter +
                                      " AND Description = 'Valuation report'"),
              1);
    EXPECT_NE(errorLog().find("\"Wealth Tax Main - cmdMainExit_Click\""), std::string::npos);
}

// Changes all three parts of the year: the computation, an enclosure and a
// prepaid-tax line.
void changeTheYear(frmWealthMain& form) {
    form.txtLessDebt.userEdit("2000000");
    ASSERT_TRUE(form.sprEnclosure.userEdit(1, 1, "Changed report"));
    ASSERT_TRUE(form.sprEnclosure.userEdit(1, 4, "Title deed"));
    ASSERT_TRUE(form.sprSATax.userEdit(6, 1, "3000"));
    ASSERT_TRUE(form.sprSATax.userEdit(1, 2, "Union Bank"));
}

// Everything stored of the year, table by table.
std::vector<std::string> storedYear(const levora::testing::TempInstallation& install) {
    db::Connection c = install.open("LVWTax.mdb");
    std::vector<std::string> rows;
    for (const char* table : {"NetWealthComputation", "Enclosure", "PrePaidTaxes"}) {
        rows.emplace_back(table);
        for (std::string& row : levora::testing::rowTexts(
                 c, std::string("SELECT * FROM ") + table + KeyFilter + " ORDER BY rowid"))
            rows.push_back(std::move(row));
    }
    return rows;
}

// Calls back after each statement the connection runs.
void afterEachStatement(db::Connection& connection, int (*callback)(unsigned, void*, void*, void*),
                        void* context) {
    sqlite3_trace_v2(connection.handle(), SQLITE_TRACE_PROFILE, callback, context);
}

// Counts the statements the connection runs from now on.
void countStatements(db::Connection& connection, int& count) {
    afterEachStatement(
        connection,
        [](unsigned, void* counted, void*, void*) {
            ++*static_cast<int*>(counted);
            return 0;
        },
        &count);
}

// An Exit killed after any of its statements leaves the year as the last
// Exit stored it or as this one stores it, never a mixture: the next start
// never shows a prepaid total that its grid does not hold.
TEST_F(StartFormTest, AnExitKilledAfterAnyStatementLeavesAllOfTheOldYearOrAllOfTheNew) {
    frmWealthMain& first = start();
    fillIn(first);
    first.cmdMainExit.click();
    ASSERT_TRUE(app->programEnded());
    app.reset();
    const std::vector<std::string> oldYear = storedYear(install);
    const std::filesystem::path file = install.databaseFile("LVWTax.mdb");
    const std::filesystem::path oldFile = install.root() / "old.mdb";
    std::filesystem::copy_file(file, oldFile);

    int statements = 0;
    frmWealthMain& counted = restart();
    changeTheYear(counted);
    countStatements(app->db.WTaxConn, statements);
    counted.cmdMainExit.click();
    ASSERT_TRUE(app->programEnded());
    app.reset();
    const std::vector<std::string> newYear = storedYear(install);
    // All three parts changed: the computation row, an enclosure, a prepaid line.
    ASSERT_EQ(newYear.size(), oldYear.size() + 1);
    ASSERT_NE(newYear[1], oldYear[1]);
    for (const char* typed : {"Changed report", "Union Bank"})
        ASSERT_TRUE(std::any_of(newYear.begin(), newYear.end(), [&](const std::string& row) {
            return row.find(typed) != std::string::npos;
        }));
    ASSERT_GT(statements, 3);

    for (int killAfter = 1; killAfter <= statements; ++killAfter) {
        SCOPED_TRACE("killed after statement " + std::to_string(killAfter) + " of " +
                     std::to_string(statements));
        std::filesystem::copy_file(oldFile, file,
                                   std::filesystem::copy_options::overwrite_existing);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            frmWealthMain& form = restart();
            changeTheYear(form);
            static int left = 0;
            left = killAfter;
            afterEachStatement(
                app->db.WTaxConn,
                [](unsigned, void*, void*, void*) {
                    if (--left == 0) ::raise(SIGKILL);
                    return 0;
                },
                nullptr);
            form.cmdMainExit.click();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const std::vector<std::string> year = storedYear(install);
        EXPECT_TRUE(year == oldYear || year == newYear) << ::testing::PrintToString(year);
    }
}

// Another program that is writing to the database when Exit is pressed makes
// Exit wait the bounded time, as a reading one does, not give up at once.
TEST_F(StartFormTest, ExitWaitsForAnotherProgramsWriteAndThenStores) {
    frmWealthMain& form = start();
    fillIn(form);
    db::Connection other = install.open("LVWTax.mdb");
    other.execute("BEGIN IMMEDIATE");
    other.execute("DELETE FROM Enclosure WHERE AssesseeNo = 99");
    std::thread finish([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        other.execute("COMMIT");
    });
    form.cmdMainExit.click();
    finish.join();
    EXPECT_TRUE(app->programEnded());
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM Enclosure") + KeyFilter), 3);
}

// An Exit that fails because another program holds the database rolls back
// before its box is shown: while the box is up that program can finish its
// work, and once the box is answered nothing is tried again behind it.
TEST_F(StartFormTest, AFailedExitHoldsNoLockWhileItsBoxIsUpOrAfter) {
    struct Case {
        const char* name;
        const char* hold;  // what the other program runs in its open transaction
        const char* context;
    };
    const Case cases[] = {
        {"another program reads", "SELECT COUNT(*) FROM PrePaidTaxes",
         "Wealth Tax Main - cmdMainExit_Click"},
        // The save waits for the write lock before it reads anything, so
        // Exit's own handler reports the lock it could not get.
        {"another program writes", "DELETE FROM Enclosure WHERE AssesseeNo = 99",
         "Wealth Tax Main - cmdMainExit_Click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmWealthMain& form = restart();
        fillIn(form);
        db::Connection other = install.open("LVWTax.mdb");
        sqlite3_busy_timeout(other.handle(), 0);
        const auto hold = [&] {
            other.execute("BEGIN");
            other.execute(c.hold);
        };
        hold();
        // The program gives up at once where it would wait for the lock, and
        // counts the statements it runs.
        sqlite3_busy_handler(
            app->db.WTaxConn.handle(), [](void*, int) { return 0; }, nullptr);
        int statements = 0;
        countStatements(app->db.WTaxConn, statements);
        int statementsBeforeBox = -1;
        bool otherWrote = false;
        dialogs.expectBox({.text = "3218 Could not update; currently locked.",
                           .buttons = ui::MsgButtons::OK,
                           .icon = ui::MsgIcon::Exclamation,
                           .title = std::string(ErrorTitle),
                           .answer = ui::MsgResult::OK,
                           .whileShown = [&] {
                               statementsBeforeBox = statements;
                               // The other program ends its work with a write
                               // and goes on holding the database.
                               try {
                                   other.execute(
                                       "INSERT INTO Enclosure (AssesseeNo, FY, Description) "
                                       "VALUES (99, '2014-2015', 'other program')");
                                   other.execute("COMMIT");
                                   otherWrote = true;
                                   hold();
                               } catch (const RuntimeError& error) {
                                   ADD_FAILURE() << error.number() << " " << error.what();
                               }
                           }});
        form.cmdMainExit.click();
        dialogs.verifyAllConsumed();
        EXPECT_TRUE(otherWrote);
        EXPECT_EQ(statements, statementsBeforeBox);
        EXPECT_FALSE(app->programEnded());
        EXPECT_NE(errorLog().find(std::string("\"") + c.context + "\""), std::string::npos);
        other.execute("COMMIT");
    }
}

TEST_F(StartFormTest, PrepaidPanelTrapsItsStorageErrors) {
    frmWealthMain& form = start();
    form.show();
    execute("LVWTax.mdb", "ALTER TABLE PrePaidTaxes RENAME TO PrePaidTaxesGone");
    const std::string missing =
        "3078 The database engine cannot find the input table or query 'PrePaidTaxes'. Make sure "
        "it exists and that its name is spelled correctly.";
    expectErrorBox(missing);
    form.cmdSATaxPayable.click();  // opens: reloads
    expectErrorBox(missing);
    form.cmdSATaxPayable.click();  // closes: stores
    const std::string log = errorLog();
    EXPECT_NE(log.find("\"frmZizaraZezMain - LoadPrepaidTaxPanel\",3078,"), std::string::npos);
    EXPECT_NE(log.find("\"frmZizaraZezMain - SavePrepaidTaxPanel\",3078,"), std::string::npos);
}

TEST_F(StartFormTest, PrepaidPanelStoresOnCloseAndReloadsOverTheRowsOnOpen) {
    frmWealthMain& form = start();
    form.show();
    form.cmdSATaxPayable.click();
    ASSERT_TRUE(form.sprSATax.userEdit(1, 1, "State Bank"));
    ASSERT_TRUE(form.sprSATax.userEdit(6, 1, "700"));
    form.cmdSATaxPayable.click();
    app->forms().manualTimers().advance(11);  // the closing slide ends
    ASSERT_FALSE(form.frSATax.visible());
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM PrePaidTaxes") + KeyFilter +
                                      " AND Amount = 700"),
              1);
    execute("LVWTax.mdb", "UPDATE PrePaidTaxes SET DateOfPayment = '2015-03-15'");
    ASSERT_TRUE(form.sprSATax.userEdit(1, 2, "typed below"));
    form.cmdSATaxPayable.click();
    EXPECT_EQ(form.sprSATax.text(1, 2), "typed below");
    // The panel shows the stored date as stored.
    EXPECT_EQ(form.sprSATax.value(4, 1), "2015-03-15");
}

TEST_F(StartFormTest, AFailedPanelStoreKeepsTheTypedLinesWhenThePanelOpensAgain) {
    frmWealthMain& form = start();
    form.show();
    form.cmdSATaxPayable.click();
    ASSERT_TRUE(form.sprSATax.userEdit(1, 1, "Stored Bank"));
    form.cmdSATaxPayable.click();  // closes: stored
    app->forms().manualTimers().advance(11);
    form.cmdSATaxPayable.click();
    ASSERT_TRUE(form.sprSATax.userEdit(1, 1, "Typed Bank"));
    execute("LVWTax.mdb",
            "CREATE TRIGGER refuse BEFORE INSERT ON PrePaidTaxes BEGIN SELECT RAISE(ABORT, "
            "'disk refused the line'); END");
    expectErrorBox(ErrorBoxTextOfTrigger);
    form.cmdSATaxPayable.click();  // closes: the store fails
    app->forms().manualTimers().advance(11);
    form.cmdSATaxPayable.click();  // opens again
    EXPECT_EQ(form.sprSATax.text(1, 1), "Typed Bank");
    // Once a store succeeds, the panel reads the tables again.
    execute("LVWTax.mdb", "DROP TRIGGER refuse");
    form.cmdSATaxPayable.click();
    app->forms().manualTimers().advance(11);
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM PrePaidTaxes") + KeyFilter +
                                      " AND BankBranchName = 'Typed Bank'"),
              1);
}

}  // namespace
}  // namespace levora::shell::test
