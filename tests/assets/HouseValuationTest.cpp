/*
 * Checks how the asset computation form values house property, by typing into its grids and
 * reading the cells and boxes that follow. A property is a column of the house grid, starting at
 * column 2, so property n is in column n + 1. Two workings, for the annual rent and for the
 * unbuilt area, open from buttons in that column; their OK stores the figures and puts the result
 * on the button as its caption, from where the valuation reads it. The number of properties
 * decides which columns are shown and summed, and the column menu changes the number and the
 * columns together. Most tests use the current edition; those that cover the earlier one adjust
 * the row numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/basic/Conversions.h"
#include "tests/assets/AssetFormFixture.h"

namespace levora::assets::test {
namespace {

using shell::Edition;

struct ValuationCase {
    std::string name;
    Edition edition;
    std::string premiumCaption;                      // row of the premium button, "" leaves it
    // A list of pairs and not a map, because the cells are worked out again after each entry and
    // the order typed is part of the case.
    std::vector<std::pair<int, std::string>> typed;  // rows of column 2, in order
    // Going by the cases, index 0 is freehold and index 1 leasehold. The choice sets the factor
    // the net rent is multiplied by: 12.5, 10 or, for index 2, 8.
    int tenure;                                      // list index picked, -1 none
    std::map<int, std::string> expected;             // row -> value of column 2
};

// The earlier edition rounds on the way: 1001 less 15 per cent is 850.85, taken as 851, and 851 x
// 12.5 = 10637.5 becomes 10638. The current edition keeps 850.85 and 10635.625. A net rent below
// zero shows as 0 but is multiplied as it is: 10000 - 20000 - 1500 = -11500, and times 8 that
// gives -92000.
class HouseValuationTest : public ::testing::TestWithParam<ValuationCase> {};

// Rows of the current grid: 12 annual value, 14 taxes, 17 tenure, 19 cost,
// 21 premium, 24 unearned increase, 28 debt. The earlier edition's are 7 lower.
TEST_P(HouseValuationTest, ValuesTheColumnFromItsInputs) {
    const ValuationCase& c = GetParam();
    AssetFormFixture f(c.edition);
    frmImmovable& form = f.form();
    form.cboNumberOfProperty.setText("1");
    ui::Grid& g = form.sprImmovable;
    const HouseRows& h = form.layout().house;
    // The caption of the button is the premium rate. It is set first, so that the calculations
    // started by the typing below find it.
    if (!c.premiumCaption.empty()) g.setText(2, h.premiumRate, c.premiumCaption);
    for (const auto& [row, text] : c.typed) type(g, 2, row, text);
    // Picked last, so the pick has to bring the column up to date from what is already typed. In
    // the freehold case it must also clear an unearned increase entered before it.
    if (c.tenure >= 0) {
        ASSERT_TRUE(g.userPick(2, h.tenure, c.tenure));
    }
    // With one property shown, the form's net amount is that column's net value, or 0 where the
    // cell is blank.
    for (const auto& [row, value] : c.expected) EXPECT_EQ(g.value(2, row), value) << "row " << row;
    EXPECT_EQ(form.txtImmovableNetAmount.text(),
              g.value(2, h.netValue).empty() ? "0" : g.value(2, h.netValue));
}

// The first case in steps: annual value 50000, less taxes 5000 and 15 per cent (7500), leaves
// 37500; times 10 is 375000, which beats the cost of 300000. A premium of 20 per cent adds 75000,
// making 450000. The deduction is the smaller of the unearned increase, 100000, and half the
// value, 225000, so 350000 remains. A debt of 400000 exceeds that, and the net value stops at 0.
// Without a tenure the multiplied value stays blank and the rest still works out.
INSTANTIATE_TEST_SUITE_P(
    Cases, HouseValuationTest,
    ::testing::Values(
        ValuationCase{"LeaseHoldWithPremiumAndUnearnedIncrease",
                      Edition::Current,
                      "20",
                      {{12, "50000"}, {14, "5000"}, {19, "300000"}, {24, "100000"}, {28, "400000"}},
                      1,
                      {{13, "50000"},
                       {15, "7500"},
                       {16, "37500"},
                       {18, "375000"},
                       {20, "375000"},
                       {22, "75000"},
                       {23, "450000"},
                       {25, "225000"},
                       {26, "100000"},
                       {27, "350000"},
                       {29, "0"}}},
        ValuationCase{
            "TaxesAboveTheRentCapitaliseANegativeRent",
            Edition::Current,
            "",
            {{12, "10000"}, {14, "20000"}, {19, "50000"}},
            2,
            {{16, "0"}, {18, "-92000"}, {20, "50000"}, {23, "50000"}, {26, "0"}, {29, "50000"}}},
        ValuationCase{"NoTenureLeavesTheCapitalisedValueAlone",
                      Edition::Current,
                      "",
                      {{12, ""}},
                      -1,
                      {{13, "0"}, {16, "0"}, {18, ""}, {20, "0"}, {23, "0"}, {29, "0"}}},
        ValuationCase{"UnearnedIncreaseEqualToHalfDeductsTheHalf",
                      Edition::Current,
                      "",
                      {{19, "200000"}, {24, "100000"}},
                      1,
                      {{25, "100000"}, {26, "100000"}, {27, "100000"}}},
        ValuationCase{"DebtWithLakhGroupingReadsAsItShows",
                      Edition::Current,
                      "",
                      {{19, "200000"}, {28, "1,00,000"}},
                      1,
                      {{27, "200000"}, {28, "1,00,000"}, {29, "100000"}}},
        ValuationCase{"FreeHoldNeverDeductsAStaleUnearnedIncrease",
                      Edition::Current,
                      "",
                      {{19, "400000"}, {24, "50000"}},
                      0,
                      {{24, "0"}, {25, "0"}, {26, "0"}, {27, "400000"}, {29, "400000"}}},
        ValuationCase{"EarlierEditionValuesInWholeNumbers",
                      Edition::Legacy,
                      "",
                      {{5, "1001"}},
                      0,
                      {{6, "1001"},
                       {8, "150.15"},
                       {9, "851"},
                       {11, "10637.5"},
                       {13, "10638"},
                       {16, "10638"},
                       {20, "10638"},
                       {22, "10638"}}},
        ValuationCase{"CurrentEditionKeepsTheFractions",
                      Edition::Current,
                      "",
                      {{12, "1001"}},
                      0,
                      {{16, "850.85"}, {18, "10635.625"}, {23, "10635.625"}}},
        ValuationCase{"EarlierEditionRowsAreSevenLower",
                      Edition::Legacy,
                      "20",
                      {{5, "50000"}, {7, "5000"}, {12, "300000"}, {17, "100000"}, {21, "400000"}},
                      1,
                      {{16, "450000"}, {20, "350000"}, {22, "0"}}}),
    [](const auto& info) { return info.param.name; });

TEST(HouseValuation, SwitchingToFreeHoldLocksAndZeroesTheUnearnedIncrease) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    form.cboNumberOfProperty.setText("1");
    ui::Grid& g = form.sprImmovable;
    type(g, 2, 19, "400000");
    ASSERT_TRUE(g.userPick(2, 17, 1));
    type(g, 2, 24, "50000");
    // The increase of 50000 is below half of 400000, so it is deducted in full.
    EXPECT_EQ(g.value(2, 26), "50000");
    EXPECT_FALSE(g.locked(2, 24));
    // Going back to freehold must do more than lock the cell: the amount typed there no longer
    // counts, and the value returns to the full 400000.
    ASSERT_TRUE(g.userPick(2, 17, 0));
    EXPECT_TRUE(g.locked(2, 24));
    EXPECT_EQ(g.backColor(2, 24), Grey);
    EXPECT_EQ(g.value(2, 26), "0");
    EXPECT_EQ(g.value(2, 27), "400000");
    // Leaving freehold opens the cell again, for index 2 as well as for leasehold.
    ASSERT_TRUE(g.userPick(2, 17, 2));
    EXPECT_FALSE(g.locked(2, 24));
    EXPECT_EQ(g.backColor(2, 24), White);
}

TEST(HouseValuation, NetAmountSumsTheShownPropertiesIntoTheStrip) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    form.cboNumberOfProperty.setText("3");
    ui::Grid& g = form.sprImmovable;
    for (int col : {2, 3, 4}) ASSERT_TRUE(g.userPick(col, 17, 1));
    type(g, 2, 19, "100000");
    type(g, 3, 19, "250000");
    type(g, 4, 19, "1000");
    // 100000 + 250000 + 1000. The strip's property figure and its overall total agree because no
    // other kind of asset has been entered.
    EXPECT_EQ(form.txtImmovableNetAmount.text(), "351000");
    EXPECT_EQ(form.txtNetImmovableProperty.text(), "351000");
    EXPECT_EQ(form.txtTotalNetAmount.text(), "351000");
    // A property the count no longer shows is neither stored nor counted.
    form.cboNumberOfProperty.setText("2");
    EXPECT_EQ(form.txtImmovableNetAmount.text(), "350000");
    // Rows outside the valuation recompute the net amount only.
    type(g, 2, 31, "REG-1");
    EXPECT_EQ(form.txtImmovableNetAmount.text(), "350000");
}

TEST(HouseValuation, OtherCityOpensTheCellToTyping) {
    AssetFormFixture f(Edition::Current);
    ui::Grid& g = f.form().sprImmovable;
    // Until "Other" is picked the city can be chosen from the list but not typed. Picking a listed
    // city afterwards closes the cell to typing again.
    EXPECT_FALSE(g.userEdit(2, 6, "Gwalior"));
    ASSERT_TRUE(g.userPick(2, 6, 31));  // "Other"
    EXPECT_TRUE(g.userEdit(2, 6, "Gwalior"));
    ASSERT_TRUE(g.userPick(2, 6, 0));
    EXPECT_FALSE(g.userEdit(2, 6, "Gwalior"));
}

// ---- workings -------------------------------------------------------------------

struct RentCase {
    std::string name;
    std::vector<std::pair<int, std::string>> typed;
    // Whether the box in column 1 of row 3 is ticked, which is what adds the repairs.
    bool tick;
    std::string repairs;   // row 3
    std::string interest;  // row 6
    std::string total;
};

class AnnualRentTest : public ::testing::TestWithParam<RentCase> {};

TEST_P(AnnualRentTest, WorksOutTheAnnualRent) {
    const RentCase& c = GetParam();
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    form.cboNumberOfProperty.setText("1");
    form.sprImmovable.userClickButton(2, 11);
    ASSERT_TRUE(form.frAnnualRent.visible());
    ui::Grid& g = form.sprAnnualRent;
    // Ticked before the rent is typed, so the repairs must be worked out when the rent arrives and
    // not just at the moment of ticking.
    if (c.tick) g.userToggleCheck(1, 3);
    for (const auto& [row, text] : c.typed) type(g, 2, row, text);
    EXPECT_EQ(g.value(2, 3), c.repairs);
    EXPECT_EQ(g.value(2, 6), c.interest);
    EXPECT_EQ(form.txtTotalAnnualRent.text(), c.total);
}

// In the first case repairs are a ninth of 90000, so 10000, and interest is 15 per cent a year on
// 100000 for 6 months, so 7500. With 90000, 2000, 5000 and 1000 the total is 115500. Both figures
// are whole numbers, with halves going to the even one: 40 for one month gives 0.5 and becomes 0,
// while 120 gives 1.5 and becomes 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnnualRentTest,
    ::testing::Values(
        RentCase{"AllParts",
                 {{1, "90000"}, {2, "2000"}, {4, "100000"}, {5, "6"}, {7, "5000"}, {8, "1000"}},
                 true,
                 "10000",
                 "7500",
                 "115500"},
        RentCase{"RepairsRoundToWholeRupees", {{1, "100"}}, true, "11", "0", "111"},
        RentCase{"NoRepairsWithoutTheTick", {{1, "90000"}}, false, "0", "0", "90000"},
        RentCase{"HalfARupeeOfInterestRoundsToEven", {{4, "40"}, {5, "1"}}, false, "0", "0", "0"},
        RentCase{"OneAndAHalfRupeesRoundUpToEven", {{4, "120"}, {5, "1"}}, false, "0", "2", "2"},
        RentCase{"NoMonthsNoInterest", {{4, "100000"}}, false, "0", "0", "0"}),
    [](const auto& info) { return info.param.name; });

TEST(AnnualRent, OkMakesTheTotalTheAnnualRentOfThePropertyAndStoresIt) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    form.cboNumberOfProperty.setText("2");
    // Opened from column 3, so the box belongs to property 2. The form has to remember that until
    // OK.
    form.sprImmovable.userClickButton(3, 11);
    ui::Grid& g = form.sprAnnualRent;
    g.userToggleCheck(1, 3);
    for (const auto& [row, text] : std::vector<std::pair<int, std::string>>{
             {1, "90000"}, {2, "2000"}, {4, "100000"}, {5, "6"}, {7, "5000"}, {8, "1000"}})
        type(g, 2, row, text);
    // Moving about the house grid does not change the property the box is for.
    form.sprImmovable.setActiveCell(2, 1);
    form.cmdOKAnnualRent.click();
    EXPECT_FALSE(form.frAnnualRent.visible());
    // The total replaces the caption in the column the box was opened from; the other property's
    // button keeps its first caption.
    EXPECT_EQ(form.sprImmovable.text(3, 11), "115500");
    EXPECT_EQ(form.sprImmovable.text(2, 11), "Details");
    // No annual value by the local authority is entered, so the total becomes the annual value
    // used for this property.
    EXPECT_EQ(form.sprImmovable.value(3, 13), "115500");
    // PropertyNo is 2 for column 3, one less than the column. The tick is stored as 1.
    EXPECT_EQ(f.rows("SELECT AssetType, PropertyNo, RecievableRent, RepairByTenant, "
                     "AmtDepositedformonths FROM [Annual Rent]"),
              std::vector<std::string>{"0|2|90000|1|6"});

    // Another property's box starts empty; this one's figures come back.
    form.sprImmovable.userClickButton(2, 11);
    // Both properties share the one grid, so opening it for a property without stored figures has
    // to clear the figures and the tick of the last one.
    EXPECT_EQ(g.value(2, 1), "");
    EXPECT_EQ(g.value(1, 3), "0");
    EXPECT_EQ(form.txtTotalAnnualRent.text(), "0");
    form.cmdCancelAnnualRent.click();
    form.sprImmovable.userClickButton(3, 11);
    // Read back from the table, since the visit to the other property emptied the grid.
    EXPECT_EQ(form.txtTotalAnnualRent.text(), "115500");
    EXPECT_EQ(g.value(2, 5), "6");
}

TEST(AnnualRent, ARentBeyondTheWholeNumberRangeIsRefusedWithAMessage) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    form.sprImmovable.userClickButton(2, 11);
    // The message has to be announced before the typing that brings it up. The amount typed is
    // above the upper limit of 2147483647; the cell is left blank, so nothing of it reaches the
    // total.
    f.dialogs.expectBox(
        "The amount is too large. Please enter an amount from -2147483648 to 2147483647.",
        ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
    type(form.sprAnnualRent, 2, 1, "3000000000");
    EXPECT_EQ(form.sprAnnualRent.value(2, 1), "");
    EXPECT_EQ(form.txtTotalAnnualRent.text(), "0");
}

TEST(AnnualRent, AFailedSaveKeepsTheBoxOpenAndTheButtonAsItWas) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    form.sprImmovable.userClickButton(2, 11);
    type(form.sprAnnualRent, 2, 1, "5000");
    // The table is dropped after the box has opened, so that its reading succeeds and the save is
    // what fails.
    f.execute("DROP TABLE [Annual Rent]");
    form.cmdOKAnnualRent.click();
    EXPECT_EQ(f.dialogs.errorBoxes.size(), 1u);
    EXPECT_TRUE(form.frAnnualRent.visible());
    // The caption must not change before the save has succeeded, or the valuation would use a rent
    // that is not stored.
    EXPECT_EQ(form.sprImmovable.text(2, 11), "Details");
}

struct UnbuiltCase {
    std::string name;
    std::string city;  // picked from the list, or typed after "Other"
    std::string aggregate;
    std::string builtUp;
    std::string specified;
    std::string percentage;
    // The premium rate as the button shows it, a number without a per cent sign.
    std::string caption;
};

class UnbuiltAreaTest : public ::testing::TestWithParam<UnbuiltCase> {};

TEST_P(UnbuiltAreaTest, PicksThePremiumRateFromTheExcess) {
    const UnbuiltCase& c = GetParam();
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    ui::Grid& house = form.sprImmovable;
    const auto& cities = cityList(Edition::Current);
    const auto at = std::find(cities.begin(), cities.end(), c.city);
    // The place in the city list is also the index to pick. "Other" is in the list and takes this
    // branch; a city that is not listed needs "Other" picked first, because the cell refuses
    // typing until then.
    if (at != cities.end()) {
        ASSERT_TRUE(house.userPick(2, 6, static_cast<int>(at - cities.begin())));
    } else {
        ASSERT_TRUE(house.userPick(2, 6, 31));
        type(house, 2, 6, c.city);
    }
    // Leasehold with a cost of 100000 and no rent makes the value before the premium exactly
    // 100000, which the last check relies on.
    ASSERT_TRUE(house.userPick(2, 17, 1));
    type(house, 2, 19, "100000");
    house.userClickButton(2, 21);
    ui::Grid& g = form.sprUnbuiltArea;
    // The label names the city of the property. For "Other" it shows a wording that differs from
    // the list entry.
    EXPECT_EQ(g.text(1, 4), "Specified Area of Property In " +
                                std::string(c.city == "Other" ? "Other(City)" : c.city));
    type(g, 2, 1, c.aggregate);
    type(g, 2, 2, c.builtUp);
    EXPECT_EQ(g.value(2, 4), c.specified);
    EXPECT_EQ(g.value(2, 7), c.percentage);
    // The premium rate is held as a fraction and shown in per cent.
    EXPECT_EQ(g.text(2, 8), c.caption + ".00%");
    form.cmdUnbuiltAreaOk.click();
    EXPECT_EQ(house.text(2, 21), c.caption);
    // The premium reaches the valuation.
    const double premium = basic::val(c.caption) * 1000;
    // One per cent of 100000 is 1000, so a caption of 20 must give a premium of 20000.
    EXPECT_EQ(house.value(2, 22), basic::numberToText(premium));
}

// The specified area is 60 per cent of the plot in Mumbai, 65 in Pune and 70 in Raipur or a city
// not listed. The percentage is the unbuilt area beyond that, as a share of the plot: for Mumbai
// 1000 - 300 - 600 = 100, or 10 per cent. The cases hold the rates at 0 for 5, 20 for 10, 30 for
// exactly 15 and 40 from 20 up, where 40 per cent still gives 40. A plot of 0 must give 0 and not
// a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnbuiltAreaTest,
    ::testing::Values(UnbuiltCase{"Mumbai", "Mumbai", "1000", "300", "600", "10", "20"},
                      UnbuiltCase{"Pune", "Pune", "1000", "300", "650", "5", "0"},
                      UnbuiltCase{"Raipur", "Raipur", "1000", "300", "700", "0", "0"},
                      UnbuiltCase{"ExactlyFifteen", "Delhi", "1000", "250", "600", "15", "30"},
                      UnbuiltCase{"ExactlyTwenty", "Delhi", "1000", "200", "600", "20", "40"},
                      UnbuiltCase{"AboveTwentyKeepsTheTopRate", "Chennai", "1000", "0", "600", "40",
                                  "40"},
                      UnbuiltCase{"OtherCity", "Other", "1000", "300", "700", "0", "0"},
                      UnbuiltCase{"TypedCityName", "Gwalior", "1000", "100", "700", "20", "40"},
                      UnbuiltCase{"NoPlot", "Mumbai", "0", "0", "0", "0", "0"}),
    [](const auto& info) { return info.param.name; });

// Opened on a property with nothing typed, the worked figures show 0, as the
// totals of every working do, never a blank.
TEST(UnbuiltArea, TheWorkedFiguresShowZeroBeforeAnyAreaIsTyped) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    ASSERT_TRUE(form.sprImmovable.userPick(2, 6, 0));
    form.sprImmovable.userClickButton(2, 21);
    ASSERT_TRUE(form.frUnbuiltArea.visible());
    // The rows that depend on the two areas, read before either has a value.
    for (int row : {3, 5, 6}) EXPECT_EQ(form.sprUnbuiltArea.value(2, row), "0") << "row " << row;
}

TEST(UnbuiltArea, TypingTheCalculatedPercentageTakesTheWorkedOutOne) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    ASSERT_TRUE(form.sprImmovable.userPick(2, 6, 0));
    form.sprImmovable.userClickButton(2, 21);
    type(form.sprUnbuiltArea, 2, 1, "1000");
    type(form.sprUnbuiltArea, 2, 2, "300");
    // The cell accepts the typing, but the calculation that follows puts back (1000 - 300 - 600) /
    // 1000, or 10 per cent. The table must then hold 10 as well, not the 55.
    type(form.sprUnbuiltArea, 2, 7, "55");
    EXPECT_EQ(form.sprUnbuiltArea.value(2, 7), "10");
    form.cmdUnbuiltAreaOk.click();
    EXPECT_EQ(f.rows("SELECT PropertyNo, AggregateAreaOfPlot, BuiltUpAreaOfPlot, "
                     "CalculatedPercentage FROM [Unbuilt Area]"),
              std::vector<std::string>{"1|1000|300|10"});
}

// ---- counts ------------------------------------------------------------------------

TEST(PropertyCount, ShowsHidesAndAddsPropertyColumns) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    ui::Grid& g = form.sprImmovable;
    form.cboNumberOfProperty.pick(0);  // "1"
    form.cboNumberOfProperty.setText("5");
    // Five properties and the column of labels.
    EXPECT_EQ(g.maxCols(), 6);
    for (int c = 2; c <= 6; ++c) {
        EXPECT_FALSE(g.colHidden(c));
        EXPECT_EQ(g.columnHeader(c), std::to_string(c - 1));
    }
    // An added column has the cell types of the one before and no data.
    EXPECT_EQ(g.cellType(6, 11).kind, ui::CellKind::Button);
    EXPECT_EQ(g.text(6, 11), "Details");
    EXPECT_EQ(g.width(), 12615);
    // Column 5 is the fourth property. Lowering the number hides its column without emptying it,
    // so raising the number again brings the text back.
    type(g, 5, 3, "Sea View");
    form.cboNumberOfProperty.setText("2");
    for (int c = 4; c <= 6; ++c) EXPECT_TRUE(g.colHidden(c));
    form.cboNumberOfProperty.setText("5");
    EXPECT_FALSE(g.colHidden(5));
    EXPECT_EQ(g.value(5, 3), "Sea View");
}

struct CountCase {
    std::string typed;
    // The same type as the form's count, whose range ends at 32767.
    std::int16_t shown;
};

class CountTextTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountTextTest, ReadsTheCountAsARoundedAmount) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    // Starts from three columns, so that the typed text has columns to hide or to add to.
    form.cboNumberOfProperty.setText("3");
    form.cboNumberOfProperty.userEdit(GetParam().typed);
    EXPECT_EQ(form.ShownPropertyCount, GetParam().shown);
    // Column c holds property c - 1. A count of 0 therefore hides every column but the labels.
    for (int c = 2; c <= form.sprImmovable.maxCols(); ++c)
        EXPECT_EQ(form.sprImmovable.colHidden(c), c - 1 > GetParam().shown) << c;
}

// Halves go to the even number: 2.5 gives 2 and 3.5 gives 4. A text that is no number counts as 0
// and is not refused.
INSTANTIATE_TEST_SUITE_P(Cases, CountTextTest,
                         ::testing::Values(CountCase{"2.5", 2}, CountCase{"3.5", 4},
                                           CountCase{"abc", 0}, CountCase{"1", 1}));

TEST(PropertyCount, ACountOutsideTheRangeIsRefusedWithAMessage) {
    // One value on each side of the range. After the message the box, the count and the grid must
    // all be back at 2, because a mismatch would store the wrong columns.
    for (const std::string typed : {"40000", "-1"}) {
        AssetFormFixture f(Edition::Current);
        frmImmovable& form = f.form();
        form.cboNumberOfProperty.setText("2");
        f.dialogs.expectBox("The number of items must be a whole number from 0 to 32767.",
                            ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez",
                            ui::MsgResult::OK);
        form.cboNumberOfProperty.userEdit(typed);
        EXPECT_EQ(form.cboNumberOfProperty.text(), "2") << typed;
        EXPECT_EQ(form.ShownPropertyCount, 2) << typed;
        EXPECT_EQ(form.sprImmovable.maxCols(), 4) << typed;
    }
}

TEST(ColumnMenu, DeleteColumnMovesTheLaterPropertiesLeft) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    ui::Grid& g = form.sprImmovable;
    form.cboNumberOfProperty.setText("5");
    // Each text carries its property number, so a shifted column can be recognised after the
    // deletion.
    for (int c = 2; c <= 6; ++c) type(g, c, 3, "Premises " + std::to_string(c - 1));
    // The menu acts on the grid that has the focus, so this comes before the first menu click.
    form.focus(g);
    // Column 1 holds the labels and column 2 the first property. Neither can be deleted here, so
    // the grid keeps its six columns.
    for (int refused : {1, 2}) {
        g.setActiveCell(refused, 3);
        form.mnuDeleteColumn.click();
        EXPECT_EQ(g.maxCols(), 6);
    }
    // Column 4 is property 3. Its deletion lowers the number from 5 to 4, moves properties 4 and 5
    // one column left and numbers the headers afresh, while their texts still show the old
    // numbers.
    g.setActiveCell(4, 3);
    form.mnuDeleteColumn.click();
    EXPECT_EQ(form.cboNumberOfProperty.text(), "4");
    EXPECT_EQ(g.maxCols(), 5);
    EXPECT_EQ(g.value(4, 3), "Premises 4");
    EXPECT_EQ(g.value(5, 3), "Premises 5");
    for (int c = 2; c <= 5; ++c) EXPECT_EQ(g.columnHeader(c), std::to_string(c - 1));
    // With a column for every counted property Add Column does nothing.
    form.mnuAddColumn.click();
    EXPECT_EQ(g.maxCols(), 5);
}

TEST(ColumnMenu, JewelleryColumnsAreAddedAndDeleted) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    ui::Grid& g = form.sprJewellary;
    form.cboNumberOfJewellery.setText("2");
    type(g, 2, 1, "Necklace");
    type(g, 3, 1, "Ring");
    // Releasing the right button gives the grid the focus, which the menu needs to know that
    // jewellery is meant and not property.
    g.mouseUp(ui::mouse::Right);
    EXPECT_EQ(form.activeControl(), &g);
    g.setCol(3);
    // Adding raises the number as well, and the new column goes to the end, not beside the current
    // one.
    form.mnuAddColumn.click();
    EXPECT_EQ(form.cboNumberOfJewellery.text(), "3");
    EXPECT_EQ(g.maxCols(), 4);
    EXPECT_EQ(g.columnHeader(4), "Jewellary 3");
    // Unlike in the house grid, the first item can be deleted here. The ring moves into its place
    // and the headers start again at 1.
    g.setActiveCell(2, 1);
    form.mnuDeleteColumn.click();
    EXPECT_EQ(form.cboNumberOfJewellery.text(), "2");
    EXPECT_EQ(g.value(2, 1), "Ring");
    EXPECT_EQ(g.columnHeader(2), "Jewellary 1");
    EXPECT_EQ(g.columnHeader(3), "Jewellary 2");
}

// The label notes that tell the user what a row takes, and the bold headings;
// the earlier edition's house rows are 7 lower.
TEST(RowLabels, HouseAndAnnualRentRowsCarryTheirNotesAndBoldHeadings) {
    // The texts are compared letter for letter, with their spelling and double spaces. The rows
    // are those of the current edition.
    const std::vector<std::pair<int, std::string>> house{
        {12,
         "If the property is not letout the annual value shall be annual rent assessed by the "
         "Local Authority. And if there is no such Assessment the amount which the owner can "
         "reasonably be expected to receive had such property been let out."},
        {19,
         "Do not enter the amount in case of following conditions. 1. House property is acquired "
         "before 31st March 1974 .  2. House property is exclusively used for own residential "
         "purpose through out the year. 3. Cost of acquition  doesn't exceed Rs. 50 ,000,00  if "
         "the house is situated at BCDM & Rs. 25,000,00 at any other place."},
        {24, "Applicable only in case of property built on leasehold land. "}};
    for (const Edition edition : {Edition::Current, Edition::Legacy}) {
        AssetFormFixture f(edition);
        // Subtracted from each row below. Row 12 is among the rows checked for bold because it
        // must not be bold, which shows that the bold is set row by row.
        const int lower = edition == Edition::Current ? 0 : 7;
        for (const auto& [row, note] : house)
            EXPECT_EQ(f.form().sprImmovable.cellNote(1, row - lower), note) << row;
        // The headings of the valuation's steps stand out.
        for (const int row : {12, 13, 16, 23, 27, 29})
            EXPECT_EQ(f.form().sprImmovable.cellBold(1, row - lower), row != 12) << row;
    }
    AssetFormFixture f(Edition::Current);
    const ui::Grid& rent = f.form().sprAnnualRent;
    EXPECT_EQ(rent.cellNote(1, 3),
              "Where repairs are borne by the tenant, 1/9th of the actual rent shall be added.");
    EXPECT_EQ(rent.cellNote(1, 4),
              "Where any deposit is accepted (not being advance payment towords rent for a period "
              "of 3 months or less), actual rent shall be increase 15%  p.a. of deposit "
              "outstanding for the number of months");
    EXPECT_EQ(rent.cellNote(1, 8), "if any benefit or perquisite derived as consideration");
    // Row 13 follows a row with a note and has none itself, so a note spread over its neighbours
    // would be noticed.
    EXPECT_EQ(f.form().sprImmovable.cellNote(1, 13), "");
}

}  // namespace
}  // namespace levora::assets::test
