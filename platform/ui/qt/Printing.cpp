#include "platform/ui/qt/Printing.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/basic/Error.h"
#include "platform/basic/FileReplacement.h"
#include "platform/ui/qt/PagePainter.h"

namespace levora::ui::qt {
namespace {

using report::Page;

// Paper of the page's size, no margins: pages carry their own.
QPageLayout layoutFor(const Page& page) {
    const double w = page.width / 20.0;  // points
    const double h = page.height / 20.0;
    const QPageSize size(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Point, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, w > h ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Where a primitive's ink starts, left and top: a line's square ends and a
// box's outline reach half their pen's width further out.
std::pair<report::Twips, report::Twips> topLeftOf(const report::Primitive& primitive) {
    return std::visit(
        [](const auto& p) -> std::pair<report::Twips, report::Twips> {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, report::LinePrimitive>) {
                const report::Twips half = (std::max(p.width, 0) + 1) / 2;
                return {std::min(p.x1, p.x2) - half, std::min(p.y1, p.y2) - half};
            } else if constexpr (std::is_same_v<T, report::RectPrimitive>) {
                const report::Twips half = (std::max(p.lineWidth, 0) + 1) / 2;
                return {p.box.left - half, p.box.top - half};
            } else {
                return {p.box.left, p.box.top};
            }
        },
        primitive);
}

// Paints the pages in order on an active painter, one device page each, and
// ends the painter; fail(what) reports a page or the end going wrong.
template <typename Fail>
void paintAll(QPagedPaintDevice& device, QPainter& painter, const std::vector<const Page*>& order,
              report::Twips offsetLeft, report::Twips offsetTop, Fail fail) {
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Page& page = *order[i];
        if (i > 0) {
            device.setPageLayout(layoutFor(page));
            if (!device.newPage()) fail("could not start page " + std::to_string(i + 1));
        }
        const double sx = device.logicalDpiX() / static_cast<double>(report::TwipsPerInch);
        const double sy = device.logicalDpiY() / static_cast<double>(report::TwipsPerInch);
        paintPage(painter, page,
                  QRectF(offsetLeft * sx, offsetTop * sy, page.width * sx, page.height * sy));
    }
    if (!painter.end()) fail("could not finish the document");
}

}  // namespace

PrintShift shiftInside(const std::vector<report::Page>& pages, report::Twips edgeLeft,
                       report::Twips edgeTop) {
    std::optional<report::Twips> left;
    std::optional<report::Twips> top;
    for (const Page& page : pages)
        for (const report::Primitive& primitive : page.primitives) {
            const auto [x, y] = topLeftOf(primitive);
            left = std::min(left.value_or(x), x);
            top = std::min(top.value_or(y), y);
        }
    PrintShift shift;
    if (left && *left < edgeLeft) shift.left = edgeLeft - *left;
    if (top && *top < edgeTop) shift.top = edgeTop - *top;
    return shift;
}

PrintShift unprintableEdge(const QPageLayout& layout) {
    QPageLayout points = layout;
    points.setUnits(QPageLayout::Point);
    const QMarginsF edge = points.minimumMargins();
    return {static_cast<report::Twips>(std::ceil(edge.left() * 20.0)),
            static_cast<report::Twips>(std::ceil(edge.top() * 20.0))};
}

void printPages(QPrinter& printer, const std::vector<report::Page>& pages,
                const PrintOptions& options) {
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    const std::string name = toFile ? "PDF file \"" + printer.outputFileName().toStdString() + "\""
                                    : "printer \"" + printer.printerName().toStdString() + "\"";
    auto fail = [&](const std::string& what) -> void {
        throw RuntimeError(printerr::PrinterError, "Printer error: the " + name + " " + what);
    };
    if (pages.empty()) fail("was given no pages to print");
    // Qt turns a printer it cannot find into a PDF printer without a file.
    if (!printer.isValid() || (toFile && printer.outputFileName().isEmpty())) {
        throw RuntimeError(printerr::PrinterError, "Printer error: no printer is available");
    }

    // A PDF file, and a printer whose driver cannot, get the copies as pages.
    const int copies = std::max(options.copies, 1);
    const bool driverCopies =
        printer.outputFormat() == QPrinter::NativeFormat && printer.supportsMultipleCopies();
    printer.setCopyCount(driverCopies ? copies : 1);
    printer.setCollateCopies(options.collate);
    std::vector<const Page*> order;
    const int ownCopies = driverCopies ? 1 : copies;
    if (options.collate) {
        for (int c = 0; c < ownCopies; ++c)
            for (const auto& p : pages) order.push_back(&p);
    } else {
        for (const auto& p : pages)
            for (int c = 0; c < ownCopies; ++c) order.push_back(&p);
    }

    if (!options.documentName.empty())
        printer.setDocName(QString::fromStdString(options.documentName));
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(pages.front()));
    // A page laid out to the paper's edge (its margin boxes left empty) would
    // be cut off by the printer: it moves in to where the printer can print.
    PrintShift edge = unprintableEdge(printer.pageLayout());
    if (toFile) edge = {std::max(edge.left, PdfEdge), std::max(edge.top, PdfEdge)};
    const PrintShift shift =
        shiftInside(pages, edge.left - options.offsetLeft, edge.top - options.offsetTop);
    QPainter painter;
    if (!painter.begin(&printer)) fail("could not start printing");
    paintAll(printer, painter, order, options.offsetLeft + shift.left,
             options.offsetTop + shift.top, fail);
}

void printPages(const ui::PrintSettings& settings, const std::vector<report::Page>& pages,
                const std::string& documentName) {
    QPrinter printer(QPrinter::HighResolution);
    if (!settings.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(settings.outputFile.string()));
    } else if (!settings.printerName.empty()) {
        printer.setPrinterName(QString::fromStdString(settings.printerName));
    }
    PrintOptions options;
    options.copies = settings.copies;
    options.collate = settings.collate;
    options.documentName = documentName;
    printPages(printer, pages, options);
}

namespace {

// What the system said of the file, for a person who must mend it. Qt keeps
// no words of its own for a refused buffered write; the system's last are
// those of that write.
std::string reason(const QFileDevice& file, int systemError) {
    std::string said = file.errorString().toStdString();
    if ((said.empty() || said == "Unknown error") && systemError != 0)
        said = std::generic_category().message(systemError);
    return said.empty() ? std::string() : " (" + said + ")";
}

}  // namespace

void exportPdf(const std::filesystem::path& file, const std::vector<report::Page>& pages,
               const std::string& title) {
    const std::string name = "\"" + file.string() + "\"";
    if (pages.empty()) {
        throw RuntimeError(err::InvalidProcedureCall, "There are no pages to export to " + name);
    }
    std::error_code ec;
    const auto folder = file.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        throw RuntimeError(err::PathNotFound, "Path not found: " + folder.string());
    }

    // Our own file, so that a write the disk refuses (full, over quota) is seen:
    // the PDF writer itself never reports one. The pages go to a file of their
    // own beside the target, which replaces an earlier document only once
    // written whole and on the disk, so a failed export keeps the earlier one.
    basic::FileReplacement replacement(file);
    QFile out;
    if (replacement.fd() < 0 ||
        !out.open(replacement.fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        // Nothing is committed: the earlier document stays, and the
        // replacement's own failure, if any, says why.
        const auto failure = replacement.failure();
        throw RuntimeError(
            printerr::PathFileAccessError,
            "Path/File access error: cannot write " + name +
                (failure ? " (" + failure->code.message() + ")" : reason(out, errno)));
    }
    auto fail = [&](const std::string& what) -> void {
        throw RuntimeError(printerr::PathFileAccessError,
                           "Path/File access error: " + name + ": " + what);
    };
    {
        QPdfWriter writer(&out);
        writer.setTitle(QString::fromStdString(title));
        writer.setCreator(QStringLiteral("Levora"));
        writer.setPageLayout(layoutFor(pages.front()));
        QPainter painter;
        if (!painter.begin(&writer)) fail("could not start the document");
        std::vector<const Page*> order;
        for (const auto& p : pages) order.push_back(&p);
        const PrintShift shift = shiftInside(pages, PdfEdge, PdfEdge);
        paintAll(writer, painter, order, shift.left, shift.top,
                 [&](const std::string& what) -> void {
                     if (painter.isActive()) painter.end();
                     fail(what);
                 });
    }
    if (out.error() != QFileDevice::NoError || !out.flush())
        fail("the document could not be written" + reason(out, errno));
    out.close();
    if (const auto failure = replacement.commit())
        fail("the document could not be written (" + failure->code.message() + ")");
}

}  // namespace levora::ui::qt
