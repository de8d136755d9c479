// The Form BA XML document as written from the window: its head, its layout
// and the value rules of every kind of element.
#include <functional>
#include <sstream>

#include "formba/documents/FormBAXml.h"
#include "formba/documents/PrintedFormBA.h"
#include "formba/documents/ReturnFiles.h"
#include "shell/modules/RegKeys.h"
#include "tests/formba/documents/DocumentFixture.h"

namespace levora::formba::test {
namespace {

// Splits at CR LF and checks that nothing follows the last one. For "a", CR LF, "b", CR LF the
// starts are 0, 3 and 6, and 6 is the size of the text. A lone LF does not split, so it stays
// inside its line and spoils the comparison. The check does not stop the test, so the lines are
// still returned for the caller's own checks.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The condition sets end before the body or the step reads it; the step then skips the two
    // characters of the line break.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the document ends with CR LF";
    return out;
}

// The lines of one element, blanks before it removed.
std::vector<std::string> linesOf(const std::string& text, std::string_view element) {
    std::vector<std::string> found;
    for (const std::string& l : lines(text)) {
        // Takes it that each line has something other than blanks: for a blank line the search
        // finds nothing and substr throws.
        const std::string t = l.substr(l.find_first_not_of(' '));
        // The closing bracket is part of what is matched, so asking for FBAMain:PAN does not also
        // bring in an element whose name merely starts that way. Searching at position 0 only
        // keeps closing tags out. The opening tag of a group matches too, giving the tag alone.
        if (t.rfind("<" + std::string(element) + ">", 0) == 0 ||
            t.rfind("<" + std::string(element) + "/>", 0) == 0)
            found.push_back(t);
    }
    return found;
}

// Writes the document from the window as it stands at the call, so a test opens the return and
// sets its boxes first. Without an argument the document is the e-return; with true it is the data
// file, which also carries the return type. The text is not kept, so after a change to the window
// it has to be asked for again.
class WriterTest : public DocumentTest {
  protected:
    std::string document(bool saving = false) { return FormBADocumentText(*app, window(), saving); }
};

// Checks the fixed frame line by line, blanks included, so a change of indentation or of element
// order fails here even though the document would still parse the same.
TEST_F(WriterTest, HeadFrameAndIndentation) {
    openReturn();
    const auto all = lines(document());
    ASSERT_GT(all.size(), 30u);
    EXPECT_EQ(all[0], "<?xml version=\"1.0\"?>");
    EXPECT_EQ(all[1], "<!--This file generated using Levora WT utility-->");
    // The prefix shared by the form's own namespaces; the next test changes it through a setting.
    const std::string base = "http://incometaxindiaefiling.gov.in/";
    EXPECT_EQ(all[2], "<FORMP2:Form xmlns:FORMP2=\"" + base + "FORMP2\" xmlns:FBAMain=\"" + base +
                          "FormBAMain\" xmlns:Form=\"" + base + "common\" xmlns:FormBA=\"" + base +
                          "FormBA\" xmlns:FormCommon=\"" + base +
                          "Form/Common\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
    // Skips the XML declaration, the remark and the root tag, checked above, and takes the 17
    // lines that follow, as many as are listed below.
    const std::vector<std::string> head(all.begin() + 3, all.begin() + 20);
    // The year is the first of the assessment year 2014-2015. The creation date is spelled out, so
    // the test holds only while the fixture's day stays fixed. The PAN goes through the writer's
    // own value rule, whatever the fixture's return holds. The empty surname is still written, as
    // an empty element, unlike an empty first name, which is left out.
    const std::vector<std::string> expected = {
        "  <FormBA:FormBA>",
        "    <Form:CreationInfo>",
        "      <Form:SWVersionNo>1.0</Form:SWVersionNo>",
        "      <Form:SWCreatedBy>www.quillmark.in</Form:SWCreatedBy>",
        "      <Form:XMLCreatedBy>Levora WT</Form:XMLCreatedBy>",
        "      <Form:XMLCreationDate>2014-08-01</Form:XMLCreationDate>",
        "      <Form:IntermediaryCity>Delhi</Form:IntermediaryCity>",
        "    </Form:CreationInfo>",
        "    <Form:Form_Details>",
        "      <Form:FormName>FORMBB</Form:FormName>",
        "      <Form:AssessmentYear>2014</Form:AssessmentYear>",
        "      <Form:SchemaVer>Ver1.0</Form:SchemaVer>",
        "      <Form:FormVer>1.0</Form:FormVer>",
        "    </Form:Form_Details>",
        "    <FBAMain:Form_BA>",
        "      <FBAMain:PAN>" + eReturn::ElementValue(window().mskPAN.text()) + "</FBAMain:PAN>",
        "      <FBAMain:SurName/>",
    };
    EXPECT_EQ(head, expected);
    // The closing tags mirror the opening ones: each steps back by two blanks, and the root ends
    // at the margin.
    const std::vector<std::string> tail(all.end() - 3, all.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"    </FBAMain:Form_BA>", "  </FormBA:FormBA>",
                                              "</FORMP2:Form>"}));
    // Written again, the document is laid out the same.
    EXPECT_EQ(document(), document());
}

// Both settings are stored before the return is opened, so the test does not depend on whether
// they are read at opening or at writing. The address is given without a closing slash, and the
// namespace must still have one before its name.
TEST_F(WriterTest, SettingsNameTheNamespacesAndTheMaker) {
    shell::WriteRegString(install.registry(), registry::Hive::CurrentUser, shell::LevoraFilerKey,
                          EFilingBaseAddressValue, "https://efile.example");
    shell::WriteRegString(install.registry(), registry::Hive::CurrentUser, shell::LevoraFilerKey,
                          MakerWebAddressValue, "maker.example");
    openReturn();
    const std::string text = document();
    EXPECT_NE(text.find("xmlns:FORMP2=\"https://efile.example/FORMP2\""), std::string::npos);
    EXPECT_EQ(linesOf(text, "Form:SWCreatedBy"),
              std::vector<std::string>{"<Form:SWCreatedBy>maker.example</Form:SWCreatedBy>"});
}

// The element is found by its whole line, indentation included, and its neighbours are then
// checked, since its place between the citizen flag and the return section is part of the layout.
// The e-return made from the same window must have no such line.
TEST_F(WriterTest, OnlyTheDataFileCarriesTheReturnType) {
    frmFormBA& f = openReturn();
    f.cboReturnType.setText("Revised");
    const auto saved = lines(document(true));
    const auto it =
        std::find(saved.begin(), saved.end(), "      <FBAMain:ReturnType>R</FBAMain:ReturnType>");
    // Stops the test when the line is missing, as the neighbours could not be looked up from the
    // end.
    ASSERT_NE(it, saved.end());
    EXPECT_NE((it - 1)->find("FBAMain:CitizenFlag"), std::string::npos);
    EXPECT_NE((it + 1)->find("FBAMain:ReturnSection"), std::string::npos);
    EXPECT_TRUE(linesOf(document(false), "FBAMain:ReturnType").empty());
}

// One case of the value rules: a change to a freshly opened window and the lines it must give for
// one element. The lines are compared as a whole list, so an element written twice fails as well.
// An empty list means no element at all, which differs from an empty element such as <x/>, one
// line that has to be listed.
struct Rule {
    const char* name;
    std::function<void(frmFormBA&)> set;
    std::string_view element;
    std::vector<std::string> lines;  // empty: the element is left out
};

TEST_F(WriterTest, ValueRules) {
    using F = frmFormBA;
    // The cases show several ways of treating a missing or unknown value. Some elements are left
    // out, as for an empty sex; some fall back to a code, as 21 for a typed return code, 99 for an
    // unknown state and RES for no residential status; an empty amount becomes 0, and an untouched
    // date keeps its mask. Amounts cannot pass through a double: it holds about 17 significant
    // digits, so 12345678901234567890 would lose its last ones.
    const Rule rules[] = {
        {"empty first name left out",
         [](F& f) { f.txtFirstName.setText(""); },
         "FBAMain:FirstName",
         {}},
        {"ampersand",
         [](F& f) { f.txtMiddleName.setText("A & B"); },
         "FBAMain:MiddleName",
         {"<FBAMain:MiddleName>A And B</FBAMain:MiddleName>"}},
        {"one-character STD code left out",
         [](F& f) { f.mskSTDCode.setText("1"); },
         "FBAMain:StdCode",
         {}},
        {"two-character phone",
         [](F& f) { f.mskPhone.setText("12"); },
         "FBAMain:PhoneNo",
         {"<FBAMain:PhoneNo>12</FBAMain:PhoneNo>"}},
        {"empty sex left out", [](F& f) { f.cboSex.setText(""); }, "FBAMain:Sex", {}},
        {"female",
         [](F& f) { f.cboSex.setText("Female"); },
         "FBAMain:Sex",
         {"<FBAMain:Sex>F</FBAMain:Sex>"}},
        {"status",
         [](F& f) { f.cboStatus.setText("Hindu Undivided Family"); },
         "FBAMain:Status",
         {"<FBAMain:Status>H</FBAMain:Status>"}},
        {"no status left out", [](F& f) { f.cboStatus.setListIndex(-1); }, "FBAMain:Status", {}},
        {"citizen no",
         [](F& f) { f.cboCitizen.setText("No"); },
         "FBAMain:CitizenFlag",
         {"<FBAMain:CitizenFlag>N</FBAMain:CitizenFlag>"}},
        {"return code 25",
         [](F& f) { f.cboReturnCode.setListIndex(4); },
         "FBAMain:ReturnSection",
         {"<FBAMain:ReturnSection>25</FBAMain:ReturnSection>"}},
        {"typed return code",
         [](F& f) { f.cboReturnCode.setText("26- Other"); },
         "FBAMain:ReturnSection",
         {"<FBAMain:ReturnSection>21</FBAMain:ReturnSection>"}},
        {"original: no receipt",
         [](F& f) { f.cboReturnType.setText("Original"); },
         "FBAMain:RecieptNo",
         {}},
        {"revised: receipt",
         [](F& f) {
             // The type comes first because the receipt number is written only for a revised
             // return; the case before this one shows it left out for an original.
             f.cboReturnType.setText("Revised");
             f.txtReceiptNo.setText("R-1");
         },
         "FBAMain:RecieptNo",
         {"<FBAMain:RecieptNo>R-1</FBAMain:RecieptNo>"}},
        {"revised: untouched date",
         [](F& f) { f.cboReturnType.setText("Revised"); },
         "FBAMain:RecieptDat",
         {"<FBAMain:RecieptDat>__/__/____</FBAMain:RecieptDat>"}},
        {"neither box ticked",
         [](F& f) {
             // Both boxes are cleared, because either one ticked would give the element a value.
             f.chkFirstReturnYes.setValue(0);
             f.chkFirstReturnNo.setValue(0);
         },
         "FBAMain:FirstReturnFlag",
         {}},
        {"no box greyed",
         [](F& f) {
             // The Yes box is cleared so that the answer can come only from the No box. Its value
             // 2, the greyed state, counts as ticked, and N is written.
             f.chkAssessedToITYes.setValue(0);
             f.chkAssessedToITNo.setValue(2);
         },
         "FBAMain:IncomeTaxAssessedFlag",
         {"<FBAMain:IncomeTaxAssessedFlag>N</FBAMain:IncomeTaxAssessedFlag>"}},
        {"resident by default",
         [](F& f) { f.cboResStatus.setListIndex(-1); },
         "FBAMain:ResStatus",
         {"<FBAMain:ResStatus>RES</FBAMain:ResStatus>"}},
        {"not ordinarily resident",
         [](F& f) { f.cboResStatus.setText("R-NOR"); },
         "FBAMain:ResStatus",
         {"<FBAMain:ResStatus>NOR</FBAMain:ResStatus>"}},
        {"no representative", [](F& f) { f.ChkCapacityReprYes.setValue(0); }, "FBAMain:RaName", {}},
        {"representative without PAN",
         [](F& f) { f.ChkCapacityReprYes.setValue(1); },
         "FBAMain:RaPanNo",
         {}},
        {"representative named",
         [](F& f) { f.ChkCapacityReprYes.setValue(1); },
         "FBAMain:RaName",
         {"<FBAMain:RaName/>"}},
        {"due date 30th November",
         [](F& f) { f.cboAudited.setListIndex(2); },
         "FBAMain:LiableAccSec44aaFlag",
         {"<FBAMain:LiableAccSec44aaFlag>N</FBAMain:LiableAccSec44aaFlag>"}},
        {"no due date",
         [](F& f) { f.cboAudited.setListIndex(-1); },
         "FBAMain:LiableAccSec44aaFlag",
         {}},
        {"india",
         [](F& f) { f.cboCountry.setText("INDIA"); },
         "FormCommon:country",
         {"<FormCommon:country>91</FormCommon:country>"}},
        {"afghanistan",
         [](F& f) { f.cboCountry.setText("AFGHANISTAN"); },
         "FormCommon:country",
         {"<FormCommon:country>93</FormCommon:country>"}},
        {"state",
         [](F& f) { f.cboState.setText("TELANGANA"); },
         "FormCommon:State",
         {"<FormCommon:State>36</FormCommon:State>"}},
        {"unknown state",
         [](F& f) { f.cboState.setText("Atlantis"); },
         "FormCommon:State",
         {"<FormCommon:State>99</FormCommon:State>"}},
        {"empty amount",
         [](F& f) { f.txtNetZizaraZez.setText(""); },
         "FBAMain:NetZizaraZez",
         {"<FBAMain:NetZizaraZez>0</FBAMain:NetZizaraZez>"}},
        {"decimals",
         [](F& f) { f.txtNetZizaraZez.setText("1500.50"); },
         "FBAMain:NetZizaraZez",
         {"<FBAMain:NetZizaraZez>1500.5</FBAMain:NetZizaraZez>"}},
        {"grouped figure written whole",
         [](F& f) { f.txtNetZizaraZez.setText("1,500"); },
         "FBAMain:NetZizaraZez",
         {"<FBAMain:NetZizaraZez>1500</FBAMain:NetZizaraZez>"}},
        {"twenty digits kept whole",
         [](F& f) { f.txtRefundAmount.setText("12345678901234567890"); },
         "FBAMain:RefundAmount",
         {"<FBAMain:RefundAmount>12345678901234567890</FBAMain:RefundAmount>"}},
        {"a total in the E form written out",
         [](F& f) { f.txtNetZizaraZez.setText("1.5E+19"); },
         "FBAMain:NetZizaraZez",
         {"<FBAMain:NetZizaraZez>15000000000000000000</FBAMain:NetZizaraZez>"}},
        {"date",
         [](F& f) { f.mskDOB.setText("31/03/2014"); },
         "FBAMain:DateOfBirth",
         {"<FBAMain:DateOfBirth>2014-03-31</FBAMain:DateOfBirth>"}},
        {"untouched date",
         [](F& f) { f.mskDOB.setText(""); },
         "FBAMain:DateOfBirth",
         {"<FBAMain:DateOfBirth>__/__/____</FBAMain:DateOfBirth>"}},
        {"saving account",
         [](F& f) { f.cboAccountType.setText("Saving"); },
         "FBAMain:AccountType",
         {"<FBAMain:AccountType>S</FBAMain:AccountType>"}},
    };
    // Each case opens the return again before making its change, since no case undoes what it set.
    // The trace puts the case's name into a failure, which would otherwise show only the element's
    // lines.
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.name);
        frmFormBA& f = openReturn();
        r.set(f);
        EXPECT_EQ(linesOf(document(), r.element), r.lines);
    }
}

// Every box the document writes holds a figure of its own: a box written
// into another box's element shows as that element holding the wrong figure.
// The pairs are the return's own, listed here rather than read from the
// writer, so that a slip in the writer's table cannot slip into the test.
TEST_F(WriterTest, EachElementHoldsItsOwnBoxsFigure) {
    // Ties an element to the control that feeds it. What is typed and what is written are kept
    // apart because the writer converts some values: 10/01/1961, day first, is written as
    // 1961-01-10. For plain texts and figures the two are the same.
    struct Box {
        std::string_view element;
        std::string_view control;
        std::string typed;
        std::string written;  // as the element holds it
    };
    // No value appears twice, which is what makes a mix-up visible: if the phone element took the
    // mobile box, it would hold 9800000007 instead of 29999999. A new entry needs a value of its
    // own, in a form its box accepts unchanged.
    std::vector<Box> boxes = {
        {"FBAMain:PAN", "mskPAN", "ABCPA1111A", "ABCPA1111A"},
        {"FBAMain:FirstName", "txtFirstName", "First", "First"},
        {"FBAMain:MiddleName", "txtMiddleName", "Middle", "Middle"},
        {"FBAMain:SurName", "txtName", "Surname", "Surname"},
        {"FormCommon:FlatDoorBuilding", "txtAddress1", "Flat 1", "Flat 1"},
        {"FormCommon:PremisesBuildingVillage", "txtAddress2", "Premises 2", "Premises 2"},
        {"FormCommon:RoadStreet", "txtAddress3", "Road 3", "Road 3"},
        {"FormCommon:AreaLocality", "txtAddress4", "Area 4", "Area 4"},
        {"FormCommon:TownCityDistrict", "txtTown", "Town 5", "Town 5"},
        {"FormCommon:Pincode", "mskPin", "110006", "110006"},
        {"FBAMain:MobileNo", "mskMobileNo", "9800000007", "9800000007"},
        {"FBAMain:StdCode", "mskSTDCode", "088", "088"},
        {"FBAMain:PhoneNo", "mskPhone", "29999999", "29999999"},
        {"FBAMain:DateOfBirth", "mskDOB", "10/01/1961", "1961-01-10"},
        {"FBAMain:EmailId", "txtEmail", "mail11@example.in", "mail11@example.in"},
        {"FBAMain:Ward", "txtWard", "Ward 12", "Ward 12"},
        {"FBAMain:RecieptNo", "txtReceiptNo", "Receipt 13", "Receipt 13"},
        {"FBAMain:RecieptDat", "mskOriFillDate", "14/02/2014", "2014-02-14"},
        {"FBAMain:ValuationDate", "mskValuationDate", "15/03/2014", "2014-03-15"},
        {"FBAMain:RaName", "txtReprName", "Representative 16", "Representative 16"},
        {"FBAMain:RaAddress", "txtReprAddress", "Address 17", "Address 17"},
        {"FBAMain:RaPanNo", "mskReprPAN", "BCDPB1818B", "BCDPB1818B"},
        {"FBAMain:BankAcNo", "txtBankAccountNo", "1919191919", "1919191919"},
        {"FBAMain:IfscCode", "txtMICRCode", "IFSC0000020", "IFSC0000020"},
        {"FormCommon:StyledName", "txtVerificationName", "Verifier 21", "Verifier 21"},
        {"FormCommon:LandlordName", "txtVerificationFather", "Father 22", "Father 22"},
        {"FormCommon:AssesseePAN", "mskVerificationPAN", "CDEPC2323C", "CDEPC2323C"},
        {"FormCommon:verDesignation", "txtVerificationCapacity", "Capacity 24", "Capacity 24"},
        {"FormCommon:VerificationPlace", "txtVerificationPlace", "Place 25", "Place 25"},
        {"FormCommon:VerificationDate", "mskVerificationDate", "26/07/2014", "2014-07-26"},
    };
    // The figures, the totals of the schedules before the aggregates they
    // feed, so that a box's own change handling cannot overwrite one set earlier.
    const std::pair<std::string_view, std::string_view> figures[] = {
        {"FBAMain:TotalPrepaidTaxInterestTotal", "txtAmtBTPTotal"},
        {"FBAMain:TotalValImmovableProp", "txtAggregateImmovableProperty"},
        {"FBAMain:TotalValMovableProp", "TotalValMovableProp"},
        {"FBAMain:TotalValJewellery", "txtJewlNetAmtTotal"},
        {"FBAMain:TotalValFirmAssets", "txtTotalInterestAmount"},
        {"FBAMain:DepositBank", "txtMovTotalDeposit"},
        {"FBAMain:InvestBond", "txtMovAmtBondInvestment"},
        {"FBAMain:InvestNSS", "txtMovAmtPostal"},
        {"FBAMain:TotalAmtLoanAdv", "txtMovAmtFirm"},
        {"FBAMain:OtherPropClaim", "txtMovAmtOther"},
        {"FBAMain:TotalVAlCostOthrProp", "txtTotalValOtherProperty"},
        {"FBAMain:TotalLiabilityOtrProp", "txtTotalLiabilityOtherProp"},
        {"FBAMain:NetAmtOtrProp", "txtNetAmtOthProperty"},
        {"FBAMain:AgregateValImmovableProp", "txtAggImmovableProperty"},
        {"FBAMain:AgregateValMovableProp", "txtAggMovableProperty"},
        {"FBAMain:AgregateValJewelleryProp", "txtAggrValOfJewellery"},
        {"FBAMain:AggregateValOtherPerson", "txtInducibleNetWealth"},
        {"FBAMain:AgreValFirmAssets", "txtAggValueOfInterest"},
        {"FBAMain:NetWealth", "txtNETWEALTHInFigure"},
        {"FBAMain:NetZizaraZez", "txtNetZizaraZez"},
        {"FBAMain:IntOnLateFiling", "txtLateFilingInterest"},
        {"FBAMain:TotalTaxIntPayable", "txtTotalTaxAndInterest"},
        {"FBAMain:PrepaidTaxInterestTotal", "txtTaxInterestPaid"},
        {"FBAMain:BalTaxAndIntPayable", "txtAmtPayable"},
        {"FBAMain:RefundAmount", "txtRefundAmount"},
    };
    // Numbers the figures from 1 in list order.
    int n = 0;
    for (const auto& [element, control] : figures) {
        // Gives 1001, 2002 and so on up to 25025: all different, none of them 0, which an empty
        // box would also give, and without decimals or grouping, so that they are written just as
        // typed.
        const std::string figure = std::to_string(1001 * ++n);
        // Added behind the texts, which keeps the order of the figures list when the boxes are
        // filled.
        boxes.push_back({element, control, figure, figure});
    }

    frmFormBA& f = openReturn();
    // The schedules whose totals are written only with a line.
    f.sprScheduleBTP.setText(1, 1, "0510308");
    f.sprMovableProperty.setText(1, 1, "Deposits");
    f.sprAssetInterest.setText(1, 1, "Firm");
    // The receipt number and its date are written only for a revised return, and the
    // representative's elements only with the box below ticked; without these two lines those
    // entries would find no element.
    f.cboReturnType.setText("Revised");
    f.ChkCapacityReprYes.setValue(ui::CheckBox::Checked);
    // The boxes are filled in list order, totals before aggregates; moving an entry can let a
    // later box's handler replace a figure already set.
    for (const Box& b : boxes) ui::setControlText(f, b.control, b.typed);
    // Runs after all boxes are filled, not along with them, so it also catches a box that a later
    // one has overwritten or that reshaped its text. The test stops here in that case, because a
    // difference in the document would then say nothing about the writer.
    for (const Box& b : boxes) ASSERT_EQ(ui::controlText(f, b.control), b.typed) << b.control;

    const std::string text = document();
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.element);
        const std::string element(b.element);
        // The one-line list asks for the element exactly once: a missing element, a second one and
        // a wrong figure all fail.
        EXPECT_EQ(linesOf(text, b.element),
                  std::vector<std::string>{"<" + element + ">" + b.written + "</" + element + ">"});
    }
}

// Works in three stages on one window: the empty grids, then a set of awkward rows written out
// together, then a single name among the other persons. The document is made anew at each stage.
// Cells are addressed by column first, then row.
TEST_F(WriterTest, ScheduleRules) {
    frmFormBA& f = openReturn();
    // All grids empty: three totals and the other-properties group.
    std::string text = document();
    EXPECT_TRUE(linesOf(text, "FBAMain:TotalPrepaidTaxInterestTotal").empty());
    EXPECT_TRUE(linesOf(text, "FBAMain:TotalValMovableProp").empty());
    EXPECT_TRUE(linesOf(text, "FBAMain:TotalValFirmAssets").empty());
    // Unlike the three totals above, the jewellery total is written even with no item in its grid.
    EXPECT_EQ(linesOf(text, "FBAMain:TotalValJewellery").size(), 1u);
    // With no property of the kind, its flag is still written, as N.
    EXPECT_EQ(linesOf(text, "FBAMain:AgriFlag"),
              std::vector<std::string>{"<FBAMain:AgriFlag>N</FBAMain:AgriFlag>"});

    // A blank row between two filled ones; serial numbers lose their zeros;
    // BSR codes their blanks.
    f.sprScheduleBTP.setText(1, 1, " 0510308 ");
    f.sprScheduleBTP.setText(3, 1, "00123");
    // Row 2 stays blank between two filled rows. It is not dropped: it gives an empty BSR code and
    // a challan number of 0, so the rows after it keep their place.
    f.sprScheduleBTP.setText(1, 3, "0510309");
    // Only the third row has a kind. The two blank rows above it give no kind, so a single 3 is
    // written, yet each of them gives a debt element, while the cash row gives none: two debts in
    // all.
    f.sprMovableProperty.setText(1, 3, "Cash-in-Hand");
    f.sprMovableProperty.setNumber(2, 3, 500);
    f.sprImmovableProperty.setText(1, 1, "Urban Land");
    // Another country than India, and the element is still expected to hold 91, India's code.
    f.sprImmovableProperty.setText(9, 1, "NEPAL");
    // A single blank as the valuer's name is kept and written as it is, whereas the two blanks in
    // the jewellery grid below leave that valuer's element out.
    f.sprImmovableProperty.setText(15, 1, " ");
    f.sprJewellery.setText(1, 1, "Ring");
    f.sprJewellery.setText(10, 1, "  ");
    f.sprJewellery.setText(1, 2, "Chain");
    // Column 1 names the item a stone belongs to, here out of order: the first stone goes to item
    // 2, the second to item 5, which does not exist, and the third to item 1. Two of the three are
    // therefore written.
    f.sprPreciousStone.setText(1, 1, "2");
    f.sprPreciousStone.setText(1, 2, "5");
    f.sprPreciousStone.setText(1, 3, "1");
    f.sprScheduleOPR.setText(1, 1, "ResidentialBuilding");
    // Differs from the row above only in its capitals, and so matches no kind and gives no
    // property.
    f.sprScheduleOPR.setText(1, 2, "residentialbuilding");
    // Entered as text with its comma. The cost keeps the comma, while an amount box drops it:
    // 1,500 there is written as 1500.
    f.sprScheduleOPR.setText(2, 1, "12,500");
    // The text made before the rows were entered no longer matches the window.
    text = document();
    EXPECT_EQ(linesOf(text, "FBAMain:BsrCode"),
              (std::vector<std::string>{"<FBAMain:BsrCode>0510308</FBAMain:BsrCode>",
                                        "<FBAMain:BsrCode/>",
                                        "<FBAMain:BsrCode>0510309</FBAMain:BsrCode>"}));
    // The leading zeros of 00123 are dropped here, while the BSR code 0510308 keeps its own.
    EXPECT_EQ(linesOf(text, "FBAMain:ChallanNo")[0], "<FBAMain:ChallanNo>123</FBAMain:ChallanNo>");
    EXPECT_EQ(linesOf(text, "FBAMain:ChallanNo")[1], "<FBAMain:ChallanNo>0</FBAMain:ChallanNo>");
    EXPECT_EQ(
        linesOf(text, "FBAMain:MovablePropDescType"),
        std::vector<std::string>{"<FBAMain:MovablePropDescType>3</FBAMain:MovablePropDescType>"});
    EXPECT_EQ(linesOf(text, "FBAMain:DebtOwnedMovableProp").size(), 2u) << "none for cash in hand";
    EXPECT_EQ(linesOf(text, "FBAMain:ImmovablePropType")[0],
              "<FBAMain:ImmovablePropType>U</FBAMain:ImmovablePropType>");
    EXPECT_EQ(linesOf(text, "FBAMain:ImmovCountry")[0],
              "<FBAMain:ImmovCountry>91</FBAMain:ImmovCountry>");
    EXPECT_EQ(linesOf(text, "FBAMain:NameOfRegValuer"),
              std::vector<std::string>{"<FBAMain:NameOfRegValuer> </FBAMain:NameOfRegValuer>"});
    EXPECT_TRUE(linesOf(text, "FBAMain:NameRegValuer").empty());
    // The stone of item 2 is written inside item 2 only; one of no item nowhere.
    const std::size_t chain = text.find("<FBAMain:JewelleryDescription>Chain");
    const std::size_t stones = text.find("<FBAMain:SchJewelStones>");
    // A missing block would set stones to npos, the largest value, and the comparison below would
    // hold for nothing; its presence is therefore checked first.
    EXPECT_NE(text.find("<FBAMain:SchJewelStones>"), std::string::npos);
    EXPECT_LT(text.find("<FBAMain:JewelleryDescription>Ring"), stones);
    EXPECT_EQ(linesOf(text, "FBAMain:PreciousStoneValue").size(), 2u);
    EXPECT_GT(text.find("<FBAMain:SchJewelStones>", chain), chain);
    // Other properties: only the exact head counts; the cost is written as typed.
    EXPECT_EQ(linesOf(text, "FBAMain:Cost"),
              std::vector<std::string>{"<FBAMain:Cost>12,500</FBAMain:Cost>"});
    EXPECT_EQ(linesOf(text, "FBAMain:ResidencialFlag"),
              std::vector<std::string>{"<FBAMain:ResidencialFlag>Y</FBAMain:ResidencialFlag>"});
    // INW with a total of 0 writes nothing.
    f.sprInducibleNetWealth.setText(1, 1, "Asha");
    // A name alone does not bring the schedule out. The document is asked for afresh, as text was
    // made before the name was entered.
    EXPECT_TRUE(linesOf(document(), "FBAMain:SchWealthOther").empty());
}

// The tables of the document and the printed return name the window's
// controls by text: each name is a control of the real window that this
// edition shows, so a control renamed on the window fails here, not silently
// in a field the reading passes over.
TEST_F(DocumentTest, EveryControlTheDocumentAndThePrintedReturnNameIsOnTheWindow) {
    frmFormBA& form = openReturn();
    // Each list carries a label that goes into the trace, so a failure tells which table names the
    // control.
    const std::pair<const char*, std::vector<std::string_view>> lists[] = {
        {"written into the document", writtenControls()},
        {"read from the document", readControls()},
        {"printed", printedControls()},
    };
    for (const auto& [what, names] : lists) {
        SCOPED_TRACE(what);
        // With an empty list the loop below would pass without checking anything.
        EXPECT_FALSE(names.empty());
        for (std::string_view name : names) {
            const ui::Control* control = form.findControl(name);
            // Stops the test before the null pointer is used on the next line. A hidden control
            // does not stop it, so one run reports the hidden ones together.
            ASSERT_NE(control, nullptr) << name;
            EXPECT_TRUE(control->visible()) << name << " is not part of this edition's window";
        }
    }
}

}  // namespace
}  // namespace levora::formba::test
