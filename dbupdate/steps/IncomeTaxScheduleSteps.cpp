/*
 * Lists the income-tax database steps for schedules, trusts, companies, tax credits and code
 * renumbering. Most entries are data: a column list for a table to create or extend, or SQL
 * statements to run. One entry is code, which brings the rows of AYRetDate to a fixed set of due
 * dates, checking each year first and replacing it in a transaction when it differs. The
 * renumbering statements shift stored codes and give a different result if repeated, so they
 * depend on being run once for a database. The rest of the program reaches the table through the
 * accessor at the end.
 */
#include "dbupdate/steps/IncomeTaxScheduleSteps.h"

#include "platform/basic/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Value.h"

#include <iterator>

namespace levora::dbupdate {
namespace {

using enum ColumnKind;

// --- Column lists, in append order -----------------------------------------

constexpr ColumnDef HPCownerDetails[] = {
    {"AssesseeNo", Long},        {"AY", Text, 50},          {"HPNo", Long},
    {"NameOfCowner", Text, 100}, {"PANOfCowner", Text, 50}, {"SharePercent", Double},
};

// Unlike the co-owner rows of step 8, which have a table of their own, these columns extend the
// existing HPStandard at position 69.
constexpr ColumnDef HPStandard[] = {
    {"Deduction80EEApplicable", Byte},
    {"Deduction80EEAmount", Double},
    {"IsPropertyCoOwned", Byte},
    {"YourPercentage", Double},
};

constexpr ColumnDef OthIncomeImmovable[] = {
    {"AssesseeNo", Long},      {"AY", Text, 10},
    {"StampDutyPaid", Double}, {"PurchaseConsideration", Double},
    {"Difference", Double},
};

// SpouseName and PAN carry no explicit size, while AY is limited to 10 characters.
constexpr ColumnDef SpousePortuguese[] = {
    {"AssesseeNo", Long}, {"AY", Text, 10},     {"SpouseName", Text},
    {"PAN", Text},        {"HPIncome", Double}, {"CGIncome", Double},
    {"BPIncome", Double}, {"OSIncome", Double}, {"TotalIncome", Double},
};

// AmountCost is text, so sums over it need a conversion.
constexpr ColumnDef ScheduleAL[] = {
    {"AssesseeNo", Long},
    {"AY", Text, 10},
    {"Discription", Text},
    {"AmountCost", Text},
};

// ExemptAmount is text as well, limited to 50 characters.
constexpr ColumnDef ExemptIncome[] = {
    {"AssesseeNo", Long},
    {"AY", Text, 10},
    {"Description", Memo},
    {"ExemptAmount", Text, 50},
};

// Shared by TDS and OtherTDSTCS.
constexpr ColumnDef TaxCreditClaim[] = {
    {"CertificateNo", Text, 50},
    {"DeductedFY", Text, 50},
    {"AmountClaimed", Double},
};

// There is no AssesseeNo, so a row is identified by the self-numbering EmpID and not by the
// assessee it was entered for.
constexpr ColumnDef EmployerDetails[] = {
    {"EmpID", AutoIncrementLong}, {"EmpName", Memo},  {"EmpAddress", Memo}, {"EmpCity", Text, 250},
    {"EmpState", Text, 250},      {"PIN", Text, 250}, {"TAN", Text, 250},   {"PAN", Text, 250},
};

// Rows carry the assessee's name and PAN instead of the AssesseeNo used by most layouts here, so
// joining to those tables has to go through another table that holds both.
constexpr ColumnDef OutStandingDemand[] = {
    {"AssesseeName", Memo}, {"PAN", Memo},      {"AY", Text, 250},
    {"SecCode", Text, 250}, {"DIN", Text, 250}, {"DemandDate", Text, 250},
    {"DemandAmt", Double},  {"Remarks", Memo},
};

constexpr ColumnDef Deduction10A[] = {{"DeductionAY", Text, 50}};

// All amounts are text of up to 50 characters and must be converted before any arithmetic. Year is
// also the name of a function in Access SQL, so queries do well to put it in brackets.
constexpr ColumnDef ScheduleUD[] = {
    {"AssesseeNo", Long},
    {"AY", Text, 10},
    {"Year", Memo},
    {"Amtbfud", Text, 50},
    {"DepSetoff", Text, 50},
    {"Balancecfd", Text, 50},
    {"Amtbfua", Text, 50},
    {"AmtAllowSetOff", Text, 50},
    {"AmtBalancecfd", Text, 50},
};

constexpr ColumnDef BussPartner[] = {{"PartnerPANstatus", Text, 100}};

constexpr ColumnDef BussOtherInfo[] = {
    {"HoldingStatus", Text, 200},
    {"AuditFurnishDate", Text, 20},
};

constexpr ColumnDef KeyPersonsDetails[] = {{"DIN", Text, 250}};

// The three amounts are text, so comparing them in SQL compares characters: "9" sorts after "10".
constexpr ColumnDef DDTDetails[] = {
    {"Deduction_Amt", Text, 250},
    {"TaxandInt", Text, 250},
    {"NetPayable", Text, 250},
};

// Every column except AssesseeNo is text, the amounts included.
constexpr ColumnDef BBSDetails[] = {
    {"AssesseeNo", Long},          {"AY", Text, 50},
    {"DeclarationDate", Text, 50}, {"AmtConsideration", Text, 50},
    {"AmtReceive", Text, 50},      {"DisIncome", Text, 50},
    {"AdditionIncome", Text, 50},  {"Surcharge", Text, 50},
    {"EduCess", Text, 50},         {"TotalTaxpayable", Text, 50},
    {"InterestPayable", Text, 50}, {"Additional_TaxPlusInt", Text, 50},
    {"TaxPlusInterest", Text, 50}, {"NetPayable", Text, 50},
};

// AY holds 10 characters here and 50 in BBSDetails, so a longer year text would fit there but not
// in the payment rows that go with it.
constexpr ColumnDef BBSPaymentDetails[] = {
    {"AssesseeNo", Long},      {"AY", Text, 10},          {"SrNo", Memo},
    {"BankName", Text, 50},    {"BranchName", Text, 50},  {"BSRCode", Text, 50},
    {"DepositDate", Text, 50}, {"ChallanSrNo", Text, 50}, {"Amount", Text, 50},
};

constexpr ColumnDef BFLACorporate[] = {
    {"AssesseeNo", Long},     {"AY", Text, 10},
    {"IncomeHead", Text, 50}, {"IncomeAftSetoff", Double},
    {"BFLossSetOff", Double}, {"BFDepreciationSetOff", Double},
    {"BF35Setoff", Double},   {"CurrentYearRemainingAftSetoff", Double},
};

// Has two year columns: AY and, further on, AYColumn. RowNo stands between AssesseeNo and AY,
// unlike in the two neighbouring layouts, which matters to any insert that gives values by
// position.
constexpr ColumnDef CFLCorporate[] = {
    {"AssesseeNo", Long},
    {"RowNo", Long},
    {"AY", Text, 10},
    {"AYColumn", Text, 50},
    {"DateOfFiling", Text, 50},
    {"HPLoss", Double},
    {"BPLoss", Double},
    {"SpeculativeLoss", Double},
    {"SpecifiedBSLoss", Double},
    {"STCGLoss", Double},
    {"LTCGLoss", Double},
    {"OSLoss", Double},
};

constexpr ColumnDef CYLACorporate[] = {
    {"AssesseeNo", Long},          {"AY", Text, 10},         {"Income", Text, 50},
    {"CurrentYearIncome", Double}, {"HPLossSetOff", Double}, {"BPLossSetOff", Double},
    {"OtherLossSetOff", Double},
};

// HoldingStatus and SubsidiaryCompany share this layout; BusinessOrganisation
// differs in its last column only.
constexpr ColumnDef HoldingStatus[] = {
    {"AssesseeNo", Long},      {"AY", Text, 10},   {"HoldingName", Text, 250},
    {"HoldingAdd", Text, 250}, {"PAN", Text, 50},  {"City", Text, 250},
    {"State", Text, 250},      {"Pin", Text, 250}, {"ShareHeld", Text, 250},
};

// Kept apart from HoldingStatus because the ninth column is CompanyDetails instead of ShareHeld; a
// change to the first eight has to be made in both lists to keep them alike.
constexpr ColumnDef BusinessOrganisation[] = {
    {"AssesseeNo", Long},      {"AY", Text, 10},   {"HoldingName", Text, 250},
    {"HoldingAdd", Text, 250}, {"PAN", Text, 50},  {"City", Text, 250},
    {"State", Text, 250},      {"Pin", Text, 250}, {"CompanyDetails", Text, 250},
};

constexpr ColumnDef AOPIncomeAllocation[] = {{"MemberStatus", Text, 100}};

// AOPCoTrustGenInfo is extended twice: with these columns at position 11 and with the deduction
// columns at position 25. As separate steps, a failure in one does not keep the other from being
// tried.
constexpr ColumnDef AOPCoTrustGenInfoMember[] = {
    {"IsAnyMemberForeignCompany", Text, 10},
    {"PercentageOfMember", Single},
};

constexpr ColumnDef AOPCoTrustGenInfoDeduction[] = {
    {"DeductionChapVI", Long},
    {"Deduction10A", Long},
};

constexpr ColumnDef TrustPAN[] = {{"PAN", Text, 50}};

// Shared by TrusteeManagerDetails, TrustRelativeDetails and TrustContribution.
constexpr ColumnDef TrustAddressPAN[] = {{"Address", Text, 250}, {"PAN", Text, 50}};

// The contribution figures are text like those of BBSDetails, not numbers.
constexpr ColumnDef VoluntaryContribution[] = {
    {"AssesseeNo", Long},
    {"AY", Text, 50},
    {"CorpusFund", Text, 50},
    {"OtherThanCorpusFund", Text, 50},
    {"TotalLocal", Text, 50},
    {"FCorpusFund", Text, 50},
    {"FOtherThanCorpusFund", Text, 50},
    {"ForeignContriFund", Text, 50},
    {"TotalContriFund", Text, 50},
    {"AnonymousAggregateInc", Text, 50},
    {"DonationRcvd", Text, 50},
    {"DonationChargable", Text, 50},
};

constexpr ColumnDef AmountAccumulated[] = {
    {"AmtAppliedBeginningYear", Text, 250},
    {"AmountInvested115", Text, 250},
};

// --- Statements --------------------------------------------------------------

constexpr StatementDef RenumberDeductionV12[] = {
    {.sql = "UPDATE [Deduction] SET Deduction= Deduction + 2 where Deduction >=32"},
};
// Moves codes from 36 upwards by three and leaves the lower ones: 35 stays 35, 36 becomes 39.
// Nothing in a row shows that it has been moved, so a second run would turn that 39 into 42. A
// single UPDATE takes each row once, so a row is not shifted twice within a run.
constexpr StatementDef RenumberOthIncomeV12[] = {
    {.sql = "UPDATE [OthIncome] SET OthIncomeSource= OthIncomeSource + 3 where "
            "OthIncomeSource >=36"},
};
// Here 33 stays and 34 becomes 37, which frees the codes 34 to 36. The threshold refers to the
// numbering as it stands before this step, so it cannot be merged with the V12 shift, which starts
// at 32 and moves by two.
constexpr StatementDef RenumberDeductionV13[] = {
    {.sql = "UPDATE [Deduction] SET Deduction= Deduction + 3 where Deduction >=34"},
};
// Frees the single code 39: 38 stays, 39 becomes 40.
constexpr StatementDef RenumberOthIncomeV13[] = {
    {.sql = "UPDATE [OthIncome] SET OthIncomeSource= OthIncomeSource + 1 where "
            "OthIncomeSource >=39"},
};
// Frees code 33 in the same way; a row holding 33 moves to 34.
constexpr StatementDef RenumberBusinessNatureV14[] = {
    {.sql = "UPDATE [Business] SET NatureOfBuss= NatureOfBuss + 1 where NatureOfBuss >=33"},
};
// An Access Text column holds at most 255 characters; as memo, OtherInfo can take longer entries.
constexpr StatementDef OtherInfoToMemo[] = {
    {.sql = "Alter Table ITCustomisedItems alter Column [OtherInfo] memo"},
};

// The new person columns of the trust tables start as empty text in the rows
// present, never as Null; only in the run that added the column.
constexpr StatementDef TrustAuthorFounderSql[] = {
    {.sql = "UPDATE [TrustAuthorFounderDetails] SET PAN= ''",
     .afterColumn = "PAN",
     .initialises = "PAN"},
};
// One statement for each column, each tied to its own addition. A table that already has Address
// but lacks PAN gets only PAN set, and the addresses stored in it are kept; a single UPDATE for
// both columns would erase them.
constexpr StatementDef TrusteeManagerSql[] = {
    {.sql = "UPDATE [TrusteeManagerDetails] SET Address= ''",
     .afterColumn = "Address",
     .initialises = "Address"},
    {.sql = "UPDATE [TrusteeManagerDetails] SET PAN= ''",
     .afterColumn = "PAN",
     .initialises = "PAN"},
};
constexpr StatementDef TrustRelativeSql[] = {
    {.sql = "UPDATE [TrustRelativeDetails] SET Address= ''",
     .afterColumn = "Address",
     .initialises = "Address"},
    {.sql = "UPDATE [TrustRelativeDetails] SET PAN= ''",
     .afterColumn = "PAN",
     .initialises = "PAN"},
};
constexpr StatementDef TrustContributionSql[] = {
    {.sql = "UPDATE [TrustContribution] SET Address= ''",
     .afterColumn = "Address",
     .initialises = "Address"},
    {.sql = "UPDATE [TrustContribution] SET PAN= ''", .afterColumn = "PAN", .initialises = "PAN"},
};

// --- Due-date rows -----------------------------------------------------------

struct YearRow {
    // The key compared with AY, written as the plain four-digit year.
    std::string_view year;
    // Text in day/month/year order, as 31/07/2011 shows; it is stored and compared as text and
    // never parsed here.
    std::string_view dueDate;
    std::string_view auditDueDate;
};

// Only these years are checked or replaced; rows of other years stay untouched. The values are put
// into SQL between single quotes, so an entry must not contain a quote.
constexpr YearRow AYRetDateRows[] = {
    {"2010", "04/08/2010", "15/10/2010"}, {"2011", "31/07/2011", "30/09/2011"},
    {"2012", "31/08/2012", "30/09/2012"}, {"2013", "05/08/2013", "30/09/2013"},
    {"2014", "31/07/2014", "30/09/2014"},
};

// The year has one row, and it holds the values already. The columns after
// AY are compared by position, as the insert writes them, whatever the
// database calls them; a table that cannot be read so is left to the step's
// own statements.
bool holdsYearRow(db::Connection& it, const YearRow& year) {
    // Covers the opening as well as the reading, so a missing table or an unexpected column type
    // ends in false and not in an exception.
    try {
        db::Recordset rows;
        rows.open("Select * from AYRetDate where AY=?", it, db::CursorType::ForwardOnly,
                  db::LockType::ReadOnly, {db::Value(year.year)});
        // The same four values, in the same order, as the insert in replaceAYRetDateRows writes;
        // the two places have to change together.
        const std::string_view values[] = {year.year, year.dueDate, year.auditDueDate, ""};
        // No row for the year, or a table with more or fewer than four columns, counts as not
        // holding the row.
        if (rows.eof() || rows.fieldCount() != std::size(values)) return false;
        // Starts at 1 because the WHERE clause has already matched AY.
        for (std::size_t i = 1; i < std::size(values); ++i) {
            // Only text counts as equal. A Null in the last column, or a real date that would
            // print the same, makes the row differ and leads to a rewrite.
            const db::Value value = rows.field(i);
            if (value.isNull() || value.type() != db::Value::Type::Text ||
                value.toText() != values[i])
                return false;
        }
        // A second row for the same year also gives false, even when the first is right. The
        // delete then removes both and the insert leaves one.
        rows.moveNext();
        return rows.eof();
    } catch (const RuntimeError&) {
        // False means the year will be written. If the table is truly unusable, the delete or
        // insert fails next, and that error is not caught here but reaches the caller.
        return false;
    }
}

// A year's delete and insert go together: when the insert is refused the
// year keeps its old row instead of losing it, and the later years are left
// as they were. A year whose row is right already is not written again, so a
// run with nothing to do leaves the file as it was.
void replaceAYRetDateRows(db::Connection& it) {
    // Years are handled in ascending order, each as a unit of its own. If the insert for 2013
    // fails, the exception leaves the loop: 2010 to 2012 keep their new rows, and 2014 is not
    // tried.
    for (const YearRow& year : AYRetDateRows) {
        if (holdsYearRow(it, year)) continue;
        // A string_view cannot be joined to a literal with +, so the parts are turned into strings
        // first.
        const std::string y(year.year);
        // Declared inside the loop so that each year has its own transaction. Leaving the block by
        // an exception before the commit gives up the delete together with the insert.
        db::Transaction bothOrNeither(it);
        // Takes out every row of the year, duplicates included, so the insert cannot leave two.
        it.execute("Delete From AYRetDate where AY='" + y + "'");
        // There is no column list, so the values go in by position and the table must have exactly
        // four columns. For 2014 the first three are '2014', '31/07/2014' and '30/09/2014'.
        it.execute("Insert Into AYRetDate values('" + y + "','" + std::string(year.dueDate) +
                   "','" + std::string(year.auditDueDate) + "','')");
        // Reached only when both statements went through.
        bothOrNeither.commit();
    }
}

// --- Steps, by position in the run -------------------------------------------

using enum StepKind;
using enum FailureMode;
constexpr Database IT = Database::IT;

// Entries stand in ascending position; the missing numbers are not defined in this table. Steps of
// kind Sql name their table only inside the statement. In an entry, the named fields must follow
// the member order of StepDefinition, or it does not compile. SubsidiaryCompany takes the
// HoldingStatus columns, so editing that list changes two tables.
constexpr StepDefinition Steps[] = {
    {.name = "RenumberDeductionCodesV12",
     .position = 6,
     .database = IT,
     .kind = Sql,
     .mode = StopAtFirstFailure,
     .statements = RenumberDeductionV12},
    {.name = "RenumberOthIncomeSourceCodesV12",
     .position = 7,
     .database = IT,
     .kind = Sql,
     .mode = StopAtFirstFailure,
     .statements = RenumberOthIncomeV12},
    {.name = "CreateHPCownerDetailsTable",
     .position = 8,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "HPCowner Details",
     .columns = HPCownerDetails},
    {.name = "AddAOPIncomeAllocationMemberStatusColumn",
     .position = 10,
     .database = IT,
     .kind = AddColumns,
     .mode = CarryOn,
     .table = "AOPIncomeAllocation",
     .columns = AOPIncomeAllocation},
    {.name = "AddAOPCoTrustGenInfoMemberColumns",
     .position = 11,
     .database = IT,
     .kind = AddColumns,
     .mode = CarryOn,
     .table = "AOPCoTrustGenInfo",
     .columns = AOPCoTrustGenInfoMember},
    {.name = "CreateBFLACorporateTable",
     .position = 22,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "BFLA-Corporate",
     .columns = BFLACorporate},
    {.name = "CreateCFLCorporateTable",
     .position = 23,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "CFL-Corporate",
     .columns = CFLCorporate},
    {.name = "CreateCYLACorporateTable",
     .position = 24,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "CYLA-Corporate",
     .columns = CYLACorporate},
    {.name = "AddAOPCoTrustGenInfoDeductionColumns",
     .position = 25,
     .database = IT,
     .kind = AddColumns,
     .mode = CarryOn,
     .table = "AOPCoTrustGenInfo",
     .columns = AOPCoTrustGenInfoDeduction},
    {.name = "AddBussPartnerPANStatusColumn",
     .position = 28,
     .database = IT,
     .kind = AddColumns,
     .mode = CarryOn,
     .table = "BussPartner",
     .columns = BussPartner},
    {.name = "AddTrustAuthorFounderDetailsPANColumn",
     .position = 33,
     .database = IT,
     .kind = AddColumns,
     .mode = StopAtFirstFailure,
     .table = "TrustAuthorFounderDetails",
     .columns = TrustPAN,
     .statements = TrustAuthorFounderSql},
    {.name = "AddTrusteeManagerDetailsColumns",
     .position = 34,
     .database = IT,
     .kind = AddColumns,
     .mode = StopAtFirstFailure,
     .table = "TrusteeManagerDetails",
     .columns = TrustAddressPAN,
     .statements = TrusteeManagerSql},
    {.name = "AddTrustRelativeDetailsColumns",
     .position = 35,
     .database = IT,
     .kind = AddColumns,
     .mode = StopAtFirstFailure,
     .table = "TrustRelativeDetails",
     .columns = TrustAddressPAN,
     .statements = TrustRelativeSql},
    {.name = "AddTrustContributionColumns",
     .position = 36,
     .database = IT,
     .kind = AddColumns,
     .mode = StopAtFirstFailure,
     .table = "TrustContribution",
     .columns = TrustAddressPAN,
     .statements = TrustContributionSql},
    {.name = "CreateHoldingStatusTable",
     .position = 37,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "HoldingStatus",
     .columns = HoldingStatus},
    {.name = "CreateBusinessOrganisationTable",
     .position = 38,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "BusinessOrganisation",
     .columns = BusinessOrganisation},
    {.name = "CreateSubsidiaryCompanyTable",
     .position = 39,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "SubsidiaryCompany",
     .columns = HoldingStatus},
    {.name = "ReplaceAYRetDateRows",
     .position = 41,
     .database = IT,
     .kind = Code,
     .mode = StopAtFirstFailure,
     .hook = replaceAYRetDateRows},
    {.name = "AddOtherTDSTCSColumns",
     .position = 42,
     .database = IT,
     .kind = AddColumns,
     .mode = CarryOn,
     .table = "OtherTDSTCS",
     .columns = TaxCreditClaim},
    {.name = "AddTDSColumns",
     .position = 43,
     .database = IT,
     .kind = AddColumns,
     .mode = CarryOn,
     .table = "TDS",
     .columns = TaxCreditClaim},
    {.name = "CreateEmployerDetailsTable",
     .position = 46,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "EmployerDetails",
     .columns = EmployerDetails},
    {.name = "CreateOutStandingDemandTable",
     .position = 47,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "OutStandingDemand",
     .columns = OutStandingDemand},
    {.name = "CreateSpousePortugueseTable",
     .position = 55,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "SpousePortuguese",
     .columns = SpousePortuguese},
    {.name = "CreateScheduleALTable",
     .position = 56,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "Schedule AL",
     .columns = ScheduleAL},
    {.name = "AddBussOtherInfoColumns",
     .position = 60,
     .database = IT,
     .kind = AddColumns,
     .mode = StopAtFirstFailure,
     .table = "BussOtherInfo",
     .columns = BussOtherInfo},
    {.name = "ChangeITCustomisedItemsOtherInfoToMemo",
     .position = 66,
     .database = IT,
     .kind = Sql,
     .mode = CarryOn,
     .statements = OtherInfoToMemo},
    {.name = "CreateOthIncomeImmovableTable",
     .position = 68,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "OthIncomeImmovable",
     .columns = OthIncomeImmovable},
    {.name = "AddHPStandardColumns",
     .position = 69,
     .database = IT,
     .kind = AddColumns,
     .mode = CarryOn,
     .table = "HPStandard",
     .columns = HPStandard},
    {.name = "RenumberDeductionCodesV13",
     .position = 70,
     .database = IT,
     .kind = Sql,
     .mode = StopAtFirstFailure,
     .statements = RenumberDeductionV13},
    {.name = "RenumberOthIncomeSourceCodesV13",
     .position = 71,
     .database = IT,
     .kind = Sql,
     .mode = StopAtFirstFailure,
     .statements = RenumberOthIncomeV13},
    {.name = "RenumberBusinessNatureCodesV14",
     .position = 72,
     .database = IT,
     .kind = Sql,
     .mode = StopAtFirstFailure,
     .statements = RenumberBusinessNatureV14},
    {.name = "CreateExemptIncomeTable",
     .position = 86,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "ExemptIncome",
     .columns = ExemptIncome},
    {.name = "AddDeduction10ADeductionAYColumn",
     .position = 87,
     .database = IT,
     .kind = AddColumns,
     .mode = StopAtFirstFailure,
     .table = "Deduction10A_10AA_10B_10BA",
     .columns = Deduction10A},
    {.name = "AddKeyPersonsDetailsDINColumn",
     .position = 88,
     .database = IT,
     .kind = AddColumns,
     .mode = StopAtFirstFailure,
     .table = "KeyPersonsDetails",
     .columns = KeyPersonsDetails},
    {.name = "CreateVoluntaryContributionTable",
     .position = 89,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "VoluntaryContribution",
     .columns = VoluntaryContribution},
    {.name = "AddDDTDetailsColumns",
     .position = 91,
     .database = IT,
     .kind = AddColumns,
     .mode = StopAtFirstFailure,
     .table = "DDT Details",
     .columns = DDTDetails},
    {.name = "CreateBBSDetailsTable",
     .position = 92,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "BBSDetails",
     .columns = BBSDetails},
    {.name = "CreateBBSPaymentDetailsTable",
     .position = 93,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "BBSPaymentDetails",
     .columns = BBSPaymentDetails},
    {.name = "CreateScheduleUDTable",
     .position = 94,
     .database = IT,
     .kind = CreateTable,
     .mode = CarryOn,
     .table = "ScheduleUD",
     .columns = ScheduleUD},
    {.name = "AddAOPTrustAmountAccumulatedColumns",
     .position = 95,
     .database = IT,
     .kind = AddColumns,
     .mode = StopAtFirstFailure,
     .table = "AOPTrust Details of Amount Accumulated",
     .columns = AmountAccumulated},
};

}  // namespace

// Hands out a view of the constant table, which lives as long as the program; nothing is copied or
// allocated.
std::span<const StepDefinition> incomeTaxScheduleSteps() { return Steps; }

}  // namespace levora::dbupdate
