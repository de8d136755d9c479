#pragma once

#include <memory>

#include "platform/ui/qt/ControlBindings.h"

namespace levora::ui {
class Grid;
}

namespace levora::ui::qt {

// A grid shown in a table view that catches up from the damage the grid
// keeps: a stored cell redraws that cell, and the columns and rows are
// measured again only when what they are measured from changed.
std::unique_ptr<ControlBinding> bindGrid(Grid& grid, QWidget* parent, BindingSite& site);

}  // namespace levora::ui::qt
