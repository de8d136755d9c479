/*
 * Describes the update steps for the Assessee database as a constant table: new tables, added
 * columns, and one step written as code. That code step turns AssesseeInfo's Date_of_Birth from a
 * date into text by setting a conversion hook on the connection, running the ALTER, and removing
 * the hook again. The remaining steps are pure data, built from column lists and SQL statements by
 * two small helpers that fix the database.
 */
#include "dbupdate/steps/StepEngine.h"

#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"

#include <algorithm>
#include <string>

namespace levora::dbupdate {
namespace {
using enum ColumnKind;

bool isTextType(db::DataType type) {
    // Memo columns (LongVarWChar) count as text too, so a date of birth already widened to memo is
    // not narrowed to 50 characters.
    return type == db::DataType::VarWChar || type == db::DataType::WChar ||
           type == db::DataType::LongVarWChar;
}

// Leaves the connection without a type-change hook on every path.
class TypeChangeHookScope {
  public:
    TypeChangeHookScope(db::Connection& connection, db::TypeChangeHook hook)
        : connection_(connection) {
        // The hook lives on the connection, not on one statement, so it stays in force for each
        // type change made until the scope ends.
        connection_.setTypeChangeHook(std::move(hook));
    }
    // Runs when the ALTER throws as well; otherwise a later type change on this connection would
    // still go through the date converter.
    ~TypeChangeHookScope() { connection_.setTypeChangeHook({}); }
    // A copy would clear the hook in its own destructor while the first scope still needs it.
    TypeChangeHookScope(const TypeChangeHookScope&) = delete;
    TypeChangeHookScope& operator=(const TypeChangeHookScope&) = delete;

  private:
    db::Connection& connection_;
};

// The wealth-tax programs take a stored date of birth only when it reads as a
// day-first date, so stored dates become "dd/MM/yyyy" texts. A column that is
// text already is left alone: running the change again must not rebuild the
// table or touch its values.
void changeAssesseeInfoDateOfBirthToText(db::Connection& assessee) {
    const db::Table table = db::Catalog(assessee).table("AssesseeInfo");
    const auto column = std::ranges::find_if(
        table.columns, [](const db::Column& c) { return basic::iequals(c.name, "Date_of_Birth"); });
    // Throwing here ends the step before a hook is set or any SQL is sent.
    if (column == table.columns.end())
        throw RuntimeError(db::dberr::ItemNotFound, "Date_of_Birth not found in AssesseeInfo");
    if (isTextType(column->type)) return;

    // The details of the change are ignored: the same converter is returned for whatever column is
    // altered, which is enough because just one ALTER runs inside this scope.
    TypeChangeHookScope scope(assessee, [](const db::ColumnTypeChange&) -> db::ValueConverter {
        // Values that are not dates, Null among them, pass through unchanged.
        return [](const db::Value& value) -> db::Value {
            if (value.type() != db::Value::Type::Date) return value;
            // A time of day means nothing in a date of birth and would keep the
            // text from reading as a date.
            db::DateTime day = value.asDate();
            // For example, 15 August 1970 10:30:00 becomes midnight of that day and is stored as
            // 15/08/1970.
            day.hour = day.minute = day.second = 0;
            return db::Value(day.text());
        };
    });
    // Must stay below the scope object, since the hook has to be in place while the stored values
    // are converted.
    assessee.execute("Alter Table AssesseeInfo alter Column [Date_of_Birth] Text(50)");
}

constexpr ColumnDef AssesseeDocumentManager[] = {
    {"ID", AutoIncrementLong},    {"AssesseeNo", Long},      {"PAN", Text, 50},
    {"Assessee_Name", Text, 100}, {"ReceiptDate", Text, 50}, {"AY", Text, 50},
    {"MailType", Text, 100},      {"MailSubject", Memo},     {"AckNo", Text, 50},
    {"ReturnDate", Text, 50},     {"Remark", Memo},          {"RectificationFiledOn", Text, 50},
};

// UseSSL is part of the new table, but AdditionalEmail and UseIMAP are not: steps 3 and 5 bring
// those, so they depend on step 2 having run first when the table was missing.
constexpr ColumnDef DocumentSetting[] = {
    {"IntimationSearchText", Memo}, {"ITRVSearchText", Memo}, {"SearchDate", Text, 50},
    {"ITRVReceipt", Memo},          {"SettingFlag", Byte},    {"Pop3Host", Text, 50},
    {"PortNumber", Text, 50},       {"LoginID", Text, 50},    {"UserPassword", Text, 50},
    {"ComputerName", Text, 50},     {"UseSSL", Byte},
};

constexpr ColumnDef AdditionalEmail[] = {{"AdditionalEmail", Memo}};
constexpr ColumnDef UseSSL[] = {{"UseSSL", Byte}};
constexpr ColumnDef UseIMAP[] = {{"UseIMAP", Byte}};

constexpr ColumnDef MICRMaster[] = {
    {"MICRCODE", FixedText},
    {"BANKNAME", Text, 250},
    {"BRANCHNAME", Text, 250},
    {"CITYNAME", Text, 250},
};

constexpr ColumnDef PwdProtectedFlag[] = {{"PwdProtectedFlag", Byte}};

constexpr ColumnDef PanRegistration[] = {
    {"PrimarySecQue", Text, 250}, {"PrimaryAns", Text, 250},  {"SecondarySecQue", Text, 250},
    {"SecondaryAns", Text, 250},  {"RegPassword", Text, 250},
};

constexpr ColumnDef BankIFSCCode[] = {{"IFSCCode", Text, 50}};
// The UPDATE has no WHERE clause and writes every row. Tying it to the addition of IFSCCode keeps
// a later run from wiping codes entered since.
constexpr StatementDef BankIFSCCodeSql[] = {
    {.sql = "UPDATE [Bank] SET IFSCCode= ''", .afterColumn = "IFSCCode", .initialises = "IFSCCode"},
};

constexpr ColumnDef AICustomisedItems[] = {{"OtherInfo4", Text, 250}, {"City", Text, 50}};

constexpr ColumnDef ReminderDetails[] = {
    {"ReminderID", AutoIncrementLong}, {"AssesseeName", Memo},           {"ReminderMessage", Memo},
    {"ReminderDate", Text, 50},        {"DaysBeforToRemind", Text, 100},
};
// The column list makes ReminderID self-numbering but declares no key; this statement does that
// and needs the table to exist.
constexpr StatementDef ReminderDetailsSql[] = {
    {.sql = "Alter Table ReminderDetails Add Primary Key(ReminderID)"},
};

constexpr StepDefinition createTable(std::string_view name, int position, std::string_view table,
                                     std::span<const ColumnDef> columns,
                                     std::span<const StatementDef> statements = {}) {
    return createTableStep(name, position, Database::Assessee, table, columns, statements);
}

constexpr StepDefinition addColumns(std::string_view name, int position, FailureMode mode,
                                    std::string_view table, std::span<const ColumnDef> columns,
                                    std::span<const StatementDef> statements = {}) {
    return addColumnsStep(name, position, Database::Assessee, mode, table, columns, statements);
}

constexpr auto CarryOn = FailureMode::CarryOn;
constexpr auto Stop = FailureMode::StopAtFirstFailure;

// Positions are places in the whole run, so the gaps belong to steps of other files. The code
// step's hook names AssesseeInfo itself, so a change of table has to be made both in the entry and
// in the function.
constexpr StepDefinition Steps[] = {
    createTable("CreateAssesseeDocumentManagerTable", 1, "Assessee Document Manager",
                AssesseeDocumentManager),
    createTable("CreateDocumentSettingTable", 2, "DocumentSetting", DocumentSetting),
    addColumns("AddDocumentSettingAdditionalEmailColumn", 3, CarryOn, "DocumentSetting",
               AdditionalEmail),
    addColumns("AddDocumentSettingUseSSLColumn", 4, CarryOn, "DocumentSetting", UseSSL),
    addColumns("AddDocumentSettingUseIMAPColumn", 5, CarryOn, "DocumentSetting", UseIMAP),
    createTable("CreateMICRMasterTable", 9, "MICRMaster", MICRMaster),
    addColumns("AddAssesseeInfoPwdProtectedFlagColumn", 26, CarryOn, "AssesseeInfo",
               PwdProtectedFlag),
    {.name = "ChangeAssesseeInfoDateOfBirthToText",
     .position = 44,
     .database = Database::Assessee,
     .kind = StepKind::Code,
     .mode = CarryOn,
     .table = "AssesseeInfo",
     .hook = changeAssesseeInfoDateOfBirthToText},
    createTable("CreatePanRegistrationTable", 45, "PanRegistration", PanRegistration),
    addColumns("AddBankIFSCCodeColumn", 51, Stop, "Bank", BankIFSCCode, BankIFSCCodeSql),
    addColumns("AddAICustomisedItemsColumns", 57, Stop, "AICustomisedItems", AICustomisedItems),
    createTable("CreateReminderDetailsTable", 73, "ReminderDetails", ReminderDetails,
                ReminderDetailsSql),
};

}  // namespace

std::span<const StepDefinition> assesseeDatabaseSteps() { return Steps; }

}  // namespace levora::dbupdate
