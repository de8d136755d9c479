#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/Connection.h"
#include "platform/report/RowSet.h"
#include "platform/ui/Form.h"
#include "shell/App.h"

// The print work table TempPrint: the schedule grids staged row by row for
// the subreports of the printed Form BA.
namespace levora::formba {

// The schedules in the order of staging, by the Clause their rows carry.
inline constexpr std::string_view PrintClauses[] = {"SchBTP",   "SchIP",  "SchMP", "SchJ",
                                                    "Annexure", "SchINW", "SchFA", "SchACE"};

// The staged rows of each Clause, read back as the subreports take them.
struct PrintWork {
    std::map<std::string, report::RowSet, std::less<>> rows;

    const report::RowSet& of(std::string_view clause) const;
};

// Empties the table, copies the current lines of the window's schedule grids
// into it and reads them back, all in one transaction, so that a staging on
// another computer can neither remove these rows before they are read nor
// mix its own in. Throws on any failure; the table is then left as it was.
PrintWork StageSchedules(db::Connection& wtax, const ui::Form& frmFormBA);

// The window's staging: on failure the error is logged as "frmFormBA -
// SaveBusinessAsset" and shown, and the result is empty.
std::optional<PrintWork> SaveBusinessAsset(shell::App& app, const ui::Form& frmFormBA);

}  // namespace levora::formba
