/*
 * Spells amounts in words, rounds and totals figures, reopens the report preview, gives picture
 * buttons their common look, and sets up and searches grid sheets. AmtToWords cuts an amount into
 * groups and has AmtPartToWords spell each one. StyleButtons walks a form's controls, copies the
 * pictures from the form that OptionsForm supplies and passes each picture button to ShapeButton.
 * The segment setters of FpButton act through the current segment index, so the count must be set
 * before the index and the index before the values.
 */
#include "shell/modules/LevoraMod.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "platform/basic/Conversions.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/ui/FormHost.h"
#include "platform/ui/Grid.h"
#include "shell/modules/Errors.h"

namespace levora::shell {

namespace {

constexpr std::array<std::string_view, 20> Units = {
    "Zero",     "One",     "Two",     "Three",     "Four",     "Five",    "Six",
    "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",  "Thirteen",
    "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
// The first two entries only keep the index equal to the tens digit; numbers below 20 are taken
// from Units.
constexpr std::array<std::string_view, 10> Tens = {"",      "",      "Twenty",  "Thirty", "Forty",
                                                   "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

struct Group {
    std::int32_t size;
    std::string_view word;
};
// The order must stay from largest to smallest, because each group is taken off before the next is
// counted. This keeps every count within AmtPartToWords' range: at most 214 crore in 32 bits, then
// at most 99 lakh, 99 thousand and 9 hundred.
constexpr std::array<Group, 4> Groups = {{
    {10'000'000, " Crore "},
    {100'000, " Lakh "},
    {1'000, " Thousand "},
    {100, " Hundred "},
}};

// The outline's eight corners, cut by 1 across and 3 down.
constexpr std::array<std::pair<int, int>, 8> OutlinePoints = {
    {{0, 97}, {0, 3}, {1, 0}, {99, 0}, {100, 3}, {100, 97}, {99, 100}, {1, 100}}};

constexpr std::string_view PreviewFormName = "frmRepPreview";
constexpr std::string_view OptionsFormName = "frmOptions";

}  // namespace

std::string AmtPartToWords(int number) {
    if (number < 0 || number > 999) throw RuntimeError(err::Overflow, "Overflow");
    std::string words;
    if (number >= 100) {
        words = std::string(Units[number / 100]) + " Hundred";
        number %= 100;
        // Without this return 200 would read "Two Hundred Zero". With 214 the remaining 14 is
        // below 20 and comes whole from Units.
        if (number == 0) return words;
        words += ' ';
    }
    if (number < 20) return words + std::string(Units[number]);
    words += Tens[number / 10];
    if (number % 10 != 0) words += ' ' + std::string(Units[number % 10]);
    return words;
}

// 12345678 splits into 1 crore, 23 lakh, 45 thousand, 6 hundred and 78: "One Crore Twenty Three
// Lakh Forty Five Thousand Six Hundred Seventy Eight".
std::string AmtToWords(std::int32_t amount) {
    if (amount < 1) return "Nil";
    std::string words;
    for (const Group& g : Groups) {
        const std::int32_t count = amount / g.size;
        if (count > 0) {
            words += AmtPartToWords(count);
            words += g.word;
        }
        amount -= count * g.size;
    }
    // The rest is 0 to 99 here; a 0 is skipped so that no "Zero" follows the last group word.
    if (amount > 0) words += AmtPartToWords(amount);
    return words;
}

double RoundToHundred(double amount) {
    // floor goes down for negative amounts too, which keeps the remainder from being negative:
    // -150 gives -2 hundreds and 50 left, so -100; -151 gives -2 and 49, so -200.
    const double hundreds = std::floor(amount / 100);
    const double remainder = basic::roundHalfEven(amount - hundreds * 100);
    return remainder >= 50 ? (hundreds + 1) * 100 : hundreds * 100;
}

void BoxTotal::add(double amount) {
    // The sum starts from shown_, not from the previous sum_, which would carry along digits that
    // the text had dropped.
    sum_ = shown_ + amount;
    shown_ = basic::figureReadBack(sum_);
}

std::string BoxTotal::text() const { return basic::figureText(sum_); }

void BoxTotal::writeTo(ui::TextBox& box) const {
    box.setText("0");
    box.setText(text());
}

void PreviewForm(ui::FormHost& forms, const Errors& errors) {
    try {
        // A window already loaded shows the report it bound when it loaded;
        // only a fresh load picks up the report just prepared.
        if (ui::Form* open = forms.loaded(PreviewFormName)) open->unload();
        forms.form(PreviewFormName).show();
    } catch (const RuntimeError& error) {
        // Only a RuntimeError is reported here; any other exception goes on to the caller.
        errors.report("LevoraMod - PreviewForm", error);
    }
}

// ---- FpButton ---------------------------------------------------------------

FpButton::FpButton(ui::Form& form, std::string name) : ui::Button(form, std::move(name)) {}

// The plain setters store the value unchecked and call changed() even when it is the same as
// before.
void FpButton::setPictureStyle(int v) {
    pictureStyle_ = v;
    changed();
}

void FpButton::setBorderWidth(int v) {
    borderWidth_ = v;
    changed();
}

void FpButton::setBorderColor(long v) {
    borderColor_ = v;
    changed();
}

void FpButton::setThreeDWidth(int v) {
    threeDWidth_ = v;
    changed();
}

void FpButton::setDrawFocusRect(int v) {
    drawFocusRect_ = v;
    changed();
}

void FpButton::setSegmentCount(int v) {
    // A negative count would turn into a huge size in the cast below.
    if (v < 0) throw RuntimeError(err::InvalidPropertyValue, "Invalid property value");
    segments_.resize(static_cast<std::size_t>(v));
    // An index past the new end falls back to -1, so the next segment setter reaches all segments:
    // index 7 after shrinking to 4, for example.
    if (segmentIndex_ >= v) segmentIndex_ = -1;
    changed();
}

void FpButton::setSegmentShape(int v) {
    segmentShape_ = v;
    changed();
}

void FpButton::setSegmentScaleMode(int v) {
    segmentScaleMode_ = v;
    changed();
}

// With no segments only -1 is accepted. The index merely selects what later setters reach, so
// changed() is not called.
void FpButton::setSegmentIndex(int v) {
    if (v < -1 || v >= segmentCount())
        throw RuntimeError(err::InvalidPropertyValue, "Invalid property value");
    segmentIndex_ = v;
}

// changed() runs once per call however many segments were set, and also when there are none.
template <class Fn>
void FpButton::forAddressedSegments(Fn fn) {
    if (segmentIndex_ < 0) {
        for (SegmentPoint& s : segments_) fn(s);
    } else {
        fn(segments_[static_cast<std::size_t>(segmentIndex_)]);
    }
    changed();
}

void FpButton::setSegmentRoundHeight(int v) {
    forAddressedSegments([v](SegmentPoint& s) { s.roundHeight = v; });
}

void FpButton::setSegmentRoundWidth(int v) {
    forAddressedSegments([v](SegmentPoint& s) { s.roundWidth = v; });
}

void FpButton::setSegmentStartX(int v) {
    forAddressedSegments([v](SegmentPoint& s) { s.x = v; });
}

void FpButton::setSegmentStartY(int v) {
    forAddressedSegments([v](SegmentPoint& s) { s.y = v; });
}

// ---- Button look ------------------------------------------------------------

frmOptions::frmOptions(ui::FormHost& host) : ui::Form(host, std::string(OptionsFormName)) {
    fraButtonStyle.setCaption("Button Style");
    fraButtonStyle.setVisible(false);
    for (FpButton* b : {&fpButton, &fpButton2}) {
        b->setContainer(&fraButtonStyle);
        b->setPicture(std::string(ButtonPicture));
        b->setPictureMouseOver(std::string(ButtonPictureMouseOver));
    }
}

frmOptions& OptionsForm(ui::FormHost& host) {
    // Registered here rather than by each program: the holder belongs to the
    // button look, and every form that is styled reaches it through its host.
    if (!host.isLoaded(OptionsFormName))
        host.registerForm(std::string(OptionsFormName),
                          [](ui::FormHost& h) { return std::make_unique<frmOptions>(h); });
    return host.form<frmOptions>(OptionsFormName);
}

void ShapeButton(FpButton& button) {
    button.setPictureStyle(1);
    button.setBorderWidth(1);
    button.setBackColor(0xECA8BE);
    button.setBorderColor(0xD9537E);
    button.setThreeDWidth(0);
    // Must come before the loop below: setSegmentIndex rejects 0 to 7 until eight segments exist.
    button.setSegmentCount(static_cast<int>(OutlinePoints.size()));
    button.setSegmentShape(0);
    button.setSegmentScaleMode(0);
    button.setSegmentRoundHeight(100);
    button.setSegmentRoundWidth(100);
    // On a button shaped before, the index is still 7 from the last loop, so the two calls above
    // reached only the last corner. Going back to -1 lets the next two values overwrite every
    // corner, and the result is the same on each run.
    button.setSegmentIndex(-1);
    button.setSegmentRoundHeight(10);
    button.setSegmentRoundWidth(1);
    for (std::size_t i = 0; i < OutlinePoints.size(); ++i) {
        button.setSegmentIndex(static_cast<int>(i));
        button.setSegmentStartX(OutlinePoints[i].first);
        button.setSegmentStartY(OutlinePoints[i].second);
    }
}

void StyleButtons(ui::Form& form) {
    // The count is taken once, as the look was always applied.
    const std::size_t count = form.controls().size();
    for (std::size_t i = 0; i < count; ++i) {
        // Plain command buttons keep the window system's look.
        auto* button = dynamic_cast<FpButton*>(form.controls()[i]);
        if (button == nullptr) continue;
        // Fetched only once a picture button is found, so a form without one does not load the
        // holder.
        const FpButton& sample = OptionsForm(form.host()).fpButton;
        button->setPicture(sample.picture());
        button->setPictureMouseOver(sample.pictureMouseOver());
        ShapeButton(*button);
        button->setDrawFocusRect(1);
    }
}

void prepareSheetPrint(ui::Grid& grid, std::string_view assesseeName, std::string_view yearText) {
    // Each "/n" is a slash and a letter in the header text, not a C++ newline. The tag is read
    // now, so it must be set before this call.
    grid.printHeader = "/n /n Assessee Name : " + std::string(assesseeName) +
                       "/n /n A. Y.  : " + std::string(yearText) + "/n /n" + grid.tag() + "/n";
    grid.printMarginLeft = 200;
    grid.printMarginTop = 200;
    grid.printSmartPrint = true;
}

int sheetTotalRow(const ui::Grid& grid) {
    for (const ui::CellSpan& span : grid.spans())
        if (span.col == 1 && span.cols == 2 && span.rows == 1 && span.row >= 1 &&
            span.row <= grid.maxRows() && grid.text(1, span.row) == "Total")
            return span.row;
    return 0;
}

}  // namespace levora::shell
