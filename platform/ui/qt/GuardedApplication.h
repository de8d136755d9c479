#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "platform/basic/Error.h"

namespace levora::ui::qt {

// What the program does with a failure that left an event's handling.
struct EventFailureHandling {
    // Records it at once (the program's error log); never throws.
    std::function<void(const std::string& context, const RuntimeError& error)> log;
    // Shows it to the person (the error box), later, from the event loop.
    std::function<void(const RuntimeError& error)> show;
};

// The programs' application object. An exception that leaves the handling of
// an event (an event filter, a widget's binding, a timer, a queued call) would
// end the program with no line in its error log; notify() catches it, logs it
// at once, shows it once the failing event is over and carries on. The forms'
// own handlers catch their errors themselves (Form::runHandler); this is the
// net under the rest.
class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int& argc, char** argv);
    GuardedApplication(const GuardedApplication&) = delete;
    GuardedApplication& operator=(const GuardedApplication&) = delete;

    // Hands the failures to a handling while it lives: the handling's parts
    // (an App, its dialogs) usually live shorter than the application.
    // Without one, a failure is written to standard error.
    class Handling {
      public:
        Handling(GuardedApplication& application, EventFailureHandling handling);
        ~Handling();
        Handling(const Handling&) = delete;
        Handling& operator=(const Handling&) = delete;

      private:
        GuardedApplication& application_;
    };

    bool notify(QObject* receiver, QEvent* event) override;

    // The log's context for a failure in an event: the nearest named object
    // (a form's window), the receiver's class and the event ("frmWealthMain
    // QLineEdit - KeyPress").
    static std::string failureContext(const QObject* receiver, QEvent::Type type);

  private:
    void failed(const std::string& context, const RuntimeError& error);
    void showNext();

    EventFailureHandling handling_;
    // The failures whose box is waiting or showing, by their text: a failure
    // that recurs with every paint is logged and shown once, not without end.
    std::set<std::string, std::less<>> pending_;
    // The failures whose box has yet to show, first first.
    std::deque<std::pair<std::string, RuntimeError>> waiting_;
    // Owner of the queued boxes, so none shows after the handling is gone.
    QObject* context_ = nullptr;
};

}  // namespace levora::ui::qt
