#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <filesystem>
#include <functional>

#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/QtDialogs.h"
#include "platform/ui/qt/QtFrontEnd.h"

namespace levora::ui::qt {
namespace {

// One control of every kind, laid out in twips as the system's forms are.
class ExampleForm : public Form {
  public:
    explicit ExampleForm(FormHost& host) : Form(host, "frmExample") {
        setCaption("Example");
        move(0, 0, 9000, 7000);
        txtAmount.move(120, 120, 1800, 300);
        txtAmount.onChange = [this] { ++changes; };
        lblName.move(2100, 120, 1800, 300);
        lblName.setCaption("Assessee Name");
        cmdOk.move(4000, 120, 1200, 375);
        cmdOk.setCaption("&Ok");
        cmdOk.onClick = [this] { ++clicks; };
        chkAudited.move(120, 600, 1500, 300);
        chkAudited.setCaption("Audited");
        fraOptions.move(120, 1000, 3000, 900);
        fraOptions.setCaption("Status");
        optA.setContainer(&fraOptions);
        optA.move(120, 300, 1200, 300);
        optA.setCaption("Individual");
        optB.setContainer(&fraOptions);
        optB.move(1400, 300, 1200, 300);
        optB.setCaption("HUF");
        cboFY.move(3300, 1000, 1800, 315);
        cboFY.addItem("2014-2015");
        cboFY.addItem("2013-2014");
        cboFY.onClick = [this] { ++picks; };
        mskDate.move(5300, 1000, 1500, 300);
        mskDate.setMask("##/##/####");
        tabs.move(120, 2000, 6000, 1500);
        tabs.setTabCaption(0, "Property");
        tabs.setTabCaption(1, "Movable");
        txtOnTab1.setContainer(&tabs, 1);
        txtOnTab1.move(120, 500, 1500, 300);
        fraOnTab.setContainer(&tabs, 0);
        fraOnTab.move(2000, 400, 2500, 900);
        txtInFrame.setContainer(&fraOnTab);
        txtInFrame.move(120, 300, 1200, 300);
        updCopies.move(2000, 600, 255, 300);
        updCopies.setBuddy(&txtCopies);
        txtCopies.move(2300, 600, 600, 300);
        aniReport.move(6500, 120, 1200, 900);
        sprSchedule.move(120, 3600, 8000, 2500);
        sprSchedule.setColumnType(1, CellType::text(20));
        sprSchedule.setColumnType(2, CellType::number(2, 0, 9999999));
        sprSchedule.setColumnType(3, CellType::number(2, 0, 9999999));
        sprSchedule.setColumnFormula(3, "B#*2");
        sprSchedule.setColumnHeader(1, "Description");
        sprSchedule.setColumnHeader(2, "Amount");
        sprSchedule.setColumnHeader(3, "Twice");
        sprSchedule.onAdvance = [this](bool forward) { advances += forward ? 1 : -1; };
        timSlide.setInterval(1);
        timSlide.onTimer = [this] {
            if (++ticks == 3) timSlide.setEnabled(false);
        };
    }

    TextBox txtAmount{*this, "txtAmount"};
    Label lblName{*this, "lblName"};
    Button cmdOk{*this, "cmdOk"};
    CheckBox chkAudited{*this, "chkAudited"};
    Frame fraOptions{*this, "fraOptions"};
    OptionButton optA{*this, "optA"};
    OptionButton optB{*this, "optB"};
    ComboBox cboFY{*this, "cboFY", ComboStyle::DropDownList};
    MaskedBox mskDate{*this, "mskDate"};
    TabControl tabs{*this, "tabs", 2};
    TextBox txtOnTab1{*this, "txtOnTab1"};
    Frame fraOnTab{*this, "fraOnTab"};
    TextBox txtInFrame{*this, "txtInFrame"};
    UpDown updCopies{*this, "updCopies"};
    TextBox txtCopies{*this, "txtCopies"};
    Animation aniReport{*this, "aniReport"};
    Grid sprSchedule{*this, "sprSchedule", 3, 5};
    Timer timSlide{*this, "timSlide"};
    Menu mnuSpread{*this, "mnuSpread"};
    Menu mnuAddRows{*this, "mnuAddRows", &mnuSpread};
    int changes = 0;
    int clicks = 0;
    int picks = 0;
    int ticks = 0;
    int advances = 0;
};

class ParentForm : public Form {
  public:
    explicit ParentForm(FormHost& host) : Form(host, "frmParent") { setMdiParent(true); }
};

class ChildForm : public Form {
  public:
    explicit ChildForm(FormHost& host) : Form(host, "frmChild") {
        setMdiChild(true);
        setCaption("Child");
    }
};

// A form that unloads itself from the events of its own widgets: Escape
// through KeyPreview, and a Close button.
class SelfClosingForm : public Form {
  public:
    explicit SelfClosingForm(FormHost& host) : Form(host, "frmSelfClosing") {
        setKeyPreview(true);
        txtName.move(120, 120, 1800, 300);
        cmdClose.move(120, 600, 1200, 375);
        cmdClose.onClick = [this] { unload(); };
        sprLines.move(120, 1100, 4000, 1500);
    }
    void Form_KeyDown(int& keyCode, int) override {
        if (keyCode == key::Escape) unload();
    }
    TextBox txtName{*this, "txtName"};
    Button cmdClose{*this, "cmdClose"};
    Grid sprLines{*this, "sprLines", 2, 3};
};

// Labels with access keys before the boxes they name; the copies box is
// disabled, so its label's key skips on to the next box.
class AccessKeyForm : public Form {
  public:
    explicit AccessKeyForm(FormHost& host) : Form(host, "frmAccessKeys") {
        move(0, 0, 6000, 2400);
        lblName.setCaption("Assessee &Name");
        lblName.move(120, 120, 2400, 300);
        txtName.move(2640, 120, 2400, 300);
        lblCopies.setCaption("&Copies");
        lblCopies.move(120, 600, 2400, 300);
        txtCopies.move(2640, 600, 600, 300);
        txtCopies.setEnabled(false);
        txtMargin.move(3360, 600, 600, 300);
        lblTax.setCaption("Tax && Interest");
        lblTax.move(120, 1080, 2400, 300);
        txtTax.move(2640, 1080, 2400, 300);
    }
    Label lblName{*this, "lblName"};
    TextBox txtName{*this, "txtName"};
    Label lblCopies{*this, "lblCopies"};
    TextBox txtCopies{*this, "txtCopies"};
    TextBox txtMargin{*this, "txtMargin"};
    Label lblTax{*this, "lblTax"};
    TextBox txtTax{*this, "txtTax"};
};

// A dialog: out of the task bar, no minimise or maximise button, Enter
// clicks its default button, which closes it.
class DialogForm : public Form {
  public:
    explicit DialogForm(FormHost& host) : Form(host, "frmDialog") {
        setShowInTaskbar(false);
        setMinButton(false);
        setMaxButton(false);
        move(0, 0, 4000, 1600);
        txtCopies.move(120, 120, 1200, 300);
        cmdPrint.move(120, 600, 1200, 375);
        cmdPrint.setDefault(true);
        cmdPrint.onClick = [this] {
            ++prints;
            hide();
        };
    }
    TextBox txtCopies{*this, "txtCopies"};
    Button cmdPrint{*this, "cmdPrint"};
    int prints = 0;
};

// How far the dark pixels of a widget's picture reach across it.
int inkWidth(QWidget& w) {
    const QImage image = w.grab().toImage();
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

// A form that logs its Activate and Deactivate events.
class LoggingForm : public Form {
  public:
    LoggingForm(FormHost& host, std::string name, std::vector<std::string>& log)
        : Form(host, std::move(name)), log_(log) {}
    void Form_Activate() override { log_.push_back("Activate " + name()); }
    void Form_Deactivate() override { log_.push_back("Deactivate " + name()); }

  private:
    std::vector<std::string>& log_;
};

class FormWindowTest : public ::testing::Test {
  protected:
    FormWindowTest() : dialogs("ZizaraZez"), host(dialogs), frontEnd(host) {
        dialogs.setFrontEnd(&frontEnd);
        mnuHidden();
        host.registerForm("frmExample",
                          [](FormHost& h) { return std::make_unique<ExampleForm>(h); });
        host.registerForm("frmParent", [](FormHost& h) { return std::make_unique<ParentForm>(h); });
        host.registerForm("frmChild", [](FormHost& h) { return std::make_unique<ChildForm>(h); });
        host.registerForm("frmSelfClosing",
                          [](FormHost& h) { return std::make_unique<SelfClosingForm>(h); });
        host.registerForm("frmDialog", [](FormHost& h) { return std::make_unique<DialogForm>(h); });
        host.registerForm("frmAccessKeys",
                          [](FormHost& h) { return std::make_unique<AccessKeyForm>(h); });
        for (const char* name : {"frmFirst", "frmSecond"})
            host.registerForm(name, [this, name](FormHost& h) {
                return std::make_unique<LoggingForm>(h, name, log);
            });
    }
    static void mnuHidden() {}
    ExampleForm& form() { return host.form<ExampleForm>("frmExample"); }
    template <class W>
    W* widget(const Control& c) {
        return dynamic_cast<W*>(frontEnd.window(form()).widgetOf(c));
    }

    std::vector<std::string> log;
    QtDialogs dialogs;
    FormHost host;
    QtFrontEnd frontEnd;
};

TEST_F(FormWindowTest, EveryControlIsDrawnFromItsTwipsGeometry) {
    auto& f = form();
    f.show();
    auto* amount = widget<QLineEdit>(f.txtAmount);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->geometry(), QRect(8, 8, 120, 20));
    EXPECT_EQ(widget<QLabel>(f.lblName)->text(), "Assessee Name");
    EXPECT_EQ(widget<QPushButton>(f.cmdOk)->text(), "&Ok");
    ASSERT_NE(widget<QRadioButton>(f.optA), nullptr);
    // Controls in a frame are placed relative to it.
    EXPECT_EQ(widget<QRadioButton>(f.optA)->parentWidget(), widget<QGroupBox>(f.fraOptions));
    EXPECT_EQ(widget<QComboBox>(f.cboFY)->count(), 2);
    EXPECT_EQ(widget<QLineEdit>(f.mskDate)->text(), "__/__/____");
    ASSERT_NE(widget<QTableView>(f.sprSchedule), nullptr);
    EXPECT_EQ(widget<QTableView>(f.sprSchedule)->model()->headerData(1, Qt::Horizontal), "Amount");
    // A control on a tab page shows only while its tab is selected.
    EXPECT_FALSE(widget<QLineEdit>(f.txtOnTab1)->isVisible());
    f.tabs.setTab(1);
    EXPECT_TRUE(widget<QLineEdit>(f.txtOnTab1)->isVisible());
    EXPECT_EQ(frontEnd.window(f).topWidget()->windowTitle(), "Example");
}

TEST_F(FormWindowTest, TabMovesThroughTheControlsInTheirTabOrder) {
    auto& f = form();
    f.txtCopies.setTabIndex(1);
    f.txtAmount.setTabIndex(2);
    f.cmdOk.setTabIndex(3);
    for (Control* c : f.controls())
        if (c != &f.txtCopies && c != &f.txtAmount && c != &f.cmdOk) c->setTabIndex(0);
    f.show();
    // The next focusable widget after each one in the chain.
    auto next = [](QWidget* w) {
        do {
            w = w->nextInFocusChain();
        } while ((w->focusPolicy() & Qt::TabFocus) == 0);
        return w;
    };
    EXPECT_EQ(next(widget<QLineEdit>(f.txtCopies)), widget<QLineEdit>(f.txtAmount));
    EXPECT_EQ(next(widget<QLineEdit>(f.txtAmount)), widget<QPushButton>(f.cmdOk));
}

TEST_F(FormWindowTest, ControlsInAFrameOnATabShowWithTheirFrameAndTab) {
    auto& f = form();
    f.fraOnTab.setVisible(false);
    f.show();
    auto* inner = widget<QLineEdit>(f.txtInFrame);
    EXPECT_FALSE(inner->isVisible());
    f.fraOnTab.setVisible(true);
    EXPECT_TRUE(inner->isVisible());
    f.tabs.setTab(1);
    EXPECT_FALSE(inner->isVisible());
    f.tabs.setTab(0);
    EXPECT_TRUE(inner->isVisible());
}

TEST_F(FormWindowTest, ModelAndWidgetsStayInStepWithoutEchoingEvents) {
    auto& f = form();
    f.show();
    f.txtAmount.setText("100");
    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(widget<QLineEdit>(f.txtAmount)->text(), "100");
    QTest::keyClicks(widget<QLineEdit>(f.txtAmount), "5");
    EXPECT_EQ(f.txtAmount.text(), "1005");
    EXPECT_EQ(f.changes, 2);

    f.chkAudited.setValue(1);
    EXPECT_TRUE(widget<QCheckBox>(f.chkAudited)->isChecked());
    widget<QCheckBox>(f.chkAudited)->click();
    EXPECT_EQ(f.chkAudited.value(), 0);

    widget<QRadioButton>(f.optB)->click();
    EXPECT_TRUE(f.optB.value());
    f.optA.setValue(true);
    EXPECT_FALSE(widget<QRadioButton>(f.optB)->isChecked());

    f.cboFY.setListIndex(0);
    EXPECT_EQ(f.picks, 1);
    EXPECT_EQ(widget<QComboBox>(f.cboFY)->currentIndex(), 0);

    widget<QPushButton>(f.cmdOk)->click();
    EXPECT_EQ(f.clicks, 1);

    f.updCopies.setRange(1, 9);
    f.updCopies.up();
    EXPECT_EQ(widget<QLineEdit>(f.txtCopies)->text(), "2");
}

TEST_F(FormWindowTest, TabMovesTheFocusWithoutKeyEventsOfTheControl) {
    auto& f = form();
    f.show();
    int keys = 0;
    f.txtAmount.onKeyDown = [&keys](int&, int) { ++keys; };
    f.txtAmount.onKeyPress = [&keys](int&) { ++keys; };
    QTest::keyClick(widget<QLineEdit>(f.txtAmount), Qt::Key_Tab);
    EXPECT_EQ(keys, 0);
    QTest::keyClick(widget<QLineEdit>(f.txtAmount), Qt::Key_A);
    EXPECT_EQ(keys, 2);
}

TEST_F(FormWindowTest, TypingIntoAMaskedBoxFillsItsPositions) {
    auto& f = form();
    f.show();
    auto* line = widget<QLineEdit>(f.mskDate);
    line->setFocus();
    line->setCursorPosition(0);
    QTest::keyClicks(line, "0104x2014");
    EXPECT_EQ(f.mskDate.text(), "01/04/2014");
    EXPECT_EQ(line->text(), "01/04/2014");
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(f.mskDate.text(), "01/04/201_");
}

TEST_F(FormWindowTest, GridEditsGoThroughTheCellTypesAndFormulasShowAtOnce) {
    auto& f = form();
    f.show();
    auto* view = widget<QTableView>(f.sprSchedule);
    auto* model = view->model();
    // The refusal's box says why and waits on nobody here.
    dialogs.setUnattended(true);
    EXPECT_FALSE(model->setData(model->index(0, 1), "abc", Qt::EditRole));
    EXPECT_TRUE(model->setData(model->index(0, 1), "1,250", Qt::EditRole));
    EXPECT_EQ(f.sprSchedule.value(2, 1), "1250");
    EXPECT_TRUE(model->setData(model->index(0, 1), "12.5", Qt::EditRole));
    EXPECT_EQ(f.sprSchedule.value(2, 1), "12.5");
    EXPECT_EQ(model->data(model->index(0, 2), Qt::DisplayRole).toString(), "25.00");
    f.sprSchedule.setText(1, 2, "written by code");
    EXPECT_EQ(model->data(model->index(1, 0), Qt::DisplayRole).toString(), "written by code");
}

// A handler writing a grid by the thousand costs the window one layout, after
// it; a cell typed or an arrow key lays nothing out and redraws that cell and
// the formula reading it.
TEST_F(FormWindowTest, AGridIsLaidOutOncePerEventAndOnlyWhenAWidthRuleInputChanged) {
    auto& f = form();
    f.show();
    QApplication::processEvents();
    FormWindow& window = frontEnd.window(f);
    auto* view = widget<QTableView>(f.sprSchedule);
    std::vector<std::pair<QModelIndex, QModelIndex>> redrawn;
    QObject::connect(view->model(), &QAbstractItemModel::dataChanged,
                     [&redrawn](const QModelIndex& from, const QModelIndex& to) {
                         redrawn.emplace_back(from, to);
                     });

    const int before = window.gridLayouts();
    constexpr int Lines = 300;
    for (int r = 1; r <= Lines; ++r) {
        if (r > f.sprSchedule.maxRows()) f.sprSchedule.setMaxRows(r);
        f.sprSchedule.setText(1, r, "Line " + std::to_string(r));
        f.sprSchedule.setText(2, r, std::to_string(r));
    }
    QApplication::processEvents();
    EXPECT_EQ(window.gridLayouts() - before, 1);
    EXPECT_EQ(view->model()->rowCount(), Lines);
    EXPECT_EQ(view->model()->data(view->model()->index(Lines - 1, 2)).toString(), "600.00");

    const int laidOut = window.gridLayouts();
    redrawn.clear();
    f.sprSchedule.setText(2, 7, "5");
    view->setFocus();
    view->setCurrentIndex(view->model()->index(6, 1));
    QTest::keyClick(view, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(f.sprSchedule.activeRow(), 8);
    EXPECT_EQ(view->currentIndex().row(), 7);
    EXPECT_EQ(window.gridLayouts(), laidOut);
    ASSERT_EQ(redrawn.size(), 1U);
    EXPECT_EQ(redrawn[0].first, view->model()->index(6, 1));
    EXPECT_EQ(redrawn[0].second, view->model()->index(6, 2));

    // A header is an input of its column's width: no word of it is cut.
    const int narrow = view->columnWidth(0);
    f.sprSchedule.setColumnHeader(1, "Description-of-the-asset-as-the-registrar-wrote-it");
    f.sprSchedule.setColumnHeader(2, "Amount");
    QApplication::processEvents();
    EXPECT_EQ(window.gridLayouts(), laidOut + 1);
    EXPECT_GT(view->columnWidth(0), narrow);
}

// Until the window catches up, the view may still ask for rows the grid has
// just dropped: it is shown nothing for them, and nothing fails.
TEST_F(FormWindowTest, AGridShrunkInAHandlerIsDrawnSafelyUntilTheWindowCatchesUp) {
    auto& f = form();
    f.show();
    QApplication::processEvents();
    auto* view = widget<QTableView>(f.sprSchedule);
    f.sprSchedule.setMaxRows(2);
    const QModelIndex dropped = view->model()->index(4, 0);
    ASSERT_TRUE(dropped.isValid());
    EXPECT_FALSE(view->model()->data(dropped).isValid());
    EXPECT_EQ(view->model()->flags(dropped), Qt::NoItemFlags);
    EXPECT_FALSE(view->grab().isNull());
    QApplication::processEvents();
    EXPECT_EQ(view->model()->rowCount(), 2);
}

TEST_F(FormWindowTest, MdiChildrenOpenInsideTheirParent) {
    host.form("frmParent");
    Form& child = host.form("frmChild");
    child.show();
    Form& parent = *host.loaded("frmParent");
    EXPECT_TRUE(parent.visible());  // a child shows its parent
    QMdiArea* area = frontEnd.window(parent).mdiArea();
    ASSERT_NE(area, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(frontEnd.window(child).topWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(area->subWindowList().contains(sub));
    EXPECT_EQ(sub->windowTitle(), "Child");
}

TEST_F(FormWindowTest, AnUnloadedMdiChildLeavesNoWidgetBehind) {
    host.form("frmParent").show();
    // Qt's own list of widgets, not a parent chain: an orphaned canvas stays counted.
    const auto before = QApplication::allWidgets().size();
    Form& child = host.form("frmChild");
    child.show();
    ASSERT_GT(QApplication::allWidgets().size(), before);
    child.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    host.doEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::allWidgets().size(), before);
}

TEST_F(FormWindowTest, PopupMenuShowsTheItemsAndRunsThePickedOne) {
    auto& f = form();
    f.show();
    f.mnuAddRows.setCaption("Add Rows");
    int picked = 0;
    f.mnuAddRows.onClick = [&picked] { ++picked; };
    QStringList shown;
    QTimer::singleShot(50, [&shown] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) return;
        for (QAction* a : popup->actions()) shown << a->text();
        if (!popup->actions().isEmpty()) popup->actions().front()->trigger();
        popup->close();
    });
    f.popupMenu(f.mnuSpread);
    EXPECT_EQ(shown, QStringList{"Add Rows"});
    EXPECT_EQ(picked, 1);
}

// Opens the cell's editor as a double-click would; the visible one, since a
// closed editor lingers until deferred deletes run.
QLineEdit* openCellEditor(QTableView* view, int row, int column) {
    const QModelIndex cell = view->model()->index(row, column);
    view->setCurrentIndex(cell);
    view->edit(cell);
    for (auto* e : view->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

TEST_F(FormWindowTest, TabInAnOpenCellEditorStoresAndMovesOnAsTheGridSays) {
    auto& f = form();
    f.show();
    auto* view = widget<QTableView>(f.sprSchedule);
    view->setFocus();
    auto* editor = openCellEditor(view, 0, 0);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "Land");
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(f.sprSchedule.value(1, 1), "Land");
    EXPECT_EQ(f.sprSchedule.activeCol(), 2);
    // From the last cell, Tab runs Advance rather than wrapping to the first.
    f.sprSchedule.setActiveCell(3, 5);
    auto* lastEditor = openCellEditor(view, 4, 2);
    ASSERT_NE(lastEditor, nullptr);
    QTest::keyClick(lastEditor, Qt::Key_Tab);
    EXPECT_EQ(f.advances, 1);
    EXPECT_EQ(f.sprSchedule.activeRow(), 5);
}

// Twenty Devanagari letters: sixty bytes, twenty characters.
const QString Devanagari20 = QString::fromUtf8(
    "\u0928\u092E\u0938\u094D\u0924\u0947\u0928\u092E\u0938\u094D"
    "\u0924\u0947\u0928\u092E\u0938\u094D\u0924\u0947\u0928\u092E");

// Types text that has no key of a Latin keyboard, as an input method does.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

TEST_F(FormWindowTest, LengthLimitsCountCharactersInTheWindowToo) {
    auto& f = form();
    f.txtAmount.setMaxLength(5);
    f.show();
    // A text(20) cell takes twenty characters, and the editor the same.
    auto* view = widget<QTableView>(f.sprSchedule);
    view->setFocus();
    auto* editor = openCellEditor(view, 0, 0);
    ASSERT_NE(editor, nullptr);
    typeText(editor, Devanagari20 + QString::fromUtf8("\u0928"));
    EXPECT_EQ(editor->text(), Devanagari20);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(f.sprSchedule.value(1, 1), Devanagari20.toStdString());
    // A text box of five characters keeps five whole characters.
    auto* line = widget<QLineEdit>(f.txtAmount);
    line->setFocus();
    line->clear();
    typeText(line, Devanagari20.left(7));
    EXPECT_EQ(f.txtAmount.text(), Devanagari20.left(5).toStdString());
    EXPECT_EQ(line->text(), Devanagari20.left(5));
}

TEST_F(FormWindowTest, ABoxNobodyCanSeeGoesToStandardErrorWithItsDefaultAnswer) {
    EXPECT_FALSE(boxesSeen());  // the tests run offscreen
    dialogs.setUnattended(true);
    struct Case {
        MsgButtons buttons;
        int defaultButton;
        MsgResult answer;
    };
    const Case cases[] = {{MsgButtons::OK, 1, MsgResult::OK},
                          {MsgButtons::YesNoCancel, 1, MsgResult::Yes},
                          {MsgButtons::YesNoCancel, 2, MsgResult::No},
                          {MsgButtons::OKCancel, 3, MsgResult::OK}};
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(
            dialogs.msgBox("Store it?", c.buttons, MsgIcon::Question, "ZizaraZez", c.defaultButton),
            c.answer);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ZizaraZez: Store it?\n");
    }
}

TEST_F(FormWindowTest, AClickIntoAnotherBoxRunsValidateLostFocusAndGotFocus) {
    auto& f = form();
    f.show();
    QWidget* top = frontEnd.window(f).topWidget();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    auto* amount = widget<QLineEdit>(f.txtAmount);
    auto* copies = widget<QLineEdit>(f.txtCopies);
    amount->setFocus();
    ASSERT_EQ(f.activeControl(), &f.txtAmount);
    bool refuse = true;
    f.txtAmount.onValidate = [&](bool& cancel) {
        log.push_back("Validate txtAmount");
        cancel = refuse;
    };
    f.txtAmount.onLostFocus = [&] { log.push_back("LostFocus txtAmount"); };
    f.txtCopies.onGotFocus = [&] { log.push_back("GotFocus txtCopies"); };

    // Refused: the focus stays in the box being left, in the model and on screen.
    QTest::mouseClick(copies, Qt::LeftButton);
    EXPECT_EQ(log, std::vector<std::string>{"Validate txtAmount"});
    EXPECT_EQ(f.activeControl(), &f.txtAmount);
    EXPECT_EQ(QApplication::focusWidget(), amount);

    log.clear();
    refuse = false;
    QTest::mouseClick(copies, Qt::LeftButton);
    EXPECT_EQ(log, (std::vector<std::string>{"Validate txtAmount", "LostFocus txtAmount",
                                             "GotFocus txtCopies"}));
    EXPECT_EQ(f.activeControl(), &f.txtCopies);
    EXPECT_EQ(QApplication::focusWidget(), copies);
}

TEST_F(FormWindowTest, ShowingAWindowActivatesItsFormAndHidingItActivatesTheOneBelow) {
    Form& first = host.form("frmFirst");
    first.show();
    Form& second = host.form("frmSecond");
    second.show();
    EXPECT_TRUE(frontEnd.window(second).topWidget()->isVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"Activate frmFirst", "Deactivate frmFirst",
                                             "Activate frmSecond"}));
    second.hide();
    EXPECT_FALSE(frontEnd.window(second).topWidget()->isVisible());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Activate frmFirst");
}

TEST_F(FormWindowTest, TimersTickOnQtTimers) {
    auto& f = form();
    f.timSlide.setEnabled(true);
    // QTest's QTRY_ macros report to QTest, not to GoogleTest: wait, then expect.
    EXPECT_TRUE(QTest::qWaitFor([&f] { return f.ticks >= 3; }, 2000));
    EXPECT_EQ(f.ticks, 3);
}

TEST_F(FormWindowTest, ModalFormReturnsWhenHidden) {
    auto& f = form();
    QTimer::singleShot(20, [&f] { f.hide(); });
    f.show(ShowMode::Modal);
    EXPECT_FALSE(f.visible());
}

TEST_F(FormWindowTest, AModalDialogStaysOverItsOwnerAndEnterClicksItsDefaultButton) {
    auto& owner = form();
    owner.show();
    auto& dialog = host.form<DialogForm>("frmDialog");
    bool checked = false;
    // The timers go with the test.
    QObject context;
    QTimer::singleShot(20, &context, [&] {
        QWidget* top = frontEnd.window(dialog).topWidget();
        EXPECT_EQ(top->windowType(), Qt::Dialog);
        EXPECT_EQ(top->windowModality(), Qt::ApplicationModal);
        EXPECT_FALSE(top->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(top->windowFlags() & Qt::WindowMinimizeButtonHint);
        ASSERT_NE(top->windowHandle(), nullptr);
        EXPECT_EQ(top->windowHandle()->transientParent(),
                  frontEnd.window(owner).topWidget()->windowHandle());
        checked = true;
        // Enter in the box clicks the default button.
        QTest::keyClick(frontEnd.window(dialog).widgetOf(dialog.txtCopies), Qt::Key_Return);
    });
    QTimer::singleShot(3000, &context, [&] { dialog.hide(); });  // never hang on a failure
    dialog.show(ShowMode::Modal, &owner);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialog.prints, 1);
}

TEST_F(FormWindowTest, UnloadClosesTheWindowAndALaterReferenceLoadsAfresh) {
    auto& f = form();
    f.show();
    f.txtAmount.setText("7");
    QWidget* top = frontEnd.window(f).topWidget();
    ASSERT_TRUE(top->isVisible());
    top->close();  // the close box asks the form to unload
    EXPECT_FALSE(host.isLoaded("frmExample"));
    host.doEvents();
    EXPECT_EQ(form().txtAmount.text(), "");
}

TEST_F(FormWindowTest, AFormMayUnloadItselfFromItsOwnWidgetsEvents) {
    struct Case {
        const char* what;
        std::function<void(QWidget& txtName, QWidget& cmdClose, QWidget& sprLines)> act;
    };
    const Case cases[] = {
        {"Escape in a text box",
         [](QWidget& w, QWidget&, QWidget&) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"Escape in a grid",
         [](QWidget&, QWidget&, QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"a click of its Close button",
         [](QWidget&, QWidget& w, QWidget&) { QTest::mouseClick(&w, Qt::LeftButton); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& f = host.form<SelfClosingForm>("frmSelfClosing");
        f.show();
        FormWindow& w = frontEnd.window(f);
        QPointer<QWidget> top = w.topWidget();
        c.act(*w.widgetOf(f.txtName), *w.widgetOf(f.cmdClose), *w.widgetOf(f.sprLines));
        EXPECT_FALSE(host.isLoaded("frmSelfClosing"));
        EXPECT_EQ(frontEnd.findWindow(f), nullptr);
        ASSERT_FALSE(top.isNull());
        EXPECT_FALSE(top->isVisible());
        // Back in the event loop the window goes, then the form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(top.isNull());
        host.doEvents();
    }
}

TEST_F(FormWindowTest, WindowRendersToAPngWithText) {
    auto& f = form();
    f.show();
    f.txtAmount.setText("4523456.78");
    QWidget* top = frontEnd.window(f).topWidget();
    const QImage image = top->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const auto path = std::filesystem::temp_directory_path() / "levora-example-window.png";
    ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
    // Text really rendered: the label's area holds dark pixels.
    auto* label = widget<QLabel>(f.lblName);
    const QRect r(label->mapTo(top, QPoint(0, 0)), label->size());
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 20);
}

TEST_F(FormWindowTest, ALabelsAccessMarkIsUnderlinedAndAltMovesTheFocusPastIt) {
    auto& f = host.form<AccessKeyForm>("frmAccessKeys");
    f.show();
    FormWindow& w = frontEnd.window(f);
    QWidget* top = w.topWidget();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    auto* name = static_cast<QLabel*>(w.widgetOf(f.lblName));
    auto* tax = static_cast<QLabel*>(w.widgetOf(f.lblTax));
    const QFontMetrics fm(name->font());
    // Drawn without the marks: "&N" is an underlined N, "&&" one ampersand.
    EXPECT_LE(inkWidth(*name), fm.horizontalAdvance("Assessee Name") + 1);
    EXPECT_GT(inkWidth(*name), fm.horizontalAdvance("Assessee Nam"));
    EXPECT_LE(inkWidth(*tax), fm.horizontalAdvance("Tax & Interest") + 1);
    EXPECT_GT(inkWidth(*tax), fm.horizontalAdvance("Tax & Interes"));

    struct Case {
        Qt::Key key;
        TextBox* focused;
    };
    // Alt+C skips the disabled copies box, as the focus cannot go there.
    for (const Case& c : {Case{Qt::Key_N, &f.txtName}, Case{Qt::Key_C, &f.txtMargin}}) {
        QTest::keyClick(top, c.key, Qt::AltModifier);
        host.doEvents();
        EXPECT_EQ(f.activeControl(), c.focused) << QKeySequence(c.key).toString().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), w.widgetOf(*c.focused));
    }
}

TEST_F(FormWindowTest, AFormDestroyedBeforeTheFrontEndLeavesNothingToReadAtTeardown) {
    // Forms of every kind, owned here and gone before the front end is.
    FormHost own(dialogs);
    auto frontEndOfOwn = std::make_unique<QtFrontEnd>(own);
    own.registerForm("frmParent", [](FormHost& h) { return std::make_unique<ParentForm>(h); });
    {
        ExampleForm single(own);
        single.show();
        ChildForm child(own);
        own.form("frmParent");
        child.show();
        ASSERT_NE(frontEndOfOwn->findWindow(child), nullptr);
        ASSERT_TRUE(frontEndOfOwn->window(child).isMdiChild());
    }
    // The windows of the destroyed forms went with them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ExampleForm later(own);
    EXPECT_EQ(frontEndOfOwn->findWindow(later), nullptr);
    frontEndOfOwn.reset();
}

// Collects what the item views warn of while it lives: a warning means an
// editor was committed twice, once by the window and once by Qt.
class ItemViewWarnings {
  public:
    ItemViewWarnings() { previous_ = qInstallMessageHandler(&ItemViewWarnings::collect); }
    ~ItemViewWarnings() {
        qInstallMessageHandler(previous_);
        seen().clear();
    }
    ItemViewWarnings(const ItemViewWarnings&) = delete;
    ItemViewWarnings& operator=(const ItemViewWarnings&) = delete;
    static std::vector<std::string>& seen() {
        static std::vector<std::string> messages;
        return messages;
    }

  private:
    static void collect(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (message.startsWith("QAbstractItemView")) seen().push_back(message.toStdString());
    }
    QtMessageHandler previous_ = nullptr;
};

TEST_F(FormWindowTest, GridCellEditorsStoreOnlyWhatWasTypedAndBeforeEnterMovesOn) {
    auto& f = form();
    f.show();
    const ItemViewWarnings warnings;
    std::vector<std::string> log;
    f.sprSchedule.onChange = [&](int c, int r) {
        log.push_back("Change " + std::to_string(c) + "," + std::to_string(r) + " " +
                      f.sprSchedule.value(c, r) + " at " +
                      std::to_string(f.sprSchedule.activeCol()) + "," +
                      std::to_string(f.sprSchedule.activeRow()));
    };
    auto* view = widget<QTableView>(f.sprSchedule);
    // An editor opened and left without typing changes nothing.
    auto* unused = openCellEditor(view, 1, 0);
    ASSERT_NE(unused, nullptr);
    QTest::keyClick(unused, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(f.sprSchedule.changeMade());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor

    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, 'a');  // any key opens the cell's editor with it
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "bc");
    // Code changing the grid meanwhile redraws it, and leaves the typing be.
    f.sprSchedule.setText(2, 3, "5");
    EXPECT_EQ(editor->text(), "abc");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(log, std::vector<std::string>{"Change 1,1 abc at 1,1"});
    EXPECT_EQ(f.sprSchedule.value(1, 1), "abc");
    EXPECT_EQ(f.sprSchedule.activeCol(), 2);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ItemViewWarnings::seen(), std::vector<std::string>{});
}

// The list box shows every change of its entries, also one that leaves
// their count as it was, and keeps the entry picked.
TEST_F(FormWindowTest, AListBoxShowsEachChangeOfItsEntries) {
    auto& f = form();
    f.show();
    auto* combo = widget<QComboBox>(f.cboFY);
    const auto shown = [combo] {
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
        return entries;
    };
    f.cboFY.setListIndex(0);
    f.cboFY.setRow(1, {"2012-2013"});
    EXPECT_EQ(shown(), (QStringList{"2014-2015", "2012-2013"}));
    f.cboFY.addItem("2011-2012", 0);
    EXPECT_EQ(shown(), (QStringList{"2011-2012", "2014-2015", "2012-2013"}));
    EXPECT_EQ(combo->currentIndex(), 1);
    f.cboFY.removeItem(2);
    EXPECT_EQ(shown(), (QStringList{"2011-2012", "2014-2015"}));
    f.cboFY.clear();
    f.cboFY.addItem("2010-2011");
    f.cboFY.addItem("2009-2010");
    EXPECT_EQ(shown(), (QStringList{"2010-2011", "2009-2010"}));
    EXPECT_EQ(combo->currentIndex(), -1);
}

// Scrolling a window with the wheel over a list box it does not focus
// scrolls the window and leaves the box's pick as it was.
TEST_F(FormWindowTest, TheWheelChangesOnlyTheListBoxThatHasTheFocus) {
    auto& f = form();
    f.show();
    f.cboFY.setListIndex(0);
    f.picks = 0;
    auto* combo = widget<QComboBox>(f.cboFY);
    widget<QLineEdit>(f.txtAmount)->setFocus();
    const auto wheel = [combo] {
        const QPointF at = QRectF(combo->rect()).center();
        QWheelEvent event(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(wheel());
    EXPECT_EQ(f.cboFY.listIndex(), 0);
    EXPECT_EQ(f.picks, 0);
    EXPECT_NE(QApplication::focusWidget(), combo);
    QApplication::setActiveWindow(combo->window());
    combo->setFocus();
    ASSERT_TRUE(combo->hasFocus());
    (void)wheel();
    EXPECT_EQ(f.cboFY.listIndex(), 1);
}

// A click on an empty list cell drops its list; leaving it without a pick
// leaves the cell empty, as a person who only looked expects.
TEST_F(FormWindowTest, AListCellLeftWithoutAPickStaysEmpty) {
    auto& f = form();
    f.sprSchedule.setColumnType(1, CellType::list({"Free hold land", "Lease hold land"}));
    f.show();
    int changes = 0;
    f.sprSchedule.onChange = [&](int, int) { ++changes; };
    auto* view = widget<QTableView>(f.sprSchedule);
    const QModelIndex cell = view->model()->index(1, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    QApplication::processEvents();
    auto* combo = view->viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_TRUE(combo->view()->isVisible());
    // The person closes the list and clicks another cell.
    combo->hidePopup();
    view->setCurrentIndex(view->model()->index(2, 0));
    QApplication::processEvents();
    EXPECT_EQ(f.sprSchedule.value(1, 2), "");
    EXPECT_EQ(changes, 0);
}

// The asset form's handlers write to the grid after each click: an open
// list stays open through that, rather than closing before the person picks.
TEST_F(FormWindowTest, ACellEditorStaysOpenWhileCodeWritesToItsGrid) {
    auto& f = form();
    f.sprSchedule.setColumnType(1, CellType::list({"Free hold land", "Lease hold land"}));
    f.show();
    auto* view = widget<QTableView>(f.sprSchedule);
    QApplication::setActiveWindow(view->window());
    view->setFocus();
    ASSERT_TRUE(f.sprSchedule.hasFocus());
    const QModelIndex cell = view->model()->index(0, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    QApplication::processEvents();
    const QPointer<QComboBox> combo = view->viewport()->findChild<QComboBox*>();
    ASSERT_FALSE(combo.isNull());
    ASSERT_TRUE(combo->view()->isVisible());
    // On a real screen the editor has the focus, as the person's click gave it.
    combo->setFocus();
    ASSERT_TRUE(combo->hasFocus());
    f.sprSchedule.setText(2, 3, "5");
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(combo.isNull());
    EXPECT_TRUE(combo->view()->isVisible());
}

// Columns stretched to fill a grid stay inside it whatever its row captions
// and corner title take: the last column's right-aligned amounts are not
// pushed under the edge, to be found only by scrolling.
TEST_F(FormWindowTest, ColumnsThatFillAGridStayInsideIt) {
    auto& f = form();
    f.sprSchedule.setColumnHeader(0, "Serial Number");
    f.show();
    QApplication::processEvents();
    auto* view = widget<QTableView>(f.sprSchedule);
    int columns = 0;
    for (int c = 0; c < view->model()->columnCount(); ++c) columns += view->columnWidth(c);
    EXPECT_LE(columns, view->viewport()->width());
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
}

TEST_F(FormWindowTest, DeleteIsAKeyDownOnlyAndTypesNoCharacter) {
    auto& f = form();
    f.show();
    std::vector<std::string> log;
    f.txtAmount.onKeyDown = [&](int& k, int) { log.push_back("KeyDown " + std::to_string(k)); };
    // A digits-only filter, as the amount boxes have.
    f.txtAmount.onKeyPress = [&](int& k) {
        log.push_back("KeyPress " + std::to_string(k));
        if ((k < '0' || k > '9') && k != key::Back) k = 0;
    };
    f.txtAmount.setText("123");
    auto* line = widget<QLineEdit>(f.txtAmount);
    line->setCursorPosition(0);
    // X11 reports the Delete key with the DEL character as its text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    QApplication::sendEvent(line, &press);
    EXPECT_EQ(log, std::vector<std::string>{"KeyDown 46"});
    EXPECT_EQ(f.txtAmount.text(), "23");
}

// The model counts a selection in characters, the line in UTF-16 units ("𝄞"
// is two of them): a selection made in the model shows as the same characters
// on the line, and one made on the line reaches the model as the same ones.
TEST_F(FormWindowTest, ASelectionIsTheSameCharactersInTheModelAndOnTheLine) {
    struct Case {
        const char* text;
        int start;
        int length;
        int lineStart;  // the start in UTF-16 units
        const char* selected;
        const char* afterDelete;  // the masked box once Delete cleared the selection
    };
    const Case cases[] = {
        {"₹ 500", 0, 5, 0, "₹ 500", "_____"},
        {"café!", 3, 1, 3, "é", "caf_!"},
        {"a𝄞b𝄞c", 2, 2, 3, "b𝄞", "a𝄞__c"},
        {"𝄞𝄞𝄞𝄞𝄞", 1, 3, 2, "𝄞𝄞𝄞", "𝄞___𝄞"},
    };
    auto& f = form();
    f.show();
    auto* box = widget<QLineEdit>(f.txtAmount);
    auto* masked = widget<QLineEdit>(f.mskDate);
    f.mskDate.setMask("&&&&&");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString selected = QString::fromUtf8(c.selected);
        f.txtAmount.setText(c.text);
        f.txtAmount.setSelStart(c.start);
        f.txtAmount.setSelLength(c.length);
        EXPECT_EQ(box->selectedText(), selected);

        f.mskDate.setText(c.text);
        masked->setFocus();
        masked->setSelection(c.lineStart, static_cast<int>(selected.size()));
        QTest::keyClick(masked, Qt::Key_Delete);
        EXPECT_EQ(f.mskDate.selStart(), c.start);
        EXPECT_EQ(f.mskDate.selLength(), c.length);
        EXPECT_EQ(f.mskDate.text(), c.afterDelete);
        EXPECT_EQ(masked->text(), QString::fromUtf8(c.afterDelete));
        EXPECT_EQ(masked->cursorPosition(), c.lineStart);
    }
}

}  // namespace
}  // namespace levora::ui::qt
