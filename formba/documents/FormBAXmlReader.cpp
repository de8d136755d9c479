// Reading a Form BA XML document back into the return window: the return
// fields; the schedules follow in FormBAXmlScheduleReader.cpp.
#include <cmath>
#include <optional>

#include "formba/documents/FormBAXml.h"
#include "formba/documents/ReadingSupport.h"
#include "formba/documents/XmlValues.h"
#include "platform/basic/Conversions.h"
#include "platform/basic/Strings.h"
#include "platform/ui/Controls.h"

namespace levora::formba {
namespace {

using reading::step;
using xmlvalues::CodeTable;

// The values serve as indexes into the groups array in ReadFormBAXml, so a new or moved group must
// be changed in both places in the same order.
enum class Group { Return, Address, Bank, Declaration };

enum class Conversion {
    Text,        // the element's text unchanged
    StateCode,   // the state list's entry by code
    BirthDate,   // a date, "0001-01-01" included; other text leaves the box
    StrictDate,  // a date; other text leaves the box
    Date,        // a date, any other text passed on
    Choice,      // a code to a list entry by a code table
    YesNoPair,   // "Y" ticks the Yes box, anything else the No box
    Amount,      // the text when it is a usable amount, else as if missing
};

// One row carries one element into its control. A Choice row must set codes and a YesNoPair row
// must set control2, because readField and setYesNo use them without testing.
struct ReadField {
    Group group;
    std::string_view element;  // local name of the main schema, or a full name
    // Handed to GetNodeText with the element; an Amount row also writes it to the box when the
    // text is refused, so "1e999" in NetWealth puts "0" in txtNETWEALTHInFigure.
    std::string_view defaultText;
    std::string_view control;
    Conversion conversion = Conversion::Text;
    const CodeTable* codes = nullptr;
    std::string_view control2 = {};  // the No box
    // A Yes/No pair whose code is not "Y" unticks the Yes box first and then
    // ticks the No box, or the other way round.
    bool noFirst = true;
};

// The writer writes the section as the list shows it.
constexpr xmlvalues::Code SectionCodes[] = {{"19(1)", "19(1)"},
                                            {"19(2)", "19(2)"},
                                            {"21A", "21A"},
                                            {"21AA(1)", "21AA(1)"},
                                            {"22(1)", "22(1)"}};
constexpr CodeTable Section{SectionCodes, std::nullopt, std::nullopt};

// Rows are read from top to bottom. That order shows in the list of refused texts, and the country
// is set directly after the cboState row, so moving a row can change both.
constexpr ReadField ReturnFields[] = {
    {Group::Return, "PAN", "", "mskPAN"},
    {Group::Return, "FirstName", "", "txtFirstName"},
    {Group::Return, "MiddleName", "", "txtMiddleName"},
    {Group::Return, "SurName", "", "txtName"},
    {Group::Address, "FormCommon:FlatDoorBuilding", "", "txtAddress1"},
    {Group::Address, "FormCommon:PremisesBuildingVillage", "", "txtAddress2"},
    {Group::Address, "FormCommon:RoadStreet", "", "txtAddress3"},
    {Group::Address, "FormCommon:AreaLocality", "", "txtAddress4"},
    {Group::Address, "FormCommon:TownCityDistrict", "", "txtTown"},
    {Group::Address, "FormCommon:State", "0", "cboState", Conversion::StateCode},
    {Group::Address, "FormCommon:Pincode", "", "mskPin"},
    {Group::Return, "MobileNo", "", "mskMobileNo"},
    {Group::Return, "StdCode", "", "mskSTDCode"},
    {Group::Return, "PhoneNo", "", "mskPhone"},
    {Group::Return, "DateOfBirth", "__/__/____", "mskDOB", Conversion::BirthDate},
    {Group::Return, "Sex", "", "cboSex", Conversion::Choice, &xmlvalues::Sex},
    {Group::Return, "Status", "", "cboStatus", Conversion::Choice, &xmlvalues::Status},
    {Group::Return, "EmailId", "", "txtEmail"},
    {Group::Return, "Ward", "", "txtWard"},
    {Group::Return, "ReturnType", "", "cboReturnType", Conversion::Choice, &xmlvalues::ReturnType},
    {Group::Return, "CitizenFlag", "", "cboCitizen", Conversion::Choice, &xmlvalues::Citizen},
    {Group::Return, "ReturnSection", "", "cboReturnCode", Conversion::Choice,
     &xmlvalues::ReturnSection},
    {Group::Return, "RecieptNo", "", "txtReceiptNo"},
    {Group::Return, "RecieptDat", "__/__/____", "mskOriFillDate", Conversion::StrictDate},
    {Group::Return, "FirstReturnFlag", "", "chkFirstReturnYes", Conversion::YesNoPair, nullptr,
     "chkFirstReturnNo"},
    {Group::Return, "IncomeTaxAssessedFlag", "", "chkAssessedToITYes", Conversion::YesNoPair,
     nullptr, "chkAssessedToITNo"},
    {Group::Return, "ResStatus", "", "cboResStatus", Conversion::Choice, &xmlvalues::ResStatus},
    {Group::Return, "ValuationDate", "__/__/____", "mskValuationDate", Conversion::StrictDate},
    {Group::Return, "ReturnFiledByRa", "", "ChkCapacityReprYes", Conversion::YesNoPair, nullptr,
     "ChkCapacityReprNo", false},
    {Group::Return, "RaName", "", "txtReprName"},
    {Group::Return, "RaAddress", "", "txtReprAddress"},
    {Group::Return, "RaPanNo", "", "mskReprPAN"},
    {Group::Return, "RaApplicationSection", "", "cboApplicableSec", Conversion::Choice, &Section},
    {Group::Return, "AgregateValImmovableProp", "0", "txtAggImmovableProperty", Conversion::Amount},
    {Group::Return, "AgregateValMovableProp", "0", "txtAggMovableProperty", Conversion::Amount},
    {Group::Return, "AgregateValJewelleryProp", "0", "txtAggrValOfJewellery", Conversion::Amount},
    {Group::Return, "AggregateValOtherPerson", "0", "txtInducibleNetWealth", Conversion::Amount},
    {Group::Return, "AgreValFirmAssets", "0", "txtAggValueOfInterest", Conversion::Amount},
    {Group::Return, "NetWealth", "0", "txtNETWEALTHInFigure", Conversion::Amount},
    {Group::Return, "NetZizaraZez", "0", "txtNetZizaraZez", Conversion::Amount},
    {Group::Return, "IntOnLateFiling", "0", "txtLateFilingInterest", Conversion::Amount},
    {Group::Return, "TotalTaxIntPayable", "0", "txtTotalTaxAndInterest", Conversion::Amount},
    {Group::Return, "PrepaidTaxInterestTotal", "0", "txtTaxInterestPaid", Conversion::Amount},
    {Group::Return, "BalTaxAndIntPayable", "0", "txtAmtPayable", Conversion::Amount},
    {Group::Return, "RefundAmount", "0", "txtRefundAmount", Conversion::Amount},
    {Group::Return, "LiableAccSec44aaFlag", "", "cboAudited", Conversion::Choice,
     &xmlvalues::Audited},
    {Group::Bank, "BankAcNo", "", "txtBankAccountNo"},
    {Group::Bank, "IfscCode", "", "txtMICRCode"},
    {Group::Bank, "AccountType", "", "cboAccountType", Conversion::Choice, &xmlvalues::AccountType},
    {Group::Declaration, "FormCommon:StyledName", "", "txtVerificationName"},
    {Group::Declaration, "FormCommon:LandlordName", "", "txtVerificationFather"},
    {Group::Declaration, "FormCommon:AssesseePAN", "", "mskVerificationPAN"},
    {Group::Declaration, "FormCommon:verDesignation", "", "txtVerificationCapacity"},
    {Group::Declaration, "FormCommon:VerificationPlace", "", "txtVerificationPlace"},
    {Group::Declaration, "FormCommon:VerificationDate", "____-__-__", "mskVerificationDate",
     Conversion::Date},
};

}  // namespace

// Derived from the table, so a new row is reported without a change here. A plain row such as
// mskPAN gives one name, a pair gives its Yes box and then its No box. cboCountry is not among
// them, although ReadFormBAXml sets it, because it has no row.
std::vector<std::string_view> readControls() {
    std::vector<std::string_view> names;
    for (const ReadField& f : ReturnFields)
        for (std::string_view name : {f.control, f.control2})
            if (!name.empty()) names.push_back(name);
    return names;
}

namespace {

// The state list's entry for a code: 99 is the last entry ("OTHERS"), any
// other value v the entry at v - 1; 0 and no number leave no entry selected.
void selectState(ui::ComboBox& box, const std::string& code) {
    const double v = basic::val(code);
    // NaN would pass both comparisons below, since each is false for it, and the cast to int would
    // then be undefined.
    if (!std::isfinite(v)) return;
    // With 37 entries, code 99 gives position 36 and code 5 gives 4. A fraction goes to the even
    // neighbour: 3.5 becomes 2.5 and then 2.
    const double position = v == 99 ? box.listCount() - 1 : basic::roundHalfEven(v - 1);
    // The range is tested while the value is still a double, so a huge code never reaches the
    // cast. -1 is let through because code 0 means no selection; a code outside the list leaves
    // the box as it was.
    if (position < -1 || position >= box.listCount()) return;
    const int index = static_cast<int>(position);
    box.setListIndex(index);
    // Empties the text as well, so that no state name stays in the box beside an index of -1.
    if (index == -1) box.setText("");
}

// Writes both boxes whatever the code, so an earlier tick does not survive on the wrong side. The
// comparison is exact: "y" and the rows' default of "" both count as No.
void setYesNo(ui::Form& form, const ReadField& f, const std::string& code) {
    auto& yes = form.control<ui::CheckBox>(f.control);
    auto& no = form.control<ui::CheckBox>(f.control2);
    if (code == "Y") {
        yes.setValue(ui::CheckBox::Checked);
        no.setValue(ui::CheckBox::Unchecked);
    } else if (f.noFirst) {
        // In this branch No is ticked while Yes still has its old value, so both can be ticked for
        // a moment. The ChkCapacityReprYes row passes false and takes the branch below, where both
        // are unticked in between.
        no.setValue(ui::CheckBox::Checked);
        yes.setValue(ui::CheckBox::Unchecked);
    } else {
        yes.setValue(ui::CheckBox::Unchecked);
        no.setValue(ui::CheckBox::Checked);
    }
}

// Puts one element's text into its control by the row's conversion. The element name is passed
// along just to label an entry in refused.
void readField(ui::Form& form, const ReadField& f, const std::string& element,
               const std::string& text, RefusedAmounts& refused) {
    switch (f.conversion) {
        case Conversion::Text:
            // A text longer than the box is cut to fit and noted in refused, which is why a plain
            // text row needs that list too.
            reading::setControlText(form, f.control,
                                    reading::fittedText(form, f.control, refused, element, text));
            break;
        case Conversion::Amount:
            // A refused amount still writes the default, so a figure from an earlier reading does
            // not stay in the box.
            reading::setControlText(
                form, f.control,
                reading::amountText(refused, element, text).value_or(std::string(f.defaultText)));
            break;
        case Conversion::StateCode:
            selectState(form.control<ui::ComboBox>(f.control), text);
            break;
        case Conversion::BirthDate:
            // Tested before dayFirstDate, so the result for this date does not depend on how that
            // function treats the year 1.
            if (text == "0001-01-01") {
                reading::setControlText(form, f.control, "01/01/0001");
            } else if (auto d = reading::dayFirstDate(text)) {
                reading::setControlText(form, f.control, *d);
            }
            break;
        case Conversion::StrictDate:
            // "2014-07-31" is written as "31/07/2014". The rows' default "__/__/____" is not a
            // date, so it leaves the box untouched.
            if (auto d = reading::dayFirstDate(text)) reading::setControlText(form, f.control, *d);
            break;
        case Conversion::Date:
            // Unlike the two cases above, this one always writes: the default "____-__-__" is not
            // a date and goes to the box unchanged.
            reading::setControlText(form, f.control, reading::dateOrText(text));
            break;
        case Conversion::Choice:
            // A code for which the table gives no entry leaves the list showing what it did
            // before.
            if (auto entry = f.codes->text(text))
                reading::setControlText(form, f.control, std::string(*entry));
            break;
        case Conversion::YesNoPair:
            setYesNo(form, f, text);
            break;
    }
}

}  // namespace

// Looks up the four groups, walks the field table and then hands the same frame and refused list
// to the schedule reading. It clears nothing first: a date, choice or state that cannot be used
// leaves the control's former content, so a caller that wants a fresh window has to empty it
// beforehand.
RefusedAmounts ReadFormBAXml(ui::Form& frmFormBA, const xml::Document& document,
                             std::string_view prefix) {
    RefusedAmounts refused;
    if (!document.hasDocumentElement()) return refused;
    const std::string p(prefix);
    xml::Node frame;
    // Under any other root name frame stays an empty node; the country and the schedule reading
    // below are still carried out. These two names are fixed and do not follow the prefix.
    if (document.documentElement().name() == "FORMP2:Form")
        frame = document.documentElement().child("FormBA:FormBA");

    // The groups, looked up once: the document does not change while it is read.
    const std::string formBA = p + "Form_BA";
    // Kept in the order of Group. With the prefix "FBAMain:" the address is sought by
    // FBAMain:Form_BA and then FBAMain:Address.
    const xml::Node groups[] = {
        reading::selectFirst(frame, {formBA}),
        reading::selectFirst(frame, {formBA, p + "Address"}),
        reading::selectFirst(frame, {formBA, p + "AssesseeBankDetail"}),
        reading::selectFirst(frame, {formBA, p + "declrn"}),
    };
    auto groupNode = [&](Group g) { return groups[static_cast<int>(g)]; };

    for (const ReadField& f : ReturnFields) {
        // Each row has a step of its own, so a failure costs that one field. A missing group skips
        // the row and leaves the control alone, whereas a group that is present goes on to
        // GetNodeText with the row's default.
        step([&] {
            const xml::Node group = groupNode(f.group);
            if (!group) return;
            const std::string element = reading::qualified(p, f.element);
            const std::string text = eReturn::GetNodeText(group, element, f.defaultText);
            readField(frmFormBA, f, element, text, refused);
        });
        // The country is not read: the list always shows India, from the
        // state's place in the reading on.
        if (f.control == "cboState") {
            // A separate step, so the country is set even when the address group is missing or the
            // state could not be read.
            step([&] {
                reading::setControlText(frmFormBA, "cboCountry", std::string(xmlvalues::IndiaName));
            });
        }
    }
    ReadScheduleElements(frmFormBA, frame, prefix, refused);
    return refused;
}

void ClearFormBA(ui::Form& frmFormBA) {
    for (ui::Control* c : frmFormBA.controls()) {
        auto* box = dynamic_cast<ui::TextBox*>(c);
        // The name decides as well as the type: a text box whose name does not begin with "txt",
        // in either case, keeps its content.
        if (box == nullptr || !basic::iequals(basic::left(box->name(), 3), "txt")) continue;
        // Setting the text runs the box's live total, which may fail on half-emptied figures; the
        // step confines that to this box and the loop goes on.
        reading::step([&] { box->setText(""); });
    }
    for (std::string_view name : ScheduleGrids) {
        reading::step([&] {
            auto& grid = frmFormBA.control<ui::Grid>(name);
            // The range starts at 1, 1, so row 0 and column 0 are left out, and it runs to the
            // grid's full size, not just to the last filled row.
            grid.clearRange(1, 1, grid.maxCols(), grid.maxRows());
        });
    }
}

}  // namespace levora::formba
