#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <map>
#include <memory>

#include "platform/ui/Control.h"
#include "platform/ui/FormHost.h"

class QEventLoop;
class QMdiArea;

namespace levora::ui::qt {

class FormWindow;
class WaitCursor;

// The font of every window: the forms' twips geometry and their grids'
// column widths in characters were designed for an 8-point sans-serif face
// of these metrics (Arial's, which Liberation Sans shares).
QFont windowFont();
// The faces the forms' designs name, and the installed look-alike that
// fontconfig gives for each (Debian's fonts-liberation2 and fonts-dejavu-core).
struct FontLookAlike {
    const char* designed;
    const char* installed;
};
inline constexpr FontLookAlike FontLookAlikes[] = {
    {face::TimesNewRoman, "Liberation Serif"},
    // Arial's widths, for which the forms' twips were measured.
    {face::MsSansSerif, "Liberation Sans"},
    // Drawn after Verdana's wide proportions.
    {face::Verdana, "DejaVu Sans"},
};
// Tells fontconfig to give each designed face its look-alike before any
// other match; the QtFrontEnd does so when it starts.
void installFontLookAlikes();
// The margin a grid cell keeps on either side of its text, in pixels.
int cellMargin();

// Twips to pixels at 96 dpi.
inline int px(double twips) { return static_cast<int>(std::lround(twips / 15.0)); }
inline double twips(int pixels) { return pixels * 15.0; }

// Draws the forms of one FormHost as real windows, runs their timers on Qt
// timers and the host's idle work (sent keys, released forms) after each event.
class QtFrontEnd : public FrontEnd, public TimerService {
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
