// Times LVIT Update on a large installation of the earlier layout: a first
// run that brings it up to date and a second run that should find nothing to
// do. A third, profiled pass replays the same calls and sums the time SQLite
// spends running statements, to show where the first run's time goes.
//
// Usage: lvit-update-bench [folder]   (default: a fresh temporary folder)

#include "data/blank/BlankDatabases.h"
#include "dbupdate/driver/UpdateDriver.h"
#include "platform/db/Connection.h"
#include "platform/process/Launcher.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Dialogs.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

using namespace levora;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Assessees = 10'000;
constexpr int LargeTableRows = 100'000;

// The largest tables that the steps extend or rewrite, by database.
struct LargeTable {
    const char* file;
    const char* table;
    const char* columns;  // filled from the row number i
    const char* values;
};
constexpr LargeTable LargeTables[] = {
    {"Assessee.mdb", "Bank", "AssesseeNo, Bank_Name, Account_Number", "i % 10000, 'Bank ' || i, i"},
    {"Assessee.mdb", "AICustomisedItems", "ItemGroup, Item, SrNo", "'Bank', 'Item ' || i, i"},
    {"LVAdmin.mdb", "ReturnFile", "AssesseeNo, AY", "i % 10000, '2014'"},
    {"Fiscal Workbench.mdb", "CompBalanceSheet", "AssesseeNo, FY", "i % 10000, '2013'"},
    {"Fiscal Workbench.mdb", "CompPLAccount", "AssesseeNo, FY", "i % 10000, '2013'"},
    {"LVWTax.mdb", "[Immovable Property Details]", "AssesseeNo, FY, Address, NetValue",
     "i % 10000, '2013', 'Address ' || i, i * 10.5"},
    {"LVWTax.mdb", "[Urban Land]", "AssesseeNo, FY, Address, NetAmount",
     "i % 10000, '2013', 'Plot ' || i, i"},
    {"LVWTax.mdb", "InterestInFirmOrAOP", "AssesseeNo, FY, NameAddressofFirm, NetAmount",
     "i % 10000, '2013', 'Firm ' || i, i"},
    {"LVWTax.mdb", "DeemedAssetDetails", "AssesseeNo, FY, DeemedAssetDetails, NetAmount",
     "i % 10000, '2013', 'Asset ' || i, i"},
    {"LVIT.mdb", "TDS", "AssesseeNo, AY", "i % 10000, '2014'"},
    {"LVIT.mdb", "OtherTDSTCS", "AssesseeNo, AY", "i % 10000, '2014'"},
    {"LVIT.mdb", "Deduction", "AssesseeNo, AY, Deduction", "i % 10000, '2014', i % 60"},
    {"LVIT.mdb", "OthIncome", "AssesseeNo, AY, OthIncomeSource", "i % 10000, '2014', i % 50"},
    {"LVIT.mdb", "ITCustomisedItems", "ItemGroup, OtherInfo", "'Group', 'Info ' || i"},
    {"LVIT.mdb", "Assessee_OtherDetails", "AssesseeNo, AY", "i % 10000, '2014'"},
    {"LVIT.mdb", "CGAddational", "AssesseeNo, AY", "i % 10000, '2014'"},
};

void execRaw(sqlite3* handle, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string text = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(sql.substr(0, 60) + ": " + text);
    }
}

std::string generated(int count, const std::string& table, const std::string& columns,
                      const std::string& values) {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(count) + ") INSERT INTO " + table + " (" + columns + ") SELECT " +
           values + " FROM n";
}

void fillInstallation(const fs::path& folder) {
    fs::create_directories(folder);
    blank::createBlankDatabases(folder);
    auto fill = [&](const char* file, const std::string& sql) {
        db::Connection connection;
        connection.open(folder / file);
        execRaw(connection.handle(), "BEGIN; " + sql + "; COMMIT");
    };
    fill("Assessee.mdb",
         generated(Assessees, "AssesseeInfo", "AssesseeNo, Assessee_Name, PAN, Date_of_Birth",
                   "i, 'Assessee ' || i, 'ABCDE' || printf('%04d', i % 10000) || 'F', "
                   "date('1950-01-01', '+' || (i % 20000) || ' days')"));
    for (const LargeTable& t : LargeTables)
        fill(t.file, generated(LargeTableRows, t.table, t.columns, t.values));
}

class NoDialogs final : public ui::Dialogs {
  public:
    NoDialogs() : ui::Dialogs("LVIT Update") {}
    ui::MsgResult showMessage(const ui::MessageBoxRequest& request) override {
        std::cerr << "message: " << request.text << '\n';
        return ui::MsgResult::OK;
    }
    std::optional<fs::path> openFile(const ui::FileDialogRequest&) override { return {}; }
    std::optional<fs::path> saveFile(const ui::FileDialogRequest&) override { return {}; }
    std::optional<ui::PrintSettings> printSetup(const ui::PrintSettings&) override { return {}; }
    void showModal(ui::Form&) override {}
};

class NoLauncher final : public process::Launcher {
  public:
    process::LaunchResult start(const process::LaunchRequest&) override { return {}; }
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double timedRun(registry::Registry& registry) {
    NoDialogs dialogs;
    NoLauncher launcher;
    const auto start = Clock::now();
    dbupdate::UpdateDriver(registry, dialogs, launcher).Main();
    return secondsSince(start);
}

int profileCallback(unsigned type, void* total, void*, void* nanoseconds) {
    if (type == SQLITE_TRACE_PROFILE)
        *static_cast<double*>(total) +=
            static_cast<double>(*static_cast<sqlite3_int64*>(nanoseconds)) / 1e9;
    return 0;
}

// The first run's calls once more, on connections whose statements are timed.
std::pair<double, double> profiledReplay(const fs::path& folder) {
    using dbupdate::Database;
    std::array<db::Connection, 8> connections;
    double sqliteSeconds = 0;
    for (std::size_t i = 0; i < connections.size(); ++i) {
        connections[i].open(folder / dbupdate::databaseFileName(static_cast<Database>(i)));
        sqlite3_trace_v2(connections[i].handle(), SQLITE_TRACE_PROFILE, profileCallback,
                         &sqliteSeconds);
    }
    const auto start = Clock::now();
    for (const dbupdate::StepCall& call : dbupdate::updateCallOrder()) {
        if (!dbupdate::gateOpen(call.gate, 0, 0)) continue;
        auto& it = connections[static_cast<std::size_t>(Database::IT)];
        if (call.name == "SetDatabaseVersion")
            dbupdate::SetDatabaseVersion(it, "14.5.0", 14, 5);
        else if (const auto* step = dbupdate::findUpdateStep(call.name))
            dbupdate::runStep(*step, &connections[static_cast<std::size_t>(step->database)]);
    }
    return {secondsSince(start), sqliteSeconds};
}

registry::Registry registryFor(const fs::path& root, const fs::path& databases) {
    registry::Registry registry(root / "HKEY_CURRENT_USER.reg", root / "HKEY_LOCAL_MACHINE.reg");
    const std::string key(dbupdate::SharedKey);
    registry.setString(registry::Hive::CurrentUser, key, "LVDBPath", databases.string());
    // A backup folder of the user's own: no backup program is started.
    registry.setString(registry::Hive::CurrentUser, key, "LVAutoBackupPath", root.string());
    return registry;
}

}  // namespace

int main(int argc, char* argv[]) {
    const fs::path root =
        argc > 1 ? fs::path(argv[1])
                 : fs::temp_directory_path() / ("lvit-update-bench-" + std::to_string(::getpid()));
    try {
        const fs::path timed = root / "Databases";
        const fs::path profiled = root / "Profiled";
        // Only what an earlier run left: a folder named on the command line may
        // hold anything else.
        fs::remove_all(timed);
        fs::remove_all(profiled);

        auto start = Clock::now();
        fillInstallation(timed);
        std::printf("built installation (%d assessees, %d rows in %zu tables): %.2f s\n", Assessees,
                    LargeTableRows, std::size(LargeTables), secondsSince(start));
        fs::copy(timed, profiled, fs::copy_options::recursive);

        registry::Registry registry = registryFor(root, timed);
        std::printf("first run:  %.3f s\n", timedRun(registry));
        std::printf("second run: %.3f s\n", timedRun(registry));

        const auto [replaySeconds, sqliteSeconds] = profiledReplay(profiled);
        std::printf("profiled first run: %.3f s, of which SQLite statements %.3f s (%.1f%%)\n",
                    replaySeconds, sqliteSeconds, 100.0 * sqliteSeconds / replaySeconds);
        if (argc <= 1) fs::remove_all(root);
    } catch (const std::exception& e) {
        std::cerr << "benchmark failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
