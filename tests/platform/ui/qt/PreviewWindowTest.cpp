/*
 * Drives a PreviewWindow through its named child widgets, as a user would, and checks its labels,
 * widths, pixels and exported files. The fixture opens the window on three A4 pages and hands it
 * dialogs that answer from a queue, so a test has to queue a save answer before it clicks Export.
 * PDF output goes to a temporary folder and is read back as text through pdftotext. A second kind
 * of page source records which pages are drawn, to show when drawing happens. Print tests replace
 * the printer dialog with a callback that sets up the printer itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/qt/PreviewWindow.h"
#include "platform/ui/qt/Printing.h"
#include "tests/platform/ui/qt/PdfTools.h"

namespace levora::ui::qt {
namespace {

namespace fs = std::filesystem;
using namespace report;

// Answers save dialogs from a queue and records what was asked and shown.
class ScriptedDialogs : public Dialogs {
  public:
    ScriptedDialogs() : Dialogs("ZizaraZez") {}
    MsgResult showMessage(const MessageBoxRequest& r) override {
        // Messages are recorded without failing the test, so a test that expects none has to check
        // that the list is empty.
        messages.push_back(r);
        return MsgResult::OK;
    }
    std::optional<fs::path> openFile(const FileDialogRequest&) override {
        ADD_FAILURE() << "unexpected open dialog";
        return {};
    }
    std::optional<fs::path> saveFile(const FileDialogRequest& r) override {
        saveRequests.push_back(r);
        // A save dialog no test has queued an answer for is a failure; the empty result then reads
        // as a cancelled dialog, so the window still gets a valid answer.
        if (saveAnswers.empty()) {
            ADD_FAILURE() << "unexpected save dialog";
            return {};
        }
        // Copied out first, because pop_front destroys the element that front() refers to.
        auto answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    std::optional<PrintSettings> printSetup(const PrintSettings&) override { return {}; }
    void showModal(Form&) override {}

    // One entry per expected save dialog, used from the front; nullopt plays the user who cancels.
    std::deque<std::optional<fs::path>> saveAnswers;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<MessageBoxRequest> messages;
};

// Sizes are in twips, 1440 to the inch. The words start one inch in, and the frame keeps half an
// inch on each side: 720 + 10466 = 11186, which leaves 720 of the 11906 width, and 720 + 15398
// leaves 720 of the 16838 height.
std::vector<Page> threePages() {
    std::vector<Page> pages;
    for (int i = 1; i <= 3; ++i) {
        Page p{11906, 16838, {}};
        p.primitives.push_back(TextPrimitive{
            {1440, 1440, 6000, 600}, "Wealth page " + std::to_string(i), Font{"Arial", 24, true}});
        p.primitives.push_back(RectPrimitive{{720, 720, 10466, 15398}, 30});
        pages.push_back(p);
    }
    return pages;
}

class PreviewWindowTest : public ::testing::Test {
  protected:
    PreviewWindowTest() : window(threePages(), &dialogs) {
        window.resize(1000, 800);
        window.show();
        // Lets the show and layout events run, so that the widths the tests read are those of a
        // window laid out on screen.
        QApplication::processEvents();
    }
    QPushButton* button(const char* name) {
        auto* b = window.findChild<QPushButton*>(QString::fromLatin1(name));
        // Names the widget that was not found, which the null pointer handed back could not tell.
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    QString label() { return window.findChild<QLabel*>(QStringLiteral("pageLabel"))->text(); }
    // The widget inside the scroll area, on which the page is drawn; its width follows the zoom,
    // while the viewport's follows the window.
    QWidget* view() { return window.findChild<QScrollArea*>()->widget(); }
    fs::path file(const std::string& name) const {
        return fs::path(dir.path().toStdString()) / name;
    }

    // Declared before the window, which is given its address: members are built in this order and
    // destroyed in reverse, so the dialogs outlive the window.
    ScriptedDialogs dialogs;
    PreviewWindow window;
    QTemporaryDir dir;
};

TEST_F(PreviewWindowTest, NavigatesThePagesWithTheButtons) {
    struct Step {
        const char* button;
        const char* label;
        bool backEnabled;
        bool forwardEnabled;
    };
    // The rows run in order on one window, each starting from the page the row before left. A null
    // button stands for the state on opening. The fourth row clicks nextPage on the last page,
    // where the button is disabled and the click does nothing.
    const Step steps[] = {
        {nullptr, "Page 1 of 3", false, true},       {"nextPage", "Page 2 of 3", true, true},
        {"lastPage", "Page 3 of 3", true, false},    {"nextPage", "Page 3 of 3", true, false},
        {"previousPage", "Page 2 of 3", true, true}, {"firstPage", "Page 1 of 3", false, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.button ? s.button : "opened");
        if (s.button) button(s.button)->click();
        EXPECT_EQ(label().toStdString(), s.label);
        EXPECT_EQ(button("firstPage")->isEnabled(), s.backEnabled);
        EXPECT_EQ(button("previousPage")->isEnabled(), s.backEnabled);
        EXPECT_EQ(button("nextPage")->isEnabled(), s.forwardEnabled);
        EXPECT_EQ(button("lastPage")->isEnabled(), s.forwardEnabled);
    }
    // Page indexes count from 0, so an index past the end stops at 2, the last of three.
    window.showPage(99);
    EXPECT_EQ(window.currentPage(), 2);
    window.setPages({});
    EXPECT_EQ(label().toStdString(), "No pages");
    EXPECT_FALSE(button("print")->isEnabled());
    EXPECT_FALSE(button("exportPdf")->isEnabled());
}

TEST_F(PreviewWindowTest, OpensAtFullSizeAndZoomsInStepsAndToTheWidth) {
    // A4 is 8.27 inches wide: 794 pixels at 96 dpi.
    EXPECT_DOUBLE_EQ(window.zoom(), 1.0);
    const int full = view()->width();
    // The view is 24 pixels wider than the paper: 11906 / 1440 * 96 is about 794, so about 818 in
    // all.
    EXPECT_NEAR(full, 794 + 24, 2);

    auto* zoom = window.findChild<QComboBox*>(QStringLiteral("zoom"));
    ASSERT_NE(zoom, nullptr);
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("200%")));
    // Setting the index from code does not send activated, which Qt keeps for a choice by the
    // user, so the test sends it itself.
    emit zoom->activated(zoom->currentIndex());
    EXPECT_DOUBLE_EQ(window.zoom(), 2.0);
    // The 24 pixels do not grow with the zoom, so they are taken off before comparing: 1588 is
    // twice 794.
    EXPECT_NEAR(view()->width() - 24, 2 * (full - 24), 2);

    window.setFitWidth();
    QWidget* viewport = window.findChild<QScrollArea*>()->viewport();
    EXPECT_NEAR(view()->width(), viewport->width(), 2);
    // Fitting the width is a lasting state: the page has to follow the narrower window without a
    // second call.
    window.resize(600, 800);
    QApplication::processEvents();
    EXPECT_TRUE(window.fitsWidth());
    EXPECT_NEAR(view()->width(), viewport->width(), 2);

    // Choosing a zoom ends the fitting, and the combo box has to show a zoom that was set from
    // code.
    window.setZoom(0.5);
    EXPECT_FALSE(window.fitsWidth());
    EXPECT_EQ(zoom->currentText().toStdString(), "50%");
}

TEST_F(PreviewWindowTest, RendersThePageNotABlankWindow) {
    window.setZoom(0.75);
    window.nextPage();
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(QString::fromStdString(file("preview.png").string())));
    const QImage page = view()->grab().toImage();
    // Both counts are needed: an all-white picture has no dark pixels and an all-dark one no
    // white. Greys from 80 to 250, such as softened edges, count as neither.
    int white = 0, dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const int g = qGray(page.pixel(x, y));
            if (g > 250) ++white;
            if (g < 80) ++dark;
        }
    EXPECT_GT(white, page.width() * page.height() / 2);  // the paper
    EXPECT_GT(dark, 500);                                // the frame and the words
    EXPECT_TRUE(fs::file_size(file("preview.png")) > 0);
}

TEST_F(PreviewWindowTest, ExportWritesTheShownPagesToTheChosenFile) {
    dialogs.saveAnswers = {file("out.pdf")};
    window.setDocumentName("Statement of Wealth Tax");
    button("exportPdf")->click();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].filter, "Exported File (*.pdf)|*.pdf");
    const auto texts = test::pdfPageTexts(file("out.pdf"));
    EXPECT_EQ(texts, (std::vector<std::string>{"Wealth page 1", "Wealth page 2", "Wealth page 3"}));
    EXPECT_TRUE(dialogs.messages.empty());

    // Cancelled: nothing written, nothing shown.
    dialogs.saveAnswers = {std::nullopt};
    button("exportPdf")->click();
    EXPECT_TRUE(dialogs.messages.empty());

    // A file that cannot be written is shown as an error.
    dialogs.saveAnswers = {file("missing") / "out.pdf"};
    button("exportPdf")->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Critical);
    EXPECT_NE(dialogs.messages[0].text.find("missing"), std::string::npos);

    // A preview form may take the export over.
    int own = 0;
    // The answer queue is empty by now, so a save dialog would fail the test. The requests stay at
    // three: the written, the cancelled and the failed export.
    window.exportHandler = [&] { ++own; };
    button("exportPdf")->click();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(dialogs.saveRequests.size(), 3u);
}

// Pages drawn on demand, counting each drawing.
class CountingPages : public report::PageSource {
  public:
    explicit CountingPages(int count) : count_(count) {}
    int pageCount() const override { return count_; }
    Page page(int index) const override {
        // Recorded in a mutable list because page() is const; the list keeps the order of the
        // calls and any repeats.
        drawn.push_back(index);
        Page p{11906, 16838, {}};
        p.primitives.push_back(TextPrimitive{{1440, 1440, 6000, 600},
                                             "Wealth page " + std::to_string(index + 1),
                                             Font{"Arial", 24, true}});
        return p;
    }
    mutable std::vector<int> drawn;

  private:
    int count_;
};

TEST_F(PreviewWindowTest, DrawsOnlyThePagesShownButExportsThemAll) {
    auto pages = std::make_shared<CountingPages>(200);
    window.setPageSource(pages);
    QApplication::processEvents();
    EXPECT_EQ(label().toStdString(), "Page 1 of 200");
    // Opening 200 pages draws just index 0; the page count comes from pageCount(), without
    // drawing.
    EXPECT_EQ(pages->drawn, std::vector<int>{0});

    // Zooming and repainting draw nothing new; each page turned to is drawn once.
    window.setZoom(1.5);
    window.setFitWidth();
    view()->repaint();
    button("nextPage")->click();
    button("lastPage")->click();
    view()->repaint();
    // Going from the second page straight to the last must skip indexes 2 to 198, and neither the
    // zooming nor the repaints may add an entry.
    EXPECT_EQ(pages->drawn, (std::vector<int>{0, 1, 199}));
    EXPECT_EQ(label().toStdString(), "Page 200 of 200");

    // Cleared so that the count below holds the export's drawings alone.
    pages->drawn.clear();
    dialogs.saveAnswers = {file("all.pdf")};
    button("exportPdf")->click();
    EXPECT_EQ(pages->drawn.size(), 200u);
    const auto texts = test::pdfPageTexts(file("all.pdf"));
    ASSERT_EQ(texts.size(), 200u);
    EXPECT_EQ(texts.back(), "Wealth page 200");
}

TEST_F(PreviewWindowTest, PrintGoesToTheChosenPrinterAndFailuresAreShown) {
    const QString target = QString::fromStdString(file("printed.pdf").string());
    // Takes the place of the printer dialog: true goes on to print with the printer as set here,
    // false cancels. PDF output lets the test read the result without a real printer.
    window.choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        printer.setCopyCount(2);
        return true;
    };
    button("print")->click();
    // Three pages in two copies make six.
    EXPECT_EQ(test::pdfPageTexts(file("printed.pdf")).size(), 6u);
    EXPECT_TRUE(dialogs.messages.empty());

    window.choosePrinter = [](QPrinter&) { return false; };  // cancelled
    // The first print's file has to go, or its presence would hide whether the cancelled print
    // wrote anything.
    fs::remove(file("printed.pdf"));
    button("print")->click();
    EXPECT_FALSE(fs::exists(file("printed.pdf")));
    EXPECT_TRUE(dialogs.messages.empty());

    std::vector<long> errors;
    window.onError = [&](const RuntimeError& e) { errors.push_back(e.number()); };
    window.choosePrinter = [](QPrinter& printer) {
        printer.setPrinterName(QStringLiteral("Levora No Such Printer"));
        return true;
    };
    button("print")->click();
    // Exactly one error, so a failed print is neither passed over nor reported twice.
    EXPECT_EQ(errors, std::vector<long>{printerr::PrinterError});
}

}  // namespace
}  // namespace levora::ui::qt
