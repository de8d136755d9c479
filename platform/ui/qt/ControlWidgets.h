#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <functional>

class QStandardItemModel;
class QTreeView;

namespace levora::ui {
class ComboBox;
}

namespace levora::ui::qt {

// The widget of a combo box. A multi-column list drops down as a table of its
// columns under their headings, so entries that share their first column can
// be told apart; the box shows the first column.
class ComboWidget : public QComboBox {
  public:
    ComboWidget(const ComboBox& combo, QWidget* parent);

    // Told when the drop-down opens (true) or closes, whoever opened it.
    std::function<void(bool)> onDroppedDown;

    // Brings the list, the selected entry, the text, its selection and the
    // drop-down in line with the model.
    void sync(const ComboBox& combo);
    // The multi-column drop-down; null for a list of one column.
    QTreeView* columnView() const { return columnView_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // An editable box shows its text from the first character.
    void showStart();
    void fillList(const ComboBox& combo);
    bool listDiffers(const ComboBox& combo) const;
    void sizeColumns(const ComboBox& combo);

    QStandardItemModel* model_ = nullptr;
    long filledRevision_ = -1;  // of the combo's list, when it was last filled
    QTreeView* columnView_ = nullptr;
    QWidget* popup_ = nullptr;
};

// The widget of a frame: a group box that a borderless frame draws with
// neither its line nor its caption, only its background.
class FrameWidget : public QGroupBox {
  public:
    explicit FrameWidget(QWidget* parent) : QGroupBox(parent) {}
    void setBorderless(bool v);
    bool borderless() const { return borderless_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool borderless_ = false;
};

}  // namespace levora::ui::qt
