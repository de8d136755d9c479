// Times what a person does in the real Qt windows (offscreen platform), from
// the action to an empty event queue with every paint done, each beside its
// floors measured in the same run:
//   pick a year with n prepaid lines      vs the SELECT, and a QTableView of the rows
//   the same in the earlier edition, 20 lines
//   Enter and an arrow key in the asset form's house grid of 2,000 properties
//   Enter in a Form BA schedule of 2,000 rows
//   a digit in the number-of-properties box (20 properties) vs the same edit headless
//   the asset form's OK, 20 and 2,000 items a tab, with and without 100,000
//   rows of other assessees in every workings table   vs SQLite replacing the
//                                            same rows
//   the asset form's OK at 2,000 and 20,000 items, its peak memory
//                                          vs SQLite replacing the same rows
//   the asset form opened on 200, 2,000 and 20,000 items
//                                          vs the SELECTs into QTableViews
//   Down and Up in the challan list of 20,000 challans, median and slowest
//                                          vs a plain QComboBox
//   the sheet preview of a 2,000-row grid vs painting its first page
//   Form BA of 5,000 rows opened, every tab drawn vs QTableViews of the same rows
//   Form BA Preview at 20, 2,000 and 20,000 rows a schedule vs painting the
//                                            page it shows
//   the e-return of Form BA (250 and 2,000 rows a schedule) written from the open
//   window, and read back into it          vs pugixml saving and parsing the
//                                            same document, and the parse plus
//                                            the same cells put into the grids
//                                            of a headless Form BA
//   start-up to the painted start form vs a bare window of 16 boxes
//   start-up over 20, 2,000 and 20,000 stored schedule lines, with and without
//   the start's word on the schedules, and its peak memory; the check alone
//   in a started program, in time and processor time
//
// Usage: windows-bench [repetitions [case]]   (default 5; each figure is the median)
// where case is one of start-up, start-check, pick-year, house-grid, count-digit, asset-ok,
// asset-ok-peak, asset-open, challan-list, sheet-preview, formba-enter,
// formba-open, formba-preview, formba-xml (all by default).
// The start-up runs this program again as a child ("--start-form <program
// folder>", "--bare"), so each start pays for its own QApplication.

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QProcess>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <sqlite3.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include "assets/AssetDesigns.h"
#include "assets/AssetForms.h"
#include "assets/StoredTotals.h"
#include "assets/frmImmovable.h"
#include "bench/BenchTables.h"
#include "dbupdate/steps/StepEngine.h"
#include "formba/documents/FormBADocuments.h"
#include "formba/documents/FormBAXml.h"
#include "formba/documents/PrintWork.h"
#include "formba/documents/PrintedFormBA.h"
#include "formba/documents/ReturnFiles.h"
#include "formba/documents/XmlValues.h"
#include "formba/screen/frmFormBA.h"
#include "output/OutputForms.h"
#include "output/frmChallan282.h"
#include "output/frmSprPreview.h"
#include "platform/basic/Clock.h"
#include "platform/basic/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/process/Launcher.h"
#include "platform/registry/Registry.h"
#include "platform/ui/GridPrint.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/PagePainter.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "platform/xml/Document.h"
#include "shell/App.h"
#include "shell/frmITMDIParent.h"
#include "shell/frmWealthMain.h"
#include "testing/TempInstallation.h"
#include "tests/formba/documents/SampleReturn.h"

namespace {

using namespace levora;
using Clock = std::chrono::steady_clock;
using bench::readTable;
using bench::Table;

int Repetitions = 5;
int Failures = 0;

constexpr int AssesseeNo = 1234;
constexpr const char* Year = "2014-2015";
// The earlier edition's last year.
constexpr const char* EarlierYear = "2013-2014";

void fail(const std::string& what) {
    std::cerr << "FAILED: " << what << '\n';
    ++Failures;
}

// Counts every event the application delivers, to tell when the queue ran dry.
class EventCounter : public QObject {
  public:
    long count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        ++count;
        return QObject::eventFilter(watched, event);
    }
};
EventCounter& events() {
    static EventCounter counter;
    return counter;
}

// Runs the event loop (and the forms' idle work) until a round delivers
// nothing: every queued sync, layout and paint is done.
void settle(shell::App* app = nullptr) {
    for (int round = 0; round < 500; ++round) {
        events().count = 0;
        QApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (app != nullptr) app->forms().doEvents();
        if (events().count == 0) return;
    }
}

// Median milliseconds of `work`, with `prepare` run untimed before each.
double medianMs(const std::function<void()>& work, const std::function<void()>& prepare = {}) {
    std::vector<double> times;
    for (int i = 0; i < Repetitions; ++i) {
        if (prepare) prepare();
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char* what, int size, double time, const char* floorName, double floor) {
    std::printf("%-46s %6d  %10.2f ms   %-18s %10.2f ms  %8.2fx\n", what, size, time, floorName,
                floor, floor > 0 ? time / floor : 0.0);
}

class QuietDialogs final : public ui::Dialogs {
  public:
    QuietDialogs() : ui::Dialogs("ZizaraZez") {}
    ui::MsgResult showMessage(const ui::MessageBoxRequest& request) override {
        // The benchmark puts its schedule rows in behind the computation's
        // back, as a "No" at the close question leaves them, so the start
        // rightly says that the two differ; that is not what is timed.
        if (!request.text.starts_with(shell::ScheduleDisagreementText))
            fail("a box came up: " + request.text);
        return ui::MsgResult::OK;
    }
    std::optional<std::filesystem::path> openFile(const ui::FileDialogRequest&) override {
        return {};
    }
    std::optional<std::filesystem::path> saveFile(const ui::FileDialogRequest&) override {
        return {};
    }
    std::optional<ui::PrintSettings> printSetup(const ui::PrintSettings&) override { return {}; }
    void showModal(ui::Form&) override {}
};

class NoLauncher final : public process::Launcher {
  public:
    process::LaunchResult start(const process::LaunchRequest&) override { return {}; }
};

// The same rows in a plain QTableView, shown and painted.
std::unique_ptr<QTableView> plainView(const Table& rows) {
    auto view = std::make_unique<QTableView>();
    auto* model =
        new QStandardItemModel(static_cast<int>(rows.size()),
                               rows.empty() ? 0 : static_cast<int>(rows[0].size()), view.get());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            model->setItem(static_cast<int>(r), static_cast<int>(c),
                           new QStandardItem(QString::fromStdString(rows[r][c])));
    view->setModel(model);
    view->resize(800, 500);
    view->show();
    return view;
}

// An installation with its computation tables, an assessee and rows.
struct Installation {
    // The hive files in the environment, for a program started from here.
    testing::TempInstallation install{testing::TempInstallationOptions{true, true, true}};
    Installation() {
        db::Connection assessee = install.open("Assessee.mdb");
        for (const auto& step : dbupdate::assesseeDatabaseSteps())
            dbupdate::runStep(step, &assessee);
        assessee.execute(
            "INSERT INTO AssesseeInfo (AssesseeNo, Assessee_Name, FirstName, LastName, City, "
            "Status, Sex, Residential_Status) VALUES (?, 'Asha Rao', 'Asha', 'Rao', 'Pune', 0, 1, "
            "0)",
            {AssesseeNo});
        db::Connection wtax = install.open("LVWTax.mdb");
        for (const auto& step : dbupdate::wealthTaxSteps()) dbupdate::runStep(step, &wtax);
    }
    // Inserts rows in one transaction; `values` gives row i's values after
    // AssesseeNo and FY.
    void insert(const std::string& table, const std::string& columns, int rows,
                const std::function<db::Params(int)>& values, const std::string& year = Year) {
        db::Connection wtax = install.open("LVWTax.mdb");
        std::string marks = "?, ?, ?";
        for (char c : columns)
            if (c == ',') marks += ", ?";
        const std::string sql =
            "INSERT INTO [" + table + "] (AssesseeNo, FY, " + columns + ") VALUES (" + marks + ")";
        db::Transaction t(wtax);
        for (int i = 0; i < rows; ++i) {
            db::Params p{AssesseeNo, year};
            for (auto& v : values(i)) p.push_back(v);
            wtax.execute(sql, p);
        }
        t.commit();
    }
};

// The program as main() builds it, with or without its Qt windows.
struct Session {
    QuietDialogs dialogs;
    basic::ManualClock clock{std::chrono::local_days{std::chrono::year{2014} / 8 / 1}};
    NoLauncher launcher;
    std::unique_ptr<shell::App> app;
    std::unique_ptr<ui::qt::QtFrontEnd> frontEnd;

    // A second session beside a first must open another assessee: the program
    // lets one copy only open an assessee's year.
    Session(Installation& i, bool windows, shell::Edition edition = shell::Edition::Current,
            int assessee = AssesseeNo) {
        app = std::make_unique<shell::App>(
            edition, shell::AppServices{i.install.registry(), dialogs, clock, launcher,
                                        i.install.programFolder()});
        if (windows) frontEnd = std::make_unique<ui::qt::QtFrontEnd>(app->forms());
        app->setCommandLine(std::string(edition == shell::Edition::Legacy ? EarlierYear : Year) +
                            " " + std::to_string(assessee) + " Individual X 0");
        app->computerNameSource = [] { return std::string("BENCH-PC"); };
        shell::registerShellForms(*app);
        assets::registerAssetForms(*app);
        formba::registerFormBAForms(*app, {formba::FormBADocumentsExtension()});
        output::registerOutputForms(*app);
        app->hooks.previewGridSheet = [this](ui::Grid& grid) { output::previewSheet(*app, grid); };
    }
    ~Session() {
        frontEnd.reset();
        app.reset();
        settle();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    shell::frmWealthMain& start() {
        return app->form<shell::frmWealthMain>(shell::WealthMainFormName);
    }
    ui::qt::FormWindow& window(ui::Form& form) { return frontEnd->window(form); }
    void settle() { ::settle(app.get()); }
};

// ---- start-up ---------------------------------------------------------------

// The program's own start as a process of its own: the App with its forms and
// the Qt front end over the installation the environment names, until the
// start form is painted.
// The process's peak resident set, in MB, on standard output for the parent.
void sayPeak() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak %.1f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
}

// The calling thread's processor time, which other work on the machine leaves alone.
double threadCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// "--no-check" leaves out the start's word on the schedules stored behind the
// computation, the same start otherwise.
int startFormChild(int argc, char* argv[]) {
    const bool check = !(argc > 3 && std::string_view(argv[3]) == "--no-check");
    QApplication qt(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    qt.installEventFilter(&events());
    registry::Registry registry = registry::Registry::fromEnvironment();
    QuietDialogs dialogs;
    basic::SystemClock clock;
    NoLauncher launcher;
    shell::App app(shell::Edition::Current, {registry, dialogs, clock, launcher, argv[2]});
    ui::qt::QtFrontEnd frontEnd(app.forms());
    app.setCommandLine("2014-2015 1234 Individual X 0");
    shell::registerShellForms(app);
    assets::registerAssetForms(app);
    formba::registerFormBAForms(app);
    output::registerOutputForms(app);
    // The check as the start runs it, timed where it runs.
    double checkMs = 0;
    double checkCpuMs = 0;
    if (check)
        app.hooks.storedScheduleTotals = [&app, &checkMs, &checkCpuMs] {
            const auto start = Clock::now();
            const double cpuStart = threadCpuMs();
            std::vector<shell::ScheduleTotal> totals = assets::storedScheduleTotals(app);
            checkCpuMs += threadCpuMs() - cpuStart;
            checkMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            return totals;
        };
    else
        app.hooks.storedScheduleTotals = [] { return std::vector<shell::ScheduleTotal>{}; };
    app.form(shell::WealthMainFormName).show();
    settle(&app);
    std::printf("check %.3f\ncheckcpu %.3f\n", checkMs, checkCpuMs);
    sayPeak();
    return Failures;
}

// The floor: a bare Qt window of 16 boxes, shown and painted.
int bareChild(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    qt.installEventFilter(&events());
    QMainWindow window;
    auto* canvas = new QWidget;
    auto* grid = new QGridLayout(canvas);
    for (int i = 0; i < 16; ++i) grid->addWidget(new QLineEdit(canvas), i / 2, i % 2);
    window.setCentralWidget(canvas);
    window.show();
    settle();
    sayPeak();
    return 0;
}

// A child process's median time to its end, and its median peak memory.
struct ProcessFigures {
    double ms;
    double peakMb;
    double checkMs;     // the start's check, as the child timed it
    double checkCpuMs;  // and its processor time
};

// The median of a figure each run gave.
double medianSaid(std::vector<double> figures) {
    std::sort(figures.begin(), figures.end());
    return figures[figures.size() / 2];
}

ProcessFigures processRun(const QStringList& arguments) {
    std::vector<double> peaks;
    std::vector<double> checks;
    std::vector<double> checkCpus;
    const double ms = medianMs([&] {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        if (!child.waitForFinished(60000) || child.exitCode() != 0) fail("start-up child");
        const QByteArray said = child.readAllStandardOutput();
        const auto figure = [&said](const char* name) {
            const qsizetype at = said.lastIndexOf(name);
            return at < 0 ? 0 : std::atof(said.constData() + at + std::strlen(name));
        };
        peaks.push_back(figure("peak "));
        checks.push_back(figure("check "));
        checkCpus.push_back(figure("checkcpu "));
    });
    return {ms, medianSaid(peaks), medianSaid(checks), medianSaid(checkCpus)};
}

double processMs(const QStringList& arguments) { return processRun(arguments).ms; }

void startUp() {
    Installation installation;
    const double program = processMs(
        {"--start-form", QString::fromStdString(installation.install.programFolder().string())});
    const double floor = processMs({"--bare"});
    report("start-up to the painted start form (process)", 1, program, "bare 16 boxes", floor);
}

// ---- start-up over stored schedules -----------------------------------------

// `rows` schedule lines stored behind the computation's back: the house
// properties, urban land, firms and jewellery of the asset form, with the
// strip's figures its OK stores beside them (`lineTotals` leaves them out, so
// that the urban land and firm lines give them), the deemed and exempted
// assets.
void storeScheduleRows(Installation& i, int rows, bool lineTotals) {
    const auto share = [rows](int percent) { return std::max(1, rows * percent / 100); };
    i.insert("Immovable Property Details",
             "AssetType, PropertyNo, TypeOfProperty, AnnualRent, AnnualValueByLocalAuthority, "
             "TaxesPaid, PropertyConstructedOn, CostOfAcquition, PremiumAddedRate, DebtOwed",
             share(10), [](int n) -> db::Params {
                 return {0,
                         n + 1,
                         "Residential House",
                         120000.5 + n,
                         90000,
                         4000.25,
                         assets::tenureList()[static_cast<std::size_t>(n % 3)],
                         500000,
                         "5",
                         1000};
             });
    i.insert("Urban Land", "AssetType, UrbanLandDescription, ValueOfUrbanLand, DebtOwed, NetAmount",
             share(25), [](int n) -> db::Params {
                 return {0, "Plot " + std::to_string(n), 400000.5 + n, 1000, 399000.5 + n};
             });
    i.insert("InterestInFirmOrAOP",
             "AssetType, NameAddressofFirm, ValueOfInterest, DebtOwed, NetAmount", share(15),
             [](int n) -> db::Params {
                 return {0, "Firm " + std::to_string(n), 50000 + n, 2500.75, 47499.25 + n};
             });
    i.insert("jewellery",
             "JwelleryNo, ItemDesc, GrossWeight, TotalValOfJewellery, DebtOwned, NetAmt", share(15),
             [](int n) -> db::Params {
                 return {n + 1, "Item " + std::to_string(n),     20.5, 80000.5,
                         0,     basic::numberToText(80000.5 + n)};
             });
    if (!lineTotals)
        i.insert(
            "Asset Details",
            "AssetType, NetUrbanLand, NetMovableProperty, NetInterestInFirm, NetBusinessAssets", 1,
            [](int) -> db::Params {
                return {0, 1500000.5, 0, 250000.25, 0};
            });
    i.insert("DeemedAssetDetails",
             "DeemedAssetDetails, TypeOfAsset, DeemedAssetValue, DebtOwed, NetAmount", share(10),
             [](int n) -> db::Params {
                 return {"held by minor child", "Urban Land", 30000.5 + n, 500, 29500.5 + n};
             });
    i.insert("AssetUnderExemption",
             "ExemptedAssetDesc, ExemptedAmount, DebtOwed, NetAmount, ResonsForClaim", share(25),
             [](int n) -> db::Params {
                 return {"Property held under a trust", 70000.25 + n, 0, 70000.25 + n, "trust"};
             });
}

// The start beside the same start without the schedules check, a bare window,
// and the check alone in a running program.
void startCheck() {
    const ProcessFigures bare = processRun({"--bare"});
    std::printf("%-46s %6s  %10.2f ms   peak %8.1f MB\n", "bare window of 16 boxes (process)", "",
                bare.ms, bare.peakMb);
    const auto measure = [](int rows, bool lineTotals) {
        Installation installation;
        storeScheduleRows(installation, rows, lineTotals);
        const QString folder =
            QString::fromStdString(installation.install.programFolder().string());
        const ProcessFigures with = processRun({"--start-form", folder});
        const ProcessFigures without = processRun({"--start-form", folder, "--no-check"});
        const char* start = lineTotals ? "start-up, rows, no strip figures (process)"
                                       : "start-up, schedule rows (process)";
        report(start, rows, with.ms, "without the check", without.ms);
        report("the check within that start", rows, with.checkMs, "start-up (process)", with.ms);
        std::printf("%-46s %6d  %10.2f ms\n", "the check within that start, processor time", rows,
                    with.checkCpuMs);
        std::printf("%-46s %6d  %10.1f MB   %-18s %10.1f MB  %+8.1f MB\n",
                    "start-up peak memory, schedule rows", rows, with.peakMb, "without the check",
                    without.peakMb, with.peakMb - without.peakMb);
        Session session(installation, false);
        session.start();
        const double check = medianMs([&] { (void)session.app->hooks.storedScheduleTotals(); });
        report("the check alone, in a started program", rows, check, "start-up (process)", with.ms);
        // Its processor time, which other work on the machine leaves alone.
        std::vector<double> cpu;
        for (int r = 0; r < Repetitions; ++r) {
            const double before = threadCpuMs();
            (void)session.app->hooks.storedScheduleTotals();
            cpu.push_back(threadCpuMs() - before);
        }
        std::sort(cpu.begin(), cpu.end());
        std::printf("%-46s %6d  %10.2f ms\n", "the check alone, processor time", rows,
                    cpu[cpu.size() / 2]);
    };
    for (const int rows : {20, 2000, 20000}) measure(rows, false);
    // The lines as they come without the asset form's OK: every line counts.
    measure(20000, true);
}

// ---- pick a year ------------------------------------------------------------

void pickYear(int lines, shell::Edition edition = shell::Edition::Current) {
    const bool earlier = edition == shell::Edition::Legacy;
    const std::string year = earlier ? EarlierYear : Year;
    Installation installation;
    installation.insert(
        "PrePaidTaxes", "BankBranchName, BankBranch, BSRCode, DateOfPayment, ChallanSrNo, Amount",
        lines,
        [](int i) {
            return db::Params{"State Bank " + std::to_string(i),
                              "Fort",
                              "0510308",
                              "2015-03-15",
                              i % 100000,
                              1000 + i};
        },
        year);
    Session s(installation, true, edition);
    shell::frmWealthMain& start = s.start();
    start.show();
    s.settle();
    const int designed = start.sprSATax.maxRows();
    const int item = start.cboFY.findItem(year);
    const double window = medianMs(
        [&] {
            start.cboFY.pick(item);
            s.settle();
        },
        [&] {
            start.cboFY.setListIndex(-1);
            start.sprSATax.clearRange(1, 1, start.sprSATax.maxCols(), start.sprSATax.maxRows());
            start.sprSATax.setMaxRows(designed);
            s.settle();
        });
    if (start.sprSATax.dataRowCnt() != lines) fail("prepaid lines shown after the pick");
    Table rows;
    const double select = medianMs([&] {
        rows = readTable(s.app->db.WTaxConn,
                         "Select * From PrePaidTaxes where AssesseeNo = ? And FY = ?",
                         {AssesseeNo, year});
    });
    std::unique_ptr<QTableView> view;
    const double plain = medianMs(
        [&] {
            view = plainView(rows);
            settle();
        },
        [&] {
            view.reset();
            settle();
        });
    view.reset();
    report(earlier ? "pick a year, prepaid lines (earlier edition)" : "pick a year, prepaid lines",
           lines, window, "SELECT", select);
    report("", lines, window, "QTableView", plain);
}

// ---- the asset form ---------------------------------------------------------

void insertProperties(Installation& installation, int properties) {
    installation.insert(
        "Immovable Property Details",
        "AssetType, PropertyNo, TypeOfProperty, Address, City, AnnualRent, "
        "AnnualValueByLocalAuthority, TaxesPaid, CostOfAcquition, DebtOwed, NetValue",
        properties, [](int i) {
            return db::Params{0,
                              i + 1,
                              "Residential",
                              "Flat " + std::to_string(i),
                              "Mumbai",
                              12000 + i,
                              10000 + i,
                              1200,
                              500000,
                              1000,
                              0};
        });
}

// The first cell of a column a person may type an amount into.
int amountRow(const ui::Grid& grid, int col) {
    for (int r = 1; r <= grid.maxRows(); ++r)
        if (grid.cellType(col, r).kind == ui::CellKind::Number && !grid.locked(col, r)) return r;
    return 0;
}

// Types an amount into a cell's editor, left open for the Enter to come.
QWidget* typeInto(QTableView& view, int col, int row, const std::string& amount) {
    const QModelIndex cell = view.model()->index(row - 1, col - 1);
    view.setFocus();
    view.setCurrentIndex(cell);
    view.edit(cell);
    for (auto* editor : view.viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible()) {
            QTest::keyClicks(editor, QString::fromStdString(amount));
            return editor;
        }
    fail("no cell editor opened");
    return &view;
}

void houseGrid(int properties) {
    Installation installation;
    insertProperties(installation, properties);
    Session s(installation, true);
    s.start();
    s.app->run.CurrentAssesseeNo = AssesseeNo;
    s.app->run.CurrentAY = shell::TaxYear(std::string(Year), shell::Edition::Current);
    auto& form = s.app->form<assets::frmImmovable>(assets::frmImmovable::FormName);
    form.show();
    s.settle();
    ui::Grid& grid = form.sprImmovable;
    auto* view = qobject_cast<QTableView*>(s.window(form).widgetOf(grid));
    const int col = std::min(grid.maxCols(), properties / 2 + 1);
    const int row = amountRow(grid, col);
    if (view == nullptr || row == 0) {
        fail("no amount cell in the house grid");
        return;
    }
    int amount = 5000;
    QWidget* editor = nullptr;
    const int layoutsBefore = s.window(form).gridLayouts();
    const double enter = medianMs(
        [&] {
            QTest::keyClick(editor, Qt::Key_Return);
            s.settle();
        },
        [&] {
            s.settle();
            editor = typeInto(*view, col, row, std::to_string(++amount));
        });
    if (grid.value(col, row) != std::to_string(amount)) fail("the typed amount was not stored");
    const int layouts = s.window(form).gridLayouts() - layoutsBefore;
    bool down = true;
    const double arrow = medianMs(
        [&] {
            QTest::keyClick(view, down ? Qt::Key_Down : Qt::Key_Up);
            s.settle();
        },
        [&] {
            down = !down;
            s.settle();
        });
    const double select = medianMs([&] {
        readTable(s.app->db.WTaxConn,
                  "Select * From [Immovable Property Details] Where AssesseeNo = ? And FY = ? "
                  "And AssetType = ? Order By PropertyNo",
                  {AssesseeNo, Year, 0});
    });
    report("Enter in the house grid, properties", properties, enter, "SELECT", select);
    report("arrow key in the house grid, properties", properties, arrow, "SELECT", select);
    std::printf("%-46s %6d  %10d layouts for %d Enters\n", "", properties, layouts, Repetitions);
}

// A digit typed into the count box: "2" becomes "20" properties.
void countDigit(int properties) {
    Installation installation;
    insertProperties(installation, properties);
    const auto time = [&](bool windows) {
        Session s(installation, windows);
        s.start();
        s.app->run.CurrentAssesseeNo = AssesseeNo;
        s.app->run.CurrentAY = shell::TaxYear(std::string(Year), shell::Edition::Current);
        auto& form = s.app->form<assets::frmImmovable>(assets::frmImmovable::FormName);
        form.show();
        s.settle();
        const double ms = medianMs(
            [&] {
                form.cboNumberOfProperty.userEdit(std::to_string(properties));
                s.settle();
            },
            [&] {
                form.cboNumberOfProperty.userEdit(std::to_string(properties / 10));
                s.settle();
            });
        if (form.sprImmovable.colHidden(properties + 1)) fail("the count box showed no column");
        return ms;
    };
    const double headless = time(false);
    const double window = time(true);
    report("a digit in the count box, properties", properties, window, "headless", headless);
}

// ---- the asset form's OK ------------------------------------------------------

// The asset form's tables as one assessee keeps them for a year: properties with
// both workings, and jewellery items with a stone each; beside them, when asked,
// 100,000 rows of other assessees in every workings table.
void fillAssets(Installation& installation, int items, bool practice) {
    insertProperties(installation, items);
    for (const char* table : {"Annual Rent", "Unbuilt Area"})
        installation.insert(
            table,
            "AssetType, PropertyNo, " +
                std::string(table[0] == 'A' ? "RecievableRent" : "AggregateAreaOfPlot"),
            items, [](int i) {
                return db::Params{0, i + 1, 1000 + i};
            });
    installation.insert(
        "jewellery", "JwelleryNo, ItemDesc, Unit, GrossWeight, NetWeight", items, [](int i) {
            return db::Params{i + 1, "Bangle " + std::to_string(i), "Grams", 20.5, 18.25};
        });
    installation.insert("PreciousStones", "JwelleryDetailNo, Description, Weight, ValueOfStones",
                        items, [](int i) {
                            return db::Params{i + 1, "Ruby " + std::to_string(i), 1.5, 500};
                        });
    if (!practice) return;
    db::Connection wtax = installation.install.open("LVWTax.mdb");
    const std::string others =
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) ";
    wtax.execute(others +
                 "INSERT INTO [Annual Rent] (AssesseeNo, FY, AssetType, PropertyNo, "
                 "RecievableRent) SELECT 5000 + i / 20, '2014-2015', 0, i % 20 + 1, 1000 FROM n");
    wtax.execute(others +
                 "INSERT INTO [Unbuilt Area] (AssesseeNo, FY, AssetType, PropertyNo, "
                 "AggregateAreaOfPlot) SELECT 5000 + i / 20, '2014-2015', 0, i % 20 + 1, 900 "
                 "FROM n");
    wtax.execute(others +
                 "INSERT INTO PreciousStones (AssesseeNo, FY, JwelleryDetailNo, Description, "
                 "Weight, ValueOfStones) SELECT 5000 + i / 20, '2014-2015', i % 20 + 1, "
                 "'Pearl', 1, 100 FROM n");
}

// `edited`: a text of the first property and of the first jewellery item typed
// anew before each OK, so that both tables are written again.
void assetOk(int items, bool practice, bool edited) {
    Installation installation;
    fillAssets(installation, items, practice);
    Session s(installation, true);
    s.start();
    s.app->run.CurrentAssesseeNo = AssesseeNo;
    s.app->run.CurrentAY = shell::TaxYear(std::string(Year), shell::Edition::Current);
    const auto open = [&]() -> assets::frmImmovable& {
        auto& form = s.app->form<assets::frmImmovable>(assets::frmImmovable::FormName);
        form.show();
        s.settle();
        return form;
    };
    assets::frmImmovable* form = nullptr;
    const double ok = medianMs(
        [&] {
            form->cmdOK.click();
            s.settle();
        },
        [&] {
            form = &open();
            if (!edited) return;
            static int edit = 0;
            const std::string text = "Edited " + std::to_string(++edit);
            form->sprImmovable.setText(2, 2, text);
            form->sprJewellary.setText(2, 1, text);
        });
    if (s.app->forms().loaded(assets::frmImmovable::FormName) != nullptr)
        fail("the asset form stayed open after its OK");
    if (std::getenv("BENCH_BREAKDOWN")) {
        form = &open();
        const double save = medianMs([&] { form->SaveAssetComputation(); });
        std::printf("  save alone %.2f ms\n", save);
        sqlite3_trace_v2(
            s.app->db.WTaxConn.handle(), SQLITE_TRACE_PROFILE,
            [](unsigned, void*, void* p, void* x) {
                const double ms = static_cast<double>(*static_cast<sqlite3_int64*>(x)) / 1e6;
                if (ms > 1)
                    std::printf("   %8.2f ms %.120s\n", ms,
                                sqlite3_sql(static_cast<sqlite3_stmt*>(p)));
                return 0;
            },
            nullptr);
        form->SaveAssetComputation();
        sqlite3_trace_v2(s.app->db.WTaxConn.handle(), 0, nullptr, nullptr);
        form->unload();
        s.settle();
    }
    const auto count = readTable(s.app->db.WTaxConn,
                                 "SELECT (SELECT count(*) FROM [Annual Rent] WHERE AssesseeNo = ?) "
                                 "+ (SELECT count(*) FROM PreciousStones WHERE AssesseeNo = ?)",
                                 {AssesseeNo, AssesseeNo});
    if (count.at(0).at(0) != std::to_string(2 * items)) fail("the OK lost workings or stones");
    const double floor =
        bench::sqliteReplacing(s.app->db.WTaxConn,
                               {"Immovable Property Details", "jewellery", "Annual Rent",
                                "Unbuilt Area", "PreciousStones"},
                               "WHERE AssesseeNo = 1234 AND FY = '2014-2015'",
                               [](const std::function<void()>& work) { return medianMs(work); });
    const std::string what =
        std::string(edited ? "asset form OK, 2 items edited" : "asset form OK, items unchanged") +
        (practice ? " +100k" : "");
    report(what.c_str(), items, ok, "SQLite replacing", floor);
}

// The growth of the resident set's peak while `work` runs, in MB.
double peakGrowthMb(const std::function<void()>& work) {
    const auto statusKb = [](const char* field) {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
        return 0L;
    };
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKb("VmRSS:");
    work();
    return static_cast<double>(statusKb("VmHWM:") - before) / 1024.0;
}

// The OK's peak memory over the open form, every item's text typed anew so
// that every row is written, beside SQLite replacing the same rows.
void assetOkPeak(int items) {
    Installation installation;
    fillAssets(installation, items, false);
    Session s(installation, true);
    s.start();
    s.app->run.CurrentAssesseeNo = AssesseeNo;
    s.app->run.CurrentAY = shell::TaxYear(std::string(Year), shell::Edition::Current);
    for (const bool edited : {false, true}) {
        auto& form = s.app->form<assets::frmImmovable>(assets::frmImmovable::FormName);
        form.show();
        s.settle();
        if (edited) {
            form.sprImmovable.setText(2, 2, "Edited");
            form.sprJewellary.setText(2, 1, "Edited");
        }
        const double ok = peakGrowthMb([&] {
            form.cmdOK.click();
            s.settle();
        });
        const double floor = peakGrowthMb([&] {
            bench::sqliteReplacing(s.app->db.WTaxConn, {"Immovable Property Details", "jewellery"},
                                   "WHERE AssesseeNo = 1234 AND FY = '2014-2015'",
                                   [](const std::function<void()>& work) {
                                       work();
                                       return 0.0;
                                   });
        });
        std::printf("%-46s %6d  %10.1f MB   %-18s %10.1f MB\n",
                    edited ? "asset form OK, peak, first items edited"
                           : "asset form OK, peak, items unchanged",
                    items, ok, "SQLite replacing", floor);
    }
}

// Opening the asset form on `items` properties and jewellery items, until
// every page is painted, beside the SELECTs of the same rows and a plain
// QTableView of each.
void assetOpen(int items) {
    Installation installation;
    fillAssets(installation, items, false);
    Session s(installation, true);
    s.start();
    s.app->run.CurrentAssesseeNo = AssesseeNo;
    s.app->run.CurrentAY = shell::TaxYear(std::string(Year), shell::Edition::Current);
    const double window = medianMs(
        [&] {
            auto& form = s.app->form<assets::frmImmovable>(assets::frmImmovable::FormName);
            form.show();
            s.settle();
        },
        [&] {
            if (ui::Form* f = s.app->forms().loaded(assets::frmImmovable::FormName)) f->unload();
            s.settle();
        });
    const auto& form = s.app->form<assets::frmImmovable>(assets::frmImmovable::FormName);
    if (form.sprImmovable.maxCols() < items + 1) fail("the asset form shows too few properties");
    std::vector<Table> tables;
    const auto select = [&] {
        tables.clear();
        for (const char* sql :
             {"Select * From [Immovable Property Details] Where AssesseeNo = ? And FY = ? "
              "Order By PropertyNo",
              "Select * From jewellery Where AssesseeNo = ? And FY = ? Order By JwelleryNo"})
            tables.push_back(readTable(s.app->db.WTaxConn, sql, {AssesseeNo, Year}));
    };
    select();
    std::vector<std::unique_ptr<QTableView>> views;
    const double plain = medianMs(
        [&] {
            select();
            for (const Table& t : tables) {
                views.push_back(plainView(t));
                settle();
            }
        },
        [&] {
            views.clear();
            settle();
        });
    views.clear();
    report("open the asset form, items", items, window, "SELECT+QTableView", plain);
}

// ---- the sheet preview --------------------------------------------------------

void sheetPreview(int lines) {
    Installation installation;
    Session s(installation, true);
    shell::frmWealthMain& start = s.start();
    start.show();
    s.settle();
    ui::Grid& grid = start.sprSATax;
    grid.setMaxRows(lines);
    for (int r = 1; r <= lines; ++r) {
        grid.setText(1, r, "State Bank " + std::to_string(r));
        grid.setText(2, r, "Fort");
        grid.setText(6, r, std::to_string(1000 + r));
    }
    s.settle();
    const auto open = [&] {
        s.app->hooks.previewGridSheet(grid);
        s.settle();
    };
    // Its first open builds the window; Close keeps it for the next.
    const double first = medianMs(open, [&] {
        if (ui::Form* f = s.app->forms().loaded("frmSprPreview")) f->unload();
        s.settle();
    });
    const double window = medianMs(open, [&] {
        s.app->form<output::frmSprPreview>("frmSprPreview").cmdClose.click();
        s.settle();
    });
    if (s.app->forms().loaded("frmSprPreview") == nullptr) fail("no sheet preview");
    const std::vector<report::Page> pages = ui::renderSheet(grid);
    QImage image(900, 1200, QImage::Format_RGB32);
    const double paint = medianMs([&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        ui::qt::paintPage(painter, pages.front(), QRectF(0, 0, image.width(), image.height()));
    });
    std::vector<report::Page> laidOut;
    const double layOutAndPaint = medianMs([&] {
        laidOut = ui::renderSheet(grid);
        image.fill(Qt::white);
        QPainter painter(&image);
        ui::qt::paintPage(painter, laidOut.front(), QRectF(0, 0, image.width(), image.height()));
    });
    // What the preview does before painting: every page laid out, the shown one drawn.
    const double layOutOnly = medianMs([&] {
        const auto source = ui::layOutSheet(grid);
        if (source->page(0).primitives.empty()) fail("an empty first page");
    });
    report("sheet preview, grid rows", lines, window, "paint its page", paint);
    report("  its first open", lines, first, "paint its page", paint);
    report("", lines, window, "draw all + paint", layOutAndPaint);
    report("", lines, layOutOnly, "(lay out, draw 1)", paint);
}

// ---- the challan list ----------------------------------------------------------

// Down keys in the challan window's list of `challans`, each until its
// challan is shown, beside the same keys in a plain QComboBox of as many entries.
void challanList(int challans) {
    Installation installation;
    {
        db::Connection forms = installation.install.open("LVForms.mdb");
        const std::string numbers =
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(challans - 1) + ") ";
        forms.execute(numbers +
                      "INSERT INTO Challan (AssesseeNo, AY, ChallanNo, ChallanDate, "
                      "TaxApplicable, TypeOfPayment, InstallmentNo, IncomeTax, Total) SELECT "
                      "1234, '2014-2015', 'ITNS282', '2014-06-15', 1, 300, 1, 1000 + i, 1000 + i "
                      "FROM n");
    }
    Session s(installation, true);
    s.start();
    s.app->run.CurrentAssesseeNo = AssesseeNo;
    auto& form = s.app->form<output::frmChallan282>(output::ChallanFormName);
    form.show();
    s.settle();
    if (form.cboChallanList.listCount() != challans) fail("the challan list lacks challans");
    auto* list = qobject_cast<QComboBox*>(s.window(form).widgetOf(form.cboChallanList));
    if (list == nullptr) {
        fail("no challan list");
        return;
    }
    const auto keys = [&](QComboBox& box, const std::function<void()>& after) {
        box.setFocus();
        box.setCurrentIndex(challans / 2);
        after();
        std::vector<double> times;
        for (int i = 0; i < 4 * Repetitions; ++i) {
            const auto start = Clock::now();
            QTest::keyClick(&box, i % 2 == 0 ? Qt::Key_Down : Qt::Key_Up);
            after();
            times.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        return std::pair{times[times.size() / 2], times.back()};
    };
    const auto [median, slowest] = keys(*list, [&] { s.settle(); });
    if (form.cboChallanList.listIndex() != challans / 2) fail("the keys moved the list elsewhere");
    QComboBox plain;
    QStringList entries;
    for (int i = 0; i < challans; ++i) entries << QString::number(1000 + i);
    plain.addItems(entries);
    plain.show();
    settle();
    const auto [plainMedian, plainSlowest] = keys(plain, [] { settle(); });
    report("a Down or Up key in the challan list", challans, median, "plain QComboBox",
           plainMedian);
    report("  the slowest key", challans, slowest, "plain QComboBox", plainSlowest);
}

// ---- Form BA ------------------------------------------------------------------

const std::vector<std::string> FormBATables = {"PrePaidTaxes",       "Immovable Property Details",
                                               "Urban Land",         "Movable Property Details",
                                               "jewellery",          "PreciousStones",
                                               "DeemedAssetDetails", "InterestInFirmOrAOP",
                                               "AssetUnderExemption"};

void fillFormBA(Installation& i, int n) {
    const auto text = [](const char* what, int k) { return std::string(what) + std::to_string(k); };
    i.insert("PrePaidTaxes", "BSRCode, DateOfPayment, ChallanSrNo, Amount", n, [&](int k) {
        return db::Params{"0510032", "15/07/2014", text("", 10000 + k), 1000 + k};
    });
    i.insert("Immovable Property Details",
             "AssetType, PropertyNo, TypeOfProperty, Flat, Premises, Road, Area, City, State, "
             "Country, pincode, survey, NetValueOfProperty, DebtOwed, NetValue, NameRegValuer, "
             "RegNoValuer, DateofReportByValuer",
             n / 2, [&](int k) {
                 return db::Params{
                     0,          k,      text("House ", k), "12",      "Hill View", "MG Rd",
                     "Camp",     "Pune", "Maharashtra",     "INDIA",   "411001",    text("S", k),
                     500000 + k, 100000, 400000 + k,        "V. Shah", "R-42",      "01/04/2014"};
             });
    i.insert("Urban Land",
             "AssetType, UrbanLandDescription, City, State, ValueOfUrbanLand, DebtOwed, NetAmount",
             n - n / 2, [&](int k) {
                 return db::Params{1, text("Plot ", k), "Pune", "Maharashtra", 90000 + k,
                                   0, 90000 + k};
             });
    i.insert("Movable Property Details",
             "AssetType, SrNo, MovableDesc, MovableValue, DebtOwed, NetAmount", 3,
             [&](int k) { return db::Params{0, k + 1, text("Item ", k), 1000, 100, 900}; });
    i.insert("jewellery",
             "JwelleryNo, ItemDesc, Unit, GrossWeight, NetWeight, "
             "DescAndWeiOfPreAndSemiPreStones, ValOfPreAndSemiPreStones, TotalValOfJewellery, "
             "DebtOwned, NetAmt",
             n, [&](int k) {
                 return db::Params{
                     k + 1,  text("Bangle ", k), "Grams", 20.5, 18.25, "1 ruby", "500", 70000, 0,
                     "70000"};
             });
    i.insert("PreciousStones", "JwelleryDetailNo, Description, Weight, ValueOfStones", n,
             [&](int k) {
                 return db::Params{k + 1, text("Ruby ", k), 1.5, 500};
             });
    i.insert(
        "DeemedAssetDetails",
        "NameofOtherPerson, Relationship, PANOther, DeemedAssetValue, DebtOwed, NetAmount", 12,
        [&](int k) { return db::Params{text("Person ", k), "Son", "ABCDE1234F", 1000, 0, 1000}; });
    i.insert("InterestInFirmOrAOP",
             "AssetType, NameAddressofFirm, AddressofFirm, PANOfFirm, NameOfPartner, "
             "ProfitSharingRatio, ValueOfInterest, DebtOwed, NetAmount",
             n, [&](int k) {
                 return db::Params{
                     0, text("Firm ", k), "Pune", "ABCFE1234G", "R. Rao", 25, 4000, 0, 4000};
             });
    i.insert("AssetUnderExemption", "ExemptedAssetDesc, ExemptedAmount, DebtOwed, ResonsForClaim",
             n, [&](int k) {
                 return db::Params{text("Asset ", k), 1000, 0, "Exempt u/s 5"};
             });
}

formba::frmFormBA& openFormBA(Session& s) {
    s.start().cmdformBA_Click();
    auto& form = s.app->form<formba::frmFormBA>(formba::FormBAFormName);
    // Every page drawn once, its grids with all their rows.
    for (int tab = 0; tab < form.SSTab1.tabs(); ++tab) {
        form.SSTab1.setTab(tab);
        s.settle();
    }
    return form;
}

void formBAOpen(int n) {
    Installation installation;
    fillFormBA(installation, n);
    Session s(installation, true);
    s.start();
    s.settle();
    const double window =
        medianMs([&] { (void)openFormBA(s); },
                 [&] {
                     if (ui::Form* f = s.app->forms().loaded(formba::FormBAFormName))
                         static_cast<formba::frmFormBA*>(f)->cmdClose_Click();
                     s.settle();
                 });
    if (s.app->form<formba::frmFormBA>(formba::FormBAFormName).sprJewellery.dataRowCnt() != n)
        fail("Form BA rows");
    std::vector<Table> tables;
    const double select = medianMs([&] {
        tables.clear();
        for (const std::string& table : FormBATables)
            tables.push_back(readTable(
                s.app->db.WTaxConn, "SELECT * FROM [" + table + "] WHERE AssesseeNo = ? AND FY = ?",
                {AssesseeNo, Year}));
    });
    std::vector<std::unique_ptr<QTableView>> views;
    const double plain = medianMs(
        [&] {
            for (const Table& t : tables) {
                views.push_back(plainView(t));
                settle();
            }
        },
        [&] {
            views.clear();
            settle();
        });
    views.clear();
    report("open Form BA, every tab drawn, rows", n, window, "SELECT", select);
    report("", n, window, "QTableViews", plain);
}

void formBAEnter(int n) {
    Installation installation;
    fillFormBA(installation, n);
    Session s(installation, true);
    s.start();
    s.settle();
    formba::frmFormBA& form = openFormBA(s);
    ui::Grid& grid = form.sprJewellery;
    // The jewellery page shown, its grid with the focus.
    for (ui::Control* c = &grid; c->container() != nullptr; c = c->container())
        if (c->container() == &form.SSTab1) form.SSTab1.setTab(c->tabPage());
    s.settle();
    auto* view = qobject_cast<QTableView*>(s.window(form).widgetOf(grid));
    const int row = n / 2;
    const int col = 7;
    if (view == nullptr || grid.cellType(col, row).kind != ui::CellKind::Number) {
        fail("no amount cell in the jewellery schedule");
        return;
    }
    int amount = 70000;
    QWidget* editor = nullptr;
    const double enter = medianMs(
        [&] {
            QTest::keyClick(editor, Qt::Key_Return);
            s.settle();
        },
        [&] {
            s.settle();
            editor = typeInto(*view, col, row, std::to_string(++amount));
        });
    if (grid.value(col, row) != std::to_string(amount)) fail("the typed amount was not stored");
    const double select = medianMs([&] {
        readTable(s.app->db.WTaxConn, "SELECT * FROM [jewellery] WHERE AssesseeNo = ? AND FY = ?",
                  {AssesseeNo, Year});
    });
    report("Enter in a Form BA schedule, rows", n, enter, "SELECT", select);
}

// ---- Form BA Preview ---------------------------------------------------------

// Preview of a return of `rows` rows a schedule: staging, filling the printed
// return and the preview window shown with its first page painted, beside
// painting that page alone.
void formBAPreview(int rows) {
    Installation installation;
    const auto reports = installation.install.programFolder() / "Report";
    std::filesystem::create_directories(reports);
    std::filesystem::copy_file(
        std::filesystem::path(LEVORA_BINARY_DIR) / "bin" / "Report" / "FormBB.rpt",
        reports / "FormBB.rpt", std::filesystem::copy_options::overwrite_existing);
    Session s(installation, true);
    s.start();
    s.settle();
    s.start().cmdformBA_Click();
    s.settle();
    auto& form = s.app->form<formba::frmFormBA>(formba::FormBAFormName);
    formba::test::fillSampleReturn(form, rows);
    s.settle();
    const double window = medianMs(
        [&] {
            form.cmdPreview.click();
            s.settle();
        },
        [&] {
            if (ui::Form* f = s.app->forms().loaded("frmRepPreview")) f->unload();
            s.settle();
        });
    const ui::Form* preview = s.app->forms().loaded("frmRepPreview");
    if (preview == nullptr || !preview->visible()) {
        fail("no Form BA preview");
        return;
    }
    const int shown = preview->control<ui::PagePreview>("CRViewer1").pageCount();
    const auto work = formba::SaveBusinessAsset(*s.app, form);
    const report::Page first =
        formba::MakeFormBAReport(s.app->programFolder(), form, *work)->render().front();
    QImage image(900, 1200, QImage::Format_RGB32);
    const double paint = medianMs([&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        ui::qt::paintPage(painter, first, QRectF(0, 0, image.width(), image.height()));
    });
    report("Form BA Preview, rows a schedule", rows, window, "paint its page", paint);
    if (std::getenv("BENCH_BREAKDOWN")) {
        std::optional<formba::PrintWork> staged;
        std::unique_ptr<report::Report> filled;
        const double stage = medianMs([&] { staged = formba::SaveBusinessAsset(*s.app, form); });
        const double fill = medianMs(
            [&] { filled = formba::MakeFormBAReport(s.app->programFolder(), form, *staged); });
        const double render = medianMs([&] { (void)filled->render(); });
        std::shared_ptr<report::Report> shared = std::move(filled);
        const double layOut = medianMs([&] { (void)report::layOut(shared)->page(0); });
        std::printf(
            "  staging %.2f ms, filling %.2f ms, rendering every page %.2f ms, laying every page "
            "out and drawing the first %.2f ms\n",
            stage, fill, render, layOut);
    }
    std::printf("%-46s %6d  %10d pages\n", "", rows, shown);
}

// ---- the e-return of Form BA --------------------------------------------------

// Appends to `to` a copy of `from`'s children, one node, attribute and text at a time.
void buildLike(pugi::xml_node to, pugi::xml_node from) {
    for (pugi::xml_node child : from.children()) {
        if (child.type() == pugi::node_element) {
            pugi::xml_node element = to.append_child(child.name());
            for (pugi::xml_attribute a : child.attributes())
                element.append_attribute(a.name()).set_value(a.value());
            buildLike(element, child);
        } else if (child.type() == pugi::node_pcdata) {
            to.append_child(pugi::node_pcdata).set_value(child.value());
        } else if (child.type() == pugi::node_declaration) {
            pugi::xml_node declaration = to.append_child(pugi::node_declaration);
            for (pugi::xml_attribute a : child.attributes())
                declaration.append_attribute(a.name()).set_value(a.value());
        }
    }
}

formba::frmFormBA& formBAOf(Session& s) {
    s.start().cmdformBA_Click();
    s.settle();
    return s.app->form<formba::frmFormBA>(formba::FormBAFormName);
}

void formBAXml(int rows) {
    Installation installation;
    Session s(installation, true);
    s.start();
    s.settle();
    formba::frmFormBA& form = formBAOf(s);
    formba::test::fillSampleReturn(form, rows);
    s.settle();

    std::string text;
    const double write = medianMs([&] {
        text = formba::FormBADocumentText(*s.app, form, true);
        s.settle();
    });
    pugi::xml_document tree;
    if (!tree.load_buffer(text.data(), text.size())) {
        fail("the written document does not parse");
        return;
    }
    // The floor builds the same document node by node, as a writer does from
    // its data, and saves it.
    const double save = medianMs([&] {
        pugi::xml_document built;
        buildLike(built, tree);
        std::ostringstream out;
        built.save(out, "  ", pugi::format_default | pugi::format_no_declaration);
    });
    const std::vector<formba::test::ScheduleCell> cells = formba::test::scheduleCells(form);
    const double read = medianMs([&] {
        formba::ClearFormBA(form);
        formba::ReadFormBAXml(form, xml::Document::parse(text), "FBAMain:");
        s.settle();
    });
    if (form.sprJewellery.dataRowCnt() != rows) fail("the document read back differs");
    if (std::getenv("BENCH_BREAKDOWN")) {
        double clear = 0;
        double fill = 0;
        double shown = 0;
        std::vector<double> c, f, w;
        for (int i = 0; i < Repetitions; ++i) {
            const auto t0 = Clock::now();
            formba::ClearFormBA(form);
            const auto t1 = Clock::now();
            formba::ReadFormBAXml(form, xml::Document::parse(text), "FBAMain:");
            const auto t2 = Clock::now();
            s.settle();
            const auto t3 = Clock::now();
            c.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            f.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            w.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
        }
        for (auto* v : {&c, &f, &w}) std::sort(v->begin(), v->end());
        clear = c[c.size() / 2];
        fill = f[f.size() / 2];
        shown = w[w.size() / 2];
        std::printf("  read: clear %.2f ms, parse and fill %.2f ms, window %.2f ms\n", clear, fill,
                    shown);
    }
    const double parse = medianMs([&] {
        pugi::xml_document d;
        d.load_buffer(text.data(), text.size());
    });
    double parseAndCells = 0;
    {
        // The floor's bare form needs no data of the assessee.
        Session headless(installation, false, shell::Edition::Current, AssesseeNo + 1);
        headless.start();
        formba::frmFormBA& bare = formBAOf(headless);
        // Grids as long as the window's, as the reading leaves them.
        for (const formba::test::ScheduleCell& c : cells) {
            ui::Grid& grid = bare.control<ui::Grid>(c.grid);
            if (grid.maxRows() < c.row) grid.setMaxRows(c.row);
        }
        parseAndCells = medianMs([&] {
            pugi::xml_document d;
            d.load_buffer(text.data(), text.size());
            for (const formba::test::ScheduleCell& c : cells)
                bare.control<ui::Grid>(c.grid).setText(c.col, c.row, c.text);
        });
    }
    std::printf("%-46s %6d  %10zu bytes\n", "e-return of Form BA, rows a schedule", rows,
                text.size());
    report("write the e-return from the window", rows, write, "pugixml build+save", save);
    report("read it back into the window", rows, read, "pugixml parse", parse);
    report("", rows, read, "parse + cells", parseAndCells);
}

}  // namespace

int main(int argc, char* argv[]) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "--start-form" && argc > 2) return startFormChild(argc, argv);
        if (mode == "--bare") return bareChild(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "start-up failed: " << e.what() << '\n';
        return 1;
    }
    if (argc > 1) Repetitions = std::max(1, std::atoi(argv[1]));
    QApplication qt(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    qt.installEventFilter(&events());
    try {
        std::printf("%-46s %6s  %13s   %-18s %13s  %9s   (medians of %d)\n", "work", "size",
                    "window", "floor", "floor time", "ratio", Repetitions);
        const std::string only = argc > 2 ? argv[2] : "";
        const auto wanted = [&only](const char* name) { return only.empty() || only == name; };
        if (wanted("start-up")) startUp();
        if (wanted("start-check")) startCheck();
        if (wanted("pick-year")) {
            for (int lines : {20, 500, 2000}) pickYear(lines);
            pickYear(20, shell::Edition::Legacy);
        }
        if (wanted("house-grid")) houseGrid(2000);
        if (wanted("count-digit")) countDigit(20);
        if (wanted("asset-ok"))
            for (const bool edited : {false, true})
                for (const bool practice : {false, true})
                    for (int items : {20, 2000}) assetOk(items, practice, edited);
        if (wanted("asset-ok-peak"))
            for (int items : {2000, 20000}) assetOkPeak(items);
        if (wanted("asset-open"))
            for (int items : {200, 2000, 20000}) assetOpen(items);
        if (wanted("challan-list")) challanList(20000);
        if (wanted("sheet-preview")) sheetPreview(2000);
        if (wanted("formba-enter")) formBAEnter(2000);
        if (wanted("formba-open")) formBAOpen(5000);
        if (wanted("formba-preview"))
            for (int rows : {20, 2000, 20000}) formBAPreview(rows);
        if (wanted("formba-xml"))
            for (int rows : {250, 2000}) formBAXml(rows);
    } catch (const std::exception& e) {
        std::cerr << "benchmark failed: " << e.what() << '\n';
        return 1;
    }
    if (Failures != 0) std::cerr << Failures << " failures\n";
    return Failures == 0 ? 0 : 1;
}
