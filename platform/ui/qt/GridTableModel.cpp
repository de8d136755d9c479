#include "platform/ui/qt/GridTableModel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTimer>

#include "platform/ui/Grid.h"
#include "platform/ui/qt/CharLimit.h"

namespace levora::ui::qt {
namespace {

// The view hears of a grid's new size only when the window catches up: until
// then it may still ask for cells the grid has dropped.
bool holds(const Grid& grid, const QModelIndex& index) {
    return index.isValid() && index.row() < grid.maxRows() && index.column() < grid.maxCols();
}

// A list cell's open drop-down would search its entries by the keys typed
// there, picking one the grid refuses: a character typed closes the list and
// goes to the cell's editor, whose keys take the grid's way.
class ListTyping : public QObject {
  public:
    explicit ListTyping(QComboBox& combo) : QObject(&combo), combo_(combo) {
        combo.view()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0)
            return QObject::eventFilter(watched, event);
        combo_.hidePopup();
        QCoreApplication::sendEvent(&combo_, event);
        return true;
    }

  private:
    QComboBox& combo_;
};

}  // namespace

QColor toQColor(long bgr) {
    if (bgr < 0) return {};
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

GridTableModel::GridTableModel(Grid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), rows_(grid.maxRows()), cols_(grid.maxCols()) {}

int GridTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    if (!holds(grid_, index)) return {};
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const CellType& type = grid_.cellType(col, row);
    switch (role) {
        case Qt::DisplayRole:
            // A tick box shows its caption beside the tick.
            if (type.kind == CellKind::CheckBox) return QString::fromStdString(type.caption);
            return QString::fromStdString(grid_.text(col, row));
        case Qt::EditRole:
            return QString::fromStdString(grid_.value(col, row));
        case Qt::CheckStateRole:
            if (type.kind != CellKind::CheckBox) return {};
            return grid_.value(col, row) == "1" ? Qt::Checked : Qt::Unchecked;
        case Qt::BackgroundRole: {
            const QColor c = toQColor(grid_.backColor(col, row));
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::FontRole: {
            if (!grid_.cellBold(col, row)) return {};
            QFont font;
            font.setBold(true);
            return font;
        }
        case Qt::ToolTipRole: {
            const std::string note = grid_.cellNote(col, row);
            return note.empty() ? QVariant() : QVariant(QString::fromStdString(note));
        }
        case Qt::TextAlignmentRole:
            if (type.kind == CellKind::Number || type.kind == CellKind::Percent)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default:
            return {};
    }
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!holds(grid_, index)) return false;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    if (role == Qt::CheckStateRole) {
        grid_.userToggleCheck(col, row);
        return true;
    }
    if (role != Qt::EditRole) return false;
    if (grid_.userEdit(col, row, value.toString().toStdString())) return true;
    // The cell refused what the editor held; the person must not think it stored.
    QApplication::beep();
    return false;
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return section < std::min(cols_, grid_.maxCols())
                   ? QString::fromStdString(grid_.columnHeader(section + 1))
                   : QVariant();
    return QString::fromStdString(grid_.rowHeader(section + 1));
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
    if (!holds(grid_, index)) return Qt::NoItemFlags;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (grid_.locked(col, row)) return f;
    switch (grid_.cellType(col, row).kind) {
        case CellKind::Button:
        case CellKind::Label:
            return f;
        case CellKind::CheckBox:
            return f | Qt::ItemIsUserCheckable;
        default:
            return f | Qt::ItemIsEditable;
    }
}

bool GridTableModel::refresh(const CellRange& cells, bool headers) {
    if (rows_ != grid_.maxRows() || cols_ != grid_.maxCols()) {
        beginResetModel();
        rows_ = grid_.maxRows();
        cols_ = grid_.maxCols();
        endResetModel();
        return true;
    }
    // The block may reach past a size the grid has since come back from.
    const int col2 = std::min(cells.col2, cols_);
    const int row2 = std::min(cells.row2, rows_);
    if (cells.col1 > 0 && cells.col1 <= col2 && cells.row1 <= row2)
        emit dataChanged(index(cells.row1 - 1, cells.col1 - 1), index(row2 - 1, col2 - 1));
    if (headers) {
        if (cols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
        if (rows_ > 0) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    }
    return false;
}

GridDelegate::GridDelegate(Grid& grid, QObject* parent)
    : QStyledItemDelegate(parent), grid_(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    if (!holds(grid_, index)) return nullptr;
    const CellType& type = grid_.cellType(index.column() + 1, index.row() + 1);
    auto* self = const_cast<GridDelegate*>(this);
    // What the person types goes to the grid as it is typed, so the grid's
    // own keys and moves store it as they store typed keys.
    const auto tellGrid = [self, index](const QString& text) {
        Grid& grid = self->grid_;
        if (index.column() + 1 != grid.activeCol() || index.row() + 1 != grid.activeRow()) return;
        self->typed_ = true;
        grid.userEditText(text.toStdString());
    };
    QWidget* editor = nullptr;
    if (type.kind == CellKind::List) {
        auto* combo = new QComboBox(parent);
        for (const auto& item : type.items) combo->addItem(QString::fromStdString(item));
        combo->setEditable(type.listEditable);
        if (type.listEditable) {
            setCharLimit(combo->lineEdit(), type.maxLength);
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, this, tellGrid);
        }
        // A pick from the list is the edit: the cell takes it at once.
        QObject::connect(combo, qOverload<int>(&QComboBox::activated), this, [self, combo](int) {
            // The pick replaces what was typed.
            if (self->typed_) self->grid_.userCancelEdit();
            self->typed_ = false;
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
        new ListTyping(*combo);
        if (popUpNext_) {
            popUpNext_ = false;
            QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
        }
        editor = combo;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            setCharLimit(line, grid_.charLimit(index.column() + 1, index.row() + 1));
            if (type.kind == CellKind::Pattern)
                line->setMaxLength(static_cast<int>(type.pattern.size()));
            QObject::connect(line, &QLineEdit::textEdited, this, tellGrid);
        }
    }
    open_ = editor;
    openIndex_ = index;
    typed_ = false;
    return editor;
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (open_ == editor) {
        open_ = nullptr;
        openIndex_ = QPersistentModelIndex();
        typed_ = false;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::commitOpenEditor() {
    QWidget* editor = open_;
    if (editor == nullptr) return;
    emit commitData(editor);
    open_ = nullptr;
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void GridDelegate::dropOpenEditor() {
    QWidget* editor = open_;
    if (editor == nullptr) return;
    open_ = nullptr;
    typed_ = false;
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void GridDelegate::showTyping(const QString& text) {
    QWidget* editor = open_;
    typed_ = true;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable()) {
            if (combo->currentText() != text) combo->setEditText(text);
            return;
        }
        // A fixed list shows the first entry the typing begins.
        int entry = -1;
        for (int i = 0; i < combo->count() && entry < 0 && !text.isEmpty(); ++i)
            if (combo->itemText(i).startsWith(text, Qt::CaseInsensitive)) entry = i;
        if (entry >= 0) combo->setCurrentIndex(entry);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor); line != nullptr && line->text() != text) {
        line->setText(text);
        line->setModified(true);
    }
}

bool GridDelegate::eventFilter(QObject* editor, QEvent* event) {
    if (event->type() == QEvent::KeyPress && onKey)
        return onKey(editor, static_cast<QKeyEvent*>(event));
    // A message box or another window taking the focus leaves the editor
    // as it is, open on its text: the grid stores or drops the typing by
    // its own keys and moves, and the focus comes back to the editor.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
        return false;
    // A click on the grid's cells takes the focus to the view before the
    // view hears of the click: the view leaves the cell as a key does,
    // storing the typing or keeping the editor on a figure refused.
    if (auto* view = qobject_cast<QAbstractItemView*>(parent());
        view != nullptr && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason &&
        QApplication::focusWidget() == view && view->viewport()->underMouse())
        return false;
    return QStyledItemDelegate::eventFilter(editor, event);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The grid redraws whenever code changes it; what the person is typing stays.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line != nullptr && line->isModified())
        return;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QString v = index.data(Qt::EditRole).toString();
        const int i = combo->findText(v, Qt::MatchFixedString);
        // A value not in the list (an empty cell) shows no item picked, so
        // leaving the list without a pick stores nothing.
        combo->setCurrentIndex(i);
        if (i < 0 && combo->isEditable()) combo->setEditText(v);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    // What was typed is the grid's to store, once: it may have stored it already.
    if (editor == open_ && typed_) {
        grid_.userCommitEdit();
        return;
    }
    // An editor opened and left without typing is no edit: no Change, no changed flag.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line != nullptr && !line->isModified())
        return;
    if (!holds(grid_, index)) return;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentText() == index.data(Qt::EditRole).toString()) return;
        const int col = index.column() + 1;
        const int row = index.row() + 1;
        const int i = combo->currentIndex();
        if (!combo->isEditable() || (i >= 0 && combo->currentText() == combo->itemText(i)))
            grid_.userPick(col, row, i);
        else
            grid_.userEdit(col, row, combo->currentText().toStdString());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    if (!holds(grid_, index)) return;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const CellType& type = grid_.cellType(col, row);
    const bool locked = grid_.locked(col, row);
    if (type.kind == CellKind::List && !locked) {
        // A list cell shows its drop-down arrow at the right.
        const int arrow = std::min(option.rect.height(), ListArrowWidth);
        QStyleOptionViewItem textOption = option;
        textOption.rect.setRight(option.rect.right() - arrow);
        QStyledItemDelegate::paint(painter, textOption, index);
        QStyleOption arrowOption;
        arrowOption.rect =
            QRect(option.rect.right() - arrow + 1, option.rect.top(), arrow, option.rect.height())
                .adjusted(3, 3, -3, -3);
        arrowOption.state = QStyle::State_Enabled;
        arrowOption.palette = option.palette;
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrowOption, painter);
        return;
    }
    if (type.kind != CellKind::Button) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    if ((option.state & QStyle::State_Selected) != 0) {
        // The active button cell shows as every active cell does, in the
        // selection colour, its caption framed as a button's.
        const QPalette::ColorGroup group =
            (option.state & QStyle::State_Active) != 0 ? QPalette::Active : QPalette::Inactive;
        painter->save();
        painter->fillRect(option.rect, option.palette.color(group, QPalette::Highlight));
        painter->setPen(option.palette.color(group, QPalette::HighlightedText));
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        painter->drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
        return;
    }
    QStyleOptionButton button;
    button.rect = option.rect.adjusted(1, 1, -1, -1);
    button.text = index.data(Qt::DisplayRole).toString();
    button.palette = option.palette;
    // A locked button cell looks as dead as it is.
    button.state = locked ? QStyle::State_Raised : QStyle::State_Enabled | QStyle::State_Raised;
    if (locked) button.palette.setCurrentColorGroup(QPalette::Disabled);
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (!holds(grid_, index)) return false;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    if (grid_.cellType(col, row).kind == CellKind::Button &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        grid_.userClickButton(col, row);
        return true;
    }
    if (grid_.cellType(col, row).kind == CellKind::List && !grid_.locked(col, row) &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (auto* view = qobject_cast<QAbstractItemView*>(parent())) {
            view->setCurrentIndex(index);
            popUpNext_ = true;
            view->edit(index);
            popUpNext_ = false;
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

CornerTitle::CornerTitle(const Grid& grid, QTableView& view) : QObject(&view), grid_(grid) {
    // The corner is the view's one button.
    if (auto* corner = view.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        corner->installEventFilter(this);
}

bool CornerTitle::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint) return QObject::eventFilter(watched, event);
    const QString title = QString::fromStdString(grid_.columnHeader(0));
    if (title.isEmpty()) return QObject::eventFilter(watched, event);
    auto* corner = static_cast<QWidget*>(watched);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.state |= QStyle::State_Raised;
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.orientation = Qt::Horizontal;
    option.text = title;
    option.textAlignment = Qt::AlignCenter;
    QPainter painter(corner);
    corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
    return true;
}

}  // namespace levora::ui::qt
