#pragma once

#include <memory>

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

  protected:
    ~BindingSite() = default;
};

// One control's part of a window: the widget made for its kind, the model
// pushed into it, and the widget's input fed back through the control's
// user-side entry points. The window places the widget and routes keys,
// focus and mouse.
class ControlBinding {
  public:
    explicit ControlBinding(QWidget* widget) : widget_(widget) {}
    virtual ~ControlBinding() = default;
    ControlBinding(const ControlBinding&) = delete;
    ControlBinding& operator=(const ControlBinding&) = delete;

    QWidget* widget() const { return widget_; }
    // Brings the widget in line with the model, while the window blocks the
    // widget's signals and counts as syncing.
    virtual void push() = 0;
    // After the push, no longer syncing: a widget shown or hidden here may
    // move the focus, which the model must hear of.
    virtual void afterPush() {}
    // Shows again the selection the model holds, once the click that
    // focused the widget has placed the cursor.
    virtual void reselect() {}
    // Keeps the binding's own parts over the controls stacked on it.
    virtual void raiseParts() {}
    // Whether a person's typing goes into the control: a box or a list open
    // to typing, a grid with a cell that takes it.
    virtual bool takesTyping() const { return false; }
    // The window's focus rule gave the control the keys: it shows them
    // where typing goes (a grid on a cell that takes typing).
    virtual void receiveKeys() {}

  private:
    QWidget* widget_;
};

// The binding of a control with its widget made under `parent`; null for a
// control that draws nothing (a timer, a menu).
std::unique_ptr<ControlBinding> bindControl(Control& control, QWidget* parent, BindingSite& site);

// Whether the control shows inside its container; Qt hides the children of a
// hidden container by itself, so the containers further up are not asked.
bool visibleInContainer(const Control& control);

}  // namespace levora::ui::qt
