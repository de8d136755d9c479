#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"

namespace levora::ui::qt {

class QtFrontEnd;

// Real dialogs: message boxes, file dialogs, the print dialog, and modal forms
// through a nested event loop of the front end.
class QtDialogs : public Dialogs {
  public:
    QtDialogs(std::string programTitle, QtFrontEnd* frontEnd = nullptr)
        : Dialogs(std::move(programTitle)), frontEnd_(frontEnd) {}
    void setFrontEnd(QtFrontEnd* frontEnd) { frontEnd_ = frontEnd; }
    // Unattended, a message box writes its title and text to standard error
    // and takes its default answer instead of waiting for a click.
    void setUnattended(bool unattended) { unattended_ = unattended; }

    MsgResult showMessage(const MessageBoxRequest& request) override;
    std::optional<std::filesystem::path> openFile(const FileDialogRequest& request) override;
    std::optional<std::filesystem::path> saveFile(const FileDialogRequest& request) override;
    std::optional<PrintSettings> printSetup(const PrintSettings& current) override;
    void showModal(Form& form) override;

  private:
    QtFrontEnd* frontEnd_;
    bool unattended_ = false;
};

// The width a window needs for its whole title in a window manager's title
// bar: the title in a bold face of at least 10 points, with room for an icon
// and the buttons.
int titleBarWidth(const QString& title);

// Whether a person can see a box: not on the offscreen and minimal platforms.
bool boxesSeen();

// The platform Qt can open, for its "-platform" argument: the first of those
// QT_QPA_PLATFORM names ("wayland;xcb") whose plugin is installed and whose
// server answers; with none named, an X display that accepts a connection,
// else a Wayland compositor that does. Nothing when there is none: Qt would
// end the program, so a program asks before it starts Qt.
std::optional<std::string> usablePlatform();

// A program's arguments with "-platform <name>" put after the program's own
// name, alive as long as the QApplication that takes them.
class PlatformArguments {
  public:
    PlatformArguments(int argc, char* argv[], const std::string& platform);
    PlatformArguments(const PlatformArguments&) = delete;
    PlatformArguments& operator=(const PlatformArguments&) = delete;
    int& argc() { return count_; }
    char** argv() { return pointers_.data(); }

  private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
    int count_ = 0;
};

// The folder a file dialog starts in: the folder of a proposed name given as
// a whole path, else the request's folder, when a person can write to it;
// else the fallback folder, else the home folder; never "/".
std::filesystem::path startFolder(const FileDialogRequest& request);

// "XML Files (*.xml)|*.xml|All Files (*.*)|*.*" to Qt's ";;" filter form.
QString toQtFilter(const std::string& filter);

}  // namespace levora::ui::qt
