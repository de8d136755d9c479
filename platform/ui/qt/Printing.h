#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/report/Page.h"
#include "platform/ui/Dialogs.h"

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

// Prints the pages on the printer, each on paper of its own size, positioned
// from the paper's corner. A printer that is not valid or that refuses to start
// or to take a page fails with a RuntimeError; so does an empty page list, as
// nothing would print.
void printPages(QPrinter& printer, const std::vector<report::Page>& pages,
                const PrintOptions& options = {});

// Prints the pages on what the print setup chose: the named printer (the
// default one when unnamed), or a PDF file when it names one, which needs no
// printer. Fails as printPages does.
void printPages(const ui::PrintSettings& settings, const std::vector<report::Page>& pages,
                const std::string& documentName = {});

// Writes the pages as a PDF document, one PDF page per page at the page's size.
// Fails with a RuntimeError when the file cannot be written or there are no pages.
void exportPdf(const std::filesystem::path& file, const std::vector<report::Page>& pages,
               const std::string& title = {});

}  // namespace levora::ui::qt
