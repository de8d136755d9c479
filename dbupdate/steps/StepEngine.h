// API ready
#pragma once

// An update step is data: one StepDefinition per step, carried out by one
// routine per step kind (runStep). Each steps file exposes its table of
// definitions; the driver runs the fixed call order by looking names up in
// the union of all tables, so a steps file needs nothing but this header.
//
// Usage, in a steps file (names, tables and columns as the system has them):
//
//   #include "dbupdate/steps/StepEngine.h"
//
//   namespace levora::dbupdate {
//   namespace {
//   using enum ColumnKind;
//
//   constexpr ColumnDef HPCowner[] = {
//       {"AssesseeNo", Long}, {"AY", Text, 50}, {"CoOwnerName", Text, 250},
//       {"SharePercentage", Double},
//   };
//   constexpr ColumnDef TrusteeManager[] = {{"Address", Text, 250}, {"PAN", Text, 50}};
//   constexpr StatementDef TrusteeManagerSql[] = {
//       // runs right after the append of "Address", and only when that append
//       // added the column in this run
//       {.sql = "UPDATE [TrusteeManagerDetails] SET Address=''", .afterColumn = "Address",
//        .initialises = "Address"},
//       {.sql = "UPDATE [TrusteeManagerDetails] SET PAN=''", .afterColumn = "PAN",
//        .initialises = "PAN"},
//   };
//   constexpr StatementDef RenumberV12[] = {
//       {.sql = "UPDATE [Deduction] SET Deduction= Deduction + 2 where Deduction >=32"},
//   };
//   void replaceAYRetDateRows(db::Connection& it) { ... throws levora::RuntimeError ... }
//
//   constexpr StepDefinition Steps[] = {
//       {.name = "CreateHPCownerDetailsTable", .position = 8, .database = Database::IT,
//        .kind = StepKind::CreateTable, .mode = FailureMode::CarryOn,
//        .table = "HPCowner Details", .columns = HPCowner},
//       {.name = "AddTrusteeManagerDetailsColumns", .position = 34, .database = Database::IT,
//        .kind = StepKind::AddColumns, .mode = FailureMode::StopAtFirstFailure,
//        .table = "TrusteeManagerDetails", .columns = TrusteeManager,
//        .statements = TrusteeManagerSql},
//       {.name = "RenumberDeductionCodesV12", .position = 6, .database = Database::IT,
//        .kind = StepKind::Sql, .mode = FailureMode::StopAtFirstFailure,
//        .statements = RenumberV12},
//       {.name = "ReplaceAYRetDateRows", .position = 41, .database = Database::IT,
//        .kind = StepKind::Code, .mode = FailureMode::StopAtFirstFailure,
//        .hook = replaceAYRetDateRows},
//   };
//   }  // namespace
//
//   std::span<const StepDefinition> incomeTaxScheduleSteps() { return Steps; }
//   }  // namespace levora::dbupdate
//
// In a test: open a db::Connection on a fixture file and call
// runStep(*findStep(incomeTaxScheduleSteps(), "CreateHPCownerDetailsTable"), &connection).

#include <span>
#include <string>
#include <string_view>

namespace levora::db {
class Connection;
}

namespace levora::dbupdate {

class SchemaCache;

// The database a step works on; the driver holds one connection for each.
enum class Database { Admin, IT, Forms, FBT, FiscalWorkbench, WTax, ReturnComposer, Assessee };

enum class StepKind {
    CreateTable,  // builds one new table; an existing table stays as it is
    AddColumns,   // appends columns to one existing table, each at once
    Sql,          // executes its statements in order, no catalog
    Code,         // runs its hook (the few steps that are not plain data)
};

enum class FailureMode {
    // Every statement is attempted; a failing one is skipped.
    CarryOn,
    // The first failure ends the step. Exception: an append refused because
    // the column exists already counts as done and the next column is tried,
    // so a table left half-extended by an interrupted run gets completed.
    StopAtFirstFailure,
};

// Column kinds as the steps give them; the declared SQLite types follow the
// platform's kind table. Nothing is declared NOT NULL.
enum class ColumnKind {
    Long,               // 32-bit whole number, nullable
    Double,             // nullable
    Single,             // nullable
    Byte,               // flag, nullable
    Date,               // nullable
    Text,               // Text(size); size 0 means "no size" (the provider's default)
    Memo,               // long text, zero length allowed
    MemoNullable,       // long text with the nullable attribute, no zero-length property
    FixedText,          // fixed-length text of the provider's default size
    AutoIncrementLong,  // the numbered key of the table
};

struct ColumnDef {
    std::string_view name;
    ColumnKind kind = ColumnKind::Text;
    int size = 0;  // Text only
};

// One fixed SQL text of a step.
struct StatementDef {
    std::string_view sql;
    // Add-columns step: the statement runs right after the append of this
    // column. Empty: after the table append (create-table) or after the last
    // column (add-columns). An SQL step runs its statements in list order.
    std::string_view afterColumn{};
    // Comma-separated names of the new columns that this statement gives a
    // starting value ("A,B"). When set, the statement runs only if every one
    // of them was appended by this run, so a stored value is never
    // overwritten by a later run.
    std::string_view initialises{};
};

// Code steps: the hook gets the step's open connection and throws
// levora::RuntimeError on failure; a throw ends the step and goes no further.
// It is not called when the connection did not open.
using StepHook = void (*)(db::Connection& connection);

struct StepDefinition {
    std::string_view name;
    int position = 0;  // place among the driver's calls, for reference
    Database database = Database::IT;
    StepKind kind = StepKind::Sql;
    FailureMode mode = FailureMode::CarryOn;
    std::string_view table{};  // none for Sql and Code steps
    std::span<const ColumnDef> columns{};
    std::span<const StatementDef> statements{};
    StepHook hook = nullptr;
};

// Shorthands for the two most common rows of a step table.
constexpr StepDefinition createTableStep(std::string_view name, int position, Database database,
                                         std::string_view table, std::span<const ColumnDef> columns,
                                         std::span<const StatementDef> statements = {}) {
    return {.name = name,
            .position = position,
            .database = database,
            .kind = StepKind::CreateTable,
            .mode = FailureMode::CarryOn,
            .table = table,
            .columns = columns,
            .statements = statements};
}

constexpr StepDefinition addColumnsStep(std::string_view name, int position, Database database,
                                        FailureMode mode, std::string_view table,
                                        std::span<const ColumnDef> columns,
                                        std::span<const StatementDef> statements = {}) {
    return {.name = name,
            .position = position,
            .database = database,
            .kind = StepKind::AddColumns,
            .mode = mode,
            .table = table,
            .columns = columns,
            .statements = statements};
}

// What one run of a step did; the driver ignores it, tests read it.
struct StepResult {
    bool tableCreated = false;
    int columnsAppended = 0;
    int statementsExecuted = 0;
    bool failed = false;  // some operation failed (expected on an up-to-date database)
    // What the first failing operation said; empty when none failed.
    std::string firstFailure{};
    // The first failure of the database itself rather than of the step's
    // work: a file in use, read-only, damaged, or a full disk. Empty when none.
    std::string databaseFailure{};
};

// Whether an error number says the database could not be written at all, as
// opposed to a step's ordinary failure (a table that exists already).
bool isDatabaseFailure(long number) noexcept;

// Carries out one step on its connection; nullptr means the database did not
// open. Never throws: every failure is absorbed as the step's mode says.
StepResult runStep(const StepDefinition& step, db::Connection* connection) noexcept;
// The same, asking the run's picture of the file's layout whether a table or
// column exists before going to the catalog, and keeping it current.
StepResult runStep(const StepDefinition& step, db::Connection* connection,
                   SchemaCache* schema) noexcept;

// The definition of that name in a table, or nullptr.
const StepDefinition* findStep(std::span<const StepDefinition> steps,
                               std::string_view name) noexcept;

// The step tables of each steps file.
std::span<const StepDefinition> assesseeDatabaseSteps();      // Assessee.mdb
std::span<const StepDefinition> adminDatabaseSteps();         // LVAdmin.mdb
std::span<const StepDefinition> fiscalWorkbenchSteps();       // Fiscal Workbench.mdb
std::span<const StepDefinition> wealthTaxSteps();             // LVWTax.mdb
std::span<const StepDefinition> incomeTaxScheduleSteps();     // LVIT.mdb, return schedules
std::span<const StepDefinition> incomeTaxCapitalGainSteps();  // LVIT.mdb, capital gains, FA

}  // namespace levora::dbupdate
