// The checks of what a person sees of a window, shared by the layout test
// and the journey: what of a control's text is cut, whether it can be
// brought onto the screen, and which control is in front where.

#include "tests/windows/WindowChecks.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <algorithm>
#include <climits>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/GridTableModel.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "platform/ui/qt/WindowMetrics.h"

namespace levora::windows {

using ui::Control;
using ui::ControlKind;
using ui::qt::px;

namespace {

// Looks at the control's own flag and its direct container only. A negative page number counts as
// lying on whichever tab page is open. A control with no container, or in a frame, gets a null
// `tabs` and passes on its flag alone. Hidden outer containers are dealt with by frontAt, which
// goes down only into containers that passed this same test.
bool showsInContainer(const Control& c) {
    if (!c.visible()) return false;
    const auto* tabs = dynamic_cast<const ui::TabControl*>(c.container());
    return tabs == nullptr || c.tabPage() < 0 || tabs->tab() == c.tabPage();
}

QString plain(const std::string& caption) {
    QString text = QString::fromStdString(caption);
    // Drops each ampersand that no other ampersand follows, so "&Print" becomes "Print" and "A &&
    // B" becomes "A & B", the text a person reads.
    text.remove(QRegularExpression("&(?!&)"));
    return text;
}

// A widget's own position is relative to its parent. Global coordinates let it be intersected with
// screens, windows and viewports.
QRect globalRect(const QWidget& w) { return {w.mapToGlobal(QPoint(0, 0)), w.size()}; }

}  // namespace

bool drawn(const Control& c) {
    return c.kind() != ControlKind::Timer && c.kind() != ControlKind::Menu;
}

// The control the form's design puts in front at a point (pixels from the
// container's corner): the topmost sibling there, then the topmost of its own
// controls.
const Control* frontAt(const ui::Form& form, const Control* container, int x, int y) {
    const Control* best = nullptr;
    for (const Control* c : form.controls()) {
        // Only direct children of `container` compete here. Deeper controls are reached by the
        // recursion below, so a control's stacking order is weighed against its siblings alone.
        if (c->container() != container || !drawn(*c) || !showsInContainer(*c)) continue;
        const int left = px(c->left());
        const int top = px(c->top());
        // The right and bottom edges are outside: a control at 10 with width 20 holds points 10 to
        // 29, so two that touch never both claim a point.
        if (x < left || y < top || x >= left + px(c->width()) || y >= top + px(c->height()))
            continue;
        // Later controls lie over earlier ones of the same stacking order.
        if (best == nullptr || c->zOrder() >= best->zOrder()) best = c;
    }
    if (best != nullptr &&
        (best->kind() == ControlKind::Frame || best->kind() == ControlKind::TabControl)) {
        // The point is moved into the container's coordinates: x 50 in a frame whose left is 30
        // becomes 20. Where no inner control lies there, the frame or tab control itself is the
        // answer.
        if (const Control* inner = frontAt(form, best, x - px(best->left()), y - px(best->top())))
            return inner;
    }
    return best;
}

// Accepts the null that frontAt returns for a point with no control, so a failure message can be
// built without a check.
std::string nameOf(const Control* c) { return c ? c->name() : std::string("<no control>"); }

// The walk starts at the container, so a panel is not inside itself, and it ends at the control
// that has no container.
bool inside(const Control& c, const std::string& panel) {
    for (const Control* p = c.container(); p != nullptr; p = p->container())
        if (p->name() == panel) return true;
    return false;
}

// What of a control's own text does not fit it; "" when all does.
std::string captionMisfit(const Control& c, QWidget& w) {
    // Measured in the widget's own font, since the same caption may fit in one font and not in
    // another.
    const QFontMetrics fm(w.font());
    std::ostringstream out;
    // For text that cannot wrap. Text exactly as wide as the room fits. The closing "; " keeps
    // several faults of one control apart in the single string returned.
    const auto oneLine = [&](const QString& text, int room) {
        if (fm.horizontalAdvance(text) > room)
            out << "\"" << text.toStdString() << "\" needs " << fm.horizontalAdvance(text)
                << " px, has " << room << "; ";
    };
    // The casts below are unchecked: `w` must be the widget made for `c`, of the Qt class that its
    // kind is cast to.
    switch (c.kind()) {
        case ControlKind::Label: {
            // As shown: a label with access marks draws them as underlines.
            const auto& label = static_cast<QLabel&>(w);
            const QString text =
                label.buddy() != nullptr ? plain(label.text().toStdString()) : label.text();
            if (text.isEmpty()) break;
            // The height is left open so that the text wraps at the label's width and grows
            // downwards. The width needed then exceeds the label only when a single word is too
            // long for a line.
            const QRect need =
                fm.boundingRect(QRect(0, 0, w.width(), INT_MAX), Qt::TextWordWrap, text);
            if (need.width() > w.width() || need.height() > w.height())
                out << "\"" << text.toStdString() << "\" needs " << need.width() << "x"
                    << need.height() << " px, has " << w.width() << "x" << w.height();
            break;
        }
        case ControlKind::Button: {
            const auto& b = static_cast<const ui::Button&>(c);
            // A push button's frame and its text margin on both sides.
            const int margin = 2 * w.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &w);
            // The caption may break between words where the button has room for lines.
            const int room = w.width() - margin;
            // Access marks are removed before measuring, as they take no width on the button.
            const QRect need =
                fm.boundingRect(QRect(0, 0, room, INT_MAX), Qt::TextWordWrap, plain(b.caption()));
            if (need.width() > room || need.height() > w.height())
                out << "\"" << b.caption() << "\" needs " << need.width() << "x" << need.height()
                    << " px, has " << room << "x" << w.height() << "; ";
            break;
        }
        case ControlKind::CheckBox:
        case ControlKind::OptionButton: {
            const std::string caption = c.kind() == ControlKind::CheckBox
                                            ? static_cast<const ui::CheckBox&>(c).caption()
                                            : static_cast<const ui::OptionButton&>(c).caption();
            // The indicator and the gap beside it come off the width: a box 100 px wide with a 13
            // px indicator and a 6 px gap leaves 81 for the caption.
            const int box = w.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &w) +
                            w.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &w);
            oneLine(plain(caption), w.width() - box);
            break;
        }
        case ControlKind::ComboBox: {
            // An entry longer than its box shows its start, so a person
            // reads which one is picked (a code before its words).
            const QLineEdit* line = static_cast<QComboBox&>(w).lineEdit();
            // The line scrolls to keep its cursor in sight: a cursor past
            // the box's width hides the start.
            if (line != nullptr && !line->hasFocus() && !line->hasSelectedText() &&
                line->fontMetrics().horizontalAdvance(line->text().left(line->cursorPosition())) >
                    line->contentsRect().width())
                out << "\"" << line->text().toStdString() << "\" shows from past its start; ";
            break;
        }
        case ControlKind::Frame: {
            const QString title = static_cast<QGroupBox&>(w).title();
            // One average character is kept free on each side of the title, so it has to be
            // narrower than the frame itself.
            if (!title.isEmpty()) oneLine(title, w.width() - 2 * fm.averageCharWidth());
            break;
        }
        case ControlKind::TabControl: {
            auto* bar = w.findChild<QTabBar*>();
            if (bar == nullptr) break;
            for (int i = 0; i < bar->count(); ++i) {
                // A hidden tab shows no caption, so its text cannot be cut.
                if (!bar->isTabVisible(i)) continue;
                const QString text = bar->tabText(i);
                oneLine(text, bar->tabRect(i).width() - 2 * fm.averageCharWidth());
            }
            if (bar->geometry().right() < bar->tabRect(bar->count() - 1).right())
                out << "tab strip wider than the tab control; ";
            break;
        }
        case ControlKind::Grid: {
            auto& view = static_cast<QTableView&>(w);
            const auto& grid = static_cast<const ui::Grid&>(c);
            QHeaderView* header = view.horizontalHeader();
            const QFontMetrics hfm(header->font());
            // The margin counts for both sides of a cell: a focus margin of 2 px gives 2 * (2 + 1)
            // = 6.
            const int cellMargin = 2 * (w.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            const int headerMargin =
                2 * w.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            // Grid columns and rows count from 1, the Qt view and its model from 0. Every call on
            // the view or model therefore takes `col - 1` or `row - 1`, while calls on the grid
            // take the plain number.
            for (int col = 1; col <= grid.maxCols(); ++col) {
                if (view.isColumnHidden(col - 1)) continue;
                const QString text = view.model()->headerData(col - 1, Qt::Horizontal).toString();
                const int room = header->sectionSize(col - 1) - headerMargin;
                const QRect need =
                    hfm.boundingRect(QRect(0, 0, room, INT_MAX), Qt::TextWordWrap, text);
                // A hidden header is no fault, but the column's cells are still checked below.
                if (header->isVisible() &&
                    (need.width() > room || need.height() > header->height()))
                    out << "header " << col << " \"" << text.toStdString() << "\" needs "
                        << need.width() << "x" << need.height() << ", has " << room << "x"
                        << header->height() << "; ";
                // Captions in the cells: static labels and button captions.
                for (int row = 1; row <= grid.maxRows(); ++row) {
                    const auto kind = grid.cellType(col, row).kind;
                    // A locked list cell does not enter here, and the test after this block passes
                    // over it too.
                    if (kind == ui::CellKind::List && !grid.locked(col, row)) {
                        // The item picked, beside the drop-down arrow.
                        const QString item = QString::fromStdString(grid.text(col, row));
                        // The arrow takes no more width than the row is high. With a 100 px
                        // column, a margin of 6 and a row of 15 lower than the arrow's constant,
                        // 79 px are left for the item.
                        const int room = view.columnWidth(col - 1) - cellMargin -
                                         std::min(view.rowHeight(row - 1), ui::qt::ListArrowWidth);
                        if (fm.horizontalAdvance(item) > room)
                            out << "list cell (" << col << "," << row << ") \""
                                << item.toStdString() << "\" needs " << fm.horizontalAdvance(item)
                                << " beside its arrow, has " << room << "; ";
                        continue;
                    }
                    // Cells of other kinds are not measured; the check is for captions.
                    if (kind != ui::CellKind::Label && kind != ui::CellKind::Button) continue;
                    const QString cell = QString::fromStdString(grid.text(col, row));
                    int width = view.columnWidth(col - 1);
                    // A cell in the first column of a span also has the width of the columns it
                    // covers: a span of 3 starting at column 2 adds columns 3 and 4. The loop
                    // starts at 1 because the cell's own column is already counted.
                    for (const auto& s : grid.spans())
                        if (s.col == col && s.row <= row && row < s.row + s.rows)
                            for (int k = 1; k < s.cols; ++k) width += view.columnWidth(col - 1 + k);
                    const QRect needCell = fm.boundingRect(QRect(0, 0, width - cellMargin, INT_MAX),
                                                           Qt::TextWordWrap, cell);
                    if (needCell.width() > width - cellMargin ||
                        needCell.height() > view.rowHeight(row - 1))
                        out << "cell (" << col << "," << row << ") \"" << cell.toStdString()
                            << "\" needs " << needCell.width() << "x" << needCell.height()
                            << ", has " << width - cellMargin << "x" << view.rowHeight(row - 1)
                            << "; ";
                }
            }
            QHeaderView* rows = view.verticalHeader();
            // Row captions are drawn on one line, so only their width is compared, and only while
            // the row header shows.
            if (rows->isVisible()) {
                const QFontMetrics rfm(rows->font());
                for (int row = 1; row <= grid.maxRows(); ++row) {
                    const QString text = view.model()->headerData(row - 1, Qt::Vertical).toString();
                    if (rfm.horizontalAdvance(text) > rows->width() - cellMargin)
                        out << "row caption " << row << " \"" << text.toStdString() << "\" needs "
                            << rfm.horizontalAdvance(text) << ", has " << rows->width() - cellMargin
                            << "; ";
                }
            }
            break;
        }
        default:
            break;
    }
    // Stays empty when nothing was written, which windowFaults takes to mean that the text fits.
    return out.str();
}

// The part of a widget that its containers leave in view, in the canvas's
// coordinates.
QRect inView(QWidget& w, QWidget& canvas) {
    // `canvas` must be an ancestor of `w`, as Qt's mapTo requires.
    QRect r(w.mapTo(&canvas, QPoint(0, 0)), w.size());
    // Each container below the canvas cuts the rectangle further: a widget at x 90, 30 px wide, in
    // a frame 100 px wide keeps 10. The canvas itself does not cut, and the result is empty when
    // nothing is left.
    for (QWidget* p = w.parentWidget(); p != nullptr && p != &canvas; p = p->parentWidget())
        r &= QRect(p->mapTo(&canvas, QPoint(0, 0)), p->size());
    return r;
}

Sight bringIntoSight(QWidget& w) {
    Sight sight;
    sight.due = globalRect(w);
    // Works from the innermost scroll area outwards. Each scroll moves the widget, so the next
    // area out has to measure its place afresh.
    for (QWidget* p = w.parentWidget(); p != nullptr; p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        if (area == nullptr || area->widget() == nullptr) continue;
        const QRect r(w.mapTo(area->widget(), QPoint(0, 0)), w.size());
        // ensureVisible takes a point and a margin around it, so the centre with half the size
        // asks for the whole widget. The extra 1 makes up for integer halving: a width of 25 gives
        // 12 + 1.
        area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
    }
    // The containers' own clipping is the caption checks' matter: here the
    // screen, the window and the views it scrolls or holds windows in.
    sight.due = globalRect(w);
    // Both rectangles are taken only after the scrolling, because it has changed the widget's
    // global position.
    sight.seen = sight.due & w.screen()->geometry() & globalRect(*w.window());
    for (QWidget* p = w.parentWidget(); p != nullptr; p = p->parentWidget()) {
        // Any scrolling view cuts what is seen, but only a QScrollArea also lowers what is due. A
        // widget 800 px wide in a scroll area's 600 px view is therefore no fault, while one cut
        // by another kind of view is.
        if (auto* view = qobject_cast<QAbstractScrollArea*>(p))
            sight.seen &= globalRect(*view->viewport());
        if (auto* area = qobject_cast<QScrollArea*>(p)) sight.due &= globalRect(*area->viewport());
    }
    return sight;
}

// Position, then size: a rectangle at 10,20 that is 300 wide and 40 high reads "10,20 300x40".
std::string describe(const QRect& r) {
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out.str();
}

std::string windowFaults(ui::Form& form, ui::qt::FormWindow& window) {
    std::ostringstream out;
    QWidget* top = window.topWidget();
    // The window is left scrolled as the person had it.
    std::vector<std::pair<QScrollBar*, int>> scrolled;
    // Must come before the first bringIntoSight, which moves these bars. Both directions are kept
    // for every scroll area in the window.
    for (auto* area : top->window()->findChildren<QScrollArea*>())
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
            scrolled.emplace_back(bar, bar->value());
    for (Control* c : form.controls()) {
        QWidget* w = window.widgetOf(*c);
        // Controls on a closed panel or another tab page are passed over, so the window must
        // already be in the state to be judged.
        if (w == nullptr || !drawn(*c) || !w->isVisibleTo(top)) continue;
        const Sight sight = bringIntoSight(*w);
        // Compared exactly: a single pixel missing on one side is reported.
        if (sight.seen != sight.due)
            out << form.name() << "." << c->name() << " shows " << describe(sight.seen) << " of "
                << describe(sight.due) << " on a screen of " << describe(w->screen()->geometry())
                << "\n";
        const std::string cut = captionMisfit(*c, *w);
        if (!cut.empty()) out << form.name() << "." << c->name() << " cut: " << cut << "\n";
    }
    // Runs once all controls are judged, since each of them may have scrolled the areas again.
    for (const auto& [bar, value] : scrolled) bar->setValue(value);
    return out.str();
}

}  // namespace levora::windows
