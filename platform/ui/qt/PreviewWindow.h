#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/basic/Error.h"
#include "platform/report/Page.h"
#include "platform/report/PageSource.h"

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace levora::ui {
class Dialogs;
}

namespace levora::ui::qt {

class PageView;

// Report pages on the screen: one page at a time in a scroll area, with page
// navigation ("Page N of M"), zoom steps and fit-width, Print and Export to PDF.
// A plain widget: a preview form embeds it or shows it as a window of its own.
class PreviewWindow : public QWidget {
  public:
    // Dialogs ask for the export file and show failures; without them the
    // window uses real dialogs of its own.
    explicit PreviewWindow(std::vector<report::Page> pages = {}, Dialogs* dialogs = nullptr,
                           QWidget* parent = nullptr);
    // Draws a page only when it is shown; print and export draw them all.
    PreviewWindow(std::shared_ptr<const report::PageSource> source, Dialogs* dialogs,
                  QWidget* parent = nullptr);
    ~PreviewWindow() override;
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    // New pages show from the first one.
    void setPages(std::vector<report::Page> pages);
    void setPageSource(std::shared_ptr<const report::PageSource> source);
    // Every page, drawn now.
    std::vector<report::Page> pages() const { return source_->all(); }
    // Names the print job and the PDF document.
    void setDocumentName(std::string name) { documentName_ = std::move(name); }

    int pageCount() const { return source_->pageCount(); }
    int currentPage() const { return current_; }  // from 0
    QString pageLabel() const;
    void showPage(int index);  // held within the pages
    void firstPage() { showPage(0); }
    void previousPage() { showPage(current_ - 1); }
    void nextPage() { showPage(current_ + 1); }
    void lastPage() { showPage(pageCount() - 1); }

    // 1.0 shows the page at its real size on a 96 dpi screen.
    static const std::vector<double>& zoomSteps();
    double zoom() const { return zoom_; }
    bool fitsWidth() const { return fitWidth_; }
    void setZoom(double factor);
    void setFitWidth();

    // The toolbar's Print: asks for the printer, then prints every page.
    void print();
    // The toolbar's Export to PDF: asks for a file name, then writes the pages.
    void exportToPdf();

    // Asks for the printer and its copies; false when the person cancels.
    // By default the system's print dialog.
    std::function<bool(QPrinter&)> choosePrinter;
    // When set, the Export button runs this instead of the built-in export.
    std::function<void()> exportHandler;
    // Receives a print or export failure; by default it is shown in a message box.
    std::function<void(const RuntimeError&)> onError;
    // The failure in a message box.
    void showError(const RuntimeError& e);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh();
    const report::Page* currentPageDrawn();
    void applyFitWidth();
    void fail(const RuntimeError& e);
    Dialogs& dialogs();

    std::shared_ptr<const report::PageSource> source_;
    std::optional<report::Page> shown_;  // the current page, drawn
    int shownIndex_ = -1;
    Dialogs* dialogs_;
    std::unique_ptr<Dialogs> ownDialogs_;  // real dialogs when none were given
    std::string documentName_;
    int current_ = 0;
    double zoom_ = 1.0;
    bool fitWidth_ = false;

    QPushButton* first_;
    QPushButton* previous_;
    QLabel* label_;
    QPushButton* next_;
    QPushButton* last_;
    QComboBox* zoomBox_;
    QPushButton* print_;
    QPushButton* export_;
    QScrollArea* scroll_;
    PageView* view_;
};

}  // namespace levora::ui::qt
