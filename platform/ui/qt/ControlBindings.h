#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Keys.h"

class QKeyEvent;
class QObject;
class QWidget;

namespace levora::ui {
class Control;
}

namespace levora::ui::qt {

// What a control's binding asks of the window it sits in.
class BindingSite {
  public:
    // The window is pushing the model into its widgets: what a widget
    // reports meanwhile is no input of the person's.
    virtual bool syncing() const = 0;
    // The window has let go of its form, whose controls may be gone.
    virtual bool detached() const = 0;
    // Context of every connection that reaches a control; dropped when the
    // window lets go of its form.
    virtual QObject* links() const = 0;
    // Brings a control's widget in line with the model now.
    virtual void syncControl(Control& control) = 0;
    virtual QWidget* widgetOfControl(const Control& control) const = 0;
    // A grid's column widths and row heights were measured.
    virtual void gridLaidOut() = 0;
    // A key from a part of a control's widget that the window does not
    // watch (a grid's open cell editor): the window routes it as its own.
    virtual bool routeKey(Control& control, QObject* watched, QKeyEvent& event) = 0;

  protected:
    ~BindingSite() = default;
};

// One control's part of a window: the widget made for its kind, the model
// pushed into it, the widget's input fed back through the control's
// user-side entry points, and the keys and focus as that kind takes them.
// The window places the widget and routes keys, focus and mouse to it.
class ControlBinding {
  public:
    ControlBinding(Control& control, QWidget* widget) : control_(control), widget_(widget) {}
    virtual ~ControlBinding() = default;
    ControlBinding(const ControlBinding&) = delete;
    ControlBinding& operator=(const ControlBinding&) = delete;

    QWidget* widget() const { return widget_; }
    // Widgets besides widget() whose events are the control's too (a
    // grid's viewport); the window watches them.
    virtual std::vector<QWidget*> parts() const { return {}; }
    // Brings the widget in line with the model, while the window blocks the
    // widget's signals and counts as syncing.
    virtual void push() = 0;
    // Whether the last push showed what takes the keys next: a frame made
    // visible, a page turned to.
    virtual bool opened() { return false; }
    // A change of the model waits for the window's next catch-up (a grid,
    // whose handlers may change thousands of cells in one event) instead
    // of reaching the widget at once.
    virtual bool catchesUpLater() const { return false; }
    // Shows again the selection the model holds, once the click that
    // focused the widget has placed the cursor.
    virtual void reselect() {}
    // Keeps the binding's own parts over the controls stacked on it.
    virtual void raiseParts() {}
    // Whether the keys may go to the widget (a tab strip is switched by a
    // click, never by keys).
    virtual bool takesKeys() const { return true; }
    // A key pressed in the widget or one of its parts (`watched`), after
    // the window's own chords: true when done with, false when the Qt
    // widget is to take it.
    virtual bool key(QObject* watched, QKeyEvent& event);
    // Whether Tab moves within the control (a grid's cells): Ctrl+Tab then
    // leaves it.
    virtual bool keepsTab() const { return false; }
    // Whether an access key on the widget moves the focus to the next
    // control (a label's).
    virtual bool handsOnAccessKey() const { return false; }
    // Turns a tab control's page (Ctrl+PageDown, Ctrl+PageUp): false for a
    // control that has no pages.
    virtual bool turnPage(bool /*back*/) { return false; }
    // The window lets go of its form: nothing more may reach the control.
    virtual void release() {}

  protected:
    Control& control() const { return control_; }
    // Whether Enter clicks the form's default button here.
    virtual bool entersDefault() const { return true; }
    // A handler changed a typed character: types that one instead, where
    // the widget takes typing; false where it does not.
    virtual bool typeInstead(QObject* /*watched*/, int /*keyAscii*/) { return false; }
    // The control's key events for the stroke; true when a handler
    // cancelled the key, or when the character it changed was typed.
    bool runKeyEvents(QObject* watched, const KeyStroke& stroke);

  private:
    Control& control_;
    QWidget* widget_;
};

// What a Qt key event is to the forms: no key and no character (0, 0) for a
// key they know nothing of.
KeyStroke strokeOf(const QKeyEvent& event);

// The binding of a control with its widget made under `parent`; null for a
// control that draws nothing (a timer, a menu).
std::unique_ptr<ControlBinding> bindControl(Control& control, QWidget* parent, BindingSite& site);

// Whether the control shows inside its container; Qt hides the children of a
// hidden container by itself, so the containers further up are not asked.
bool visibleInContainer(const Control& control);

}  // namespace levora::ui::qt
