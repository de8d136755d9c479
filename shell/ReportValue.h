#pragma once

#include "platform/db/Value.h"
#include "platform/report/RowSet.h"

namespace levora::shell {

// A field read from a database as a report's data-source value: Null stays
// empty, numbers stay numbers, a Yes/No is -1 or 0 as a tick object reads it,
// a date is its ISO text, text is text.
report::Value toReportValue(const db::Value& v);

}  // namespace levora::shell
