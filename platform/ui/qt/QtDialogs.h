#pragma once

#include <QString>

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

// Whether Qt can open its platform: one named in QT_QPA_PLATFORM that needs no
// X server, a Wayland session, or an X display that accepts a connection.
// Qt ends the program when it cannot, so a program asks before it starts Qt.
bool displayAvailable();

// The folder a file dialog starts in: the folder of a proposed name given as
// a whole path, else the request's folder, when a person can write to it;
// else the fallback folder, else the home folder; never "/".
std::filesystem::path startFolder(const FileDialogRequest& request);

// "XML Files (*.xml)|*.xml|All Files (*.*)|*.*" to Qt's ";;" filter form.
QString toQtFilter(const std::string& filter);

}  // namespace levora::ui::qt
