#include "platform/ui/qt/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLatin1String>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringList>

#include <iostream>

#include "platform/ui/qt/QtFrontEnd.h"

namespace levora::ui::qt {

QString toQtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        if (!name.contains('(')) name += " (" + patterns + ")";
        out << name;
    }
    return out.join(";;");
}

bool boxesSeen() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && !platform.startsWith(QLatin1String("minimal"));
}

MsgResult QtDialogs::showMessage(const MessageBoxRequest& request) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QString::fromStdString(request.title));
    box.setText(QString::fromStdString(request.text));
    switch (request.icon) {
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::None:
            break;
    }
    // The buttons in the order the box names them (Abort, Retry, Ignore),
    // not in the order of the desktop's own button-box rules.
    std::vector<std::pair<QString, MsgResult>> buttons;
    switch (request.buttons) {
        case MsgButtons::OK:
            buttons = {{"OK", MsgResult::OK}};
            break;
        case MsgButtons::OKCancel:
            buttons = {{"OK", MsgResult::OK}, {"Cancel", MsgResult::Cancel}};
            break;
        case MsgButtons::AbortRetryIgnore:
            buttons = {{"&Abort", MsgResult::Abort},
                       {"&Retry", MsgResult::Retry},
                       {"&Ignore", MsgResult::Ignore}};
            break;
        case MsgButtons::YesNoCancel:
            buttons = {
                {"&Yes", MsgResult::Yes}, {"&No", MsgResult::No}, {"Cancel", MsgResult::Cancel}};
            break;
        case MsgButtons::YesNo:
            buttons = {{"&Yes", MsgResult::Yes}, {"&No", MsgResult::No}};
            break;
        case MsgButtons::RetryCancel:
            buttons = {{"&Retry", MsgResult::Retry}, {"Cancel", MsgResult::Cancel}};
            break;
    }
    const std::size_t def = static_cast<std::size_t>(std::max(request.defaultButton, 1) - 1);
    if (unattended_) {
        // Nobody would see the box, and it would wait for ever: its words go to
        // standard error and it takes its default answer.
        std::cerr << request.title << ": " << request.text << '\n';
        return buttons[def < buttons.size() ? def : 0].second;
    }
    std::vector<QPushButton*> pushButtons;
    for (const auto& [text, result] : buttons)
        pushButtons.push_back(box.addButton(text, QMessageBox::ActionRole));
    if (def < pushButtons.size()) box.setDefaultButton(pushButtons[def]);
    // Escape and the close box answer as the box's last button, as they always have.
    box.setEscapeButton(pushButtons.back());
    // The box is at least as wide as its whole title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                                   .horizontalAdvance(box.windowTitle()) +
                               120;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    // A box that waits for a person shows the normal pointer, also during
    // long work that shows the hourglass.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (busy) QApplication::restoreOverrideCursor();
    for (std::size_t i = 0; i < pushButtons.size(); ++i)
        if (box.clickedButton() == pushButtons[i]) return buttons[i].second;
    return buttons.back().second;
}

std::optional<std::filesystem::path> QtDialogs::openFile(const FileDialogRequest& request) {
    const QString file = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), QString::fromStdString(request.title),
        QString::fromStdString((request.initialDir / request.fileName).string()),
        toQtFilter(request.filter));
    if (file.isEmpty()) return std::nullopt;
    return std::filesystem::path(file.toStdString());
}

std::optional<std::filesystem::path> QtDialogs::saveFile(const FileDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                       QString::fromStdString(request.initialDir.string()),
                       toQtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
    dialog.selectFile(QString::fromStdString(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

std::optional<PrintSettings> QtDialogs::printSetup(const PrintSettings& current) {
    QPrinter printer;
    if (!current.printerName.empty())
        printer.setPrinterName(QString::fromStdString(current.printerName));
    printer.setCopyCount(current.copies);
    printer.setCollateCopies(current.collate);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    PrintSettings out = current;
    out.copies = printer.copyCount();
    out.collate = printer.collateCopies();
    out.printerName = printer.printerName().toStdString();
    if (printer.outputFormat() == QPrinter::PdfFormat)
        out.outputFile = printer.outputFileName().toStdString();
    return out;
}

void QtDialogs::showModal(Form& form) {
    if (frontEnd_ != nullptr) frontEnd_->runModal(form);
}

}  // namespace levora::ui::qt
