#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formba/screen/frmFormBA.h"

namespace levora::formba::test {

// Fills every header field and every schedule of the return window as a
// person would leave it, with `rows` rows in each growing schedule (the
// movable-property grid keeps its three kinds, the other-persons grid its
// twelve), then lets the totals follow.
void fillSampleReturn(frmFormBA& form, int rows = 3);

// A cell of a schedule grid that holds something, as the window holds it.
struct ScheduleCell {
    std::string_view grid;
    int col;
    int row;
    std::string text;
};
std::vector<ScheduleCell> scheduleCells(const ui::Form& form);

}  // namespace levora::formba::test
