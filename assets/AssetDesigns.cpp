/*
 * Sets up the grids in which a wealth-tax return's assets are typed, and says which cell belongs
 * to which named field, for two editions. layoutFor hands out one constant layout per edition; the
 * design functions read it and put labels, cell types, locks, colours and formulas on a grid the
 * caller owns. The house grid is described once, in the current edition's row numbers, and the
 * earlier edition's rows are translated to those before a label, type or shade is chosen. The same
 * row and column numbers recur in layouts, field maps and design functions, so they have to change
 * together.
 */
#include "assets/AssetDesigns.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/ui/Grid.h"

namespace levora::assets {
namespace {

using ui::CellType;
using namespace std::chrono;

// Common limits for amounts in the house grid; the rent and plot area grids share the lower one.
// They are not symmetric: eight digits below zero, eleven above.
constexpr double NumberMin = -99999999.0;
constexpr double NumberMax = 99999999999.0;

// The values go in by position, so their order has to follow the members of HouseRows: the row
// count, the city row, nineteen valuation rows from annual rent (11) to net value (29), then the
// trigger rows. The numbers match currentHouseLabels, where row n is entry n - 1.
HouseRows currentHouseRows() {
    return HouseRows{32, 6,
                     11, 12,
                     13, 14,
                     15, 16,
                     17, 18,
                     19, 20,
                     21, 22,
                     23, 24,
                     25, 26,
                     27, 28,
                     29, {4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 17, 19, 24, 28}};
}

// The earlier edition's grid is the current one without the six address rows
// after the first two and without the valuer rows: its valuation rows are seven
// lower in number.
HouseRows legacyHouseRows() {
    // Starting from a copy keeps the editions in step: a valuation row moved in the current grid
    // moves here too.
    HouseRows r = currentHouseRows();
    // Nine address rows shrink to two and three valuer rows go: 32 - 7 - 3 = 22, which is also
    // where net value lands after the shift (29 - 7).
    r.count = 22;
    r.city = 3;
    // The pointers let one loop change the members of r in place; annual rent goes from 11 to 4. A
    // valuation row added to HouseRows has to be added to this list too, or it keeps its number
    // from the current grid.
    for (int* row :
         {&r.annualRent, &r.annualValue, &r.grossRent, &r.taxes, &r.fifteenPercent, &r.netRent,
          &r.tenure, &r.capitalised, &r.cost, &r.capitalisedRent, &r.premiumRate, &r.premiumAmount,
          &r.valuation, &r.unearned, &r.half, &r.deduction, &r.netValuation, &r.debt, &r.netValue})
        *row -= 7;
    // Written out, not shifted, as the lists differ in more than the offset: row 15 here is the
    // premium amount, row 22 of the current grid, which the current list does not contain.
    r.triggers = {4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 17, 21};
    return r;
}

// A line or item column with its address in cells 2 to 10, a valuation part,
// and the three valuer cells from the given one: the current edition's house
// property and urban land alike.
std::vector<FieldMap> withAddressAndValuer(FieldMap first, std::vector<FieldMap> valuation,
                                           int valuerCell) {
    using enum FieldKind;
    // The nine names below take cells 2 to 10 in turn, so they follow the address rows in
    // currentHouseLabels and the address columns in designUrbanLandGrid. A name inserted between
    // them would move the later ones to the wrong cells.
    std::vector<FieldMap> fields{first};
    int cell = 2;
    for (std::string_view column :
         {"Flat", "Premises", "Road", "Area", "City", "State", "Country", "pincode", "survey"})
        fields.push_back({column, cell++, Text});
    fields.insert(fields.end(), valuation.begin(), valuation.end());
    // valuerCell is the first of three consecutive cells: 30 gives 30 to 32 for house property, 14
    // gives 14 to 16 for urban land.
    for (std::string_view column : {"NameRegValuer", "RegNoValuer", "DateofReportByValuer"})
        fields.push_back({column, valuerCell++, Text});
    return fields;
}

std::vector<FieldMap> currentPropertyFields() {
    using enum FieldKind;
    // Rows 13, 15, 16, 20, 23, 25 and 26 have no field: they are the rows designPropertyColumn
    // locks. Rows 11 and 21, which are buttons in the grid, have caption kinds in place of Amount.
    return withAddressAndValuer({"TypeOfProperty", 1, Text},
                                {{"AnnualRent", 11, RentCaption},
                                 {"AnnualValueByLocalAuthority", 12, Amount},
                                 {"TaxesPaid", 14, Amount},
                                 {"PropertyConstructedOn", 17, Text},
                                 {"CapitalisedValue", 18, Amount},
                                 {"CostOfAcquition", 19, Amount},
                                 {"PremiumAddedRate", 21, PremiumCaption},
                                 {"PremiumAmountAdded", 22, Amount},
                                 {"UnearnIncreasePayable", 24, Amount},
                                 {"NetValueOfProperty", 27, Amount},
                                 {"DebtOwed", 28, Amount},
                                 {"NetValue", 29, Amount}},
                                30);
}

std::vector<FieldMap> legacyPropertyFields() {
    std::vector<FieldMap> fields{{"TypeOfProperty", 1, FieldKind::Text},
                                 {"Address", 2, FieldKind::Text},
                                 {"City", 3, FieldKind::Text}};
    // Cells 11 to 29 are the valuation part, moved up by seven: AnnualRent goes from 11 to 4 and
    // NetValue from 29 to 22. The test drops the current edition's type, address and valuer
    // fields, so a change to its valuation fields reaches this edition as well.
    for (const FieldMap& f : currentPropertyFields())
        if (f.cell >= 11 && f.cell <= 29) fields.push_back({f.column, f.cell - 7, f.kind});
    return fields;
}

// Both layouts are filled by position, so a member added to or moved within AssetLayout has to be
// matched in both lists. Two neighbouring numbers swapped would still compile.
AssetLayout makeLayout(shell::Edition edition) {
    using enum FieldKind;
    if (edition == shell::Edition::Current) {
        // The numbers have to agree with the grids and with the field maps at the end: 16, 11, 12,
        // 13 match the urban land columns, and 8, 6, 7, 8 the firm columns.
        return AssetLayout{edition,
                           true,
                           5,
                           currentHouseRows(),
                           false,
                           16,
                           11,
                           12,
                           13,
                           3,
                           8,
                           6,
                           7,
                           8,
                           false,
                           6,
                           currentPropertyFields(),
                           withAddressAndValuer({"UrbanLandDescription", 1, Text},
                                                {{"ValueOfUrbanLand", 11, Amount},
                                                 {"DebtOwed", 12, Amount},
                                                 {"NetAmount", 13, Amount}},
                                                14),
                           {{"NameAddressofFirm", 1, Text},
                            {"AddressofFirm", 2, Text},
                            {"PANOfFirm", 3, Text},
                            {"NameOfPartner", 4, Text},
                            {"ProfitSharingRatio", 5, Amount},
                            {"ValueOfInterest", 6, Amount},
                            {"DebtOwed", 7, Amount},
                            {"NetAmount", 8, Amount}}};
    }
    // The same agreement for the narrower grids: 5, 3, 4, 5 match the urban land columns and 6, 4,
    // 5, 6 the firm columns. Urban land has one address cell here instead of nine, so its value is
    // in column 3, not 11.
    return AssetLayout{edition,
                       false,
                       4,
                       legacyHouseRows(),
                       true,
                       5,
                       3,
                       4,
                       5,
                       4,
                       6,
                       4,
                       5,
                       6,
                       true,
                       5,
                       legacyPropertyFields(),
                       {{"UrbanLandDescription", 1, Text},
                        {"Address", 2, Text},
                        {"ValueOfUrbanLand", 3, Amount},
                        {"DebtOwed", 4, Amount},
                        {"NetAmount", 5, Amount}},
                       {{"NameAddressofFirm", 1, Text},
                        {"NameOfPartner", 2, Text},
                        {"ProfitSharingRatio", 3, Amount},
                        {"ValueOfInterest", 4, Amount},
                        {"DebtOwed", 5, Amount},
                        {"NetAmount", 6, Amount}}};
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const std::vector<std::string>& propertyTypes() {
    static const std::vector<std::string> v{"Residential House", "Commercial House", "Guest House"};
    return v;
}

// Grid coordinates are column first, then row. A label is locked as well as grey, so a caller that
// wants an input in column 1 has to undo both, as designAnnualRentGrid does for its tick box.
void label(ui::Grid& grid, int row, std::string text) {
    grid.setCellType(1, row, CellType::label(std::move(text)));
    grid.setLocked(1, row, true);
    grid.setBackColor(1, row, Grey);
}

// Text i goes to row i + 1, because grid rows count from 1. An empty text still makes a locked
// grey cell.
void labels(ui::Grid& grid, const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) label(grid, static_cast<int>(i) + 1, texts[i]);
}

// With locked false only the colour changes: a lock already on the cell is left as it is, not
// lifted.
void shaded(ui::Grid& grid, int col, int row, bool locked) {
    grid.setBackColor(col, row, Grey);
    if (locked) grid.setLocked(col, row, true);
}

// The chrono expression does not test that the day exists in the month, so callers have to pass
// real dates.
std::optional<basic::Date> dateOf(int y, unsigned m, unsigned d) {
    return year{y} / month{m} / day{d};
}

// Entry n - 1 is the label of row n of the current grid. The earlier edition reads the same list
// through currentRowOf, for rows 1 and 11 to 29, so a label inserted in the middle shifts the
// labels of both.
const std::vector<std::string>& currentHouseLabels() {
    static const std::vector<std::string> v{"Type of Property",
                                            "Flat / Door / Block",
                                            "Name of Premises",
                                            "Road/Street/Post Office",
                                            "Area/Locality",
                                            "Town/City/District",
                                            "State",
                                            "Country",
                                            "Pincode",
                                            "Survey/Plot No",
                                            "Annual Rent (Property Let out) ",
                                            "Annual Value assessed by Local Authority",
                                            "Gross Maintainable Rent",
                                            "Less: Total taxes levied by Local Authority",
                                            "          15% of Gross  Maintainable Rent",
                                            "Net Maintainable Rent (NMR)",
                                            "Property Constructed on",
                                            "Capitalised Value",
                                            "Cost of Constrn./ Acquisition of house Property ",
                                            "Capitalised value of NMR",
                                            "Premium to be added at the rate (%)",
                                            "Premium Amount to be added",
                                            "Valuation of Property",
                                            "Unearn Increase payable to the Govt. or any authority",
                                            "50% of Valuation of Property",
                                            "Deduction of Unearn Increase. (Least of above 2)",
                                            "Net Valuation of Property",
                                            "Debt Owed",
                                            "Net Value",
                                            "Name of Registered Valuer",
                                            "Registration No. of Valuer",
                                            "Date of Report by Valuer"};
    return v;
}

// The notes on the labels of the rows that need a word of guidance, by row of
// the current grid.
std::string_view houseNote(int currentRow) {
    // The negative numbers of the earlier edition's address and city rows fall to the default. Its
    // empty view means no note, and designHouseGrid tests for that.
    switch (currentRow) {
        case 12:
            return "If the property is not letout the annual value shall be annual rent assessed "
                   "by the Local Authority. And if there is no such Assessment the amount which "
                   "the owner can reasonably be expected to receive had such property been let "
                   "out.";
        case 19:
            return "Do not enter the amount in case of following conditions. 1. House property is "
                   "acquired before 31st March 1974 .  2. House property is exclusively used for "
                   "own residential purpose through out the year. 3. Cost of acquition  doesn't "
                   "exceed Rs. 50 ,000,00  if the house is situated at BCDM & Rs. 25,000,00 at any "
                   "other place.";
        case 24:
            return "Applicable only in case of property built on leasehold land. ";
        default:
            return {};
    }
}

// The row of the current grid that a row of the given edition's grid matches.
int currentRowOf(int row, shell::Edition edition) {
    if (edition == shell::Edition::Current || row == 1) return row;
    // Negative because 2 and 3 already mean flat and premises in the current grid: a plain 3 would
    // label the city row "Name of Premises".
    if (row == 2 || row == 3) return -row;  // address and city rows of their own
    // Row 4 becomes 11 and row 22, the last, becomes 29: the inverse of the shift in
    // legacyHouseRows.
    return row + 7;
}

// Choosing by the current grid's number lets one switch serve both editions. The edition is still
// needed, because the city lists differ.
CellType propertyCellType(int currentRow, shell::Edition edition) {
    switch (currentRow) {
        case 1:
            return CellType::list(propertyTypes());
        case -2:
            return CellType::text(60);  // the earlier edition's address
        case -3:
        case 6:
            return CellType::list(cityList(edition));
        case 7:
            return CellType::list(stateList());
        case 8:
            return CellType::list({"INDIA"});
        case 9:
            return CellType::patterned("999999");
        case 11:
        case 21:
            return CellType::button("Details");
        case 17:
            return CellType::list(tenureList());
        case 18:
        case 22:
            return CellType::number(2, NumberMin, 9999999999.0);
        // The one number row whose lower limit goes below NumberMin.
        case 23:
            return CellType::number(2, -9999999999.0, NumberMax);
        case 24:
            return CellType::number(2, NumberMin, 9999999999999.0);
        case 27:
            return CellType::number(2, NumberMin, 9999999999.0);
        // A text cell, so no numeric limits are set here, although the field maps give DebtOwed
        // the kind Amount.
        case 28:
            return CellType::amountText(60);  // the debt, as typed
        case 32:
            return CellType::date(dateOf(1990, 1, 1), dateOf(2100, 12, 31));
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 19:
        case 20:
        case 25:
        case 26:
        case 29:
            return CellType::number(2, NumberMin, NumberMax);
        // Plain text is left for rows 2 to 5, 10, 30 and 31. The earlier edition does not get
        // here, as its rows have cases of their own above.
        default:
            return CellType::text(60);
    }
}

}  // namespace

const AssetLayout& layoutFor(shell::Edition edition) {
    // Both layouts are made on the first call, whichever edition is asked for, and last until the
    // program ends, so callers may keep the reference.
    static const AssetLayout current = makeLayout(shell::Edition::Current);
    static const AssetLayout legacy = makeLayout(shell::Edition::Legacy);
    return edition == shell::Edition::Current ? current : legacy;
}

const std::vector<std::string>& cityList(shell::Edition edition) {
    // The order carries meaning: specifiedAreaFactor works from the position in this list, with
    // entries 0 to 3 and 4 to 29 as its first two groups. A new city has to go into the right
    // group, and the limits there have to move with it.
    static const std::vector<std::string> current{
        "Mumbai",     "Kolkata",   "Delhi",   "Chennai",  "Agra",      "Ahmedabad", "Allahabad",
        "Amritsar",   "Bangaluru", "Bhopal",  "Cochin",   "Hyderabad", "Indore",    "Jabalpur",
        "Jamshedpur", "Kanpur",    "Lucknow", "Ludhiana", "Madurai",   "Nagpur",    "Patna",
        "Pune",       "Salem",     "Solapur", "Srinagar", "Surat",     "Trichy",    "Trivendram",
        "Vadodara",   "Varanasi",  "Raipur",  "Other"};
    static const std::vector<std::string> legacy = [] {
        std::vector<std::string> v = current;
        // "Raipur" has to stay in the current list: were it not found, erase would be given end(),
        // which is undefined.
        v.erase(std::find(v.begin(), v.end(), "Raipur"));
        return v;
    }();
    return edition == shell::Edition::Current ? current : legacy;
}

const std::vector<std::string>& stateList() {
    static const std::vector<std::string> v{"Andhra Pradesh",
                                            "Andmaan And Nicobar Island",
                                            "Arunachal Pradesh",
                                            "Assam",
                                            "Bihar",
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
    return v;
}

// The position in this list is the index tenureFactor takes, so the two have to keep the same
// order.
const std::vector<std::string>& tenureList() {
    static const std::vector<std::string> v{
        "Free hold land = (NMR X 12.5)",
        "Lease hold Land & Unexpired Lease period is 50 Yrs. or more = (NMR X 10)",
        "Lease hold Land & Unexpired Lease period is less than 50 Yrs.= (NMR X 8)"};
    return v;
}

// An index outside 0 to 2, such as -1, gives 0, and so does a product made with it. For a net
// maintainable rent of 100,000, factor 12.5 makes 1,250,000 and factor 8 makes 800,000.
double tenureFactor(int index) {
    switch (index) {
        case 0:
            return 12.5;
        case 1:
            return 10;
        case 2:
            return 8;
        default:
            return 0;
    }
}

double specifiedAreaFactor(std::string_view city) {
    const auto& cities = cityList(shell::Edition::Current);
    // A name that is not listed gives end(), hence index 32, and falls through to the last return.
    // The match is exact, so "mumbai" counts as not listed.
    const auto at = std::find(cities.begin(), cities.end(), city);
    const auto index = at - cities.begin();
    // Mumbai, Kolkata, Delhi and Chennai stand at 0 to 3; Agra, at 4, is the first to get 0.65.
    if (index < 4) return 0.60;
    if (index < 30) return 0.65;  // up to "Varanasi"
    return 0.70;                  // "Raipur", "Other", typed names and no city
}

// A bound belongs to the step below it: 5 gives 0, 10 gives 0.2, 15 gives 0.3 and 15.01 gives 0.4.
// A negative percentage gives 0; NaN fails the three tests and gives 0.4.
double premiumRateFor(double percentage) {
    if (percentage <= 5) return 0;
    if (percentage <= 10) return 0.2;
    if (percentage <= 15) return 0.3;
    return 0.4;
}

void designPropertyColumn(ui::Grid& grid, int col, const AssetLayout& layout) {
    for (int row = 1; row <= layout.house.count; ++row) {
        const int current = currentRowOf(row, layout.edition);
        grid.setCellType(col, row, propertyCellType(current, layout.edition));
        // Unlocking and whitening first means the switch has to name only the exceptions, and a
        // column designed a second time keeps no lock or colour from before.
        grid.setLocked(col, row, false);
        grid.setBackColor(col, row, White);
        switch (current) {
            case 11:
                grid.setBackColor(col, row, ButtonTint);
                break;
            case 13:
            case 15:
            case 16:
            case 20:
            case 23:
            case 25:
            case 26:
                shaded(grid, col, row, true);
                break;
            // Grey like the group above but left open to typing; unlike those rows, these have
            // fields in the property maps.
            case 17:
            case 27:
            case 29:
                shaded(grid, col, row, false);
                break;
            default:
                break;
        }
    }
}

void designHouseGrid(ui::Grid& grid, const AssetLayout& layout) {
    grid.setMaxRows(layout.house.count);
    grid.setColumnHeader(1, "Property Details");
    const auto& all = currentHouseLabels();
    for (int row = 1; row <= layout.house.count; ++row) {
        const int current = currentRowOf(row, layout.edition);
        // The negative numbers have to be caught before the lookup: cast to size_t, -2 would
        // become a huge index.
        if (current == -2)
            label(grid, row, "Address");
        else if (current == -3)
            label(grid, row, "City");
        else
            label(grid, row, all[static_cast<std::size_t>(current) - 1]);
        if (const std::string_view note = houseNote(current); !note.empty())
            grid.setCellNote(1, row, std::string(note));
        // The headings of the valuation's steps stand out.
        for (const int heading : {13, 16, 23, 27, 29})
            if (current == heading) grid.setCellBold(1, row, true);
    }
    grid.setColumnWidth(1, 40);
    // The column count is read here, not set, so the caller has to give the grid its columns
    // first. Column 1 holds the labels and property n sits in column n + 1, so column 2 is headed
    // "1".
    for (int col = 2; col <= grid.maxCols(); ++col) {
        designPropertyColumn(grid, col, layout);
        grid.setColumnHeader(col, std::to_string(col - 1));
        grid.setColumnWidth(col, 14);
    }
}

void designUrbanLandGrid(ui::Grid& grid, const AssetLayout& layout) {
    grid.setMaxCols(layout.urbanColumns);
    grid.setRowHeader(0, "Sr. No.");
    const CellType whole = CellType::number(0, 0, 999999999999.0);
    if (layout.edition == shell::Edition::Current) {
        // Entry i becomes column i + 1. The sixteen entries have to fill layout.urbanColumns, and
        // valuation, debts and net amount have to stay at 11, 12 and 13 for the formula and the
        // field map.
        const std::vector<std::pair<std::string, CellType>> columns{
            {"Urban Land (Description)", CellType::text(50)},
            {"Flat / Door / Block", CellType::text(50)},
            {"Name of Premises", CellType::text(60)},
            {"Road / Street / Post Office", CellType::text(60)},
            {"Area / Locality", CellType::text(60)},
            {"Town / City / District", CellType::list(cityList(shell::Edition::Legacy))},
            {"State", CellType::list(stateList())},
            {"Country", CellType::list({"INDIA"})},
            {"Pin Code", CellType::patterned("999999")},
            {"Survey / Plot No.", CellType::text(60)},
            {"Valuation (Rs.)", whole},
            {"Debts owed", whole},
            {"Net Amount", whole},
            {"Name of Registered Valuer", CellType::text(60)},
            {"Registration No. of Valuer", CellType::text(60)},
            {"Date of Report by Valuer", CellType::date(dateOf(1900, 1, 1), dateOf(2100, 12, 31))}};
        for (std::size_t i = 0; i < columns.size(); ++i) {
            grid.setColumnHeader(static_cast<int>(i) + 1, columns[i].first);
            grid.setColumnType(static_cast<int>(i) + 1, columns[i].second);
        }
        // K and L are columns 11 and 12, and # stands for the row: a valuation of 500,000 and
        // debts of 120,000 in row 2 give K2-L2 = 380,000.
        grid.setColumnFormula(13, "K#-L#");
    } else {
        const std::vector<std::pair<std::string, CellType>> columns{
            {"Urban Land (Description)", CellType::text(50)},
            {"Situated at", CellType::text(50)},
            {"Valuation (Rs.)", whole},
            {"Debts owed", whole},
            {"Net Amount", whole}};
        for (std::size_t i = 0; i < columns.size(); ++i) {
            grid.setColumnHeader(static_cast<int>(i) + 1, columns[i].first);
            grid.setColumnType(static_cast<int>(i) + 1, columns[i].second);
        }
        // The same difference, from columns 3 and 4, since a single address column comes before
        // them.
        grid.setColumnFormula(5, "C#-D#");
    }
    // The net amount is worked out, so it is closed to typing. urbanNet has to name the column
    // that was given the formula, 13 or 5.
    grid.setColumnLocked(layout.urbanNet, true);
    grid.setColumnBackColor(layout.urbanNet, Grey);
}

void designMovableGrid(ui::Grid& grid, const AssetLayout& layout) {
    // The total line is the last row, so this number has to equal the count of labels below: four
    // in the current edition, five in the earlier one, which has a jewellery line as well.
    const int total = layout.movableTotal();
    grid.setMaxCols(4);
    grid.setMaxRows(total);
    grid.setColumnHeader(1, "Property Detail");
    grid.setColumnHeader(2, "Amount");
    grid.setColumnHeader(3, "Debts Owed in Relation to the Asset");
    grid.setColumnHeader(4, "Net Amount");
    if (layout.edition == shell::Edition::Current)
        labels(grid, {"Motor Cars", "Yachts, AirCrafts and Boats etc.", "Cash-in-Hand",
                      "Total Value of Movable Property"});
    else
        labels(grid,
               {"Motor Cars", "Jwellary, Utensil, Silver etc.", "Yachts, AirCrafts and Boats etc.",
                "Cash-in-Hand", "Total Value of Movable Property"});
    const CellType item = CellType::number(0, -9999999999.0, 99999999999.0);
    for (int col = 2; col <= 4; ++col) {
        grid.setColumnType(col, item);
        // Comes after the column's type, as an exception to it for the total row.
        grid.setCellType(col, total, CellType::number(0, -99999999.0, 99999999999.0));
        grid.setBackColor(col, total, Grey);
        const std::string letter = ui::columnLetters(col);
        // With total 4, column 2 gets SUM(B1:B3). The range ends one row above the total, so the
        // sum does not include itself.
        grid.setCellFormula(col, total,
                            "SUM(" + letter + "1:" + letter + std::to_string(total - 1) + ")");
    }
    // The net column is closed to typing, yet only its total gets a formula here: the net amounts
    // of the item rows have to be written by the code that uses the grid.
    grid.setColumnLocked(4, true);
    grid.setColumnBackColor(4, Grey);
    grid.setLocked(2, total, true);
}

void designFirmGrid(ui::Grid& grid, const AssetLayout& layout) {
    grid.setMaxCols(layout.firmColumns);
    grid.setRowHeader(0, "Sr. No.");
    const CellType whole = CellType::number(0, 0, 99999999.0);
    std::vector<std::pair<std::string, CellType>> columns;
    // Five leading columns here and three in the other branch, so the amounts appended afterwards
    // land on columns 6 to 8 or 4 to 6.
    if (layout.edition == shell::Edition::Current) {
        columns = {{"Name(s) of Firm / AOP", CellType::text(60)},
                   {"Firm / AOP Address", CellType::text(60)},
                   {"PAN of Firm/AOP", CellType::patterned("UUUUU9999U")},
                   {"Name of other partners / members", CellType::text(60)},
                   {"Assessees Profit Sharing Ratio", CellType::number(1, 0, 100)}};
    } else {
        columns = {{"Name(s) & Address(s) of Firm / AOP", CellType::text(60)},
                   {"Name of other partners / members", CellType::text(60)},
                   {"Assessees Profit Sharing Ratio", CellType::number(2, 0, 9999.99)}};
    }
    // These three have to stay last and in this order, because layout.firmValue, firmDebt and
    // firmNet point at them by number.
    columns.emplace_back(
        "Value of the Assessee's Interest in the Assets of Firm / AOP as per Schedule-III", whole);
    columns.emplace_back("Debts owed in relation to such Interest", whole);
    columns.emplace_back("Net Amount  [ (d) - (e) ]", whole);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        grid.setColumnHeader(static_cast<int>(i) + 1, columns[i].first);
        grid.setColumnType(static_cast<int>(i) + 1, columns[i].second);
    }
    // Gives F# in the current edition and D# in the earlier one; the debt is the next letter, G#
    // or E#.
    const std::string value = ui::columnLetters(layout.firmValue) + "#";
    const std::string debt = ui::columnLetters(layout.firmDebt) + "#";
    // The current edition subtracts plainly. The earlier one stops at zero: an interest of 50,000
    // with a debt of 80,000 is worked out as 0, not -30,000.
    if (layout.edition == shell::Edition::Current)
        grid.setColumnFormula(layout.firmNet, value + "-" + debt);
    else
        grid.setColumnFormula(layout.firmNet,
                              "IF(" + value + "-" + debt + "<0,0," + value + "-" + debt + ")");
    grid.setColumnLocked(layout.firmNet, true);
    grid.setColumnBackColor(layout.firmNet, NetTint);
}

void designJewelleryGrid(ui::Grid& grid) {
    // Laid out the other way round from the firm and urban land grids: the details run down twelve
    // rows, and an item of jewellery is a column, the first being column 2.
    grid.setMaxRows(12);
    grid.setMaxCols(2);
    labels(grid, {"Description of item", "Unit", "Gross Weight", "Net Weight of Precious Metal",
                  "Description and Weight of Precious or Semi\n-Precious Stones",
                  "Value of each precious or semi\n precious stone total value of all such stones",
                  "Total value of jewellery as per Schedule III",
                  "Debt owed in relation to the jewellery", "Net amount (6\n-7)",
                  "Name of Registered Valuer", "Registration Number of Valuer",
                  "Date of Report by Valuer"});
    grid.setColumnWidth(1, 40);
    const CellType weight = CellType::number(2, 0, 99999999.99);
    const CellType value = CellType::number(2, -9999999999999.99, 9999999999999.99);
    // The kind of entry changes from row to row, so types are set cell by cell, not for the whole
    // column.
    grid.setCellType(2, 1, CellType::text(1000));
    grid.setCellType(
        2, 2,
        CellType::list({"Milligrams", "Grams", "Pound", "Kilograms", "Quintal", "Ton", "Carat"}));
    grid.setCellType(2, 3, weight);
    grid.setCellType(2, 4, weight);
    grid.setCellType(2, 5, CellType::button("Details"));
    grid.setCellType(2, 6, value);
    grid.setCellType(2, 7, value);
    grid.setCellType(2, 8, value);
    grid.setCellType(2, 9, value);
    // The net amount is greyed like a result, but gets no lock and no formula here.
    shaded(grid, 2, 9, false);
    grid.setCellType(2, 10, CellType::text(200));
    grid.setCellType(2, 11, CellType::text(100));
    grid.setCellType(2, 12, CellType::date(dateOf(1990, 1, 1), dateOf(2100, 12, 31)));
    grid.setColumnHeader(2, "Jewellary 1");
    grid.setColumnWidth(2, 14);
}

void designStonesGrid(ui::Grid& grid) {
    // Ten open lines, with no label column, lock, formula or total row.
    grid.setMaxCols(3);
    grid.setMaxRows(10);
    grid.setColumnHeader(1, "Description of precious or semi-precious stones");
    grid.setColumnHeader(2, "Weight of precious or semi-precious stones");
    grid.setColumnHeader(3, "Value of precious or semi-precious stone");
    grid.setColumnType(1, CellType::text(600));
    grid.setColumnType(2, CellType::text(60));
    grid.setColumnType(3, CellType::number(0, -9999999999999.0, 9999999999999.0));
}

void designAnnualRentGrid(ui::Grid& grid) {
    grid.setMaxCols(2);
    grid.setMaxRows(8);
    grid.setColumnHeader(1, "Details of Annual Rent");
    grid.setColumnHeader(2, "Amount");
    labels(grid,
           {"Annual Rent Recierved or Recievable", "Amount of Taxes borne by  the tenant if any",
            "", "Deposit accepted if any", "Deposit held for number of months",
            "Amount @ 15% p.a. of deposit", "Premium recieved in case of Lease of Property  ",
            "Any benefit or perquisite derives from tenant to owner  "});
    // labels() has just made this cell a locked grey label, so the tick box has to come after it,
    // and the lock and colour have to be undone. The empty third text keeps the later labels on
    // rows 4 to 8.
    CellType tick = CellType::checkBox();
    tick.caption = "Repairs borne by the tenant";
    grid.setCellType(1, 3, tick);
    grid.setLocked(1, 3, false);
    grid.setBackColor(1, 3, White);
    grid.setCellNote(
        1, 3, "Where repairs are borne by the tenant, 1/9th of the actual rent shall be added.");
    grid.setCellNote(1, 4,
                     "Where any deposit is accepted (not being advance payment towords rent for a "
                     "period of 3 months or less), actual rent shall be increase 15%  p.a. of "
                     "deposit outstanding for the number of months");
    grid.setCellNote(1, 8, "if any benefit or perquisite derived as consideration");
    // Set for the column before row 5 gets its list of months, which is the exception.
    grid.setColumnType(2, CellType::number(2, NumberMin, 9999999999.0));
    std::vector<std::string> months;
    for (int m = 1; m <= 12; ++m) months.push_back(std::to_string(m));
    grid.setCellType(2, 5, CellType::list(months));
    // Locked and without a formula, so the 15% on the deposit has to be written here by code.
    shaded(grid, 2, 6, true);
}

void designUnbuiltAreaGrid(ui::Grid& grid) {
    grid.setMaxCols(2);
    grid.setMaxRows(8);
    grid.setColumnHeader(1, "Plot Area Details");
    grid.setColumnHeader(2, "Area");
    labels(grid, {"Aggregate Area of plot ", "Builtup Area of plot  ", "Unbuilt Area of plot",
                  "Specified Area of Property", "Excess of Unbuilt Area over Specified Area ",
                  "Percentage of Excess of Unbuilt Area with Aggregrate Area",
                  "Enter Calculated % of Excess of unbuilt area with Aggregrate",
                  "Premium to be added @"});
    grid.setColumnType(2, CellType::number(2, NumberMin, 9999999999.0));
    grid.setCellType(2, 8, CellType::percent(2, NumberMin, 9999999999.0));
    // Leaves rows 1, 2 and 7 open for typing. Rows 4 and 8 are locked but get no formula below, so
    // code has to write the specified area and the premium.
    for (int row : {3, 4, 5, 6, 8}) shaded(grid, 2, row, true);
    // The worked figures show 0 before any area is typed.
    grid.setCellFormula(2, 3, "B1-B2", ui::Grid::EmptyInputs::ShowZero);
    // An unbuilt area within the specified one counts as no excess: a plot of 1,000 with 800 built
    // leaves 200, and 200 - 650 becomes 0.
    grid.setCellFormula(2, 5, "IF(B3-B4>0,B3-B4,0)", ui::Grid::EmptyInputs::ShowZero);
    // The test avoids dividing by zero while no plot area is typed. For a plot of 1,000 with 200
    // built and 650 specified, row 3 gives 800, row 5 gives 150 and this row 15.
    grid.setCellFormula(2, 6, "IF(B1=0,0,B5/B1*100)", ui::Grid::EmptyInputs::ShowZero);
}

void designUnearnedIncreaseGrid(ui::Grid& grid) {
    grid.setMaxCols(2);
    grid.setMaxRows(9);
    grid.setColumnHeader(1, "Details of Property built on Leasehold land");
    grid.setColumnHeader(2, "Amount");
    labels(grid, {"Tenure of Lease (in years)", "Rate of Annual Interest", "Annual Lease Rent",
                  "Valuation of Leasehold land", "No. of expired Lease years", "Present NMR",
                  "Capitalised Value of present NMR", "Unearned Increase",
                  "Amount Payable to The Government"});
    grid.setColumnType(2, CellType::number(2, -99999999.99, 99999999.99));
    // A lease of 90 years at a rate of 10 and a rent of 5,000 gives 90 / 10 * 5,000 = 45,000. The
    // rate divides here and in row 7, so both need it to be other than zero.
    grid.setCellFormula(2, 4, "(B1/B2)*B3");
    // Counts only the years still to run: with 30 of the 90 expired and a present NMR of 12,000,
    // (90 - 30) / 10 * 12,000 = 72,000.
    grid.setCellFormula(2, 7, "((B1-B5)/B2)*B6");
    // In the same example 72,000 - 45,000 = 27,000. The result is negative when the valuation in
    // row 4 is the larger.
    grid.setCellFormula(2, 8, "B7-B4");
    // This row has no formula: it starts at 0 and keeps that until another value is put in.
    grid.setNumber(2, 9, 0);
    // Only the colour marks these as results; none of the four is locked here.
    for (int row : {4, 7, 8, 9}) grid.setBackColor(2, row, NetTint);
}

}  // namespace levora::assets
