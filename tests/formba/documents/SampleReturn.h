#pragma once

#include "formba/screen/frmFormBA.h"

namespace levora::formba::test {

// Fills every header field and every schedule of the return window as a
// person would leave it, with `rows` rows in each growing schedule (the
// movable-property grid keeps its three kinds, the other-persons grid its
// twelve), then lets the totals follow.
void fillSampleReturn(frmFormBA& form, int rows = 3);

}  // namespace levora::formba::test
