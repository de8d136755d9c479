/*
 * Checks two ways in which Qt code must fail a test without stopping it: a modal window nobody
 * answers, and an exception thrown out of an event handler.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QObject>

#include <chrono>
#include <stdexcept>

#include "testing/ModalWatch.h"

namespace levora::testing {
namespace {

TEST(ModalWatch, AModalWindowNobodyAnswersFailsTheTestByItsTextAndIsClosed) {
    // Has to exist before exec(), which blocks until the window is closed.
    const ModalWatch watch(std::chrono::milliseconds(200));
    QMessageBox box(QMessageBox::Warning, "Levora Wealth Tax - Error", "Disk is full. Continue?",
                    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    EXPECT_NONFATAL_FAILURE(box.exec(), "QMessageBox \"Levora Wealth Tax - Error\": Disk is full");
    EXPECT_FALSE(box.isVisible());
    QDialog dialog;
    dialog.setWindowTitle("Print");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(dialog.exec(), QDialog::Rejected), "QDialog \"Print\"");
}

class Thrower : public QObject {
  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw std::logic_error("no such row");
        return QObject::event(event);
    }
};

TEST(QtTestMain, AnExceptionThatLeavesAnEventFailsTheRunningTestAndTheTestGoesOn) {
    Thrower thrower;
    thrower.setObjectName("frmChallan");
    QEvent event(QEvent::User);
    // sendEvent delivers at once, so the failure arises inside the macro. The text names the
    // object, its class and the event; the class reads QObject because Thrower has no Q_OBJECT
    // macro and so reports its base's name.
    EXPECT_NONFATAL_FAILURE(QCoreApplication::sendEvent(&thrower, &event),
                            "(frmChallan QObject - User): 51 Internal error: no such row");
}

}  // namespace
}  // namespace levora::testing
