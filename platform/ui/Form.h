#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/Error.h"
#include "platform/ui/Control.h"

namespace levora::ui {

class FormHost;
class Menu;

enum class ShowMode { Modeless = 0, Modal = 1 };
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };
// The window's border as designed: only a sizable border lets the person
// resize or maximise the window.
enum class FormBorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3 };
// Where the window first opens.
enum class StartUpPosition { Manual = 0, CenterOwner = 1, CenterScreen = 2, WindowsDefault = 3 };

// How a form is being unloaded, as QueryUnload reports it.
namespace unload_mode {
inline constexpr int FormControlMenu = 0;  // the close box
inline constexpr int FormCode = 1;
inline constexpr int AppWindows = 2;
inline constexpr int TaskManager = 3;
inline constexpr int FormMDIForm = 4;
inline constexpr int FormOwner = 5;
}  // namespace unload_mode

// What the front end needs to hear about a form to keep its window in step.
class FormObserver {
  public:
    virtual ~FormObserver() = default;
    virtual void controlChanged(Control& control) = 0;
    virtual void formChanged(Form& form) = 0;
    // Code moved the form: its window goes to the form's place.
    virtual void formMoved(Form& /*form*/) {}
    // The form is being destroyed: nothing of it may be read after this returns.
    virtual void formDestroyed(Form& /*form*/) {}
};

// A window of the system: owns its controls, runs their events and its own.
// Subclasses declare their controls as members, wire the handlers in their
// constructor and override the Form_ procedures they use.
class Form {
  public:
    Form(FormHost& host, std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }
    FormHost& host() const { return host_; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string v);
    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void move(double left, double top, double width, double height);
    bool visible() const { return visible_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    // Background colour as 0xBBGGRR; -1 is the window system's own.
    long backColor() const { return backColor_; }
    void setBackColor(long v);
    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool v) { keyPreview_ = v; }
    WindowState windowState() const { return windowState_; }
    void setWindowState(WindowState v);
    FormBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(FormBorderStyle v);
    // The title bar's system menu and close box; without it, no buttons at all.
    bool controlBox() const { return controlBox_; }
    void setControlBox(bool v);
    bool maxButton() const { return maxButton_; }
    void setMaxButton(bool v);
    bool minButton() const { return minButton_; }
    void setMinButton(bool v);
    StartUpPosition startUpPosition() const { return startUpPosition_; }
    void setStartUpPosition(StartUpPosition v) { startUpPosition_ = v; }
    // A window left out of the task bar is a dialog of the window it opens over.
    bool showInTaskbar() const { return showInTaskbar_; }
    void setShowInTaskbar(bool v);
    // User side: the person resized the window to this inner size (twips).
    void userResize(double width, double height);
    bool isMdiParent() const { return mdiParent_; }
    bool isMdiChild() const { return mdiChild_; }

    // Shows the form; a modal show returns when the form is hidden or unloaded.
    void show(ShowMode mode = ShowMode::Modeless, Form* owner = nullptr);
    void hide();
    // Unloads through the host (QueryUnload, Unload); false when cancelled.
    bool unload();
    bool isModal() const { return modal_; }
    Form* owner() const { return owner_; }

    const std::vector<Control*>& controls() const { return controls_; }
    Control* findControl(std::string_view name) const;
    template <class T>
    T& control(std::string_view name) const {
        auto* c = dynamic_cast<T*>(findControl(name));
        if (c == nullptr)
            throw RuntimeError(730, "Control '" + std::string(name) + "' not found on " + name_);
        return *c;
    }

    Control* activeControl() const { return active_; }
    // Moves the focus, running Validate, LostFocus and GotFocus; false when
    // the control being left refuses.
    bool focus(Control& target);
    // True once after the focus was refused to the target: the press that
    // asked for it also clicks, and the refusal has been said already.
    bool takeRefusedFocus(const Control& target);

    void popupMenu(Menu& menu);

    // Key path shared by user typing and sent keystrokes: the events, then
    // the control's own handling of what the events let through.
    void deliverKey(Control& target, KeyStroke stroke);
    // The events alone (KeyDown, then KeyPress, with KeyPreview first); the
    // result holds what the handlers left of the key (0 when cancelled). A
    // front end whose widgets edit by themselves uses this.
    KeyStroke runKeyEvents(Control& target, KeyStroke stroke);
    // Runs a handler under the failure rule (report, never end the program).
    void runHandler(std::string_view procedure, const std::function<void()>& fn);

    FormObserver* observer() const { return observer_; }
    void setObserver(FormObserver* o) { observer_ = o; }

    // Event procedures.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int& /*cancel*/, int /*unloadMode*/) {}
    virtual void Form_Unload(int& /*cancel*/) {}
    virtual void Form_KeyDown(int& /*keyCode*/, int /*shift*/) {}
    virtual void Form_KeyPress(int& /*keyAscii*/) {}

  protected:
    void setMdiParent(bool v) { mdiParent_ = v; }
    void setMdiChild(bool v) { mdiChild_ = v; }

  private:
    friend class Control;
    friend class FormHost;
    void registerControl(Control& c);
    void unregisterControl(Control& c);
    void notifyChanged();
    int nextZOrder() { return ++zCounter_; }
    void setVisibleInternal(bool v);
    // Size and place without telling the window to move (a person's resize).
    void setBounds(double left, double top, double width, double height);

    FormHost& host_;
    std::string name_;
    std::string caption_;
    double left_ = 0;
    double top_ = 0;
    double width_ = 4800;
    double height_ = 3600;
    bool visible_ = false;
    bool enabled_ = true;
    long backColor_ = -1;
    bool keyPreview_ = false;
    bool mdiParent_ = false;
    bool mdiChild_ = false;
    bool modal_ = false;
    Form* owner_ = nullptr;
    WindowState windowState_ = WindowState::Normal;
    FormBorderStyle borderStyle_ = FormBorderStyle::Sizable;
    bool controlBox_ = true;
    bool maxButton_ = true;
    bool minButton_ = true;
    bool showInTaskbar_ = true;
    StartUpPosition startUpPosition_ = StartUpPosition::WindowsDefault;
    std::vector<Control*> controls_;
    Control* active_ = nullptr;
    const Control* refusedFocus_ = nullptr;
    FormObserver* observer_ = nullptr;
    int zCounter_ = 0;
};

}  // namespace levora::ui
