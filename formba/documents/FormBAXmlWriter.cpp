// The return fields of the Form BA XML document and its frame.
#include <array>
#include <optional>
#include <span>

#include "formba/documents/FormBAXml.h"
#include "formba/documents/FormControls.h"
#include "formba/documents/ReturnCodes.h"
#include "formba/documents/XmlValues.h"
#include "platform/basic/Conversions.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/ui/Controls.h"
#include "shell/modules/RegKeys.h"

namespace levora::formba {
namespace {

using xmlvalues::CodeTable;

// How an element's value comes from its control.
enum class Rule {
    Text,       // the control's text, unchanged
    Amount,     // leading-number parse, plain decimal text
    Date,       // dd/MM/yyyy as yyyy-MM-dd, anything else unchanged
    State,      // two-digit state code
    Country,    // "91" for INDIA or empty, else the dialling code
    Code,       // the control's text through a code table
    YesNoPair,  // "Y" when the Yes box is ticked, "N" when the No box is
    YesBox,     // "Y" when the box is ticked, else "N"
    ListIndex,  // the code of the selected entry's position in a code table
    // Open and Close are handled by the loop in WriteFormBAXml before any condition or value is
    // looked at, so a When on such an entry has no effect.
    Open,       // a container's start tag
    Close,      // its end tag
};

// When an element is written at all.
enum class When {
    // The condition is tested before the value is worked out. Always does not guarantee an
    // element: a Yes/No pair with neither box set still yields none.
    Always,
    NotEmpty,
    TwoChars,        // at least two characters
    Saving,          // only in the data file
    // Compared with the exact text of cboReturnType, not with the entry's own control.
    Revised,         // the return type is "Revised"
    Representative,  // the representative's Yes box is ticked
    // Adds to Representative the demand that the PAN box itself is filled in.
    RepresentativePan,
};

// Describes one leaf or container tag of the return. Code and ListIndex dereference codes
// unchecked and so need a table, YesNoPair needs control2, and Open and Close leave control empty.
// Closing takes no name, so each Open entry needs its Close at the right depth.
struct ReturnField {
    std::string_view element;
    std::string_view control;
    Rule rule = Rule::Text;
    When when = When::Always;
    const CodeTable* codes = nullptr;
    std::string_view control2 = {};  // the No box of a Yes/No pair
};

// FBAMain:Form_BA before the schedules, in document order.
constexpr ReturnField ReturnFields[] = {
    {"FBAMain:PAN", "mskPAN"},
    {"FBAMain:FirstName", "txtFirstName", Rule::Text, When::NotEmpty},
    {"FBAMain:MiddleName", "txtMiddleName", Rule::Text, When::NotEmpty},
    {"FBAMain:SurName", "txtName"},
    {"FBAMain:Address", "", Rule::Open},
    {"FormCommon:FlatDoorBuilding", "txtAddress1"},
    {"FormCommon:PremisesBuildingVillage", "txtAddress2"},
    {"FormCommon:RoadStreet", "txtAddress3"},
    {"FormCommon:AreaLocality", "txtAddress4"},
    {"FormCommon:TownCityDistrict", "txtTown"},
    {"FormCommon:State", "cboState", Rule::State},
    {"FormCommon:country", "cboCountry", Rule::Country},
    {"FormCommon:Pincode", "mskPin"},
    {"FBAMain:Address", "", Rule::Close},
    {"FBAMain:MobileNo", "mskMobileNo"},
    {"FBAMain:StdCode", "mskSTDCode", Rule::Text, When::TwoChars},
    {"FBAMain:PhoneNo", "mskPhone", Rule::Text, When::TwoChars},
    {"FBAMain:DateOfBirth", "mskDOB", Rule::Date},
    {"FBAMain:Sex", "cboSex", Rule::Code, When::NotEmpty, &xmlvalues::Sex},
    {"FBAMain:Status", "cboStatus", Rule::Code, When::Always, &xmlvalues::Status},
    {"FBAMain:EmailId", "txtEmail"},
    {"FBAMain:Ward", "txtWard"},
    {"FBAMain:CitizenFlag", "cboCitizen", Rule::Code, When::Always, &xmlvalues::Citizen},
    {"FBAMain:ReturnType", "cboReturnType", Rule::Code, When::Saving, &xmlvalues::ReturnType},
    {"FBAMain:ReturnSection", "cboReturnCode", Rule::Code, When::Always, &xmlvalues::ReturnSection},
    {"FBAMain:RecieptNo", "txtReceiptNo", Rule::Text, When::Revised},
    {"FBAMain:RecieptDat", "mskOriFillDate", Rule::Date, When::Revised},
    {"FBAMain:FirstReturnFlag", "chkFirstReturnYes", Rule::YesNoPair, When::Always, nullptr,
     "chkFirstReturnNo"},
    {"FBAMain:IncomeTaxAssessedFlag", "chkAssessedToITYes", Rule::YesNoPair, When::Always, nullptr,
     "chkAssessedToITNo"},
    {"FBAMain:ResStatus", "cboResStatus", Rule::Code, When::Always, &xmlvalues::ResStatus},
    {"FBAMain:ValuationDate", "mskValuationDate", Rule::Date},
    {"FBAMain:ReturnFiledByRa", "ChkCapacityReprYes", Rule::YesBox},
    {"FBAMain:RaName", "txtReprName", Rule::Text, When::Representative},
    {"FBAMain:RaAddress", "txtReprAddress", Rule::Text, When::Representative},
    {"FBAMain:RaPanNo", "mskReprPAN", Rule::Text, When::RepresentativePan},
    {"FBAMain:RaApplicationSection", "cboApplicableSec", Rule::Text, When::Representative},
    {"FBAMain:AgregateValImmovableProp", "txtAggImmovableProperty", Rule::Amount},
    {"FBAMain:AgregateValMovableProp", "txtAggMovableProperty", Rule::Amount},
    {"FBAMain:AgregateValJewelleryProp", "txtAggrValOfJewellery", Rule::Amount},
    {"FBAMain:AggregateValOtherPerson", "txtInducibleNetWealth", Rule::Amount},
    {"FBAMain:AgreValFirmAssets", "txtAggValueOfInterest", Rule::Amount},
    {"FBAMain:NetWealth", "txtNETWEALTHInFigure", Rule::Amount},
    {"FBAMain:NetZizaraZez", "txtNetZizaraZez", Rule::Amount},
    {"FBAMain:IntOnLateFiling", "txtLateFilingInterest", Rule::Amount},
    {"FBAMain:TotalTaxIntPayable", "txtTotalTaxAndInterest", Rule::Amount},
    {"FBAMain:PrepaidTaxInterestTotal", "txtTaxInterestPaid", Rule::Amount},
    {"FBAMain:BalTaxAndIntPayable", "txtAmtPayable", Rule::Amount},
    {"FBAMain:RefundAmount", "txtRefundAmount", Rule::Amount},
    {"FBAMain:LiableAccSec44aaFlag", "cboAudited", Rule::ListIndex, When::Always,
     &xmlvalues::Audited},
    {"FBAMain:AssesseeBankDetail", "", Rule::Open},
    {"FBAMain:BankAcNo", "txtBankAccountNo"},
    {"FBAMain:IfscCode", "txtMICRCode"},
    {"FBAMain:AccountType", "cboAccountType", Rule::Code, When::Always, &xmlvalues::AccountType},
    {"FBAMain:AssesseeBankDetail", "", Rule::Close},
    {"FBAMain:declrn", "", Rule::Open},
    {"FormCommon:StyledName", "txtVerificationName"},
    {"FormCommon:LandlordName", "txtVerificationFather"},
    {"FormCommon:AssesseePAN", "mskVerificationPAN"},
    {"FormCommon:verDesignation", "txtVerificationCapacity"},
    {"FormCommon:VerificationPlace", "txtVerificationPlace"},
    {"FormCommon:VerificationDate", "mskVerificationDate", Rule::Date},
    {"FBAMain:declrn", "", Rule::Close},
};

}  // namespace

// Gives the names of the controls the table takes values from, in table order and with both boxes
// of a Yes/No pair, whatever an entry's condition says. Container entries have empty names and
// drop out. The views point at string literals and stay valid after the call. Grids and boxes of
// the schedules are not in the list.
std::vector<std::string_view> writtenControls() {
    std::vector<std::string_view> names;
    for (const ReturnField& f : ReturnFields)
        for (std::string_view name : {f.control, f.control2})
            if (!name.empty()) names.push_back(name);
    return names;
}

namespace {

// Answers from the form's current state and, for Saving alone, from the context. Some conditions
// read a control other than the entry's own, so one tick or one selection switches a group of
// elements together.
bool written(const ui::Form& form, const ReturnField& f, const DocumentContext& ctx) {
    switch (f.when) {
        case When::Always:
            return true;
        case When::NotEmpty:
            return !controlText(form, f.control).empty();
        case When::TwoChars:
            // A phone code of "0" is left out, while "011" is written. The size counts bytes, and
            // blanks count too.
            return controlText(form, f.control).size() >= 2;
        case When::Saving:
            // The return type is the one entry using this, so a document made with the flag off
            // lacks ReturnType but can still carry the receipt number and date of a revised
            // return.
            return ctx.blnSavingData;
        case When::Revised:
            return controlText(form, "cboReturnType") == "Revised";
        case When::Representative:
            return ticked(form, "ChkCapacityReprYes");
        case When::RepresentativePan:
            // A PAN box holding only its prompt characters is as good as empty.
            return ticked(form, "ChkCapacityReprYes") &&
                   !form.control<ui::MaskedBox>(f.control).isEmpty();
    }
    return false;
}

// The element's value, or nothing when its rule leaves it out.
std::optional<std::string> value(const ui::Form& form, const ReturnField& f) {
    // Conversion is chosen by the rule alone. The cases that end without a value share the empty
    // return at the bottom, which the caller takes as no element.
    switch (f.rule) {
        case Rule::Text:
            return controlText(form, f.control);
        case Rule::Amount:
            // The element name is passed along only for the error message, should the amount not
            // be finite.
            return documentAmount(controlText(form, f.control), f.element);
        case Rule::Date:
            return xmlvalues::isoDate(controlText(form, f.control));
        case Rule::State:
            return shell::StateCode(controlText(form, f.control));
        case Rule::Country: {
            const std::string country = controlText(form, f.control);
            // The comparison is exact, so "INDIA" and an empty box give India's code directly,
            // while "India" goes through the dialling code lookup like another country's name.
            if (country == "INDIA" || country.empty()) return std::string(xmlvalues::IndiaCode);
            return shell::CountryDialCode(country);
        }
        case Rule::Code:
            return f.codes->code(controlText(form, f.control));
        case Rule::YesNoPair:
            // Yes is tested first and wins if both boxes are set. The No box also counts when
            // greyed, which the Yes box does not. With neither set there is no element at all, so
            // an unanswered question differs from a "N".
            if (ticked(form, f.control)) return std::string("Y");
            if (tickedOrGreyed(form, f.control2)) return std::string("N");
            return std::nullopt;
        case Rule::YesBox:
            return std::string(ticked(form, f.control) ? "Y" : "N");
        case Rule::ListIndex:
            // Uses the position in the list and not the text, so the order of the combo's entries
            // must agree with the order of the code table.
            return f.codes->codeAt(form.control<ui::ComboBox>(f.control).listIndex());
        case Rule::Open:
        case Rule::Close:
            break;
    }
    return std::nullopt;
}

// "abc" becomes "abc/", "abc/" stays as it is, and an empty address becomes "/". The empty test
// has to come first, because back() must not be called on an empty string.
std::string withSlash(std::string address) {
    if (address.empty() || address.back() != '/') address += '/';
    return address;
}

}  // namespace

// Acts as a gate in front of the writer: the text comes back unchanged or a RuntimeError with the
// Overflow code is thrown. The element argument serves only the message and may be a control's
// name.
std::string finiteText(std::string text, std::string_view element) {
    if (basic::namesNonFinite(text))
        throw RuntimeError(err::Overflow, "The amount of " + std::string(element) + " (" + text +
                                              ") is not a finite number: nothing was written.");
    return text;
}

// The check runs on the original text, before the conversion to plain decimal text, so the message
// quotes what the form held.
std::string documentAmount(std::string_view text, std::string_view element) {
    return xmlvalues::amount(finiteText(std::string(text), element));
}

// Starts from the defaults of XmlSettings and lets the current user's registry values replace
// them.
XmlSettings readXmlSettings(const registry::Registry& registry) {
    XmlSettings s;
    auto read = [&](std::string_view name, std::string& into) {
        const std::string v = basic::trim(shell::ReadRegValue(registry, registry::Hive::CurrentUser,
                                                              shell::LevoraFilerKey, name));
        // A blank value keeps the default, so clearing the registry entry restores it and cannot
        // empty the address.
        if (!v.empty()) into = v;
    };
    read(EFilingBaseAddressValue, s.EFilingBaseAddress);
    read(MakerWebAddressValue, s.MakerWebAddress);
    // Done after the reading so that a default and a registry value are treated alike. The names
    // in the document head are appended directly: "abc" has to become "abc/" for "abc/FORMP2" to
    // result. MakerWebAddress is written as it stands and needs no slash.
    s.EFilingBaseAddress = withSlash(std::move(s.EFilingBaseAddress));
    return s;
}

// Leaves the root element open on purpose. WriteFormBAXml must follow on the same writer, and its
// last CloseElement ends the root.
void WriteDocumentHead(eReturn::XmlWriter& out, const XmlSettings& settings) {
    // XML allows the declaration only at the very start of a document, so nothing may be written
    // to the writer before it.
    out.WriteLine("<?xml version=\"1.0\"?>");
    out.WriteLine("<!--This file generated using Levora WT utility-->");
    const std::string& base = settings.EFilingBaseAddress;
    // The prefixes used by the elements below, such as FBAMain, Form, FormBA and FormCommon, are
    // declared here on the root. An element with another prefix would need its declaration added,
    // or the document is not namespace well-formed.
    out.OpenElement("FORMP2:Form xmlns:FORMP2=\"" + base + "FORMP2\" xmlns:FBAMain=\"" + base +
                    "FormBAMain\" xmlns:Form=\"" + base + "common\" xmlns:FormBA=\"" + base +
                    "FormBA\" xmlns:FormCommon=\"" + base +
                    "Form/Common\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
}

// Expects a writer whose root is already open. It writes the creation and form details, then the
// return fields from the table, then the schedules, and finally closes one element more than it
// opened.
void WriteFormBAXml(const ui::Form& frmFormBA, eReturn::XmlWriter& out,
                    const DocumentContext& ctx) {
    out.OpenElement("FormBA:FormBA");
    out.OpenElement("Form:CreationInfo");
    out.WriteElement("Form:SWVersionNo", "1.0");
    out.WriteElement("Form:SWCreatedBy", ctx.settings.MakerWebAddress);
    out.WriteElement("Form:XMLCreatedBy", "Levora WT");
    // The date comes from the context and not from the clock, so the same form and context give
    // the same creation date.
    out.WriteElement("Form:XMLCreationDate", basic::toIsoDate(ctx.today));
    out.WriteElement("Form:IntermediaryCity", "Delhi");
    out.CloseElement();
    out.OpenElement("Form:Form_Details");
    out.WriteElement("Form:FormName", "FORMBB");
    out.WriteElement("Form:AssessmentYear", ctx.AYStartYear);
    out.WriteElement("Form:SchemaVer", "Ver1.0");
    out.WriteElement("Form:FormVer", "1.0");
    out.CloseElement();

    out.OpenElement("FBAMain:Form_BA");
    // Containers are sorted out first, since their entries have no control to read. For the rest,
    // both written and value can veto the element.
    for (const ReturnField& f : ReturnFields) {
        if (f.rule == Rule::Open) {
            out.OpenElement(f.element);
        } else if (f.rule == Rule::Close) {
            out.CloseElement();
        } else if (written(frmFormBA, f, ctx)) {
            if (auto v = value(frmFormBA, f)) out.WriteElement(f.element, *v);
        }
    }
    // Has to stay before the next CloseElement: the reader looks for the schedules below Form_BA
    // and would not find them outside it.
    WriteScheduleElements(frmFormBA, out);
    out.CloseElement();  // FBAMain:Form_BA
    out.CloseElement();  // FormBA:FormBA
    out.CloseElement();  // the root
}

// Uses a writer of its own and takes the text only after the last element is closed. If an amount
// is refused on the way, the exception discards the writer and the caller gets no partial
// document.
std::string FormBADocument(const ui::Form& frmFormBA, const DocumentContext& ctx) {
    eReturn::XmlWriter out;
    WriteDocumentHead(out, ctx.settings);
    WriteFormBAXml(frmFormBA, out, ctx);
    return out.takeText();
}

}  // namespace levora::formba
