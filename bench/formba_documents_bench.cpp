// Times the Form BA documents on a maximal return (every schedule at 1,000
// rows, the other-persons schedule at its twelve) against floors measured in
// the same run:
//   1. writing the XML document from the window, against pugixml saving the
//      same document from its own tree;
//   2. reading it back into the window, against pugixml parsing it;
//   3. staging the grids, filling the printed Form BA and writing its PDF,
//      against QPdfWriter painting the same texts at the same places.
//
// Usage: formba-documents-bench [rounds]   (default 5; the best round counts)

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <iostream>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

#include "dbupdate/steps/StepEngine.h"
#include "formba/documents/FormBADocuments.h"
#include "formba/documents/FormBAXml.h"
#include "formba/documents/PrintedFormBA.h"
#include "formba/documents/ReturnFiles.h"
#include "platform/basic/Clock.h"
#include "platform/ui/qt/PagePainter.h"
#include "platform/ui/qt/Printing.h"
#include "shell/frmITMDIParent.h"
#include "shell/frmWealthMain.h"
#include "testing/FakeLauncher.h"
#include "testing/TempInstallation.h"
#include "tests/formba/documents/SampleReturn.h"

namespace {

using namespace levora;
using Clock = std::chrono::steady_clock;

class QuietDialogs : public ui::Dialogs {
  public:
    ui::MsgResult showMessage(const ui::MessageBoxRequest&) override { return ui::MsgResult::OK; }
    std::optional<std::filesystem::path> openFile(const ui::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> saveFile(const ui::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<ui::PrintSettings> printSetup(const ui::PrintSettings&) override {
        return std::nullopt;
    }
    void showModal(ui::Form& form) override { form.hide(); }
};

// The best of `rounds` runs, in milliseconds.
double best(int rounds, const std::function<void()>& fn) {
    double out = 1e300;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        fn();
        out =
            std::min(out, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return out;
}

void line(const char* what, double ours, double floor) {
    std::printf("%-44s %10.1f ms   floor %10.1f ms   ratio %5.2f\n", what, ours, floor,
                ours / floor);
}

// Paints the texts, lines and boxes of the pages straight onto a PDF, each
// where the report put it: what any PDF of the same page costs.
void paintFloor(const std::filesystem::path& file, const std::vector<report::Page>& pages) {
    QPdfWriter writer(QString::fromStdString(file.string()));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(1440);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    QFont font("Arial");
    font.setPixelSize(140);
    painter.setFont(font);
    bool first = true;
    for (const auto& page : pages) {
        if (!first) writer.newPage();
        first = false;
        for (const auto& p : page.primitives) {
            if (const auto* t = std::get_if<report::TextPrimitive>(&p)) {
                painter.drawText(QRectF(t->box.left, t->box.top, t->box.width, t->box.height),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                 QString::fromStdString(t->text));
            } else if (const auto* l = std::get_if<report::LinePrimitive>(&p)) {
                painter.drawLine(l->x1, l->y1, l->x2, l->y2);
            } else if (const auto* r = std::get_if<report::RectPrimitive>(&p)) {
                painter.drawRect(QRectF(r->box.left, r->box.top, r->box.width, r->box.height));
            }
        }
    }
}

}  // namespace

int run(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication qapp(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    constexpr int Rows = 1000;

    testing::TempInstallation install;
    {
        db::Connection wtax = install.open("LVWTax.mdb");
        for (const auto& step : dbupdate::wealthTaxSteps()) dbupdate::runStep(step, &wtax);
        db::Connection assessee = install.open("Assessee.mdb");
        for (const auto& step : dbupdate::assesseeDatabaseSteps())
            dbupdate::runStep(step, &assessee);
    }
    QuietDialogs dialogs;
    basic::ManualClock clock{std::chrono::local_days{std::chrono::year{2014} / 8 / 1}};
    testing::FakeLauncher launcher;
    shell::App app(shell::Edition::Current, shell::AppServices{install.registry(), dialogs, clock,
                                                               launcher, install.programFolder()});
    app.setCommandLine("2014-2015 1234 Individual X 0");
    app.computerNameSource = [] { return std::string("BENCH"); };
    shell::registerShellForms(app);
    formba::registerFormBAForms(app, {formba::FormBADocumentsExtension()});
    app.form<shell::frmWealthMain>(shell::WealthMainFormName).cmdformBA_Click();
    auto& form = app.form<formba::frmFormBA>(formba::FormBAFormName);

    const auto fillStart = Clock::now();
    formba::test::fillSampleReturn(form, Rows);
    std::printf("maximal return filled in %.0f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - fillStart).count());

    std::string text;
    const double write = best(rounds, [&] { text = formba::FormBADocumentText(app, form, true); });
    std::printf("document: %zu bytes, %zu lines\n", text.size(),
                static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    pugi::xml_document tree;
    const pugi::xml_parse_result parsed = tree.load_buffer(text.data(), text.size());
    if (!parsed) {
        std::printf("the document does not parse: %s at %td\n", parsed.description(),
                    parsed.offset);
        return 1;
    }
    const double save = best(rounds, [&] {
        std::ostringstream out;
        tree.save(out, "  ", pugi::format_default | pugi::format_no_declaration);
    });
    line("write the document from the window", write, save);

    const double parseOnly = best(rounds, [&] {
        pugi::xml_document d;
        d.load_buffer(text.data(), text.size());
    });
    const double read = best(rounds, [&] {
        formba::ClearFormBA(form);
        formba::ReadFormBAXml(form, xml::Document::parse(text), "FBAMain:");
    });
    line("read it back into the window", read, parseOnly);

    const auto folder = install.root();
    std::vector<report::Page> pages;
    const double print = best(rounds, [&] {
        const auto work = formba::SaveBusinessAsset(app, form);
        auto report =
            formba::MakeFormBAReport(std::filesystem::path(LEVORA_BINARY_DIR) / "bin", form, *work);
        pages = report->render();
        ui::qt::exportPdf(folder / "FormBA.pdf", pages, "Form BA");
    });
    const double floor = best(rounds, [&] { paintFloor(folder / "floor.pdf", pages); });
    std::printf("printed Form BA: %zu pages\n", pages.size());
    line("stage, fill, render and write the PDF", print, floor);
    return 0;
}

int main(int argc, char* argv[]) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "benchmark failed: " << e.what() << '\n';
        return 1;
    }
}
