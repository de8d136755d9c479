#include "dbupdate/driver/UpdateDriver.h"

#include "data/blank/BlankDatabases.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/db/Catalog.h"
#include "platform/db/Recordset.h"
#include "platform/db/Value.h"
#include "platform/process/Launcher.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Dialogs.h"
#include "shell/modules/RegKeys.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <set>
#include <system_error>

namespace levora::dbupdate {
namespace {

using registry::Hive;

constexpr StepCall CallOrder[] = {
    {1, "CreateAssesseeDocumentManagerTable", Gate::Always},
    {2, "CreateDocumentSettingTable", Gate::Always},
    {3, "AddDocumentSettingAdditionalEmailColumn", Gate::Always},
    {4, "AddDocumentSettingUseSSLColumn", Gate::Always},
    {5, "AddDocumentSettingUseIMAPColumn", Gate::Always},
    {6, "RenumberDeductionCodesV12", Gate::Version12},
    {7, "RenumberOthIncomeSourceCodesV12", Gate::Version12},
    {8, "CreateHPCownerDetailsTable", Gate::Always},
    {9, "CreateMICRMasterTable", Gate::Always},
    {10, "AddAOPIncomeAllocationMemberStatusColumn", Gate::Always},
    {11, "AddAOPCoTrustGenInfoMemberColumns", Gate::Always},
    {12, "CreateScheduleFAATable", Gate::Always},
    {13, "CreateScheduleFABTable", Gate::Always},
    {14, "CreateScheduleFACTable", Gate::Always},
    {15, "CreateScheduleFADTable", Gate::Always},
    {16, "CreateScheduleFAETable", Gate::Always},
    {17, "CreateScheduleFSITable", Gate::Always},
    {18, "CreateScheduleTRCorporateTable", Gate::Always},
    {19, "CreateScheduleTRIndividualTable", Gate::Always},
    {20, "AddAssesseeOtherDetailsColumns", Gate::Always},
    {21, "CreateScheduleTRFSIOtherTable", Gate::Always},
    {22, "CreateBFLACorporateTable", Gate::Always},
    {23, "CreateCFLCorporateTable", Gate::Always},
    {24, "CreateCYLACorporateTable", Gate::Always},
    {25, "AddAOPCoTrustGenInfoDeductionColumns", Gate::Always},
    {26, "AddAssesseeInfoPwdProtectedFlagColumn", Gate::Always},
    {27, "CreateFileManagerTable", Gate::Always},
    {28, "AddBussPartnerPANStatusColumn", Gate::Always},
    {29, "CreateITRBPPopulationTable", Gate::Always},
    {30, "CreateITRLTCGPopulationTable", Gate::Always},
    {31, "CreateITRSTCGPopulationTable", Gate::Always},
    {32, "CreateITRTaxPopulationTable", Gate::Always},
    {33, "AddTrustAuthorFounderDetailsPANColumn", Gate::Always},
    {34, "AddTrusteeManagerDetailsColumns", Gate::Always},
    {35, "AddTrustRelativeDetailsColumns", Gate::Always},
    {36, "AddTrustContributionColumns", Gate::Always},
    {37, "CreateHoldingStatusTable", Gate::Always},
    {38, "CreateBusinessOrganisationTable", Gate::Always},
    {39, "CreateSubsidiaryCompanyTable", Gate::Always},
    {40, "AddReturnFileColumns", Gate::Always},
    {41, "ReplaceAYRetDateRows", Gate::Always},
    {42, "AddOtherTDSTCSColumns", Gate::Always},
    {43, "AddTDSColumns", Gate::Always},
    {44, "ChangeAssesseeInfoDateOfBirthToText", Gate::Always},
    {45, "CreatePanRegistrationTable", Gate::Always},
    {46, "CreateEmployerDetailsTable", Gate::Always},
    {47, "CreateOutStandingDemandTable", Gate::Always},
    {48, "CreateBalanceSheetFixedAssestsTable", Gate::Always},
    {49, "CreateBalanceSheetAmountDetailsTable", Gate::Always},
    {50, "AddFileManagerFileExtenColumn", Gate::Always},
    {51, "AddBankIFSCCodeColumn", Gate::Always},
    {52, "CreateFillSTCGTable", Gate::Always},
    {53, "CreateFillLTCGTable", Gate::Always},
    {54, "CreateFillCGBreakupTable", Gate::Always},
    {55, "CreateSpousePortugueseTable", Gate::Always},
    {56, "CreateScheduleALTable", Gate::Always},
    {57, "AddAICustomisedItemsColumns", Gate::Always},
    {58, "AddCompBalanceSheetColumns", Gate::Always},
    {59, "AddCompPLAccountColumns", Gate::Always},
    {60, "AddBussOtherInfoColumns", Gate::Always},
    {61, "AddAuditorInfoColumns", Gate::Always},
    {62, "AddScheduleFAAAccountNoColumn", Gate::Always},
    {63, "AddScheduleFAEAccountNoColumn", Gate::Always},
    {64, "CreateScheduleFAFTable", Gate::Always},
    {65, "AddBalanceSheetFixedAssestsHeaderColumn", Gate::Always},
    {66, "ChangeITCustomisedItemsOtherInfoToMemo", Gate::Always},
    {67, "AddCGAddationalColumns", Gate::Always},
    {68, "CreateOthIncomeImmovableTable", Gate::Always},
    {69, "AddHPStandardColumns", Gate::Always},
    {70, "RenumberDeductionCodesV13", Gate::Version13},
    {71, "RenumberOthIncomeSourceCodesV13", Gate::Version13},
    {72, "RenumberBusinessNatureCodesV14", Gate::Version14},
    {73, "CreateReminderDetailsTable", Gate::Always},
    {74, "CreateFillSTCG2014Table", Gate::Always},
    {75, "CreateFillLTCG2014Table", Gate::Always},
    {76, "AddImmovablePropertyDetailsColumns", Gate::Always},
    {77, "AddDeemedAssetDetailsPANOtherColumn", Gate::Always},
    {78, "AddInterestInFirmOrAOPColumns", Gate::Always},
    {79, "AddUrbanLandColumns", Gate::Always},
    {80, "CreateJewelleryTable", Gate::Always},
    {81, "CreatePreciousStonesTable", Gate::Always},
    {82, "CreateTempPrintTable", Gate::Always},
    {83, "CreateScheduleFSI2014Table", Gate::Always},
    {84, "CreateScheduleTR2014Table", Gate::Always},
    {85, "AddJewelleryUnitColumn", Gate::Always},
    {86, "CreateExemptIncomeTable", Gate::Always},
    {87, "AddDeduction10ADeductionAYColumn", Gate::Always},
    {88, "AddKeyPersonsDetailsDINColumn", Gate::Always},
    {89, "CreateVoluntaryContributionTable", Gate::Always},
    {90, "SetDatabaseVersion", Gate::Always},
    {91, "AddDDTDetailsColumns", Gate::Always},
    {92, "CreateBBSDetailsTable", Gate::Always},
    {93, "CreateBBSPaymentDetailsTable", Gate::Always},
    {94, "CreateScheduleUDTable", Gate::Always},
    {95, "AddAOPTrustAmountAccumulatedColumns", Gate::Always},
};

// Opening order of the connections.
constexpr Database OpenOrder[] = {
    Database::Admin,           Database::IT,   Database::Forms,          Database::FBT,
    Database::FiscalWorkbench, Database::WTax, Database::ReturnComposer, Database::Assessee};
// Closing order, which differs from the opening order in two places.
constexpr Database CloseOrder[] = {Database::Admin,           Database::IT,      Database::Forms,
                                   Database::FiscalWorkbench, Database::FBT,     Database::WTax,
                                   Database::ReturnComposer,  Database::Assessee};

using enum ColumnKind;
constexpr ColumnDef DatabaseVersionColumns[] = {
    {"Version", Text, 9}, {"Major", Long}, {"Minor", Long}};
constexpr StepDefinition CreateDatabaseVersion{.name = "SetDatabaseVersion",
                                               .position = 90,
                                               .database = Database::IT,
                                               .kind = StepKind::CreateTable,
                                               .mode = FailureMode::StopAtFirstFailure,
                                               .table = "DatabaseVersion",
                                               .columns = DatabaseVersionColumns};

// A whole number of the version record, or nothing when it does not fit.
std::optional<std::int16_t> versionNumber(const db::Value& value) {
    if (value.isNull()) return std::int16_t{0};
    try {
        const std::int64_t number = value.toInteger();
        if (number < std::numeric_limits<std::int16_t>::min() ||
            number > std::numeric_limits<std::int16_t>::max())
            return std::nullopt;
        return static_cast<std::int16_t>(number);
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

// An ordinary, visible file "*.mdb" directly in the folder.
bool holdsDatabaseFile(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path name = it->path().filename();
        std::error_code typeError;
        if (name.string().starts_with('.') || !it->is_regular_file(typeError)) continue;
        if (basic::iequals(name.extension().string(), ".mdb")) return true;
    }
    return false;
}

// A folder setting that is not set stands for the root, as the old paths did.
std::filesystem::path folderOrRoot(const std::string& folder) {
    return folder.empty() ? std::filesystem::path("/") : std::filesystem::path(folder);
}

std::span<const StepDefinition> stepTable(std::size_t index) {
    switch (index) {
        case 0:
            return assesseeDatabaseSteps();
        case 1:
            return adminDatabaseSteps();
        case 2:
            return fiscalWorkbenchSteps();
        case 3:
            return wealthTaxSteps();
        case 4:
            return incomeTaxScheduleSteps();
        case 5:
            return incomeTaxCapitalGainSteps();
        default:
            return {};
    }
}

}  // namespace

std::span<const StepCall> updateCallOrder() { return CallOrder; }

bool gateOpen(Gate gate, std::int16_t major, std::int16_t minor) noexcept {
    switch (gate) {
        case Gate::Always:
            return true;
        case Gate::Version12:
            return major == 12 && minor <= 6;
        case Gate::Version13:
            return major == 13;
        case Gate::Version14:
            return major == 14 && minor <= 0;
    }
    return false;
}

const StepDefinition* findUpdateStep(std::string_view name) noexcept {
    for (std::size_t index = 0; index < 6; ++index)
        if (const StepDefinition* step = findStep(stepTable(index), name)) return step;
    return nullptr;
}

std::string_view databaseFileName(Database database) noexcept {
    switch (database) {
        case Database::Admin:
            return "LVAdmin.mdb";
        case Database::IT:
            return "LVIT.mdb";
        case Database::Forms:
            return "LVForms.mdb";
        case Database::FBT:
            return "LVFBT.mdb";
        case Database::FiscalWorkbench:
            return "Fiscal Workbench.mdb";
        case Database::WTax:
            return "LVWTax.mdb";
        case Database::ReturnComposer:
            return "Return Composer.mdb";
        case Database::Assessee:
            return "Assessee.mdb";
    }
    return {};
}

void SetDatabaseVersion(db::Connection& it, std::string_view version, std::int16_t major,
                        std::int16_t minor) noexcept {
    // The table is created when missing; an existing one makes this fail alone.
    runStep(CreateDatabaseVersion, &it);
    try {
        const db::Params values{db::Value(version), db::Value(int{major}), db::Value(int{minor})};
        // A stamp that is already current is not written again: a run with
        // nothing to do then writes to no file.
        db::Recordset stored;
        stored.open("Select Version, Major, Minor from DatabaseVersion", it);
        if (!stored.eof() && stored.field("Version").textOr("") == version &&
            stored.field("Major").integerOr(-1) == major &&
            stored.field("Minor").integerOr(-1) == minor)
            return;
        stored.close();
        const long changed =
            it.execute("Update DatabaseVersion Set Version = ?, Major = ?, Minor = ?", values);
        if (changed == 0) it.execute("Insert INTO DatabaseVersion Values (?, ?, ?)", values);
    } catch (const std::exception&) {
        // Nothing is reported; the next run reads what is stored.
    }
}

UpdateDriver::UpdateDriver(registry::Registry& registry, ui::Dialogs& dialogs,
                           process::Launcher& launcher)
    : registry_(registry), dialogs_(dialogs), launcher_(launcher) {}

UpdateDriver::~UpdateDriver() {
    if (folderLock_ >= 0) ::close(folderLock_);
}

db::Connection& UpdateDriver::connection(Database database) noexcept {
    return connections_[static_cast<std::size_t>(database)];
}

void UpdateDriver::Main() noexcept {
    // Every part carries on past its own failures; nothing is shown but the
    // missing-folder message.
    try {
        runPreUpdateBackup();
    } catch (const std::exception&) {
    }
    try {
        if (!readDatabasePath()) return;
        lockInstallation();
        openConnections();
        readSchemaVersion();
        runCalls();
    } catch (const std::exception&) {
    }
    closeConnections();
    // Another run waiting on the folder goes on only now, and finds the work done.
    if (folderLock_ >= 0) ::close(folderLock_);
    folderLock_ = -1;
}

// Two runs at once would each read the old version before the other stamps the
// new one, and repeat its renumbering: the second waits for the first to end.
// The lock is the folder's own (flock), so it needs no file of its own and ends
// with the process however it ends. Where the folder takes no lock, the run
// goes on as before.
void UpdateDriver::lockInstallation() {
    const std::filesystem::path folder(dbPath_);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    int taken = ::flock(fd, LOCK_EX | LOCK_NB);
    if (taken != 0 && errno == EWOULDBLOCK) {
        if (waitingForOtherRun) waitingForOtherRun(folder);
        do {
            taken = ::flock(fd, LOCK_EX);
        } while (taken != 0 && errno == EINTR);
    }
    if (taken != 0) {
        ::close(fd);
        return;
    }
    folderLock_ = fd;
}

void UpdateDriver::runPreUpdateBackup() {
    if (!shell::ReadRegValue(registry_, Hive::CurrentUser, shell::SharedKey, "LVAutoBackupPath")
             .empty())
        return;
    const std::string backupFolder =
        shell::ReadRegValue(registry_, Hive::LocalMachine, shell::SharedKey, "LVAutoBackupPath");
    if (holdsDatabaseFile(folderOrRoot(backupFolder) / BackupFolderName)) return;

    const std::string programFolder =
        shell::ReadRegValue(registry_, Hive::LocalMachine, shell::SharedKey, "LVIT Path");
    process::LaunchRequest request;
    request.program = folderOrRoot(programFolder) / ".." / "LevoraAutoBackup.exe";
    request.arguments = {std::string(BackupFolderName)};
    request.windowState = process::WindowState::Normal;
    request.takeFocus = true;
    // The backup must see the databases as they were, so the update waits.
    request.wait = true;
    launcher_.start(request);
}

bool UpdateDriver::readDatabasePath() {
    const std::string value =
        shell::ReadRegValue(registry_, Hive::CurrentUser, shell::SharedKey, "LVDBPath");
    if (!value.empty()) {
        dbPath_ = shell::DatabaseFolder(value);
        return true;
    }
    dialogs_.msgBox(std::string(DatabasePathNotFound), ui::MsgButtons::OK,
                    ui::MsgIcon::Information);
    return false;
}

namespace {

// Why the file must not be updated: the first fault the engine's quick check
// finds in it, or why the check could not read it; empty when it is sound.
std::string checkFailure(db::Connection& connection) {
    sqlite3* handle = connection.handle();
    sqlite3_stmt* statement = nullptr;
    std::string failure;
    int status = sqlite3_prepare_v2(handle, "PRAGMA quick_check(1)", -1, &statement, nullptr);
    if (status == SQLITE_OK) status = sqlite3_step(statement);
    if (status == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string line = text != nullptr ? text : "";
        if (line != "ok") failure = "the database is damaged (" + line + ")";
    } else {
        const int code = sqlite3_errcode(handle);
        const std::string message = sqlite3_errmsg(handle);
        failure = code == SQLITE_CORRUPT || code == SQLITE_NOTADB
                      ? "the database is damaged (" + message + ")"
                      : "the database could not be checked (" + message + ")";
    }
    sqlite3_finalize(statement);
    return failure;
}

// The database a call works on; nothing for a name no steps file defines.
std::optional<Database> databaseOf(const StepCall& call) {
    if (call.name == "SetDatabaseVersion") return Database::IT;
    if (const StepDefinition* step = findUpdateStep(call.name)) return step->database;
    return std::nullopt;
}

bool stepUses(Database database) {
    return std::ranges::any_of(CallOrder,
                               [&](const StepCall& call) { return databaseOf(call) == database; });
}

}  // namespace

void UpdateDriver::openConnections() {
    for (const Database database : OpenOrder) {
        db::Connection& c = connection(database);
        try {
            c.open(std::filesystem::path(dbPath_) / databaseFileName(database));
        } catch (const std::exception& error) {
            // The connection stays closed and the run goes on without it. A
            // file that no step uses is not needed: it is only mentioned.
            if (stepUses(database)) {
                databaseFailed(database, error.what());
            } else {
                notes_.push_back(std::string(error.what()) + " No step of the update uses it.");
            }
            continue;
        }
        // Another program's database under a suite name is never written,
        // whether or not a step uses it; the run names it.
        std::string foreign;
        try {
            foreign = foreignFile(database, db::Catalog(c).tableNames());
        } catch (const std::exception& error) {
            foreign = error.what();
        }
        if (foreign.empty()) continue;
        databaseFailed(database, foreign);
        files_[static_cast<std::size_t>(database)] = FileState::Lost;
        c.close();
    }
}

void UpdateDriver::databaseFailed(Database database, const std::string& reason) {
    const std::string file = (std::filesystem::path(dbPath_) / databaseFileName(database)).string();
    const bool named = std::ranges::any_of(
        failures_, [&](const std::string& line) { return line.starts_with(file + ": "); });
    if (!named) failures_.push_back(file + ": " + reason);
}

void UpdateDriver::readSchemaVersion() {
    try {
        db::Recordset version;
        version.open("Select Major, Minor from DatabaseVersion", connection(Database::IT),
                     db::CursorType::Dynamic, db::LockType::Optimistic);
        if (!version.eof()) {
            versionMajor_ = versionNumber(version.field("Major")).value_or(0);
            versionMinor_ = versionNumber(version.field("Minor")).value_or(0);
        }
    } catch (const std::exception&) {
        // No table, no row or no database: the version reads 0.0.
    }
}

namespace {

bool engineInTransaction(db::Connection& connection) {
    return connection.handle() != nullptr && sqlite3_get_autocommit(connection.handle()) == 0;
}

int schemaVersion(sqlite3* handle) {
    sqlite3_stmt* statement = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(handle, "PRAGMA schema_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

}  // namespace

// What the file's transaction has changed so far: its rows and its layout.
// The write lock, held from the start, does not tell whether anything was written.
UpdateDriver::WriteMark UpdateDriver::writeMark(db::Connection& c) {
    return {sqlite3_total_changes64(c.handle()), schemaVersion(c.handle())};
}

namespace {}  // namespace

void UpdateDriver::runCalls() {
    // Where each file's last call of this run stands: its commit follows it.
    std::array<std::size_t, 8> lastCall{};
    for (std::size_t i = 0; i < std::size(CallOrder); ++i)
        if (gateOpen(CallOrder[i].gate, versionMajor_, versionMinor_))
            if (const auto database = databaseOf(CallOrder[i]))
                lastCall[static_cast<std::size_t>(*database)] = i;

    for (std::size_t i = 0; i < std::size(CallOrder); ++i) {
        const StepCall& call = CallOrder[i];
        if (!gateOpen(call.gate, versionMajor_, versionMinor_)) continue;
        callsMade_.push_back(call.name);
        const std::optional<Database> database = databaseOf(call);
        if (!database) continue;
        if (call.name == "SetDatabaseVersion") {
            runInFile(*database, [](db::Connection* it, SchemaCache*) {
                if (it != nullptr)
                    SetDatabaseVersion(*it, SchemaVersionText, SchemaVersionMajor,
                                       SchemaVersionMinor);
            });
        } else {
            const StepDefinition* step = findUpdateStep(call.name);
            runInFile(*database, [this, step](db::Connection* c, SchemaCache* schema) {
                const StepResult result = runStep(*step, c, schema);
                // A code step finds its done work without failing: a failure
                // there leaves work undone (stale due dates), which is said,
                // though the run goes on and ends as the steps' failures do.
                if (step->kind == StepKind::Code && result.failed &&
                    result.databaseFailure.empty() && c != nullptr && c->isOpen())
                    notes_.push_back(
                        (std::filesystem::path(dbPath_) / databaseFileName(step->database))
                            .string() +
                        ": the step " + std::string(step->name) + " stopped at a failure (" +
                        result.firstFailure + "); its work after that point was not done.");
                if (!result.databaseFailure.empty()) {
                    // The file cannot take this run's work: it stays as it was,
                    // and its later steps do not each wait on it again.
                    databaseFailed(step->database, result.databaseFailure);
                    files_[static_cast<std::size_t>(step->database)] = FileState::Lost;
                }
            });
        }
        if (afterCall) afterCall(call.name);
        if (i == lastCall[static_cast<std::size_t>(*database)]) commitFile(*database);
    }
}

// The file's connection inside its run transaction; nullptr once the engine
// gave the transaction up, so later steps change nothing there and the next
// run does the file's work again.
db::Connection* UpdateDriver::beginFile(Database database) {
    db::Connection& c = connection(database);
    FileState& state = files_[static_cast<std::size_t>(database)];
    if (state == FileState::Lost) return nullptr;
    // A file that did not open keeps failing its steps as they expect.
    if (!c.isOpen()) return &c;
    if (state == FileState::Untouched) {
        try {
            beginWrite(c);
            state = FileState::InTransaction;
            marks_[static_cast<std::size_t>(database)] = writeMark(c);
        } catch (const std::exception& error) {
            databaseFailed(database, error.what());
            state = FileState::Lost;
            return nullptr;
        }
    }
    return &c;
}

// The file's transaction takes the write lock at once, waiting the bounded
// busy time for another program's: a transaction that has read first is
// refused another's write lock without a wait. A file that stays locked, or
// that may only be read, is begun as before and refuses only the steps that
// write, so a run with nothing to do there still ends well.
void UpdateDriver::beginWrite(db::Connection& c) {
    try {
        c.beginWriteTrans();
    } catch (const RuntimeError&) {
        c.beginTrans();
    }
}

std::vector<std::string> UpdateDriver::knownTables(Database database) {
    std::vector<std::string> known = blank::blankTables(databaseFileName(database));
    if (database == Database::IT) known.emplace_back("DatabaseVersion");
    for (const StepCall& call : CallOrder)
        if (const StepDefinition* step = findUpdateStep(call.name))
            if (step->database == database && !step->table.empty()) known.emplace_back(step->table);
    return known;
}

std::string UpdateDriver::foreignFile(Database database, const std::vector<std::string>& tables) {
    // A file without any table holds nothing of anyone's; one that holds a
    // single table of the suite's is the suite's, whatever else it lacks:
    // a missing table fails only the steps that use it.
    if (tables.empty()) return {};
    std::set<std::string> held;
    for (const std::string& table : tables) held.insert(lowerName(table));
    const std::vector<std::string> known = knownTables(database);
    if (known.empty() || std::ranges::any_of(known, [&](const auto& table) {
            return held.contains(lowerName(table));
        }))
        return {};
    constexpr std::size_t Named = 3;
    std::string names;
    for (std::size_t i = 0; i < std::min(Named, known.size()); ++i)
        names += (i == 0 ? "" : ", ") + known[i];
    if (known.size() > Named) names += " and " + std::to_string(known.size() - Named) + " more";
    return "the file is not a database of this suite (it holds none of its tables " + names +
           "); it was left unchanged";
}

// One call inside a savepoint of its file's transaction, so that what the
// engine refuses in one step ends with that step.
void UpdateDriver::runInFile(Database database,
                             const std::function<void(db::Connection*, SchemaCache*)>& call) {
    db::Connection* c = beginFile(database);
    if (c == nullptr || !c->isOpen()) {
        call(c, nullptr);
        return;
    }
    FileState& state = files_[static_cast<std::size_t>(database)];
    auto& schema = schemas_[static_cast<std::size_t>(database)];
    if (!schema) schema = std::make_unique<SchemaCache>(*c);
    try {
        c->beginTrans();
    } catch (const std::exception&) {
        state = FileState::Lost;
        while (c->transactionLevel() > 0) c->rollbackTrans();
        return;
    }
    call(c, schema.get());
    try {
        if (state == FileState::Lost) throw std::runtime_error("the file refused the run's work");
        if (!engineInTransaction(*c)) throw std::runtime_error("transaction ended by the engine");
        // Steps leave no transaction of their own open; close any left over.
        while (c->transactionLevel() > 1) c->commitTrans();
    } catch (const std::exception&) {
        state = FileState::Lost;
        schema.reset();
        try {
            while (c->transactionLevel() > 0) c->rollbackTrans();
        } catch (const std::exception&) {
        }
    }
}

void UpdateDriver::commitFile(Database database) noexcept {
    FileState& state = files_[static_cast<std::size_t>(database)];
    if (state != FileState::InTransaction) return;
    db::Connection& c = connection(database);
    try {
        // Updating a damaged file would stamp it as current while its damaged
        // tables stay unreadable: it is left as it was, for repair first. The
        // check reads the file whole, so a file the run did not write to (the
        // usual run, with nothing to do) is not checked.
        if (writeMark(c) != marks_[static_cast<std::size_t>(database)]) {
            const std::string failure = checkFailure(c);
            if (!failure.empty()) throw std::runtime_error(failure + "; it was not updated");
        }
        c.commitTrans();
        state = FileState::Done;
    } catch (const std::exception& error) {
        // Not committed: the file stays as it was before the run.
        databaseFailed(database, error.what());
        state = FileState::Lost;
        try {
            while (c.transactionLevel() > 0) c.rollbackTrans();
        } catch (const std::exception&) {
        }
    }
}

void UpdateDriver::closeConnections() noexcept {
    // Closing rolls back whatever a failed run left uncommitted.
    for (const Database database : CloseOrder) connection(database).close();
}

}  // namespace levora::dbupdate
