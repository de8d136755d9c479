#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "assets/AssetDesigns.h"
#include "platform/basic/Conversions.h"

namespace levora::assets {

// An amount rounded to the whole number a valuation cell takes, or nothing
// when it is past what one holds.
inline std::optional<std::int32_t> wholeFigure(double amount) {
    const double v = basic::roundHalfEven(amount);
    if (v >= std::numeric_limits<std::int32_t>::min() &&
        v <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(v);
    return std::nullopt;
}

// The valuation of one property column, one piece for the house grid and for
// the stored computation read without it. `Cells` is the column's cells:
//   double amount(int row)       the cell's value read as an amount
//   std::string text(int row)    the cell's plain value (the tenure's)
//   void write(int row, double)  stores a figure as the grid stores a number
//   double whole(int row)        the cell as a whole number, or 0 (and the
//                                cell emptied) when no whole number can hold it
// Each figure written is read back from its cell, as the grid keeps it.
// Answers whether the property stands on free hold land.
template <class Cells>
bool valueProperty(Cells& cells, const HouseRows& h, bool wholeNumbers) {
    const auto amount = [&](int row) { return cells.amount(row); };
    const auto read = [&](int row) { return wholeNumbers ? cells.whole(row) : amount(row); };
    const double rent = read(h.annualRent);
    const double annualValue = read(h.annualValue);
    cells.write(h.grossRent, rent > annualValue ? rent : annualValue);
    const double gross = amount(h.grossRent);
    cells.write(h.fifteenPercent, gross * 0.15);
    const double taxes = read(h.taxes);
    const double fifteen = amount(h.fifteenPercent);
    double netRent = gross - taxes - fifteen;
    if (wholeNumbers) netRent = basic::roundHalfEven(netRent);
    cells.write(h.netRent, netRent >= 0 ? netRent : 0);

    const auto& tenures = tenureList();
    const auto at = std::find(tenures.begin(), tenures.end(), cells.text(h.tenure));
    const int tenure = at == tenures.end() ? -1 : static_cast<int>(at - tenures.begin());
    const bool freeHold = tenure == 0;
    double capitalised = 0;
    if (tenure >= 0) {
        cells.write(h.capitalised, netRent * tenureFactor(tenure));
        capitalised = read(h.capitalised);
    }
    const double cost = read(h.cost);
    cells.write(h.capitalisedRent, capitalised > cost ? capitalised : cost);
    const double capitalisedRent = amount(h.capitalisedRent);
    const double rate = amount(h.premiumRate);
    const double premium = rate * capitalisedRent / 100;
    cells.write(h.premiumAmount, premium);
    const double valuation = premium + capitalisedRent >= 0 ? premium + capitalisedRent : 0;
    cells.write(h.valuation, valuation);
    cells.write(h.half, valuation / 2);
    // Free hold land owes no unearned increase: the deduction never uses
    // a figure left from an earlier tenure.
    if (freeHold) cells.write(h.unearned, 0);
    const double unearned = read(h.unearned);
    double deduction = unearned < valuation / 2 ? unearned : valuation / 2;
    if (wholeNumbers && !(unearned < valuation / 2))
        deduction = basic::roundHalfEven(valuation / 2);
    cells.write(h.deduction, deduction);
    cells.write(h.netValuation, valuation - deduction);
    const double netValuation = amount(h.netValuation);
    const double debt = amount(h.debt);
    cells.write(h.netValue, netValuation - debt >= 0 ? netValuation - debt : 0);
    return freeHold;
}

}  // namespace levora::assets
