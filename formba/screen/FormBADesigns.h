#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Grid.h"
#include "shell/App.h"
#include "shell/GridFill.h"

namespace levora::formba {

// Colours as the controls store them (0xBBGGRR).
inline constexpr long WindowBack = 0xF5EDEC;   // RGB(236, 237, 245)
inline constexpr long StripGrey = 0xE0E0E0;    // RGB(224, 224, 224)
inline constexpr long NetGrey = 0xC0C0C0;      // RGB(192, 192, 192)
inline constexpr long FirmNetGrey = 0xCECECE;  // RGB(206, 206, 206)
inline constexpr long StonesBack = 0xE4F3FE;   // RGB(254, 243, 228)
inline constexpr long DarkRed = 0x000080;
inline constexpr long DarkBlue = 0x800000;
inline constexpr long Blue = 0xFF0000;  // RGB(0, 0, 255)
inline constexpr long Red = 0x0000FF;
// The window system's colours the screen names: menus, window backgrounds and
// the light edge of 3-D controls.
inline constexpr long MenuColour = 0xF0F0F0;
inline constexpr long WindowColour = 0xFFFFFF;
inline constexpr long ThreeDLight = 0xE3E3E3;

// The fixed lists of the header.
const std::vector<std::string>& stateList();
// Every name as CountryDialCode spells it, "INDIA" first.
const std::vector<std::string>& countryList();
// The other-properties grid's own spelling of the states.
const std::vector<std::string>& oprStateList();

// One column of a schedule grid as designed.
struct ColumnDesign {
    std::string header;
    ui::CellType type;
    double width = 12;
    // A column formula in A1 form with "#" for the row ("L#-M#"); locked and
    // shaded when it has one.
    std::string formula = {};
    long shade = -1;
};

// A schedule grid: its caption over the grid, columns and starting rows. A
// total row, where the grid has one, is set up by its own design routine.
struct GridDesign {
    std::string_view grid;  // the control's name
    std::string caption;
    int rows;
    std::vector<ColumnDesign> columns;
    std::string rowTitle = {};                // title over the row numbers
    std::vector<std::string> rowLabels = {};  // fixed texts of column 1, by row
    // A last row of sums over the rows above it, in the listed columns.
    int totalRow = 0;
    std::vector<int> summedColumns = {};
};

// The grids of one edition, in page order; a grid the edition lacks is not listed.
const std::vector<GridDesign>& gridDesigns(shell::Edition edition);
const GridDesign* findGridDesign(shell::Edition edition, std::string_view grid);
// Gives the grid its columns, types, formulas, looks, fixed rows and row count.
void designGrid(ui::Grid& grid, const GridDesign& design);

// Rows of the includible-net-wealth schedule: persons, then the total row.
inline constexpr int InwPersons = 12;
inline constexpr int InwTotalRow = 13;

// The lines one stored table gives a schedule filled from the computation.
struct LineSource {
    std::string_view table;
    std::vector<shell::CellFill> cells;
    std::string_view kind = {};  // column 1 of each line, where the schedule names the kind
};

// What a fill from the computation writes into one edition's schedules: the
// stored fields of each grid's lines, and the column whose change brings a
// grid's total up to date.
struct ComputationFill {
    std::vector<shell::CellFill> taxPaid;  // none where the start form's grid is copied
    std::vector<LineSource> immovable;     // in turn, on one line counter
    int immovableNet;
    int movableRows;  // a row per kind of movable asset, by serial number
    std::vector<shell::CellFill> movable;
    std::vector<shell::CellFill> deemed;
    std::vector<shell::CellFill> firms;
    int firmNet;
    std::vector<shell::CellFill> jewellery;  // none where the edition has no such schedule
    std::vector<shell::CellFill> stones;     // after the number of the item's row
    std::vector<shell::CellFill> exempt;
};

const ComputationFill& computationFill(shell::Edition edition);

}  // namespace levora::formba
