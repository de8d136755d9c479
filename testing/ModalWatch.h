#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace levora::testing {

// Fails the running test when one modal window (a message box, a file or
// print dialog, a form shown modally) stays the active one longer than the
// limit, and closes it: in the offscreen test run nobody would ever answer
// it, and the test program would wait for ever. The failure names the window
// and, for a message box, its text.
class ModalWatch : public QObject {
  public:
    explicit ModalWatch(std::chrono::milliseconds limit);

  private:
    void check();

    std::chrono::milliseconds limit_;
    QTimer timer_;
    QPointer<QWidget> watched_;
    std::chrono::steady_clock::time_point since_;
};

}  // namespace levora::testing
