#pragma once

#include <string>

#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "shell/App.h"

// A single schedule grid of the return window printed or previewed as a
// sheet, with a header naming the assessee, the year, the form and the
// schedule, and the schedule's total as footer.
namespace levora::formba {

// Gives the grid its sheet settings. The footer is the schedule's total when
// it is above 0, and empty otherwise, so that no stale total prints. The
// earlier edition sets the margins and smart print with an empty header.
void prepareScheduleSheet(const ui::Form& frmFormBA, ui::Grid& grid, bool legacy = false);

// Both act on the window's active control; anything but a grid, and any
// failure, ends them without a message.
void mnuPreviewSheet_Click(shell::App& app, ui::Form& frmFormBA);
void mnuPrintSheet_Click(shell::App& app, ui::Form& frmFormBA);

}  // namespace levora::formba
