/*
 * Describes the schema additions of the wealth-tax database as plain data: column lists feed step
 * rows, and the rows go out as one span that the driver searches by name. No SQL runs here. Two
 * local helpers fix the database and the failure mode, so a row gives just its name, position,
 * table and columns. The jewellery table has two rows, one that creates it and a later one that
 * appends to it, so the create has to run first.
 */
#include "dbupdate/steps/StepEngine.h"

namespace levora::dbupdate {
namespace {
using enum ColumnKind;

// DateofReportByValuer is Text here, in UrbanLand and in Jewellery, not Date; changing it in one
// list would make the three tables differ in type.
constexpr ColumnDef ImmovablePropertyDetails[] = {
    {"NameRegValuer", Text, 250}, {"RegNoValuer", Text, 250}, {"DateofReportByValuer", Text, 250},
    {"Flat", Text, 250},          {"Premises", Text, 250},    {"Road", Text, 250},
    {"Area", Text, 250},          {"State", Text, 250},       {"Country", Text, 250},
    {"pincode", Text, 250},       {"survey", Text, 250},
};

constexpr ColumnDef DeemedAssetDetails[] = {{"PANOther", Text, 250}};

// The wealth-tax program spells the second one "AddressofFirm"; names compare
// ignoring case, so both denote this column.
constexpr ColumnDef InterestInFirmOrAOP[] = {{"PANOfFirm", Text, 250},
                                             {"AddressOfFirm", Text, 250}};

constexpr ColumnDef UrbanLand[] = {
    {"City", Text, 250},        {"NameRegValuer", Text, 250},
    {"RegNoValuer", Text, 250}, {"DateofReportByValuer", Text, 250},
    {"Flat", Text, 250},        {"Premises", Text, 250},
    {"Road", Text, 250},        {"Area", Text, 250},
    {"State", Text, 250},       {"Country", Text, 250},
    {"pincode", Text, 250},     {"survey", Text, 250},
};

// Unit is missing here on purpose: a create step leaves an existing jewellery table as it is, so
// the separate append at position 85 brings the column to old and new files alike.
// ValOfPreAndSemiPreStones and NetAmt are Text although the neighbouring amounts are Double.
constexpr ColumnDef Jewellery[] = {
    {"AssesseeNo", Long},
    {"FY", Text, 10},
    {"JwelleryNo", Long},
    {"ItemDesc", Text, 250},
    {"GrossWeight", Double},
    {"NetWeight", Double},
    {"DescAndWeiOfPreAndSemiPreStones", Text, 250},
    {"ValOfPreAndSemiPreStones", Text, 250},
    {"TotalValOfJewellery", Double},
    {"DebtOwned", Double},
    {"NetAmt", Text, 250},
    {"NameRegValuer", Text, 250},
    {"RegNoValuer", Text, 250},
    {"DateofReportByValuer", Text, 250},
};

constexpr ColumnDef PreciousStones[] = {
    {"AssesseeNo", Long},       {"FY", Text, 10},   {"JwelleryDetailNo", Long}, {"StoneSrNo", Long},
    {"Description", Text, 250}, {"Weight", Double}, {"ValueOfStones", Double},
};

constexpr ColumnDef TempPrint[] = {
    {"Clause", Text, 250}, {"Col1", Text, 250},  {"Col2", Text, 250},  {"Col3", Text, 250},
    {"Col4", Text, 250},   {"Col5", Text, 250},  {"Col6", Text, 250},  {"Col7", Text, 250},
    {"Col8", Text, 250},   {"Col9", Text, 250},  {"Col10", Text, 250}, {"Col11", Text, 250},
    {"Col12", Text, 250},  {"Col13", Text, 250}, {"Col14", Text, 250}, {"Col15", Text, 250},
};

constexpr ColumnDef JewelleryUnit[] = {{"Unit", Text, 250}};

// Example of the stopping mode: if Urban Land already has City and NameRegValuer, those two count
// as done and the other ten are appended, while a missing table ends the step at its first append.
// No statements are passed, so existing rows get no starting value.
constexpr StepDefinition addColumns(std::string_view name, int position, std::string_view table,
                                    std::span<const ColumnDef> columns) {
    return addColumnsStep(name, position, Database::WTax, FailureMode::StopAtFirstFailure, table,
                          columns);
}

constexpr StepDefinition createTable(std::string_view name, int position, std::string_view table,
                                     std::span<const ColumnDef> columns) {
    return createTableStep(name, position, Database::WTax, table, columns);
}

// Steps are found by name, so renaming one here without changing the driver's lookup makes
// findStep return nullptr. The order of the rows and the position numbers do not decide when a
// step runs.
constexpr StepDefinition Steps[] = {
    addColumns("AddImmovablePropertyDetailsColumns", 76, "Immovable Property Details",
               ImmovablePropertyDetails),
    addColumns("AddDeemedAssetDetailsPANOtherColumn", 77, "DeemedAssetDetails", DeemedAssetDetails),
    addColumns("AddInterestInFirmOrAOPColumns", 78, "InterestInFirmOrAOP", InterestInFirmOrAOP),
    // The one step that lets its failure reach the driver; the effect is the
    // same as stopping, so it is an ordinary stopping step here.
    addColumns("AddUrbanLandColumns", 79, "Urban Land", UrbanLand),
    createTable("CreateJewelleryTable", 80, "jewellery", Jewellery),
    createTable("CreatePreciousStonesTable", 81, "PreciousStones", PreciousStones),
    createTable("CreateTempPrintTable", 82, "TempPrint", TempPrint),
    addColumns("AddJewelleryUnitColumn", 85, "jewellery", JewelleryUnit),
};

}  // namespace

// The span points into a constexpr array with static storage, so callers may keep it.
std::span<const StepDefinition> wealthTaxSteps() { return Steps; }

}  // namespace levora::dbupdate
