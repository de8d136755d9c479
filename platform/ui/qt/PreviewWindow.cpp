/*
 * Shows one page of a page source at a time, with a toolbar for moving, zooming, printing and
 * exporting. Navigation and zoom calls change the window's state and then go through refresh(),
 * which draws the current page if it is not cached, hands it to the page view and updates the
 * label and buttons. Print and export bypass that cache and ask the source for all its pages.
 * Their runtime errors meet in one place, which passes them to the caller's handler or a message
 * box.
 */
#include "platform/ui/qt/PreviewWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/ui/Dialogs.h"
#include "platform/ui/qt/PagePainter.h"
#include "platform/ui/qt/Printing.h"
#include "platform/ui/qt/QtDialogs.h"

namespace levora::ui::qt {
namespace {

constexpr double TwipsPerPixel = 15.0;  // at 96 dpi
constexpr int PageMargin = 12;          // pixels of grey around the page
constexpr double MinZoom = 0.1;
constexpr double MaxZoom = 8.0;

}  // namespace

// The shown page, painted at the zoom, on a white sheet.
class PageView : public QWidget {
  public:
    explicit PageView(QWidget* parent) : QWidget(parent) {}

    // Keeps a pointer to the page without owning it, so the page must outlive its showing. The
    // window passes its cached page and calls this again whenever that is replaced. The fixed size
    // includes the margin on both sides, which lets the scroll area work out its range; null
    // leaves just the grey margin.
    void show(const report::Page* page, double zoom) {
        page_ = page;
        const QSize size =
            page ? QSize(pixels(page->width, zoom), pixels(page->height, zoom)) : QSize(0, 0);
        setFixedSize(size + QSize(2 * PageMargin, 2 * PageMargin));
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Mid));
        if (page_ == nullptr) return;
        const QRect sheet = rect().adjusted(PageMargin, PageMargin, -PageMargin, -PageMargin);
        painter.fillRect(sheet, Qt::white);
        paintPage(painter, *page_, sheet);
    }

  private:
    static int pixels(report::Twips twips, double zoom) {
        // A width of 12240 twips is 816 pixels at zoom 1.0 and 408 at 0.5. The result is never
        // below 1, so a tiny page still has a sheet.
        return std::max(1, static_cast<int>(std::lround(twips / TwipsPerPixel * zoom)));
    }

    const report::Page* page_ = nullptr;
};

const std::vector<double>& PreviewWindow::zoomSteps() {
    static const std::vector<double> steps{0.5, 0.75, 1.0, 1.5, 2.0};
    return steps;
}

// Ready-made pages are wrapped in a page list, so the rest of the window deals with a source only.
PreviewWindow::PreviewWindow(std::vector<report::Page> pages, Dialogs* dialogs, QWidget* parent)
    : PreviewWindow(std::make_shared<const report::PageList>(std::move(pages)), dialogs, parent) {}

PreviewWindow::PreviewWindow(std::shared_ptr<const report::PageSource> source, Dialogs* dialogs,
                             QWidget* parent)
    : QWidget(parent), dialogs_(dialogs) {
    auto* bar = new QHBoxLayout;
    auto button = [&](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    first_ = button(QStringLiteral("|<"), "firstPage");
    first_->setToolTip(QStringLiteral("First page"));
    previous_ = button(QStringLiteral("<"), "previousPage");
    previous_->setToolTip(QStringLiteral("Previous page"));
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("pageLabel"));
    bar->addWidget(label_);
    next_ = button(QStringLiteral(">"), "nextPage");
    next_->setToolTip(QStringLiteral("Next page"));
    last_ = button(QStringLiteral(">|"), "lastPage");
    last_->setToolTip(QStringLiteral("Last page"));

    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("zoom"));
    for (double z : zoomSteps())
        zoomBox_->addItem(QStringLiteral("%1%").arg(static_cast<int>(std::lround(z * 100))), z);
    // The value 0.0 marks this entry as no real zoom, and the handler below tests for it. It has
    // to stay the last entry, because setFitWidth() selects it by position.
    zoomBox_->addItem(QStringLiteral("Fit Width"), 0.0);
    bar->addWidget(zoomBox_);
    bar->addStretch(1);
    print_ = button(QStringLiteral("&Print..."), "print");
    export_ = button(QStringLiteral("&Export to PDF..."), "exportPdf");

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Mid);
    view_ = new PageView(scroll_);
    scroll_->setWidget(view_);
    // The viewport is watched rather than the window, since its width also changes when a scroll
    // bar appears or goes.
    scroll_->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    connect(first_, &QPushButton::clicked, this, [this] { firstPage(); });
    connect(previous_, &QPushButton::clicked, this, [this] { previousPage(); });
    connect(next_, &QPushButton::clicked, this, [this] { nextPage(); });
    connect(last_, &QPushButton::clicked, this, [this] { lastPage(); });
    // The activated signal comes only from the person's choice, so the index set by setZoom() and
    // setFitWidth() does not lead back here.
    connect(zoomBox_, &QComboBox::activated, this, [this](int index) {
        const double z = zoomBox_->itemData(index).toDouble();
        if (z > 0)
            setZoom(z);
        else
            setFitWidth();
    });
    connect(print_, &QPushButton::clicked, this, [this] { print(); });
    connect(export_, &QPushButton::clicked, this, [this] {
        if (exportHandler)
            exportHandler();
        else
            exportToPdf();
    });

    resize(900, 700);
    // This has to follow the building of the widgets, which refresh() updates, and come before
    // setZoom(), whose refresh needs a source.
    setPageSource(std::move(source));
    setZoom(1.0);
}

PreviewWindow::~PreviewWindow() = default;

Dialogs& PreviewWindow::dialogs() {
    if (dialogs_ != nullptr) return *dialogs_;
    // Made on first need and then kept, so the title is the one the window has at that moment.
    if (!ownDialogs_) ownDialogs_ = std::make_unique<QtDialogs>(windowTitle().toStdString());
    return *ownDialogs_;
}

void PreviewWindow::setPages(std::vector<report::Page> pages) {
    setPageSource(std::make_shared<const report::PageList>(std::move(pages)));
}

void PreviewWindow::setPageSource(std::shared_ptr<const report::PageSource> source) {
    // A null source becomes an empty page list, so source_ can be used everywhere without a test.
    source_ = source ? std::move(source) : std::make_shared<const report::PageList>();
    // The cache must go with the old source: the new one also starts at index 0, and a matching
    // index alone would keep the old page.
    shown_.reset();
    shownIndex_ = -1;
    current_ = 0;
    refresh();
}

const report::Page* PreviewWindow::currentPageDrawn() {
    if (pageCount() == 0) return nullptr;
    // Draws only when the index has moved or the cache is empty, so changing the zoom or resizing
    // does not draw the page again. The returned pointer is good until the next page replaces the
    // cached one.
    if (shownIndex_ != current_ || !shown_) {
        shown_ = source_->page(current_);
        shownIndex_ = current_;
    }
    return &*shown_;
}

QString PreviewWindow::pageLabel() const {
    if (pageCount() == 0) return QStringLiteral("No pages");
    return QStringLiteral("Page %1 of %2").arg(current_ + 1).arg(pageCount());
}

void PreviewWindow::showPage(int index) {
    // The stepping calls rely on this clamp: with 5 pages, next on the last asks for index 5 and
    // gets 4. With no pages the upper bound is held at 0, which keeps the range valid.
    current_ = std::clamp(index, 0, std::max(pageCount() - 1, 0));
    refresh();
    scroll_->verticalScrollBar()->setValue(0);
}

void PreviewWindow::setZoom(double factor) {
    fitWidth_ = false;
    zoom_ = std::clamp(factor, MinZoom, MaxZoom);
    zoomBox_->setCurrentIndex(zoomBox_->findData(zoom_));  // none for an odd factor
    refresh();
}

void PreviewWindow::setFitWidth() {
    fitWidth_ = true;
    zoomBox_->setCurrentIndex(zoomBox_->count() - 1);
    applyFitWidth();
}

void PreviewWindow::applyFitWidth() {
    if (const report::Page* page = currentPageDrawn()) {
        const double pageWidth = page->width / TwipsPerPixel;
        const int room = scroll_->viewport()->width() - 2 * PageMargin;
        // The margins are taken off first: a viewport of 840 pixels leaves 816, which shows a page
        // of 12240 twips at zoom 1.0. Without a usable width the previous zoom stays.
        if (pageWidth > 0 && room > 0) zoom_ = std::clamp(room / pageWidth, MinZoom, MaxZoom);
    }
    refresh();
}

void PreviewWindow::refresh() {
    const report::Page* page = currentPageDrawn();
    const bool any = page != nullptr;
    view_->show(page, zoom_);
    label_->setText(pageLabel());
    first_->setEnabled(any && current_ > 0);
    previous_->setEnabled(any && current_ > 0);
    next_->setEnabled(any && current_ < pageCount() - 1);
    last_->setEnabled(any && current_ < pageCount() - 1);
    print_->setEnabled(any);
    export_->setEnabled(any);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    // The resize is only observed; the event still goes on to the viewport.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && fitWidth_) {
        applyFitWidth();
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewWindow::fail(const RuntimeError& e) {
    if (onError)
        onError(e);
    else
        showError(e);
}

void PreviewWindow::showError(const RuntimeError& e) {
    dialogs().msgBox(e.description(), MsgButtons::OK, MsgIcon::Critical);
}

void PreviewWindow::print() {
    QPrinter printer(QPrinter::HighResolution);
    // Without a chooser the lambda runs on the spot, so the dialog is built only when it is
    // needed.
    const bool chosen = choosePrinter ? choosePrinter(printer) : [&] {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!chosen) return;
    try {
        PrintOptions options;
        // Read after the choice, because the dialog stores the person's settings in the printer.
        options.copies = printer.copyCount();
        options.collate = printer.collateCopies();
        options.documentName = documentName_;
        // The pages are drawn inside the try, so a runtime error in drawing is reported like one
        // in printing.
        printPages(printer, source_->all(), options);
    } catch (const RuntimeError& e) {
        fail(e);
    }
}

void PreviewWindow::exportToPdf() {
    FileDialogRequest request;
    request.title = "Export";
    request.filter = "Exported File (*.pdf)|*.pdf";
    request.defaultExt = "pdf";
    const auto file = dialogs().saveFile(request);
    // No file name means the person cancelled, which is not a failure and shows nothing.
    if (!file) return;
    try {
        exportPdf(*file, source_->all(), documentName_);
    } catch (const RuntimeError& e) {
        fail(e);
    }
}

}  // namespace levora::ui::qt
