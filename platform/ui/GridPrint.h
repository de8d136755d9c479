#pragma once

#include <memory>
#include <vector>

#include "platform/report/Page.h"
#include "platform/report/PageSource.h"

namespace levora::ui {

class Grid;

// Which cells a sheet prints: up to the last row holding data (DataRowCnt),
// or the whole grid (MaxRows, MaxCols). Either way every column the window
// shows is printed, so a computed column (formula results are no data) is
// never left out for want of typed figures in it or after it.
enum class SheetExtent { Data, Max };

struct SheetPageSetup {
    report::Twips pageWidth = 11906;  // A4 portrait
    report::Twips pageHeight = 16838;
    // The grid's print margins count from the printable area, which printers
    // keep about a quarter inch inside the paper's edges.
    report::Twips printableEdge = 360;
    SheetExtent extent = SheetExtent::Data;
};

// Lays the grid out as a sheet by its own print settings: the print header at
// the top of every page, the print footer at the foot of every page, between
// them the column headers (repeated on each page) and the rows that fit; the
// rest continue on the next pages. Margins are the grid's, in twips.
//
// Columns are measured as the screen measures them, in the sheet's type: w
// characters of it and the cell's padding for a column of width w, never
// narrower than the longest word of its header or of a caption cell in it.
// Column headers and caption cells wrap at blanks and their row is as high as
// the most lines need; figures and entries stay on one line. Smart print
// shrinks the whole table (widths, heights, type) to the printable width;
// without it, columns that do not fit go on further pages, all rows of one band
// of columns first. A text that still does not fit its cell is drawn smaller:
// nothing is cut. Hidden columns are left out.
//
// Header and footer codes: "/n" new line, "/fz"N"" type size N points, "/fb1"
// and "/fb0" bold on and off, "/r" right-aligns the rest of its line. Type codes
// hold until changed; alignment starts left on every line. A part of a line
// takes the type in force where its text begins. Any other "/" prints as it is.
std::vector<report::Page> renderSheet(const Grid& grid, const SheetPageSetup& setup = {});

// The same sheet laid out at once (so its page count is known) with each page
// drawn only when asked for. It keeps a copy of what it prints: its pages show
// the grid as it stood here, however the grid changes or goes later.
std::shared_ptr<const report::PageSource> layOutSheet(const Grid& grid,
                                                      const SheetPageSetup& setup = {});

}  // namespace levora::ui
