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
    std::array<ColumnDef, (N + ...)> all{};
    auto at = all.begin();
    ((at = std::copy(std::begin(parts), std::end(parts), at)), ...);
    return all;
}

constexpr ColumnDef kAssesseeAY[] = {{"AssesseeNo", Long}, {"AY", Text, 10}};
constexpr ColumnDef kAssesseeFY[] = {{"AssesseeNo", Long}, {"FY", Text, 10}};

// ---- Foreign asset schedules, parts A to F ----

constexpr ColumnDef kFACountry[] = {{"CountryName", Text, 250}, {"CountryCode", Text, 50}};
constexpr ColumnDef kFAAccountHolder[] = {{"NameInAccount", Text, 250}, {"PeakBalance", Double}};
constexpr ColumnDef kFAEntity[] = {
    {"NameOfEntity", Text, 250}, {"AddressOfEntity", Text, 250}, {"TotalInvestment", Double}};

constexpr ColumnDef kFABank[] = {{"NameOfBank", Text, 250}, {"AddressOfBank", Text, 250}};
// The account number of a table created here has no size; the later addition
// to an older table gives it 200 characters.
constexpr ColumnDef kFAAccountNoUnsized[] = {{"AccountNo", Text}};
constexpr auto kScheduleFAA =
    join(kAssesseeAY, kFACountry, kFABank, kFAAccountHolder, kFAAccountNoUnsized);

constexpr ColumnDef kFANatureOfEntity[] = {{"NatureOfEntity", Text, 250}};
constexpr auto kScheduleFAB = join(kAssesseeAY, kFACountry, kFANatureOfEntity, kFAEntity);

constexpr ColumnDef kFAProperty[] = {{"AddressOfProperty", Text, 250}};
constexpr auto kScheduleFAC = join(kAssesseeAY, kFACountry, kFAProperty, kFAEntity);

constexpr ColumnDef kFAAsset[] = {{"NatureOfAsset", Text, 250}, {"TotalInvestment", Double}};
constexpr auto kScheduleFAD = join(kAssesseeAY, kFACountry, kFAAsset);

constexpr ColumnDef kFAInstitution[] = {{"NameOfInstitution", Text, 250},
                                        {"AddressOfInstitution", Text, 250}};
constexpr auto kScheduleFAE = join(kAssesseeAY, kFAInstitution, kFAAccountHolder);

constexpr ColumnDef kFATrust[] = {
    {"CountryName", Text, 250},   {"CountryCode", Text, 250},    {"TrustName", Text, 250},
    {"TrustAddress", Text, 250},  {"TrusteeName", Text, 250},    {"TrusteeAddress", Text, 250},
    {"SettlorName", Text, 250},   {"SettlorAddress", Text, 250}, {"BenefiName", Text, 250},
    {"BenefiAddress", Text, 250},
};
constexpr auto kScheduleFAF = join(kAssesseeAY, kFATrust);

constexpr ColumnDef kAccountNo[] = {{"AccountNo", Text, 200}};

// ---- Foreign tax relief and foreign-source income, keyed by assessment year ----

constexpr ColumnDef kCountryTIN[] = {
    {"CountryName", Text, 250}, {"CountryCode", Text, 20}, {"TIN", Text, 50}};

constexpr ColumnDef kFSIIncome[] = {
    {"IncomeHP", Double}, {"IncomeBP", Double}, {"IncomeCG", Double}, {"IncomeOther", Double}};
constexpr auto kScheduleFSI = join(kAssesseeAY, kCountryTIN, kFSIIncome);

constexpr ColumnDef kTRCorporateRelief[] = {
    {"TotalTaxesPaid", Double}, {"TaxReliefClaim90", Double}, {"TaxReliefClaim91", Double}};
constexpr auto kScheduleTRCorporate = join(kAssesseeAY, kCountryTIN, kTRCorporateRelief);

constexpr ColumnDef kTRIndividualRelief[] = {
    {"Income", Double}, {"TaxPaid", Double}, {"TaxRelief", Double}};
constexpr auto kScheduleTRIndividual = join(kAssesseeAY, kCountryTIN, kTRIndividualRelief);

constexpr ColumnDef kTRFSITotals[] = {{"TotalIncomeOutSideIndiaDTAA", Double},
                                      {"TotalTaxPaidOutsideIndiaDTAA", Double}};
constexpr auto kScheduleTRFSIOther = join(kAssesseeAY, kTRFSITotals);

// ---- The same schedules, 2014 layout, keyed by year ----

constexpr ColumnDef kCountryTIN2014[] = {
    {"CountryName", Text, 250}, {"CountryCode", Text, 250}, {"TIN", Text, 250}};

constexpr ColumnDef kFSI2014Income[] = {
    {"IncomeHead", Text, 250}, {"IncomeOutsideIndia", Double}, {"TaxPaid", Double},
    {"TaxPayable", Double},    {"TaxRelief", Double},          {"RelevantArticle", Text, 250},
};
constexpr auto kScheduleFSI2014 = join(kAssesseeFY, kCountryTIN2014, kFSI2014Income);

constexpr ColumnDef kTR2014Relief[] = {
    {"TotalTaxPaid", Double}, {"TotalTaxRelief", Double}, {"TaxReliefClaimed", Text, 250}};
constexpr auto kScheduleTR2014 = join(kAssesseeFY, kCountryTIN2014, kTR2014Relief);

// ---- Long-term capital gains, earlier and 2014 layouts ----

constexpr ColumnDef kLTCGSlumpSale[] = {
    {"LTCGSlumpSaleFullValueConsideration", Double},
    {"LTCGSlumpSaleNetWorth", Double},
    {"LTCGSlumpSaleLTCG", Double},
    {"LTCGSlumpSaleDeduction54", Double},
    {"LTCGSlumpSaleNetLTCG", Double},
};
constexpr ColumnDef kLTCGTypeAndStamps[] = {
    {"LTCGType", Text, 250},
    {"LTCGNoProviso112ValuOfStamp", Double},
    {"LTCGProviso112ValuOfStamp", Double},
    {"LTCGOtherValuOfStamp", Double},
    {"LTCG111AValuOfStamp", Double},
};
// From the non-resident column to the proviso gains' expenditure.
constexpr ColumnDef kLTCGGains[] = {
    {"NRLTCGSec48Applicable", Double},       {"LTCGNoProviso112FullValueConsideration", Double},
    {"LTCGNoProviso112CostOfAcq", Double},   {"LTCGNoProviso112CostOfImprovement", Double},
    {"LTCGNoProviso112Expenditure", Double}, {"LTCGNoProviso112TotalDedSec48", Double},
    {"LTCGNoProviso112Balance", Double},     {"LTCGNoProviso112DeductionSec54", Double},
    {"LTCGNoProviso112NetBalance", Double},  {"LTCGProviso112FullValueConsideration", Double},
    {"LTCGProviso112CostOfAcq", Double},     {"LTCGProviso112CostOfImprovement", Double},
    {"LTCGProviso112Expenditure", Double},
};
constexpr ColumnDef kSTCGSlumpSaleConsideration[] = {
    {"STCGSlumpSaleFullValueConsideration", Double}};
constexpr ColumnDef kLTCGSlumpSaleConsideration[] = {
    {"LTCGSlumpSaleFullValueConsideration", Double}};
constexpr ColumnDef kLTCGProvisoDeductions[] = {
    {"LTCGProviso112TotalDedSec48", Double},
    {"LTCGProviso112Balance", Double},
    {"LTCGProviso112Deduction54", Double},
    {"LTCGProviso112NetBalance", Double},
};
constexpr auto kFillLTCG = join(kAssesseeAY, kLTCGSlumpSale, kLTCGGains,
                                kSTCGSlumpSaleConsideration, kLTCGProvisoDeductions);
constexpr auto kFillLTCG2014 = join(kAssesseeAY, kLTCGTypeAndStamps, kLTCGGains,
                                    kLTCGSlumpSaleConsideration, kLTCGProvisoDeductions);

// ---- Short-term capital gains, earlier and 2014 layouts ----

constexpr ColumnDef kSTCGSlumpSale[] = {
    {"STCGSlumpSaleFullValueConsideration", Double},
    {"STCGSlumpSaleNetWorth", Double},
    {"STCGSlumpSaleSTCG", Double},
    {"STCGSlumpSaleDeduction54B", Double},
    {"STCGSlumpNetSTCG", Double},
};
constexpr ColumnDef kSTCGTypeAndStamps[] = {
    {"STCGType", Text, 250}, {"STCG111AValuOfStamp", Double}, {"STCGOtherValuOfStamp", Double}};
constexpr ColumnDef kSTCGGains[] = {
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
constexpr auto kFillSTCG = join(kAssesseeAY, kSTCGSlumpSale, kSTCGGains);
constexpr auto kFillSTCG2014 = join(kAssesseeAY, kSTCGTypeAndStamps, kSTCGGains);

constexpr ColumnDef kCGBreakupAmounts[] = {
    {"InstallmentNo", Double}, {"LTCG10", Double},    {"LTCG20", Double},
    {"STCG111A", Double},      {"STCGOther", Double},
};
constexpr auto kFillCGBreakup = join(kAssesseeAY, kCGBreakupAmounts);

// ---- Return population tables: the assessee and numbered amounts ----

// The widest table takes all of them; the others take a leading part.
constexpr ColumnDef kPopulation[] = {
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
constexpr std::span<const ColumnDef> populationColumns(std::size_t numbered) {
    return std::span<const ColumnDef>(kPopulation).first(1 + numbered);
}

// ---- Columns added to existing tables ----

constexpr ColumnDef kAssesseeOtherDetailsAdded[] = {
    {"CINOfCompany", Text, 50},          {"AssessingOfficerDOB", Text, 50},
    {"AssessingOfficerPhone", Text, 50}, {"AssessingOfficerEmail", Text, 100},
    {"ScheduleTRApplicable", Text, 50},  {"ScheduleFAApplicable", Text, 50},
};
constexpr StatementDef kAssesseeOtherDetailsInit[] = {
    {.sql = "UPDATE [Assessee_OtherDetails] SET ScheduleTRApplicable= "
            "'No',ScheduleFAApplicable='No'",
     .initialises = "ScheduleTRApplicable,ScheduleFAApplicable"},
};

constexpr ColumnDef kCGAddationalAdded[] = {
    {"BuyBackShare", Double}, {"us947111A", Double}, {"us947Not111A", Double}};
constexpr StatementDef kCGAddationalInit[] = {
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
    return addColumnsStep(name, position, Database::IT, FailureMode::StopAtFirstFailure, table,
                          columns, statements);
}

// In the driver's call order.
constexpr StepDefinition kSteps[] = {
    create("CreateScheduleFAATable", 12, "Schedule FA-A", kScheduleFAA),
    create("CreateScheduleFABTable", 13, "Schedule FA-B", kScheduleFAB),
    create("CreateScheduleFACTable", 14, "Schedule FA-C", kScheduleFAC),
    create("CreateScheduleFADTable", 15, "Schedule FA-D", kScheduleFAD),
    create("CreateScheduleFAETable", 16, "Schedule FA-E", kScheduleFAE),
    create("CreateScheduleFSITable", 17, "Schedule FSI", kScheduleFSI),
    create("CreateScheduleTRCorporateTable", 18, "Schedule TR-Corporate", kScheduleTRCorporate),
    create("CreateScheduleTRIndividualTable", 19, "Schedule TR-Individual", kScheduleTRIndividual),
    add("AddAssesseeOtherDetailsColumns", 20, "Assessee_OtherDetails", kAssesseeOtherDetailsAdded,
        kAssesseeOtherDetailsInit),
    create("CreateScheduleTRFSIOtherTable", 21, "ScheduleTR-FSI-Other", kScheduleTRFSIOther),
    create("CreateITRBPPopulationTable", 29, "ITRBPPopulation", populationColumns(14)),
    create("CreateITRLTCGPopulationTable", 30, "ITRLTCGPopulation", populationColumns(19)),
    create("CreateITRSTCGPopulationTable", 31, "ITRSTCGPopulation", populationColumns(15)),
    create("CreateITRTaxPopulationTable", 32, "ITRTaxPopulation", populationColumns(33)),
    create("CreateFillSTCGTable", 52, "FillSTCG", kFillSTCG),
    create("CreateFillLTCGTable", 53, "FillLTCG", kFillLTCG),
    create("CreateFillCGBreakupTable", 54, "FillCGBreakup", kFillCGBreakup),
    add("AddScheduleFAAAccountNoColumn", 62, "Schedule FA-A", kAccountNo),
    add("AddScheduleFAEAccountNoColumn", 63, "Schedule FA-E", kAccountNo),
    create("CreateScheduleFAFTable", 64, "Schedule FA-F", kScheduleFAF),
    add("AddCGAddationalColumns", 67, "CGAddational", kCGAddationalAdded, kCGAddationalInit),
    create("CreateFillSTCG2014Table", 74, "FillSTCG2014", kFillSTCG2014),
    create("CreateFillLTCG2014Table", 75, "FillLTCG2014", kFillLTCG2014),
    create("CreateScheduleFSI2014Table", 83, "Schedule FSI2014", kScheduleFSI2014),
    create("CreateScheduleTR2014Table", 84, "Schedule TR2014", kScheduleTR2014),
};

}  // namespace

std::span<const StepDefinition> incomeTaxCapitalGainSteps() { return kSteps; }

}  // namespace levora::dbupdate
