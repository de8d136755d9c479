#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/App.h"

namespace levora::ui {
class Grid;
}
namespace levora::db {
class Value;
}

namespace levora::assets {

// Colours as the grids store them (0xBBGGRR).
inline constexpr long Grey = 0xE0E0E0;  // RGB(224,224,224)
inline constexpr long White = 0xFFFFFF;
inline constexpr long ButtonTint = 0xC7CDD3;  // RGB(211,205,199)
inline constexpr long NetTint = 0xCECECE;     // RGB(206,206,206)

// How one stored column of a grid line or item column is kept.
enum class FieldKind {
    Text,            // the cell's text
    Amount,          // the cell's value read as an amount
    RentCaption,     // a button caption read as an amount ("Details" reads 0)
    PremiumCaption,  // a button caption kept as text
};

struct FieldMap {
    std::string_view column;  // column of the table
    int cell;                 // grid row (house, jewellery) or grid column (row grids)
    FieldKind kind;
};

// The text a cell of a property column, or of a grid line, shows for a stored
// value of its kind.
std::string propertyCellText(FieldKind kind, const db::Value& v);
std::string lineCellText(FieldKind kind, const db::Value& v);
// The same cells' texts read as amounts, without writing them.
double propertyCellAmount(FieldKind kind, const db::Value& v);
double lineCellAmount(FieldKind kind, const db::Value& v);

// Where the house grid keeps each figure of the valuation. The earlier edition
// has seven rows fewer above the valuation (one address row, no valuer rows).
struct HouseRows {
    int count;
    int city;
    int annualRent;
    int annualValue;
    int grossRent;
    int taxes;
    int fifteenPercent;
    int netRent;
    int tenure;
    int capitalised;
    int cost;
    int capitalisedRent;
    int premiumRate;
    int premiumAmount;
    int valuation;
    int unearned;
    int half;
    int deduction;
    int netValuation;
    int debt;
    int netValue;
    std::vector<int> triggers;  // rows whose change values the column
};

// Everything in which the two editions' asset computation form differs.
struct AssetLayout {
    shell::Edition edition;
    bool jewellery;  // the fifth tab, its grid and the stones
    int tabCount;
    HouseRows house;
    bool wholeNumberValuation;
    int urbanColumns;
    int urbanValuation;
    int urbanDebts;
    int urbanNet;
    int movableItems;  // item rows; the total row follows them
    int firmColumns;
    int firmValue;
    int firmDebt;
    int firmNet;
    bool firmJoinsEqualNames;
    int deemedAmountColumn;  // where OK writes in the deemed-assets grid
    std::vector<FieldMap> propertyFields;
    std::vector<FieldMap> urbanFields;
    std::vector<FieldMap> firmFields;

    int movableTotal() const { return movableItems + 1; }
};

const AssetLayout& layoutFor(shell::Edition edition);

// The entries of the house grid's lists.
const std::vector<std::string>& cityList(shell::Edition edition);
const std::vector<std::string>& stateList();
const std::vector<std::string>& tenureList();
// The capitalisation factor of a tenure list index, 0 when no tenure is chosen.
double tenureFactor(int index);

// The share of the plot that may stay unbuilt in a city.
double specifiedAreaFactor(std::string_view city);
// The premium rate for a percentage of excess unbuilt area. Above 20 % the top
// rate still applies.
double premiumRateFor(double percentage);

// The grids as designed. Each takes a grid of its design size.
void designHouseGrid(ui::Grid& grid, const AssetLayout& layout);
// Sets the cell types, looks and formulas of one property column.
void designPropertyColumn(ui::Grid& grid, int col, const AssetLayout& layout);
void designUrbanLandGrid(ui::Grid& grid, const AssetLayout& layout);
void designMovableGrid(ui::Grid& grid, const AssetLayout& layout);
void designFirmGrid(ui::Grid& grid, const AssetLayout& layout);
void designJewelleryGrid(ui::Grid& grid);
void designStonesGrid(ui::Grid& grid);
void designAnnualRentGrid(ui::Grid& grid);
void designUnbuiltAreaGrid(ui::Grid& grid);
void designUnearnedIncreaseGrid(ui::Grid& grid);

}  // namespace levora::assets
