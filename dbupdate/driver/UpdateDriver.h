#pragma once

#include "dbupdate/steps/SchemaCache.h"
#include "dbupdate/steps/StepEngine.h"
#include "platform/db/Connection.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace levora::registry {
class Registry;
}
namespace levora::process {
class Launcher;
}
namespace levora::ui {
class Dialogs;
}

namespace levora::dbupdate {

inline constexpr std::string_view BackupFolderName = "Levora Backup 2013 Before Renewal";
inline constexpr std::string_view DatabasePathNotFound =
    "Database Path Not found. Please check your existing Levora IT A.Y. 2014-15 is running "
    "properly and is updated upto latest version available on web site";

// The schema version a run brings the databases to.
inline constexpr std::string_view SchemaVersionText = "14.5.0";
inline constexpr std::int16_t SchemaVersionMajor = 14;
inline constexpr std::int16_t SchemaVersionMinor = 5;

// Which stored schema versions a call runs for.
enum class Gate {
    Always,
    Version12,  // major 12, minor 6 or less
    Version13,  // major 13
    Version14,  // major 14, minor 0 or less
};

struct StepCall {
    int position;
    std::string_view name;
    Gate gate;
};

// The fixed order of the run's calls.
std::span<const StepCall> updateCallOrder();
bool gateOpen(Gate gate, std::int16_t major, std::int16_t minor) noexcept;

// The definition of a step by name, from the step tables of every steps file
// built into this program; nullptr when none has it.
const StepDefinition* findUpdateStep(std::string_view name) noexcept;

// The database file a connection serves.
std::string_view databaseFileName(Database database) noexcept;

// Records the schema version in DatabaseVersion of the income-tax database,
// creating the table when it is missing. When the update changes no row (a
// table left empty), the row is inserted, so the next run can read it.
// Never throws.
void SetDatabaseVersion(db::Connection& it, std::string_view version, std::int16_t major,
                        std::int16_t minor) noexcept;

// The state and start procedure of the update utility.
class UpdateDriver {
  public:
    UpdateDriver(registry::Registry& registry, ui::Dialogs& dialogs, process::Launcher& launcher);
    ~UpdateDriver();
    UpdateDriver(const UpdateDriver&) = delete;
    UpdateDriver& operator=(const UpdateDriver&) = delete;

    // One whole run: backup check, database folder, connections, version read,
    // every call in order, connections closed. Never throws.
    void Main() noexcept;

    // The database folder, ending in a separator ("" when not set).
    const std::string& DBPath() const noexcept { return dbPath_; }
    std::int16_t DBVersionMajor() const noexcept { return versionMajor_; }
    std::int16_t DBVersionMinor() const noexcept { return versionMinor_; }
    db::Connection& connection(Database database) noexcept;
    // The names of the calls this run made, in order (gated calls only when run).
    const std::vector<std::string_view>& callsMade() const noexcept { return callsMade_; }
    // One line per database that could not be opened or written, naming its
    // file and the reason; the program reports them and fails. The steps'
    // ordinary failures (work done already) are not among them.
    const std::vector<std::string>& databaseFailures() const noexcept { return failures_; }

    // One line per file that no step uses and that could not be opened, and
    // per code step that stopped at a failure: said, but no failure, since the
    // run needs nothing of the file, and a step's failure ends only that step.
    const std::vector<std::string>& databaseNotes() const noexcept { return notes_; }

    // Runs after each call made, before its file commits; lets a test stop a run there.
    std::function<void(std::string_view call)> afterCall;
    // Runs when another run holds the database folder, before this run waits
    // for it to end: two runs never update one installation at once.
    std::function<void(const std::filesystem::path& folder)> waitingForOtherRun;

  private:
    void runPreUpdateBackup();
    bool readDatabasePath();
    void lockInstallation();
    void openConnections();
    // The tables a file of the suite is known by: those of its blank layout
    // and those the steps create or extend in it.
    static std::vector<std::string> knownTables(Database database);
    // Why the file must not be written: it holds tables, and none of those it
    // is known by; empty when it is the suite's own.
    static std::string foreignFile(Database database, const std::vector<std::string>& tables);
    static void beginWrite(db::Connection& c);
    // Rows changed on the connection and the file's schema version.
    using WriteMark = std::pair<std::int64_t, int>;
    static WriteMark writeMark(db::Connection& c);
    void readSchemaVersion();
    void runCalls();
    db::Connection* beginFile(Database database);
    void runInFile(Database database,
                   const std::function<void(db::Connection*, SchemaCache*)>& call);
    void commitFile(Database database) noexcept;
    void closeConnections() noexcept;
    // Names the database among the failures, once.
    void databaseFailed(Database database, const std::string& reason);

    registry::Registry& registry_;
    ui::Dialogs& dialogs_;
    process::Launcher& launcher_;
    std::string dbPath_;
    std::array<db::Connection, 8> connections_;
    // Each file's steps run in one transaction of its own, begun at its first
    // step and committed after its last: a stopped run leaves every file as
    // it was or fully updated.
    enum class FileState { Untouched, InTransaction, Lost, Done };
    std::array<FileState, 8> files_{};
    std::array<std::unique_ptr<SchemaCache>, 8> schemas_;
    // Where each file stood when its transaction began.
    std::array<WriteMark, 8> marks_{};
    std::int16_t versionMajor_ = 0;
    std::int16_t versionMinor_ = 0;
    std::vector<std::string_view> callsMade_;
    std::vector<std::string> failures_;
    std::vector<std::string> notes_;
    // The database folder, held locked (flock) for the whole run; -1 when not.
    int folderLock_ = -1;
};

}  // namespace levora::dbupdate
