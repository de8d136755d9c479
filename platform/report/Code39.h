#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/report/Page.h"

namespace levora::report {

// The first character of the text that Code 39 cannot encode, if any. The set
// is 0-9, A-Z (capitals only), space, - . $ / + % and the start/stop "*".
std::optional<char> firstNonCode39(std::string_view text);

// Widths, in narrow units, of the elements of the symbol for the text as
// given (the caller includes the "*" start and stop characters): bar, space,
// bar, ... with a one-unit gap between characters. A wide element is
// wideRatio units. Fails with the invalid-property-value error on a character
// outside the set.
std::vector<int> code39Elements(std::string_view text, int wideRatio = 3);

// The bars of the symbol laid into the box from its left edge, the narrow
// width being the largest whole twips that lets the symbol fit.
std::vector<BarPrimitive> code39Bars(std::string_view text, const Rect& box);

}  // namespace levora::report
