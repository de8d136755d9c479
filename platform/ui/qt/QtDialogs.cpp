#include "platform/ui/qt/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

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
    std::vector<std::pair<QMessageBox::StandardButton, MsgResult>> buttons;
    switch (request.buttons) {
        case MsgButtons::OK:
            buttons = {{QMessageBox::Ok, MsgResult::OK}};
            break;
        case MsgButtons::OKCancel:
            buttons = {{QMessageBox::Ok, MsgResult::OK}, {QMessageBox::Cancel, MsgResult::Cancel}};
            break;
        case MsgButtons::AbortRetryIgnore:
            buttons = {{QMessageBox::Abort, MsgResult::Abort},
                       {QMessageBox::Retry, MsgResult::Retry},
                       {QMessageBox::Ignore, MsgResult::Ignore}};
            break;
        case MsgButtons::YesNoCancel:
            buttons = {{QMessageBox::Yes, MsgResult::Yes},
                       {QMessageBox::No, MsgResult::No},
                       {QMessageBox::Cancel, MsgResult::Cancel}};
            break;
        case MsgButtons::YesNo:
            buttons = {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}};
            break;
        case MsgButtons::RetryCancel:
            buttons = {{QMessageBox::Retry, MsgResult::Retry},
                       {QMessageBox::Cancel, MsgResult::Cancel}};
            break;
    }
    QMessageBox::StandardButtons set;
    for (const auto& [b, r] : buttons) set |= b;
    box.setStandardButtons(set);
    const std::size_t def = static_cast<std::size_t>(std::max(request.defaultButton, 1) - 1);
    if (def < buttons.size()) box.setDefaultButton(buttons[def].first);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& [b, r] : buttons)
        if (b == pressed) return r;
    // Closing the box answers as its escape button would.
    return buttons.size() > 1 ? buttons.back().second : MsgResult::OK;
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
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    PrintSettings out = current;
    out.copies = printer.copyCount();
    out.printerName = printer.printerName().toStdString();
    return out;
}

void QtDialogs::showModal(Form& form) {
    if (frontEnd_ != nullptr) frontEnd_->runModal(form);
}

}  // namespace levora::ui::qt
