/*
 * Sets up one schedule grid for paper and hands it to the application's preview or print hook.
 * Both menu commands take the grid that has the focus, let prepareScheduleSheet write its header,
 * footer, margins and column widths, and only then call the hook. The table of sheet parts,
 * searched by grid name, supplies the schedule's title and tells where its total is found. The
 * settings are written to the window's own grid and stay there after the command.
 */
#include "formba/documents/ScheduleSheets.h"

#include <optional>

#include "formba/documents/FormControls.h"
#include "formba/documents/XmlValues.h"
#include "platform/basic/Conversions.h"

namespace levora::formba {
namespace {

// Ties a grid, by its control name, to its title and to the source of its total: a text box, a
// cell of the grid itself, or none.
struct SheetPart {
    std::string_view grid;
    std::string_view header;
    std::string_view totalBox;  // empty: no total, or the INW total cell
    bool inwTotal = false;
};

// A grid not listed here, such as sprScheduleBTP, still prints, with the common header and no
// total.
constexpr SheetPart SheetParts[] = {
    {"sprImmovableProperty", "/n SCHEDULE- IP Immovale Property/n/n",
     "txtAggregateImmovableProperty"},
    {"sprMovableProperty", "/n SCHEDULE- MP Movable Property (Oter than jewellery)/n  /n",
     "TotalValMovableProp"},
    {"sprJewellery", "/n SCHEDULE JE (Jewellery etc. referred n Sec S2)/n  /n",
     "txtJewlNetAmtTotal"},
    {"sprInducibleNetWealth", "/n SCHEDULE-INW (Includible net wealth on other person)", "", true},
    {"sprAssetInterest",
     "/n SCHEDULE-IFA (Interest held in Asset of firm or Association of Person)",
     "txtTotalInterestAmount"},
    {"sprAssetsClaimedExempt",
     "/n SCHEDULE-ACE (Assets referred to in section 2(ea) which are claimed as exempt u/s 5)", ""},
    {"sprScheduleOPR", "/n Schedule OPR :- ( To be filled up by individual or HUF only))", ""},
    {"sprPreciousStone", "/n Schedule JE :- ( Description of Precious and Semi-precious Stones))",
     ""},
};

// Prepares the active grid, or nothing when the focus is elsewhere.
ui::Grid* activeGrid(const ui::Form& form) { return dynamic_cast<ui::Grid*>(form.activeControl()); }

}  // namespace

void prepareScheduleSheet(const ui::Form& form, ui::Grid& grid, bool legacy) {
    if (legacy) {
        // The earlier edition's sheets carry no header, footer or fitted widths.
        grid.printHeader.clear();
        grid.printMarginLeft = 200;
        grid.printMarginTop = 200;
        grid.printSmartPrint = true;
        return;
    }
    // This part is common to all schedules; the matching table entry adds its title after the
    // grid's tag.
    std::string header = "/n /n Assessee Name : " + controlText(form, "txtFirstName") + " " +
                         controlText(form, "txtMiddleName") + " " + controlText(form, "txtName") +
                         "/n /n A. Y.  : " + controlText(form, "mskAY") +
                         "/n /n Wealth Tax : Form BB" + "/n /n" + grid.tag() + "/n";
    grid.printMarginLeft = 200;
    grid.printMarginTop = 200;
    grid.printSmartPrint = true;
    // Stays unset for a schedule without a total, which is how the footer step tells that there is
    // nothing to print.
    std::optional<std::string> total;
    for (const SheetPart& part : SheetParts) {
        if (part.grid != grid.name()) continue;
        header += part.header;
        if (part.inwTotal) {
            // Schedule INW keeps its total in its own total row, so it is read from the grid and
            // not from a box.
            total = grid.value(InwTotalCol, InwTotalRow);
        } else if (!part.totalBox.empty()) {
            total = controlText(form, part.totalBox);
        }
    }
    grid.printFooter.clear();
    // The number only decides whether a footer appears; the text itself is printed as the box or
    // cell shows it, so "1500.00" gives "Total: 1500.00".
    if (total && basic::val(*total) > 0)
        grid.printFooter = "/fz\"9\"/fb1/r" + std::string("Total: ") + *total;
    grid.printHeader = header;
    const int columns = grid.dataColCnt();
    // Columns count from 1 and the last one is included: a count of 3 fits columns 1, 2 and 3. The
    // loop moves the grid's current column and row and does not put them back.
    for (int c = 1; c <= columns; ++c) {
        grid.setCol(c);
        grid.setRow(-1);
        grid.setColumnWidth(c, grid.maxTextColWidth(c));
    }
}

void mnuPreviewSheet_Click(shell::App& app, ui::Form& frmFormBA) {
    try {
        ui::Grid* grid = activeGrid(frmFormBA);
        if (grid == nullptr) return;
        // Must come before the hook, which is given nothing but the grid and so relies on the
        // settings stored in it.
        prepareScheduleSheet(frmFormBA, *grid, app.edition() == shell::Edition::Legacy);
        app.hooks.previewGridSheet(*grid);
    } catch (const shell::MissingHook&) {
        throw;
    } catch (const std::exception&) {
        // The sheet commands end at their first error, without a message.
    }
}

void mnuPrintSheet_Click(shell::App& app, ui::Form& frmFormBA) {
    try {
        ui::Grid* grid = activeGrid(frmFormBA);
        if (grid == nullptr) return;
        prepareScheduleSheet(frmFormBA, *grid, app.edition() == shell::Edition::Legacy);
        app.hooks.printGridSheet(*grid);
    } catch (const shell::MissingHook&) {
        // Passed on, unlike other errors, so that a hook nobody has set does not look like a
        // command that quietly ended. This handler has to stand before the general one, since
        // handlers are tried in order.
        throw;
    } catch (const std::exception&) {
        // The sheet commands end at their first error, without a message.
    }
}

}  // namespace levora::formba
