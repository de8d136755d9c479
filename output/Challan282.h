#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/report/Report.h"
#include "shell/App.h"

namespace levora::output {

inline constexpr std::string_view Challan282Layout = "Challan282.rpt";
// The section with the printed challan form itself; pre-printed stationery
// suppresses it so that only the values print.
inline constexpr std::string_view Challan282FormSection = "SecChallan282Form";
inline constexpr std::string_view Challan282DataSection = "secChallan282Data";

// A new challan report from its layout, whose data section reads the open
// challan form each time it is formatted.
std::unique_ptr<report::Report> makeChallan282(shell::App& app);

// The words of one place of the amount for its two lines: the text before
// the first blank and the rest (empty when there is no blank).
struct PlaceWords {
    std::string first;
    std::string second;
    bool hasSecond = false;
};
PlaceWords SplitPlaceWords(int placeValue);

}  // namespace levora::output
