#pragma once

#include <QAbstractTableModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

#include "platform/ui/GridFormula.h"

class QKeyEvent;
class QTableView;

namespace levora::ui {
class Grid;
}

namespace levora::ui::qt {

// Shows a ui grid in a QTableView. Edits go through the grid's user-side entry
// points, so a cell refuses input outside its type before any handler runs.
class GridTableModel : public QAbstractTableModel {
  public:
    GridTableModel(Grid& grid, QObject* parent);

    Grid& grid() const { return grid_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Catches up with the grid: a new size resets the model (true is
    // returned); otherwise the block of changed cells is redrawn, and the
    // headers when `headers` is set.
    bool refresh(const CellRange& cells, bool headers);

  private:
    Grid& grid_;
    int rows_ = 0;
    int cols_ = 0;
};

// The widest drop-down arrow a list cell draws at its right, in pixels (no
// wider than the row is high).
inline constexpr int ListArrowWidth = 16;

// Editors per cell type: a list box for list cells, a length-limited line for
// text; button cells are painted as buttons and report their clicks.
class GridDelegate : public QStyledItemDelegate {
  public:
    GridDelegate(Grid& grid, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // Stores what the person typed into an open cell editor and closes it, so
    // the cell's Change runs before a key moves on from the cell.
    void commitOpenEditor();
    // Closes an open cell editor without storing anything: the grid has
    // stored or dropped what was typed in it.
    void dropOpenEditor();
    // The open cell editor and its cell, if any.
    QWidget* openEditor() const { return open_; }
    QModelIndex openIndex() const { return openIndex_; }
    // Whether what was typed in the open editor went to the grid.
    bool typedInto() const { return typed_; }
    // Shows the grid's typing in the open editor.
    void showTyping(const QString& text);

    // Every key pressed in an open editor goes here first: true when it is
    // done with, false when the editor is to take it.
    std::function<bool(QObject* editor, QKeyEvent* event)> onKey;

  protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

  private:
    Grid& grid_;
    mutable QPointer<QWidget> open_;
    mutable QPersistentModelIndex openIndex_;
    mutable bool typed_ = false;
    // A click on a list cell opens its list at once.
    mutable bool popUpNext_ = false;
};

// Draws the grid's title over its row headers (the header of column 0) in
// the table's corner, which Qt leaves blank.
class CornerTitle : public QObject {
  public:
    CornerTitle(const Grid& grid, QTableView& view);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const Grid& grid_;
};

// BGR colour of the system to a QColor; -1 is no colour.
QColor toQColor(long bgr);

}  // namespace levora::ui::qt
