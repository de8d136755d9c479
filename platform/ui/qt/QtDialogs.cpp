#include "platform/ui/qt/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLatin1String>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringList>
#include <QStyle>
#include <QTimer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <system_error>
#include <vector>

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

int titleBarWidth(const QString& title) {
    // The window manager draws the title in its own face, commonly bold and
    // larger than the windows' 8-point type.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    font.setPointSizeF(std::max(font.pointSizeF(), 10.0));
    const int button = std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), 20);
    return QFontMetrics(font).horizontalAdvance(title) + 5 * button + 24;
}

bool boxesSeen() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && !platform.startsWith(QLatin1String("minimal"));
}

namespace {

std::string environmentSetting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool xServerAnswers() {
    if (environmentSetting("DISPLAY").empty()) return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

// A stale WAYLAND_DISPLAY names a socket nobody listens on any more.
bool waylandCompositorAnswers() {
    std::string name = environmentSetting("WAYLAND_DISPLAY");
    if (name.empty()) name = "wayland-0";
    std::filesystem::path socketPath = name;
    if (socketPath.is_relative()) {
        const std::string runtime = environmentSetting("XDG_RUNTIME_DIR");
        if (runtime.empty()) return false;
        socketPath = std::filesystem::path(runtime) / name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = socketPath.string();
    if (text.size() >= sizeof address.sun_path) return false;
    std::copy(text.begin(), text.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Whether a platform plugin of the name is installed where Qt looks for one.
bool platformPluginInstalled(const std::string& platform) {
    std::vector<std::filesystem::path> folders;
    for (const char* setting : {"QT_QPA_PLATFORM_PLUGIN_PATH", "QT_PLUGIN_PATH"}) {
        const QStringList parts =
            QString::fromStdString(environmentSetting(setting)).split(':', Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            const std::filesystem::path folder = part.toStdString();
            folders.push_back(std::string(setting) == "QT_PLUGIN_PATH" ? folder / "platforms"
                                                                       : folder);
        }
    }
    folders.push_back(
        std::filesystem::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) /
        "platforms");
    // The Wayland plugins are files of their own names ("libqwayland-egl.so").
    const std::string stem = platform == "wayland" ? "libqwayland" : "libq" + platform + ".so";
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string file = entry.path().filename().string();
            if (platform == "wayland" ? file.starts_with(stem) && file.ends_with(".so")
                                      : file == stem)
                return true;
        }
    }
    return false;
}

bool platformUsable(const std::string& entry) {
    // "vnc:size=800x600": the options follow the name.
    const std::string name = entry.substr(0, entry.find(':'));
    if (name.empty() || !platformPluginInstalled(name.starts_with("wayland") ? "wayland" : name))
        return false;
    if (name == "xcb") return xServerAnswers();
    if (name.starts_with("wayland")) return waylandCompositorAnswers();
    return true;
}

}  // namespace

std::optional<std::string> usablePlatform() {
    const std::string named = environmentSetting("QT_QPA_PLATFORM");
    if (!named.empty()) {
        for (const QString& entry : QString::fromStdString(named).split(';', Qt::SkipEmptyParts))
            if (platformUsable(entry.trimmed().toStdString())) return entry.trimmed().toStdString();
        return std::nullopt;
    }
    if (platformUsable("xcb")) return "xcb";
    if (platformUsable("wayland")) return "wayland";
    return std::nullopt;
}

PlatformArguments::PlatformArguments(int argc, char* argv[], const std::string& platform) {
    for (int i = 0; i < argc; ++i) {
        texts_.emplace_back(argv[i]);
        if (i == 0) {
            texts_.emplace_back("-platform");
            texts_.push_back(platform);
        }
    }
    for (std::string& text : texts_) pointers_.push_back(text.data());
    count_ = static_cast<int>(texts_.size());
    pointers_.push_back(nullptr);
}

MsgResult QtDialogs::showMessage(const MessageBoxRequest& request) {
    QWidget* const over = QApplication::activeWindow();
    QMessageBox box(over);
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
    // The box is at least as wide as its whole title, which the window
    // manager draws in its own, often bold, font beside an icon and three buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // A box that waits for a person shows the normal pointer, also during
    // long work that shows the hourglass.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    // A box over no window of the program (a copy refused at start, before
    // its first window) is one the window manager may open behind the window
    // the person works in, where the program looks hung: it stays on top and
    // asks for the keys once it shows.
    if (over == nullptr) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        QTimer::singleShot(0, &box, [&box] {
            box.raise();
            box.activateWindow();
        });
    }
    box.exec();
    if (busy) QApplication::restoreOverrideCursor();
    for (std::size_t i = 0; i < pushButtons.size(); ++i)
        if (box.clickedButton() == pushButtons[i]) return buttons[i].second;
    return buttons.back().second;
}

std::filesystem::path startFolder(const FileDialogRequest& request) {
    auto writable = [](const std::filesystem::path& folder) {
        std::error_code ec;
        return !folder.empty() && folder.is_absolute() && folder != folder.root_path() &&
               std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), W_OK) == 0;
    };
    // A whole path as the proposed name (the dialog's last file) opens its folder.
    const std::filesystem::path named(request.fileName);
    if (named.is_absolute() && writable(named.parent_path())) return named.parent_path();
    if (writable(request.initialDir)) return request.initialDir;
    if (writable(request.fallbackDir)) return request.fallbackDir;
    return QDir::homePath().toStdString();
}

namespace {

// A default extension as the dialog wants it: ".xml" and "*.pdf" are "xml" and "pdf".
QString suffixOf(const std::string& defaultExt) {
    QString suffix = QString::fromStdString(defaultExt);
    while (suffix.startsWith('*') || suffix.startsWith('.')) suffix.remove(0, 1);
    return suffix;
}

// The name a dialog proposes: the file's name without its folder; a pattern
// ("*.pdf") proposes nothing.
QString proposedName(const std::string& fileName) {
    const QString name =
        QString::fromStdString(std::filesystem::path(fileName).filename().string());
    return name.contains('*') || name.contains('?') ? QString() : name;
}

std::optional<std::filesystem::path> runFileDialog(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                       QString::fromStdString(startFolder(request).string()),
                       toQtFilter(request.filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffixOf(request.defaultExt));
    // An open dialog proposes a name only where that file is: a name that is
    // not there would keep its Open button disabled.
    const QString name = proposedName(request.fileName);
    if (!name.isEmpty() && (save || dialog.directory().exists(name))) dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

}  // namespace

std::optional<std::filesystem::path> QtDialogs::openFile(const FileDialogRequest& request) {
    return runFileDialog(request, false);
}

std::optional<std::filesystem::path> QtDialogs::saveFile(const FileDialogRequest& request) {
    return runFileDialog(request, true);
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
