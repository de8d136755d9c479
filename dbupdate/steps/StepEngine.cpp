/*
 * Carries out one step definition on a connection and hands back a StepResult instead of letting
 * exceptions out. The step's kind selects table creation, column appends, plain SQL or a hook.
 * Their database work goes through failureOf, which turns an exception into an error number and
 * keeps the first message; attempt, or appendColumn for a column, then decides whether the step
 * goes on or ends by StopStep. Columns added so far are remembered in appended_, which decides
 * whether statements that set starting values may run.
 */
#include "dbupdate/steps/StepEngine.h"

#include "dbupdate/steps/SchemaCache.h"

#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace levora::dbupdate {
namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The first switch types the numeric and date kinds; the second sets flags and properties and also
// types the text, memo and counter kinds. Neither has a default, so a compiler can warn when a new
// kind is missing from one of them.
db::Column buildColumn(const ColumnDef& def) {
    db::Column column{std::string(def.name)};
    switch (def.kind) {
        case ColumnKind::Long:
            column.type = db::DataType::Integer;
            break;
        case ColumnKind::Double:
            column.type = db::DataType::Double;
            break;
        case ColumnKind::Single:
            column.type = db::DataType::Single;
            break;
        case ColumnKind::Byte:
            column.type = db::DataType::UnsignedTinyInt;
            break;
        case ColumnKind::Date:
            column.type = db::DataType::Date;
            break;
        case ColumnKind::Text:
        case ColumnKind::Memo:
        case ColumnKind::MemoNullable:
        case ColumnKind::FixedText:
        case ColumnKind::AutoIncrementLong:
            break;
    }
    switch (def.kind) {
        case ColumnKind::Long:
        case ColumnKind::Double:
        case ColumnKind::Single:
        case ColumnKind::Byte:
        case ColumnKind::Date:
            column.attributes = db::ColumnNullable;
            break;
        case ColumnKind::Text:
            column.type = db::DataType::VarWChar;
            column.definedSize = def.size;
            column.setProperty(db::AllowZeroLengthProperty, true);
            break;
        case ColumnKind::Memo:
            column.type = db::DataType::LongVarWChar;
            column.setProperty(db::AllowZeroLengthProperty, true);
            break;
        case ColumnKind::MemoNullable:
            column.type = db::DataType::LongVarWChar;
            column.attributes = db::ColumnNullable;
            break;
        case ColumnKind::FixedText:
            column.type = db::DataType::VarWChar;
            column.attributes = db::ColumnFixed;
            break;
        case ColumnKind::AutoIncrementLong:
            column.type = db::DataType::Integer;
            column.setProperty(db::AutoIncrementProperty, true);
            break;
    }
    return column;
}

// Ends a stopping step; caught once in runStep.
struct StopStep {};

// One run of one step: does each operation in turn and applies the step's
// failure mode to its outcome.
class StepRun {
  public:
    // Without a connection the cache is dropped too, so no existence check is answered for a
    // database the step cannot reach.
    StepRun(const StepDefinition& step, db::Connection* connection, SchemaCache* schema)
        : step_(step), connection_(connection), schema_(connection != nullptr ? schema : nullptr) {}

    StepResult run() {
        // A stop leaves result_ as it stood, with the counts of the operations that had succeeded
        // before it.
        try {
            switch (step_.kind) {
                case StepKind::CreateTable:
                    createTable();
                    break;
                case StepKind::AddColumns:
                    addColumns();
                    break;
                case StepKind::Sql:
                    executeAll();
                    break;
                case StepKind::Code:
                    runHook();
                    break;
            }
        } catch (const StopStep&) {
        }
        return result_;
    }

  private:
    // Runs one operation; false when it failed (or the step stops here).
    template <typename Operation>
    bool attempt(Operation&& operation) {
        // The failure is recorded before StopStep is thrown, because run() returns result_ after
        // catching it.
        if (std::optional<long> error = failureOf(operation)) {
            result_.failed = true;
            if (step_.mode == FailureMode::StopAtFirstFailure) throw StopStep{};
            return false;
        }
        return true;
    }

    template <typename Operation>
    std::optional<long> failureOf(Operation&& operation) {
        try {
            operation();
            return std::nullopt;
        } catch (const RuntimeError& e) {
            // Kept apart from the first failure: if a table already exists and a later statement
            // finds the disk full, firstFailure holds the first message and databaseFailure the
            // second.
            if (isDatabaseFailure(e.number()) && result_.databaseFailure.empty())
                result_.databaseFailure = e.description();
            if (result_.firstFailure.empty()) result_.firstFailure = e.description();
            return e.number();
        } catch (const std::exception& e) {
            if (result_.firstFailure.empty()) result_.firstFailure = e.what();
            // Exceptions without a number of their own get this general one, and databaseFailure
            // stays as it was.
            return db::dberr::EngineFailure;
        }
    }

    // Called from inside attempt, so a null connection becomes an ordinary failed operation under
    // the step's failure mode.
    db::Connection& connection() {
        if (connection_ == nullptr)
            throw RuntimeError(db::dberr::InvalidConnection,
                               "Operation is not allowed on an object referencing a closed or "
                               "invalid connection.");
        return *connection_;
    }

    bool bind(db::Catalog& catalog) {
        return attempt([&] { catalog.setActiveConnection(connection()); });
    }

    // When the table exists already, a carry-on step still reaches its closing statements. As
    // appended_ is empty then, those that initialise columns are skipped and the others run.
    void createTable() {
        db::Catalog catalog;
        const bool bound = bind(catalog);
        db::Table table{std::string(step_.table)};
        for (const ColumnDef& def : step_.columns) table.appendColumn(buildColumn(def));
        if (bound && attempt([&] {
                // Besides finding a duplicate, this look-up brings the cached version up to date
                // just before the change, which tableCreated relies on to accept it.
                if (schema_ != nullptr && schema_->findTable(step_.table))
                    throw RuntimeError(db::dberr::TableExists,
                                       "Table '" + table.name + "' already exists.");
                catalog.appendTable(table);
                if (schema_ != nullptr) {
                    std::set<std::string> names;
                    // Lower case, because hasColumn searches the set with a lower-case name.
                    for (const ColumnDef& def : step_.columns) names.insert(lowerName(def.name));
                    schema_->tableCreated(table.name, names);
                }
            })) {
            result_.tableCreated = true;
            result_.columnsAppended = static_cast<int>(step_.columns.size());
            for (const ColumnDef& def : step_.columns) appended_.push_back(def.name);
        }
        executeStatements({});
    }

    // Appends and statements alternate: for columns A and B the order is A, the statements placed
    // after A, B, those placed after B, and last the statements with no column. A statement can
    // therefore use the columns that come before it.
    void addColumns() {
        db::Catalog catalog;
        std::optional<std::string> table;
        if (bind(catalog)) {
            attempt([&] {
                // Yields the name as stored in the file, which the appends below then use whatever
                // letter case the step has.
                table = schema_ != nullptr ? schema_->findTable(step_.table)
                                           : catalog.findTable(step_.table);
                if (!table)
                    throw RuntimeError(db::dberr::ItemNotFound,
                                       "Item cannot be found in the collection corresponding to "
                                       "the requested name or ordinal.");
            });
        }
        for (const ColumnDef& def : step_.columns) {
            // Without the table the appends reach no database; in carry-on mode the
            // step still walks its list.
            if (table) appendColumn(catalog, *table, def);
            // Runs even if the append failed or the column was there before; mayRun then holds
            // back the statements that would initialise it.
            executeStatements(def.name);
        }
        executeStatements({});
    }

    void appendColumn(db::Catalog& catalog, const std::string& table, const ColumnDef& def) {
        // Uses failureOf and not attempt, since the error number has to be looked at before a
        // stopping step may end.
        const std::optional<long> error = failureOf([&] {
            // Also refreshes the cached version right before the append, so that columnAdded can
            // recognise the change as its own.
            if (schema_ != nullptr && schema_->hasColumn(table, def.name))
                throw RuntimeError(db::dberr::FieldExists, "Field '" + std::string(def.name) +
                                                               "' already exists in table '" +
                                                               table + "'.");
            catalog.appendColumn(table, buildColumn(def));
            if (schema_ != nullptr) schema_->columnAdded(table, def.name);
        });
        if (!error) {
            ++result_.columnsAppended;
            appended_.push_back(def.name);
            return;
        }
        // Set for an existing column as well, so a step that finds all its columns in place
        // reports failed although it ran to its end.
        result_.failed = true;
        // A column that exists already is work done, also for a stopping step: a
        // table left half-extended by an interrupted run is completed this way.
        if (*error == db::dberr::FieldExists) return;
        if (step_.mode == FailureMode::StopAtFirstFailure) throw StopStep{};
    }

    bool appendedThisRun(std::string_view name) const {
        return std::ranges::any_of(
            appended_, [&](std::string_view added) { return basic::iequals(added, name); });
    }

    // A starting value goes only into columns this run has just added.
    bool mayRun(const StatementDef& statement) const {
        // A comma-separated list in which each name must have been appended. With "A, B" and only
        // A new, the whole statement is skipped, which keeps the values already stored in B. An
        // empty list puts no condition on the statement.
        std::string_view rest = statement.initialises;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            const std::string_view name = trim(rest.substr(0, comma));
            if (!name.empty() && !appendedThisRun(name)) return false;
            // Has to come before the removal below: npos + 1 wraps to 0, nothing would be removed
            // and the loop would not end.
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        return true;
    }

    // The statements placed after the column `after` (empty: the end of the step).
    void executeStatements(std::string_view after) {
        for (const StatementDef& statement : step_.statements) {
            // Matching statements run in the order of the definition. One whose afterColumn names
            // no column of the step is not reached.
            const bool placed = after.empty() ? statement.afterColumn.empty()
                                              : basic::iequals(statement.afterColumn, after);
            if (placed && mayRun(statement)) execute(statement);
        }
    }

    // Plain SQL steps run their statements in order without looking at afterColumn or initialises.
    void executeAll() {
        for (const StatementDef& statement : step_.statements) execute(statement);
    }

    void execute(const StatementDef& statement) {
        if (attempt([&] { connection().execute(statement.sql); })) ++result_.statementsExecuted;
    }

    void runHook() {
        // A step without a hook does nothing and does not count as failed.
        if (step_.hook == nullptr) return;
        attempt([&] {
            db::Connection& open = connection();
            if (!open.isOpen())
                throw RuntimeError(db::dberr::InvalidConnection,
                                   "Operation is not allowed when the object is closed.");
            // An exception from the hook counts as one failed operation, however much the hook had
            // done by then.
            step_.hook(open);
        });
    }

    const StepDefinition& step_;
    db::Connection* connection_;
    SchemaCache* schema_;
    StepResult result_;
    // Views of the names in the step definition, which must outlive the run.
    std::vector<std::string_view> appended_;
};

}  // namespace

// Picks out the errors that concern the database file or its disk. A name clash or a missing item
// gives false, as does the general engine error.
bool isDatabaseFailure(long number) noexcept {
    switch (number) {
        case db::dberr::ReadOnly:
        case db::dberr::LockedRecord:
        case db::dberr::UnrecognizedFormat:
        case db::dberr::DatabaseInUse:
        case db::dberr::DiskFull:
            return true;
        default:
            return false;
    }
}

// With no cache, the checks for an existing table or column before an append are left to the
// catalog call itself.
StepResult runStep(const StepDefinition& step, db::Connection* connection) noexcept {
    return runStep(step, connection, nullptr);
}

StepResult runStep(const StepDefinition& step, db::Connection* connection,
                   SchemaCache* schema) noexcept {
    try {
        return StepRun(step, connection, schema).run();
    } catch (...) {
        StepResult failed;
        failed.failed = true;
        return failed;
    }
}

// Compares names exactly, letter case included, and gives the first match or null. The pointer
// refers to the caller's array.
const StepDefinition* findStep(std::span<const StepDefinition> steps,
                               std::string_view name) noexcept {
    const auto found =
        std::ranges::find_if(steps, [&](const StepDefinition& s) { return s.name == name; });
    return found == steps.end() ? nullptr : &*found;
}

}  // namespace levora::dbupdate
