// Times the asset form and the start form's prepaid grid as their sizes grow,
// each beside its floor measured in the same run: the same rows read or
// written as a plain table of texts (Exit's store beside SQLite replacing the
// same rows). Every figure should grow linearly.
//
// Usage: forms-bench [repetitions]   (default 5; each figure is the median)

#include "assets/AssetForms.h"
#include "assets/frmImmovable.h"
#include "bench/BenchTables.h"
#include "dbupdate/steps/StepEngine.h"
#include "platform/basic/Clock.h"
#include "platform/basic/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/process/Launcher.h"
#include "shell/App.h"
#include "shell/frmITMDIParent.h"
#include "shell/frmWealthMain.h"
#include "testing/TempInstallation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace levora;
using Clock = std::chrono::steady_clock;
using bench::readTable;
using bench::Table;

// Set once by main before any measurement. It must be at least 1, because medianMs reads an
// element of the sorted times.
int Repetitions = 5;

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

// Answers every box at once so that a measurement never waits for a user. Messages go to the error
// stream and stay out of the printed table; they do not fail the run.
class QuietDialogs final : public ui::Dialogs {
  public:
    QuietDialogs() : ui::Dialogs("ZizaraZez") {}
    ui::MsgResult showMessage(const ui::MessageBoxRequest& request) override {
        std::cerr << "message: " << request.text << '\n';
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

// Starts no process and hands back a default result.
class NoLauncher final : public process::Launcher {
  public:
    process::LaunchResult start(const process::LaunchRequest&) override { return {}; }
};

constexpr int AssesseeNo = 1234;
constexpr const char* Year = "2014-2015";

// The program under test with the services it runs on. Members are destroyed in reverse order, so
// app must stay last: it then goes before the dialogs, clock and launcher it was given.
struct Program {
    testing::TempInstallation install;
    QuietDialogs dialogs;
    // The clock stands at 1 August 2014, so the results do not depend on the day of the run.
    basic::ManualClock clock{std::chrono::local_days{std::chrono::year{2014} / 8 / 1}};
    NoLauncher launcher;
    std::unique_ptr<shell::App> app;

    Program() {
        // The tables are brought to their current layout before the program object is created on
        // the same folder.
        db::Connection wtax = install.open("LVWTax.mdb");
        for (const auto& step : dbupdate::wealthTaxSteps()) dbupdate::runStep(step, &wtax);
        app = std::make_unique<shell::App>(shell::Edition::Current,
                                           shell::AppServices{install.registry(), dialogs, clock,
                                                              launcher, install.programFolder()});
        app->setCommandLine("2014-2015 1234 Individual X 0");
        // A fixed name in place of the real computer's keeps runs on different machines alike.
        app->computerNameSource = [] { return std::string("BENCH-PC"); };
        shell::registerShellForms(*app);
        assets::registerAssetForms(*app);
        // Asks for the start form now, so that its first creation falls outside every measurement.
        startForm();
    }
    shell::frmWealthMain& startForm() {
        return app->form<shell::frmWealthMain>(shell::WealthMainFormName);
    }
    // Uses the program's own connection. The BEGIN and COMMIT sent through here enclose the
    // inserts between them only because all of them share it.
    void execute(const std::string& sql, const db::Params& params = {}) {
        app->db.WTaxConn.execute(sql, params);
    }
};

// Measures opening the asset form with the given number of properties, then reading the same rows
// plainly.
void assetForm(Program& p, int properties) {
    // Sizes share one database, so the rows of the previous size go first: the second run holds
    // 1000 properties, not 1100.
    p.execute("DELETE FROM [Immovable Property Details]");
    p.execute("BEGIN");
    for (int i = 1; i <= properties; ++i)
        p.execute(
            "INSERT INTO [Immovable Property Details] (AssesseeNo, FY, AssetType, PropertyNo, "
            "TypeOfProperty, Address, City, AnnualRent, AnnualValueByLocalAuthority, TaxesPaid, "
            "CostOfAcquition, DebtOwed, NetValue) VALUES (?, ?, 0, ?, 'Residential', ?, 'Mumbai', "
            "?, ?, 1200, 500000, 1000, 0)",
            {AssesseeNo, Year, i, "Flat " + std::to_string(i) + ", Marine Drive", 12000 + i,
             10000 + i});
    p.execute("COMMIT");
    // The form is opened by name alone, so the assessee and year must be set here beforehand, to
    // the values the rows were stored under.
    p.app->run.CurrentAssesseeNo = AssesseeNo;
    p.app->run.CurrentAY = shell::TaxYear(std::string(Year), shell::Edition::Current);
    // Does nothing when the form is not loaded, as before the first pass. Run untimed before each
    // opening, it makes every pass start without the form.
    auto unload = [&] {
        if (ui::Form* f = p.app->forms().loaded(assets::frmImmovable::FormName)) f->unload();
        p.app->forms().doEvents();
    };
    const double open = medianMs([&] { p.app->form(assets::frmImmovable::FormName); }, unload);
    // The last timed pass leaves the form loaded; it goes before the floor is measured.
    unload();
    const double floor = medianMs([&] {
        readTable(p.app->db.WTaxConn,
                  "Select * From [Immovable Property Details] Where AssesseeNo = ? And FY = ? "
                  "And AssetType = ? Order By PropertyNo",
                  {AssesseeNo, Year, 0});
    });
    // Opened once more, untimed, to print its total, which shows that the rows really arrived.
    const auto& form = p.app->form<assets::frmImmovable>(assets::frmImmovable::FormName);
    std::printf("%-44s %6d  %10.2f ms  %10.2f ms  (total %s)\n", "open the asset form, properties",
                properties, open, floor, form.txtImmovableNetAmount.text().c_str());
    unload();
}

Table prepaidLines(int rows) {
    Table t;
    for (int r = 1; r <= rows; ++r)
        t.push_back({"State Bank " + std::to_string(r), "Fort", "0510308", "15/03/2015",
                     std::to_string(r % 100000), std::to_string(1000 + r)});
    return t;
}

// The four measurements build on each other: typing needs the grid and the plain table as the fill
// left them, and the store saves what the reload showed.
void prepaidGrid(Program& p, int rows) {
    shell::frmWealthMain& form = p.startForm();
    ui::Grid& g = form.sprSATax;
    const Table lines = prepaidLines(rows);

    // Fill by code, as a year load does: the grid grows past its designed rows.
    const int designed = g.maxRows();
    // Empties the cells while the grid still has all its rows, then shrinks it to the designed
    // number.
    const auto clear = [&] {
        g.clearRange(1, 1, g.maxCols(), g.maxRows());
        g.setMaxRows(designed);
    };
    // Clearing runs before each pass and not after, so the grid is still full when the typing
    // starts.
    const double fill = medianMs(
        [&] {
            for (int r = 1; r <= rows; ++r) {
                if (r > g.maxRows()) g.setMaxRows(r);
                // Grid columns and rows count from 1 and the vectors from 0, so cell (1, 1) takes
                // lines[0][0].
                for (int c = 1; c <= 6; ++c)
                    g.setText(c, r, lines[static_cast<std::size_t>(r - 1)][c - 1]);
            }
        },
        clear);
    Table plain;
    const double fillFloor = medianMs(
        [&] {
            for (int r = 1; r <= rows; ++r) {
                // Grows by one row at a time, as the grid does, so both sides pay for the same
                // pattern of growth.
                if (r > static_cast<int>(plain.size())) plain.resize(static_cast<std::size_t>(r));
                auto& line = plain[static_cast<std::size_t>(r - 1)];
                line.resize(6);
                for (int c = 1; c <= 6; ++c)
                    line[c - 1] = lines[static_cast<std::size_t>(r - 1)][c - 1];
            }
        },
        [&] { plain.assign(static_cast<std::size_t>(designed), std::vector<std::string>(6)); });
    std::printf("%-44s %6d  %10.2f ms  %10.2f ms\n", "fill the prepaid grid by code, rows", rows,
                fill, fillFloor);

    // Type one amount into a line half way down the filled grid.
    const int row = rows / 2;
    // Raised before every edit, so no pass types the text already in the cell. With five passes
    // the grid gets 5001 to 5005 and the plain table 5006 to 5010.
    int amount = 5000;
    const double type = medianMs([&] { g.userEdit(6, row, std::to_string(++amount)); });
    const double typeFloor = medianMs([&] {
        // Index 5 is grid column 6, the amount. The floor then adds up the whole column, so it
        // grows with the number of lines.
        plain[static_cast<std::size_t>(row - 1)][5] = std::to_string(++amount);
        double sum = 0;
        for (const auto& line : plain) sum += basic::val(line[5]);
        // The amounts are positive, so this never fires. It uses the sum, which keeps the compiler
        // from dropping the loop.
        if (sum < 0) std::abort();
    });
    std::printf("%-44s %6d  %10.3f ms  %10.3f ms  (total %s)\n",
                "type one amount into the prepaid grid, rows", rows, type, typeFloor,
                form.txtPrepaidTax.text().c_str());

    // Reload the year with the lines stored.
    p.execute("DELETE FROM PrePaidTaxes");
    p.execute("BEGIN");
    // The date is written in year-month-day form instead of the grid's text l[3], and the amount
    // goes in as a number.
    for (const auto& l : lines)
        p.execute("INSERT INTO PrePaidTaxes VALUES (?, ?, ?, ?, ?, '2015-03-15', ?, ?)",
                  {AssesseeNo, Year, l[0], l[1], l[2], l[4], basic::val(l[5])});
    p.execute("COMMIT");
    const double reload = medianMs([&] { form.cboFY_Click(); });
    const double reloadFloor = medianMs([&] {
        readTable(p.app->db.WTaxConn, "Select * From PrePaidTaxes where AssesseeNo = ? And FY = ?",
                  {AssesseeNo, Year});
    });
    // The count of filled rows lets the reader check that the reload brought back all the lines.
    std::printf("%-44s %6d  %10.2f ms  %10.2f ms  (shown %d)\n",
                "reload the computation, prepaid rows", rows, reload, reloadFloor, g.dataRowCnt());

    // Exit's store of the year, beside SQLite replacing the same rows from a copy.
    const double exitStore = medianMs([&] {
        // A store that fails early would pass for a fast one, so the benchmark stops at once.
        if (!form.SaveComputation(false)) std::abort();
    });
    // The condition repeats AssesseeNo and Year as text and must change with them. Passing
    // medianMs along gives the floor the same number of passes.
    const double exitFloor = bench::sqliteReplacing(
        p.app->db.WTaxConn, {"PrePaidTaxes"}, "WHERE AssesseeNo = 1234 AND FY = '2014-2015'",
        [](const std::function<void()>& work) { return medianMs(work); });
    std::printf("%-44s %6d  %10.2f ms  %10.2f ms\n", "Exit's store, prepaid lines", rows, exitStore,
                exitFloor);
    // Returns the grid to its designed size, which the next call reads again as its starting
    // point.
    clear();
}

}  // namespace

int main(int argc, char* argv[]) {
    // Line buffering shows each result as soon as it is ready, even through a pipe, and keeps the
    // finished lines if a later step aborts.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc > 1) Repetitions = std::max(1, std::atoi(argv[1]));
    try {
        // One program serves all sizes, which is why each measurement first removes the rows of
        // the one before.
        Program program;
        std::printf("%-44s %6s  %13s  %13s   (medians of %d)\n", "work", "size", "time", "floor",
                    Repetitions);
        for (int n : {100, 1000, 2000}) assetForm(program, n);
        for (int n : {100, 500, 2000, 20000}) prepaidGrid(program, n);
    } catch (const std::exception& e) {
        std::cerr << "benchmark failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
