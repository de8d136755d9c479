/*
 * Prints the challan by copying the values of the open challan form into named objects of the
 * report's data section. makeChallan282 loads the layout and hooks the section's format event;
 * when that fires, a short-lived ChallanFormatter reads the form and writes the ticks, the
 * particulars, the amounts, the total in words place by place, and the counterfoil. Constant
 * tables of member pointers pair form controls with report objects, and their order matters where
 * a loop stops early or divides down.
 */
#include "output/Challan282.h"

#include <array>
#include <cmath>
#include <functional>

#include "output/ReportOutput.h"
#include "output/frmChallan282.h"
#include "platform/basic/Grouping.h"
#include "platform/basic/Strings.h"
#include "shell/modules/LevoraMod.h"

namespace levora::output {
namespace {

constexpr std::string_view Context = "Challan282 - secChallan282Data_Format";
// The one-character text that the tick objects print as a tick mark.
constexpr std::string_view Tick = "\u00fc";
constexpr std::string_view NoPlace = "--";

// Member pointers let the constant table name a control before a form exists; run() applies them
// to its own form.
struct TaxOption {
    ui::OptionButton frmChallan282::*option;
    const char* tickObject;
    const char* counterfoilName;  // nullptr: the counterfoil keeps its layout text
};

// In the order the challan tests them.
constexpr std::array<TaxOption, 7> TaxOptions{{
    {&frmChallan282::optHotelTax, "tickHotelTax", "HOTEL RECEIPT TAX"},
    {&frmChallan282::optInterestTax, "tickInterestTax", "INTEREST TAX"},
    {&frmChallan282::optExpenditureTax, "tickExpenditureTax", "EXPENDITURE/OTHER TAX"},
    {&frmChallan282::optEstateDuty, "tickEstateDuty", "ESTATE DUTY"},
    {&frmChallan282::optGiftTax, "tickGiftTax", "GIFT TAX"},
    {&frmChallan282::optSecTranTax, "tickSecTranTax", nullptr},
    {&frmChallan282::optZizaraZez, "tickZizaraZez", "WEALTH TAX"},
}};

struct PaymentOption {
    ui::OptionButton frmChallan282::*option;
    const char* tickObject;
    const char* counterfoilText;
};

constexpr std::array<PaymentOption, 3> PaymentOptions{{
    {&frmChallan282::optAdvTax, "tickAdvTax", "Advance Tax"},
    {&frmChallan282::optSATax, "tickSATax", "Self Assessment Tax"},
    {&frmChallan282::optRegularAssmtTax, "tickRegularAssmtTax", "Tax on Regular Assessment"},
}};

// The figures come from the form's whole-number members, not from the text of its boxes, and are
// grouped only on printing.
struct AmountObject {
    std::int32_t frmChallan282::*amount;
    const char* object;
};

constexpr std::array<AmountObject, 7> Amounts{{
    {&frmChallan282::lnChallanIT, "txtIncomeTax"},
    {&frmChallan282::lnChallanSC, "txtSurcharge"},
    {&frmChallan282::lnEducationCess, "txtEducationCess"},
    {&frmChallan282::lnChallanInterest, "txtInterest"},
    {&frmChallan282::lnChallanPenalty, "txtPenalty"},
    {&frmChallan282::lnChallanOther, "txtOther"},
    {&frmChallan282::lnChallanTotal, "txtTotal"},
}};

// The places that carry two lines of words, largest first.
struct Place {
    // Divides what the larger places left over, so the table must stay in descending order.
    std::int32_t size;
    const char* firstLine;
    const char* secondLine;
};

constexpr std::array<Place, 3> WordPlaces{{
    {10'000'000, "txtCrore1", "txtCrore2"},
    {100'000, "txtLakh1", "txtLakh2"},
    {1'000, "txtThousand1", "txtThousand2"},
}};

constexpr std::array<std::pair<std::int32_t, const char*>, 3> DigitPlaces{{
    {100, "txtHundreds"},
    {10, "txtTens"},
    {1, "txtUnits"},
}};

// Formats the data section from the challan form; each write stands alone,
// so a failing one is reported and the rest still print.
class ChallanFormatter {
  public:
    // Keeps references only, so an instance must not outlive the format event that created it.
    ChallanFormatter(shell::App& app, report::Section& section, frmChallan282& form)
        : app_(app), section_(section), form_(form) {}

    void run() {
        for (const TaxOption& t : TaxOptions) {
            if (!(form_.*t.option).value()) continue;
            write(t.tickObject, [] { return std::string(Tick); });
            if (t.counterfoilName != nullptr)
                write("cfTaxName", [&] { return std::string(t.counterfoilName); });
        }
        const std::string& pan = form_.txtPan.text();
        write("txtPAN", [&] { return basic::toUpper(pan); });
        // The bar code and the text under it are written while the box is unticked; ticking it
        // leaves both objects alone.
        if (form_.chkPANBarCode.value() == ui::CheckBox::Unchecked) {
            write("bcPAN", [&] { return "*" + basic::toUpper(pan) + "*"; });
            write("txtPANUnderBarCode", [&] { return basic::toUpper(pan); });
        }
        write("txtAY", [&] { return form_.cboAssessmentYear.text(); });
        write("txtFY", [&] { return form_.mskFinancialYear.text(); });
        write("txtName", [&] { return basic::toUpper(form_.txtName.text()); });
        write("txtAddress1", [&] { return basic::toUpper(form_.txtAddress1.text()); });
        write("txtAddress2", [&] { return basic::toUpper(form_.txtAddress2.text()); });
        for (const PaymentOption& p : PaymentOptions)
            if ((form_.*p.option).value()) write(p.tickObject, [] { return std::string(Tick); });
        for (const AmountObject& a : Amounts)
            write(a.object, [&] { return basic::groupDigits(form_.*a.amount); });
        // A total of zero or less writes none of the place objects, not even with "--".
        if (form_.lnChallanTotal > 0) spellPlaces(form_.lnChallanTotal);
        // The counterfoil has a single object for the payment type, so the first ticked option in
        // table order wins.
        for (const PaymentOption& p : PaymentOptions) {
            if (!(form_.*p.option).value()) continue;
            write("cfTypeOfPayment", [&] { return std::string(p.counterfoilText); });
            break;
        }
        write("txtChequeNo", [&] { return form_.txtChequeNo.text(); });
        // An unfilled date prints as blank instead of the box's mask text.
        write("txtChqDate",
              [&] { return form_.mskChqDate.isEmpty() ? std::string() : form_.mskChqDate.text(); });
        write("txtDrawnOn", [&] { return form_.cboDrawnOn.text(); });
        write("txtChallanDate", [&] { return form_.mskChallanDate.text(); });
        // The words come from the total as a number: its shown text is grouped.
        const std::string words = form_.txtTotal.text().empty()
                                      ? std::string()
                                      : shell::AmtToWords(form_.lnChallanTotal) + " only";
        write("cfPAN", [&] { return pan; });
        write("cfName", [&] { return basic::toUpper(form_.txtName.text()); });
        write("cfChequeNo", [&] { return form_.txtChequeNo.text(); });
        write("cfAmount", [&] { return form_.txtTotal.text(); });
        write("cfAmountInWords", [&] { return words; });
        write("cfDrawnOn", [&] { return form_.cboDrawnOn.text(); });
        // The counterfoil shows the financial year when optSecTranTax is ticked and the assessment
        // year otherwise.
        write("cfYear", [&] {
            return form_.optSecTranTax.value() ? form_.mskFinancialYear.text()
                                               : form_.cboAssessmentYear.text();
        });
    }

  private:
    // The text comes as a callable so that building it, finding the object and setting it all run
    // inside the try. Only RuntimeError is caught here.
    void write(const char* object, const std::function<std::string()>& text) {
        try {
            section_.object(object).SetText(text());
        } catch (const RuntimeError& e) {
            app_.reportError(Context, e);
        }
    }

    // Each place takes the whole quotient and passes the remainder down. For 12345678 the crore
    // count is 1, leaving 2345678; the lakhs are 23, leaving 45678; the thousands are 45, leaving
    // 678; the digits are then 6, 7 and 8. The crore count may pass 99, as no larger place takes
    // the excess.
    void spellPlaces(std::int32_t total) {
        std::int32_t remainder = total;
        for (const Place& p : WordPlaces) {
            const std::int32_t count = remainder / p.size;
            remainder -= count * p.size;
            if (count > 0) {
                const PlaceWords words = SplitPlaceWords(count);
                write(p.firstLine, [&] { return words.first; });
                if (words.hasSecond) write(p.secondLine, [&] { return words.second; });
            } else {
                // Below one crore the crore lines read "--" like the other places.
                write(p.firstLine, [] { return std::string(NoPlace); });
            }
        }
        // What is left is below 1000 here, so each quotient is a single digit from 0 to 9, and 0
        // prints as "--".
        for (const auto& [size, object] : DigitPlaces) {
            const std::int32_t digit = remainder / size;
            remainder -= digit * size;
            write(object,
                  [&] { return digit >= 1 ? shell::AmtPartToWords(digit) : std::string(NoPlace); });
        }
    }

    shell::App& app_;
    report::Section& section_;
    frmChallan282& form_;
};

}  // namespace

// Only the first blank splits: three words put one on the first line and two on the second.
PlaceWords SplitPlaceWords(int placeValue) {
    const std::string words = shell::AmtPartToWords(placeValue);
    const auto blank = words.find(' ');
    if (blank == std::string::npos) return {words, {}, false};
    return {words.substr(0, blank), words.substr(blank + 1), true};
}

std::unique_ptr<report::Report> makeChallan282(shell::App& app) {
    auto report = std::make_unique<report::Report>(openReportLayout(app, Challan282Layout));
    // The handler holds app by reference, so app must outlive the report. The form is looked up
    // anew at each format; when it is not loaded, the cast gives null and the section is left as
    // it was.
    report->section(Challan282DataSection).onFormat = [&app](report::Section& section) {
        // The challan printed is the one the open challan form shows.
        auto* form = dynamic_cast<frmChallan282*>(app.forms().loaded(ChallanFormName));
        if (form != nullptr) ChallanFormatter(app, section, *form).run();
    };
    return report;
}

}  // namespace levora::output
