#include "platform/ui/qt/ControlWidgets.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTreeView>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/ui/Controls.h"
#include "platform/ui/qt/LineSelection.h"

namespace levora::ui::qt {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Room beside a cell's or heading's text.
constexpr int CellPadding = 16;

}  // namespace

ComboWidget::ComboWidget(const ComboBox& combo, QWidget* parent) : QComboBox(parent) {
    setEditable(combo.editable());
    if (combo.columns().size() > 1) {
        model_ = new QStandardItemModel(this);
        setModel(model_);
        columnView_ = new QTreeView;
        columnView_->setRootIsDecorated(false);
        columnView_->setItemsExpandable(false);
        columnView_->setUniformRowHeights(true);
        columnView_->setAllColumnsShowFocus(true);
        columnView_->setSelectionBehavior(QAbstractItemView::SelectRows);
        columnView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        columnView_->header()->setStretchLastSection(false);
        columnView_->header()->setSectionsMovable(false);
        setView(columnView_);
    }
    // The wheel neither focuses the box nor, unfocused, changes its pick: it
    // scrolls the window under the pointer instead (see wheelEvent).
    setFocusPolicy(Qt::StrongFocus);
    // The drop-down is a window of its own: its showing and hiding tell
    // whether the list is open, however it was opened or closed.
    popup_ = view()->window();
    popup_->installEventFilter(this);
    // The entry picked reads from its start (a code before its words).
    if (isEditable())
        QObject::connect(this, qOverload<int>(&QComboBox::activated), this,
                         [this] { showStart(); });
}

void ComboWidget::showStart() {
    if (lineEdit() != nullptr && !lineEdit()->hasSelectedText()) lineEdit()->setCursorPosition(0);
}

void ComboWidget::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    showStart();
}

bool ComboWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == popup_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide) &&
        onDroppedDown)
        onDroppedDown(event->type() == QEvent::Show);
    return QComboBox::eventFilter(watched, event);
}

void ComboWidget::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

// The list changes only through the combo, which counts its changes; the
// count catches an entry Qt itself added.
bool ComboWidget::listDiffers(const ComboBox& combo) const {
    return filledRevision_ != combo.listRevision() || count() != combo.listCount();
}

void ComboWidget::fillList(const ComboBox& combo) {
    filledRevision_ = combo.listRevision();
    if (model_ == nullptr) {
        clear();
        for (int i = 0; i < combo.listCount(); ++i) addItem(qs(combo.list(i)));
        return;
    }
    model_->clear();
    const int columns = combo.columnCount();
    model_->setColumnCount(columns);
    for (int c = 0; c < columns && c < static_cast<int>(combo.columns().size()); ++c)
        model_->setHorizontalHeaderItem(
            c, new QStandardItem(qs(combo.columns()[static_cast<std::size_t>(c)].heading)));
    for (int i = 0; i < combo.listCount(); ++i) {
        QList<QStandardItem*> row;
        for (int c = 0; c < columns; ++c) {
            auto* item = new QStandardItem(qs(combo.columnText(i, c)));
            item->setEditable(false);
            row << item;
        }
        model_->appendRow(row);
    }
    sizeColumns(combo);
}

void ComboWidget::sizeColumns(const ComboBox& combo) {
    // Each column as wide as designed, and wider where a text needs it: no
    // date or amount is cut.
    const QFontMetrics cells(columnView_->font());
    const QFontMetrics heads(columnView_->header()->font());
    int total = 0;
    for (int c = 0; c < model_->columnCount(); ++c) {
        const double designed = c < static_cast<int>(combo.columns().size())
                                    ? combo.columns()[static_cast<std::size_t>(c)].width
                                    : 0;
        if (designed <= 0) {
            columnView_->setColumnHidden(c, true);
            continue;
        }
        columnView_->setColumnHidden(c, false);
        int width = static_cast<int>(std::lround(designed / 15.0));
        if (QStandardItem* head = model_->horizontalHeaderItem(c))
            width = std::max(width, heads.horizontalAdvance(head->text()) + CellPadding);
        for (int i = 0; i < model_->rowCount(); ++i)
            width =
                std::max(width, cells.horizontalAdvance(model_->item(i, c)->text()) + CellPadding);
        columnView_->setColumnWidth(c, width);
        total += width;
    }
    const int frame = 2 * columnView_->frameWidth();
    columnView_->setMinimumWidth(total + frame);
}

void ComboWidget::sync(const ComboBox& combo) {
    const QSignalBlocker blockEdit(lineEdit());
    if (listDiffers(combo)) fillList(combo);
    setCurrentIndex(combo.listIndex());
    if (combo.editable()) {
        if (currentText() != qs(combo.text())) setEditText(qs(combo.text()));
        if (combo.selLength() > 0)
            showSelection(*lineEdit(), combo.text(), combo.selStart(), combo.selLength());
        else if (!lineEdit()->hasFocus())
            showStart();
    }
    if (combo.droppedDown() && !popup_->isVisible() && isVisible()) {
        showPopup();
    } else if (!combo.droppedDown() && popup_->isVisible()) {
        hidePopup();
    }
}

void FrameWidget::setBorderless(bool v) {
    if (v == borderless_) return;
    borderless_ = v;
    update();
}

void FrameWidget::paintEvent(QPaintEvent* event) {
    // The background is filled before any painting; a borderless frame adds nothing.
    if (!borderless_) QGroupBox::paintEvent(event);
}

}  // namespace levora::ui::qt
