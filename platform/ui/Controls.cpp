/*
 * Gives the form controls their behaviour: what setters refuse, how keystrokes edit text, and when
 * events run. Setters typically store the value, call changed() so that the window redraws, and
 * then fire Change or Click, so that handlers read the new state. A person's input comes in
 * through userEdit, pick, click and the default key methods, which check for disabled or locked
 * controls and for refused text before they reach the same stores. Cursor and selection positions
 * count characters, not bytes, and are turned into UTF-8 offsets only where text is cut or joined.
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/basic/Conversions.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHost.h"
#include "platform/ui/UiErrors.h"

namespace levora::ui {
namespace {

// Codes 128 to 255 pass as well as ASCII and are later inserted as the Unicode characters of the
// same numbers.
bool printable(int keyAscii) { return keyAscii >= 32 && keyAscii < 256 && keyAscii != 127; }

}  // namespace

// ---- Selection ------------------------------------------------------------

void CharSelection::setStart(int v, int textChars) {
    if (v < 0) throwInvalidPropertyValue();
    // Only a negative start is an error; one past the end is pulled back to it. The old selection
    // is dropped, since its length belonged to the old start.
    start = std::min(v, textChars);
    length = 0;
}

void CharSelection::setLength(int v, int textChars) {
    if (v < 0) throwInvalidPropertyValue();
    // The selection is cut at the end of the text: with 5 characters and the start at 3, a length
    // of 10 becomes 2.
    length = std::min(v, textChars - start);
}

void CharSelection::moveCursor(int keyCode, int shift, int textChars) {
    const bool extend = (shift & shift::Shift) != 0;
    const int anchor = start;
    // With Shift the start stays as the anchor and the far end moves: start 3 and length 2, then
    // Right, makes the target 6 and the length 3. Without Shift the selection collapses onto the
    // target.
    int target = start + length;
    switch (keyCode) {
        case key::Home:
            target = 0;
            break;
        case key::End:
            target = textChars;
            break;
        case key::Left:
            // Without Shift, Left counts from the front of the selection and Right from its end. A
            // selection from 2 with length 3 goes to 1 or to 6.
            target = std::max(0, (extend ? target : start) - 1);
            break;
        case key::Right:
            target = std::min(textChars, (extend ? target : start + length) + 1);
            break;
        default:
            // Any other key leaves the selection alone, so callers can pass on every key they do
            // not handle themselves.
            return;
    }
    if (extend) {
        length = std::max(0, target - anchor);
        if (target < anchor) {
            start = target;
            length = anchor - target;
        }
    } else {
        start = target;
        length = 0;
    }
}

// The three kinds of box share these method names but no common base that has them, hence the
// generic lambda. The start is set before the length because setting it clears the length.
// Controls of other kinds are left as they are.
void selectWholeText(Control& control) {
    auto whole = [](auto& box) {
        box.setSelStart(0);
        box.setSelLength(static_cast<int>(basic::charCount(box.text())));
    };
    if (auto* box = dynamic_cast<TextBox*>(&control))
        whole(*box);
    else if (auto* masked = dynamic_cast<MaskedBox*>(&control))
        whole(*masked);
    else if (auto* combo = dynamic_cast<ComboBox*>(&control))
        whole(*combo);
}

// ---- TextBox --------------------------------------------------------------

TextBox::TextBox(Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::TextBox) {}

void TextBox::setText(std::string text) {
    // This is cleared even when the text turns out to be the same: once code has written the
    // figure, mayLeave stops checking it as typed.
    typed_ = false;
    if (text == text_) return;
    text_ = std::move(text);
    // The old positions may not fit the new text, so the cursor goes back to 0. Editing methods
    // place it again after this call.
    sel_ = {};
    changed();
    fire("Change", onChange);
}

void TextBox::setLocked(bool v) {
    locked_ = v;
    changed();
}

void TextBox::setAlignment(Alignment v) {
    alignment_ = v;
    changed();
}

int TextBox::charCount() const { return static_cast<int>(basic::charCount(text_)); }

std::size_t TextBox::byteAt(int chars) const {
    return basic::byteOffset(text_, static_cast<std::size_t>(chars));
}

void TextBox::setSelStart(int v) {
    sel_.setStart(v, charCount());
    changed();
}

void TextBox::setSelLength(int v) {
    sel_.setLength(v, charCount());
    changed();
}

std::string TextBox::selText() const {
    // Both ends are turned into byte offsets first, because substr counts bytes and a character
    // may take several.
    const std::size_t from = byteAt(sel_.start);
    return text_.substr(from, byteAt(sel_.start + sel_.length) - from);
}

// Turns on the checks made at each edit and again on leaving the box. A largest figure of 0 or
// less sets no size limit, and negative decimals set no limit on decimals.
void TextBox::setAmountEntry(double largest, int decimals) {
    amount_ = true;
    largest_ = largest;
    decimals_ = decimals;
}

// Looks at the text an edit would leave, before it is stored, so a refusal has nothing to undo.
// The form's own amountCheck is asked only when the built-in rule has no objection, so the person
// sees one message at most.
bool TextBox::refusedAsAmount(const std::string& text) {
    if (!amount_) return false;
    std::string why = amountTypingRefusal(text, largest_, decimals_);
    if (why.empty() && amountCheck) why = amountCheck(text);
    if (why.empty()) return false;
    form().host().dialogs().msgBox(why, MsgButtons::OK, MsgIcon::Exclamation);
    return true;
}

void TextBox::userEdit(std::string text) {
    if (locked_ || !enabled()) return;
    // The cut to maxLength comes before the amount check, so the check judges the text that would
    // really be stored.
    if (maxLength_ > 0) text = basic::leftChars(text, static_cast<std::size_t>(maxLength_));
    if (refusedAsAmount(text)) {
        changed();  // the window shows the box's own text again
        return;
    }
    setText(std::move(text));
    // setText clears typed_ and puts the cursor at 0, so both are set after it. defaultKeyDown and
    // defaultKeyPress keep the same order.
    typed_ = true;
    sel_.start = charCount();
}

bool TextBox::mayLeave() {
    // What code wrote stands as written (a cess worked out to paise).
    if (!amount_ || !typed_ || locked_ || !enabled()) return true;
    // Typing lets a figure on its way stand ("1,50,00"); left so, it would be
    // read as another figure than the one meant.
    const double limit = largest_ > 0 ? largest_ : std::numeric_limits<double>::max();
    // The limit holds on both sides of zero. Where the box has none, the largest double stands in,
    // because amountRefusal needs two bounds.
    const std::string why = amountRefusal(text_, -limit, limit, decimals_);
    if (why.empty()) return true;
    form().host().dialogs().msgBox(why, MsgButtons::OK, MsgIcon::Exclamation);
    return false;
}

namespace {

std::string limitText(double value) { return basic::numberToText(value); }

// "The amount <quote>": a figure refused by its digits or its size.
std::string theAmount(std::string_view typed) { return "The amount " + shownTyped(typed); }

// A character no figure has that would hide itself or turn the text round:
// C0 and C1 controls, the marks and the embeddings, overrides and isolates of
// bidirectional text.
bool hiddenControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string notAFigure(std::string_view typed) {
    return quoteTyped(typed) +
           " is not an amount. Type the figure in digits, with or without grouping commas "
           "(1,50,000 or 150,000 or 150000).";
}

// Why a figure, whole or still being typed, has digits its box cannot keep:
// decimals past the box's (trailing zeros aside), or more digits than a
// double holds exactly (leading zeros aside).
std::string digitsRefusal(std::string_view typed, int decimals) {
    std::string whole;
    std::string fraction;
    bool point = false;
    // Only digits and the point count here; commas and signs are passed over. "1,50,000.50" splits
    // into "150000" and "50", and the second then shrinks to "5".
    for (const char c : typed) {
        if (c == '.') {
            point = true;
        } else if (c >= '0' && c <= '9') {
            (point ? fraction : whole) += c;
        }
    }
    // For a whole part of zeros only, or an empty one, the search gives npos and everything is
    // erased.
    whole.erase(0, whole.find_first_not_of('0'));
    // With no digit other than zero the search gives npos, and npos + 1 wraps to 0, so the whole
    // fraction goes. "5.00" therefore passes in a box for whole numbers.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (decimals >= 0 && fraction.size() > static_cast<std::size_t>(decimals)) {
        if (decimals == 0)
            return theAmount(typed) + " has decimals: this field takes whole numbers only.";
        return theAmount(typed) + " has more decimals than this field takes: it takes at most " +
               std::to_string(decimals) + ".";
    }
    std::size_t digits = whole.size() + fraction.size();
    // Zeros right after the point are not significant when nothing stands before it: 0.0012 leaves
    // "0012" and counts as 2 digits. For an empty fraction, min turns npos into 0.
    if (whole.empty()) digits -= std::min(fraction.find_first_not_of('0'), fraction.size());
    if (digits > AmountDigits)
        return theAmount(typed) + " has more than " + std::to_string(AmountDigits) +
               " digits: an amount may have at most " + std::to_string(AmountDigits) +
               " digits, so that it is kept as typed.";
    return {};
}

}  // namespace

std::string visibleControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const std::u32string chars = basic::toChars(text);
    for (const char32_t c : chars) {
        if (!hiddenControl(c)) {
            out += basic::fromChars(std::u32string_view(&c, 1));
            continue;
        }
        char code[16];
        // The characters that hiddenControl picks have at most four hex digits, so the longest
        // code is 8 characters, as in "<U+202E>", and fits the buffer.
        std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(c));
        out += code;
    }
    return out;
}

std::string shownTyped(std::string_view typed) {
    // Only the start is looked at: a pasted megabyte costs no more than a figure.
    const std::string_view start = typed.substr(0, basic::byteOffset(typed, QuotedChars));
    // The cut falls between characters, so no UTF-8 sequence is split. The ellipsis appears only
    // when something was left off.
    return visibleControls(start) + (start.size() < typed.size() ? "\u2026" : "");
}

std::string quoteTyped(std::string_view typed) { return "\"" + shownTyped(typed) + "\""; }

// Judges a finished figure and returns the message to show, or an empty string when the figure may
// stand. Blank text passes, and both min and max are themselves allowed. The digits are checked
// before the conversion, so a figure with too many of them is refused for that and not for its
// size.
std::string amountRefusal(std::string_view typed, double min, double max, int decimals) {
    const auto blank = typed.find_first_not_of(' ');
    if (blank == std::string_view::npos) return {};
    if (!basic::amountBeginning(typed)) return notAFigure(typed);
    if (std::string why = digitsRefusal(typed, decimals); !why.empty()) return why;
    std::optional<double> figure;
    try {
        figure = basic::typedAmount(typed);
    } catch (const RuntimeError&) {
        return theAmount(typed) + " is too large: it may be at most " + limitText(max) + ".";
    }
    // A text can be a fair beginning of an amount and still not be a whole one; typedAmount then
    // gives nothing.
    if (!figure) return notAFigure(typed);
    if (*figure > max)
        return theAmount(typed) +
               " is past the limit of this field: it may be "
               "at most " +
               limitText(max) + ".";
    if (*figure < min)
        return theAmount(typed) +
               " is past the limit of this field: it may be "
               "no less than " +
               limitText(min) + ".";
    return {};
}

// Judges a figure that may still be unfinished. It reads the value with val where amountRefusal
// uses typedAmount, so grouping that is not complete yet does not stop the typing; mayLeave
// applies the stricter rule later.
std::string amountTypingRefusal(std::string_view typed, double largest, int decimals) {
    if (!basic::amountBeginning(typed)) return notAFigure(typed);
    if (std::string why = digitsRefusal(typed, decimals); !why.empty()) return why;
    double figure = 0;
    try {
        figure = basic::val(typed);
    } catch (const RuntimeError&) {
        // Counted as infinite, an overflowing figure fails whatever limit is set and passes where
        // there is none.
        figure = std::numeric_limits<double>::infinity();
    }
    // The limit is on the size without its sign. For a negative figure the message adds "below
    // zero", as the number it names is the positive limit.
    if (largest > 0 && std::fabs(figure) > largest)
        return theAmount(typed) +
               " is past the limit of this field: it may be "
               "at most " +
               limitText(largest) + (figure < 0 ? " below zero." : ".");
    return {};
}

namespace {

// A person's edit of a line of plain text: its new text and the cursor after it.
struct LineEdit {
    std::string text;
    int cursor = 0;
};

// Delete: the selection, or else the character after the cursor.
LineEdit deleteInLine(std::string text, const CharSelection& sel) {
    const std::size_t from = basic::byteOffset(text, static_cast<std::size_t>(sel.start));
    const std::size_t to =
        basic::byteOffset(text, static_cast<std::size_t>(sel.start) +
                                    static_cast<std::size_t>(std::max(sel.length, 1)));
    text.erase(from, to - from);
    // What goes lies after the cursor, so the cursor keeps its place.
    return {std::move(text), sel.start};
}

// A typed character or Backspace: Backspace takes the selection, or else the
// character before the cursor; a character (Enter where `newline`) replaces
// the selection, and is refused past `maxLength` characters (0: no limit).
// Nothing for a key that edits nothing.
std::optional<LineEdit> typeInLine(std::string text, const CharSelection& sel, int keyAscii,
                                   int maxLength, bool newline) {
    // The text is a copy, so the caller can still refuse the result, as TextBox does for amounts,
    // with the box untouched.
    int start = sel.start;
    const auto byteAt = [&text](int chars) {
        return basic::byteOffset(text, static_cast<std::size_t>(chars));
    };
    // Both offsets are taken before any erase: byteAt reads the text as it stands, and would
    // measure the shortened one afterwards.
    const std::size_t from = byteAt(start);
    const std::size_t to = byteAt(start + sel.length);
    // Backspace at the very start with nothing selected hands back the same text. The store then
    // sees no difference, and no Change runs.
    if (keyAscii == key::Back) {
        if (sel.length > 0) {
            text.erase(from, to - from);
        } else if (start > 0) {
            const std::size_t before = byteAt(start - 1);
            text.erase(before, from - before);
            --start;
        }
    } else if (printable(keyAscii) || (keyAscii == key::Return && newline)) {
        text.erase(from, to - from);
        // The count is taken after the selection has gone, so typing over a selection works in a
        // full box: with a limit of 5 and 2 of 5 characters selected, 3 are left and the key is
        // accepted.
        if (maxLength > 0 && basic::charCount(text) >= static_cast<std::size_t>(maxLength))
            return std::nullopt;
        // A key's character above 127 is a Latin-1 letter ("é"): the text
        // takes its UTF-8, as it would from the window.
        text.insert(from, keyAscii == key::Return ? std::string(1, '\n')
                                                  : basic::fromChars(std::u32string(
                                                        1, static_cast<char32_t>(keyAscii))));
        ++start;
    } else {
        return std::nullopt;
    }
    return LineEdit{std::move(text), start};
}

}  // namespace

void TextBox::defaultKeyDown(int keyCode, int shift) {
    // In a locked box Delete falls through to moveCursor, which ignores it, while the cursor keys
    // still work.
    if (keyCode == key::Delete && !locked_) {
        LineEdit edit = deleteInLine(text_, sel_);
        if (refusedAsAmount(edit.text)) return;
        setText(std::move(edit.text));
        typed_ = true;
        sel_.start = edit.cursor;
        return;
    }
    sel_.moveCursor(keyCode, shift, charCount());
}

void TextBox::defaultKeyPress(int keyAscii) {
    if (locked_) return;
    std::optional<LineEdit> edit = typeInLine(text_, sel_, keyAscii, maxLength_, multiLine_);
    if (!edit || refusedAsAmount(edit->text)) return;
    setText(std::move(edit->text));
    typed_ = true;
    sel_.start = edit->cursor;
}

// ---- MaskedBox ------------------------------------------------------------

MaskedBox::MaskedBox(Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::MaskedBox) {}

namespace {

bool asciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool asciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// Changes ASCII letters only. A letterCase of 0, for positions ahead of any ">" or "<" in the
// mask, leaves the character as typed.
char32_t withCase(char32_t c, char letterCase) {
    if (letterCase == '>' && c >= U'a' && c <= U'z') return c - U'a' + U'A';
    if (letterCase == '<' && c >= U'A' && c <= U'Z') return c - U'A' + U'a';
    return c;
}

}  // namespace

// Tells positions a person fills in from literals, which stay put. A mask character added here
// also needs its rule in accepts, or it falls under the default there.
bool MaskedBox::isPlaceholder(std::size_t i) const {
    switch (layout_[i]) {
        case '#':
        case '9':
        case '?':
        case 'A':
        case 'a':
        case '&':
        case 'C':
            return true;
        default:
            return false;
    }
}

bool MaskedBox::accepts(std::size_t i, char32_t c) const {
    switch (layout_[i]) {
        case '#':
            return asciiDigit(c);
        case '9':
            return asciiDigit(c) || c == U' ';
        case '?':
            return asciiLetter(c);
        case 'A':
            return asciiDigit(c) || asciiLetter(c);
        case 'a':
            return asciiDigit(c) || asciiLetter(c) || c == U' ';
        // This branch serves "&" and "C", which take anything from the space up. Literals would
        // land here too, so callers ask isPlaceholder first.
        default:
            return c >= 32;
    }
}

// The mask "##/##" with the prompt "_" gives "__/__". One character comes out for each layout
// position, which lets the other methods use one index for the text, the layout and the cases.
std::u32string MaskedBox::emptyChars() const {
    std::u32string out;
    for (std::size_t i = 0; i < layout_.size(); ++i)
        out += isPlaceholder(i) ? static_cast<char32_t>(prompt_)
                                : static_cast<char32_t>(static_cast<unsigned char>(layout_[i]));
    return out;
}

// Fits a whole text to the mask, or returns nothing. With the mask "##/##" and the prompt "_",
// "12/__" passes because prompts may stand at any placeholder; "1/2" fails by its length and
// "12-34" by its literal. Letters take the mask's case before they are tested, so the result can
// differ from what was given.
std::optional<std::u32string> MaskedBox::conform(const std::string& text) const {
    std::u32string chars = basic::toChars(text);
    if (mask_.empty()) return chars;
    if (chars.size() != layout_.size()) return std::nullopt;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (isPlaceholder(i)) {
            if (chars[i] == static_cast<char32_t>(prompt_)) continue;
            chars[i] = withCase(chars[i], cases_[i]);
            if (!accepts(i, chars[i])) return std::nullopt;
        } else if (chars[i] != static_cast<char32_t>(static_cast<unsigned char>(layout_[i]))) {
            return std::nullopt;
        }
    }
    return chars;
}

void MaskedBox::setMask(std::string mask) {
    // ">" and "<" are no positions: they turn every later letter to capitals
    // or small letters ("<>"-free positions keep what is typed).
    layout_.clear();
    cases_.clear();
    char letterCase = 0;
    for (const char c : mask) {
        if (c == '>' || c == '<') {
            letterCase = c;
            continue;
        }
        layout_ += c;
        // cases_ runs in step with layout_: the mask ">AA<a" gives the layout "AAa" and the cases
        // ">", ">" and "<".
        cases_ += letterCase;
    }
    mask_ = std::move(mask);
    // A new mask discards the old content, which may not fit it. The layout must be complete by
    // now, since emptyChars reads it.
    store(emptyChars());
}

void MaskedBox::setPromptChar(char c) {
    std::u32string t = chars_;
    for (std::size_t i = 0; i < layout_.size() && i < t.size(); ++i)
        if (isPlaceholder(i) && t[i] == static_cast<char32_t>(prompt_)) t[i] = c;
    // The new prompt is in place before store runs Change, so a handler that calls clipText sees
    // the empty positions as empty.
    prompt_ = c;
    store(std::move(t));
}

void MaskedBox::setText(const std::string& text) {
    // Empty text would fail conform by its length, so it is taken as a request to clear the box
    // back to its prompts.
    if (text.empty()) {
        store(emptyChars());
        return;
    }
    auto chars = conform(text);
    if (!chars) throwInvalidPropertyValue();
    store(std::move(*chars));
}

void MaskedBox::store(std::u32string chars) {
    // Storing the same text runs no Change, so a key that alters nothing stays silent.
    if (chars == chars_) return;
    chars_ = std::move(chars);
    // The same text is held twice, as code points for work by position and as UTF-8 for callers,
    // so both must change together.
    text_ = basic::fromChars(chars_);
    // A shorter text keeps the selection within it (a box without a mask).
    const int size = static_cast<int>(chars_.size());
    sel_.start = std::min(sel_.start, size);
    sel_.length = std::min(sel_.length, size - sel_.start);
    changed();
    fire("Change", onChange);
}

// Gives what was typed without literals and prompts: "12/3_" under the mask "##/##" gives "123". A
// box without a mask gives its whole text.
std::string MaskedBox::clipText() const {
    if (mask_.empty()) return text_;
    std::u32string out;
    for (std::size_t i = 0; i < chars_.size(); ++i)
        if (isPlaceholder(i) && chars_[i] != static_cast<char32_t>(prompt_)) out += chars_[i];
    return basic::fromChars(out);
}

bool MaskedBox::isEmpty() const { return clipText().empty(); }

void MaskedBox::setSelStart(int v) { sel_.setStart(v, static_cast<int>(chars_.size())); }

void MaskedBox::setSelLength(int v) { sel_.setLength(v, static_cast<int>(chars_.size())); }

void MaskedBox::userEdit(const std::string& text) {
    if (locked_ || !enabled()) return;
    // A person's text that does not fit is dropped without a word, where setText would throw for
    // it.
    if (!text.empty() && !conform(text)) return;  // refused before any handler
    setText(text);
}

// Works on a copy and leaves literals in place: with the prompt "_", "12/34" from position 1 for 3
// positions becomes "1_/_4".
std::u32string MaskedBox::emptied(int start, int length) const {
    std::u32string t = chars_;
    const auto from = static_cast<std::size_t>(start);
    for (std::size_t i = from; i < from + static_cast<std::size_t>(length) && i < t.size(); ++i)
        if (isPlaceholder(i)) t[i] = static_cast<char32_t>(prompt_);
    return t;
}

void MaskedBox::storeTyped(const std::string& text, int cursor) {
    // Without a mask the box is a plain line: whatever is typed fits.
    store(basic::toChars(text));
    // store only keeps the selection within the text, so the cursor is moved here to where the
    // edit ended.
    sel_.start = cursor;
    sel_.length = 0;
}

void MaskedBox::defaultKeyDown(int keyCode, int shift) {
    if (keyCode == key::Delete && !locked_) {
        if (mask_.empty()) {
            LineEdit edit = deleteInLine(text_, sel_);
            storeTyped(edit.text, edit.cursor);
            return;
        }
        // The selection's positions, or else the one at the cursor, are
        // emptied; the literals stay where the mask has them.
        store(emptied(sel_.start, std::max(sel_.length, 1)));
        return;
    }
    sel_.moveCursor(keyCode, shift, static_cast<int>(chars_.size()));
}

void MaskedBox::defaultKeyPress(int keyAscii) {
    if (locked_) return;
    if (mask_.empty()) {
        if (std::optional<LineEdit> edit = typeInLine(text_, sel_, keyAscii, 0, false))
            storeTyped(edit->text, edit->cursor);
        return;
    }
    // A selection is emptied before the key edits: Backspace takes it alone,
    // a character typed over it goes to its first position.
    std::u32string t = emptied(sel_.start, sel_.length);
    auto pos = static_cast<std::size_t>(sel_.start);
    if (keyAscii == key::Back) {
        if (sel_.length == 0) {
            // Literals are stepped over to reach the nearest placeholder. In "12/__" with the
            // cursor at 3, the slash is passed, the "2" is emptied and the cursor ends at 1. With
            // no placeholder before it, the cursor runs to 0 and the text stays the same.
            while (pos > 0) {
                --pos;
                if (isPlaceholder(pos)) {
                    t[pos] = static_cast<char32_t>(prompt_);
                    break;
                }
            }
        }
        // The cursor moves before store, because store runs Change and the handler should find it
        // in its new place.
        sel_.start = static_cast<int>(pos);
        sel_.length = 0;
        store(std::move(t));
        return;
    }
    if (!printable(keyAscii)) return;
    const auto c = static_cast<char32_t>(keyAscii);
    // Typing a literal skips to just past it.
    if (pos < layout_.size() && !isPlaceholder(pos) &&
        static_cast<char32_t>(static_cast<unsigned char>(layout_[pos])) == c) {
        sel_.start = static_cast<int>(pos + 1);
        sel_.length = 0;
        return;
    }
    while (pos < layout_.size() && !isPlaceholder(pos)) ++pos;
    // No placeholder is left from the cursor on, so the key is dropped.
    if (pos >= layout_.size()) return;
    // The case is turned before the test, so that the character tested is the one stored.
    const char32_t typed = withCase(c, cases_[pos]);
    if (!accepts(pos, typed)) return;
    t[pos] = typed;
    ++pos;
    while (pos < layout_.size() && !isPlaceholder(pos)) ++pos;
    // The cursor has also passed any literals that follow: with "##/##", a digit typed at position
    // 1 leaves it at 3, beyond the slash, ready for the next digit.
    sel_.start = static_cast<int>(pos);
    sel_.length = 0;
    store(std::move(t));
}

// ---- Label, Button, CheckBox, OptionButton, Frame -------------------------

Label::Label(Form& form, std::string name) : Control(form, std::move(name), ControlKind::Label) {
    setTabStop(false);
}

void Label::setCaption(std::string v) {
    if (v == caption_) return;
    caption_ = std::move(v);
    changed();
}

void Label::setAlignment(Alignment v) {
    alignment_ = v;
    changed();
}

void Label::setBorderStyle(int v) {
    if (v != 0 && v != 1) throwInvalidPropertyValue();
    borderStyle_ = v;
    changed();
}

Button::Button(Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::Button) {}

void Button::setCaption(std::string v) {
    if (v == caption_) return;
    caption_ = std::move(v);
    changed();
}

void Button::setPicture(std::string v) {
    picture_ = std::move(v);
    changed();
}

void Button::setPictureMouseOver(std::string v) {
    pictureMouseOver_ = std::move(v);
    changed();
}

void Button::click() {
    // A button hidden by its container or on a tab page that is not selected does not click, even
    // when code calls this.
    if (!enabled() || !shownOnForm()) return;
    if (form().visible()) {
        // The press that clicks asked for the focus first; refused then, it
        // was said once and the click goes no further.
        if (form().takeRefusedFocus(*this)) return;
        // Click runs only once the form has given the button the focus, so a control that will not
        // let the focus go also holds back the click. On a form that is not visible this step is
        // left out.
        if (!form().focus(*this)) {
            form().takeRefusedFocus(*this);  // said here, for this click alone
            return;
        }
    }
    fire("Click", onClick);
}

void Button::defaultKeyPress(int keyAscii) {
    if (keyAscii == key::Space || keyAscii == key::Return) click();
}

CheckBox::CheckBox(Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::CheckBox) {}

void CheckBox::setCaption(std::string v) {
    caption_ = std::move(v);
    changed();
}

// Click also runs when code sets the value, not only when a person clicks, but not when the value
// stays the same.
void CheckBox::setValue(int v) {
    if (v < Unchecked || v > Grayed) throwInvalidPropertyValue();
    if (v == value_) return;
    value_ = v;
    changed();
    fire("Click", onClick);
}

void CheckBox::click() {
    if (!enabled()) return;
    // A grayed box turns to checked, as an unchecked one does; a click does not bring back the
    // grayed state.
    setValue(value_ == Checked ? Unchecked : Checked);
}

void CheckBox::defaultKeyPress(int keyAscii) {
    if (keyAscii == key::Space) click();
}

OptionButton::OptionButton(Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::OptionButton) {}

void OptionButton::setCaption(std::string v) {
    caption_ = std::move(v);
    changed();
}

void OptionButton::setValue(bool v) {
    if (v == value_) return;
    if (v) {
        for (Control* c : form().controls()) {
            auto* other = dynamic_cast<OptionButton*>(c);
            // Options form a group when they share both the container and the tab page, so two
            // pages of one tab control hold separate groups.
            if (other != nullptr && other != this && other->container() == container() &&
                other->tabPage() == tabPage() && other->value_) {
                // The field is written directly, as setValue would look through the group again.
                // The option switched off gets no Click.
                other->value_ = false;
                other->changed();
            }
        }
    }
    value_ = v;
    changed();
    // By now the others in the group are off, so the handler sees the finished choice. Switching
    // an option off runs nothing.
    if (v) fire("Click", onClick);
}

void OptionButton::click() {
    if (enabled()) setValue(true);
}

Frame::Frame(Form& form, std::string name) : Control(form, std::move(name), ControlKind::Frame) {
    setTabStop(false);
}

void Frame::setCaption(std::string v) {
    caption_ = std::move(v);
    changed();
}

void Frame::setBorderStyle(int v) {
    if (v != 0 && v != 1) throwInvalidPropertyValue();
    borderStyle_ = v;
    changed();
}

// ---- ComboBox -------------------------------------------------------------

ComboBox::ComboBox(Form& form, std::string name, ComboStyle style)
    : Control(form, std::move(name), ControlKind::ComboBox), style_(style) {}

void ComboBox::checkIndex(int index) const {
    if (index < 0 || index >= listCount()) throwInvalidPropertyValue();
}

void ComboBox::addItem(std::string text, int index) { addRow({std::move(text)}, index); }

void ComboBox::addRow(std::vector<std::string> columns, int index) {
    // list() reads the first column without a check, so a row needs at least one, even if it is
    // empty.
    if (columns.empty()) columns.emplace_back();
    // A negative index means the end of the list. An index equal to the count also appends.
    if (index < 0) index = listCount();
    if (index > listCount()) throwInvalidPropertyValue();
    items_.insert(items_.begin() + index, Item{std::move(columns), 0});
    // The choice stays with its row: with row 2 chosen, an insert at 1 makes it row 3.
    if (listIndex_ >= index) ++listIndex_;
    // This number goes up whenever rows or columns change. setItemData leaves it alone.
    ++listRevision_;
    changed();
}

void ComboBox::removeItem(int index) {
    checkIndex(index);
    items_.erase(items_.begin() + index);
    ++listRevision_;
    // Removing the chosen row clears the choice and the text without Change or Click. When an
    // earlier row goes, the choice moves down one to stay on its row.
    if (listIndex_ == index) {
        listIndex_ = -1;
        setTextInternal("", false);
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    changed();
}

void ComboBox::setRow(int index, std::vector<std::string> columns) {
    checkIndex(index);
    if (columns.empty()) columns.emplace_back();
    items_[index].columns = std::move(columns);
    ++listRevision_;
    // The text shown is a copy of the chosen row's first column, so it has to be renewed with the
    // row.
    if (listIndex_ == index) setTextInternal(list(index), false);
    changed();
}

void ComboBox::clear() {
    items_.clear();
    ++listRevision_;
    listIndex_ = -1;
    // Change runs here only in a box that can be typed in. The list and the choice are already
    // empty when it does.
    setTextInternal("", editable());
    changed();
}

// An index outside the list gives empty text, so list(-1) suits a box with no choice. itemData
// throws for the same index.
std::string ComboBox::list(int index) const {
    if (index < 0 || index >= listCount()) return {};
    return items_[static_cast<std::size_t>(index)].columns.front();
}

std::string ComboBox::columnText(int index, int column) const {
    if (index < 0 || index >= listCount() || column < 0) return {};
    const auto& cols = items_[static_cast<std::size_t>(index)].columns;
    return static_cast<std::size_t>(column) < cols.size() ? cols[static_cast<std::size_t>(column)]
                                                          : std::string{};
}

long ComboBox::itemData(int index) const {
    checkIndex(index);
    return items_[static_cast<std::size_t>(index)].data;
}

void ComboBox::setItemData(int index, long data) {
    checkIndex(index);
    items_[static_cast<std::size_t>(index)].data = data;
}

// Compares without regard to letter case and returns the first match, so later rows with the same
// text are not found by it.
int ComboBox::findItem(std::string_view text) const {
    for (int i = 0; i < listCount(); ++i)
        if (basic::iequals(list(i), text)) return i;
    return -1;
}

void ComboBox::setColumns(std::vector<ComboColumn> columns) {
    // The count is read before the vector is moved from, and stays at least 1 for a plain list
    // without column settings.
    columnCount_ = std::max(static_cast<int>(columns.size()), 1);
    columns_ = std::move(columns);
    ++listRevision_;
    changed();
}

void ComboBox::setSelStart(int v) {
    sel_.setStart(v, static_cast<int>(basic::charCount(text_)));
    changed();
}

void ComboBox::setSelLength(int v) {
    sel_.setLength(v, static_cast<int>(basic::charCount(text_)));
    changed();
}

void ComboBox::setDroppedDown(bool v) {
    if (v == droppedDown_) return;
    droppedDown_ = v;
    changed();
}

// The caller decides whether Change runs: a choice from the list is announced by Click alone,
// while typed text asks for Change.
void ComboBox::setTextInternal(std::string text, bool runChange) {
    if (text == text_) return;
    text_ = std::move(text);
    sel_ = {};
    changed();
    if (runChange) fire("Change", onChange);
}

// An index of -1 clears the choice and the text and runs no Click. For a row, the text is in place
// before Click runs.
void ComboBox::setListIndex(int index) {
    if (index < -1 || index >= listCount()) throwInvalidPropertyValue();
    if (index == listIndex_) return;
    listIndex_ = index;
    setTextInternal(index >= 0 ? list(index) : std::string{}, false);
    changed();
    if (index >= 0) fire("Click", onClick);
}

// Text that matches a row chooses that row and takes the list's own spelling, so "cash" shows as
// "Cash" if the list has it so. Click follows only when the chosen row differs from the current
// one. Without a match, an editable box keeps the text with no row chosen; the other style accepts
// only empty text, which clears the choice.
void ComboBox::setText(std::string text) {
    const int index = findItem(text);
    if (index >= 0) {
        setTextInternal(list(index), editable());
        if (index != listIndex_) {
            listIndex_ = index;
            changed();
            fire("Click", onClick);
        }
        return;
    }
    if (!editable()) {
        if (text.empty()) {
            setListIndex(-1);
            return;
        }
        throw RuntimeError(383, "'Text' property is read-only");
    }
    listIndex_ = -1;
    setTextInternal(std::move(text), true);
}

void ComboBox::pick(int index) {
    if (!enabled() || locked_) return;
    setListIndex(index);
}

void ComboBox::userEdit(std::string text) {
    if (!enabled() || locked_ || !editable()) return;
    // Typing drops the chosen row even if the new text equals an item, as no search is made here.
    listIndex_ = -1;
    setTextInternal(std::move(text), true);
}

// ---- TabControl -----------------------------------------------------------

TabControl::TabControl(Form& form, std::string name, int tabs)
    : Control(form, std::move(name), ControlKind::TabControl) {
    setTabs(tabs);
}

void TabControl::checkIndex(int index) const {
    if (index < 0 || index >= tabs()) throwInvalidPropertyValue();
}

void TabControl::setTabs(int count) {
    if (count < 1) throwInvalidPropertyValue();
    // Pages that remain keep their captions and flags; those past the new count are lost.
    pages_.resize(static_cast<std::size_t>(count));
    // The selected tab must stay a valid index: going from 5 tabs to 3 with tab 4 selected leaves
    // tab 2. No Click runs for this.
    if (tab_ >= count) tab_ = count - 1;
    changed();
}

void TabControl::setTab(int index) {
    checkIndex(index);
    if (index == tab_) return;
    const int previous = tab_;
    tab_ = index;
    changed();
    // fire takes a handler without arguments, so the lambda carries the previous tab, saved before
    // tab_ was overwritten.
    if (onTabClick) fire("Click", [&] { onTabClick(previous); });
}

const std::string& TabControl::tabCaption(int index) const {
    checkIndex(index);
    return pages_[static_cast<std::size_t>(index)].caption;
}

void TabControl::setTabCaption(int index, std::string caption) {
    checkIndex(index);
    pages_[static_cast<std::size_t>(index)].caption = std::move(caption);
    changed();
}

bool TabControl::tabVisible(int index) const {
    checkIndex(index);
    return pages_[static_cast<std::size_t>(index)].visible;
}

void TabControl::setTabVisible(int index, bool v) {
    checkIndex(index);
    pages_[static_cast<std::size_t>(index)].visible = v;
    changed();
}

bool TabControl::tabEnabled(int index) const {
    checkIndex(index);
    return pages_[static_cast<std::size_t>(index)].enabled;
}

void TabControl::setTabEnabled(int index, bool v) {
    checkIndex(index);
    pages_[static_cast<std::size_t>(index)].enabled = v;
    changed();
}

// ---- Timer ----------------------------------------------------------------

Timer::Timer(Form& form, std::string name) : Control(form, std::move(name), ControlKind::Timer) {
    setTabStop(false);
    // A timer starts switched off. The base version only sets the flag; Timer's own would also go
    // to the host's timers through reschedule.
    Control::setEnabled(false);
}

// Stopping here keeps the host from ticking a timer that is gone. The form and its host must still
// exist at this point.
Timer::~Timer() { form().host().timers().stop(*this); }

void Timer::setInterval(int ms) {
    if (ms < 0) throwInvalidPropertyValue();
    interval_ = ms;
    reschedule();
}

void Timer::setEnabled(bool v) {
    Control::setEnabled(v);
    reschedule();
}

void Timer::reschedule() {
    auto& timers = form().host().timers();
    // A timer runs only when it is enabled and its interval is above 0, so either setter can start
    // or stop it. A new interval on a running timer calls start again.
    if (enabled() && interval_ > 0)
        timers.start(*this);
    else
        timers.stop(*this);
}

void Timer::tick() { fire("Timer", onTimer); }

// ---- Menu -----------------------------------------------------------------

Menu::Menu(Form& form, std::string name, Menu* parent)
    : Control(form, std::move(name), ControlKind::Menu), parent_(parent) {
    setTabStop(false);
    // The parent lists its items in the order they are created and must exist before them.
    if (parent_ != nullptr) parent_->items_.push_back(this);
}

void Menu::setCaption(std::string v) {
    caption_ = std::move(v);
    changed();
}

void Menu::setChecked(bool v) {
    checked_ = v;
    changed();
}

void Menu::click() {
    // Unlike a button, a menu item does not ask for the focus.
    if (enabled() && visible()) fire("Click", onClick);
}

// ---- UpDown ---------------------------------------------------------------

UpDown::UpDown(Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::UpDown) {}

void UpDown::setValue(int v) {
    if (v < min_ || v > max_) throwInvalidPropertyValue();
    if (v == value_) return;
    value_ = v;
    // The partner box gets its text before Change runs, so the handler finds both showing the same
    // number.
    if (buddy_ != nullptr) buddy_->setText(std::to_string(v));
    changed();
    fire("Change", onChange);
}

void UpDown::setRange(int min, int max) {
    if (min > max) throwInvalidPropertyValue();
    min_ = min;
    max_ = max;
    // std::clamp needs min to be no greater than max, which the check above makes sure of.
    value_ = std::clamp(value_, min_, max_);
    changed();
}

void UpDown::up() {
    // The last step is shortened to the limit, as setValue would refuse to pass it: 9 with a step
    // of 5 and a maximum of 10 goes to 10.
    if (enabled()) setValue(std::min(max_, value_ + increment_));
}

void UpDown::down() {
    if (enabled()) setValue(std::max(min_, value_ - increment_));
}

// ---- Animation ------------------------------------------------------------

Animation::Animation(Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::Animation) {}

void Animation::open(const std::filesystem::path& file) {
    std::error_code ec;
    // With ec given, a path that cannot be examined counts as not found instead of raising a
    // filesystem error. The check comes before file_ changes, so a failed open keeps the earlier
    // file.
    if (!std::filesystem::is_regular_file(file, ec)) throw RuntimeError(53, "File not found");
    file_ = file;
    changed();
    if (autoPlay_) play();
}

void Animation::play() {
    if (file_.empty()) throw RuntimeError(53, "File not found");
    playing_ = true;
    changed();
}

void Animation::stop() {
    playing_ = false;
    changed();
}

void Animation::close() {
    file_.clear();
    playing_ = false;
    changed();
}

// ---- PagePreview ----------------------------------------------------------

PagePreview::PagePreview(Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::PagePreview),
      source_(std::make_shared<const report::PageList>()) {}

// A PageList already holds its pages and is read directly. Any other source has all its pages
// drawn at the first call, which can be slow for a long report, and they are kept in drawn_ until
// setPageSource. The reference should not be held past that call.
const std::vector<report::Page>& PagePreview::pages() const {
    if (const auto* list = dynamic_cast<const report::PageList*>(source_.get()))
        return list->pages();
    if (!drawn_) drawn_ = source_->all();
    return *drawn_;
}

void PagePreview::setPages(std::vector<report::Page> pages) {
    setPageSource(std::make_shared<const report::PageList>(std::move(pages)));
}

void PagePreview::setPageSource(std::shared_ptr<const report::PageSource> source) {
    // An empty list takes the place of a null source, so pages() can use source_ without a check.
    source_ = source ? std::move(source) : std::make_shared<const report::PageList>();
    // Pages drawn from the old source must go, or pages() would keep returning them.
    drawn_.reset();
    ++revision_;
    changed();
}

bool PagePreview::exportButtonClick() {
    // The answer stays true unless a handler clears it through the reference, so with no handler
    // the caller is told to go ahead with the default.
    bool useDefault = true;
    fire("ExportButtonClicked", [&] {
        if (onExportButtonClicked) onExportButtonClicked(useDefault);
    });
    return useDefault;
}

namespace {

RuntimeError noTextControl(const Form& form, std::string_view name) {
    return RuntimeError(
        730, "Control '" + std::string(name) + "' with a text not found on " + form.name());
}

}  // namespace

std::string controlText(const Form& form, std::string_view name) {
    const Control* c = form.findControl(name);
    // A dynamic_cast of a null pointer gives null, so a control that was not found ends at the
    // same error as one without a text.
    if (const auto* box = dynamic_cast<const TextBox*>(c)) return box->text();
    if (const auto* masked = dynamic_cast<const MaskedBox*>(c)) return masked->text();
    if (const auto* combo = dynamic_cast<const ComboBox*>(c)) return combo->text();
    if (const auto* label = dynamic_cast<const Label*>(c)) return label->caption();
    throw noTextControl(form, name);
}

// Writes through each control's own setText, so its checks and events apply as for any other code.
// A label is refused here although controlText reads its caption.
void setControlText(Form& form, std::string_view name, const std::string& text) {
    Control* c = form.findControl(name);
    if (auto* box = dynamic_cast<TextBox*>(c)) return box->setText(text);
    if (auto* masked = dynamic_cast<MaskedBox*>(c)) return masked->setText(text);
    if (auto* combo = dynamic_cast<ComboBox*>(c)) return combo->setText(text);
    throw noTextControl(form, name);
}

}  // namespace levora::ui
