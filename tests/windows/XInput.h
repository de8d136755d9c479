#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMessageBox;
class QWidget;

namespace levora::windows {

// A person's keyboard and mouse at the X server: keys and clicks go in
// through the XTest extension, so they reach the program as a person's do,
// through the window manager's focus, Qt's input methods and shortcuts, and
// whatever real message box is in front. Each call returns once the program
// has handled what it sent.
class XInput {
  public:
    // What a message box said while it was up, and where the focus had been.
    struct Box {
        std::string title;
        std::string text;
        std::vector<std::string> buttons;
    };

    XInput();
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    // Why input cannot be sent (no X display, no XTest); empty when it can.
    const std::string& unavailable() const { return unavailable_; }

    // Raises and activates a top window under the window manager and waits
    // until it holds the X input focus; false when it never does.
    bool activate(QWidget& window);

    // Presses keys named as xdotool names them, held together:
    // "ctrl+v", "shift+Insert", "Escape", "ctrl+shift+Tab", "F2".
    void key(const std::string& keys);
    // Presses keys the window manager takes for itself (Alt+F4): they never
    // reach the program, so nothing waits for them to.
    void windowManagerKey(const std::string& keys);
    // Types each character of the text, shifted where its key needs it.
    void type(const QString& text);
    // Moves the pointer to a point of the screen and clicks a button there
    // (1 left, 2 middle, 3 right).
    void click(QPoint global, int button = 1);

    // Lets another process own an X selection ("clipboard" or "primary")
    // holding the text, so that a paste crosses the X server as a person's
    // does. The process ends with the next call for the same selection, or
    // at the program's end.
    static void setSelection(const std::string& selection, const std::string& text);

    // Once the program's next message box is shown and holds the focus, it
    // is recorded and the answer runs (key("n"), key("Return")). The box
    // runs its own event loop inside the key or click that opened it, so it
    // is answered from within. A box that shows with no answer armed fails
    // the test and is answered with Escape.
    void whenBoxShows(std::function<void(QMessageBox&)> answer);
    // Every box shown so far, in order.
    const std::vector<Box>& boxes() const { return boxes_; }
    // The texts of the boxes shown since the given count.
    std::vector<std::string> textsSince(std::size_t count) const;

    // Runs the program's event loop until it has been quiet for a moment.
    void settle();

  private:
    struct Impl;
    void chord(const std::string& keys, bool toProgram);
    void pressAndRelease(const std::vector<unsigned long>& modifiers, unsigned long keysym,
                         bool toProgram);
    // Waits until the count of presses has gone past what it was before sending.
    void waitForArrival(const std::function<long()>& presses, long before, const std::string& what);
    void watchBoxes();

    std::unique_ptr<Impl> impl_;
    std::string unavailable_;
    std::vector<Box> boxes_;
    std::vector<std::function<void(QMessageBox&)>> answers_;
};

}  // namespace levora::windows
