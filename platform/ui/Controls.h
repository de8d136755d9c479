#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/Error.h"
#include "platform/report/Page.h"
#include "platform/report/PageSource.h"
#include "platform/ui/Control.h"

namespace levora::ui {

// SelStart and SelLength of a text, masked or combo box. Both count characters
// (Unicode code points) of the box's text, never the bytes of its UTF-8 nor the
// UTF-16 units of a Qt widget; basic::byteOffset and basic::utf16Offset convert
// at those edges.
struct CharSelection {
    int start = 0;
    int length = 0;

    // As the properties take them: a negative value fails with 380, a value past
    // the end of a text of `textChars` characters stops there, and a new start
    // drops the length.
    void setStart(int v, int textChars);
    void setLength(int v, int textChars);
    // Home, End, Left and Right, Shift extending the selection; other keys move
    // nothing.
    void moveCursor(int keyCode, int shift, int textChars);
};

// Home, then Shift+End: selects the whole text of a text, masked or combo box;
// any other control is left as it is.
void selectWholeText(Control& control);

// Text box: Change runs inside every change of the text, by the user or by
// code, and never when the same text is written again.
class TextBox : public Control {
  public:
    TextBox(Form& form, std::string name);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    int maxLength() const { return maxLength_; }
    void setMaxLength(int v) { maxLength_ = v; }
    bool locked() const { return locked_; }
    void setLocked(bool v);
    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool v) { multiLine_ = v; }
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment v);
    char passwordChar() const { return passwordChar_; }
    void setPasswordChar(char v) { passwordChar_ = v; }
    // In characters (CharSelection).
    int selStart() const { return sel_.start; }
    int selLength() const { return sel_.length; }
    void setSelStart(int v);
    void setSelLength(int v);
    std::string selText() const;

    std::function<void()> onChange;

    // An amount box: a person's edit that cannot become a figure, or whose
    // figure is past the largest magnitude (when above 0) or has more
    // decimals than the box takes (when not negative), is refused with a
    // message that says why; so is leaving the box while its text is no
    // whole figure. Code writes are stored as given.
    void setAmountEntry(double largest = 0, int decimals = -1);
    bool amountEntry() const { return amount_; }
    // The form's own check of an amount box's edit, once the figure passes
    // the box's: a non-empty answer says why the text cannot stand, and the
    // edit is refused as a figure past the box's limit is (a total that the
    // figure would take past its own limit).
    std::function<std::string(const std::string& text)> amountCheck;

    // User side: replaces the whole text as a person editing it would; a
    // locked box refuses, the maximum length cuts, an amount box refuses what
    // is no figure.
    void userEdit(std::string text);

    // An amount box refuses the focus's leaving while a person's text in it
    // is no whole figure (see setAmountEntry).
    bool mayLeave() override;
    bool takesTyping() const override { return !locked_; }

  protected:
    void defaultKeyDown(int keyCode, int shift) override;
    void defaultKeyPress(int keyAscii) override;

  private:
    // Shows why the text cannot stand in an amount box; false when it can.
    bool refusedAsAmount(const std::string& text);
    int charCount() const;
    // Byte offset in the text of a character position.
    std::size_t byteAt(int chars) const;

    std::string text_;
    int maxLength_ = 0;
    bool locked_ = false;
    bool multiLine_ = false;
    Alignment alignment_ = Alignment::Left;
    char passwordChar_ = 0;
    CharSelection sel_;
    bool amount_ = false;
    double largest_ = 0;
    int decimals_ = -1;
    bool typed_ = false;  // the text is a person's edit, not a code write
};

// The most digits a typed figure may have: a double keeps every one of 15
// digits, so a figure comes back from storage as it was typed.
inline constexpr std::size_t AmountDigits = 15;

// The longest text a figure a person types may be: a sign, AmountDigits
// digits grouped in lakhs (six commas), a point and the zeros or blanks a
// copied figure brings along. An amount box or cell takes no more.
inline constexpr std::size_t AmountLength = 32;

// The text with every control character, and every character that turns the
// direction of text (U+202E, U+2067 ...), shown as "<U+202E>": such a
// character is no part of any figure, and unseen it would turn the text round
// ("1234" shown as "4321") or hide that it is there.
std::string visibleControls(std::string_view text);
// How a refusal shows what a person typed, pasted or a file held: its first
// QuotedChars characters and "…" after a longer text, with its controls
// shown as visibleControls shows them, so that the message stays short and
// cannot be turned round by what it quotes.
inline constexpr std::size_t QuotedChars = 40;
std::string shownTyped(std::string_view typed);
// The same in double quotes.
std::string quoteTyped(std::string_view typed);

// Why a person's entry cannot stand as an amount between min and max with at
// most `decimals` decimals (any when negative): "" when it can. The one rule
// of every amount box and cell: a figure (basic::typedAmount), grouped by
// commas in lakhs or threes or not at all, of at most AmountDigits digits; an
// empty entry can stand.
std::string amountRefusal(std::string_view typed, double min, double max, int decimals = -1);
// The same for a text still being typed, which only has to be able to become
// such a figure (a magnitude past the limit, a decimal too many or a digit
// past AmountDigits is refused at once).
std::string amountTypingRefusal(std::string_view typed, double largest, int decimals = -1);

// Masked edit box: the text holds the literals and a prompt character for
// every position not yet typed ("__/__/____" when empty). Without a mask it
// takes keys as a text box does.
class MaskedBox : public Control {
  public:
    MaskedBox(Form& form, std::string name);

    const std::string& mask() const { return mask_; }
    // Setting the mask empties the box.
    void setMask(std::string mask);
    char promptChar() const { return prompt_; }
    void setPromptChar(char c);
    const std::string& text() const { return text_; }
    // Fails with 380 when the text does not fit the mask; a text of prompts
    // and literals only always fits, and "" empties the box.
    void setText(const std::string& text);
    // The typed characters without literals and prompts.
    std::string clipText() const;
    bool isEmpty() const;
    // In characters (CharSelection).
    int selStart() const { return sel_.start; }
    int selLength() const { return sel_.length; }
    void setSelStart(int v);
    void setSelLength(int v);
    bool locked() const { return locked_; }
    void setLocked(bool v) { locked_ = v; }
    bool takesTyping() const override { return !locked_; }

    std::function<void()> onChange;

    void userEdit(const std::string& text);

  protected:
    void defaultKeyDown(int keyCode, int shift) override;
    void defaultKeyPress(int keyAscii) override;

  private:
    // Positions count characters; the mask's case marks take no position.
    bool isPlaceholder(std::size_t i) const;
    bool accepts(std::size_t i, char32_t c) const;
    std::u32string emptyChars() const;
    // The text as the box would hold it (letters in the mask's case), or
    // nothing when it does not fit the mask.
    std::optional<std::u32string> conform(const std::string& text) const;
    void store(std::u32string chars);
    // The text with the placeholders of `length` positions from `start`
    // given back to the prompt.
    std::u32string emptied(int start, int length) const;
    // A person's edit of a box without a mask, with the cursor after it.
    void storeTyped(const std::string& text, int cursor);

    std::string mask_;
    std::string layout_;  // the mask without its case marks
    std::string cases_;   // per position: '>' capitals, '<' small letters, 0 as typed
    char prompt_ = '_';
    std::u32string chars_;
    std::string text_;  // chars_ as UTF-8
    CharSelection sel_;
    bool locked_ = false;
};

class Label : public Control {
  public:
    Label(Form& form, std::string name);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string v);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment v);
    // 0 none, 1 a single line round the label.
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int v);
    bool canTakeFocus() const override { return false; }

  private:
    std::string caption_;
    Alignment alignment_ = Alignment::Left;
    int borderStyle_ = 0;
};

class Button : public Control {
  public:
    Button(Form& form, std::string name);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string v);
    // Picture names of the common button look (resources of the front end).
    const std::string& picture() const { return picture_; }
    void setPicture(std::string v);
    const std::string& pictureMouseOver() const { return pictureMouseOver_; }
    void setPictureMouseOver(std::string v);
    bool isDefault() const { return default_; }
    void setDefault(bool v) { default_ = v; }
    bool isCancel() const { return cancel_; }
    void setCancel(bool v) { cancel_ = v; }
    // User side: a click of an enabled, shown button moves the focus to it and
    // runs Click.
    void click();

  protected:
    void defaultKeyPress(int keyAscii) override;

  private:
    std::string caption_;
    std::string picture_;
    std::string pictureMouseOver_;
    bool default_ = false;
    bool cancel_ = false;
};

class CheckBox : public Control {
  public:
    static constexpr int Unchecked = 0;
    static constexpr int Checked = 1;
    static constexpr int Grayed = 2;

    CheckBox(Form& form, std::string name);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string v);
    int value() const { return value_; }
    // Click runs on every change of the value; the same value runs nothing.
    void setValue(int v);
    void click();

  protected:
    void defaultKeyPress(int keyAscii) override;

  private:
    std::string caption_;
    int value_ = Unchecked;
};

// Option buttons of one container form a group: selecting one clears the others.
class OptionButton : public Control {
  public:
    OptionButton(Form& form, std::string name);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string v);
    bool value() const { return value_; }
    // Click runs when the button becomes selected.
    void setValue(bool v);
    void click();

  private:
    std::string caption_;
    bool value_ = false;
};

enum class ComboStyle { DropDownCombo = 0, Simple = 1, DropDownList = 2 };

// A column of a multi-column list: its heading and its width in twips; a
// column of width 0 is not displayed.
struct ComboColumn {
    std::string heading;
    double width = 0;
};

// Combo box, as a list or editable; entries may carry several columns (the
// first is the entry's text) and a whole-number item datum.
class ComboBox : public Control {
  public:
    ComboBox(Form& form, std::string name, ComboStyle style = ComboStyle::DropDownCombo);

    ComboStyle style() const { return style_; }
    bool editable() const { return style_ != ComboStyle::DropDownList; }
    void addItem(std::string text, int index = -1);
    void addRow(std::vector<std::string> columns, int index = -1);
    void removeItem(int index);
    // Rewrites an entry's columns in place; the selection stays, and the
    // text follows when it is the selected entry. Runs no event.
    void setRow(int index, std::vector<std::string> columns);
    void clear();
    int listCount() const { return static_cast<int>(items_.size()); }
    std::string list(int index) const;
    std::string columnText(int index, int column) const;
    int columnCount() const { return columnCount_; }
    void setColumnCount(int v) {
        columnCount_ = v;
        ++listRevision_;
    }
    // The multi-column list's headings and widths; sets the column count.
    const std::vector<ComboColumn>& columns() const { return columns_; }
    void setColumns(std::vector<ComboColumn> columns);
    // Grows with every change of the entries or columns, so that a view can
    // tell whether its copy of the list is current without comparing it.
    long listRevision() const { return listRevision_; }
    long itemData(int index) const;
    void setItemData(int index, long data);
    int listIndex() const { return listIndex_; }
    // Click runs on every change of the selected entry (not for -1).
    void setListIndex(int index);
    const std::string& text() const { return text_; }
    // Selects the entry whose text matches ignoring case; an editable combo
    // keeps any other text, a list refuses it (383).
    void setText(std::string text);
    // Index of the entry whose text matches ignoring case, or -1.
    int findItem(std::string_view text) const;
    bool locked() const { return locked_; }
    void setLocked(bool v) { locked_ = v; }
    // A fixed list is picked from, not typed into.
    bool takesTyping() const override { return editable() && !locked_; }
    // The selected part of an editable combo's text, in characters
    // (CharSelection).
    int selStart() const { return sel_.start; }
    int selLength() const { return sel_.length; }
    void setSelStart(int v);
    void setSelLength(int v);
    // Whether the drop-down list is open; setting it opens or closes it.
    bool droppedDown() const { return droppedDown_; }
    void setDroppedDown(bool v);

    std::function<void()> onChange;

    // User side: pick an entry from the list; type into an editable combo.
    void pick(int index);
    void userEdit(std::string text);

  private:
    struct Item {
        std::vector<std::string> columns;
        long data = 0;
    };
    void checkIndex(int index) const;
    void setTextInternal(std::string text, bool runChange);

    ComboStyle style_;
    std::vector<Item> items_;
    int columnCount_ = 1;
    std::vector<ComboColumn> columns_;
    long listRevision_ = 0;
    int listIndex_ = -1;
    std::string text_;
    bool locked_ = false;
    CharSelection sel_;
    bool droppedDown_ = false;
};

class Frame : public Control {
  public:
    Frame(Form& form, std::string name);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string v);
    // 0 none, 1 a single line round the frame (as designed).
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int v);
    bool canTakeFocus() const override { return false; }

  private:
    std::string caption_;
    int borderStyle_ = 1;
};

// Tab control: controls placed on a page are shown only while it is selected.
class TabControl : public Control {
  public:
    TabControl(Form& form, std::string name, int tabs = 1);
    int tabs() const { return static_cast<int>(pages_.size()); }
    void setTabs(int count);
    int tab() const { return tab_; }
    // Click runs with the previous tab when the selection changes.
    void setTab(int index);
    const std::string& tabCaption(int index) const;
    void setTabCaption(int index, std::string caption);
    bool tabVisible(int index) const;
    void setTabVisible(int index, bool v);
    bool tabEnabled(int index) const;
    void setTabEnabled(int index, bool v);

    std::function<void(int previousTab)> onTabClick;

    // The strip is turned by a click or by keys (Ctrl+PageDown); the keys go
    // to the controls on its pages.
    bool canTakeFocus() const override { return false; }

  private:
    struct Page {
        std::string caption;
        bool visible = true;
        bool enabled = true;
    };
    void checkIndex(int index) const;
    std::vector<Page> pages_;
    int tab_ = 0;
};

class Timer : public Control {
  public:
    Timer(Form& form, std::string name);
    ~Timer() override;
    int interval() const { return interval_; }
    void setInterval(int ms);
    void setEnabled(bool v) override;
    bool canTakeFocus() const override { return false; }

    std::function<void()> onTimer;
    // Called by the timer service.
    void tick();

  private:
    void reschedule();
    int interval_ = 0;
};

class Menu : public Control {
  public:
    Menu(Form& form, std::string name, Menu* parent = nullptr);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string v);
    bool checked() const { return checked_; }
    void setChecked(bool v);
    Menu* parent() const { return parent_; }
    const std::vector<Menu*>& items() const { return items_; }
    bool canTakeFocus() const override { return false; }
    void click();

  private:
    std::string caption_;
    bool checked_ = false;
    Menu* parent_;
    std::vector<Menu*> items_;
};

// Up-down arrows; with a buddy text box they keep its text in step.
class UpDown : public Control {
  public:
    UpDown(Form& form, std::string name);
    int value() const { return value_; }
    void setValue(int v);
    int min() const { return min_; }
    int max() const { return max_; }
    void setRange(int min, int max);
    int increment() const { return increment_; }
    void setIncrement(int v) { increment_ = v; }
    void setBuddy(TextBox* buddy) { buddy_ = buddy; }
    TextBox* buddy() const { return buddy_; }
    bool canTakeFocus() const override { return false; }

    std::function<void()> onChange;

    void up();
    void down();

  private:
    int value_ = 0;
    int min_ = 0;
    int max_ = 10;
    int increment_ = 1;
    TextBox* buddy_ = nullptr;
};

// Animation control: plays a clip file; a file that cannot be opened fails
// with "File not found" (53).
class Animation : public Control {
  public:
    Animation(Form& form, std::string name);
    void open(const std::filesystem::path& file);
    void play();
    void stop();
    void close();
    bool isOpen() const { return !file_.empty(); }
    bool playing() const { return playing_; }
    const std::filesystem::path& file() const { return file_; }
    bool autoPlay() const { return autoPlay_; }
    void setAutoPlay(bool v) { autoPlay_ = v; }
    bool canTakeFocus() const override { return false; }

  private:
    std::filesystem::path file_;
    bool playing_ = false;
    bool autoPlay_ = false;
};

// Report pages shown inside a form, as a report viewer control shows them: the
// front end draws them with page navigation, zoom, print and export.
class PagePreview : public Control {
  public:
    PagePreview(Form& form, std::string name);
    // Every page; pages of a source drawn only page by page are drawn here,
    // once, on the first ask.
    const std::vector<report::Page>& pages() const;
    void setPages(std::vector<report::Page> pages);
    // Pages the viewer draws one at a time, as it shows them.
    void setPageSource(std::shared_ptr<const report::PageSource> source);
    const std::shared_ptr<const report::PageSource>& pageSource() const { return source_; }
    int pageCount() const { return source_->pageCount(); }
    // Names the print job and the exported document.
    const std::string& documentName() const { return documentName_; }
    void setDocumentName(std::string name) { documentName_ = std::move(name); }
    // Grows with every new set of pages, so the front end redraws only then.
    int revision() const { return revision_; }

    // The viewer's Export button: a handler that clears useDefault stops the
    // viewer's own export.
    std::function<void(bool& useDefault)> onExportButtonClicked;
    // User side: Export pressed; true when the viewer's own export follows.
    bool exportButtonClick();
    // The viewer's own print or export failed; unset, the viewer shows the
    // failure in a message box.
    std::function<void(const RuntimeError&)> onError;

  private:
    std::shared_ptr<const report::PageSource> source_;
    mutable std::optional<std::vector<report::Page>> drawn_;  // every page of source_
    std::string documentName_;
    int revision_ = 0;
};

class Form;

// The text a person reads in a control of the form: a text box's or masked
// box's text (mask characters included), a combo box's text, a label's
// caption. A control of another kind, or none of that name, fails with 730.
std::string controlText(const Form& form, std::string_view name);
// Writes the text of a text box, masked box or combo box; another kind, or
// none of that name, fails with 730.
void setControlText(Form& form, std::string_view name, const std::string& text);

}  // namespace levora::ui
