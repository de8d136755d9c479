#pragma once

#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

#include "platform/ui/FormHost.h"
#include "platform/ui/qt/FormWindow.h"

class QEventLoop;
class QMdiArea;

namespace levora::ui::qt {

class WaitCursor;

// Draws the forms of one FormHost as real windows, runs their timers on Qt
// timers and the host's idle work (sent keys, released forms) after each event.
class QtFrontEnd : public FrontEnd, public TimerService, public WindowKeeper {
  public:
    explicit QtFrontEnd(FormHost& host);
    ~QtFrontEnd() override;
    QtFrontEnd(const QtFrontEnd&) = delete;
    QtFrontEnd& operator=(const QtFrontEnd&) = delete;

    // FrontEnd
    void formShown(Form& form) override;
    void formHidden(Form& form) override;
    void formUnloaded(Form& form) override;
    void popupMenu(Form& form, Menu& menu) override;
    void requestIdle() override;
    // The hourglass is an override cursor over every window of the program.
    void mousePointerChanged(MousePointer pointer) override;

    // TimerService
    void start(Timer& timer) override;
    void stop(Timer& timer) override;

    // The window of a loaded form (created on first need).
    FormWindow& window(Form& form);
    FormWindow* findWindow(const Form& form) const;
    // Runs a nested event loop until the form is hidden or unloaded.
    void runModal(Form& form);

    // WindowKeeper
    QWidget* topWidgetOf(const Form& form) const override;
    void releaseWindow(Form& form) override { formUnloaded(form); }

  private:
    QMdiArea* mdiAreaFor(Form& child);

    FormHost& host_;
    std::map<const Form*, std::unique_ptr<FormWindow>> windows_;
    std::map<const Timer*, std::unique_ptr<QTimer>> timers_;
    std::map<const Form*, QEventLoop*> modalLoops_;
    bool idleQueued_ = false;
    // Set while the hourglass shows; going, it gives the cursor back.
    std::unique_ptr<WaitCursor> waitCursor_;
    // Owner of queued calls, so none runs after the front end is gone.
    QObject context_;
};

}  // namespace levora::ui::qt
