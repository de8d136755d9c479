#pragma once

#include <gtest/gtest.h>

#include <QTableView>
#include <QWidget>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "shell/frmWealthMain.h"
#include "tests/windows/WindowSession.h"
#include "tests/windows/XInput.h"

namespace levora::windows {

// The page of a tab control a control lies on, at any depth; -1 for one
// outside its pages.
inline int pageOf(const ui::Control& control, const ui::TabControl& tabs) {
    for (const ui::Control* c = &control; c != nullptr; c = c->container())
        if (c->container() == &tabs) return c->tabPage();
    return -1;
}

// A person at the X server's keyboard and mouse (XInput) working the
// program's windows, answering its real message boxes.
class KeysAtScreenTest : public OnScreenTest {
  protected:
    void SetUp() override {
        OnScreenTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(x.unavailable(), "");
        session.showRealDialogs();
    }

    // The start form shown, with the keys.
    shell::frmWealthMain& start() {
        auto& main = session.form<shell::frmWealthMain>(std::string(shell::WealthMainFormName));
        main.show();
        session.settle();
        EXPECT_TRUE(x.activate(*session.window(main).topWidget())) << "the start form";
        return main;
    }

    QWidget& widgetOf(ui::Form& form, ui::Control& control) {
        QWidget* w = session.window(form).widgetOf(control);
        EXPECT_NE(w, nullptr) << control.name();
        return *w;
    }

    // A click through the X server on the middle of a control.
    void press(ui::Form& form, ui::Control& control) {
        QWidget& w = widgetOf(form, control);
        (void)bringIntoSight(w);
        x.settle();
        x.click(w.mapToGlobal(w.rect().center()));
    }

    QTableView& viewOf(ui::Form& form, ui::Grid& grid) {
        auto* view = qobject_cast<QTableView*>(&widgetOf(form, grid));
        EXPECT_NE(view, nullptr) << grid.name();
        return *view;
    }

    // The middle of a cell on the screen, scrolled into sight.
    QPoint cellPoint(ui::Form& form, ui::Grid& grid, int col, int row) {
        QTableView& view = viewOf(form, grid);
        (void)bringIntoSight(view);
        const QModelIndex index = view.model()->index(row - 1, col - 1);
        view.scrollTo(index);
        x.settle();
        return view.viewport()->mapToGlobal(view.visualRect(index).center());
    }

    void clickOnCell(ui::Form& form, ui::Grid& grid, int col, int row, int button = 1) {
        x.click(cellPoint(form, grid, col, row), button);
    }

    XInput x;
};

}  // namespace levora::windows
