// Times opening the return window Form BA filled from a computation whose
// schedules are at their largest: every growing schedule at n rows (tax paid,
// immovable property, jewellery and its stones, firms, exempt assets), the
// fixed ones full (three movable rows, twelve persons). Beside it, in the same
// run, the floor: the same rows read from the same tables into plain tables of
// texts. The window is the headless form the Qt front end draws; a second
// column adds the real Qt window (offscreen) with every grid drawn.
//
// Usage: formba-screen-bench [largest n]   (default 1000; runs n/8, n/4, n/2, n)

#include <QApplication>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "dbupdate/steps/StepEngine.h"
#include "formba/screen/frmFormBA.h"
#include "platform/basic/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "shell/App.h"
#include "shell/frmITMDIParent.h"
#include "shell/frmWealthMain.h"
#include "testing/FakeLauncher.h"
#include "testing/TempInstallation.h"

namespace {

using namespace levora;
using Clock = std::chrono::steady_clock;

// The command line in run() names 1234 and 2014-2015 again as plain text, so these two constants
// and that text must change together. Otherwise the rows are stored under one key and the window
// opens on another.
constexpr int Assessee = 1234;
constexpr const char* Year = "2014-2015";
// Passes per figure; best() keeps the fastest of these five.
constexpr int Repeats = 5;

// No box may come up while the window opens: one that does is printed and
// counted, and the run is reported as failed.
class CountingDialogs : public ui::Dialogs {
  public:
    ui::MsgResult showMessage(const ui::MessageBoxRequest& request) override {
        std::cerr << "unexpected box: " << request.text << '\n';
        // run() adds this count to its failures, so a single box is enough to turn the exit code
        // to 1.
        ++boxes;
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
    int boxes = 0;
};

// The tables the fill reads, with the rows a maximal computation holds.
struct Schedule {
    const char* table;
    const char* columns;  // after AssesseeNo and FY
    int rows;
    // Called with i from 0 to rows - 1. Numbers that should start at 1 add one themselves.
    std::function<db::Params(int i)> values;
};

// The two immovable tables share one schedule of n rows: n / 2 go to the first and n - n / 2 to
// the second, so an odd n loses none. With n = 125 that is 62 and 63.
std::vector<Schedule> schedules(int n) {
    const auto text = [](const char* what, int i) { return std::string(what) + std::to_string(i); };
    return {
        {"PrePaidTaxes", "BSRCode, DateOfPayment, ChallanSrNo, Amount", n,
         [&](int i) {
             return db::Params{"0510032", "15/07/2014", text("", 10000 + i), 1000 + i};
         }},
        {"Immovable Property Details",
         "AssetType, PropertyNo, TypeOfProperty, Flat, Premises, Road, Area, City, State, Country, "
         "pincode, survey, NetValueOfProperty, DebtOwed, NetValue, NameRegValuer, RegNoValuer, "
         "DateofReportByValuer",
         n / 2,
         [&](int i) {
             // The net value follows from the two figures before it: for i = 7, 500007 less a debt
             // of 100000 gives 400007.
             return db::Params{
                 0,          i,      text("House ", i), "12",      "Hill View", "MG Rd",
                 "Camp",     "Pune", "Maharashtra",     "INDIA",   "411001",    text("S", i),
                 500000 + i, 100000, 400000 + i,        "V. Shah", "R-42",      "01/04/2014"};
         }},
        {"Urban Land",
         "AssetType, UrbanLandDescription, City, State, ValueOfUrbanLand, DebtOwed, NetAmount",
         n - n / 2,
         [&](int i) {
             return db::Params{1, text("Plot ", i), "Pune", "Maharashtra", 90000 + i, 0, 90000 + i};
         }},
        {"Movable Property Details",
         "AssetType, SrNo, MovableDesc, MovableValue, DebtOwed, NetAmount", 3,
         [&](int i) { return db::Params{0, i + 1, text("Item ", i), 1000, 100, 900}; }},
        {"jewellery",
         "JwelleryNo, ItemDesc, Unit, GrossWeight, NetWeight, DescAndWeiOfPreAndSemiPreStones, "
         "ValOfPreAndSemiPreStones, TotalValOfJewellery, DebtOwned, NetAmt",
         n,
         [&](int i) {
             // Jewels are numbered 1 to n, the same range as the stones in the next table, so each
             // jewel has exactly one stone under its number. Both grids are later expected to show
             // n rows.
             return db::Params{
                 i + 1,  text("Bangle ", i), "Grams", 20.5, 18.25, "1 ruby", "500", 70000, 0,
                 "70000"};
         }},
        {"PreciousStones", "JwelleryDetailNo, Description, Weight, ValueOfStones", n,
         [&](int i) {
             return db::Params{i + 1, text("Ruby ", i), 1.5, 500};
         }},
        {"DeemedAssetDetails",
         "NameofOtherPerson, Relationship, PANOther, DeemedAssetValue, DebtOwed, NetAmount", 12,
         [&](int i) { return db::Params{text("Person ", i), "Son", "ABCDE1234F", 1000, 0, 1000}; }},
        {"InterestInFirmOrAOP",
         "AssetType, NameAddressofFirm, AddressofFirm, PANOfFirm, NameOfPartner, "
         "ProfitSharingRatio, ValueOfInterest, DebtOwed, NetAmount",
         n,
         [&](int i) {
             return db::Params{0,   text("Firm ", i), "Pune", "ABCFE1234G", "R. Rao", 25, 4000, 0,
                               4000};
         }},
        {"AssetUnderExemption", "ExemptedAssetDesc, ExemptedAmount, DebtOwed, ResonsForClaim", n,
         [&](int i) {
             return db::Params{text("Asset ", i), 1000, 0, "Exempt u/s 5"};
         }},
    };
}

// Builds both databases for one size. The update steps run before the inserts because the inserts
// rely on the tables and columns being in their current layout.
void fill(const testing::TempInstallation& install, int n) {
    {
        // The inner block closes this connection before the second database is opened.
        db::Connection assessee = install.open("Assessee.mdb");
        for (const auto& step : dbupdate::assesseeDatabaseSteps())
            dbupdate::runStep(step, &assessee);
        assessee.execute(
            "INSERT INTO AssesseeInfo (AssesseeNo, Assessee_Name, FirstName, LastName, City, "
            "Status, Sex, Residential_Status) VALUES (?, 'Asha Rao', 'Asha', 'Rao', 'Pune', 0, 1, "
            "0)",
            {Assessee});
    }
    db::Connection wtax = install.open("LVWTax.mdb");
    for (const auto& step : dbupdate::wealthTaxSteps()) dbupdate::runStep(step, &wtax);
    // One transaction holds all the inserts. Without it each row would be committed on its own,
    // and preparing the large sizes would take far longer than the measurement.
    db::Transaction t(wtax);
    for (const Schedule& s : schedules(n)) {
        const std::string columns = s.columns;
        // Two marks stand for AssesseeNo and FY, then one follows for each comma and one more for
        // the last column. PrePaidTaxes lists four columns with three commas, so it gets 2 + 3 + 1
        // = 6 marks. A comma inside a column name would break this count.
        std::string marks = "?, ?";
        for (char c : columns)
            if (c == ',') marks += ", ?";
        marks += ", ?";
        // The brackets are needed for table names that contain spaces, such as Urban Land.
        const std::string sql = "INSERT INTO [" + std::string(s.table) + "] (AssesseeNo, FY, " +
                                columns + ") VALUES (" + marks + ")";
        for (int i = 0; i < s.rows; ++i) {
            // Assessee and year go first, matching the order of the column list in the statement.
            db::Params p{Assessee, Year};
            for (auto& v : s.values(i)) p.push_back(v);
            wtax.execute(sql, p);
        }
    }
    t.commit();
}

// The floor: the rows of every table the fill reads, as texts.
std::size_t readPlain(shell::App& app) {
    std::size_t cells = 0;
    for (const char* table :
         {"PrePaidTaxes", "Immovable Property Details", "Urban Land", "Movable Property Details",
          "DeemedAssetDetails", "InterestInFirmOrAOP", "jewellery", "PreciousStones",
          "AssetUnderExemption"}) {
        // Declared inside the loop, so the texts of one table are freed before the next is read,
        // and that release is part of the floor's time too.
        std::vector<std::vector<std::string>> rows;
        db::Recordset rs;
        rs.open("SELECT * FROM [" + std::string(table) + "] WHERE AssesseeNo = ? AND FY = ?",
                app.db.WTaxConn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                {app.run.CurrentAssesseeNo, app.run.CurrentAY.text()});
        for (; !rs.eof(); rs.moveNext()) {
            std::vector<std::string>& row = rows.emplace_back();
            // Each field adds a cell, with an empty text as the fallback, so all rows of a table
            // have the same width.
            for (std::size_t c = 0; c < rs.fieldCount(); ++c) row.push_back(rs.field(c).textOr(""));
            cells += row.size();
        }
    }
    return cells;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Returns the shortest of the passes in milliseconds, since other work on the machine can only
// lengthen a pass. All that fn does is timed, including its clean-up.
template <class Fn>
double best(Fn fn) {
    double low = 1e300;
    for (int i = 0; i < Repeats; ++i) {
        const auto start = Clock::now();
        fn();
        low = std::min(low, ms(Clock::now() - start));
    }
    return low;
}

}  // namespace

int run(int argc, char* argv[]) {
    // The smallest size is an eighth of this, so 8 is the least that still gives n = 1. A zero n
    // would divide by zero in the last column. Text that is not a number reads as 0 and becomes 8;
    // the default runs 125, 250, 500 and 1000.
    const int largest = argc > 1 ? std::max(8, std::atoi(argv[1])) : 1000;
    // Must come before QApplication is constructed, because Qt picks its platform there. A value
    // the user has already set is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qt(argc, argv);
    // Comes after QApplication, whose constructor takes over the locale of the environment on
    // Unix. Numbers then keep a decimal point whatever the user's language.
    std::setlocale(LC_NUMERIC, "C");

    std::printf("%6s %12s %12s %12s %10s %14s\n", "rows", "floor ms", "window ms", "qt window ms",
                "window/floor", "window us/row");
    int failures = 0;
    for (const int n : {largest / 8, largest / 4, largest / 2, largest}) {
        // A new installation for each size, so that rows of a smaller run are not counted in a
        // larger one.
        testing::TempInstallation install;
        fill(install, n);
        CountingDialogs dialogs;
        basic::SystemClock clock;
        testing::FakeLauncher launcher;
        shell::App app(shell::Edition::Current,
                       {install.registry(), dialogs, clock, launcher, install.programFolder()});
        app.setCommandLine("2014-2015 1234 Individual X 0");
        shell::registerShellForms(app);
        formba::registerFormBAForms(app);
        auto& start = app.form<shell::frmWealthMain>(shell::WealthMainFormName);

        // One pass opens the window from the start form, checks it and closes it again, so the
        // window figure covers all three.
        const auto openAndClose = [&] {
            start.cmdformBA_Click();
            auto& form = app.form<formba::frmFormBA>(formba::FormBAFormName);
            // A window that opened without its rows would look fast. Both grids must show n rows,
            // and each opening that falls short counts as one failure.
            if (form.sprJewellery.dataRowCnt() != n || form.sprPreciousStone.dataRowCnt() != n)
                ++failures;
            form.cmdClose_Click();
            // Handles the events left by the close within the same pass, so they do not spill into
            // the next one.
            app.forms().doEvents();
        };
        const double floor = best([&] { (void)readPlain(app); });
        // Measured before the Qt front end exists, so this figure holds no drawing.
        const double window = best(openAndClose);
        double qtWindow = 0;
        {
            // The front end lives for this block only, and setting it up is not timed. The passes
            // below include drawing but do not check row counts.
            ui::qt::QtFrontEnd frontEnd(app.forms());
            qtWindow = best([&] {
                start.cmdformBA_Click();
                auto& form = app.form<formba::frmFormBA>(formba::FormBAFormName);
                // Every page drawn once, its grids with all their rows.
                for (int tab = 0; tab < form.SSTab1.tabs(); ++tab) {
                    form.SSTab1.setTab(tab);
                    // Events are handled after each change of tab, while that page is the current
                    // one. Done once after the loop, only the last page would be painted.
                    QApplication::processEvents();
                }
                form.cmdClose_Click();
                app.forms().doEvents();
                QApplication::processEvents();
            });
        }
        // The last column turns milliseconds into microseconds per row: 20 ms at n = 1000 prints
        // 20.0. Here n is the length of one growing schedule, not the sum of all rows read.
        std::printf("%6d %12.1f %12.1f %12.1f %10.1f %14.1f\n", n, floor, window, qtWindow,
                    window / floor, 1000 * window / n);
        failures += dialogs.boxes;
    }
    if (failures != 0) std::cerr << failures << " failed openings\n";
    return failures == 0 ? 0 : 1;
}

int main(int argc, char* argv[]) {
    try {
        // Catching here, outside run(), lets the stack unwind first, so the temporary installation
        // and the program are destroyed before the message is printed.
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "benchmark failed: " << e.what() << '\n';
        return 1;
    }
}
