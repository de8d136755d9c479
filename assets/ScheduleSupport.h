#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "shell/App.h"
#include "shell/GridFill.h"
#include "shell/StoredRows.h"

namespace levora::assets {

// Which schedule asks the asset computation form for one asset's value.
enum class ScheduleMode { Business, Deemed };

// Opens the asset computation form for one schedule line (row) of the given
// asset type: the form loads in the schedule's mode (the caller has set the
// mode flag), shows the one tab of that type titled with it, and hides
// everything that belongs to the normal mode; its OK values that line. A type
// with no tab leaves the form loaded but unseen. Returns whether the form was
// shown.
bool openAssetFormFor(shell::App& app, ScheduleMode mode, const std::string& assetType, int row);

// True when a loaded asset computation form works for a schedule rather than
// for the assessee's own assets: the schedule set-up always hides its
// Business Asset button, which normal mode always shows.
bool assetFormInScheduleMode(const ui::Form& assetForm);

// Unloads the asset computation form when it is loaded for a schedule, so
// that the next reference loads it with the assessee's own assets and its OK
// never stores a schedule's lines as those.
void closeScheduleAssetForm(shell::App& app);

// The start form, reached by name.
ui::Form& startForm(shell::App& app);

// Prepares a grid's print settings as every single-grid sheet has them, with
// the assessee and year the start form shows.
void prepareSheet(shell::App& app, ui::Grid& grid);

// The asset types of a schedule line, each leading to one tab of the asset
// computation form; jewellery only where a schedule can value it there.
std::vector<std::string> scheduleAssetTypes(bool withJewellery);

// Replaces the stored rows of the current assessee and year in one table, all
// or nothing: insertRows adds the rows (insertLine), and they replace the
// stored ones in one transaction. A failure is logged and shown under the
// context and leaves the stored rows as they were; the result says whether
// the save went through.
bool replaceStoredRows(shell::App& app, std::string_view context, std::string_view table,
                       const std::function<void(shell::StoredRows&)>& insertRows);

// Adds one row of the current assessee and year: the key, then the fields (a
// grid line's, from its table).
void insertLine(shell::StoredRows& rows, shell::App& app, const shell::StoredFields& fields);

// A cell's plain value read as an amount (empty reads 0).
double cellAmount(const ui::Grid& grid, int col, int row);

}  // namespace levora::assets
