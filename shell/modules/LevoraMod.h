#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace levora::ui {
class FormHost;
class Grid;
}  // namespace levora::ui

namespace levora::shell {

class Errors;

// The code tables of the electronic return (CountryDialCode, StateCode,
// StateName) sit beside their only user, in formba/documents/ReturnCodes.h;
// the earlier edition's screen checks (ClearFrameBorders, IsValidPanFormat)
// in legacy/ScreenChecks.h.

// ---- Amounts in words (Crore, Lakh, Thousand, Hundred) --------------------

// "Nil" below 1. Each group word keeps a blank on both sides, so 100 reads
// "One Hundred " with a trailing blank, as the printed forms expect.
std::string AmtToWords(std::int32_t amount);

// Words of 0 to 999 ("Zero", "Twenty One", "Two Hundred Fourteen"), enough
// for every place of a 32-bit amount; anything else fails with the overflow
// error (6).
std::string AmtPartToWords(int number);

// Nearest multiple of 100; a remainder above the lower hundred of 49.5 or more
// rounds up, for negative amounts too (-150 gives -100, -151 gives -200).
double RoundToHundred(double amount);

// ---- Totals ------------------------------------------------------------------

// A total kept as a box's text: each amount is added to the text and the sum
// written back, so every step rounds as the text does. Summed here, the box
// takes the same figure in one write instead of one per line.
class BoxTotal {
  public:
    void add(double amount);
    std::string text() const;
    // The total as the box's text reads.
    double amount() const { return shown_; }
    // Writes the total as the running sum ends: the box shows "0" first, so
    // what follows the box's changes sees the total arrive as before.
    void writeTo(ui::TextBox& box) const;

  private:
    // The last sum, whose text the box shows, and that text read back, which
    // the next sum starts from; the text itself is written only when asked.
    double sum_ = 0;
    double shown_ = 0;
};

// ---- Window routines -------------------------------------------------------

// (Re)opens the report preview window "frmRepPreview" for the report that the
// caller has just prepared (ReportKind and its report object): a preview
// still loaded is unloaded first, because the window binds its report only
// while it loads. Failures are logged and shown as "LevoraMod - PreviewForm".
void PreviewForm(ui::FormHost& forms, const Errors& errors);

// Picture names of the common button look, resolved by the front end.
inline constexpr std::string_view ButtonPicture = "ButtonStyle.Normal";
inline constexpr std::string_view ButtonPictureMouseOver = "ButtonStyle.MouseOver";

// One corner of a picture button's outline, on a square from 0 to 100.
struct SegmentPoint {
    int x = 0;
    int y = 0;
    int roundHeight = 0;
    int roundWidth = 0;
    bool operator==(const SegmentPoint&) const = default;
};

// The suite's picture button: a Button with the shape and colour settings the
// common look gives it. Colours are 0xBBGGRR. The outline is held as segments
// addressed through SegmentIndex (-1 addresses all of them), as the control
// that the system used does.
class FpButton : public ui::Button {
  public:
    FpButton(ui::Form& form, std::string name);

    int pictureStyle() const { return pictureStyle_; }
    void setPictureStyle(int v);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int v);
    long borderColor() const { return borderColor_; }
    void setBorderColor(long v);
    int threeDWidth() const { return threeDWidth_; }
    void setThreeDWidth(int v);
    int drawFocusRect() const { return drawFocusRect_; }
    void setDrawFocusRect(int v);

    int segmentCount() const { return static_cast<int>(segments_.size()); }
    // Resizing keeps the points of the segments that remain.
    void setSegmentCount(int v);
    int segmentShape() const { return segmentShape_; }
    void setSegmentShape(int v);
    int segmentScaleMode() const { return segmentScaleMode_; }
    void setSegmentScaleMode(int v);
    int segmentIndex() const { return segmentIndex_; }
    // -1 or a segment's number; anything else fails with 380.
    void setSegmentIndex(int v);
    // These apply to the segment that SegmentIndex addresses (all with -1).
    void setSegmentRoundHeight(int v);
    void setSegmentRoundWidth(int v);
    void setSegmentStartX(int v);
    void setSegmentStartY(int v);
    const std::vector<SegmentPoint>& segments() const { return segments_; }

  private:
    template <class Fn>
    void forAddressedSegments(Fn fn);

    int pictureStyle_ = 0;
    int borderWidth_ = 2;
    long borderColor_ = 0x000000;
    int threeDWidth_ = 2;
    int drawFocusRect_ = 0;
    int segmentShape_ = 0;
    int segmentScaleMode_ = 0;
    int segmentIndex_ = -1;
    std::vector<SegmentPoint> segments_;
};

// The holder of the two button pictures; loaded by the first StyleButtons of
// a run and never shown.
class frmOptions : public ui::Form {
  public:
    explicit frmOptions(ui::FormHost& host);

    ui::Frame fraButtonStyle{*this, "fraButtonStyle"};
    FpButton fpButton{*this, "fpButton"};
    FpButton fpButton2{*this, "fpButton2"};
};

// The loaded frmOptions of a form host, loading it (without showing it) when
// needed. The start form's panel buttons take their two pictures from it.
frmOptions& OptionsForm(ui::FormHost& host);

// Gives every button of the form the common pictures; a picture button also
// gets the common shape (ShapeButton) and a focus rectangle. Controls inside
// frames and tab pages are included; other controls are left alone. Calling
// it again sets the same values again.
void StyleButtons(ui::Form& form);

// The common shape and colours, set in the order the look was designed with.
void ShapeButton(FpButton& button);

// A single grid's sheet print settings, the same on every window: a header
// of the assessee, the year text and the grid's tag, margins of 200 and
// smart print.
void prepareSheetPrint(ui::Grid& grid, std::string_view assesseeName, std::string_view yearText);

// The asset form's urban-land grid: its sheet carries a Total row while the
// sheet preview shows it (PreviewGridName names it then).
inline constexpr std::string_view UrbanLandGrid = "sprUrbanLand";

// The line of a grid's sheet Total row (its first two cells joined, "Total" in
// the first), 0 when it has none. Looked up each time, since lines inserted or
// typed while the sheet is shown move the row or follow it.
int sheetTotalRow(const ui::Grid& grid);

}  // namespace levora::shell
