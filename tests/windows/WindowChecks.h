#pragma once

#include <QRect>
#include <QWidget>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Form.h"

namespace levora::ui::qt {
class FormWindow;
}

namespace levora::windows {

// Timers and menus have no widget of their own on the form.
bool drawn(const ui::Control& c);

// The control the form's design puts in front at a point (pixels from the
// container's corner): the topmost sibling there, then the topmost of its own
// controls.
const ui::Control* frontAt(const ui::Form& form, const ui::Control* container, int x, int y);

std::string nameOf(const ui::Control* c);

// Whether a control lies, at any depth, in the frame of this name.
bool inside(const ui::Control& c, const std::string& panel);

// What of a control's own text does not fit it; "" when all does.
std::string captionMisfit(const ui::Control& c, QWidget& w);

// The part of a widget that its containers leave in view, in the canvas's
// coordinates.
QRect inView(QWidget& w, QWidget& canvas);

// Where a person can see a widget: every scroll area it lies in is scrolled
// to show as much of it as the area's view holds. `seen` is what then shows
// on the screen, inside its window and the views it lies in; `due` what should:
// the whole widget, or the part of it that the nearest scroll area's view
// has room for. Global coordinates.
struct Sight {
    QRect seen;
    QRect due;
};
Sight bringIntoSight(QWidget& w);

std::string describe(const QRect& r);

// Every fault of a shown window that keeps a person from a control: one a
// line, naming the form and control, for each control that cannot be brought
// whole onto the screen and each text cut; "" when there is none.
std::string windowFaults(ui::Form& form, ui::qt::FormWindow& window);

}  // namespace levora::windows
