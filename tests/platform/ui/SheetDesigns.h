#pragma once

// Grid designs whose sheets the sheet print tests lay out.

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Grid.h"

namespace levora::ui {

// The exempt-asset schedule: headers and widths in characters, the three
// middle columns amounts.
inline const std::vector<std::pair<std::string, double>> ExemptAssetColumns = {
    {"Asset Under Exemption", 30},
    {"Amount", 8.43},
    {"Debt owed in relation to the Asset", 16},
    {"Net Amount", 8.43},
    {"Reasons for the claim", 30}};

inline void designExemptAssets(Grid& g) {
    for (int c = 1; c <= static_cast<int>(ExemptAssetColumns.size()); ++c) {
        g.setColumnHeader(c, ExemptAssetColumns[static_cast<std::size_t>(c - 1)].first);
        g.setColumnWidth(c, ExemptAssetColumns[static_cast<std::size_t>(c - 1)].second);
    }
    for (int c = 2; c <= 4; ++c) g.setColumnType(c, CellType::number(2, -1e8, 1e11));
}

}  // namespace levora::ui
