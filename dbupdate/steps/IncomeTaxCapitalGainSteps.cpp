/*
 * Builds the table of update steps for capital gains, foreign assets, foreign tax relief and
 * return population in the income-tax database. Short runs of columns are joined at compile time
 * into full table layouts, so a run shared by two tables is edited in one place and changes both.
 * The step table then pairs each layout with a table name and a position in the run, through one
 * helper for creating tables and one for extending them. The order inside each join is the order
 * of the columns in the created table.
 */
#include "dbupdate/steps/IncomeTaxCapitalGainSteps.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace levora::dbupdate {
namespace {

using enum ColumnKind;

// Several tables share runs of columns with a twin (same names, kinds and
// order); each run is written once and the tables are put together from them.
template <std::size_t... N>
constexpr auto join(const ColumnDef (&... parts)[N]) {
    // The size is the sum of the parts: ScheduleFAA joins runs of 2, 2, 2, 2 and 1 columns and
    // gets 9. Names are not compared, so a column present in two parts would appear twice in the
    // result.
    std::array<ColumnDef, (N + ...)> all{};
    // The comma fold runs from left to right and each copy returns the place where the next part
    // begins, so the parts land in argument order without gaps.
    auto at = all.begin();
    ((at = std::copy(std::begin(parts), std::end(parts), at)), ...);
    return all;
}

// Opens every joined layout below except the 2014 FSI and TR schedules, which start with
// AssesseeFY instead.
constexpr ColumnDef AssesseeAY[] = {{"AssesseeNo", Long}, {"AY", Text, 10}};
constexpr ColumnDef AssesseeFY[] = {{"AssesseeNo", Long}, {"FY", Text, 10}};

// ---- Foreign asset schedules, parts A to F ----

constexpr ColumnDef FACountry[] = {{"CountryName", Text, 250}, {"CountryCode", Text, 50}};
// Shared by parts A and E; a change here alters both tables.
constexpr ColumnDef FAAccountHolder[] = {{"NameInAccount", Text, 250}, {"PeakBalance", Double}};
// Shared by parts B and C, which differ in the single column placed before it.
constexpr ColumnDef FAEntity[] = {
    {"NameOfEntity", Text, 250}, {"AddressOfEntity", Text, 250}, {"TotalInvestment", Double}};

constexpr ColumnDef FABank[] = {{"NameOfBank", Text, 250}, {"AddressOfBank", Text, 250}};
// The account number of a table created here has no size; the later addition
// to an older table gives it 200 characters.
constexpr ColumnDef FAAccountNoUnsized[] = {{"AccountNo", Text}};
// AccountNo comes last, where adding it to an older table would also put it, so new and extended
// tables keep the same column order.
constexpr auto ScheduleFAA =
    join(AssesseeAY, FACountry, FABank, FAAccountHolder, FAAccountNoUnsized);

constexpr ColumnDef FANatureOfEntity[] = {{"NatureOfEntity", Text, 250}};
constexpr auto ScheduleFAB = join(AssesseeAY, FACountry, FANatureOfEntity, FAEntity);

constexpr ColumnDef FAProperty[] = {{"AddressOfProperty", Text, 250}};
constexpr auto ScheduleFAC = join(AssesseeAY, FACountry, FAProperty, FAEntity);

// Part D has its own TotalInvestment because it takes no FAEntity columns; joining both runs would
// repeat that name.
constexpr ColumnDef FAAsset[] = {{"NatureOfAsset", Text, 250}, {"TotalInvestment", Double}};
constexpr auto ScheduleFAD = join(AssesseeAY, FACountry, FAAsset);

constexpr ColumnDef FAInstitution[] = {{"NameOfInstitution", Text, 250},
                                       {"AddressOfInstitution", Text, 250}};
// Part E has no country columns and is created without AccountNo. The step at position 63 adds
// that column, even to a table created earlier in the same run.
constexpr auto ScheduleFAE = join(AssesseeAY, FAInstitution, FAAccountHolder);

// Spelled out instead of reusing FACountry because CountryCode has 250 characters here and 50
// there.
constexpr ColumnDef FATrust[] = {
    {"CountryName", Text, 250},   {"CountryCode", Text, 250},    {"TrustName", Text, 250},
    {"TrustAddress", Text, 250},  {"TrusteeName", Text, 250},    {"TrusteeAddress", Text, 250},
    {"SettlorName", Text, 250},   {"SettlorAddress", Text, 250}, {"BenefiName", Text, 250},
    {"BenefiAddress", Text, 250},
};
constexpr auto ScheduleFAF = join(AssesseeAY, FATrust);

// Used for both Schedule FA-A and Schedule FA-E. A Schedule FA-A created by this run already has
// the column when step 62 comes; Schedule FA-E does not when step 63 comes.
constexpr ColumnDef AccountNo[] = {{"AccountNo", Text, 200}};

// ---- Foreign tax relief and foreign-source income, keyed by assessment year ----

constexpr ColumnDef CountryTIN[] = {
    {"CountryName", Text, 250}, {"CountryCode", Text, 20}, {"TIN", Text, 50}};

// The earlier layout has one column for each of four heads of income, so one row can carry all
// four for a country.
constexpr ColumnDef FSIIncome[] = {
    {"IncomeHP", Double}, {"IncomeBP", Double}, {"IncomeCG", Double}, {"IncomeOther", Double}};
// CountryTIN also serves the two earlier TR tables, so its sizes cannot be changed for this
// schedule alone.
constexpr auto ScheduleFSI = join(AssesseeAY, CountryTIN, FSIIncome);

constexpr ColumnDef TRCorporateRelief[] = {
    {"TotalTaxesPaid", Double}, {"TaxReliefClaim90", Double}, {"TaxReliefClaim91", Double}};
constexpr auto ScheduleTRCorporate = join(AssesseeAY, CountryTIN, TRCorporateRelief);

constexpr ColumnDef TRIndividualRelief[] = {
    {"Income", Double}, {"TaxPaid", Double}, {"TaxRelief", Double}};
constexpr auto ScheduleTRIndividual = join(AssesseeAY, CountryTIN, TRIndividualRelief);

// Totals with no country columns: the amounts in this table are not broken down by country.
constexpr ColumnDef TRFSITotals[] = {{"TotalIncomeOutSideIndiaDTAA", Double},
                                     {"TotalTaxPaidOutsideIndiaDTAA", Double}};
constexpr auto ScheduleTRFSIOther = join(AssesseeAY, TRFSITotals);

// ---- The same schedules, 2014 layout, keyed by year ----

constexpr ColumnDef CountryTIN2014[] = {
    {"CountryName", Text, 250}, {"CountryCode", Text, 250}, {"TIN", Text, 250}};

// The head of income is a value in IncomeHead here, not a column of its own. Amounts under two
// heads for the same country therefore need two rows, where the earlier layout uses two columns of
// one row.
constexpr ColumnDef FSI2014Income[] = {
    {"IncomeHead", Text, 250}, {"IncomeOutsideIndia", Double}, {"TaxPaid", Double},
    {"TaxPayable", Double},    {"TaxRelief", Double},          {"RelevantArticle", Text, 250},
};
constexpr auto ScheduleFSI2014 = join(AssesseeFY, CountryTIN2014, FSI2014Income);

// TaxReliefClaimed is text although the two totals before it are numbers, so code that adds it up
// has to convert it first.
constexpr ColumnDef TR2014Relief[] = {
    {"TotalTaxPaid", Double}, {"TotalTaxRelief", Double}, {"TaxReliefClaimed", Text, 250}};
constexpr auto ScheduleTR2014 = join(AssesseeFY, CountryTIN2014, TR2014Relief);

// ---- Long-term capital gains, earlier and 2014 layouts ----

constexpr ColumnDef LTCGSlumpSale[] = {
    {"LTCGSlumpSaleFullValueConsideration", Double},
    {"LTCGSlumpSaleNetWorth", Double},
    {"LTCGSlumpSaleLTCG", Double},
    {"LTCGSlumpSaleDeduction54", Double},
    {"LTCGSlumpSaleNetLTCG", Double},
};
// Takes the place that LTCGSlumpSale has in the earlier layout. Both runs hold five columns, so
// the shared gains columns start at the eighth column in either table.
constexpr ColumnDef LTCGTypeAndStamps[] = {
    {"LTCGType", Text, 250},
    {"LTCGNoProviso112ValuOfStamp", Double},
    {"LTCGProviso112ValuOfStamp", Double},
    {"LTCGOtherValuOfStamp", Double},
    {"LTCG111AValuOfStamp", Double},
};
// From the non-resident column to the proviso gains' expenditure.
constexpr ColumnDef LTCGGains[] = {
    {"NRLTCGSec48Applicable", Double},       {"LTCGNoProviso112FullValueConsideration", Double},
    {"LTCGNoProviso112CostOfAcq", Double},   {"LTCGNoProviso112CostOfImprovement", Double},
    {"LTCGNoProviso112Expenditure", Double}, {"LTCGNoProviso112TotalDedSec48", Double},
    {"LTCGNoProviso112Balance", Double},     {"LTCGNoProviso112DeductionSec54", Double},
    {"LTCGNoProviso112NetBalance", Double},  {"LTCGProviso112FullValueConsideration", Double},
    {"LTCGProviso112CostOfAcq", Double},     {"LTCGProviso112CostOfImprovement", Double},
    {"LTCGProviso112Expenditure", Double},
};
constexpr ColumnDef STCGSlumpSaleConsideration[] = {
    {"STCGSlumpSaleFullValueConsideration", Double}};
// The 2014 layout leaves out the LTCGSlumpSale run, so this single column is what it keeps of it.
// Adding it to FillLTCG would repeat a name that table already has.
constexpr ColumnDef LTCGSlumpSaleConsideration[] = {
    {"LTCGSlumpSaleFullValueConsideration", Double}};
// Continues the proviso columns that LTCGGains breaks off after the expenditure. They are a run of
// their own because one slump-sale column stands between the two in both layouts.
constexpr ColumnDef LTCGProvisoDeductions[] = {
    {"LTCGProviso112TotalDedSec48", Double},
    {"LTCGProviso112Balance", Double},
    {"LTCGProviso112Deduction54", Double},
    {"LTCGProviso112NetBalance", Double},
};
// Columns: 2 + 5 + 13 + 1 + 4 = 25.
constexpr auto FillLTCG =
    join(AssesseeAY, LTCGSlumpSale, LTCGGains, STCGSlumpSaleConsideration, LTCGProvisoDeductions);
// Also 25 columns, but columns 3 to 7 and column 21 differ from FillLTCG. Copying rows between the
// two by position would fit in number and still put values under the wrong names.
constexpr auto FillLTCG2014 = join(AssesseeAY, LTCGTypeAndStamps, LTCGGains,
                                   LTCGSlumpSaleConsideration, LTCGProvisoDeductions);

// ---- Short-term capital gains, earlier and 2014 layouts ----

constexpr ColumnDef STCGSlumpSale[] = {
    {"STCGSlumpSaleFullValueConsideration", Double},
    {"STCGSlumpSaleNetWorth", Double},
    {"STCGSlumpSaleSTCG", Double},
    {"STCGSlumpSaleDeduction54B", Double},
    {"STCGSlumpNetSTCG", Double},
};
// Three columns replace the five slump-sale columns of the earlier layout, so unlike the long-term
// tables the shared columns start at different places: the eighth in FillSTCG, the sixth in
// FillSTCG2014.
constexpr ColumnDef STCGTypeAndStamps[] = {
    {"STCGType", Text, 250}, {"STCG111AValuOfStamp", Double}, {"STCGOtherValuOfStamp", Double}};
constexpr ColumnDef STCGGains[] = {
    {"NRSTCGFromSec111A", Double},
    {"NRSTCGFromSec111ANA", Double},
    {"STCG111AFullValueConsideration", Double},
    {"STCG111ACostOfAcq", Double},
    {"STCG111ACostOfImprovement", Double},
    {"STCG111AExpenditure", Double},
    {"STCG111ATotalDeduction48", Double},
    {"STCG111ABalance", Double},
    {"STCG111ALoss94of7", Double},
    {"TotalSTCG111A", Double},
    {"STCGOtherFullValueConsideration", Double},
    {"STCGOtherCostOfAcq", Double},
    {"STCGOtherCostOfImprovement", Double},
    {"STCGOtherExpenditure", Double},
    {"STCGOtherTotalDeduction48", Double},
    {"STCGOtherBalance", Double},
    {"STCGOtherLoss94Of7", Double},
    {"STCGOtherDeduction54B54D", Double},
    {"TotalSTCGOther", Double},
    {"DeemedSTCGSchDCG", Double},
    {"TotalSTCG", Double},
};
constexpr auto FillSTCG = join(AssesseeAY, STCGSlumpSale, STCGGains);
// Comes to 2 + 3 + 21 = 26 columns against 28 in FillSTCG, and none of them concerns a slump sale.
constexpr auto FillSTCG2014 = join(AssesseeAY, STCGTypeAndStamps, STCGGains);

// InstallmentNo is stored as a Double like the amounts, although it numbers a row.
constexpr ColumnDef CGBreakupAmounts[] = {
    {"InstallmentNo", Double}, {"LTCG10", Double},    {"LTCG20", Double},
    {"STCG111A", Double},      {"STCGOther", Double},
};
constexpr auto FillCGBreakup = join(AssesseeAY, CGBreakupAmounts);

// ---- Return population tables: the assessee and numbered amounts ----

// The widest table takes all of them; the others take a leading part.
constexpr ColumnDef Population[] = {
    {"AssesseeNo", Long}, {"Col1", Double},  {"Col2", Double},  {"Col3", Double},
    {"Col4", Double},     {"Col5", Double},  {"Col6", Double},  {"Col7", Double},
    {"Col8", Double},     {"Col9", Double},  {"Col10", Double}, {"Col11", Double},
    {"Col12", Double},    {"Col13", Double}, {"Col14", Double}, {"Col15", Double},
    {"Col16", Double},    {"Col17", Double}, {"Col18", Double}, {"Col19", Double},
    {"Col20", Double},    {"Col21", Double}, {"Col22", Double}, {"Col23", Double},
    {"Col24", Double},    {"Col25", Double}, {"Col26", Double}, {"Col27", Double},
    {"Col28", Double},    {"Col29", Double}, {"Col30", Double}, {"Col31", Double},
    {"Col32", Double},    {"Col33", Double},
};
// Returns AssesseeNo and the first numbered columns: 14 gives AssesseeNo and Col1 to Col14, 15
// columns in all. The argument must not exceed 33, the last number in Population. The span points
// into that array, so nothing is copied.
constexpr std::span<const ColumnDef> populationColumns(std::size_t numbered) {
    return std::span<const ColumnDef>(Population).first(1 + numbered);
}

// ---- Columns added to existing tables ----

constexpr ColumnDef AssesseeOtherDetailsAdded[] = {
    {"CINOfCompany", Text, 50},          {"AssessingOfficerDOB", Text, 50},
    {"AssessingOfficerPhone", Text, 50}, {"AssessingOfficerEmail", Text, 100},
    {"ScheduleTRApplicable", Text, 50},  {"ScheduleFAApplicable", Text, 50},
};
// Gives both flags a starting value in every row, as there is no WHERE clause. The initialises
// text names the two columns separated by a comma and has to agree with the SET list.
constexpr StatementDef AssesseeOtherDetailsInit[] = {
    {.sql = "UPDATE [Assessee_OtherDetails] SET ScheduleTRApplicable= "
            "'No',ScheduleFAApplicable='No'",
     .initialises = "ScheduleTRApplicable,ScheduleFAApplicable"},
};

constexpr ColumnDef CGAddationalAdded[] = {
    {"BuyBackShare", Double}, {"us947111A", Double}, {"us947Not111A", Double}};
// BuyBackShare is not among the columns set, so this statement leaves it as the addition made it
// in existing rows.
constexpr StatementDef CGAddationalInit[] = {
    {.sql = "UPDATE [CGAddational] SET us947Not111A=0,us947111A=0",
     .initialises = "us947Not111A,us947111A"},
};

// Every step here works on LVIT.mdb; its tables are created in carry-on mode
// and extended in stop-at-first-failure mode.
constexpr StepDefinition create(std::string_view name, int position, std::string_view table,
                                std::span<const ColumnDef> columns) {
    return createTableStep(name, position, Database::IT, table, columns);
}

constexpr StepDefinition add(std::string_view name, int position, std::string_view table,
                             std::span<const ColumnDef> columns,
                             std::span<const StatementDef> statements = {}) {
    // Steps that need no SQL after their columns leave the statements argument out and pass an
    // empty span.
    return addColumnsStep(name, position, Database::IT, FailureMode::StopAtFirstFailure, table,
                          columns, statements);
}

// In the driver's call order.
constexpr StepDefinition Steps[] = {
    create("CreateScheduleFAATable", 12, "Schedule FA-A", ScheduleFAA),
    create("CreateScheduleFABTable", 13, "Schedule FA-B", ScheduleFAB),
    create("CreateScheduleFACTable", 14, "Schedule FA-C", ScheduleFAC),
    create("CreateScheduleFADTable", 15, "Schedule FA-D", ScheduleFAD),
    create("CreateScheduleFAETable", 16, "Schedule FA-E", ScheduleFAE),
    create("CreateScheduleFSITable", 17, "Schedule FSI", ScheduleFSI),
    create("CreateScheduleTRCorporateTable", 18, "Schedule TR-Corporate", ScheduleTRCorporate),
    create("CreateScheduleTRIndividualTable", 19, "Schedule TR-Individual", ScheduleTRIndividual),
    add("AddAssesseeOtherDetailsColumns", 20, "Assessee_OtherDetails", AssesseeOtherDetailsAdded,
        AssesseeOtherDetailsInit),
    create("CreateScheduleTRFSIOtherTable", 21, "ScheduleTR-FSI-Other", ScheduleTRFSIOther),
    create("CreateITRBPPopulationTable", 29, "ITRBPPopulation", populationColumns(14)),
    create("CreateITRLTCGPopulationTable", 30, "ITRLTCGPopulation", populationColumns(19)),
    create("CreateITRSTCGPopulationTable", 31, "ITRSTCGPopulation", populationColumns(15)),
    create("CreateITRTaxPopulationTable", 32, "ITRTaxPopulation", populationColumns(33)),
    create("CreateFillSTCGTable", 52, "FillSTCG", FillSTCG),
    create("CreateFillLTCGTable", 53, "FillLTCG", FillLTCG),
    create("CreateFillCGBreakupTable", 54, "FillCGBreakup", FillCGBreakup),
    add("AddScheduleFAAAccountNoColumn", 62, "Schedule FA-A", AccountNo),
    add("AddScheduleFAEAccountNoColumn", 63, "Schedule FA-E", AccountNo),
    create("CreateScheduleFAFTable", 64, "Schedule FA-F", ScheduleFAF),
    add("AddCGAddationalColumns", 67, "CGAddational", CGAddationalAdded, CGAddationalInit),
    create("CreateFillSTCG2014Table", 74, "FillSTCG2014", FillSTCG2014),
    create("CreateFillLTCG2014Table", 75, "FillLTCG2014", FillLTCG2014),
    create("CreateScheduleFSI2014Table", 83, "Schedule FSI2014", ScheduleFSI2014),
    create("CreateScheduleTR2014Table", 84, "Schedule TR2014", ScheduleTR2014),
};

}  // namespace

// The span refers to a constant array with static lifetime, so callers may keep it and the
// definitions it shows.
std::span<const StepDefinition> incomeTaxCapitalGainSteps() { return Steps; }

}  // namespace levora::dbupdate
