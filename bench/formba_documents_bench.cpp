// Times the Form BA documents against floors measured in the same run; every
// figure is the median of the rounds:
//   1. writing the XML document from the window (every schedule at 1,000 rows,
//      the other-persons schedule at its twelve), against pugixml saving the
//      same document from its own tree;
//   2. reading it back into the window, against pugixml parsing it plus the
//      same cells put into the grids;
//   3. staging the grids, filling the printed Form BA and writing its PDF at
//      500 and at 2,000 rows, against QPdfWriter painting the same texts at
//      the same places: printing is linear when the two ratios agree;
//   4. importing two 50 MB files, one with a million elements the reader does
//      not know and one with 230,000 tax payments, against pugixml parsing the
//      same file, in time and in peak memory (each measured in a child
//      process, as the growth of its resident set).
//
// Usage: formba-documents-bench [rounds] [xml|print|import]   (default 5 rounds, every part)

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <iostream>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dbupdate/steps/StepEngine.h"
#include "formba/documents/FormBADocuments.h"
#include "formba/documents/FormBAXml.h"
#include "formba/documents/PrintedFormBA.h"
#include "formba/documents/ReturnFiles.h"
#include "formba/documents/XmlValues.h"
#include "platform/basic/Clock.h"
#include "platform/ui/Grid.h"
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

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time of this process so far, in milliseconds: on a machine
// shared with other work the wall clock also counts the waits for a processor.
double processorMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Medians of `rounds` runs, in milliseconds: of the wall clock and of the
// processor time.
struct Time {
    double wall = 0;
    double processor = 0;
};

Time median(int rounds, const std::function<void()>& fn) {
    std::vector<double> walls;
    std::vector<double> processors;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        const double processorStart = processorMilliseconds();
        fn();
        processors.push_back(processorMilliseconds() - processorStart);
        walls.push_back(millisecondsSince(start));
    }
    std::sort(walls.begin(), walls.end());
    std::sort(processors.begin(), processors.end());
    return {walls[walls.size() / 2], processors[processors.size() / 2]};
}

// The growth of the resident set while `fn` runs, in MB, measured in a child
// process so that no earlier round's memory hides it: the child frees what it
// can, resets its peak and reports the peak over where it started.
double peakMegabytes(const std::function<void()>& fn) {
    auto residentKb = [](const char* field) {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
        return 0L;
    };
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = residentKb("VmRSS:");
        fn();
        const double grown = static_cast<double>(residentKb("VmHWM:") - before) / 1024.0;
        const ssize_t written = write(pipeEnds[1], &grown, sizeof grown);
        _exit(written == sizeof grown ? 0 : 1);
    }
    close(pipeEnds[1]);
    double grown = -1;
    if (read(pipeEnds[0], &grown, sizeof grown) != sizeof grown) grown = -1;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return grown;
}

void line(const std::string& what, double ours, double floor, const char* unit = "MB") {
    std::printf("%-52s %9.1f %s   floor %9.1f %s   ratio %5.2f\n", what.c_str(), ours, unit, floor,
                unit, ours / floor);
}

void line(const std::string& what, Time ours, Time floor) {
    std::printf(
        "%-52s %9.1f ms   floor %9.1f ms   ratio %5.2f   (processor: %.1f / %.1f ms, "
        "ratio %.2f)\n",
        what.c_str(), ours.wall, floor.wall, ours.wall / floor.wall, ours.processor,
        floor.processor, ours.processor / floor.processor);
}

// A written document with a million elements no reader knows at the start of
// the return's group, so that every field is looked up past them.
std::string withUnknownElements(const std::string& document) {
    const std::string group = "<FBAMain:Form_BA>\r\n";
    const std::size_t at = document.find(group);
    if (at == std::string::npos) throw std::runtime_error("no return group");
    std::string extra;
    extra.reserve(52'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
        const std::string name = "FBAMain:Unknown" + std::to_string(i % 1000);
        extra += "    <" + name + ">a value " + std::to_string(i) + "</" + name + ">\r\n";
    }
    std::string out = document;
    out.insert(at + group.size(), extra);
    return out;
}

// A written document whose tax payments are `count` copies of its first.
std::string withTaxPayments(const std::string& document, int count) {
    const std::string open = "<FBAMain:TaxPayment>";
    const std::string close = "</FBAMain:TaxPayment>\r\n";
    const std::size_t first = document.find(open);
    const std::size_t last = document.rfind(close);
    if (first == std::string::npos || last == std::string::npos)
        throw std::runtime_error("no tax payments");
    const std::size_t lineStart = document.rfind('\n', first) + 1;
    const std::size_t oneEnd = document.find(close, first) + close.size();
    const std::string one = document.substr(lineStart, oneEnd - lineStart);
    std::string rows;
    rows.reserve(one.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) rows += one;
    std::string out = document.substr(0, lineStart);
    out += rows;
    out += document.substr(last + close.size());
    return out;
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
    const std::string only = argc > 2 ? argv[2] : "";
    auto part = [&](const char* name) { return only.empty() || only == name; };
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
    std::printf("medians of %d rounds\n", rounds);

    // 1 and 2: the document written and read back.
    if (part("xml")) {
        const auto fillStart = Clock::now();
        formba::test::fillSampleReturn(form, Rows);
        std::printf("maximal return (%d rows) filled in %.0f ms\n", Rows,
                    millisecondsSince(fillStart));

        std::string text;
        const Time write =
            median(rounds, [&] { text = formba::FormBADocumentText(app, form, true); });
        std::printf("document: %zu bytes, %zu lines\n", text.size(),
                    static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
        pugi::xml_document tree;
        const pugi::xml_parse_result parsed = tree.load_buffer(text.data(), text.size());
        if (!parsed) {
            std::printf("the document does not parse: %s at %td\n", parsed.description(),
                        parsed.offset);
            return 1;
        }
        const Time save = median(rounds, [&] {
            std::ostringstream out;
            tree.save(out, "  ", pugi::format_default | pugi::format_no_declaration);
        });
        line("write the document from the window", write, save);

        const Time read = median(rounds, [&] {
            formba::ClearFormBA(form);
            formba::ReadFormBAXml(form, xml::Document::parse(text), "FBAMain:");
        });
        const std::vector<formba::test::ScheduleCell> cells = formba::test::scheduleCells(form);
        const Time readFloor = median(rounds, [&] {
            pugi::xml_document d;
            d.load_buffer(text.data(), text.size());
            for (const formba::test::ScheduleCell& c : cells)
                form.control<ui::Grid>(c.grid).setText(c.col, c.row, c.text);
        });
        line("read it back into the window (floor: parse + cells)", read, readFloor);
    }

    // 3: the printed form at two sizes.
    const auto folder = install.root();
    for (const int rows : {500, 2000}) {
        if (!part("print")) break;
        formba::ClearFormBA(form);
        formba::test::fillSampleReturn(form, rows);
        std::vector<report::Page> pages;
        double stage = 0;
        double render = 0;
        const Time print = median(rounds, [&] {
            auto start = Clock::now();
            const auto work = formba::SaveBusinessAsset(app, form);
            stage = millisecondsSince(start);
            start = Clock::now();
            auto report = formba::MakeFormBAReport(std::filesystem::path(LEVORA_BINARY_DIR) / "bin",
                                                   form, *work);
            pages = report->render();
            render = millisecondsSince(start);
            ui::qt::exportPdf(folder / "FormBA.pdf", pages, "Form BA");
        });
        const Time floor = median(rounds, [&] { paintFloor(folder / "floor.pdf", pages); });
        std::printf(
            "printed Form BA, %d rows: %zu pages (last round: staging %.1f ms, fill and "
            "render %.1f ms)\n",
            rows, pages.size(), stage, render);
        line("stage, fill, render and write the PDF, " + std::to_string(rows) + " rows", print,
             floor);
    }

    // 4: the two large imports.
    if (!part("import")) return 0;
    formba::ClearFormBA(form);
    formba::test::fillSampleReturn(form, 3);
    const std::string small = formba::FormBADocumentText(app, form, true);
    const struct {
        const char* what;
        std::string document;
    } imports[] = {
        {"a million unknown elements", withUnknownElements(small)},
        {"230,000 tax payments", withTaxPayments(small, 230'000)},
    };
    for (const auto& import : imports) {
        const auto file = folder / "import.xml";
        formba::WriteDocumentFile(file, import.document);
        std::printf("import with %s: %.1f MB\n", import.what,
                    static_cast<double>(import.document.size()) / 1e6);
        auto importFile = [&] {
            formba::ClearFormBA(form);
            if (!formba::OpenFormBAXml(app, form, file)) throw std::runtime_error("not read");
        };
        auto parseFile = [&] {
            pugi::xml_document d;
            if (!d.load_file(file.c_str())) throw std::runtime_error("not parsed");
        };
        // Memory first, while the grids are still as small as the window had them.
        const double ourPeak = peakMegabytes(importFile);
        const double floorPeak = peakMegabytes(parseFile);
        const Time ours = median(rounds, importFile);
        const Time floor = median(rounds, parseFile);
        line("  import the file", ours, floor);
        line("  peak memory of the import", ourPeak, floorPeak);
        std::filesystem::remove(file);
    }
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
