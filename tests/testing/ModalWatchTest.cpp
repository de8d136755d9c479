/*
 * Checks that a modal window left unanswered is closed by the watch and reported as a test failure
 * carrying its class, title and text.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QMessageBox>

#include <chrono>

#include "testing/ModalWatch.h"

namespace levora::testing {
namespace {

TEST(ModalWatch, AModalWindowNobodyAnswersFailsTheTestByItsTextAndIsClosed) {
    const ModalWatch watch(std::chrono::milliseconds(200));
    QMessageBox box(QMessageBox::Warning, "Levora Wealth Tax - Error", "Disk is full. Continue?",
                    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    EXPECT_NONFATAL_FAILURE(box.exec(), "QMessageBox \"Levora Wealth Tax - Error\": Disk is full");
    EXPECT_FALSE(box.isVisible());
    QDialog dialog;
    dialog.setWindowTitle("Print");
    // The macro wants exactly one failure, so a result other than Rejected would add a second and
    // fail the test.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(dialog.exec(), QDialog::Rejected), "QDialog \"Print\"");
}

}  // namespace
}  // namespace levora::testing
