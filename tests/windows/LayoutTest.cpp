// Every window as a person sees it, in every state of windowStates()
// (WindowStates.cpp): what the real Qt window shows must be what the forms
// design. Each state is opened once and every check below runs on it; a
// failure names the state (the test) and the check (its trace).
//
//  - every caption, header, row caption and picked list item fits its control
//    or cell in the font in use;
//  - every shown control can be reached on the screen the test runs on (the
//    laptop screens too: LEVORA_TEST_SCREEN), directly or by scrolling the
//    window's page, and only a window that fills its screen scrolls;
//  - every shown control lies inside its form;
//  - the control in front at each control's centre, as Qt finds it under the
//    mouse (QApplication::widgetAt), is the one the form's stacking order
//    says; the controls of a panel opened in the state are wholly in front;
//  - every text of every page a preview shows fits its box whole in the
//    painter's font;
//  - the window's frame is the designed one: no border, close box, minimise
//    or maximise button where designed without, a fixed border that does not
//    resize, a dialog where the window stays out of the task bar, centred
//    windows centred and maximised ones filling the screen.
//
// To add a window or a state, add a row to windowStates(); nothing here
// changes. With LEVORA_SCREENSHOT_DIR set, each state is also saved there as
// <form>-<edition>-<state>.png, and each page a preview shows as
// <form>-<edition>-<state>-page<n>.png (scripts/screenshots.sh does this).

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <variant>

#include "platform/ui/Controls.h"
#include "platform/ui/qt/PagePainter.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "platform/ui/qt/WindowMetrics.h"
#include "shell/frmWealthMain.h"
#include "tests/platform/ui/qt/PageTextFit.h"
#include "tests/windows/WindowChecks.h"
#include "tests/windows/WindowSession.h"

namespace levora::windows {
namespace {

using ui::Control;

std::string editionName(shell::Edition e) {
    return e == shell::Edition::Legacy ? "legacy" : "current";
}

std::string stateName(const WindowState& s) {
    return s.form + "-" + editionName(s.edition) + "-" + s.state;
}

// One state of one window, open on the offscreen screen.
class LayoutTest : public ::testing::TestWithParam<WindowState> {
  protected:
    void SetUp() override {
        const WindowState& state = GetParam();
        state.enter(session);
        session.settle();
        form = session.app().forms().loaded(state.form);
        ASSERT_NE(form, nullptr) << state.form << " is not loaded";
        ASSERT_TRUE(form->visible()) << state.form << " is not shown";
        window = &session.window(*form);
        ASSERT_TRUE(window->topWidget()->isVisible());
    }
    // Runs a check on every control the window shows, with the control's name
    // in the failure messages.
    void forEachShown(const std::function<void(Control&, QWidget&)>& check) {
        QWidget* top = window->topWidget();
        for (Control* c : form->controls()) {
            QWidget* w = window->widgetOf(*c);
            if (w == nullptr || !drawn(*c)) continue;
            SCOPED_TRACE(c->name());
            EXPECT_EQ(w->isVisibleTo(top), c->shownOnForm());
            if (w->isVisibleTo(top)) check(*c, *w);
        }
    }

  public:
    // The checks, run in turn on the one open state.
    void ControlsLieInTheirFormInTheDesignedFrontToBackOrder();
    void EveryControlCanBeReachedOnTheScreen();
    void EveryCaptionHeaderAndRowCaptionFits();
    void EveryPreviewedPageTextFitsItsBox();
    void TheWindowsFrameIsAsDesigned();

  protected:
    WindowSession session{GetParam().edition};
    ui::Form* form = nullptr;
    ui::qt::FormWindow* window = nullptr;
};

TEST_P(LayoutTest, ShowsTheDesign) {
    if (const char* dir = std::getenv("LEVORA_SCREENSHOT_DIR")) {
        const auto file = std::filesystem::path(dir) / (stateName(GetParam()) + ".png");
        EXPECT_TRUE(window->topWidget()->grab().save(QString::fromStdString(file.string())));
    }
    // Each check brings the controls it looks at into sight itself, so what
    // one scrolls does not change what the next finds.
    const struct {
        const char* name;
        void (LayoutTest::*run)();
    } checks[] = {
        {"ControlsLieInTheirFormInTheDesignedFrontToBackOrder",
         &LayoutTest::ControlsLieInTheirFormInTheDesignedFrontToBackOrder},
        {"EveryControlCanBeReachedOnTheScreen", &LayoutTest::EveryControlCanBeReachedOnTheScreen},
        {"EveryCaptionHeaderAndRowCaptionFits", &LayoutTest::EveryCaptionHeaderAndRowCaptionFits},
        {"EveryPreviewedPageTextFitsItsBox", &LayoutTest::EveryPreviewedPageTextFitsItsBox},
        {"TheWindowsFrameIsAsDesigned", &LayoutTest::TheWindowsFrameIsAsDesigned},
    };
    for (const auto& check : checks) {
        SCOPED_TRACE(std::string("check ") + check.name);
        (this->*check.run)();
    }
}

void LayoutTest::ControlsLieInTheirFormInTheDesignedFrontToBackOrder() {
    QWidget& canvas = *window->canvas();
    forEachShown([&](Control& c, QWidget& w) {
        const QRect placed(w.mapTo(&canvas, QPoint(0, 0)), w.size());
        EXPECT_TRUE(canvas.rect().contains(placed))
            << "lies outside its form: " << placed.x() << "," << placed.y() << " " << placed.width()
            << "x" << placed.height() << " in " << canvas.width() << "x" << canvas.height();

        // Where the person sees it: scrolled into view, on the screen.
        const QRect onScreen = bringIntoSight(w).seen;
        const QRect seen =
            inView(w, canvas) & QRect(canvas.mapFromGlobal(onScreen.topLeft()), onScreen.size());
        if (seen.isEmpty()) return;
        const QPoint centre = seen.center();
        const Control* designed = frontAt(*form, nullptr, centre.x(), centre.y());
        const Control* shown =
            window->controlAt(QApplication::widgetAt(canvas.mapToGlobal(centre)));
        EXPECT_EQ(nameOf(shown), nameOf(designed)) << "in front at the centre of " << c.name();
        for (const std::string& panel : GetParam().panels) {
            if (inside(c, panel)) {
                EXPECT_EQ(nameOf(designed), c.name()) << "covered inside panel " << panel;
            }
        }
    });
}

// On the screen the test runs on (LEVORA_TEST_SCREEN: the laptop screens as
// well as a desktop one), a person reaches every control: on the screen as
// the window opens, or by scrolling the window's page.
void LayoutTest::EveryControlCanBeReachedOnTheScreen() {
    forEachShown([&](Control&, QWidget& w) {
        const Sight sight = bringIntoSight(w);
        EXPECT_EQ(sight.seen, sight.due)
            << "shows " << describe(sight.seen) << " of " << describe(sight.due)
            << " on a screen of " << describe(w.screen()->geometry());
    });
    // A page scrolls only in a direction in which its window fills the
    // screen (give or take the frame the window system would draw).
    QScrollArea* area = nullptr;
    for (QWidget* p = window->canvas(); p != nullptr && area == nullptr; p = p->parentWidget())
        area = qobject_cast<QScrollArea*>(p);
    if (area == nullptr) return;
    const QRect screen = area->screen()->availableGeometry();
    const QRect outer = window->topWidget()->window()->frameGeometry();
    constexpr int Frame = 48;
    if (area->horizontalScrollBar()->isVisible()) {
        std::cout << "[ scrolls  ] " << stateName(GetParam()) << " sideways on " << describe(screen)
                  << "\n";
        EXPECT_GE(outer.width() + Frame, screen.width()) << "scrolls in a narrower window";
    }
    if (area->verticalScrollBar()->isVisible()) {
        std::cout << "[ scrolls  ] " << stateName(GetParam()) << " up and down on "
                  << describe(screen) << "\n";
        EXPECT_GE(outer.height() + Frame, screen.height()) << "scrolls in a lower window";
    }
}

void LayoutTest::EveryCaptionHeaderAndRowCaptionFits() {
    forEachShown([&](Control& c, QWidget& w) { EXPECT_EQ(captionMisfit(c, w), ""); });
}

void LayoutTest::EveryPreviewedPageTextFitsItsBox() {
    const char* dir = std::getenv("LEVORA_SCREENSHOT_DIR");
    for (const Control* c : form->controls()) {
        const auto* preview = dynamic_cast<const ui::PagePreview*>(c);
        if (preview == nullptr || !c->shownOnForm()) continue;
        SCOPED_TRACE(c->name());
        const auto& pages = preview->pages();
        for (std::size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(ui::qt::pageTextMisfits(pages[p]), "") << "page " << p + 1;
            if (dir == nullptr || pages[p].width <= 0) continue;
            // Fine enough to read the smallest type: ten dots high at the least.
            double smallest = 10;
            for (const auto& primitive : pages[p].primitives)
                if (const auto* t = std::get_if<report::TextPrimitive>(&primitive))
                    smallest = std::min(smallest, t->font.size);
            const double dpi = std::clamp(10.0 / smallest * 72.0, 150.0, 600.0);
            const double scale = dpi / report::TwipsPerInch;
            QImage image(static_cast<int>(pages[p].width * scale),
                         static_cast<int>(pages[p].height * scale), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            ui::qt::paintPage(painter, pages[p], QRectF(image.rect()));
            painter.end();
            const auto file = std::filesystem::path(dir) /
                              (stateName(GetParam()) + "-page" + std::to_string(p + 1) + ".png");
            EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
        }
    }
}

void LayoutTest::TheWindowsFrameIsAsDesigned() {
    QWidget* top = window->topWidget();
    const Qt::WindowFlags flags = top->windowFlags();
    const bool sizable = form->borderStyle() == ui::FormBorderStyle::Sizable;
    if (form->borderStyle() == ui::FormBorderStyle::None) {
        EXPECT_TRUE(flags & Qt::FramelessWindowHint) << "a border where designed without";
    }
    if (!form->showInTaskbar() && !form->isMdiChild()) {
        EXPECT_EQ(top->windowType(), Qt::Dialog)
            << "a window of its own where a dialog is designed";
    }
    if (!form->controlBox() || form->borderStyle() == ui::FormBorderStyle::None) {
        EXPECT_FALSE(flags & Qt::WindowCloseButtonHint) << "a close box where designed without";
        EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    }
    if (!form->maxButton() || !sizable || !form->controlBox() ||
        form->borderStyle() == ui::FormBorderStyle::None) {
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint) << "a maximise button";
    }
    if (!form->minButton() || !form->controlBox() ||
        form->borderStyle() == ui::FormBorderStyle::None) {
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint) << "a minimise button";
    }
    const QRect screen = top->screen()->availableGeometry();
    if (form->windowState() == ui::WindowState::Maximized && !form->isMdiChild()) {
        // No window manager here: the window must fill the screen by itself.
        // (give or take the frame the window system draws around it).
        EXPECT_GE(top->width(), screen.width() - 8);
        EXPECT_GE(top->height(), screen.height() - 8);
    } else if (form->windowState() == ui::WindowState::Normal) {
        if (!sizable) {
            EXPECT_EQ(top->minimumSize(), top->maximumSize()) << "a fixed border that resizes";
        }
        // The challan window's activation puts it in the screen's top left corner.
        if (form->name() == "frmChallan282") {
            EXPECT_EQ(top->frameGeometry().topLeft(), screen.topLeft()) << "not in the corner";
        } else if (form->startUpPosition() == ui::StartUpPosition::CenterScreen &&
                   !form->isMdiChild()) {
            const QPoint offset = top->frameGeometry().center() - screen.center();
            EXPECT_LE(offset.manhattanLength(), 8) << "not centred";
        }
    }
}

// The faces the designs name reach the widgets as their installed
// look-alikes, resolved by fontconfig: Times New Roman on the return window's
// buttons, Verdana on the challan window's, MS Sans Serif on the progress
// window's label.
TEST(DesignFonts, ResolveThroughFontconfigToTheirLookAlikes) {
    WindowSession session(shell::Edition::Current);
    for (const ui::qt::FontLookAlike& face : ui::qt::FontLookAlikes) {
        EXPECT_EQ(QFontInfo(QFont(face.designed)).family().toStdString(), face.installed)
            << face.designed;
    }
    struct Case {
        const char* form;
        const char* control;
        const char* installed;
    };
    const Case cases[] = {{"frmChallan282", "cmdSave", "DejaVu Sans"},
                          {"frmReportAvi", "labWait", "Liberation Sans"}};
    auto& start = session.form<shell::frmWealthMain>(std::string(shell::WealthMainFormName));
    start.show();
    start.cmdChallan.click();
    session.settle();
    for (const Case& c : cases) {
        ui::Form& form = session.show(c.form);
        QWidget* w = session.window(form).widgetOf(form.control<Control>(c.control));
        ASSERT_NE(w, nullptr) << c.control;
        EXPECT_EQ(QFontInfo(w->font()).family().toStdString(), c.installed) << c.control;
        form.unload();
        session.settle();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, LayoutTest, ::testing::ValuesIn(windowStates()),
                         [](const ::testing::TestParamInfo<WindowState>& info) {
                             std::string name = stateName(info.param);
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace levora::windows
