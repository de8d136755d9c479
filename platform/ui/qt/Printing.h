#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/report/Page.h"
#include "platform/ui/Dialogs.h"

class QPageLayout;
class QPrinter;

namespace levora::ui::qt {

// Error numbers of printing and export failures.
namespace printerr {
inline constexpr long PrinterError = 482;        // the printer cannot print
inline constexpr long PathFileAccessError = 75;  // the output file cannot be written
}  // namespace printerr

struct PrintOptions {
    int copies = 1;  // below 1 prints one copy
    bool collate = true;
    // Moves every page right and down on the paper, over the page's own margins.
    report::Twips offsetLeft = 0;
    report::Twips offsetTop = 0;
    std::string documentName;
};

// The narrowest edge a PDF keeps round its print: 5 mm, in twips.
inline constexpr report::Twips PdfEdge = 284;

// How far pages move right and down on the paper.
struct PrintShift {
    report::Twips left = 0;
    report::Twips top = 0;
    bool operator==(const PrintShift&) const = default;
};

// The move that keeps the pages' print (what they draw, their own margins
// included) at least edgeLeft and edgeTop from the paper's edges; pages that
// keep such margins of their own do not move. One move for all the pages, so
// that they stay alike on the paper.
PrintShift shiftInside(const std::vector<report::Page>& pages, report::Twips edgeLeft,
                       report::Twips edgeTop);

// The printer's unprintable edges of a page layout in twips: its minimum margins.
PrintShift unprintableEdge(const QPageLayout& layout);

// Prints the pages on the printer, each on paper of its own size, positioned
// from the paper's corner; the print never starts inside the printer's
// unprintable edges, nor within PdfEdge of a PDF file's. A printer that is not
// valid or that refuses to start or to take a page fails with a RuntimeError;
// so does an empty page list, as nothing would print.
void printPages(QPrinter& printer, const std::vector<report::Page>& pages,
                const PrintOptions& options = {});

// Prints the pages on what the print setup chose: the named printer (the
// default one when unnamed), or a PDF file when it names one, which needs no
// printer. Fails as printPages does.
void printPages(const ui::PrintSettings& settings, const std::vector<report::Page>& pages,
                const std::string& documentName = {});

// Writes the pages as a PDF document, one PDF page per page at the page's size,
// the print no nearer the edges than PdfEdge. Fails with a RuntimeError when the file cannot be
// written or there are no pages.
void exportPdf(const std::filesystem::path& file, const std::vector<report::Page>& pages,
               const std::string& title = {});

}  // namespace levora::ui::qt
