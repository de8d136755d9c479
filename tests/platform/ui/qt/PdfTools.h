#pragma once

// Reading PDF output back through poppler's command-line tools.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace levora::ui::qt::test {

inline std::string runTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput().toStdString();
}

// The text of each page, blanks and line ends folded into single blanks.
inline std::vector<std::string> pdfPageTexts(const std::filesystem::path& file) {
    const std::string raw =
        runTool(QStringLiteral("pdftotext"), {QString::fromStdString(file.string()), "-"});
    std::vector<std::string> pages(1);
    bool blank = false;
    for (char c : raw) {
        if (c == '\f') {
            pages.emplace_back();
            blank = false;
        } else if (c == ' ' || c == '\n' || c == '\t') {
            blank = !pages.back().empty();
        } else {
            if (blank) pages.back() += ' ';
            blank = false;
            pages.back() += c;
        }
    }
    if (pages.size() > 1 && pages.back().empty()) pages.pop_back();  // after the last page
    return pages;
}

inline std::string pdfText(const std::filesystem::path& file) {
    std::string all;
    for (const auto& p : pdfPageTexts(file)) all += p + " ";
    return all;
}

// "595 x 842" for each page, sizes in whole points.
inline std::vector<std::string> pdfPageSizes(const std::filesystem::path& file) {
    const QString path = QString::fromStdString(file.string());
    std::istringstream info(runTool(QStringLiteral("pdfinfo"), {path}));
    int pages = 0;
    for (std::string line; std::getline(info, line);)
        if (line.rfind("Pages:", 0) == 0) pages = std::stoi(line.substr(6));
    std::istringstream sizes(
        runTool(QStringLiteral("pdfinfo"), {"-f", "1", "-l", QString::number(pages), path}));
    std::vector<std::string> out;
    for (std::string line; std::getline(sizes, line);) {
        const auto at = line.find(" size: ");
        if (line.rfind("Page ", 0) != 0 || at == std::string::npos) continue;
        std::istringstream dims(line.substr(at + 7));
        double w = 0, h = 0;
        std::string x;
        dims >> w >> x >> h;
        out.push_back(std::to_string(std::lround(w)) + " x " + std::to_string(std::lround(h)));
    }
    return out;
}

// Where the ink of a PDF page starts: the left and top edges, in points, of
// what the page draws (text, lines and boxes alike), read from the page as
// poppler renders it at 72 dots to the inch; -1 for a blank page.
struct InkEdge {
    int left = -1;
    int top = -1;
};
inline InkEdge pdfInkEdge(const std::filesystem::path& file, int page = 1) {
    const std::filesystem::path root = file.parent_path() / (file.stem().string() + "-ink");
    runTool(QStringLiteral("pdftoppm"),
            {"-r", "72", "-gray", "-singlefile", "-f", QString::number(page), "-l",
             QString::number(page), QString::fromStdString(file.string()),
             QString::fromStdString(root.string())});
    const QImage image(QString::fromStdString(root.string() + ".pgm"));
    EXPECT_FALSE(image.isNull()) << "no picture of " << file;
    InkEdge edge;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                if (edge.top < 0) edge.top = y;
                if (edge.left < 0 || x < edge.left) edge.left = x;
            }
    return edge;
}

}  // namespace levora::ui::qt::test
