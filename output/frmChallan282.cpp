// The challan window: its layout, its edit rules and its buttons. The
// storage procedures are in ChallanStorage.cpp.
#include "output/frmChallan282.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

#include "output/Challan282.h"
#include "output/ReportOutput.h"
#include "output/frmPrint.h"
#include "platform/basic/Conversions.h"
#include "platform/basic/Dates.h"
#include "platform/basic/Grouping.h"
#include "platform/process/Desktop.h"
#include "shell/modules/RegKeys.h"

namespace levora::output {
namespace {

// Each error report adds the handler's name to this prefix, as in "frmChallan282 - Form_Load".
constexpr std::string_view Context = "frmChallan282 - ";
constexpr int CtrlAlt = ui::shift::Ctrl | ui::shift::Alt;
constexpr int KeyC = 67;
constexpr int KeyT = 84;
constexpr int KeyBackspace = 8;
// These are the first halves of the listed years: the list runs from 2000-2001 to 2014-2015, and
// in the Legacy edition to 2009-2010.
constexpr int FirstListYear = 2000;
constexpr int LastListYear = 2014;
constexpr int LastLegacyListYear = 2009;

std::string todayText(const basic::Clock& clock) {
    const auto day = std::chrono::floor<std::chrono::days>(clock.now());
    return basic::formatDate(basic::Date{day});
}

}  // namespace

// Text that is not a date gives "0", which SetAdvTaxInstallmentNo takes as a sign to leave the
// focus alone. The year plays no part, only the month and day.
std::string AdvTaxInstallmentNo(std::string_view challanDate) {
    const auto date = basic::parseDate(challanDate);
    if (!date) return "0";
    const unsigned month = static_cast<unsigned>(date->month());
    const unsigned day = static_cast<unsigned>(date->day());
    // Month and day as one number: 915 is 15 September.
    const unsigned md = month * 100 + day;
    if (md >= 401 && md <= 915) return "1";
    if (md >= 916 && md <= 1215) return "2";
    if (md >= 316 && md <= 331) return "4";
    // What remains is 16 December to 15 March. It crosses the turn of the year and so is no single
    // range of md: 20 December (1220) and 10 January (110) both end up here.
    return "3";
}

// The rate is a fraction, 0.03 for three per cent. Zero means that the year has no cess rule, and
// callers then leave the cess box as it is. The year must match in full, so "2008-09" gives 0.
double EducationCessRate(std::string_view assessmentYear) {
    for (std::string_view year : {"2005-2006", "2006-2007", "2007-2008"})
        if (assessmentYear == year) return 0.02;
    for (std::string_view year : {"2008-2009", "2009-2010"})
        if (assessmentYear == year) return 0.03;
    return 0;
}

// The installment number matters only for type 100: "100" with 2 gives "Adv. Tax (2)", and with 0
// or less plain "Adv. Tax". An unlisted code gives empty text.
std::string PaymentTypeText(std::string_view typeCode, int installment) {
    if (typeCode == "100")
        return installment > 0 ? "Adv. Tax (" + std::to_string(installment) + ")" : "Adv. Tax";
    if (typeCode == "300") return "SA Tax";
    if (typeCode == "400") return "On Assessment";
    return {};
}

frmChallan282::frmChallan282(shell::App& app)
    : ui::Form(app.forms(), std::string(ChallanFormName)), app_(app) {
    setCaption("Challan 282");
    setBorderStyle(ui::FormBorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(ui::StartUpPosition::CenterScreen);
    move(0, 0, 10875, 8295);
    // Lets the form see keys before the focused control does, which the Ctrl+Alt shortcuts in
    // Form_KeyDown rely on.
    setKeyPreview(true);
    // The controls get their starting values before any handler is attached. In the other order,
    // the margin boxes' "5" would be written over the stored margins, and the defaults would count
    // as edits.
    layOut();
    wireEvents();
}

void frmChallan282::layOut() {
    struct Placement {
        ui::Control* control;
        ui::Control* container;
        double left, top, width, height;
    };
    // A null container places the control directly on the form; otherwise the position is counted
    // from the frame's corner. That is why the rows inside each frame start again at small
    // numbers.
    const Placement layout[] = {
        {&lblChallanList, nullptr, 120, 150, 4800, 255},
        {&cboChallanList, nullptr, 120, 420, 6360, 315},
        // Wide enough for "Preview" in the buttons' Verdana.
        {&cmdNew, nullptr, 6540, 60, 825, 400},
        {&cmdDelete1, nullptr, 7380, 60, 825, 400},
        {&cmdSave, nullptr, 8220, 60, 825, 400},
        {&cmdPreview, nullptr, 9060, 60, 825, 400},
        {&cmdPrint, nullptr, 9900, 60, 825, 400},
        {&lblChallanNo, nullptr, 120, 870, 4560, 255},
        {&fraTaxApplicable, nullptr, 4920, 780, 5700, 2280},
        {&lblTaxApplicable, &fraTaxApplicable, 120, 210, 1900, 255},
        {&lblTickOneTax, &fraTaxApplicable, 2040, 210, 1500, 255},
        {&optHotelTax, &fraTaxApplicable, 120, 480, 5400, 250},
        {&optInterestTax, &fraTaxApplicable, 120, 730, 5400, 250},
        {&optExpenditureTax, &fraTaxApplicable, 120, 980, 5400, 250},
        {&optEstateDuty, &fraTaxApplicable, 120, 1230, 5400, 250},
        {&optGiftTax, &fraTaxApplicable, 120, 1480, 5400, 250},
        {&optZizaraZez, &fraTaxApplicable, 120, 1730, 5400, 250},
        {&optSecTranTax, &fraTaxApplicable, 120, 1980, 5400, 250},
        {&lblPan, nullptr, 120, 1245, 2400, 255},
        {&txtPan, nullptr, 2580, 1200, 1560, 315},
        {&lblAssessmentYear, nullptr, 120, 1605, 2400, 255},
        {&cboAssessmentYear, nullptr, 2580, 1560, 1560, 315},
        {&lblFinancialYear, nullptr, 120, 1965, 2400, 255},
        {&mskFinancialYear, nullptr, 2580, 1920, 1560, 315},
        {&lblChallanDate, nullptr, 120, 2325, 2400, 255},
        {&mskChallanDate, nullptr, 2580, 2280, 1560, 315},
        {&chkPANBarCode, nullptr, 2580, 2670, 2280, 300},
        {&lblName, nullptr, 120, 3195, 2400, 255},
        {&txtName, nullptr, 2580, 3150, 8040, 315},
        {&lblAddress, nullptr, 120, 3555, 4560, 255},
        {&txtAddress1, nullptr, 120, 3810, 10500, 315},
        {&txtAddress2, nullptr, 120, 4155, 10500, 315},
        {&fraTypeOfPayment, nullptr, 120, 4560, 4560, 1620},
        {&lblTypeOfPayment, &fraTypeOfPayment, 120, 210, 1800, 255},
        {&lblTickOnePayment, &fraTypeOfPayment, 1920, 210, 1500, 255},
        {&optAdvTax, &fraTypeOfPayment, 120, 480, 4200, 250},
        {&optSATax, &fraTypeOfPayment, 120, 730, 4200, 250},
        {&optRegularAssmtTax, &fraTypeOfPayment, 120, 980, 4200, 250},
        {&labInstallmentNo, &fraTypeOfPayment, 120, 1290, 1800, 255},
        {&txtInstallmentNo, &fraTypeOfPayment, 1920, 1245, 420, 315},
        {&fraDetailsOfPayment, nullptr, 4800, 4560, 5820, 2370},
        {&lblAmountHead, &fraDetailsOfPayment, 2940, 195, 2760, 255},
        {&lblIncomeTax, &fraDetailsOfPayment, 120, 480, 2400, 255},
        {&txtIncomeTax, &fraDetailsOfPayment, 2940, 450, 2760, 285},
        {&lblSurcharge, &fraDetailsOfPayment, 120, 735, 2400, 255},
        {&txtSurcharge, &fraDetailsOfPayment, 2940, 705, 2760, 285},
        {&lblEducationCess, &fraDetailsOfPayment, 120, 990, 2400, 255},
        {&txtEducationCess, &fraDetailsOfPayment, 2940, 960, 2760, 285},
        {&lblInterest, &fraDetailsOfPayment, 120, 1245, 2400, 255},
        {&txtInterest, &fraDetailsOfPayment, 2940, 1215, 2760, 285},
        {&lblPenalty, &fraDetailsOfPayment, 120, 1500, 2400, 255},
        {&txtPenalty, &fraDetailsOfPayment, 2940, 1470, 2760, 285},
        {&lblOther, &fraDetailsOfPayment, 120, 1755, 2400, 255},
        {&txtOther, &fraDetailsOfPayment, 2940, 1725, 2760, 285},
        {&linTotalRule, &fraDetailsOfPayment, 2940, 2010, 2760, 15},
        {&lblTotal, &fraDetailsOfPayment, 120, 2070, 2400, 255},
        {&txtTotal, &fraDetailsOfPayment, 2940, 2040, 2760, 285},
        {&lblChequeNo, nullptr, 120, 6315, 1260, 255},
        {&txtChequeNo, nullptr, 1440, 6270, 1380, 315},
        {&lblChqDate, nullptr, 2940, 6315, 720, 255},
        {&mskChqDate, nullptr, 3660, 6270, 1020, 315},
        {&lblDrawnOn, nullptr, 120, 6675, 1260, 255},
        {&cboDrawnOn, nullptr, 1440, 6630, 3240, 315},
        {&fraReceivingBank, nullptr, 120, 7050, 7260, 1080},
        {&lblPaymentBank, &fraReceivingBank, 120, 345, 1800, 255},
        {&cboPaymentBank, &fraReceivingBank, 1980, 300, 2640, 315},
        {&lblBSRCode, &fraReceivingBank, 4740, 345, 1020, 255},
        {&txtBSRCode, &fraReceivingBank, 5820, 300, 1320, 315},
        {&lblDateOfPayment, &fraReceivingBank, 120, 705, 1800, 255},
        {&mskDateOfPayment, &fraReceivingBank, 1980, 660, 1320, 315},
        {&lblChallanSrNo, &fraReceivingBank, 3420, 705, 2160, 255},
        {&txtChallanSrNo, &fraReceivingBank, 5820, 660, 900, 315},
        // The boxes sit in the gap of their labels' captions, before "mm";
        // the arrows follow the unit.
        {&lblLeftMargin, nullptr, 7620, 7245, 2940, 255},
        {&txtLeftMargin, nullptr, 8505, 7200, 540, 315},
        {&updLeftMargin, nullptr, 9450, 7200, 255, 315},
        {&lblTopMargin, nullptr, 7620, 7650, 2940, 255},
        {&txtTopMargin, nullptr, 8505, 7605, 540, 315},
        {&updTopMargin, nullptr, 9450, 7605, 255, 315},
    };
    for (const Placement& p : layout) {
        // The container comes first, because the position in the table is meant relative to it.
        if (p.container != nullptr) p.control->setContainer(p.container);
        p.control->move(p.left, p.top, p.width, p.height);
    }

    lblChallanList.setCaption("C&hallans for the Assessee (Select to load)");
    // The challan's id, the last column, finds its row and is not shown.
    cboChallanList.setColumns(
        {{"A.Y.", 1200}, {"Date", 1260}, {"Type", 1560}, {"TaxPaid", 1500}, {"", 0}});
    cboChallanList.setToolTipText("Select Challan (Press Del key to delete selected Challan)");
    cmdNew.setCaption("&New");
    cmdDelete1.setCaption("&Delete");
    cmdSave.setCaption("&Save");
    cmdPreview.setCaption("Pre&view");
    cmdPrint.setCaption("&Print");
    for (ui::Button* b : {&cmdNew, &cmdDelete1, &cmdSave, &cmdPreview, &cmdPrint})
        b->setFontName(ui::face::Verdana);
    lblChallanNo.setCaption("CHALLAN NO.         ITNS        282");
    lblChallanNo.setFontBold(true);
    lblTaxApplicable.setCaption("Tax Applicable");
    lblTaxApplicable.setFontBold(true);
    lblTickOneTax.setCaption("(Tick One)*");
    optHotelTax.setCaption("(0023)  HOTEL RECEIPTS TAX");
    optInterestTax.setCaption("(0024)  INTEREST TAX");
    optExpenditureTax.setCaption("(0028)  EXPENDITURE/OTHER TAX");
    optEstateDuty.setCaption("(0031)  ESTATE DUTY");
    optGiftTax.setCaption("(0033)  GIFT TAX");
    optZizaraZez.setCaption("(0032)  WEALTH TAX");
    optSecTranTax.setCaption("(0034) SECURITIES TRANSACTION TAX");
    lblPan.setCaption("Permanent Account No.");
    txtPan.setMaxLength(10);
    lblAssessmentYear.setCaption("Assessment &Year");
    // The edition decides only where the list ends; the loop includes lastYear itself.
    const int lastYear =
        app_.edition() == shell::Edition::Legacy ? LastLegacyListYear : LastListYear;
    for (int y = FirstListYear; y <= lastYear; ++y)
        cboAssessmentYear.addItem(std::to_string(y) + "-" + std::to_string(y + 1));
    cboAssessmentYear.setToolTipText("Select Assement Year");
    lblFinancialYear.setCaption("&Financial Year");
    mskFinancialYear.setMask("####-####");
    lblChallanDate.setCaption("Date : ");
    for (ui::MaskedBox* date : {&mskChallanDate, &mskChqDate, &mskDateOfPayment}) {
        date->setMask("##/##/####");
        date->setPromptChar('_');
    }
    chkPANBarCode.setCaption("Hide PAN Barcode");
    lblName.setCaption("Full Name");
    lblAddress.setCaption("Complete Address with City and State");
    txtAddress1.setMaxLength(150);
    txtAddress2.setMaxLength(150);
    lblTypeOfPayment.setCaption("Type Of Payment ");
    lblTypeOfPayment.setFontBold(true);
    lblTickOnePayment.setCaption("(Tick One)*");
    optAdvTax.setCaption("Advance Tax  (100)");
    optSATax.setCaption("Self Assessment Tax  (300)");
    // No handler is attached yet, so this sets the button alone. Form_Load sets the matching
    // PaymentTypeCode "300", and the installment controls are disabled by hand below, as
    // setPaymentType would do for any type but "100".
    optSATax.setValue(true);
    optRegularAssmtTax.setCaption("Tax on Regular Assessment  (400)");
    labInstallmentNo.setCaption("Insta&llment No.");
    txtInstallmentNo.setMaxLength(1);
    labInstallmentNo.setEnabled(false);
    txtInstallmentNo.setEnabled(false);
    fraDetailsOfPayment.setCaption("DETAILS OF PAYMENT");
    lblAmountHead.setCaption("Amount (In Rs. Only)");
    lblAmountHead.setAlignment(ui::Alignment::Right);
    lblIncomeTax.setCaption("Tax");
    lblSurcharge.setCaption("Surcharge");
    lblEducationCess.setCaption("Education Cess");
    lblInterest.setCaption("Interest");
    lblPenalty.setCaption("Penalty");
    lblOther.setCaption("Other");
    linTotalRule.setBackColor(0x000000);
    lblTotal.setCaption("Total");
    lblTotal.setFontBold(true);
    for (ui::TextBox* box : {&txtIncomeTax, &txtSurcharge, &txtEducationCess, &txtInterest,
                             &txtPenalty, &txtOther, &txtTotal})
        box->setAlignment(ui::Alignment::Right);
    // A challan amount is a 32-bit whole number of rupees: a figure past it, or
    // with paise the challan would drop, is refused as it is typed, never
    // turned into an overflow or another figure.
    for (ui::TextBox* box :
         {&txtIncomeTax, &txtSurcharge, &txtEducationCess, &txtInterest, &txtPenalty, &txtOther})
        box->setAmountEntry(std::numeric_limits<std::int32_t>::max(), 0);
    // The total is worked out by CalcChallanTotal and is not typed, which is also why it gets no
    // amount entry rule above.
    txtTotal.setLocked(true);
    lblChequeNo.setCaption("Che&que No.");
    txtChequeNo.setMaxLength(10);
    lblChqDate.setCaption("Dat&ed");
    lblDrawnOn.setCaption("Dra&wn On");
    fraReceivingBank.setCaption("RECEIVING BANK DETAILS - to be filled after payment");
    fraReceivingBank.setToolTipText(
        "Receiving bank details can also be filled by opening Challan Details Screen");
    lblPaymentBank.setCaption("Bank Branch Name");
    lblBSRCode.setCaption("BSR Code");
    txtBSRCode.setMaxLength(7);
    lblDateOfPayment.setCaption("Date of Payment");
    lblChallanSrNo.setCaption("Challan Serial No");
    txtChallanSrNo.setMaxLength(5);
    lblLeftMargin.setCaption("&Left Margin               mm");
    lblTopMargin.setCaption("&Top Margin              mm");
    for (ui::TextBox* margin : {&txtLeftMargin, &txtTopMargin}) {
        margin->setMaxLength(4);
        margin->setAlignment(ui::Alignment::Right);
        margin->setText("5");
        // The box lies over its label's caption, so it must be in front to be seen.
        margin->bringToFront();
    }
    updLeftMargin.setBuddy(&txtLeftMargin);
    updTopMargin.setBuddy(&txtTopMargin);
    // The arrows start at the same figure as the boxes, so that the two agree before the first
    // click.
    for (ui::UpDown* arrows : {&updLeftMargin, &updTopMargin}) {
        arrows->setRange(0, 99);
        arrows->setValue(5);
    }
}

void frmChallan282::wireEvents() {
    cmdNew.onClick = [this] { cmdNew_Click(); };
    cmdDelete1.onClick = [this] { cmdDelete1_Click(); };
    cmdSave.onClick = [this] { cmdSave_Click(); };
    cmdPreview.onClick = [this] { cmdPreview_Click(); };
    cmdPrint.onClick = [this] { cmdPrint_Click(); };
    cboChallanList.onClick = [this] { cboChallanList_SelectionChange(); };
    cboChallanList.onKeyPress = [this](int& keyAscii) {
        // Enter opens the drop-down and closes it again; no key deletes.
        if (keyAscii == ui::key::Return) {
            // Return toggles the list. The key is then set to 0 so that the combo box does not act
            // on it as well.
            cboChallanList.setDroppedDown(!cboChallanList.droppedDown());
            keyAscii = 0;
        }
    };

    struct TaxOption {
        ui::OptionButton* option;
        int code;
    };
    for (const TaxOption& t :
         {TaxOption{&optHotelTax, taxcode::HotelTax},
          TaxOption{&optInterestTax, taxcode::InterestTax},
          TaxOption{&optExpenditureTax, taxcode::ExpenditureTax},
          TaxOption{&optEstateDuty, taxcode::EstateDuty}, TaxOption{&optGiftTax, taxcode::GiftTax},
          TaxOption{&optZizaraZez, taxcode::ZizaraZez},
          TaxOption{&optSecTranTax, taxcode::SecTranTax}}) {
        // The code is copied into the handler, because t refers to a temporary list that is gone
        // once the loop ends.
        t.option->onClick = [this, code = t.code] {
            edited();
            TaxApplicableCode = code;
        };
    }
    optAdvTax.onClick = [this] {
        edited();
        // The type must be set before the installment number: setPaymentType enables the box to
        // which SetAdvTaxInstallmentNo then moves the focus.
        setPaymentType("100");
        SetAdvTaxInstallmentNo();
    };
    optSATax.onClick = [this] {
        edited();
        setPaymentType("300");
    };
    optRegularAssmtTax.onClick = [this] {
        edited();
        setPaymentType("400");
    };

    struct AmountBox {
        ui::TextBox* box;
        std::int32_t* member;
        bool cessRule;
        const char* context;
    };
    // Ties each amount box to the member that holds its value. The flag is true for tax and
    // surcharge only, the two amounts from which the cess is worked out. The cess box itself must
    // keep it false, or setting the cess would start the rule again.
    for (const AmountBox& a :
         {AmountBox{&txtIncomeTax, &lnChallanIT, true, "txtIncomeTax_Change"},
          AmountBox{&txtSurcharge, &lnChallanSC, true, "txtSurcharge_Change"},
          AmountBox{&txtEducationCess, &lnEducationCess, false, "txtEducationCess_Change"},
          AmountBox{&txtInterest, &lnChallanInterest, false, "txtInterest_Change"},
          AmountBox{&txtPenalty, &lnChallanPenalty, false, "txtPenalty_Change"},
          AmountBox{&txtOther, &lnChallanOther, false, "txtOther_Change"}}) {
        // The row is captured by value. Its pointers lead to members of the form, so they stay
        // good after this list is gone.
        a.box->onChange = [this, a] { amountChanged(*a.box, *a.member, a.cessRule, a.context); };
        // Each box can be within its own limit while the sum is not, so the whole total is checked
        // against the text being entered.
        a.box->amountCheck = [this, a](const std::string& text) {
            return totalRefusal(*a.box, text, a.cessRule);
        };
        a.box->onKeyPress = [](int& keyAscii) {
            // Backspace arrives as a character too and has to be let through, or typing mistakes
            // could not be removed.
            const bool allowed = (keyAscii >= '0' && keyAscii <= '9') || keyAscii == '-' ||
                                 keyAscii == '.' || keyAscii == KeyBackspace;
            if (!allowed) keyAscii = 0;
        };
    }

    cboAssessmentYear.onClick = [this] {
        // While setYearText is putting in a year, the handler is held back, so that it cannot work
        // out the financial year and the cess anew.
        if (!settingYear_) cboAssessmentYear_Click();
    };
    cboAssessmentYear.onChange = [this] { edited(); };
    mskChallanDate.onChange = [this] {
        edited();
        // Only an advance tax payment has an installment that follows from the date; for other
        // types the box stays empty.
        if (PaymentTypeCode == "100") SetAdvTaxInstallmentNo();
    };
    for (ui::MaskedBox* box : {&mskChqDate}) box->onChange = [this] { edited(); };
    for (ui::TextBox* box : {&txtChequeNo, &txtInstallmentNo, &txtTotal})
        box->onChange = [this] { edited(); };
    cboDrawnOn.onChange = [this] { edited(); };
    // The receiving bank's details are part of the challan: losing them on
    // closing must be asked about too.
    cboPaymentBank.onChange = [this] {
        edited();
        cboPaymentBank_Click();
    };
    cboPaymentBank.onClick = [this] { cboPaymentBank_Click(); };
    for (ui::TextBox* box : {&txtBSRCode, &txtChallanSrNo}) box->onChange = [this] { edited(); };
    mskDateOfPayment.onChange = [this] { edited(); };
    cboDrawnOn.onGotFocus = [this] {
        // The bank list is loaded when the box is first entered, not when the window opens. The
        // flag is set after the load, so a load that throws is tried again at the next visit.
        if (!BankListLoaded) {
            LoadBankCombo();
            BankListLoaded = true;
        }
        ui::selectWholeText(cboDrawnOn);
    };

    // Entering one of these boxes selects its text, so that typing replaces it. The pointer is
    // captured by value, since the list is temporary.
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &txtPan, &txtName, &txtAddress1, &txtAddress2, &txtIncomeTax, &txtSurcharge,
             &txtEducationCess, &txtInterest, &txtPenalty, &txtOther, &txtTotal, &txtInstallmentNo,
             &txtChequeNo, &mskChqDate})
        c->onGotFocus = [c] { ui::selectWholeText(*c); };

    chkPANBarCode.onClick = [this] {
        writeSetting(ChallanPanBarCodeValue, std::to_string(chkPANBarCode.value()));
    };
    // The margins are stored at every change, and cmdPreview_Click reads them from the registry,
    // not from the boxes. Without these two handlers a newly typed margin would not reach the
    // preview.
    txtTopMargin.onChange = [this] { writeSetting(ChallanTopMarginValue, txtTopMargin.text()); };
    txtLeftMargin.onChange = [this] { writeSetting(ChallanLeftMarginValue, txtLeftMargin.text()); };
}

std::string frmChallan282::readSetting(std::string_view value) const {
    return shell::ReadRegValue(app_.registry(), registry::Hive::CurrentUser, shell::LevoraFormsKey,
                               value);
}

void frmChallan282::writeSetting(std::string_view value, const std::string& text) const {
    shell::WriteRegString(app_.registry(), registry::Hive::CurrentUser, shell::LevoraFormsKey,
                          value, text);
}

// Puts a year in the box without the work of cboAssessmentYear_Click. Only that handler is held
// back: a caller that wants the financial year and the cess to follow must call it, as Form_Load
// does. The box's onChange does not look at the flag.
void frmChallan282::setYearText(const std::string& year) {
    settingYear_ = true;
    cboAssessmentYear.setText(year);
    settingYear_ = false;
}

// Filling the controls runs the same handlers as typing does, so the order matters: first the
// cleared boxes, master data, year and margins, then the amounts set to zero and blnChallanChanged
// cleared, and last the list of challans.
void frmChallan282::Form_Load() {
    try {
        ClearChallan();
        chkPANBarCode.setValue(basic::toInt32(basic::val(readSetting(ChallanPanBarCodeValue))));
        ChallanNoText = "ITNS282";
        PaymentTypeCode = "300";
        mskChallanDate.setText(todayText(app_.clock()));
        LoadMasterData();
        // CurrentAY.text() means a different year in each edition. In Legacy it is the financial
        // year and goes straight into that box; otherwise it is the assessment year, and
        // cboAssessmentYear_Click derives the financial year from it.
        if (app_.edition() == shell::Edition::Legacy) {
            // The earlier edition's year is the financial year; its A.Y. follows.
            setYearText(app_.run.CurrentAY.assessmentYear());
            mskFinancialYear.setText(app_.run.CurrentAY.text());
        } else {
            setYearText(app_.run.CurrentAY.text());
            // Called by hand, because setYearText has just kept the box from doing it.
            cboAssessmentYear_Click();
        }
        txtTopMargin.setText(readSetting(ChallanTopMarginValue));
        txtLeftMargin.setText(readSetting(ChallanLeftMarginValue));
        lnChallanIT = lnChallanSC = lnEducationCess = lnChallanInterest = 0;
        lnChallanPenalty = lnChallanOther = lnChallanTotal = 0;
        // Cleared only now, since the values set above went through handlers that count as edits.
        // Earlier, an untouched window would ask to be saved on closing.
        blnChallanChanged = false;
        // -1 is the list's index for no selection, against which cboChallanList_SelectionChange
        // compares the next choice.
        intPrevSelIndex = -1;
        LoadAllChallansForAssessee();
    } catch (const RuntimeError& e) {
        app_.reportError(std::string(Context) + "Form_Load", e);
    }
}

void frmChallan282::Form_Activate() {
    move(0, 0, width(), height());
    shell::StyleButtons(*this);
}

// Asks about unsaved edits before the window closes. "No" lets it close and drops the edits;
// Cancel, or a save that fails, keeps it open.
void frmChallan282::Form_QueryUnload(int& cancel, int /*unloadMode*/) {
    if (!blnChallanChanged) return;
    // Lowered before the question and the save, because cmdSave_Click moves the list's selection,
    // and the selection handler would otherwise ask the same question again.
    blnChallanChanged = false;
    show();
    const ui::MsgResult answer = app_.dialogs().msgBox(
        "Save Changes made to New / Edited challan ?", ui::MsgButtons::YesNoCancel,
        ui::MsgIcon::Question, "Levora Forms - Challan 282");
    // What could not be saved stays on screen.
    if (answer == ui::MsgResult::Cancel || (answer == ui::MsgResult::Yes && !cmdSave_Click())) {
        blnChallanChanged = true;
        cancel = 1;
    }
}

void frmChallan282::Form_KeyDown(int& keyCode, int shift) {
    // The test is for equality, so Ctrl+Alt with Shift held as well does nothing.
    if (shift != CtrlAlt) return;
    if (keyCode == KeyC) startCalculator(false);
    if (keyCode == KeyT) startCalculator(true);
}

// Starts either the calculator in the folder named in the registry or the system's own.
// raiseIfFailed turns a failed start into an error, which is reported here, so a missing program
// does not disturb the challan.
void frmChallan282::startCalculator(bool levoraCalc) {
    try {
        auto& launcher = app_.launcher();
        if (levoraCalc) {
            const std::string folder = shell::ReadRegValue(
                app_.registry(), registry::Hive::CurrentUser, shell::SharedKey, "LVCalc Path");
            launcher.start({folder + "/Levora Calc.exe", {}, process::WindowState::Normal})
                .raiseIfFailed();
            return;
        }
        const auto calculator = process::systemCalculator();
        // If no system calculator is found, the bare file name is tried instead.
        launcher
            .start({calculator ? *calculator : std::filesystem::path("CALC.EXE"),
                    {},
                    process::WindowState::Minimized})
            .raiseIfFailed();
    } catch (const RuntimeError& e) {
        app_.reportError(std::string(Context) + "Form_KeyDown", e);
    }
}

// Keeps the type code and the installment controls in step: they are enabled for "100" only.
// Changing to another type also empties the number, so that none is left over from an advance
// payment.
void frmChallan282::setPaymentType(std::string code) {
    PaymentTypeCode = std::move(code);
    const bool advance = PaymentTypeCode == "100";
    labInstallmentNo.setEnabled(advance);
    txtInstallmentNo.setEnabled(advance);
    if (!advance) txtInstallmentNo.setText("");
}

void frmChallan282::SetAdvTaxInstallmentNo() {
    const std::string number = AdvTaxInstallmentNo(mskChallanDate.text());
    txtInstallmentNo.setText(number);
    // "0" is shown in the box, but the focus stays where the user is, for instance in a date that
    // is still being typed.
    if (number == "0") return;
    try {
        txtInstallmentNo.setFocus();
    } catch (const RuntimeError& e) {
        // The window is not shown yet: the focus stays where it is.
        if (e.number() != err::InvalidProcedureCall)
            app_.reportError(std::string(Context) + "SetAdvTaxInstallmentNo", e);
    }
}

// Carries a box's text into its member and then brings the cess and the total up to date. If the
// text does not convert, the error is reported, the member keeps its former value and the total is
// not worked out again.
void frmChallan282::amountChanged(ui::TextBox& box, std::int32_t& member, bool cessRule,
                                  std::string_view context) {
    try {
        member = basic::toInt32(basic::val(box.text()));
        // The rule comes before the total, because it writes to the cess box, whose own change
        // handler updates lnEducationCess. With tax 10,000 and surcharge 1,000 in 2008-2009 the
        // cess is 11,000 * 0.03 = 330, and the total then comes to 11,330.
        if (cessRule) applyCessRule();
        CalcChallanTotal();
    } catch (const RuntimeError& e) {
        app_.reportError(std::string(Context) + std::string(context), e);
    }
}

void frmChallan282::applyCessRule() {
    const double rate = EducationCessRate(cboAssessmentYear.text());
    // In a year without a rule the cess is left as typed, not set to zero.
    if (rate == 0) return;
    // Worked out from the texts of both boxes, since either may be the one that changed. A tax of
    // 5,525 at 0.03 gives 165.75, which is shown as 166.
    const double cess = (basic::val(txtIncomeTax.text()) + basic::val(txtSurcharge.text())) * rate;
    // The box shows the whole rupees the challan stores, whichever handler
    // worked it out: paise shown would not be the figure stored, and the box
    // takes none when edited.
    txtEducationCess.setText(basic::numberToText(basic::roundHalfEven(cess)));
}

// Works out what the total would become if the typed text were accepted, without changing a box or
// a member. Empty text means accepted; otherwise the result is the message that says why not.
std::string frmChallan282::totalRefusal(const ui::TextBox& typedBox, const std::string& typed,
                                        bool cessRule) const {
    // The box being edited, recognised by its address, counts with its new text and the others
    // with what they show. Text that cannot be read as a number counts as 0 here, so the check
    // itself does not fail.
    const auto figure = [&](const ui::TextBox& box) {
        try {
            return basic::val(&box == &typedBox ? typed : box.text());
        } catch (const RuntimeError&) {
            return 0.0;
        }
    };
    const double tax = figure(txtIncomeTax) + figure(txtSurcharge);
    // The tax and surcharge set the cess by its rule as they change.
    const double rate = cessRule ? EducationCessRate(cboAssessmentYear.text()) : 0;
    // For tax and surcharge the cess is taken as applyCessRule would set it, because the cess box
    // still shows the figure for the old amounts. In the other cases the cess box counts as it
    // stands, or as typed.
    const double cess = rate != 0 ? basic::roundHalfEven(tax * rate) : figure(txtEducationCess);
    const double total = tax + cess + figure(txtInterest) + figure(txtPenalty) + figure(txtOther);
    constexpr double Limit = std::numeric_limits<std::int32_t>::max();
    // Interest of 2,147,483,600 and a penalty of 48 each fit their boxes, but together they make
    // 2,147,483,648, one past the limit, and are refused. The same limit holds below zero.
    if (std::fabs(total) <= Limit) return {};
    return "The challan's total would be " + basic::numberToText(total) +
           ", past the limit of its total: it may be at most " + basic::numberToText(Limit) +
           (total < 0 ? " below zero." : ".");
}

void frmChallan282::CalcChallanTotal() {
    try {
        // The first term is widened to 64 bits, so the whole sum is worked out in 64 bits and six
        // 32-bit amounts cannot overflow it. The range is dealt with once, in the conversion that
        // follows.
        const std::int64_t sum = std::int64_t{lnChallanSC} + lnChallanIT + lnEducationCess +
                                 lnChallanInterest + lnChallanPenalty + lnChallanOther;
        lnChallanTotal = basic::toInt32(static_cast<double>(sum));
        txtTotal.setText(basic::groupDigits(lnChallanTotal));
    } catch (const RuntimeError& e) {
        app_.reportError(std::string(Context) + "CalcChallanTotal", e);
    }
}

// Brings everything that depends on the assessment year up to date: the financial year, then the
// cess, then the total.
void frmChallan282::cboAssessmentYear_Click() {
    edited();
    const std::string year = cboAssessmentYear.text();
    // The financial year is the one before: "2008-2009" gives 2008, and so "2007-2008".
    const int first = static_cast<int>(basic::val(year.substr(0, 4)));
    mskFinancialYear.setText(std::to_string(first - 1) + "-" + year.substr(0, 4));
    applyCessRule();
    // Needed even after applyCessRule, which returns without touching a box when the year has no
    // cess rule.
    CalcChallanTotal();
}

// Callers that want the emptied form to count as unedited clear blnChallanChanged afterwards,
// since the changes made here run the edit handlers.
void frmChallan282::ClearChallan() {
    mskChallanDate.setText(todayText(app_.clock()));
    // Selecting an option that is already on cannot be relied on to run its click handler, so its
    // work is done by hand in that case. In the other branch, selecting it leaves the same work to
    // optSATax.onClick.
    if (optSATax.value()) {
        edited();
        setPaymentType("300");
    } else {
        optSATax.setValue(true);
    }
    for (ui::TextBox* box : {&txtIncomeTax, &txtSurcharge, &txtEducationCess, &txtInterest,
                             &txtPenalty, &txtOther, &txtTotal})
        box->setText("");
    txtChequeNo.setText("");
    mskChqDate.setText("");
    cboDrawnOn.setText("");
}

// Loads the challan that was picked, after asking about unsaved edits to the one on screen.
// intPrevSelIndex is the row last handled: it shows whether the selection really moved, and it is
// the row to go back to on Cancel.
void frmChallan282::cboChallanList_SelectionChange() {
    if (cboChallanList.listIndex() != intPrevSelIndex && blnChallanChanged) {
        // Lowered first, so that the list movements made by the save or by the step back below do
        // not bring up the question again.
        blnChallanChanged = false;
        show();
        const ui::MsgResult answer = app_.dialogs().msgBox(
            "Save Changes made to New / Edited challan ?", ui::MsgButtons::YesNoCancel,
            ui::MsgIcon::Question, "Levora Forms - Challan");
        // A failed save keeps the edits on screen, as Cancel does.
        if (answer == ui::MsgResult::Cancel || (answer == ui::MsgResult::Yes && !cmdSave_Click())) {
            // The list already shows the new row, so it is moved back to match the challan still
            // on screen. The edit mark is raised only after that.
            cboChallanList.setListIndex(intPrevSelIndex);
            blnChallanChanged = true;
            // Tells cmdNew_Click that the user stayed with the challan, since this handler returns
            // nothing.
            SelectionCancelled = true;
            return;
        }
    }
    // Read only now, because a save in the block above moves the selection itself.
    const int selected = cboChallanList.listIndex();
    // If the save has already led to this row being loaded, there is nothing left to do.
    if (selected == intPrevSelIndex) return;
    if (selected >= 0) {
        CurrentChallanID =
            static_cast<std::int32_t>(basic::val(cboChallanList.columnText(selected, 4)));
        LoadChallan();
        // Loading fills the same controls the user edits, so the mark has to be cleared after it,
        // not before.
        blnChallanChanged = false;
    }
    // Remembered for "no selection" as well, so that choosing the same row again after -1 loads it
    // afresh.
    intPrevSelIndex = selected;
}

// The handler is called directly, so its work is done whether or not setting the index has run it.
// If it has, the index equals intPrevSelIndex and the second call returns at once.
void frmChallan282::selectNoChallan() {
    cboChallanList.setListIndex(-1);
    cboChallanList_SelectionChange();
}

void frmChallan282::cmdNew_Click() {
    // Reset first, because cboChallanList_SelectionChange only ever raises it, and an earlier
    // Cancel would otherwise block this click.
    SelectionCancelled = false;
    selectNoChallan();
    // The user cancelled or the save failed: going on would wipe the edits that were to be kept.
    if (SelectionCancelled) return;
    ClearChallan();
    blnChallanChanged = false;
}

// The result says whether the challan was saved; closing the window and changing the selection
// both depend on it to keep unsaved edits on screen.
bool frmChallan282::cmdSave_Click() {
    if (!SaveChallan()) return false;
    if (ChallanIsNew) {
        // A new challan is expected at the end of the list, so the last row is selected.
        cboChallanList.setListIndex(cboChallanList.listCount() - 1);
    } else {
        // The rewritten challan is loaded afresh from its row.
        const int row = cboChallanList.listIndex();
        // The selection goes through -1 because the handler ignores a row equal to
        // intPrevSelIndex: selecting the same row directly would not load it again.
        selectNoChallan();
        if (row >= 0) cboChallanList.setListIndex(row);
    }
    return true;
}

void frmChallan282::cmdDelete1_Click() {
    const int row = cboChallanList.listIndex();
    if (row < 0) return;
    if (app_.dialogs().msgBox("Delete Selected challan?", ui::MsgButtons::YesNo,
                              ui::MsgIcon::Question) != ui::MsgResult::Yes)
        return;
    try {
        // The stored challan goes first. If that fails, the row stays in the list and the return
        // below leaves the form filled in.
        DeleteChallan();
        cboChallanList.removeItem(row);
        cboChallanList.setText("");
        // The rows after the deleted one move up. If row 2 is deleted and the new row 2 is then
        // picked, an old index of 2 would make the handler take it for the same challan and not
        // load it.
        intPrevSelIndex = -1;
    } catch (const RuntimeError& e) {
        app_.reportError(std::string(Context) + "cmdDelete1_Click", e);
        return;
    }
    ClearChallan();
    // Clearing the boxes counts as editing, but after a deletion there is nothing to save.
    blnChallanChanged = false;
}

void frmChallan282::cmdPreview_Click() {
    // The scope object puts the pointer back on every way out, including after an error.
    const ui::MousePointerScope hourglass(app_.forms(), ui::MousePointer::Hourglass);
    try {
        auto report = makeChallan282(app_);
        // The margins come from the registry as text, in whole or broken millimetres, and are
        // converted to twips; the top margin is passed first.
        setReportMargins(*report, marginTwips(readSetting(ChallanTopMarginValue)),
                         marginTwips(readSetting(ChallanLeftMarginValue)));
        previewReport(app_, shell::reportkind::Challan, std::move(report));
    } catch (const RuntimeError& e) {
        app_.reportError(std::string(Context) + "cmdPreview_Click", e);
    }
}

void frmChallan282::cmdPrint_Click() {
    // Set before the dialog is shown, because the dialog is fetched by name and gets no word of
    // the report's kind in the call.
    app_.handOver.PrintKind = shell::reportkind::Challan;
    app_.form(shell::PrintDialogFormName).show(ui::ShowMode::Modal, this);
}

}  // namespace levora::output
