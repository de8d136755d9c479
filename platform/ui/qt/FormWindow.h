#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/qt/ControlBindings.h"

class QKeyEvent;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QScrollArea;

namespace levora::ui::qt {

// What a window asks of the front end that keeps the program's windows.
class WindowKeeper {
  public:
    // The top-level widget of a form's window; null where it has none.
    virtual QWidget* topWidgetOf(const Form& form) const = 0;
    // A form destroyed without an unload: its window goes as an unloaded form's does.
    virtual void releaseWindow(Form& form) = 0;

  protected:
    ~WindowKeeper() = default;
};

// The real window of one ui form: a widget per control placed from its twips
// geometry. Model changes are pushed into the widgets with their signals
// blocked, and user input goes back through the controls' user-side entry
// points, so no event ever echoes.
class FormWindow : public QObject, public FormObserver, private BindingSite {
  public:
    FormWindow(WindowKeeper& keeper, Form& form, QMdiArea* mdiArea);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    Form& form() const { return form_; }
    // The top-level widget (a main window, or the MDI sub-window).
    QWidget* topWidget() const;
    QWidget* widgetOf(const Control& control) const;
    // The control a widget (or a part of one, such as a grid's viewport or
    // a tab strip) belongs to; null for widgets of no control.
    Control* controlAt(const QWidget* widget) const;
    // The form's client area, where the controls are placed.
    QWidget* canvas() const { return canvas_; }
    // The client area of an MDI parent, for its children.
    QMdiArea* mdiArea() const { return ownArea_; }
    // Whether the window was built inside an MDI parent's area; known without
    // the form, which may be gone by the time the window is torn down.
    bool isMdiChild() const { return mdiChild_; }

    void showWindow();
    void hideWindow();
    // Lets go of the form for good: no more syncing, no user input reaches its
    // controls, the window hides. The form may be destroyed after this.
    void detach();

    // Brings the widgets of every control that changed up to date now. The
    // window does so by itself once per turn of the event loop, before input
    // reaches a control and before the focus moves to one.
    void flush();
    // How many times a grid's column widths and row heights were measured: a
    // change to a cell's value or to the active cell measures nothing.
    int gridLayouts() const { return gridLayouts_; }

    // FormObserver
    void controlChanged(Control& control) override;
    void formChanged(Form& form) override;
    void formMoved(Form& form) override;
    void formDestroyed(Form& form) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    // Caption, size, state and colour of the form on its window; not virtual,
    // so the constructor may call it.
    void showFormState();
    ControlBinding* bindingOf(const Control& control) const;
    // BindingSite
    bool syncing() const override { return syncing_; }
    bool detached() const override { return detached_; }
    QObject* links() const override { return links_.get(); }
    void syncControl(Control& control) override { sync(control); }
    QWidget* widgetOfControl(const Control& control) const override { return widgetOf(control); }
    void gridLaidOut() override { ++gridLayouts_; }
    bool routeKey(Control& control, QObject* watched, QKeyEvent& event) override;

    QWidget* parentFor(const Control& control);
    void sync(Control& control);
    void syncAll();
    // Title bar buttons and border as the form designs them.
    void applyFrame(QWidget& top);
    // Brings back a window the window manager minimised where the design
    // offers no minimise.
    void keepUnminimised();
    // Puts the widgets in the model's front-to-back order.
    void restack();
    void place(Control& control, QWidget* widget);
    // The canvas as large as its view, and as large as the controls on it
    // reach: what does not fit the view scrolls.
    void fitCanvas();
    // The size the form's controls are laid out for: the scroll view's.
    QSize clientSize() const;
    Control* controlOf(QObject* object) const;
    // Ctrl+PageDown and Ctrl+PageUp, Ctrl+Tab and Ctrl+Shift+Tab to the next
    // and previous page of a tab control; without pages Ctrl+Tab out of a
    // control that keeps Tab (a grid); false for other keys.
    bool controlTab(Control& control, const QKeyEvent& event);
    // A label's access key: the focus goes to the next control after it.
    void focusAfter(const Control& label);
    // Shows the selection that a box's focus handler made once the click
    // that focused it is done.
    void keepSelectionAfterClick(Control& control);
    // The window activated again gives Qt's focus back to the model's active
    // control when Qt put it elsewhere; false when it was there already.
    bool giveBackFocus(const Control* reached);
    // Whether the keys may go to a control now (ui::takesKeys) and its
    // widget takes Qt's focus.
    bool takesKeys(const Control& control) const;
    // Puts the keys where a person can see them once the current event is
    // done: see settleFocus.
    void queueSettleFocus();
    void settleFocus();
    // A frame that opened (a panel, a working box) or a tab page turned to
    // is where the keys go next.
    void notePanelShown(const Control& frame);

    WindowKeeper& keeper_;
    Form& form_;
    std::unique_ptr<QMainWindow> main_;
    QPointer<QMdiSubWindow> sub_;
    QWidget* canvas_ = nullptr;
    // The view the canvas scrolls in where the window is smaller than the
    // controls reach (a form larger than the screen); null for an MDI parent.
    QScrollArea* scroll_ = nullptr;
    QMdiArea* ownArea_ = nullptr;
    std::map<const QObject*, Control*> owners_;
    // The controls' bindings, for those of a kind that has one.
    std::map<const Control*, std::unique_ptr<ControlBinding>> bindings_;
    // Controls changed since the widgets were last brought up to date.
    std::set<const Control*> pending_;
    bool flushQueued_ = false;
    // The control the model's focus was on when the window last looked.
    const Control* focusSeen_ = nullptr;
    int gridLayouts_ = 0;
    std::map<const Control*, int> stackedZ_;
    bool syncing_ = false;
    // The control taking the focus, and whether its handlers changed it.
    Control* focusing_ = nullptr;
    bool focusedChanged_ = false;
    bool detached_ = false;
    // The frame opened or the tab control turned last, where the keys go next.
    const Control* panelOpened_ = nullptr;
    // Whether the window has put the keys anywhere yet.
    bool keysSeen_ = false;
    bool settleQueued_ = false;
    bool settling_ = false;
    bool shownOnce_ = false;
    bool mdiChild_ = false;
    // The window is being sized from the form: no resize goes back to it.
    bool resizing_ = false;
    bool fitting_ = false;
    // Context of every connection that reaches a control; dropped on detach.
    std::unique_ptr<QObject> links_ = std::make_unique<QObject>();
};

}  // namespace levora::ui::qt
