// Times LVIT Update on a large installation of the earlier layout: a first
// run that brings it up to date and a second run that should find nothing to
// do, each beside its floor measured in the same run: the statements of the
// first run executed straight through SQLite in one transaction per file, and
// SQLite opening the eight files and reading their schema. A profiled pass
// replays the same calls, sums the time SQLite spends running statements and
// collects those statements for the floor.
//
// Usage: lvit-update-bench [folder] [repetitions]   (default: a fresh temporary
// folder, 3 repetitions; each figure is the median)

#include "data/blank/BlankDatabases.h"
#include "dbupdate/driver/UpdateDriver.h"
#include "platform/db/Connection.h"
#include "platform/process/Launcher.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Dialogs.h"
#include "shell/modules/RegKeys.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <strings.h>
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

// The processor time of this process so far: on a machine shared with other
// work the wall clock also counts the waits for a processor.
double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Timing {
    double wall = 0;
    double processor = 0;
};

Timing timed(const std::function<void()>& fn) {
    const auto start = Clock::now();
    const double processorStart = processorSeconds();
    fn();
    return {secondsSince(start), processorSeconds() - processorStart};
}

Timing timedRun(registry::Registry& registry) {
    NoDialogs dialogs;
    NoLauncher launcher;
    return timed([&] { dbupdate::UpdateDriver(registry, dialogs, launcher).Main(); });
}

// What the profiled replay gathers: SQLite's time, and each file's statements.
struct Trace {
    double sqliteSeconds = 0;
    std::map<std::string, std::vector<std::string>> statements;  // by file name
};
struct TraceTarget {
    Trace* trace;
    std::string file;
};

bool transactionControl(const std::string& sql) {
    for (const char* word : {"BEGIN", "COMMIT", "SAVEPOINT", "RELEASE", "ROLLBACK", "END"})
        if (sql.size() >= std::strlen(word) &&
            strncasecmp(sql.c_str(), word, std::strlen(word)) == 0)
            return true;
    return false;
}

int traceCallback(unsigned type, void* context, void* statement, void* detail) {
    auto* target = static_cast<TraceTarget*>(context);
    if (type == SQLITE_TRACE_PROFILE) {
        target->trace->sqliteSeconds +=
            static_cast<double>(*static_cast<sqlite3_int64*>(detail)) / 1e9;
    } else if (type == SQLITE_TRACE_STMT) {
        // Statements run by triggers or by SQLite itself show as comments.
        const char* text = static_cast<const char*>(detail);
        if (text != nullptr && std::strncmp(text, "--", 2) == 0) return 0;
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql != nullptr) {
            std::string line(sql);
            sqlite3_free(sql);
            if (!transactionControl(line))
                target->trace->statements[target->file].push_back(std::move(line));
        }
    }
    return 0;
}

// The first run's calls once more, on connections whose statements are timed
// and collected.
std::pair<double, Trace> profiledReplay(const fs::path& folder) {
    using dbupdate::Database;
    std::array<db::Connection, 8> connections;
    Trace trace;
    std::array<TraceTarget, 8> targets;
    for (std::size_t i = 0; i < connections.size(); ++i) {
        const std::string file(dbupdate::databaseFileName(static_cast<Database>(i)));
        connections[i].open(folder / file);
        targets[i] = {&trace, file};
        sqlite3_trace_v2(connections[i].handle(), SQLITE_TRACE_PROFILE | SQLITE_TRACE_STMT,
                         traceCallback, &targets[i]);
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
    return {secondsSince(start), std::move(trace)};
}

// The floor of a first run: the same statements straight through SQLite, one
// transaction per file.
double statementsFloor(const fs::path& folder, const Trace& trace) {
    const auto start = Clock::now();
    for (const auto& [file, statements] : trace.statements) {
        sqlite3* handle = nullptr;
        if (sqlite3_open_v2((folder / file).c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error("cannot open " + file);
        execRaw(handle, "BEGIN");
        for (const std::string& sql : statements) {
            // A statement the run saw fail fails here too; the floor goes on.
            char* error = nullptr;
            sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error);
            sqlite3_free(error);
        }
        execRaw(handle, "COMMIT");
        sqlite3_close(handle);
    }
    return secondsSince(start);
}

// The floor of a second run: SQLite opening the eight files and reading their schema.
Timing schemaFloor(const fs::path& folder) {
    return timed([&] {
        for (std::size_t i = 0; i < 8; ++i) {
            const fs::path file =
                folder / dbupdate::databaseFileName(static_cast<dbupdate::Database>(i));
            sqlite3* handle = nullptr;
            if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                throw std::runtime_error("cannot open " + file.string());
            execRaw(handle, "SELECT * FROM sqlite_schema");
            sqlite3_close(handle);
        }
    });
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A fresh copy of the pristine installation in `to`.
void copyFresh(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

registry::Registry registryFor(const fs::path& root, const fs::path& databases) {
    registry::Registry registry(root / "HKEY_CURRENT_USER.reg", root / "HKEY_LOCAL_MACHINE.reg");
    const std::string key(shell::SharedKey);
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
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    try {
        const fs::path pristine = root / "Pristine";
        const fs::path databases = root / "Databases";
        const fs::path profiled = root / "Profiled";
        // Only what an earlier run left: a folder named on the command line may
        // hold anything else.
        for (const fs::path& folder : {pristine, databases, profiled}) fs::remove_all(folder);

        auto start = Clock::now();
        fillInstallation(pristine);
        std::printf("built installation (%d assessees, %d rows in %zu tables): %.2f s\n", Assessees,
                    LargeTableRows, std::size(LargeTables), secondsSince(start));

        copyFresh(pristine, profiled);
        const auto [replaySeconds, trace] = profiledReplay(profiled);
        std::size_t statementCount = 0;
        for (const auto& entry : trace.statements) statementCount += entry.second.size();
        std::printf(
            "profiled first run: %.3f s, of which SQLite statements %.3f s (%.1f%%), %zu "
            "statements\n",
            replaySeconds, trace.sqliteSeconds, 100.0 * trace.sqliteSeconds / replaySeconds,
            statementCount);

        registry::Registry registry = registryFor(root, databases);
        std::vector<double> first, second, firstFloor, secondFloor, secondCpu, secondFloorCpu;
        for (int i = 0; i < repetitions; ++i) {
            copyFresh(pristine, databases);
            first.push_back(timedRun(registry).wall);
            const Timing run = timedRun(registry);
            second.push_back(run.wall);
            secondCpu.push_back(run.processor);
            const Timing floor = schemaFloor(databases);
            secondFloor.push_back(floor.wall);
            secondFloorCpu.push_back(floor.processor);
            copyFresh(pristine, databases);
            firstFloor.push_back(statementsFloor(databases, trace));
        }
        // The second run is short: more of them, each beside its floor.
        for (int i = 0; i < 10 * repetitions; ++i) {
            const Timing run = timedRun(registry);
            second.push_back(run.wall);
            secondCpu.push_back(run.processor);
            const Timing floor = schemaFloor(databases);
            secondFloor.push_back(floor.wall);
            secondFloorCpu.push_back(floor.processor);
        }
        const double f = median(first), ff = median(firstFloor);
        const double s = median(second), sf = median(secondFloor);
        const double sc = median(secondCpu), sfc = median(secondFloorCpu);
        std::printf("medians of %d:\n", repetitions);
        std::printf(
            "first run:  %.3f s   floor (its statements, one transaction per file): %.3f s"
            "   ratio %.2f\n",
            f, ff, f / ff);
        std::printf(
            "second run: %.4f s   floor (open the 8 files, read their schema):      %.4f s"
            "   ratio %.2f\n",
            s, sf, s / sf);
        std::printf("second run, processor time: %.4f s   floor: %.4f s   ratio %.2f\n", sc, sfc,
                    sc / sfc);
        if (argc <= 1) fs::remove_all(root);
    } catch (const std::exception& e) {
        std::cerr << "benchmark failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
