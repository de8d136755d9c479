#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/Keys.h"

namespace levora::ui {

class Form;

enum class ControlKind {
    TextBox,
    Label,
    Button,
    CheckBox,
    OptionButton,
    ComboBox,
    MaskedBox,
    Frame,
    TabControl,
    Timer,
    Menu,
    UpDown,
    Animation,
    Grid,
    PagePreview,
};

enum class Alignment { Left = 0, Right = 1, Center = 2 };

// The faces the forms' designs name (Control::setFontName); the Qt front end
// resolves each to an installed look-alike.
namespace face {
inline constexpr const char* TimesNewRoman = "Times New Roman";
inline constexpr const char* MsSansSerif = "MS Sans Serif";
inline constexpr const char* Verdana = "Verdana";
}  // namespace face

// Base of every control: a named member of one form with geometry in twips and
// the events every control kind shares. Handlers are plain std::function
// members that the owning form wires to its event procedures.
class Control {
  public:
    Control(Form& form, std::string name, ControlKind kind);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    ControlKind kind() const { return kind_; }
    Form& form() const { return form_; }

    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double v);
    void setTop(double v);
    // A negative size is refused with the invalid-property-value error (380).
    void setWidth(double v);
    void setHeight(double v);
    void move(double left, double top, double width, double height);

    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool v);
    const std::string& tag() const { return tag_; }
    void setTag(std::string v);
    const std::string& toolTipText() const { return toolTip_; }
    void setToolTipText(std::string v);
    bool fontBold() const { return fontBold_; }
    void setFontBold(bool v);
    // The face and size the design names ("Times New Roman", 9.75 points);
    // empty and 0 keep the window's own.
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string v);
    double fontSize() const { return fontSize_; }
    void setFontSize(double points);
    // Text colour as 0xBBGGRR, as the system stores colours; -1 is the
    // window system's own.
    long foreColor() const { return foreColor_; }
    void setForeColor(long v);
    // Background colour the same way; -1 is the window system's own.
    long backColor() const { return backColor_; }
    void setBackColor(long v);
    int tabIndex() const { return tabIndex_; }
    void setTabIndex(int v);
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool v);

    // The frame or tab control this control sits in; on a tab control also the
    // tab page (-1 elsewhere).
    Control* container() const { return container_; }
    int tabPage() const { return tabPage_; }
    void setContainer(Control* container, int tabPage = -1);
    // Stacking order among siblings: higher is drawn on top.
    int zOrder() const { return zOrder_; }
    // Brings the control to the front.
    void bringToFront();

    // True when the control is visible and every container up to the form is
    // visible (and, on a tab control, on the selected tab).
    bool shownOnForm() const;
    virtual bool canTakeFocus() const;
    // Whether a person's typing goes into the control as it stands: a box
    // or a list open to typing, a grid with a cell that takes it.
    virtual bool takesTyping() const { return false; }
    // The focus rule gave the control the keys: it puts them where typing
    // goes in it (a grid on its first cell that takes typing).
    virtual void takeKeys() {}
    bool hasFocus() const;
    void setFocus();
    // Whether the focus may leave the control as it stands; a control that
    // refuses says why (before Validate runs).
    virtual bool mayLeave() { return true; }

    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    std::function<void(bool& cancel)> onValidate;
    std::function<void(int& keyCode, int shift)> onKeyDown;
    std::function<void(int& keyAscii)> onKeyPress;
    std::function<void(int button, int shift, double x, double y)> onMouseUp;
    std::function<void()> onClick;

    // User side: a keystroke typed while this control has the focus, and the
    // mouse released over it.
    void typeKey(KeyStroke stroke);
    void mouseUp(int button, int shift = 0, double x = 0, double y = 0);

  protected:
    // Tells the front end that something it draws has changed.
    void changed();
    // Runs one event handler with the system's failure rule: a failing handler
    // is reported under "form - control_Event" and never ends the program.
    void fire(std::string_view event, const std::function<void()>& handler);
    // What the control does with a key before its events see it; false
    // stops the key there (a grid's refused figure keeps its cell).
    virtual bool keyArriving(const KeyStroke& /*stroke*/) { return true; }
    // What the control itself does with a key after the events let it through.
    virtual void defaultKeyDown(int /*keyCode*/, int /*shift*/) {}
    virtual void defaultKeyPress(int /*keyAscii*/) {}

  private:
    friend class Form;
    Form& form_;
    std::string name_;
    ControlKind kind_;
    double left_ = 0;
    double top_ = 0;
    double width_ = 1200;
    double height_ = 375;
    bool visible_ = true;
    bool enabled_ = true;
    std::string tag_;
    std::string toolTip_;
    bool fontBold_ = false;
    std::string fontName_;
    double fontSize_ = 0;
    long foreColor_ = -1;
    long backColor_ = -1;
    int tabIndex_ = 0;
    bool tabStop_ = true;
    Control* container_ = nullptr;
    int tabPage_ = -1;
    int zOrder_ = 0;
};

}  // namespace levora::ui
