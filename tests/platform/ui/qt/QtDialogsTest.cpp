#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "platform/ui/qt/QtDialogs.h"

namespace levora::ui::qt {
namespace {

// Button texts of the open box, left to right.
QStringList buttonsInOrder(QMessageBox& box) {
    auto buttons = box.findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QStringList out;
    for (QPushButton* b : buttons) out << b->text();
    return out;
}

TEST(QtDialogs, MessageBoxesShowTheirButtonsInTheNamedOrderAndTheirWholeTitle) {
    struct Case {
        MsgButtons buttons;
        QStringList shown;
        QString press;
        MsgResult answer;
    };
    const Case cases[] = {
        {MsgButtons::AbortRetryIgnore, {"&Abort", "&Retry", "&Ignore"}, "&Retry", MsgResult::Retry},
        {MsgButtons::YesNoCancel, {"&Yes", "&No", "Cancel"}, "Cancel", MsgResult::Cancel},
        {MsgButtons::YesNo, {"&Yes", "&No"}, "&No", MsgResult::No},
        {MsgButtons::OKCancel, {"OK", "Cancel"}, "OK", MsgResult::OK},
        {MsgButtons::RetryCancel, {"&Retry", "Cancel"}, "&Retry", MsgResult::Retry},
    };
    QtDialogs dialogs("ZizaraZez");
    const QString title = "Levora Wealth Tax - Error";
    for (const Case& c : cases) {
        QStringList shown;
        int width = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = buttonsInOrder(*box);
            width = box->width();
            for (QPushButton* b : box->findChildren<QPushButton*>())
                if (b->text() == c.press) b->click();
        });
        const MsgResult answer = dialogs.showMessage(
            {"Disk full", c.buttons, MsgIcon::Exclamation, title.toStdString(), 1});
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(answer, c.answer);
        EXPECT_GT(width, QFontMetrics(QApplication::font()).horizontalAdvance(title) + 60);
    }
}

}  // namespace
}  // namespace levora::ui::qt
