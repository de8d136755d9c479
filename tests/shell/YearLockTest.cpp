#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "tests/shell/ProgramRun.h"
#include "tests/shell/StartFormFixture.h"

namespace levora::shell::test {
namespace {

namespace fs = std::filesystem;

std::string lockFileName(std::string_view year) {
    return "LVWTax-1234-" + std::string(year) + ".lock";
}

// How long a copy refused at start may take to say so and end.
constexpr std::chrono::seconds RefusalTime{30};

struct TwoCopies {
    const char* program;
    std::string first;
    std::string second;
};

// Runs the first copy until it holds its year, then the second (the build's
// program unless another copy of it is named), which must say the year is open
// and end before it opens any window.
void expectTheSecondCopyRefused(const levora::testing::TempInstallation& install,
                                const TwoCopies& c, ProgramRun::Options secondOptions = {},
                                ProgramRun::Options firstOptions = {},
                                const fs::path& secondProgram = {}) {
    const fs::path bin = fs::path(LEVORA_BINARY_DIR);
    ProgramRun first(bin / c.program, install, c.first, install.root() / "first.txt", firstOptions);
    ASSERT_TRUE(first.holdsAYearLock(install.databaseFolder())) << first.said();
    ProgramRun second(secondProgram.empty() ? bin / c.program : secondProgram, install, c.second,
                      install.root() / "second.txt", secondOptions);
    const std::optional<int> status = second.status(RefusalTime);
    ASSERT_TRUE(status.has_value()) << "the second copy runs beside the first: " << second.said();
    if (*status == ProgramRun::CannotDropRights) GTEST_SKIP() << "root may not become nobody here";
    EXPECT_EQ(*status, 1);
    EXPECT_NE(second.said().find("ZizaraZez: " + std::string(YearAlreadyOpenText)),
              std::string::npos)
        << second.said();
    EXPECT_FALSE(first.status()) << "the first copy ended: " << first.said();
}

// The current edition works on the year of its list whatever year the command
// line names: a copy started with another year holds the listed one.
TEST(YearLockProcesses, ASecondCopyOfTheYearAFirstCopyWorksOnEndsAtStart) {
    const TwoCopies cases[] = {
        {"levora-wealth-tax", "2013-2014 1234 Individual X 0", "2014-2015 1234 Individual X 0"},
        {"levora-wealth-tax", "2020-2021 1234 Individual X 0", "1999-2000 1234 Individual X 1"},
        {"levora-wealth-tax", "1999-2000 1234 Individual X 0", "2014-2015 1234 Individual X 0"},
        {"levora-wealth-tax-legacy", "2012-2013 1234 Individual X 0",
         "2012-2013 1234 Individual X 0"},
    };
    for (const TwoCopies& c : cases) {
        SCOPED_TRACE(std::string(c.program) + ": " + c.first + " / " + c.second);
        const levora::testing::TempInstallation install;
        expectTheSecondCopyRefused(install, c);
    }
}

// Another user sharing the database folder finds the lock, though the first
// user's umask would keep the file to its maker and the second may not write it.
TEST(YearLockProcesses, AnotherUserFindsTheYearOpen) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be two users";
    const levora::testing::TempInstallation install;
    // The other user may not pass through the build's folders (a checkout in
    // root's home or in a private temporary folder): it runs the program from
    // the installation they share, as from an installed copy.
    struct statvfs where {};
    if (::statvfs(install.root().c_str(), &where) == 0 && (where.f_flag & ST_NOEXEC) != 0)
        GTEST_SKIP() << "the temporary folder " << install.root()
                     << " lies on a file system that runs no programs (noexec): the other "
                        "user's copy of the program cannot be put where that user may run it";
    const fs::path program =
        stageProgram(fs::path(LEVORA_BINARY_DIR) / "levora-wealth-tax", install.root() / "Bin");
    const OrdinaryUserAccess access(install.root());
    expectTheSecondCopyRefused(
        install,
        {"levora-wealth-tax", "2014-2015 1234 Individual X 0", "2014-2015 1234 Individual X 0"},
        {.ordinaryUser = true}, {.umask = 077}, program);
}

// ---- the earlier edition's year list ------------------------------------------

class YearLockTest : public StartFormTest {
  public:
    // Another copy of the program over the same installation.
    std::unique_ptr<App> otherCopy(Edition edition, std::string_view commandLine) {
        auto copy = std::make_unique<App>(edition, AppServices{install.registry(), dialogs, clock,
                                                               launcher, install.programFolder()});
        copy->setCommandLine(std::string(commandLine));
        copy->computerNameSource = [] { return std::string("OTHER-PC"); };
        copy->hooks.onEndProgram = [] {};
        registerShellForms(*copy);
        return copy;
    }
    static frmWealthMain& startForm(App& copy) {
        return copy.form<frmWealthMain>(WealthMainFormName);
    }
    void expectRefusalAtStart() {
        dialogs.expectBox(std::string(YearAlreadyOpenText), ui::MsgButtons::OK,
                          ui::MsgIcon::Critical, "ZizaraZez", ui::MsgResult::OK);
    }
    void expectHeldYear(std::string_view year, std::string_view shown) {
        dialogs.expectBox(yearHeldText(year, shown), ui::MsgButtons::OK, ui::MsgIcon::Exclamation,
                          "ZizaraZez", ui::MsgResult::OK);
    }
    // The question about the typed work of the year shown, as the list moves.
    void expectStoreQuestion(ui::MsgResult answer) {
        dialogs.expectBox(std::string(UnsavedCloseQuestion), ui::MsgButtons::YesNoCancel,
                          ui::MsgIcon::Question, "ZizaraZez", answer);
    }
    // The rows of the year that hold this debt.
    long storedDebts(std::string_view year, long debt) {
        return count("LVWTax.mdb",
                     "SELECT COUNT(*) FROM NetWealthComputation WHERE AssesseeNo = 1234 AND FY = ? "
                     "AND LessDebt = ?",
                     {year, debt});
    }
};

// The year list moves the lock with the year: the new year's lock is taken
// before the old one is let go, a year another copy holds is said and the
// window stays where it was, with what was typed there.
TEST_F(YearLockTest, TheEarlierEditionsYearListMovesTheLockWithTheYear) {
    addAssessee(1234, "Asha Rao");
    execute("LVWTax.mdb",
            "INSERT INTO NetWealthComputation (AssesseeNo, FY, LessDebt) VALUES "
            "(1234, '2013-2014', 11111)");
    // Copy A: the program itself, on 2013-2014.
    ProgramRun a(fs::path(LEVORA_BINARY_DIR) / "levora-wealth-tax-legacy", install,
                 "2013-2014 1234 Individual X 0", install.root() / "a.txt", {});
    ASSERT_TRUE(a.holdsAYearLock(install.databaseFolder())) << a.said();

    // Copy B, started on 2012-2013, picks A's year.
    auto b = otherCopy(Edition::Legacy, "2012-2013 1234 Individual X 0");
    frmWealthMain& formB = startForm(*b);
    ASSERT_TRUE(b->forms().isLoaded(WealthMainFormName));
    formB.txtLessDebt.userEdit("22222");
    expectHeldYear("2013-2014", "2012-2013");
    formB.cboFY.pick(formB.cboFY.findItem("2013-2014"));
    dialogs.verifyAllConsumed();
    EXPECT_EQ(formB.cboFY.text(), "2012-2013");
    EXPECT_EQ(b->run.CurrentAY.text(), "2012-2013");
    EXPECT_EQ(formB.txtLessDebt.text(), "22222");

    // Once A has ended, B may open the year, once it has been asked about
    // the debt typed on 2012-2013 (not stored here); it then stores there and
    // nowhere else.
    ::kill(a.pid(), SIGTERM);
    ASSERT_TRUE(a.status(RefusalTime));
    expectStoreQuestion(ui::MsgResult::No);
    formB.cboFY.pick(formB.cboFY.findItem("2013-2014"));
    EXPECT_EQ(b->run.CurrentAY.text(), "2013-2014");
    EXPECT_EQ(formB.txtLessDebt.text(), "11111");
    formB.txtLessDebt.userEdit("44444");

    // B now holds the year it shows, and only that: the year it started on is
    // free for another copy.
    expectRefusalAtStart();
    auto c = otherCopy(Edition::Legacy, "2013-2014 1234 Individual X 0");
    startForm(*c);
    EXPECT_TRUE(c->programEnded());
    dialogs.verifyAllConsumed();
    c.reset();
    auto f = otherCopy(Edition::Legacy, "2012-2013 1234 Individual X 0");
    startForm(*f);
    EXPECT_FALSE(f->programEnded());
    dialogs.verifyAllConsumed();
    f.reset();
    // A copy on another year cannot pick it either.
    auto d = otherCopy(Edition::Legacy, "2011-2012 1234 Individual X 0");
    frmWealthMain& formD = startForm(*d);
    expectHeldYear("2013-2014", "2011-2012");
    formD.cboFY.pick(formD.cboFY.findItem("2013-2014"));
    dialogs.verifyAllConsumed();
    EXPECT_EQ(d->run.CurrentAY.text(), "2011-2012");
    d.reset();

    // B leaves the year: it is free again.
    expectStoreQuestion(ui::MsgResult::No);
    formB.cboFY.pick(formB.cboFY.findItem("2010-2011"));
    auto e = otherCopy(Edition::Legacy, "2013-2014 1234 Individual X 0");
    startForm(*e);
    EXPECT_FALSE(e->programEnded());
    e.reset();
    formB.cboFY.pick(formB.cboFY.findItem("2013-2014"));
    formB.txtLessDebt.userEdit("44444");
    formB.cmdMainExit.click();
    EXPECT_TRUE(b->programEnded());
    EXPECT_EQ(storedDebts("2013-2014", 44444), 1);
    EXPECT_EQ(
        count("LVWTax.mdb", "SELECT COUNT(*) FROM NetWealthComputation WHERE FY = '2012-2013'"), 0);
    dialogs.verifyAllConsumed();
}

// In the window, a refused year leaves the list showing the year the window shows.
TEST_F(YearLockTest, TheWindowsYearListGoesBackToTheShownYearWhenTheYearIsHeld) {
    auto holder = otherCopy(Edition::Legacy, "2013-2014 1234 Individual X 0");
    startForm(*holder);
    frmWealthMain& form = start(Edition::Legacy, "2012-2013 1234 Individual X 0");
    ui::qt::QtFrontEnd frontEnd(app->forms());
    form.show();
    auto* combo = dynamic_cast<QComboBox*>(frontEnd.window(form).widgetOf(form.cboFY));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->window()));
    QApplication::setActiveWindow(combo->window());
    combo->setFocus();
    ASSERT_EQ(combo->currentText().toStdString(), "2012-2013");
    expectHeldYear("2013-2014", "2012-2013");
    QTest::keyClick(combo, Qt::Key_Down);
    QApplication::processEvents();
    app->forms().doEvents();
    dialogs.verifyAllConsumed();
    EXPECT_EQ(combo->currentText().toStdString(), "2012-2013");
    EXPECT_EQ(app->run.CurrentAY.text(), "2012-2013");
}

// Whatever keeps the lock from being taken, other than another copy holding
// it, is said once, and the year opens: a file system that keeps no locks
// (NFS without its lock service) or what stands at the lock's name.
TEST_F(YearLockTest, ALockThatCannotBeTakenIsSaidOnceAndTheYearOpens) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& lockFile)> prepare;
        std::string what;
        process::FileLock::LockCall lockCall = nullptr;
    };
    const Case cases[] = {
        {"no locks", [](const fs::path&) {},
         "cannot be locked: No locks available (the file system keeps no locks).",
         [](int, int) {
             errno = ENOLCK;
             return -1;
         }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder, not a file."},
        {"dangling link",
         [this](const fs::path& p) { fs::create_symlink(install.root() / "made", p); },
         "is a symbolic link; a lock file is never followed to another file."},
    };
    for (const Edition edition : {Edition::Current, Edition::Legacy}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (edition == Edition::Legacy ? ", earlier" : ""));
            const std::string year = edition == Edition::Legacy ? "2012-2013" : "2014-2015";
            const fs::path lockFile = install.databaseFolder() / lockFileName(year);
            fs::remove_all(lockFile);
            c.prepare(lockFile);
            app.reset();
            makeApp(edition, year + " 1234 Individual X 0");
            app->fileLockCall = c.lockCall;
            dialogs.expectBox("The lock file \"" + lockFile.string() + "\" " + c.what +
                                  std::string(YearLockFailedText),
                              ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez",
                              ui::MsgResult::OK);
            frmWealthMain& form = app->form<frmWealthMain>(WealthMainFormName);
            dialogs.verifyAllConsumed();
            EXPECT_FALSE(app->programEnded());
            EXPECT_EQ(form.cboFY.text(), year);
            EXPECT_NE(errorLog().find(c.what), std::string::npos);
            EXPECT_FALSE(fs::exists(install.root() / "made"));
            // Said once: the next years' locks fail alike without a word.
            if (edition == Edition::Legacy && c.lockCall != nullptr) {
                form.cboFY.pick(form.cboFY.findItem("2013-2014"));
                EXPECT_EQ(app->run.CurrentAY.text(), "2013-2014");
                dialogs.verifyAllConsumed();
            }
        }
    }
}

}  // namespace
}  // namespace levora::shell::test
