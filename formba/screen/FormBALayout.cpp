// Where the return window's controls stand, page by page, in both editions.

#include <string>
#include <utility>
#include <vector>

#include "formba/screen/FormBADesigns.h"
#include "formba/screen/frmFormBA.h"

namespace levora::formba {
namespace {

// Computes where the return window's controls stand and moves them there, one routine per edition,
// both starting from the shared heading, tab control and button column. Within a page a running
// top coordinate passes down through the row placer and the grid placer, and their answer is where
// the next piece begins. Tops count from the control's own container, so they start over inside a
// frame and are shifted back when the next frame on the same page is placed. Frames holding
// statements first get a provisional height and are then cut or grown to the rows they received.
// Each routine ends by hiding controls that belong to the other edition.
constexpr double TabLeft = 120;
constexpr double TabTop = 840;
constexpr double TabWidth = 13815;
// Counts from the top of the tab control and so includes the caption band. A frame filling a page
// takes TabHeight - PageTop - 120, which is 13000 - 420 - 120 = 12460.
constexpr double TabHeight = 13000;
constexpr double PageTop = 420;  // below the tab captions
// 240 less than TabWidth. Frames take another 240 off, so one at left 120 ends at 13455, inside
// the tab control.
constexpr double PageWidth = 13575;
// Pitch from one row's top to the next, not the height of a box: with boxes of 315, 75 stays free
// below each one.
constexpr double RowHeight = 390;
// Pitch of the amount statements and the bank details, which leaves 45 between boxes and lets
// these long lists share one page.
constexpr double TightRow = 360;
constexpr double BoxHeight = 315;
constexpr double StripHeight = 300;
constexpr double Gap = 60;

// One line of fields: a label and the controls beside it, each with its width.
struct FieldRow {
    // An empty caption creates no label, yet the controls still begin at the column right of the
    // label space, so such a row lines up with its neighbours.
    std::string caption;
    // Placed left to right in list order. The pointers are borrowed from the form. An empty list
    // makes a row of text alone, as for the "ADDRESS " heading.
    std::vector<std::pair<ui::Control*, double>> controls;
    // 0 takes the placer's row height. A larger value makes room for a caption that wraps; the
    // boxes beside it keep BoxHeight and stay at the row's top.
    double height = 0;  // the placer's row height
    // -1 leaves the label the colour it was created with.
    long labelColour = -1;
};

}  // namespace

// Creates a label at run time and hands it to fieldLabels, which owns it for as long as the form
// keeps the list. The font is left alone; callers that want the field face set it on the label
// returned. The page is a tab index, or -1 where the container is a frame.
ui::Label& frmFormBA::addLabel(std::string caption, ui::Control* container, int page, double left,
                               double top, double width, double height) {
    // Names run lblField1, lblField2 and so on from the size of the list. They stay unique as long
    // as labels are appended and none is removed.
    auto label =
        std::make_unique<ui::Label>(*this, "lblField" + std::to_string(fieldLabels.size() + 1));
    label->setCaption(std::move(caption));
    label->setContainer(container, page);
    label->move(left, top, width, height);
    fieldLabels.push_back(std::move(label));
    // The list holds pointers, so this reference stays good when a later label makes the vector
    // reallocate.
    return *fieldLabels.back();
}

namespace {

// The header pages' labels and the texts of their fields.
void fieldLabelFont(ui::Control& label) {
    label.setFontName(ui::face::TimesNewRoman);
    label.setFontSize(9.75);
}

// Gives text, masked and combo boxes the labels' face in bold. Other kinds, such as the Yes/No
// check boxes that share these rows, leave at once with their own font.
void fieldTextFont(ui::Control& field) {
    if (field.kind() != ui::ControlKind::TextBox && field.kind() != ui::ControlKind::MaskedBox &&
        field.kind() != ui::ControlKind::ComboBox)
        return;
    fieldLabelFont(field);
    field.setFontBold(true);
}

// Lays rows of fields out top to bottom inside a container; answers the top
// of the next row.
class RowPlacer {
  public:
    // Left and label width fix the column for all rows of this placer: the controls start at left
    // + labelWidth + Gap, so 120 and 2700 put them at 2880. The placer keeps references, so the
    // form and the container must outlive it.
    RowPlacer(frmFormBA& form, ui::Control& container, double left, double labelWidth,
              double rowHeight = RowHeight)
        : form_(form),
          container_(container),
          left_(left),
          labelWidth_(labelWidth),
          rowHeight_(rowHeight) {}

    // Keeps no position between calls: the caller passes the top in and gets the next one back.
    // That lets one placer resume below something else, as the earlier edition's tax statement
    // does after its grid.
    double place(double top, const std::vector<FieldRow>& rows) {
        for (const FieldRow& row : rows) {
            const double height = row.height > 0 ? row.height : rowHeight_;
            if (!row.caption.empty()) {
                // Two lines of the labels' face fit a row of two lines' height.
                ui::Label& label = form_.fieldLabelFor(row.caption, container_, left_, top,
                                                       labelWidth_, height - Gap / 2);
                // The label stops Gap / 2 = 30 short of the next row: 450 high in a row of 480,
                // 360 in one of 390.
                if (row.labelColour != -1) label.setForeColor(row.labelColour);
            }
            double x = left_ + labelWidth_ + Gap;
            for (const auto& [control, width] : row.controls) {
                control->setContainer(&container_);
                // The container is set first because the coordinates are meant relative to it.
                control->move(x, top, width, BoxHeight);
                fieldTextFont(*control);
                // Three name boxes of 1180 with two gaps of 60 take 3660, the width of one address
                // box, so both end at the same right edge of 6540.
                x += width + Gap;
            }
            top += height;
        }
        return top;
    }

  private:
    frmFormBA& form_;
    ui::Control& container_;
    double left_;
    double labelWidth_;
    double rowHeight_;
};

// For controls that stand outside a row. A null container with page -1 means the window itself; a
// frame also goes with -1; the tab control goes with the index of the page.
void place(ui::Control& control, ui::Control* container, int page, double left, double top,
           double width, double height) {
    control.setContainer(container, page);
    control.move(left, top, width, height);
}

}  // namespace

// Row placers get their labels here, so these are owned by the form and outlive the placer, which
// is a local of the layout routine. Page -1 because the container is a frame.
ui::Label& frmFormBA::fieldLabelFor(std::string caption, ui::Control& container, double left,
                                    double top, double width, double height) {
    ui::Label& label = addLabel(std::move(caption), &container, -1, left, top, width, height);
    fieldLabelFont(label);
    return label;
}

// Turns one of the form's own labels into the grey title bar of a frame. It is not added to
// fieldLabels. The bar spans 60 to 360 from the frame's top, and callers start their rows at
// StripHeight + 180 = 480, leaving 120 between.
ui::Label& frmFormBA::strip(ui::Label& label, std::string caption, ui::Control& frame, double left,
                            double width) {
    label.setCaption(std::move(caption));
    label.setContainer(&frame);
    label.move(left, Gap, width, StripHeight);
    label.setBackColor(StripGrey);
    fieldLabelFont(label);
    label.setFontBold(true);
    return label;
}

ui::Label& frmFormBA::captionOver(ui::Grid& grid, ui::Control* container, int page, double left,
                                  double top) {
    // The caption is the design's; the grid's tag stays empty, as the sheet
    // header prints it.
    const GridDesign* design = findGridDesign(app_.edition(), grid.name());
    // A grid without a design in this edition still gets its label, with empty text, so the
    // positions below it do not shift. The width leaves the same margin on the right as on the
    // left.
    ui::Label& label = addLabel(design != nullptr ? design->caption : std::string(), container,
                                page, left, top, PageWidth - 2 * left, StripHeight);
    label.setFontBold(true);
    return label;
}

// Stacks caption, grid and, if given, the box of its total, and answers the top for the next
// block. A block takes the grid's height plus 540 without a total and plus 915 with one: 2300 from
// top 120 answers 3335. The height is the grid's alone. Pass null where the edition shows no
// separate total; nothing is reserved for it.
double frmFormBA::placeGrid(ui::Grid& grid, ui::Control* container, int page, double top,
                            double height, ui::TextBox* total) {
    constexpr double Left = 120;
    captionOver(grid, container, page, Left, top);
    top += StripHeight + Gap;
    place(grid, container, page, Left, top, PageWidth - 2 * Left - 120, height);
    top += height + Gap;
    if (total != nullptr) {
        // Spans 10815 to 13215, which puts the total under the right end of the grid, 120 short of
        // the grid's right edge.
        place(*total, container, page, PageWidth - 2 * Left - 2520, top, 2400, BoxHeight);
        top += BoxHeight + Gap;
    }
    return top + 120;
}

// Must stay valid for both editions, since both call it before placing their pages. The buttons
// appear in the order of the list, so reordering the list reorders the column.
void frmFormBA::layOutCommon(const std::vector<ui::Button*>& buttons, double buttonWidth) {
    place(Label1, nullptr, -1, TabLeft, 60, TabWidth, 300);
    place(Label31, nullptr, -1, TabLeft, 330, TabWidth, 300);
    place(Label34, nullptr, -1, TabLeft, 600, TabWidth, 240);
    // Shares its top with Label31 and covers the left 4200 of that line. The earlier edition hides
    // it again after this call.
    place(lblFillFrom, nullptr, -1, TabLeft, 330, 4200, 300);
    // Ends at 11700, where the assessment year box begins, and sits 30 lower than the box so that
    // the text lines up with the box's content.
    place(Label3_10, nullptr, -1, 11200, 360, 500, 300);
    place(mskAY, nullptr, -1, 11700, 330, 1300, BoxHeight);
    place(SSTab1, nullptr, -1, TabLeft, TabTop, TabWidth, TabHeight);
    double top = TabTop;
    for (ui::Button* b : buttons) {
        // The column begins 120 right of the tab control, at 14055. A step of 540 with buttons of
        // 450 leaves 90 between them; eight buttons put the last one at 840 + 7 * 540 = 4620.
        place(*b, nullptr, -1, TabLeft + TabWidth + 120, top, buttonWidth, 450);
        top += 540;
    }
}

void frmFormBA::layOut() {
    layOutCommon({&cmdFillFromComputation, &btnGenerate, &cmdSave, &cmdValidatitor, &cmdPreview,
                  &btnImport, &cmdPrint, &cmdClose},
                 2850);
    const char* captions[] = {"General Information", "PART-B",
                              "Schedule Details-1",  "Schedule Details-2",
                              "Schedule Details-3",  "Schedule-OPR"};
    // These indexes are the page numbers passed to the placing calls below, so a page inserted in
    // the middle means renumbering those calls too.
    for (int i = 0; i < 6; ++i) SSTab1.setTabCaption(i, captions[i]);

    // General information: the general fields left, the filing status right.
    place(Frame_0, &SSTab1, 0, 120, PageTop, PageWidth - 240, TabHeight - PageTop - 120);
    // The two title bars split the page: this one covers 60 to 6660, and the filing status starts
    // at 6840. The placers below use 120 and 6900 to match.
    strip(lblGeneralStrip, " GENERAL", Frame_0, 60, 6600);
    RowPlacer general(*this, Frame_0, 120, 2700);
    // Here txtName is the last of three name boxes and takes the master's LastName, while
    // txtAddress4 is the locality and the city has its own txtTown. The earlier edition uses
    // txtName and txtAddress4 differently, so a caption cannot be copied from one edition to the
    // other unchecked.
    general.place(StripHeight + 180,
                  {{"  PERMANENT ACCOUNT NUMBER", {{&mskPAN, 1800}}, 480},
                   {"Status* ", {{&cboStatus, 2600}}},
                   {" NAME", {{&txtFirstName, 1180}, {&txtMiddleName, 1180}, {&txtName, 1180}}},
                   {"ADDRESS ", {}, 300},
                   {"Flat/Door/Block No", {{&txtAddress1, 3660}}},
                   {"Name Of Premises /Building/Village", {{&txtAddress2, 3660}}, 480},
                   {"Road/Street/Post Office", {{&txtAddress3, 3660}}},
                   {"Area/locality", {{&txtAddress4, 3660}}},
                   {"Town/City/District", {{&txtTown, 3660}}},
                   {"State", {{&cboState, 2600}}},
                   {"Country", {{&cboCountry, 2600}}},
                   {"PIN", {{&mskPin, 1000}}},
                   {" Sex (M/F)", {{&cboSex, 1400}}},
                   {"DOB/ DOI (DD/MM/YYYY)", {{&mskDOB, 1400}}},
                   {"STD-Code Phone No", {{&mskSTDCode, 800}, {&mskPhone, 2000}}},
                   {"Mobile No", {{&mskMobileNo, 2000}}},
                   {"Email Address", {{&txtEmail, 3660}}},
                   {"Ward/Circle/Special Range", {{&txtWard, 3660}}},
                   {"Whether citizen of India?", {{&cboCitizen, 1000}}}});
    strip(lblFilingStrip, "   FILING STATUS", Frame_0, 6840, 6600);
    RowPlacer filing(*this, Frame_0, 6900, 3000);
    // Captions wrap within 3000, so long ones carry their own row height, up to 960 for the
    // special case question. A row that sets just the colour must still pass 0 for the height
    // before it.
    filing.place(
        StripHeight + 180,
        {{"Return Filing Code", {{&cboReturnCode, 3160}}, 0, Blue},
         {" Residential Status*", {{&cboResStatus, 2000}}},
         {" Whether Original or Revised Return? ", {{&cboReturnType, 2000}}, 480},
         {" Is this your first return?", {{&chkFirstReturnYes, 1000}, {&chkFirstReturnNo, 1000}}},
         {"Original Return Ack No", {{&txtReceiptNo, 3160}}},
         {"Original Return File Date", {{&mskOriFillDate, 1400}}},
         {"Valuation Date (DD/MM/YYYY)", {{&mskValuationDate, 1400}}},
         {"Whether this return is being filed by a person in a special case referred to in "
          "Chapter V?",
          {{&ChkCapacityReprYes, 1000}, {&ChkCapacityReprNo, 1000}},
          960},
         {"(a) Name of the person", {{&txtReprName, 3160}}, 0, Blue},
         {"(b) Address of the person", {{&txtReprAddress, 3160}}, 0, Blue},
         {"(c) Permanent Account Number (PAN) of the person", {{&mskReprPAN, 1800}}, 600},
         {"Applicable Section", {{&cboApplicableSec, 1400}}},
         {" Are you assessed to Income Tax ?",
          {{&chkAssessedToITYes, 1000}, {&chkAssessedToITNo, 1000}},
          480}});

    // PART-B: the statements and the verification, top to bottom.
    constexpr double AmountLabel = 9900;
    constexpr double AmountBox = 2700;
    // The height of 3500 is provisional; it is replaced once the rows have been placed and their
    // end is known.
    place(Frame_1, &SSTab1, 1, 120, PageTop, PageWidth - 240, 3500);
    strip(lblWealthStrip, " STATEMENT OF NET WEALTH", Frame_1, 60, PageWidth - 360);
    RowPlacer wealth(*this, Frame_1, 120, AmountLabel, TightRow);
    const double wealthEnd = wealth.place(
        StripHeight + 180,
        {{"Aggregate value of immovable property (as per item no.10 of Schedule IP)",
          {{&txtAggImmovableProperty, AmountBox}}},
         {"Aggregate value of movable property [other than jewellery, etc. referred to in "
          "S.2(ea)(iii)]  (as per item no.4 of Schedule MP)",
          {{&txtAggMovableProperty, AmountBox}},
          500},
         {"Aggregate value of jewellery, etc. (as per item no.12 of Schedule JE)",
          {{&txtAggrValOfJewellery, AmountBox}}},
         {"Includible net wealth of other persons (as per item B of Schedule INW)",
          {{&txtInducibleNetWealth, AmountBox}}},
         {"Aggregate value of interest in assets held in a Firm/AOP as partner/member (as per "
          "item B of Schedule IFW)",
          {{&txtAggValueOfInterest, AmountBox}},
          500},
         {"Net wealth (1+2+3+4+5)", {{&txtNETWEALTHInFigure, AmountBox}}}});
    // The end is 480 + 4 * 360 + 2 * 500 = 2920, so the frame becomes 2980 high. Adding a row
    // moves everything below it on this page, because the later tops are derived from this end.
    Frame_1.setHeight(wealthEnd + 60);

    // wealthEnd counts from the top of Frame_1, so PageTop is added to get back to the page: 420 +
    // 2920 + 180 = 3520. The frame above ends at 3400, which leaves 120 between the two.
    const double taxTop = PageTop + wealthEnd + 180;
    place(Frame_2, &SSTab1, 1, 120, taxTop, PageWidth - 240, 4800);
    strip(lblTaxStrip, " STATEMENT OF TAX", Frame_2, 60, PageWidth - 360);
    RowPlacer tax(*this, Frame_2, 120, AmountLabel, TightRow);
    const double taxEnd = tax.place(
        StripHeight + 180,
        {{"1. Tax payable on net wealth", {{&txtNetZizaraZez, AmountBox}}},
         {"2. Interest payable on late filing of return", {{&txtLateFilingInterest, AmountBox}}},
         {"3. Total tax and interest payable (1+2)", {{&txtTotalTaxAndInterest, AmountBox}}},
         {"4. Tax and interest paid", {{&txtTaxInterestPaid, AmountBox}}},
         {"5. Amount payable ( Enter if 3 is greater than 4, else enter 0)",
          {{&txtAmtPayable, AmountBox}}},
         {"6. Refund (If 4 is greater than 3, else enter 0)", {{&txtRefundAmount, AmountBox}}},
         {"7. Refund, if any, shall be deposited directly into your bank account. Please furnish "
          "following details:",
          {}}});
    // A second placer on the same frame, indented to 600 and with a narrower label column, so the
    // bank details read as belonging to item 7. It continues from taxEnd, and its boxes start at
    // 4660 instead of 10080.
    RowPlacer bank(*this, Frame_2, 600, 4000, TightRow);
    const double bankEnd =
        bank.place(taxEnd, {{"Enter your bank account number", {{&txtBankAccountNo, 3600}}},
                            {"IFSC Code", {{&txtMICRCode, 3600}}},
                            {"Type of Account", {{&cboAccountType, 1800}}},
                            {" Due date of filing Wealth Tax Return", {{&cboAudited, 2200}}}});
    Frame_2.setHeight(bankEnd + 60);

    // Again from frame to page coordinates: 3520 + 4440 + 180 = 8140. The verification frame gets
    // what is left of the page, 13000 - 8140 - 180 = 4680.
    const double verificationTop = taxTop + bankEnd + 180;
    place(Frame_4, &SSTab1, 1, 120, verificationTop, PageWidth - 240,
          TabHeight - verificationTop - 180);
    strip(lblVerificationStrip, " VERIFICATION", Frame_4, 60, PageWidth - 360);
    layOutVerification(Frame_4, StripHeight + 180, true);

    // Schedule Details-1.
    place(Frame1, &SSTab1, 2, 120, PageTop, PageWidth - 240, TabHeight - PageTop - 120);
    // Counts from the top of Frame1, not of the page; the blocks placed straight on the tab
    // control start at PageTop + 60 instead, to clear its captions.
    double top = 120;
    top = placeGrid(sprScheduleBTP, &Frame1, -1, top, 2300, &txtAmtBTPTotal);
    top = placeGrid(sprImmovableProperty, &Frame1, -1, top, 3600, &txtAggregateImmovableProperty);
    placeGrid(sprMovableProperty, &Frame1, -1, top, 2100, &TotalValMovableProp);

    // Schedule Details-2, with the stones frame over the jewellery grid.
    top = PageTop + 60;
    // These grids sit directly on page 3 of the tab control, hence the page number where the grids
    // in a frame pass -1.
    top = placeGrid(sprJewellery, &SSTab1, 3, top, 2900, &txtJewlNetAmtTotal);
    placeGrid(sprInducibleNetWealth, &SSTab1, 3, top, 5100, nullptr);
    // Overlaps the jewellery grid on purpose: that grid covers 840 to 3740 and this frame 1320 to
    // 4920. The stones grid and the OK button are its children, so their positions count from its
    // corner and they move along with it.
    place(frPreciousStone, &SSTab1, 3, 1200, PageTop + 900, 11000, 3600);
    place(sprPreciousStone, &frPreciousStone, -1, 120, 360, 10760, 2600);
    // Right-aligned with the stones grid: 9680 + 1200 equals 120 + 10760, both 10880.
    place(cmdOK, &frPreciousStone, -1, 9680, 3060, 1200, 420);

    // Schedule Details-3.
    place(Frame2, &SSTab1, 4, 120, PageTop, PageWidth - 240, TabHeight - PageTop - 120);
    top = placeGrid(sprAssetInterest, &Frame2, -1, 120, 3600, &txtTotalInterestAmount);
    placeGrid(sprAssetsClaimedExempt, &Frame2, -1, top, 3600, nullptr);

    // Schedule-OPR: the grid, then the movable property at cost.
    top = placeGrid(sprScheduleOPR, &SSTab1, 5, PageTop + 60, 2800, nullptr);
    // This page has no frame, so labels and boxes stand on the tab control and the running top
    // continues from the grid above.
    ui::Label& heading = addLabel("Movable Property", &SSTab1, 5, 240, top, 4000, StripHeight);
    heading.setFontBold(true);
    top += StripHeight + 120;
    const std::pair<const char*, const char*> items[] = {
        {"(I)",
         "Total amount of deposits in Bank accounts (FDRs, Term Deposits and all other types of "
         "Deposits including saving accounts), with Financial Institutions, Non Banking "
         "Financial Companies and Cooperative societies."},
        {"(II)",
         "Amount of investment in Bonds, Debentures/shares and units in companies/Mutual Funds"},
        {"(III)",
         "Amount of investment in NSS, Postal Savings, Insurance Policies and investment in any "
         "Financial Instrument in Post office or Insurance Company."},
        {"(IV)",
         "Total amount of loans/advance given to any person or entity including firm, "
         "Company,Trust etc. and other receivables from debtors."},
        {"(V)", "Any other property including value of Claims/interest etc."}};
    // Paired with the items by position: box i stands beside text i. A new item needs its box at
    // the same place in this list and a higher bound in the loop below.
    ui::TextBox* boxes[] = {&txtMovTotalDeposit, &txtMovAmtBondInvestment, &txtMovAmtPostal,
                            &txtMovAmtFirm, &txtMovAmtOther};
    for (int i = 0; i < 5; ++i) {
        addLabel(items[i].first, &SSTab1, 5, 240, top, 600, StripHeight).setFontBold(true);
        // The text may wrap to a height of 660, which the step of 720 clears by 60. It ends at
        // 9900, short of the amount boxes at 10200.
        addLabel(items[i].second, &SSTab1, 5, 900, top, 9000, 660);
        place(*boxes[i], &SSTab1, 5, 10200, top, AmountBox, BoxHeight);
        // Set by hand because these boxes bypass the row placer, which would otherwise have given
        // them the field font.
        fieldTextFont(*boxes[i]);
        top += 720;
    }
    const std::pair<const char*, ui::TextBox*> results[] = {
        {"Total value at cost of other properties", &txtTotalValOtherProperty},
        {"Total liability in relation to other properties", &txtTotalLiabilityOtherProp},
        {"Net amount of other properties", &txtNetAmtOthProperty}};
    for (const auto& [caption, box] : results) {
        addLabel(caption, &SSTab1, 5, 900, top, 9000, StripHeight).setFontBold(true);
        place(*box, &SSTab1, 5, 10200, top, AmountBox, BoxHeight);
        fieldTextFont(*box);
        // Captions of one line need less room than the items above: 390 + 60 = 450 a row against
        // 720.
        top += RowHeight + 60;
    }

    // The routine above gives these no place, so they would show wherever they were created. A
    // control added for the earlier edition alone belongs in this list.
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &Frame_3, &chkAddrRes, &chkAddrOffice, &chkChangeAddressYes, &chkChangeAddressNo,
             &chkAddrChangeRes, &chkAddrChangeOffice, &txtFax, &txtOldWard, &cboReturnTypeSection,
             &mskVerificationAY, &mskVerificationValuationDate, &sprPrepaidTaxAndInterest,
             &txtTotalPrepaidTax, &txtBalanceTaxAndInterest, &sprDocumentsAttached, &cmdPDFReturn,
             &cmdPopulateFromChallan})
        c->setVisible(false);
}

// Serves both editions. With the PAN it adds a third row for the person verifying; without it, a
// line for assessment year and valuation date appears instead, so both forms come out equally
// tall. The frame must already have its container and height, since the last step compares against
// that height.
void frmFormBA::layOutVerification(ui::Frame& frame, double top, bool withPan) {
    constexpr double Left = 120;
    RowPlacer who(*this, frame, Left, 3600);
    std::vector<FieldRow> rows{
        {"Name of Verified Person", {{&txtVerificationName, 5000}}},
        {"Father Name of Verified Person", {{&txtVerificationFather, 5000}}}};
    if (withPan) rows.push_back({"PAN of Verified Person", {{&mskVerificationPAN, 1800}}});
    top = who.place(top, rows);
    fieldLabelFont(addLabel("I further declare that I am making this return in my capacity as",
                            &frame, -1, Left, top, 6400, 300));
    txtVerificationCapacity.setContainer(&frame);
    // The sentence ends at 120 + 6400 = 6520 and the box follows at 6620 on the same line, so the
    // capacity reads as its continuation.
    txtVerificationCapacity.move(Left + 6500, top, 2600, BoxHeight);
    fieldTextFont(txtVerificationCapacity);
    top += RowHeight;
    fieldLabelFont(
        addLabel("(designation in case of Company/Hindu undivided family) and that I am competent "
                 "to make this return and verify it.",
                 &frame, -1, Left, top, PageWidth - 2 * Left - 360, 300));
    top += RowHeight;
    // Two fields to a line: a label and its box, then the next pair.
    auto pairRow = [&](std::initializer_list<std::pair<const char*, ui::Control*>> fields) {
        // Starts again at the left margin for each line. The second pair begins at 4920 and its
        // box at 6680.
        double x = Left;
        for (const auto& [caption, control] : fields) {
            fieldLabelFont(addLabel(caption, &frame, -1, x, top, 1700, 300));
            control->setContainer(&frame);
            // 1700 for the caption and 60 for the gap. Dates and years fit 1400; the place is free
            // text and gets 2600, which is harmless as the last field of its line.
            control->move(x + 1760, top, control == &txtVerificationPlace ? 2600 : 1400, BoxHeight);
            fieldTextFont(*control);
            x += 4800;
        }
        top += RowHeight;
    };
    // Placed before the shared date and place line, so it shows above them.
    if (!withPan)
        pairRow({{"Assessment Year", &mskVerificationAY},
                 {"Valuation Date", &mskVerificationValuationDate}});
    pairRow({{"Date  :", &mskVerificationDate}, {"Place :", &txtVerificationPlace}});
    const std::pair<const char*, double> notes[] = {
        {"*  Before signing the verification, the signatory should satisfy himself that this "
         "return is correct and complete in every resoect. Any person making a false statement in "
         "this return shall be liable to prosecution under section 35D of the Wealth-tax Act, "
         "1957, and on conviction be punishable :-",
         700},
        {"(i)  In a  case where the tax sought to be evaded exceeds one lakh rupees, with rigorous "
         "imprisonment for a term which shall not be less than six months but which may extend to "
         "save years and with fine;",
         480},
        {"(ii) In any other case, with rigorous imprisonment for a term which shall not be less "
         "than three months but which may extend to three years and with fine.",
         480}};
    // Each note brings the height its wrapped text needs at a width of 12975, since nothing here
    // measures text; a longer wording needs a larger number.
    for (const auto& [text, height] : notes) {
        fieldLabelFont(addLabel(text, &frame, -1, Left, top, PageWidth - 2 * Left - 360, height));
        top += height + 40;
    }
    // Grows the frame if the text needs more but never shrinks it. In the current edition the
    // notes end at 4600, so 4660 is needed and the 4680 given by the caller stays.
    frame.setHeight(std::max(frame.height(), top + 60));
}

// Same building blocks as layOut, with four pages instead of six and the schedule grids placed
// straight on the tab control, without Frame1 and Frame2.
void frmFormBA::layOutLegacy() {
    // The blank return form's button carries the longest caption.
    layOutCommon(
        {&cmdSave, &cmdPreview, &cmdPrint, &cmdPDFReturn, &cmdPopulateFromChallan, &cmdClose},
        4200);
    // Set before the captions so that the indexes 0 to 3 are exactly the pages there are.
    SSTab1.setTabs(4);
    const char* captions[] = {"General Information", "PART-B", "Schedule Details-1",
                              "Schedule Details-2"};
    for (int i = 0; i < 4; ++i) SSTab1.setTabCaption(i, captions[i]);

    place(Frame_0, &SSTab1, 0, 120, PageTop, PageWidth - 240, TabHeight - PageTop - 120);
    strip(lblGeneralStrip, " GENERAL", Frame_0, 60, 6600);
    RowPlacer general(*this, Frame_0, 120, 2700);
    // Here txtName takes the whole name and the full width, and txtAddress4 holds the city, as the
    // header fill writes it; there is no separate locality or town box.
    general.place(StripHeight + 180,
                  {{"  PERMANENT ACCOUNT NUMBER", {{&mskPAN, 1800}}, 480},
                   {"Status* ", {{&cboStatus, 2600}}},
                   {" NAME", {{&txtName, 3660}}},
                   {"ADDRESS ", {}, 300},
                   {"Flat/Door/Block No", {{&txtAddress1, 3660}}},
                   {"Name Of Premises /Building/Village", {{&txtAddress2, 3660}}, 480},
                   {"Road/Street/Post Office", {{&txtAddress3, 3660}}},
                   {"Town/City/District", {{&txtAddress4, 3660}}},
                   {"State", {{&cboState, 2600}}},
                   {"PIN", {{&mskPin, 1000}}},
                   {"Phone No", {{&mskPhone, 2000}}},
                   {"Fax No", {{&txtFax, 2000}}},
                   {" Sex (M/F)", {{&cboSex, 1400}}},
                   {"DOB/ DOI (DD/MM/YYYY)", {{&mskDOB, 1400}}},
                   {"Ward/Circle/Special Range", {{&txtWard, 3660}}},
                   {"Old Ward/Circle/Special Range, if changed", {{&txtOldWard, 3660}}, 480}});
    strip(lblFilingStrip, "   FILING STATUS", Frame_0, 6840, 6600);
    RowPlacer filing(*this, Frame_0, 6900, 3000);
    filing.place(
        StripHeight + 180,
        {{"Address for communication", {{&chkAddrRes, 1500}, {&chkAddrOffice, 1500}}},
         {"Is there any change in address?",
          {{&chkChangeAddressYes, 1000}, {&chkChangeAddressNo, 1000}}},
         {"If yes, the address changed", {{&chkAddrChangeRes, 1500}, {&chkAddrChangeOffice, 1500}}},
         {" Whether Original or Revised Return? ", {{&cboReturnType, 2000}}, 480},
         {"Section under which the return is filed", {{&cboReturnTypeSection, 1000}}, 480},
         {" Residential Status*", {{&cboResStatus, 2000}}},
         {" Is this your first return?", {{&chkFirstReturnYes, 1000}, {&chkFirstReturnNo, 1000}}},
         {"Original Return Ack No", {{&txtReceiptNo, 3160}}},
         {"Original Return File Date", {{&mskOriFillDate, 1400}}},
         {"Valuation Date (DD/MM/YYYY)", {{&mskValuationDate, 1400}}},
         {" Are you assessed to Income Tax ?",
          {{&chkAssessedToITYes, 1000}, {&chkAssessedToITNo, 1000}},
          480}});

    constexpr double AmountLabel = 9900;
    constexpr double AmountBox = 2700;
    place(Frame_1, &SSTab1, 1, 120, PageTop, PageWidth - 240, 3000);
    strip(lblWealthStrip, " STATEMENT OF NET WEALTH", Frame_1, 60, PageWidth - 360);
    RowPlacer wealth(*this, Frame_1, 120, AmountLabel, TightRow);
    // No jewellery row, as this edition has no such schedule. Five rows end at 480 + 5 * 360 =
    // 2280.
    const double wealthEnd = wealth.place(
        StripHeight + 180,
        {{"Aggregate value of immovable property (as per Schedule IP)",
          {{&txtAggImmovableProperty, AmountBox}}},
         {"Aggregate value of movable property (as per Schedule MP)",
          {{&txtAggMovableProperty, AmountBox}}},
         {"Includible net wealth of other persons (as per Schedule INW)",
          {{&txtInducibleNetWealth, AmountBox}}},
         {"Aggregate value of interest in assets held in a Firm/AOP (as per Schedule IFA)",
          {{&txtAggValueOfInterest, AmountBox}}},
         {"Net wealth (rounded off to the nearest hundred)",
          {{&txtNETWEALTHInFigure, AmountBox}}}});
    Frame_1.setHeight(wealthEnd + 60);

    const double taxTop = PageTop + wealthEnd + 180;
    place(Frame_2, &SSTab1, 1, 120, taxTop, PageWidth - 240, 5000);
    strip(lblTaxStrip, " STATEMENT OF TAX", Frame_2, 60, PageWidth - 360);
    RowPlacer tax(*this, Frame_2, 120, AmountLabel, TightRow);
    double top = tax.place(
        StripHeight + 180,
        {{"Tax payable on net wealth", {{&txtNetZizaraZez, AmountBox}}},
         {"Interest payable on late filing of return", {{&txtLateFilingInterest, AmountBox}}},
         {"Total tax and interest payable", {{&txtTotalTaxAndInterest, AmountBox}}}});
    // The prepaid tax grid stands in the middle of the statement, between the total due and the
    // balance. From 1500 the block with its total box answers 4015.
    top = placeGrid(sprPrepaidTaxAndInterest, &Frame_2, -1, top - 60, 1600, &txtTotalPrepaidTax);
    // Reuses the placer from above the grid, so these two amounts fall in the same column as the
    // first three. Going back 60 halves the 120 that placeGrid leaves below a block.
    top = tax.place(top - 60,
                    {{"Balance tax and interest payable", {{&txtBalanceTaxAndInterest, AmountBox}}},
                     {"Refund due", {{&txtRefundAmount, AmountBox}}}});
    Frame_2.setHeight(top + 60);

    // 2880 + 4675 + 180 = 7735, with top still counted inside Frame_2. This must be computed
    // before top is reused for the schedule pages below.
    const double verificationTop = taxTop + top + 180;
    place(Frame_3, &SSTab1, 1, 120, verificationTop, PageWidth - 240,
          TabHeight - verificationTop - 180);
    strip(lblVerificationStrip, " VERIFICATION", Frame_3, 60, PageWidth - 360);
    // Without the PAN row but with the year and valuation date boxes, which are hidden in the
    // current edition.
    layOutVerification(Frame_3, StripHeight + 180, false);

    top = PageTop + 60;
    // No total boxes on this page: the current edition's boxes for the immovable and movable
    // totals are hidden here.
    top = placeGrid(sprImmovableProperty, &SSTab1, 2, top, 3000, nullptr);
    top = placeGrid(sprMovableProperty, &SSTab1, 2, top, 2700, nullptr);
    // The tallest page of this edition: the grid ends at 7260 + 360 + 4900 = 12520, against a tab
    // height of 13000. Raising a grid's height above it by more than 480 would push this one past
    // the bottom.
    placeGrid(sprInducibleNetWealth, &SSTab1, 2, top, 4900, nullptr);

    top = PageTop + 60;
    // The running top starts over for the new page.
    top = placeGrid(sprAssetInterest, &SSTab1, 3, top, 3300, &txtTotalInterestAmount);
    top = placeGrid(sprAssetsClaimedExempt, &SSTab1, 3, top, 3000, nullptr);
    placeGrid(sprDocumentsAttached, &SSTab1, 3, top, 2600, nullptr);

    // The earlier edition's screen has no label of where its data came from:
    // it fills itself afresh every time it opens.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&lblFillFrom,
                                                              &cmdFillFromComputation,
                                                              &btnGenerate,
                                                              &cmdValidatitor,
                                                              &btnImport,
                                                              &Frame_4,
                                                              &Frame1,
                                                              &Frame2,
                                                              &txtFirstName,
                                                              &txtMiddleName,
                                                              &txtTown,
                                                              &cboCountry,
                                                              &mskSTDCode,
                                                              &mskMobileNo,
                                                              &txtEmail,
                                                              &cboCitizen,
                                                              &cboReturnCode,
                                                              &ChkCapacityReprYes,
                                                              &ChkCapacityReprNo,
                                                              &txtReprName,
                                                              &txtReprAddress,
                                                              &mskReprPAN,
                                                              &cboApplicableSec,
                                                              &txtAggrValOfJewellery,
                                                              &txtTaxInterestPaid,
                                                              &txtAmtPayable,
                                                              &txtBankAccountNo,
                                                              &txtMICRCode,
                                                              &cboAccountType,
                                                              &cboAudited,
                                                              &mskVerificationPAN,
                                                              &sprScheduleBTP,
                                                              &txtAmtBTPTotal,
                                                              &txtAggregateImmovableProperty,
                                                              &TotalValMovableProp,
                                                              &sprJewellery,
                                                              &txtJewlNetAmtTotal,
                                                              &sprPreciousStone,
                                                              &cmdOK,
                                                              &sprScheduleOPR,
                                                              &txtMovTotalDeposit,
                                                              &txtMovAmtBondInvestment,
                                                              &txtMovAmtPostal,
                                                              &txtMovAmtFirm,
                                                              &txtMovAmtOther,
                                                              &txtTotalValOtherProperty,
                                                              &txtTotalLiabilityOtherProp,
                                                              &txtNetAmtOthProperty})
        c->setVisible(false);
}

}  // namespace levora::formba
