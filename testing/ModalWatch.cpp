/*
 * Polls for the active modal window and fails the running test when the same one stays too long.
 * This works while a test is blocked in a dialog, because the dialog's own event loop still
 * delivers the timer's signals.
 */
#include "testing/ModalWatch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

#include <algorithm>

namespace levora::testing {

ModalWatch::ModalWatch(std::chrono::milliseconds limit) : limit_(limit) {
    // A tenth of the limit: a box is closed at most a tenth late.
    timer_.setInterval(std::max(std::chrono::milliseconds(10), limit / 10));
    connect(&timer_, &QTimer::timeout, this, &ModalWatch::check);
    timer_.start();
}

void ModalWatch::check() {
    QWidget* modal = QApplication::activeModalWidget();
    const auto now = std::chrono::steady_clock::now();
    // watched_ turns null when its window is deleted, so a new window at the same address is timed
    // afresh.
    if (modal != watched_.data()) {
        watched_ = modal;
        since_ = now;
        return;
    }
    if (modal == nullptr || now - since_ < limit_) return;
    QString what =
        QString::fromLatin1(modal->metaObject()->className()) + " \"" + modal->windowTitle() + "\"";
    if (const auto* box = qobject_cast<QMessageBox*>(modal)) what += ": " + box->text();
    ADD_FAILURE() << "A modal window waited "
                  << std::chrono::duration_cast<std::chrono::seconds>(now - since_).count()
                  << " s for an answer nobody gives in this test run: " << what.toStdString();
    // Forgetting the window gives one that refuses to close a new full limit before the next
    // failure.
    watched_ = nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

}  // namespace levora::testing
