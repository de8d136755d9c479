/*
 * Opens a message box for five button sets and checks the button order, the returned answer and
 * that the box is wide enough for its title. showMessage does not return until the box is closed,
 * so a zero timer queued beforehand looks at the box from inside that call, stores what it saw in
 * locals and clicks the button that ends it. The stored values are compared once the answer is
 * back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "platform/ui/qt/QtDialogs.h"

namespace levora::ui::qt {
namespace {

// Button texts of the open box, left to right.
QStringList buttonsInOrder(QMessageBox& box) {
    auto buttons = box.findChildren<QPushButton*>();
    // findChildren follows the object tree, which need not match the layout, so the x positions
    // decide the order. The box must already be laid out when this runs.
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
    // The windows' own type is small; the window manager draws the title in a
    // bold face of its own, beside an icon and three buttons about as wide as
    // the bar is high.
    const QFont programFont = QApplication::font();
    QFont small = programFont;
    small.setPointSizeF(8);
    QApplication::setFont(small);
    QFont titleFont = small;
    titleFont.setBold(true);
    titleFont.setPointSizeF(10);
    // The floor of 20 pixels keeps the allowance useful where the style reports a smaller bar: the
    // title then needs its own width plus at least 4 * 20 = 80.
    const int bar = std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), 20);
    const int titleBar = QFontMetrics(titleFont).horizontalAdvance(title) + 4 * bar;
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
        EXPECT_GE(width, titleBar);
    }
    // The font belongs to the whole application, so tests run later would otherwise measure with
    // the 8 point one.
    QApplication::setFont(programFont);
}

}  // namespace
}  // namespace levora::ui::qt
