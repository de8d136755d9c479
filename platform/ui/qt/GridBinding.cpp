#include "platform/ui/qt/GridBinding.h"

#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/qt/GridTableModel.h"
#include "platform/ui/qt/WindowMetrics.h"

namespace levora::ui::qt {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A middle click on a cell pastes the X selection there, as it does into a
// box; the view itself does nothing with it.
class MiddlePaste : public QObject {
  public:
    MiddlePaste(QWidget& viewport, std::function<void()> paste)
        : QObject(&viewport), paste_(std::move(paste)) {
        viewport.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
            paste_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> paste_;
};

// A click in the view leaves the open cell as a key does: asked first,
// `leavesCell` stores the typing, or refuses and keeps the cell, and then
// the click does nothing at all, its release and a double click included.
class GridView : public QTableView {
  public:
    using QTableView::QTableView;

    std::function<bool()> leavesCell;

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (!holds(*event)) QTableView::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (!holds(*event)) QTableView::mouseDoubleClickEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // The release of a click held may have gone to the refusal's box.
        if (event->buttons() == Qt::NoButton) held_ = false;
        if (held_)
            event->accept();
        else
            QTableView::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (std::exchange(held_, false))
            event->accept();
        else
            QTableView::mouseReleaseEvent(event);
    }

  private:
    bool holds(QMouseEvent& press) {
        held_ = leavesCell && !leavesCell();
        if (held_) press.accept();
        return held_;
    }

    bool held_ = false;
};

class GridBinding : public ControlBinding {
  public:
    GridBinding(Grid& grid, QWidget* parent, BindingSite& site)
        : ControlBinding(grid, new GridView(parent)),
          grid_(grid),
          site_(site),
          view_(static_cast<GridView*>(widget())),
          model_(new GridTableModel(grid, view_)),
          delegate_(new GridDelegate(grid, view_)) {
        view_->setModel(model_);
        view_->setItemDelegate(delegate_);
        view_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
        view_->setSelectionMode(QAbstractItemView::SingleSelection);
        // Headers wrap their words and grow to the longest one's lines.
        view_->horizontalHeader()->setDefaultAlignment(
            Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
        view_->horizontalHeader()->setTextElideMode(Qt::ElideNone);
        view_->horizontalHeader()->setHighlightSections(false);
        view_->verticalHeader()->setTextElideMode(Qt::ElideNone);
        view_->setWordWrap(true);
        new CornerTitle(grid, *view_);
        QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentChanged,
                         site.links(), [&grid, &site](const QModelIndex& current) {
                             if (!site.syncing() && current.isValid())
                                 grid.setActiveCell(current.column() + 1, current.row() + 1);
                         });
        // Keys in an open cell editor take the grid's one way too.
        delegate_->onKey = [this](QObject* editor, QKeyEvent* event) {
            return !site_.detached() && site_.routeKey(grid_, editor, *event);
        };
        view_->leavesCell = [this] { return leaveCellByClick(); };
        new MiddlePaste(*view_->viewport(), [this] {
            if (!site_.detached() && delegate_->openEditor() == nullptr)
                paste(nullptr, QClipboard::Selection);
        });
    }

    std::vector<QWidget*> parts() const override { return {view_->viewport()}; }
    bool catchesUpLater() const override { return true; }
    bool keepsTab() const override { return true; }
    void release() override {
        delegate_->onKey = nullptr;
        view_->leavesCell = nullptr;
    }
    bool key(QObject* watched, QKeyEvent& event) override;

    void push() override {
        const bool fresh = shownWidth_ < 0;
        const Grid::Damage damage = grid_.takeDamage();
        const bool reset = model_->refresh(damage.cells, damage.layout);
        // Widths and heights are measured again only when what they are
        // measured from changed: the grid's design and labels, the
        // view's width or its font.
        const QString font = view_->font().key();
        if (fresh || reset || damage.layout || shownWidth_ != view_->width() ||
            shownFont_ != font) {
            layOut();
            shownWidth_ = view_->width();
            shownFont_ = font;
        }
        if (fresh || reset || damage.spans) {
            view_->clearSpans();
            for (const auto& s : grid_.spans())
                if (s.row >= 1 && s.col >= 1) view_->setSpan(s.row - 1, s.col - 1, s.rows, s.cols);
        }
        const QModelIndex active = model_->index(grid_.activeRow() - 1, grid_.activeCol() - 1);
        // An editor open on a cell the grid has left, or holding typing the
        // grid has since stored or dropped, goes: the grid has its text.
        if (delegate_->openEditor() != nullptr &&
            (delegate_->openIndex() != active || (delegate_->typedInto() && !grid_.editMode())))
            delegate_->dropOpenEditor();
        // The view hears of the move as of its own: it repaints the cell
        // left and the cell reached, and scrolls to it. The window is
        // syncing, so the move does not come back to the grid.
        if (active.isValid() && view_->currentIndex() != active) view_->setCurrentIndex(active);
        // Typing the grid holds shows in an editor on its cell.
        if (grid_.editMode() && active.isValid()) {
            if (delegate_->openEditor() == nullptr) view_->edit(active);
            if (delegate_->openEditor() != nullptr)
                delegate_->showTyping(QString::fromStdString(grid_.editText()));
        }
    }

    // Tab past the last cell moved the keys on as the model's focus: the
    // control reached takes them as Tab gives them, its text selected
    // whole, so that the figure typed next replaces the one standing there.
    void tabbedOnTo(const Control& reached, bool back) {
        QWidget* w = site_.widgetOfControl(reached);
        if (w == nullptr) return;
        if (!w->hasFocus()) {
            w->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        } else if (auto* line = qobject_cast<QLineEdit*>(w);
                   line != nullptr && !line->hasSelectedText()) {
            line->selectAll();
        }
    }

  private:
    // A click in the view while a cell editor is open: what was typed is
    // stored and the editor closed, as the focus leaving it would; a figure
    // refused is said and stays in its editor, which keeps the keys.
    bool leaveCellByClick() {
        QWidget* editor = delegate_->openEditor();
        if (editor == nullptr || site_.detached()) return true;
        if (grid_.editMode() && !grid_.userCommitEdit(true)) {
            if (!site_.detached()) site_.syncControl(grid_);
            if (QWidget* kept = delegate_->openEditor()) kept->setFocus(Qt::OtherFocusReason);
            return false;
        }
        delegate_->commitOpenEditor();
        return true;
    }
    // A paste goes into the open editor's text at its cursor, or else
    // begins the active cell's typing, as the same keys typed would.
    void paste(QLineEdit* line, QClipboard::Mode mode) {
        const QString text = QGuiApplication::clipboard()->text(mode);
        if (line != nullptr) {
            line->insert(
                qs(grid_.pastedCell(grid_.activeCol(), grid_.activeRow(), text.toStdString())));
            delegate_->showTyping(line->text());
            grid_.userEditText(line->text().toStdString());
            return;
        }
        if (grid_.userPaste(text.toStdString()) && !site_.detached()) site_.syncControl(grid_);
    }
    // Column widths, header height and row heights from the grid's design
    // and the font in use.
    void layOut();

    Grid& grid_;
    BindingSite& site_;
    GridView* view_;
    GridTableModel* model_;
    GridDelegate* delegate_;
    // What the last layout was measured for.
    int shownWidth_ = -1;
    QString shownFont_;
};

bool GridBinding::key(QObject* watched, QKeyEvent& event) {
    // A key reaches the view's viewport only from an open editor, which had it first.
    if (watched == view_->viewport()) return true;
    const KeyStroke stroke = strokeOf(event);
    Form& form = grid_.form();
    // The editor's own keys only while it has them: one the view still
    // shows while the view has the focus is the grid's to close.
    QWidget* editor = delegate_->openEditor();
    QLineEdit* line = watched == editor ? qobject_cast<QLineEdit*>(editor) : nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo != nullptr && watched == editor)
        line = combo->lineEdit();
    if (watched != editor) editor = nullptr;
    // Ctrl+V and Shift+Insert paste, into the editor or the active cell:
    // the Insert key's and the control character's meanings are not theirs.
    if (event.matches(QKeySequence::Paste)) {
        paste(line, QClipboard::Clipboard);
        return true;
    }
    // A letter with Ctrl comes from the X server with its control character
    // (Ctrl+A with 1), yet is a chord all the same.
    const bool ctrlChord = stroke.keyAscii < 32 &&
                           (stroke.shift & (shift::Ctrl | shift::Alt)) != 0 &&
                           stroke.keyCode >= 'A' && stroke.keyCode <= 'Z';
    // What Qt does by itself after the form's key events: a key the form
    // knows nothing of (a character beyond Latin-1), a chord (copy, paste),
    // the view's page and edge moves, F2 opening the editor; and in an open
    // editor's text, typing and moving within it.
    bool qtDoes = (stroke.keyCode == 0 && stroke.keyAscii == 0) || ctrlChord;
    if (line == nullptr) {
        qtDoes = qtDoes || stroke.keyCode == key::PageUp || stroke.keyCode == key::PageDown ||
                 stroke.keyCode == key::Home || stroke.keyCode == key::End ||
                 (editor == nullptr && stroke.keyCode == key::F1 + 1);
    } else {
        const bool typing = stroke.keyAscii >= 32 && (stroke.shift & shift::Ctrl) == 0;
        const bool withinText =
            stroke.keyAscii == key::Back || stroke.keyCode == key::Delete ||
            stroke.keyCode == key::Home || stroke.keyCode == key::End ||
            (stroke.keyCode == key::Left &&
             (line->cursorPosition() > 0 || line->hasSelectedText())) ||
            (stroke.keyCode == key::Right && line->cursorPosition() < line->text().size());
        qtDoes = qtDoes || typing || withinText;
    }
    if (qtDoes) {
        const KeyStroke left = form.runKeyEvents(grid_, stroke);
        const bool cancelled = (stroke.keyAscii != 0 && left.keyAscii == 0) ||
                               (stroke.keyAscii == 0 && stroke.keyCode != 0 && left.keyCode == 0);
        if (cancelled) return true;
        if (line != nullptr && stroke.keyAscii >= 32 && left.keyAscii != stroke.keyAscii) {
            // A handler changed the character (to a capital, say): type that one.
            line->insert(QString(QChar(left.keyAscii)));
            grid_.userEditText(line->text().toStdString());
            return true;
        }
        return false;
    }
    // Every other key is the grid's own, as its model entry point takes it:
    // the key events, then the grid's default, which stores what was typed
    // where a key leaves the cell. The view shows the outcome at once, so
    // the highlighted cell is the active one before the next key.
    // Escape closes the editor before anything it sets off, a question
    // whose box would take the focus from the editor and have it store
    // what it holds.
    if (stroke.keyCode == key::Escape) delegate_->dropOpenEditor();
    // Left and Right out of the editor's text leave the cell: a figure
    // refused keeps it, and the key goes no further, as with Tab.
    if ((stroke.keyCode == key::Left || stroke.keyCode == key::Right) && grid_.editMode() &&
        !grid_.userCommitEdit(true)) {
        if (!site_.detached()) site_.syncControl(grid_);
        return true;
    }
    form.deliverKey(grid_, stroke);
    if (stroke.keyCode == key::Tab && !grid_.hasFocus() && form.activeControl() != nullptr &&
        !site_.detached())
        tabbedOnTo(*form.activeControl(), (stroke.shift & shift::Shift) != 0);
    if (stroke.keyCode == key::Escape && !grid_.editMode()) delegate_->dropOpenEditor();
    if (!site_.detached()) site_.syncControl(grid_);
    return true;
}

void GridBinding::layOut() {
    site_.gridLaidOut();
    const Grid& grid = grid_;
    QTableView& view = *view_;
    // A column of w characters holds w digits of the grid's font (the grid
    // control's character, wider than the font's average one) and the cell's
    // margins.
    const QFontMetrics fm(view.font());
    const int margin = 2 * cellMargin();
    const double character =
        std::max(fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0')));
    QHeaderView* header = view.horizontalHeader();
    const int headerMargin = view.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetrics hfm(header->font());
    // No word of a header or a caption cell is cut: its column is at least
    // as wide as its longest word.
    const auto longestWord = [](const QFontMetrics& m, const QString& text) {
        int widest = 0;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, m.horizontalAdvance(word) + 2);
        return widest;
    };
    std::vector<int> widths(static_cast<std::size_t>(grid.maxCols()), 0);
    int total = 0;
    for (int c = 1; c <= grid.maxCols(); ++c) {
        int width = static_cast<int>(std::lround(grid.columnWidth(c) * character)) + margin;
        width = std::max(width, longestWord(hfm, qs(grid.columnHeader(c))) + 2 * headerMargin);
        for (int r = 1; r <= grid.maxRows(); ++r) {
            const CellKind kind = grid.cellType(c, r).kind;
            if (kind == CellKind::Label)
                width = std::max(width, longestWord(fm, qs(grid.text(c, r))) + margin);
            // A list cell's arrow never hides the item picked, whatever width
            // the grid was given (a sheet's widths fit the text alone).
            else if (kind == CellKind::List && !grid.locked(c, r))
                width = std::max(
                    width, fm.horizontalAdvance(qs(grid.text(c, r))) + margin + ListArrowWidth);
        }
        widths[static_cast<std::size_t>(c - 1)] = width;
        if (!grid.colHidden(c)) total += width;
    }
    // Row captions fit their header column.
    QHeaderView* rowHeader = view.verticalHeader();
    int captionWidth = fm.horizontalAdvance(QString::number(grid.maxRows()));
    for (int r = 1; r <= grid.maxRows(); ++r)
        captionWidth = std::max(captionWidth, fm.horizontalAdvance(qs(grid.rowHeader(r))));
    // The title over them too, in the corner.
    captionWidth = std::max(captionWidth, hfm.horizontalAdvance(qs(grid.columnHeader(0))));
    rowHeader->setMinimumWidth(captionWidth + 2 * headerMargin + 2);
    // Columns that leave part of the grid empty share it out, so the grid
    // reads across its whole width: what the row captions leave of it.
    const int room = view.width() - 2 * view.frameWidth() -
                     std::max(rowHeader->sizeHint().width(), rowHeader->minimumWidth()) -
                     view.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const double stretch = total > 0 && total < room ? static_cast<double>(room) / total : 1.0;
    // A shown header finds each section's place again at each resize: many
    // columns are sized unseen, then shown at once.
    const bool headerShown = header->updatesEnabled();
    header->setUpdatesEnabled(false);
    for (int c = 1; c <= grid.maxCols(); ++c) {
        view.setColumnHidden(c - 1, grid.colHidden(c));
        view.setColumnWidth(c - 1,
                            static_cast<int>(widths[static_cast<std::size_t>(c - 1)] * stretch));
    }
    header->setUpdatesEnabled(headerShown);
    int headerHeight = hfm.height();
    for (int c = 1; c <= grid.maxCols(); ++c) {
        if (grid.colHidden(c)) continue;
        const QString text = qs(grid.columnHeader(c));
        const int room = std::max(view.columnWidth(c - 1) - 2 * headerMargin, 1);
        headerHeight =
            std::max(headerHeight,
                     hfm.boundingRect(QRect(0, 0, room, INT_MAX), Qt::TextWordWrap, text).height());
    }
    header->setFixedHeight(headerHeight + 2 * headerMargin);
    // A row is one line high unless a caption in it needs more lines.
    const int line = fm.height() + margin;
    rowHeader->setMinimumSectionSize(line);
    rowHeader->setDefaultSectionSize(line);
    for (int r = 1; r <= grid.maxRows(); ++r) {
        int height = line;
        for (int c = 1; c <= grid.maxCols(); ++c) {
            if (grid.colHidden(c) || grid.cellType(c, r).kind != CellKind::Label) continue;
            const QString text = qs(grid.text(c, r));
            if (text.isEmpty()) continue;
            const int room = std::max(view.columnWidth(c - 1) - margin, 1);
            height = std::max(
                height,
                fm.boundingRect(QRect(0, 0, room, INT_MAX), Qt::TextWordWrap, text).height() +
                    margin);
        }
        if (view.rowHeight(r - 1) != height) view.setRowHeight(r - 1, height);
    }
}

}  // namespace

std::unique_ptr<ControlBinding> bindGrid(Grid& grid, QWidget* parent, BindingSite& site) {
    return std::make_unique<GridBinding>(grid, parent, site);
}

}  // namespace levora::ui::qt
