/*
 * Holds the layouts of the schedule grids and the rules for filling them from a computation, one
 * set of tables for each of two editions. A caller picks a layout by edition and grid name and
 * applies it to a grid, which sets sizes, column types, formulas, locks and the total row. The
 * fill tables then say which database field goes to which column and which function writes it.
 * Layouts, formulas, summed columns and fills all refer to columns by position, so moving a column
 * means changing each of them for that edition. The tables are built once and handed out by
 * reference.
 */
#include "formba/screen/FormBADesigns.h"

#include "formba/screen/frmFormBA.h"

#include <chrono>
#include <utility>

#include "platform/basic/Conversions.h"
#include "platform/basic/Strings.h"

namespace levora::formba {
namespace {

using ui::CellType;
using namespace std::chrono;

// Used with either sign as the range of the current immovable property net amount.
constexpr double SixteenNines = 9999999999999999.0;

// A number cell without decimals. The bounds are doubles because several of them, such as
// 99999999999, do not fit in a 32-bit integer.
CellType whole(double min, double max) { return CellType::number(0, min, max); }

// One range, 1 January 1990 to 31 December 2100, for the deposit date and the valuers' report
// dates of the current designs. The earlier edition's prepaid tax date does not use it; that
// column is a text cell.
CellType dateCell() {
    return CellType::date(year{1990} / January / day{1}, year{2100} / December / day{31});
}

CellType textCell() { return CellType::text(60); }

// A calculated column of fixed width 14. Because the formula is not empty, designGrid also locks
// the column. In the formulas "#" takes the place of the row number and the letters are grid
// positions: "L#-M#" subtracts column 13 from column 12 in the same row. Inserting a column to the
// left of the operands therefore means changing the letters too.
ColumnDesign net(std::string header, CellType type, std::string formula, long shade) {
    return {std::move(header), std::move(type), 14, std::move(formula), shade};
}

// The earlier edition's grids carry the item letters under their headings.
std::string lettered(const std::string& header, char letter) {
    // Puts the letter on a line of its own, as in "DESCRIPTION" over "(a)". These letters number
    // the items of the form and need not agree with the grid's column letters: in the immovable
    // property grid the Type column has none, so item (c) is column D, and the heading "(c) - (d)"
    // belongs to the formula "D#-E#".
    return header + "\n(" + letter + ")";
}

// The layouts of the current edition. Each entry gives the grid name, title, row count and
// columns, and may go on with a row heading, row labels, a total row and the columns summed in it;
// the two net wealth grids and the earlier movable grid use these last ones. A column gives
// heading and type, then optionally width, formula and shade. The column order here is what
// currentFill counts on.
std::vector<GridDesign> currentDesigns() {
    // Shared by two unlike columns, the challan amount and the item number of the stones grid, so
    // a new range for one changes the other as well.
    const CellType itemNumber = whole(-99999999, 99999999);
    // Serves the value, the debt and the net amount of the firm interest grid, so the lower bound
    // of 0 holds for the calculated column as well as the typed ones.
    const CellType firmAmount = whole(0, 99999999);
    // The same range as firmAmount, but used by the jewellery grid alone, so either can be changed
    // without touching the other.
    const CellType jewelAmount = whole(0, 99999999);
    // Two decimals, for the gross and net weights of the jewellery grid. The weight in the stones
    // grid is a text cell instead and has no numeric range.
    const CellType weight = CellType::number(2, -99999999.99, 99999999.99);
    // Ten places: five letters, four digits and a closing letter, as in ABCDE1234F.
    const CellType pan = CellType::patterned("UUUUU9999U");
    // Six digits. A pattern rather than a number, so the code is kept as a row of digits and not
    // as a quantity.
    const CellType pin = CellType::patterned("999999");
    // What a file of the return carries back (LargestAmount), so a figure
    // saved is a figure read.
    const CellType figure = whole(-LargestAmount, LargestAmount);
    // The same ceiling without negative amounts, for the value and the debt of assets claimed as
    // exempt.
    const CellType positiveFigure = whole(0, LargestAmount);
    // The grid names are lookup keys that findGridDesign compares character by character, so their
    // spelling has to stay as the callers use it. A name found in both editions does not promise
    // the same columns: sprInducibleNetWealth has the PAN in column 3 here, which puts value and
    // debt in columns 4 and 5, while in the earlier edition they are columns 3 and 4. Its formula
    // and its list of summed columns follow that shift.
    return {
        {"sprScheduleBTP",
         "PART B-TP Detais of Tax and Interest paid",
         4,
         {{"BSR Code", CellType::text(60), 16},
          {"Date of Deposit  (DD/MM/YYYY)", dateCell(), 16},
          {"Serial No. of Challan", CellType::patterned("9999999"), 14},
          {"Amount", itemNumber, 16}}},
        {"sprImmovableProperty",
         "SCHEDULE- IP Immovale Property",
         5,
         {{"Types of Assets", CellType::list({"Building", "Urban Land"}), 12},
          {"Description", textCell(), 20},
          {"Flat/Door/Block No", textCell()},
          {"Name of Premises/ Building/ Village", textCell(), 16},
          {"Road/Street/Post Office", textCell(), 14},
          {"Area / Locality", textCell()},
          {"Town/ City/ District", textCell()},
          {"State", CellType::list(stateList()), 16},
          {"Country", CellType::list({"INDIA"})},
          {"PinCode", pin, 9},
          {"Survey/ Plot No. of Land", textCell()},
          {"Value As Per Schedule III", figure, 14},
          {"Debt Owed in Relation To Assets", figure, 14},
          net("Net Amount (c-d)", whole(-SixteenNines, SixteenNines), "L#-M#", StripGrey),
          {"Name of Registered Valuer", textCell(), 16},
          {"Registration No. of Valuer", textCell(), 14},
          {"Date of Report By Valuer", dateCell(), 12}}},
        {"sprMovableProperty",
         "SCHEDULE- MP Movable Property (Oter than jewellery)",
         3,
         {{"Description",
           CellType::list({"Motor Cars", "Yachts, AirCrafts and Boats etc.", "Cash-in-Hand"}), 28},
          {"Value as per Schedule III", whole(-9999999999999, 9999999999999), 16},
          {"Debts owed in relation to the asset", whole(-9999999999999, 999999999999), 16},
          net("Net Amount", whole(-9999999999999, 9999999999999), "B#-C#", NetGrey)}},
        {"sprJewellery",
         "SCHEDULE JE (Jewellery etc. referred n Sec S2)",
         4,
         {{"Description of Item", textCell(), 18},
          {"Unit",
           CellType::list({"Milligrams", "Grams", "Pound", "Kilograms", "Quintal", "Ton", "Carat"}),
           10},
          {"Gross Weight", weight, 10},
          {"Net weight of precious metal", weight, 11},
          {"Description and Weight of precious and semi-precious stone",
           CellType::button("Details"), 16},
          {"Total Value of each precious stone and semi-precious stone and total value of all "
           "such stone",
           jewelAmount, 16},
          {"Total Value of jewellery as per Schedule III", jewelAmount, 13},
          {"Debt owed in relation to jewellery", jewelAmount, 12},
          net("Net Amount", jewelAmount, "G#-H#", NetGrey),
          {"Name of Registered Valuer", textCell(), 14},
          {"Registration No of Valuer", textCell(), 12},
          {"Date of Report by valuer", dateCell(), 12}}},
        {"sprPreciousStone",
         "",
         3,
         {{"Item No", itemNumber, 8},
          {"Description of precious or semi-precious stones", CellType::text(600), 26},
          {"Weight of precious or semi-precious stones", CellType::text(60), 14},
          {"Value of precious or semi-precious stone", whole(-9999999999999, 9999999999999), 14}}},
        {"sprInducibleNetWealth",
         "SCHEDULE-INW (Includible net wealth on other person)",
         InwTotalRow,
         {{"Name of the other person", CellType::text(50), 24},
          {"Relationship", CellType::text(50), 14},
          {"PAN of Person", pan, 12},
          {"Aggregate Value of All Asset", whole(-99999999, 99999999999), 16},
          {"Debt Owed", whole(-99999999, 999999999999), 14},
          net("Net Amount", whole(-99999999, 99999999999), "IF(D#-E#<0,0,D#-E#)", StripGrey)},
         "",
         {},
         InwTotalRow,
         {4, 5}},
        {"sprAssetInterest",
         "SCHEDULE-IFA (Interest held in Asset of firm or Association of Person)",
         5,
         {{"Name(s) of Firm / AOP", textCell(), 18},
          {"Firm / AOP Address", textCell(), 18},
          {"PAN of Firm/AOP", pan, 12},
          {"Name of other partners / members", textCell(), 18},
          {"Assessees Profit Sharing Ratio", CellType::number(1, 0, 100), 10},
          {"Value of the Assessee's Interest in the Assets of Firm / AOP as per Schedule-III",
           firmAmount, 18},
          {"Debts owed in relation to such Interest", firmAmount, 13},
          net("Net Amount  [ (d) - (e) ]", firmAmount, "F#-G#", FirmNetGrey)}},
        {"sprAssetsClaimedExempt",
         "SCHEDULE-ACE (Assets referred to in section 2(ea) which are claimed as exempt u/s 5)",
         5,
         {{"Description of Assets", CellType::text(6000), 40},
          {"Value", positiveFigure, 16},
          {"Debt Owed in Relation To Assets", positiveFigure, 16},
          {"Reason For the Claim", CellType::text(6000), 40}}},
        {"sprScheduleOPR",
         "Schedule OPR :- ( To be filled up by individual or HUF only))",
         5,
         {{"Property Head",
           CellType::list({"AgriculturalLand", "Non-AgriculturalLand", "CommercialBuilding",
                           "ResidentialBuilding"}),
           18},
          {"Cost", figure, 14},
          {"Description", textCell(), 18},
          {"Flat/Door/Block No", textCell()},
          {"Name of Premises/ Building", textCell(), 14},
          {"Road/ Street/ Office", textCell()},
          {"Area/ Locality", textCell()},
          {"Town/ City/ District", textCell()},
          {"State", CellType::list(oprStateList()), 16},
          {"Country", CellType::list({"INDIA"})},
          {"PinCode", pin, 9},
          {"Survey/ Plot No. of Land", textCell()}}},
    };
}

// The layouts of the earlier edition, whose columns legacyFill counts on. There are no grids here
// for challans, jewellery, stones or the property cost schedule; jewellery is instead one fixed
// row of the movable property grid. Asking findGridDesign for one of those grids with this edition
// gives null.
std::vector<GridDesign> legacyDesigns() {
    // One range, eleven nines either way, for the amounts of this edition, calculated columns
    // included. Changing it also changes the limits of the documents grid, which copies them
    // below.
    const CellType amount = whole(-99999999999, 99999999999);
    // A document's figure keeps its decimals as typed: the return prints its
    // words from the nearest whole number.
    CellType documentFigure = CellType::amountText(30);
    // The amount text type is made from its size alone, so the limits are set afterwards; this is
    // why the variable is not const like its neighbours.
    documentFigure.min = amount.min;
    documentFigure.max = amount.max;
    // The movable property grid is a fixed form: its five labels fill column 1, the fifth being
    // "Total", and row 5 sums columns B and C over the four rows above. The order of the labels
    // fixes which row belongs to which kind of asset, so whatever adds amounts to these rows
    // depends on it.
    return {
        {"sprImmovableProperty",
         "SCHEDULE- IP Immovable Property",
         5,
         {{"Type", CellType::list({"Building(s)", "Urban Land"}), 12},
          {lettered("DESCRIPTION", 'a'), textCell(), 24},
          {lettered("ADDRESS", 'b'), textCell(), 30},
          {lettered("VALUE AS PER SCHEDULE III", 'c'), amount, 16},
          {lettered("DEBTS OWED IN RELATION TO THE ASSET", 'd'), amount, 16},
          net(lettered("NET AMOUNT          [ (c) - (d) ]", 'e'), amount, "D#-E#", StripGrey)}},
        {"sprMovableProperty",
         "SCHEDULE- MP Movable Property",
         5,
         {{lettered("DESCRIPTION", 'a'), CellType::label(), 30},
          {lettered("VALUE AS PER SCHEDULE III", 'b'), amount, 16},
          {lettered("DEBTS OWED IN RELATION TO THE ASSET", 'c'), amount, 16},
          net(lettered("NET AMOUNT          [ (b) - (c) ]", 'd'), amount, "B#-C#", NetGrey)},
         "",
         {"Motor  cars       S.2(ea)(ii)", "Jewellery etc.   S.2(ea)(iii)",
          "Yachts,  etc.    S.2(ea)(iv)", "Cash in hand    S.2(ea) (vi)", "Total"},
         5,
         {2, 3}},
        {"sprInducibleNetWealth",
         "SCHEDULE-INW (Includible net wealth of other persons)",
         InwTotalRow,
         {{"Name of the other person", CellType::text(50), 26},
          {"Relationship", CellType::text(50), 16},
          {"Aggregate Value of All Asset", amount, 16},
          {"Debt Owed", amount, 16},
          net("Net Amount", amount, "IF(C#-D#<0,0,C#-D#)", StripGrey)},
         "",
         {},
         InwTotalRow,
         {3, 4}},
        {"sprAssetInterest",
         "SCHEDULE-IFA (Interest held in Asset of firm or Association of Person)",
         5,
         {{lettered("Name(s) & Address(s) of Firm / AOP", 'a'), textCell(), 26},
          {lettered("Name of other partners / members", 'b'), textCell(), 22},
          {lettered("Assessees Profit Sharing Ratio", 'c'), CellType::number(1, 0, 100), 10},
          {lettered("Value of the Assessee's Interest in the Assets of Firm / AOP as per "
                    "Schedule-III",
                    'd'),
           amount, 18},
          {lettered("Debts owed in relation to such Interest", 'e'), amount, 14},
          net(lettered("Net Amount  [ (d) - (e) ]", 'f'), amount, "D#-E#", FirmNetGrey)}},
        {"sprAssetsClaimedExempt",
         "SCHEDULE-ACE (Assets claimed as exempt)",
         5,
         {{"Description of Asset", CellType::text(6000), 40},
          {"Value", amount, 16},
          {"Debt owed in relation to the Asset", amount, 16},
          {"Reasons for the claim", CellType::text(6000), 40}}},
        {"sprPrepaidTaxAndInterest",
         "Less: Prepaid tax and interest",
         5,
         {{"Date", CellType::text(20), 12},
          {"Name of Bank and Branch", textCell(), 30},
          {"Branch Code", textCell(), 14},
          {"Amount", amount, 16}},
         "Sr. No."},
        {"sprDocumentsAttached",
         "List of documents and statements attached",
         5,
         {{"Description ", CellType::text(250), 60}, {"In Figures", documentFigure, 16}},
         "Sr. No."},
    };
}

// ---- Fills from the computation ----------------------------------------------

using shell::cell::amountText;
using shell::cell::text;
using shell::cell::textOrZero;

// A movable asset without a description still marks its row as taken.
void textOrBlank(ui::Grid& grid, int col, int row, const db::Value& v) {
    // Only null becomes a blank; a description that is an empty string is written as it stands.
    // The blank makes the cell differ from an untouched one, so a test for empty text does not
    // take the row as free.
    grid.setText(col, row, v.isNull() ? " " : v.toText());
}

// The earlier edition's movable rows sum every asset of their kind.
void addedAmount(ui::Grid& grid, int col, int row, const db::Value& v) {
    // Reads back what the cell already shows and adds the record to it: a cell with 500 and a
    // record of 250 gives 750, and a null record adds 0. The result depends on what was there
    // before, so filling the same records a second time without clearing the cells would count
    // them twice.
    grid.setText(col, row, basic::numberToText(basic::val(grid.value(col, row)) + v.doubleOr(0)));
}

// The earlier edition shows a property's city after its address.
void afterComma(ui::Grid& grid, int col, int row, const db::Value& v) {
    // Appends to the cell, so the address has to be written first; legacyFill lists City straight
    // after Address for the same column. An address "12 Hill Road" with the city "Pune" becomes
    // "12 Hill Road, Pune". A null city adds only the comma and the blank.
    grid.setText(col, row, grid.value(col, row) + ", " + v.textOr(""));
}

// The stones button shows "Details" until the item's stones are described.
std::string stonesCaption(const db::Value& v) {
    // Three forms count as not described: null, a number equal to zero, and text that is "0" once
    // trimmed. The null test comes first so that the later conversions only see a real value.
    if (v.isNull()) return "Details";
    // Numbers are compared by value and not as text, so a zero stored with decimals still gives
    // "Details".
    if (v.isNumber()) return v.toDouble() == 0 ? "Details" : v.toText();
    const std::string t = v.toText();
    // Trimming serves the comparison only; other text becomes the caption with its blanks kept.
    // Text such as "0.00" is not equal to "0" and is shown as it is.
    return basic::trim(t) == "0" ? "Details" : t;
}

// The caption belongs to the button type and is not cell text, so the fill gives this one cell a
// button type of its own. It has the same parameters as the other writers, which lets it stand in
// a fill table beside them.
void stonesButton(ui::Grid& grid, int col, int row, const db::Value& v) {
    grid.setCellType(col, row, CellType::button(stonesCaption(v)));
}

// Adds the twelve fields that buildings and urban land store under the same names to the four that
// the caller passes in. The caller keeps description, value, debt and net amount because most of
// those names differ, such as NetValueOfProperty against ValueOfUrbanLand. Together they cover
// columns 2 to 17 of the current immovable property grid; column 1, the type of asset, gets no
// field.
std::vector<shell::CellFill> addressAndValuer(std::vector<shell::CellFill> cells) {
    int col = 3;
    // The order of the names is the order of the columns: Flat goes to 3, Premises to 4, and so on
    // up to survey in 11. A name added or moved here shifts those after it.
    for (std::string_view column :
         {"Flat", "Premises", "Road", "Area", "City", "State", "Country", "pincode", "survey"})
        cells.push_back({column, col++, text});
    // Jumps over columns 12 to 14, which hold the value, the debt and the net amount from the
    // caller's list, and places the valuer's name, registration number and report date in 15 to
    // 17.
    col = 15;
    for (std::string_view column : {"NameRegValuer", "RegNoValuer", "DateofReportByValuer"})
        cells.push_back({column, col++, text});
    return cells;
}

// Pairs database fields with the columns of currentDesigns, counted from 1. Each cell entry names
// the field, the column and the function that writes it. The field names are keys and keep the
// database's spelling, "ResonsForClaim" and "DebtOwned" among them.
ComputationFill currentFill() {
    // The lists are told apart by position alone, so they must stay in this order. The texts that
    // close the two property entries, "Building" and "Urban Land", are spelled exactly like the
    // choices of the grid's first column and should change together with them. The bare 14 and 8
    // are the numbers of the net amount columns in the immovable property and firm interest grids.
    // The stones list begins at column 2, so the item number in column 1 takes no field from it.
    return {
        {{"BSRCode", 1, text},
         {"DateOfPayment", 2, text},
         {"ChallanSrNo", 3, text},
         {"Amount", 4, amountText}},
        {{"Immovable Property Details",
          addressAndValuer({{"TypeOfProperty", 2, text},
                            {"NetValueOfProperty", 12, amountText},
                            {"DebtOwed", 13, amountText},
                            {"NetValue", 14, amountText}}),
          "Building"},
         {"Urban Land",
          addressAndValuer({{"UrbanLandDescription", 2, text},
                            {"ValueOfUrbanLand", 12, amountText},
                            {"DebtOwed", 13, amountText},
                            {"NetAmount", 14, amountText}}),
          "Urban Land"}},
        14,
        3,
        {{"MovableDesc", 1, textOrBlank},
         {"MovableValue", 2, amountText},
         {"DebtOwed", 3, amountText},
         {"NetAmount", 4, amountText}},
        {{"NameofOtherPerson", 1, text},
         {"Relationship", 2, text},
         {"PANOther", 3, text},
         {"DeemedAssetValue", 4, amountText},
         {"DebtOwed", 5, amountText},
         {"NetAmount", 6, amountText}},
        {{"NameAddressofFirm", 1, text},
         {"AddressofFirm", 2, text},
         {"PANOfFirm", 3, text},
         {"NameOfPartner", 4, text},
         {"ProfitSharingRatio", 5, amountText},
         {"ValueOfInterest", 6, amountText},
         {"DebtOwed", 7, amountText},
         {"NetAmount", 8, amountText}},
        8,
        {{"ItemDesc", 1, text},
         {"Unit", 2, text},
         {"GrossWeight", 3, text},
         {"NetWeight", 4, text},
         {"DescAndWeiOfPreAndSemiPreStones", 5, stonesButton},
         {"ValOfPreAndSemiPreStones", 6, textOrZero},
         {"TotalValOfJewellery", 7, textOrZero},
         {"DebtOwned", 8, textOrZero},
         {"NetAmt", 9, textOrZero},
         {"NameRegValuer", 10, text},
         {"RegNoValuer", 11, text},
         {"DateofReportByValuer", 12, text}},
        {{"Description", 2, text}, {"Weight", 3, textOrZero}, {"ValueOfStones", 4, textOrZero}},
        {{"ExemptedAssetDesc", 1, text},
         {"ExemptedAmount", 2, amountText},
         {"DebtOwed", 3, amountText},
         {"ResonsForClaim", 4, textOrZero}},
    };
}

// The same structure for the columns of legacyDesigns. The challan, jewellery and stones lists are
// empty because this edition has no grids for them, but their places must be kept, since the lists
// are matched by position.
ComputationFill legacyFill() {
    // Address and City both go to column 3 for buildings, and their order matters because the
    // second appends to the first. The movable entries carry only value and debt: the descriptions
    // are fixed labels, and the net amount comes from the column's formula. Both are added up,
    // since several assets can fall in one row. Here the net amount columns of the property and
    // firm grids are both 6.
    return {
        {},
        {{"Immovable Property Details",
          {{"TypeOfProperty", 2, text},
           {"Address", 3, text},
           {"City", 3, afterComma},
           {"NetValueOfProperty", 4, amountText},
           {"DebtOwed", 5, amountText},
           {"NetValue", 6, amountText}},
          "Building(s)"},
         {"Urban Land",
          {{"UrbanLandDescription", 2, text},
           {"Address", 3, text},
           {"ValueOfUrbanLand", 4, amountText},
           {"DebtOwed", 5, amountText},
           {"NetAmount", 6, amountText}},
          "Urban Land"}},
        6,
        4,
        {{"MovableValue", 2, addedAmount}, {"DebtOwed", 3, addedAmount}},
        {{"NameofOtherPerson", 1, text},
         {"Relationship", 2, text},
         {"DeemedAssetValue", 3, amountText},
         {"DebtOwed", 4, amountText},
         {"NetAmount", 5, amountText}},
        {{"NameAddressofFirm", 1, text},
         {"NameOfPartner", 2, text},
         {"ProfitSharingRatio", 3, amountText},
         {"ValueOfInterest", 4, amountText},
         {"DebtOwed", 5, amountText},
         {"NetAmount", 6, amountText}},
        6,
        {},
        {},
        {{"ExemptedAssetDesc", 1, text},
         {"ExemptedAmount", 2, amountText},
         {"DebtOwed", 3, amountText},
         {"ResonsForClaim", 4, text}},
    };
}

}  // namespace

// The choices for the State column of the current immovable property grid. The list is built on
// the first call and lives until the program ends, so the reference can be kept. Spelling and
// order belong to this list alone: "TamilNadu" and "UTTARANCHAL" here are "Tamil Nadu" and
// "Uttarakhand" in oprStateList.
const std::vector<std::string>& stateList() {
    static const std::vector<std::string> list{"Andmaan And Nicobar Island",
                                               "Andhra Pradesh",
                                               "Arunachal Pradesh",
                                               "Assam",
                                               "Bihar",
                                               "CHANDIGARH",
                                               "Dadar And Nagar Haveli",
                                               "Daman And Diu",
                                               "Delhi",
                                               "Goa",
                                               "Gujarat",
                                               "Haryana",
                                               "Himachal Pradesh",
                                               "Jammu and Kashmir",
                                               "Karnataka",
                                               "Kerala",
                                               "Lakshwadeep",
                                               "Madhya Pradesh",
                                               "Maharashtra",
                                               "Manipur",
                                               "Meghalaya",
                                               "Mizoram",
                                               "Nagaland",
                                               "Odisha",
                                               "Pondicherry",
                                               "PUNJAB",
                                               "Rajasthan",
                                               "Sikkim",
                                               "TamilNadu",
                                               "Tripura",
                                               "Uttar Pradesh",
                                               "West Bengal",
                                               "CHHATISHGARH",
                                               "UTTARANCHAL",
                                               "JHARKHAND",
                                               "TELANGANA",
                                               "OTHERS"};
    return list;
}

// The choices for the State column of sprScheduleOPR. Positions cannot be carried over from
// stateList: Andhra Pradesh is first here and second there, and CHANDIGARH is missing here. Texts
// cannot be compared directly either, since "Assam " with its blank is not equal to "Assam".
const std::vector<std::string>& oprStateList() {
    // Three names keep the trailing blank they were entered with; the state
    // code ignores it.
    static const std::vector<std::string> list{"Andhra Pradesh",
                                               "Andmaan And Nicobar Island",
                                               "Arunachal Pradesh ",
                                               "Assam ",
                                               "Bihar ",
                                               "Chhattisgarh",
                                               "Dadar And Nagar Haveli",
                                               "Daman And Diu",
                                               "Delhi",
                                               "Goa",
                                               "Gujarat",
                                               "Haryana",
                                               "Himachal Pradesh",
                                               "Jammu and Kashmir",
                                               "Jharkhand",
                                               "Karnataka",
                                               "Kerala",
                                               "Lakshwadeep",
                                               "Madhya Pradesh",
                                               "Maharashtra",
                                               "Manipur",
                                               "Meghalaya",
                                               "Mizoram",
                                               "Nagaland",
                                               "Odisha",
                                               "Punjab",
                                               "Pondicherry",
                                               "Rajasthan",
                                               "Sikkim",
                                               "Tamil Nadu",
                                               "Tripura",
                                               "Uttar Pradesh",
                                               "Uttarakhand",
                                               "West Bengal",
                                               "Telangana",
                                               "Others"};
    return list;
}

// INDIA stands first, followed by a roughly alphabetical run up to ZIMBABWE and then a second one
// from BERMUDA to YEMEN. The list as a whole is therefore not sorted, and a search has to go
// through it from the start. The names also serve as keys, so a spelling changed here has to be
// changed in the dialling-code table as well.
const std::vector<std::string>& countryList() {
    // The names run together in the return's own list ("NEWZEALAND"); here
    // they carry the blanks the dialling-code table knows them by, so that no
    // listed country goes out without its code.
    static const std::vector<std::string> list{
        "INDIA",
        "AFGHANISTAN",
        "ALASKA",
        "ALBANIA",
        "ALGERIA",
        "ANDORRA",
        "ANGOLA",
        "ANGUILLA",
        "ANTIGUA",
        "ARGENTINA",
        "ARMENIA",
        "ARUBA",
        "ASCENSION",
        "AUSTRALIA",
        "AUSTRIA",
        "AZERBAIJAN REPUBLIC",
        "AZORES",
        "BAHAMAS",
        "BAHARIN",
        "BANGLADESH",
        "BARBADOS",
        "BELARUS",
        "BELGIUM",
        "BELIZE",
        "BENIN",
        "BHUTAN",
        "BOLIVIA",
        "BOSNIA & HERZEGOVINA",
        "BOTSWANA, REPUBLIC OF",
        "BRAZIL",
        "BRUNEI",
        "BULGARIA",
        "BURKINA FASSO",
        "BURUNDI",
        "CANADA",
        "CANARY ISLAND",
        "CAPE VERDE",
        "CAYMAN ISLAND",
        "CENTRAL AFRICAN REPUBLIC",
        "CHILE",
        "CHINA",
        "CHRISTMAS ISLAND",
        "CISKEI",
        "COCOSKEELING ISLAND",
        "COLOMBIA",
        "COOK ISLAND",
        "COSTA RICA",
        "CROATIA",
        "CUBA",
        "CYPRUS",
        "CZECH REPUBLIC",
        "DIEGO GARCIA",
        "DJIBOUTI",
        "DOMANICCAN REPUBLIC",
        "DOMINICA ISLAND",
        "EAST TIMOR",
        "EGYPT",
        "EL SALVADOR",
        "EQUATORIAL GUINEA",
        "ERITREA",
        "ESTONIA",
        "ETHIOPIA",
        "FALKLAND ISLAND",
        "FAROE ISLAND",
        "FIJI REPUBLIC",
        "FINLAND",
        "FR POLYNESIA",
        "FRANCE",
        "FRENCH GUIANA",
        "GABONESE REPUBLIC",
        "GAMBIA",
        "GEORGIA",
        "GIBRALTOR",
        "GREENLAND",
        "GUADELOPE",
        "GUATEMALA",
        "GUINEA BISSAU",
        "GUINEA REPUBLIC",
        "GUYANA REPUBLIC",
        "HAITI REPUBLIC",
        "HAWAII",
        "HUNGARY",
        "ICELAND",
        "INDONESIA",
        "IRAN",
        "IRAQ",
        "IRELAND",
        "ISRAEL",
        "ITALY",
        "IVORY COAST (COTE D' IVORIE)",
        "JAMAICA",
        "JAPAN",
        "JORDAN",
        "KAMPUCHEA (CAMBODIA)",
        "KAZAKISTAN",
        "KENYA",
        "KIRGHISTAN",
        "KIRIBATI",
        "KUWAIT",
        "LAOS",
        "LATVIA",
        "LEBANON",
        "LESOTHO",
        "LIBERIA",
        "LIBYA",
        "LIECHTENSTEIN",
        "LITHVANIA",
        "MACEDONIA",
        "MADEIRA ISLAND",
        "MALAWI",
        "MALAYSIA",
        "MALDIVES",
        "MALI",
        "MALTA",
        "MANGOLIA",
        "MARIANA ISLAND",
        "MARSHALL ISLAND",
        "MARTINIQUE",
        "MAURITANIA",
        "MAURITIUS",
        "MAYOTTE",
        "MEXICO",
        "MICRONESIA",
        "MONTSERRAT",
        "MOZAMBIQUE",
        "NAMIBIA",
        "NEPAL",
        "NETHERLANDS",
        "NETHERLANDS ANTHILLES",
        "NEW CALEDONIA",
        "NEW ZEALAND",
        "NICARAGUA",
        "NIGER",
        "NIGERIA",
        "NIUE ISLAND",
        "NORFORK ISLAND",
        "NORTH KOREA",
        "PAKISTAN",
        "PALAU",
        "PALESTINE",
        "PANAMA",
        "PAPUA NEW GUINEA",
        "PARAGUAY",
        "PERU",
        "PHILIPPINES",
        "POLAND",
        "PORTUGAL",
        "PUERTO RICO",
        "QATAR",
        "REUNION",
        "RODRIGUES ISLAND",
        "ROMANIA",
        "RUSSIA",
        "RWANDESE REPUBLIC",
        "SAMOA AMERICAN",
        "SAMOA WESTERN",
        "SAN MARINO",
        "SAUDI ARABIA",
        "SENEGAL",
        "SEYCHELLES",
        "SIERRALEONE",
        "SINGAPORE",
        "SLOVAK REPUBLIC",
        "SLOVENIA",
        "SOLOMAN ISLAND",
        "SOMALIA DEMOCRATIC REPUBLIC",
        "SOUTH AFRICA",
        "SOUTH KOREA",
        "SPAIN",
        "SRILANKA",
        "ST.HELENA",
        "ST. KITTS/NAVIS ISLAND",
        "ST.LUCIA",
        "ST. PIERRE & MIQUELIOM",
        "ST. TOME & PRINCEP",
        "ST. VINCENT & THE GRENADIAN",
        "SUDAN",
        "SURINAM",
        "SWAZILAND",
        "SWITZERLAND",
        "SYRIA",
        "TAIWAN",
        "TANZANIA",
        "TAZAKISTAN",
        "THAILAND",
        "TOGOLESE REPUBLIC",
        "TOKELAU ISLAND",
        "TRANSKEI",
        "TRINIDAD & TOBAGO",
        "TUNISIA",
        "TURKEY",
        "TURKMENISTAN",
        "TURKS & CAICOS ISLANDS",
        "TUVALU",
        "UAE",
        "UK",
        "UKRAINE",
        "USA",
        "UZBEKISTAN",
        "VANAUTU",
        "VATICAN CITY",
        "VENDA",
        "VENEZUELA",
        "VIETNAM",
        "VIRGIN ISLAND (BRI)",
        "VIRGIN ISLAND (USA)",
        "WALLIS & FUTUNA ISLAND",
        "YUGOSLAVIA",
        "ZAIRE",
        "ZAMBIA",
        "ZIMBABWE",
        "BERMUDA",
        "BOPUPATSWANA",
        "CAMEROON",
        "CHAD",
        "COMOROS",
        "CONGO",
        "DENMARK",
        "ECUADOR",
        "GERMANY",
        "GHANA",
        "GREECE",
        "GRENEDA",
        "GUAM",
        "HONDURAS",
        "HONGKONG",
        "LUXUMBURG",
        "MACAO",
        "MADAGASCAR",
        "MOLDOVA",
        "MONACO",
        "MOROCCO",
        "MYANMAR",
        "NAURU",
        "NORWAY",
        "OMAN",
        "SWEDEN",
        "TONGA",
        "UGANDA",
        "URUGUAY",
        "YEMEN",
    };
    return list;
}

// Both tables are built on the first call, whichever edition is asked for, and stay in place until
// the program ends. findGridDesign relies on this when it hands out pointers into them. An edition
// other than Legacy gets the current table.
const std::vector<GridDesign>& gridDesigns(shell::Edition edition) {
    static const std::vector<GridDesign> current = currentDesigns();
    static const std::vector<GridDesign> legacy = legacyDesigns();
    return edition == shell::Edition::Legacy ? legacy : current;
}

// Has to be asked with the same edition as the grid's design, because the column numbers differ:
// the immovable property net amount goes to column 14 in the current edition and to column 6 in
// the earlier one.
const ComputationFill& computationFill(shell::Edition edition) {
    static const ComputationFill current = currentFill();
    static const ComputationFill legacy = legacyFill();
    return edition == shell::Edition::Legacy ? legacy : current;
}

// Gives null when the edition has no grid of that name, as for sprJewellery in the earlier
// edition, so the result needs a check before use. Otherwise the pointer leads into the shared
// table; the caller does not own it and must not delete it.
const GridDesign* findGridDesign(shell::Edition edition, std::string_view grid) {
    for (const GridDesign& d : gridDesigns(edition))
        if (d.grid == grid) return &d;
    return nullptr;
}

// Applies a layout from the general to the particular: first the size, then whole columns, then
// single cells such as row labels and totals. The later steps refine cells that the column
// settings have already covered, so the order should be kept. The title is not used here.
void designGrid(ui::Grid& grid, const GridDesign& design) {
    const int cols = static_cast<int>(design.columns.size());
    grid.setMaxCols(cols);
    // The count includes the total row: the net wealth grids have InwTotalRow rows, which makes
    // the total their last one.
    grid.setMaxRows(design.rows);
    // Data rows count from 1, so row 0 is the heading row, and this text heads the column of row
    // headers.
    if (!design.rowTitle.empty()) grid.setRowHeader(0, design.rowTitle);
    for (int c = 1; c <= cols; ++c) {
        // Grid columns count from 1 and the vector from 0, so column 1 takes entry 0.
        const ColumnDesign& column = design.columns[static_cast<std::size_t>(c) - 1];
        grid.setColumnHeader(c, column.header);
        grid.setColumnType(c, column.type);
        grid.setColumnWidth(c, column.width);
        // A calculated column is locked along with its formula, so that no typed figure can take
        // the place of the result.
        if (!column.formula.empty()) {
            grid.setColumnFormula(c, column.formula);
            grid.setColumnLocked(c, true);
        }
        // The value -1 stands for no shade of its own. Zero could not serve for that, since it is
        // a colour, black.
        if (column.shade != -1) grid.setColumnBackColor(c, column.shade);
    }
    // Label 0 goes to row 1, and so on down column 1. Each label is the cell's type and not its
    // text, so it replaces the column's general type for that cell. A design must not have more
    // labels than rows.
    for (std::size_t i = 0; i < design.rowLabels.size(); ++i)
        grid.setCellType(1, static_cast<int>(i) + 1, CellType::label(design.rowLabels[i]));
    // Rows count from 1, so 0 is free to mean that the design has no total row.
    if (design.totalRow == 0) return;
    const int t = design.totalRow;
    // A grid with row labels brings its own caption, as the earlier movable grid does with "Total"
    // as its fifth label. Without labels, column 1 is an ordinary text column and the word is
    // written into it.
    if (design.rowLabels.empty()) grid.setText(1, t, "Total");
    // Stops before the last column, which in the designs with a total row is the net amount and
    // already has its shade from the column loop. In the earlier movable grid this keeps NetGrey
    // there beside the StripGrey of the other cells.
    for (int c = 1; c < cols; ++c) grid.setBackColor(c, t, StripGrey);
    // The net amount column is not among the summed ones, so the formula set for it above is not
    // replaced in the total row.
    for (const int c : design.summedColumns) {
        const std::string letter = ui::columnLetters(c);
        // Ends one row above the total so that the formula does not include its own cell: column 2
        // with the total in row 5 gives "SUM(B1:B4)". A total row therefore has to be row 2 or
        // lower down the grid.
        grid.setCellFormula(c, t, "SUM(" + letter + "1:" + letter + std::to_string(t - 1) + ")");
        // The value and debt columns are open for typing in the rows above, so the sums need a
        // lock of their own.
        grid.setLocked(c, t, true);
    }
}

}  // namespace levora::formba
