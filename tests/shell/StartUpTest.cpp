/*
 * Runs start-up and the start form's commands without any window, over a temporary installation
 * with scripted dialogs, and checks what they leave in app->run, app->db, the controls, the
 * database files and the error log. Asking an App for the start form loads it and runs start-up,
 * so registry values, rows, the computer name and expected boxes must be in place before that
 * call. restart() drops the old App first, while the installation's files and registry carry over
 * from one round to the next; tests that loop clear the rows they count. The last test runs the
 * program in a forked child, because root is not held back by file permissions.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "tests/shell/StartFormFixture.h"

namespace levora::shell::test {
namespace {

using registry::Hive;

TEST_F(StartFormTest, WellFormedCommandLinesOpenTheAssesseeForTheListedYear) {
    struct Case {
        std::string commandLine;
        bool residential;
        bool company;
    };
    // The last word is compared with 1 as a number, so "1", "1.0" and "01" all choose the
    // residential address, while "2", "0" and "abc" do not. The company words are matched with
    // their capitals: "private_company" is not a company. Words after the fifth are ignored.
    const Case cases[] = {
        {"2014-2015 1234 Individual X 1", true, false},
        // The command line's year must be well formed; the year list's only
        // entry replaces it.
        {"2013-2014 1234 Individual X 0", false, false},
        {"2014-2015 1234 Private_Company X 1.0", true, true},
        {"2014-2015 01234 Public_Company X 01", true, true},
        {"2014-2015 1234 private_company X 2", false, false},
        {"2014-2015 1234 Foreign_Company X abc extra words", false, true},
        // A word too large for any number is simply not 1.
        {"2014-2015 1234 Individual X " + std::string(400, '9'), false, false},
        {"2014-2015 1234 Individual X 1" + std::string(400, '0'), false, false},
    };
    addAssessee(1234, "Asha Rao");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        frmWealthMain& form = restart(Edition::Current, c.commandLine);
        EXPECT_FALSE(app->programEnded());
        // The number is read as a number too: "01234" opens assessee 1234.
        EXPECT_EQ(app->run.CurrentAssesseeNo, 1234);
        EXPECT_EQ(app->run.CurrentAY.text(), "2014-2015");
        EXPECT_EQ(app->run.CurrentAY.AYStartYear(), "2014");
        EXPECT_EQ(app->run.UseResidentialAddress, c.residential);
        EXPECT_EQ(app->run.IsCompany, c.company);
        EXPECT_EQ(form.txtAssesseeName.text(), "Asha Rao");
        EXPECT_EQ(form.cboFY.text(), "2014-2015");
        // The valuation date is 31 March of the assessment year's first year, so 2014-2015 gives
        // 31/03/2014.
        EXPECT_EQ(form.mskValuationDate.text(), "31/03/2014");
        EXPECT_EQ(form.txtExemptedAmount.text(), "3000000");
        EXPECT_TRUE(app->db.WTaxConn.isOpen() && app->db.AssesseeConn.isOpen() &&
                    app->db.ITConn.isOpen() && app->db.FormsConn.isOpen());
    }
}

TEST_F(StartFormTest, ImproperCommandLinesEndTheProgramBeforeAnyDatabaseOpens) {
    // Each entry breaks one rule: years that do not follow each other, words in the wrong order, a
    // number that is zero, negative, not whole or above 2147483647, or words missing. In the last
    // one two blanks follow the year; they must not be read as one.
    const std::string cases[] = {
        "2014-2016 1234 Individual X 1",
        "1234 2014-2015 Individual X 1",
        "2014/2015 1234 Individual X 1",
        "14-15 1234 Individual X 1",
        "2014-2015 0 Individual X 1",
        "2014-2015 -7 Individual X 1",
        "2014-2015 abc Individual X 1",
        "2014-2015 12.5 Individual X 1",
        "2014-2015 2147483648 Individual X 1",
        "2014-2015 99999999999999999999 Individual X 1",
        "2014-2015 1234",
        "2014-2015 1234 Individual X",
        "",
        "2014-2015  1234 Individual X 1",
    };
    // The earlier edition also needs a year of its own list.
    const std::string legacyCases[] = {
        "2014-2015 1234 Individual X 1",
        "2005-2006 1234 Individual X 1",
    };
    // Both lists go through the same checks. The first legacy entry is well formed and would open
    // in the current edition; it is refused only because 2014-2015 is not in the earlier edition's
    // list.
    std::vector<std::pair<Edition, std::string>> all;
    for (const std::string& c : cases) all.emplace_back(Edition::Current, c);
    for (const std::string& c : legacyCases) all.emplace_back(Edition::Legacy, c);
    for (const auto& [edition, commandLine] : all) {
        SCOPED_TRACE("command line '" + commandLine + "'");
        dialogs.expectBox("Improper call to 'Wealth Tax'", ui::MsgButtons::OK,
                          ui::MsgIcon::Critical, "ZizaraZez", ui::MsgResult::OK);
        makeApp(edition, commandLine);
        // The form is asked for by name alone, since after a refused start it is not loaded and
        // there is nothing to work with.
        app->form(WealthMainFormName);
        EXPECT_TRUE(app->programEnded());
        EXPECT_FALSE(app->forms().isLoaded(WealthMainFormName));
        EXPECT_FALSE(app->db.WTaxConn.isOpen());
        EXPECT_FALSE(app->db.AssesseeConn.isOpen());
        // Checked in each round, so that a box that never came is reported under its own command
        // line and does not answer for the next.
        dialogs.verifyAllConsumed();
    }
    // The rounds share one installation, so one look at the end covers them all: a refused command
    // line is told in a box but is not logged as an error.
    EXPECT_EQ(errorLog(), "");
}

TEST_F(StartFormTest, TheLargestAssesseeNumberIsAccepted) {
    // 2147483647 is the top of a signed 32-bit number; one more is refused in the test above. No
    // such assessee exists in the database, and start-up must manage without the row.
    start(Edition::Current, "2014-2015 2147483647 Individual X 0");
    EXPECT_EQ(app->run.CurrentAssesseeNo, 2147483647);
}

TEST_F(StartFormTest, CaptionCarriesTheVersionAndTheDesignedCaption) {
    makeApp();
    // Set between makeApp() and the first request for the form, because the caption is put
    // together while the form loads.
    app->version = {14, 0, 8};
    auto& form = app->form<frmWealthMain>(WealthMainFormName);
    EXPECT_EQ(form.caption(), "Wealth Tax - Ver 14.0.8 - Wealth Tax Computation");
}

TEST_F(StartFormTest, NetworkLockCleanUpDeletesOnlyThisComputersRowsOfTheYear) {
    struct Case {
        std::string mode;
        bool network;
    };
    // The mode must match exactly, capitals included: "server" counts as no network, just like an
    // empty setting.
    const Case cases[] = {{"Server", true}, {"Client", true}, {"server", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode '" + c.mode + "'");
        install.registry().setString(Hive::CurrentUser, shell::LevoraITKey, "IT Installation",
                                     c.mode);
        install.registry().setString(Hive::CurrentUser, shell::SharedKey, "LVDBPathServer",
                                     install.databaseFolder().string());
        // The rows outlive each round in the file, so the table is emptied first; otherwise the
        // counts of 3 and 4 below would not hold.
        execute("LVWTax.mdb", "DELETE FROM WTaxAssesseeLocking");
        const char* insert = "INSERT INTO WTaxAssesseeLocking VALUES (?, ?, ?)";
        // The first row is the one to go. Each of the other three differs from it in one column
        // only (year, assessee or computer), so a clean-up that forgot one of the conditions would
        // delete too much.
        execute("LVWTax.mdb", insert, {"ACCTS-PC", 1234, "2014-2015"});
        execute("LVWTax.mdb", insert, {"ACCTS-PC", 1234, ""});
        execute("LVWTax.mdb", insert, {"ACCTS-PC", 99, "2014-2015"});
        execute("LVWTax.mdb", insert, {"FRONT-DESK", 1234, "2014-2015"});
        restart();
        EXPECT_EQ(app->db.IsNetwork, c.network);
        EXPECT_EQ(app->db.IsServer, c.mode == "Server");
        EXPECT_EQ(app->db.IsClient, c.mode == "Client");
        EXPECT_EQ(app->db.ComputerName, c.network ? "ACCTS-PC" : "");
        // In a network one of the four rows goes and three stay. Without a network nothing is
        // deleted, not even this computer's own row.
        EXPECT_EQ(count("LVWTax.mdb", "SELECT COUNT(*) FROM WTaxAssesseeLocking"),
                  c.network ? 3 : 4);
        EXPECT_EQ(count("LVWTax.mdb",
                        "SELECT COUNT(*) FROM WTaxAssesseeLocking WHERE ComputerName = 'ACCTS-PC' "
                        "AND AssesseeNo = 1234 AND FY = '2014-2015'"),
                  c.network ? 0 : 1);
    }
}

TEST_F(StartFormTest, TheLockRowsNameTheComputerCutToFifteenCharacters) {
    struct Case {
        std::string name;
        std::string stored;
    };
    // The name is cut to 15 characters first and then trimmed: "FRONT-DESK" has 10 characters, so
    // the cut keeps it with five blanks, which are then dropped. "FIFTEEN-LETTERS" is exactly 15
    // long and stays whole.
    const Case cases[] = {
        {"ACCOUNTS-DEPT-PC-07", "ACCOUNTS-DEPT-P"},
        {"FRONT-DESK     PC", "FRONT-DESK"},  // the cut leaves blanks, which go
        {"FIFTEEN-LETTERS", "FIFTEEN-LETTERS"},
    };
    install.registry().setString(Hive::CurrentUser, shell::LevoraITKey, "IT Installation",
                                 "Server");
    install.registry().setString(Hive::CurrentUser, shell::SharedKey, "LVDBPathServer",
                                 install.databaseFolder().string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute("LVWTax.mdb", "DELETE FROM WTaxAssesseeLocking");
        // The row carries the shortened name, so it is deleted only if the clean-up looks for that
        // form and not for the full name.
        execute("LVWTax.mdb", "INSERT INTO WTaxAssesseeLocking VALUES (?, 1234, '2014-2015')",
                {c.stored});
        // The App reads this member through computerNameSource when it asks for the name, so it
        // must be set before the restart.
        computerName = c.name;
        restart();
        EXPECT_EQ(app->db.ComputerName, c.stored);
        EXPECT_EQ(count("LVWTax.mdb", "SELECT COUNT(*) FROM WTaxAssesseeLocking"), 0);
    }
}

TEST_F(StartFormTest, ClientInstallationReadsTheServerFolder) {
    install.registry().setString(Hive::CurrentUser, shell::LevoraITKey, "IT Installation",
                                 "Client");
    // The local path leads nowhere, so the databases can open only if a client takes the server's
    // path instead.
    install.registry().setString(Hive::CurrentUser, shell::SharedKey, "LVDBPath", "/nowhere");
    install.registry().setString(Hive::CurrentUser, shell::SharedKey, "LVDBPathServer",
                                 install.databaseFolder().string() + "/");
    start();
    // The setting already ends in a slash, and no second one may be added.
    EXPECT_EQ(app->db.DBPath.string(), install.databaseFolder().string() + "/");
    EXPECT_TRUE(app->db.FormsConn.isOpen());
}

// In a connection string semicolons separate the parts and quotes enclose values, so a path
// containing them must not be taken apart there.
TEST_F(StartFormTest, ADatabaseFolderWithSemicolonsOrQuotesInItsPathOpens) {
    addAssessee(1234, "Asha Rao");
    std::filesystem::path folder = install.databaseFolder();
    for (const std::string name : {"Data;2014", "Tom's \"Data\"; 2014", "'Data'"}) {
        // The old program goes before its folder is moved, so that no connection stays open on
        // files whose path is about to change.
        app.reset();
        const std::filesystem::path moved = install.root() / name;
        std::filesystem::rename(folder, moved);
        // Each round renames the folder from where the round before left it, so its current place
        // has to be remembered.
        folder = moved;
        install.registry().setString(Hive::CurrentUser, shell::SharedKey, "LVDBPath",
                                     folder.string());
        for (const Edition edition : {Edition::Current, Edition::Legacy}) {
            const frmWealthMain& form =
                restart(edition, edition == Edition::Legacy ? "2013-2014 1234 Individual X 0"
                                                            : DefaultCommandLine);
            EXPECT_TRUE(app->db.AssesseeConn.isOpen() && app->db.WTaxConn.isOpen() &&
                        app->db.ITConn.isOpen() && app->db.FormsConn.isOpen())
                << name;
            EXPECT_EQ(app->db.WTaxConn.path(), folder / "LVWTax.mdb");
            // The name was stored before the first move. Reading it back shows that the real
            // database was opened, not merely some file of that name.
            EXPECT_EQ(form.txtAssesseeName.text(), "Asha Rao") << name;
        }
    }
}

TEST_F(StartFormTest, AMissingDatabaseStopsStartUpWithTheErrorAndKeepsTheFormOpen) {
    std::filesystem::remove(install.databaseFile("LVWTax.mdb"));
    addAssessee(1234, "Asha Rao");
    // The fixture answers a box with these buttons with Abort, so start-up is given up at this
    // point and not tried again.
    expectErrorBox("Could not find file '" + install.databaseFile("LVWTax.mdb").string() + "'.",
                   ui::MsgButtons::AbortRetryIgnore);
    frmWealthMain& form = start();
    EXPECT_FALSE(app->programEnded());
    // The assessee database is opened before the computations database, so it is open when the
    // second one fails. The name and the year are filled in later and so stay empty, although the
    // assessee exists.
    EXPECT_TRUE(app->db.AssesseeConn.isOpen());
    EXPECT_FALSE(app->db.WTaxConn.isOpen());
    EXPECT_EQ(form.txtAssesseeName.text(), "");
    EXPECT_EQ(form.cboFY.listIndex(), -1);
    EXPECT_NE(errorLog().find("\"frmWealthMain - Form_Load\",3024,"), std::string::npos);
}

// Without the user's registry file, or with one that holds nothing readable,
// the database folder is not set: start-up says so instead of blaming a
// database file in the root folder, and stops there.
TEST_F(StartFormTest, AMissingDatabaseFolderSettingIsSaidAsSuch) {
    const std::filesystem::path hive = install.hiveFile(registry::Hive::CurrentUser);
    // The length of 12 is given because the text begins with a null byte; without it the string
    // would end there and be empty, the same as the case before.
    const std::pair<const char*, std::string> cases[] = {
        {"missing", ""}, {"empty", ""}, {"binary", std::string("\x00\xff\xfe\x01REGEDIT4", 12)}};
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove(hive);
        // Writing an empty text still creates the file, which sets "empty" apart from "missing".
        // The stream is a temporary and closes at the end of the statement, so the content is on
        // disk before the program starts.
        if (std::string_view(name) != "missing") std::ofstream(hive, std::ios::binary) << content;
        expectErrorBox("Database Path Not found: the registry file " + hive.string() +
                           " holds no value \"LVDBPath\" under \"Software\\Quillmark Information "
                           "System\\Shared\".",
                       ui::MsgButtons::AbortRetryIgnore);
        start();
        EXPECT_FALSE(app->programEnded());
        EXPECT_FALSE(app->db.AssesseeConn.isOpen());
        EXPECT_NE(errorLog().find("\"frmWealthMain - Form_Load\",3024,"), std::string::npos);
    }
}

TEST_F(StartFormTest, UnknownAssesseeLeavesTheNameEmpty) {
    // The table holds a row, but for another number, so a lookup that took the first row it met
    // would show the wrong name.
    addAssessee(77, "Someone Else");
    frmWealthMain& form = start();
    EXPECT_EQ(form.txtAssesseeName.text(), "");
}

TEST_F(StartFormTest, StartUpClearsTheComputationAndTakesTheAuditedDueDate) {
    struct Case {
        const char* auditDueDate;  // nullptr: no row for the year
        const char* expected;
    };
    // Without a row, or with a text that is no date, the due date falls back to 30/09/2014; an
    // unreadable entry is not an error and brings no box.
    const Case cases[] = {
        {"15/10/2014", "15/10/2014"}, {nullptr, "30/09/2014"}, {"not a date", "30/09/2014"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.auditDueDate ? c.auditDueDate : "no row");
        // Any row already there for the year is removed, so that the row of this case, or its
        // absence, is what start-up finds.
        execute("LVIT.mdb", "DELETE FROM AYRetDate WHERE AY = '2014'");
        if (c.auditDueDate)
            execute("LVIT.mdb", "INSERT INTO AYRetDate (AY, AuditRetDueDate) VALUES ('2014', ?)",
                    {c.auditDueDate});
        frmWealthMain& form = restart();
        EXPECT_EQ(form.mskDueDate.text(), c.expected);
        // The return date is today's date by the fixture's pinned clock, 1 August 2014.
        EXPECT_EQ(form.mskRetDate.text(), "01/08/2014");
        EXPECT_EQ(form.chkAudited.value(), ui::CheckBox::Checked);
        for (const ui::TextBox* box : {&form.txtAssetsSec2ea, &form.txtDeemedAssets,
                                       &form.txtLessDebt, &form.txtInterest, &form.txtPrepaidTax})
            EXPECT_EQ(box->text(), "") << box->name();
    }
}

TEST_F(StartFormTest, ExitSavesAndEndsClosingOtherwiseEndsWithoutSaving) {
    frmWealthMain& form = start();
    form.txtAssetsSec2ea.setText("4000000");
    form.unload();  // the close box
    EXPECT_TRUE(app->programEnded());
    EXPECT_FALSE(app->db.WTaxConn.isOpen());
    // Closing has thrown the 4000000 away; the run below types the same amount and leaves by Exit,
    // so the way out is the only difference.
    EXPECT_EQ(count("LVWTax.mdb", "SELECT COUNT(*) FROM NetWealthComputation"), 0);

    frmWealthMain& again = restart();
    again.txtAssetsSec2ea.setText("4000000");
    again.cmdMainExit.click();
    EXPECT_TRUE(app->programEnded());
    EXPECT_EQ(count("LVWTax.mdb",
                    "SELECT COUNT(*) FROM NetWealthComputation WHERE AssesseeNo = 1234 AND "
                    "FY = '2014-2015' AND AssetsValue = 4000000"),
              1);
}

TEST_F(StartFormTest, HubButtonsWithoutTheirWindowsDoNothing) {
    frmWealthMain& form = start();
    form.show();
    // Set to a known value so that the check after the loop can tell whether a press changed the
    // flag although no window opened.
    app->handOver.FromDeemedAssets = false;
    for (FpButton* button : {&form.cmdAssets, &form.cmdDeemedAssets, &form.cmdExemptedAsset,
                             &form.cmdChallan, &form.cmdformBA, &form.cmdPreview}) {
        SCOPED_TRACE(button->name());
        button->click();
        // The start form may hide only when another window takes its place; hiding it here would
        // leave the user with nothing on screen.
        EXPECT_TRUE(form.visible());
    }
    EXPECT_FALSE(app->handOver.FromDeemedAssets);
    EXPECT_EQ(app->forms().loadedForms().size(), 2u);  // the start form and frmOptions
}

// A stand-in for a window of another part of the program.
template <std::size_t N>
struct FormName {
    // A string literal cannot be a template argument itself, so its characters are carried in a
    // public array, which lets this type be used as one. N counts the closing null, so the copy
    // ends properly.
    char text[N];
    constexpr FormName(const char (&name)[N]) { std::copy_n(name, N, text); }
};
template <FormName Name>
class StandIn : public ui::Form {
  public:
    // The constructor receives only the App, so the form's name has to come from the type. Each
    // name therefore makes a separate form class.
    explicit StandIn(App& app) : ui::Form(app.forms(), Name.text) {}
};

TEST_F(StartFormTest, HubButtonsOpenTheirWindowsOnceRegistered) {
    addAssessee(1234, "Asha Rao");
    makeApp();
    app->registerForm<StandIn<"frmImmovable">>("frmImmovable");
    app->registerForm<StandIn<"frmDeemedAsset">>("frmDeemedAsset");
    app->registerForm<StandIn<"frmAssetExempt">>("frmAssetExempt");
    app->registerForm<StandIn<"frmChallan282">>("frmChallan282");
    app->registerForm<StandIn<"frmFormBA">>("frmFormBA");
    app->hooks.showAssetFormNormal = [this](ui::Form* owner) {
        app->form("frmImmovable").show(ui::ShowMode::Modeless, owner);
    };
    auto& form = app->form<frmWealthMain>(WealthMainFormName);

    struct Case {
        FpButton frmWealthMain::*button;
        const char* window;
        bool hidesStartForm;
        bool business;  // the mode flags afterwards
        bool deemed;
    };
    // Each press starts with both mode flags set, as a schedule may leave them.
    const Case cases[] = {
        {&frmWealthMain::cmdAssets, "frmImmovable", true, false, false},
        {&frmWealthMain::cmdDeemedAssets, "frmDeemedAsset", true, true, true},
        {&frmWealthMain::cmdExemptedAsset, "frmAssetExempt", true, true, true},
        {&frmWealthMain::cmdChallan, "frmChallan282", false, true, true},
        {&frmWealthMain::cmdformBA, "frmFormBA", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // An earlier round may have hidden the start form, so it is shown again before each press.
        form.show();
        app->handOver.FromBusinessAssets = true;
        app->handOver.FromDeemedAssets = true;
        (form.*c.button).click();
        ui::Form* window = app->forms().loaded(c.window);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->visible());
        EXPECT_EQ(window->owner(), c.hidesStartForm ? &form : nullptr);
        EXPECT_EQ(form.visible(), !c.hidesStartForm);
        EXPECT_EQ(app->handOver.FromBusinessAssets, c.business);
        EXPECT_EQ(app->handOver.FromDeemedAssets, c.deemed);
    }
    // This test never opens the MDI parent itself, so it must have been brought up by the buttons
    // pressed above.
    ui::Form* parent = app->forms().loaded(MdiParentFormName);
    ASSERT_NE(parent, nullptr);
    EXPECT_TRUE(parent->visible());
    EXPECT_EQ(parent->caption(), "Asha Rao - A.Y. - 2014-2015");
    EXPECT_EQ(parent->windowState(), ui::WindowState::Maximized);
}

// A program put together without the part behind a command says which hook
// is missing, in the error box and the log, instead of doing nothing.
TEST_F(StartFormTest, ACommandWhoseHookNobodySetNamesTheMissingHook) {
    addAssessee(1234, "Asha Rao");
    makeApp();
    // The windows are registered so that the two buttons get as far as their hooks; a button
    // without its window does nothing, as tested above.
    app->registerForm<StandIn<"frmImmovable">>("frmImmovable");
    app->registerForm<StandIn<"frmRepPreview">>("frmRepPreview");
    auto& form = app->form<frmWealthMain>(WealthMainFormName);
    form.show();

    struct Case {
        std::function<void()> command;
        const char* hook;
    };
    const Case cases[] = {
        // The sheet commands act on the focused grid: the prepaid grid.
        {[&] { form.mnuPreviewSheet.click(); }, "previewGridSheet"},
        {[&] { form.mnuPrintSheet.click(); }, "printGridSheet"},
        {[&] { form.cmdAssets.click(); }, "showAssetFormNormal"},
        {[&] { form.cmdPreview.click(); }, "previewWealthStatement"},
    };
    // Opens the panel with the prepaid grid, which the sheet commands need to have the focus.
    form.cmdSATaxPayable.click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hook);
        const std::string text =
            std::string("Internal error: The program has no ") + c.hook + " hook";
        // The box shows the error number 51 before the text, while the log holds number and text
        // as separate fields, so the two are checked in different forms.
        expectErrorBox("51 " + text);
        c.command();
        EXPECT_EQ(dialogs.pending(), 0u);
        // The log grows from round to round, but each text names its own hook, so an entry of an
        // earlier round cannot stand in for this one.
        EXPECT_NE(errorLog().find(",51,\"" + text + "\""), std::string::npos);
    }
}

// A write-protected computations database is said at start, and Exit stores
// the year once the person has made the file writable, without a restart.
// The program runs in a child process, which as root takes an ordinary
// user's rights (the files made that user's), so that the protection counts.
TEST_F(StartFormTest, AWriteProtectedDatabaseIsSaidAtStartAndExitStoresOnceItIsWritable) {
    addAssessee(1234, "Asha Rao");
    namespace fs = std::filesystem;
    const fs::path file = install.databaseFile("LVWTax.mdb");
    // Read before the fork, as the child gives up root's rights and the answer would then change.
    const bool privileged = ::geteuid() == 0;
    // Held in an optional so that the access can be ended before the test does; it is built in
    // place because the class cannot be copied.
    std::optional<OrdinaryUserAccess> access(std::in_place, install.root());
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    constexpr int CannotDropRights = 3;
    // The child gets a copy of the fixture. What it does to app and dialogs stays in the child;
    // only the files and the exit status reach the parent, so the boxes are scripted and verified
    // inside the child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first: once the user is no longer root, the change of group would
        // be refused.
        if (privileged && (::setgid(OrdinaryUserAccess::Nobody) != 0 ||
                           ::setuid(OrdinaryUserAccess::Nobody) != 0))
            ::_exit(CannotDropRights);
        // Whatever happens, the child never goes back into the test runner.
        try {
            dialogs.expectBox(file.string() + std::string(WriteProtectedText), ui::MsgButtons::OK,
                              ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
            frmWealthMain& form = start();
            form.txtLessDebt.userEdit("2500");
            // Still protected: the store fails with a word and the year stays open.
            expectErrorBox("3027 Cannot update. Database or object is read-only.");
            form.cmdMainExit.click();
            EXPECT_FALSE(app->programEnded());
            // The child may change the permissions because the file belongs to the user it runs
            // as. The same App then stores the year at the next Exit.
            fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
            form.cmdMainExit.click();
            EXPECT_TRUE(app->programEnded());
            dialogs.verifyAllConsumed();
            // _exit() runs no destructors, so the App is ended by hand here. The fixture's own
            // clean-up is thereby left to the parent, which still needs the files.
            app.reset();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        } catch (...) {
            ADD_FAILURE() << "an exception";
        }
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Shuts the opened folders again as soon as the child is done, before any check below can
    // leave the test.
    access.reset();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // A status of its own, apart from 0 for success and 1 for failed checks, so that a system that
    // does not let root change user skips the test instead of failing it.
    if (WEXITSTATUS(status) == CannotDropRights) GTEST_SKIP() << "root may not become nobody here";
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the program's run failed; see its output above";
    // Exactly one row: the refused Exit left nothing behind, and the second stored the year once.
    EXPECT_EQ(
        count("LVWTax.mdb", "SELECT COUNT(*) FROM NetWealthComputation WHERE LessDebt = 2500"), 1);
}

}  // namespace
}  // namespace levora::shell::test
