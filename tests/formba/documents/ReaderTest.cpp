// Reading documents back into the window: the return fields' choices, the
// schedules' row rule, and the commands that open files.
#include <functional>

#include "formba/documents/FormBAXml.h"
#include "formba/documents/ReturnFiles.h"
#include "platform/basic/Conversions.h"
#include "tests/formba/documents/DocumentFixture.h"

namespace levora::formba::test {
namespace {

// A document around a body of return fields and schedules.
std::string document(std::string_view formBA, std::string_view address = "") {
    // The Address element is written even when no address is passed, so such a body gives the
    // reader an address without a State rather than no address at all. The prolog names no
    // encoding; the encoding test overwrites everything before the first "?>" to add one, so the
    // prolog has to stay at the very start.
    return "<?xml version=\"1.0\"?>\r\n"
           "<FORMP2:Form xmlns:FORMP2=\"u\" xmlns:FBAMain=\"v\" xmlns:FormCommon=\"w\" "
           "xmlns:FormBA=\"x\"><FormBA:FormBA><FBAMain:Form_BA>" +
           std::string(formBA) + "<FBAMain:Address>" + std::string(address) +
           "</FBAMain:Address></FBAMain:Form_BA></FormBA:FormBA></FORMP2:Form>";
}

// Offers two ways in. read hands parsed text straight to the reader, so values set in the window
// beforehand can show what the reader leaves alone. import presses the button and so also covers
// the file choice, the emptying of the window and the messages.
class ReaderTest : public DocumentTest {
  protected:
    // No file, dialog or message takes part here. The prefix passed on is the one document() gives
    // its return fields, so a body written with another prefix would not fit it.
    void read(std::string_view text) {
        ReadFormBAXml(window(), xml::Document::parse(text), "FBAMain:");
    }
    // Imports a file through the button, the dialog answering with it; a
    // message expected on the way is queued after the dialog.
    void import(std::string_view text, std::string_view message = "") {
        // Each import writes the same file name, so a second import in one test replaces the first
        // file.
        const auto file = install.root() / "return.xml";
        writeFile(file, text);
        // The answers are queued before the click, in the order the import asks for them: first
        // the file, then the message if one is due.
        dialogs.expectOpenFile(file);
        // An empty message queues no box. Only an Information box with an OK button fits here;
        // tests that expect an Exclamation box queue it themselves and click the button directly.
        if (!message.empty())
            dialogs.expectBox(std::string(message), ui::MsgButtons::OK, ui::MsgIcon::Information,
                              "ZizaraZez", ui::MsgResult::OK);
        window().btnImport.click();
    }
};

// Separates three outcomes for a code without a state of its own: 37 and 99 select OTHERS, 0,
// empty and abc clear the box, and 45 leaves it as it was. A fraction such as 10.5 still finds a
// state.
TEST_F(ReaderTest, StateCodes) {
    struct Case {
        const char* code;
        std::string expected;  // "keep": unchanged
    };
    // "keep" is a marker for the check below, not a text the box should show.
    const Case cases[] = {
        {"01", "Andmaan And Nicobar Island"},
        {"36", "TELANGANA"},
        {"99", "OTHERS"},
        {"37", "OTHERS"},
        {"0", ""},
        {"", ""},
        {"10.5", "Gujarat"},
        {"45", "keep"},
        {"abc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        frmFormBA& f = openReturn();
        // Delhi is put in before every read, and no row expects it by name, so a box that was left
        // alone can be told from one that was cleared or set.
        f.cboState.setText("Delhi");
        read(document("", std::string("<FormCommon:State>") + c.code + "</FormCommon:State>"));
        EXPECT_EQ(f.cboState.text(), c.expected == "keep" ? "Delhi" : c.expected);
        // The country is INDIA whatever the state code did, even where the state was kept or
        // cleared.
        EXPECT_EQ(f.cboCountry.text(), "INDIA");
    }
    // An absent state leaves no entry selected.
    frmFormBA& f = openReturn();
    // A missing State element differs from code 45: Delhi does not survive it, and the selection
    // goes to -1.
    f.cboState.setText("Delhi");
    read(document(""));
    EXPECT_EQ(f.cboState.listIndex(), -1);
}

// One row of the Choices table: before prepares the window, body is read into it, and shown turns
// the field under test into text to compare with expected. std::function lets rows hold lambdas of
// different types side by side.
struct Choice {
    const char* name;
    std::string body;
    std::function<void(frmFormBA&)> before;
    std::function<std::string(frmFormBA&)> shown;
    std::string expected;
};

TEST_F(ReaderTest, Choices) {
    // Takes a pointer to member, so a row can name its box before any window is open. The returned
    // lambda copies that pointer and applies it to the window it is given later.
    auto text = [](ui::ComboBox frmFormBA::*box) {
        return [box](frmFormBA& f) { return (f.*box).text(); };
    };
    // Joins both boxes of a yes/no pair, yes first: "10" is yes alone and "01" is no alone. Both
    // ticked or neither ticked would give "11" or "00" and fail, which a look at one box would
    // miss.
    auto ticks = [](ui::CheckBox frmFormBA::*yes, ui::CheckBox frmFormBA::*no) {
        return [yes, no](frmFormBA& f) {
            return std::to_string((f.*yes).value()) + std::to_string((f.*no).value());
        };
    };
    // The same idea as text, needed again because a pointer to a MaskedBox member is a different
    // type from one to a ComboBox member.
    auto masked = [](ui::MaskedBox frmFormBA::*box) {
        return [box](frmFormBA& f) { return (f.*box).text(); };
    };
    auto none = [](frmFormBA&) {};
    // The rows pin what happens to unknown and absent values, which differs by field. Sex falls to
    // Female for "m" as well as for nothing, so the match is case-sensitive. Status X and section
    // 26 keep the earlier choice, but a return type set to Revised goes back to Original. The text
    // "soon" leaves the birth date alone, while the blank mask "__/__/____" replaces a
    // verification date. An absent figure turns 700 into 0.
    const Choice cases[] = {
        {"sex m", "<FBAMain:Sex>M</FBAMain:Sex>", none, text(&frmFormBA::cboSex), "Male"},
        {"sex lower case", "<FBAMain:Sex>m</FBAMain:Sex>", none, text(&frmFormBA::cboSex),
         "Female"},
        {"sex absent", "", none, text(&frmFormBA::cboSex), "Female"},
        {"status", "<FBAMain:Status>C</FBAMain:Status>", none, text(&frmFormBA::cboStatus),
         "Companies"},
        {"status other", "<FBAMain:Status>X</FBAMain:Status>",
         [](frmFormBA& f) { f.cboStatus.setText("Individual"); }, text(&frmFormBA::cboStatus),
         "Individual"},
        {"e-return is original", "", [](frmFormBA& f) { f.cboReturnType.setText("Revised"); },
         text(&frmFormBA::cboReturnType), "Original"},
        {"section 23", "<FBAMain:ReturnSection>23</FBAMain:ReturnSection>", none,
         text(&frmFormBA::cboReturnCode), "23- Revised Return u/s 15"},
        {"section 26", "<FBAMain:ReturnSection>26</FBAMain:ReturnSection>",
         [](frmFormBA& f) { f.cboReturnCode.setListIndex(1); }, text(&frmFormBA::cboReturnCode),
         "22- After due date u/s 15"},
        {"due date", "<FBAMain:LiableAccSec44aaFlag>S</FBAMain:LiableAccSec44aaFlag>", none,
         text(&frmFormBA::cboAudited), "30th September"},
        {"first return yes", "<FBAMain:FirstReturnFlag>Y</FBAMain:FirstReturnFlag>", none,
         ticks(&frmFormBA::chkFirstReturnYes, &frmFormBA::chkFirstReturnNo), "10"},
        {"assessed absent", "", none,
         ticks(&frmFormBA::chkAssessedToITYes, &frmFormBA::chkAssessedToITNo), "01"},
        {"representative", "<FBAMain:ReturnFiledByRa>Y</FBAMain:ReturnFiledByRa>", none,
         ticks(&frmFormBA::ChkCapacityReprYes, &frmFormBA::ChkCapacityReprNo), "10"},
        {"birth date", "<FBAMain:DateOfBirth>2014-03-31</FBAMain:DateOfBirth>", none,
         masked(&frmFormBA::mskDOB), "31/03/2014"},
        {"year one", "<FBAMain:DateOfBirth>0001-01-01</FBAMain:DateOfBirth>", none,
         masked(&frmFormBA::mskDOB), "01/01/0001"},
        {"no date", "<FBAMain:DateOfBirth>soon</FBAMain:DateOfBirth>",
         [](frmFormBA& f) { f.mskDOB.setText("02/02/1950"); }, masked(&frmFormBA::mskDOB),
         "02/02/1950"},
        {"verification date",
         "<FBAMain:declrn><FormCommon:VerificationDate>2014-03-31</FormCommon:VerificationDate></"
         "FBAMain:declrn>",
         none, masked(&frmFormBA::mskVerificationDate), "31/03/2014"},
        {"verification untouched",
         "<FBAMain:declrn><FormCommon:VerificationDate>__/__/____</FormCommon:VerificationDate></"
         "FBAMain:declrn>",
         [](frmFormBA& f) { f.mskVerificationDate.setText("01/01/2014"); },
         masked(&frmFormBA::mskVerificationDate), "__/__/____"},
        {"figure absent", "", [](frmFormBA& f) { f.txtNetZizaraZez.setText("700"); },
         [](frmFormBA& f) { return f.txtNetZizaraZez.text(); }, "0"},
    };
    for (const Choice& c : cases) {
        SCOPED_TRACE(c.name);
        frmFormBA& f = openReturn();
        // Has to run before the read: rows such as "status other" prove that a value is kept, or
        // replaced, only if it was there first.
        c.before(f);
        read(document(c.body));
        EXPECT_EQ(c.shown(f), c.expected);
    }
}

// Well-formed XML of another kind is not refused: no message appears. The name and the totals are
// emptied all the same, while the PAN and the sex chosen by the sample stay.
TEST_F(ReaderTest, AnotherKindOfDocumentChangesNoFieldOfAMissingGroup) {
    frmFormBA& f = openReturn();
    fillSampleReturn(f, 2);
    // Taken from the filled window instead of being written out, so the check follows the sample
    // data if that changes.
    const std::string pan = f.mskPAN.text();
    import("<?xml version=\"1.0\"?><catalog><book>x</book></catalog>");
    EXPECT_TRUE(dialogs.shownBoxes().empty());
    EXPECT_EQ(f.mskPAN.text(), pan);
    EXPECT_EQ(f.txtFirstName.text(), "");
    EXPECT_EQ(f.cboCountry.text(), "INDIA");
    EXPECT_EQ(f.txtAmtBTPTotal.text(), "0");
    EXPECT_EQ(f.cboSex.text(), "Male");
}

TEST_F(ReaderTest, ScheduleRowRule) {
    frmFormBA& f = openReturn();
    // Kept before the read, because the read itself raises maxRows.
    const int rows = f.sprScheduleBTP.maxRows();
    std::string body;
    // Writes one payment more than the grid has rows, which forces it to grow by exactly one. The
    // day is i % 9 + 1, always a single digit from 1 to 9, so the "0" before it gives a valid date
    // for any row count: i = 1 gives 2014-07-02 and i = 9 gives 2014-07-01.
    for (int i = 1; i <= rows + 1; ++i)
        body += "<FBAMain:TaxPayment><FBAMain:BsrCode>B" + std::to_string(i) +
                "</FBAMain:BsrCode><FBAMain:DepositDate>2014-07-0" + std::to_string(i % 9 + 1) +
                "</FBAMain:DepositDate><FBAMain:DepositAmount>100</FBAMain:DepositAmount></"
                "FBAMain:TaxPayment>";
    read(document(body));
    EXPECT_EQ(f.sprScheduleBTP.maxRows(), rows + 1);
    // Cells are addressed column first, then row. The last payment must land in the added row and
    // not overwrite an earlier one.
    EXPECT_EQ(f.sprScheduleBTP.text(1, rows + 1), "B" + std::to_string(rows + 1));
    EXPECT_EQ(f.sprScheduleBTP.text(2, 1), "02/07/2014");
    // Every payment is 100, so a total short by 100 would mean the added row was left out of the
    // sum.
    EXPECT_EQ(f.txtAmtBTPTotal.text(), std::to_string(100 * (rows + 1)));
}

// Jewellery item A has two stones, B none and C one, so the stones of all items must share one
// grid without gaps. The properties are given out of order, with one residential entry before the
// land and one after it, to show that rows follow the kind and not the place in the file.
TEST_F(ReaderTest, StonesRunOnAcrossItemsAndOtherPropertiesComeGroupedAsText) {
    frmFormBA& f = openReturn();
    read(document(
        "<FBAMain:SchJewellery><FBAMain:JewelleryDescription>A</FBAMain:JewelleryDescription>"
        "<FBAMain:SchJewelStones><FBAMain:PreciousStoneDescription>s1</"
        "FBAMain:PreciousStoneDescription></FBAMain:SchJewelStones>"
        "<FBAMain:SchJewelStones><FBAMain:PreciousStoneDescription>s2</"
        "FBAMain:PreciousStoneDescription></FBAMain:SchJewelStones>"
        "</FBAMain:SchJewellery>"
        "<FBAMain:SchJewellery><FBAMain:JewelleryDescription>B</FBAMain:JewelleryDescription></"
        "FBAMain:SchJewellery>"
        "<FBAMain:SchJewellery><FBAMain:JewelleryDescription>C</FBAMain:JewelleryDescription>"
        "<FBAMain:SchJewelStones><FBAMain:PreciousStoneDescription>s3</"
        "FBAMain:PreciousStoneDescription></FBAMain:SchJewelStones>"
        "</FBAMain:SchJewellery>"
        "<FBAMain:TotalValJewellery>1500.50</FBAMain:TotalValJewellery>"
        "<FBAMain:SchOtherProperties>"
        "<FBAMain:ImmovablePropertyResidencial><FBAMain:DoorNo>R1</FBAMain:DoorNo></"
        "FBAMain:ImmovablePropertyResidencial>"
        "<FBAMain:ImmovablePropertyAgri><FBAMain:DoorNo>12A</FBAMain:DoorNo></"
        "FBAMain:ImmovablePropertyAgri>"
        "<FBAMain:ImmovablePropertyNonAgri><FBAMain:DoorNo>12A</"
        "FBAMain:DoorNo><FBAMain:SurveyPlotNo>45/2</FBAMain:SurveyPlotNo></"
        "FBAMain:ImmovablePropertyNonAgri>"
        "<FBAMain:ImmovablePropertyResidencial><FBAMain:DoorNo>R2</FBAMain:DoorNo></"
        "FBAMain:ImmovablePropertyResidencial>"
        "<FBAMain:DepositBank>5</FBAMain:DepositBank><FBAMain:InvestBond>1,000</FBAMain:InvestBond>"
        "</FBAMain:SchOtherProperties>"));
    auto& stones = f.sprPreciousStone;
    // Column 1 holds the number of the item a stone belongs to. s1 and s2 belong to item 1 and s3
    // to item 3, which gives "113"; item B takes up a number but no row.
    EXPECT_EQ(stones.text(1, 1) + stones.text(1, 2) + stones.text(1, 3), "113");
    EXPECT_EQ(stones.text(2, 3), "s3");
    // The one total in the file fills two boxes, and 1500.50 loses its closing zero in both.
    EXPECT_EQ(f.txtJewlNetAmtTotal.text(), "1500.5");
    EXPECT_EQ(f.txtAggrValOfJewellery.text(), "1500.5");
    auto& opr = f.sprScheduleOPR;
    // Agricultural land comes first, then non-agricultural, then residential. R1 stands first in
    // the file yet lands in row 3, with R2 after it in row 4.
    EXPECT_EQ(opr.text(1, 1), "AgriculturalLand");
    EXPECT_EQ(opr.text(1, 2), "Non-AgriculturalLand");
    // Door and plot numbers must stay text: 12A is not cut to 12, and 45/2 is neither divided nor
    // taken for a date.
    EXPECT_EQ(opr.text(4, 2), "12A");
    EXPECT_EQ(opr.text(12, 2), "45/2");
    EXPECT_EQ(opr.text(1, 3), "ResidentialBuilding");
    EXPECT_EQ(opr.text(4, 4), "R2");
    EXPECT_EQ(f.txtMovTotalDeposit.text(), "5");
    // The grouping comma of 1,000 is dropped on the way into the box.
    EXPECT_EQ(f.txtMovAmtBondInvestment.text(), "1000");
}

TEST_F(ReaderTest, ImportCancelledChangesNothing) {
    frmFormBA& f = openReturn();
    fillSampleReturn(f, 1);
    // The whole snapshot is compared, not a few fields, because a cancelled dialog must leave even
    // the emptying of the window undone.
    const Snapshot before = snapshot(f);
    // nullopt is the dialog's answer when no file was chosen.
    dialogs.expectOpenFile(std::nullopt);
    f.btnImport.click();
    EXPECT_EQ(snapshot(f), before);
    EXPECT_TRUE(dialogs.shownBoxes().empty());
    EXPECT_EQ(dialogs.fileRequests().back().title, "Select XML file.");
    EXPECT_EQ(dialogs.fileRequests().back().filter, "e-Return File (*.xml)|*.xml");
}

TEST_F(ReaderTest, ImportOfAFileThatIsNoXmlEmptiesTheWindowAndSaysSo) {
    frmFormBA& f = openReturn();
    fillSampleReturn(f, 1);
    import("this is not <xml", "Blank or Invalid XML file, could not load the file");
    // Makes sure the queued message was really shown; without this an import that failed silently
    // would pass.
    dialogs.verifyAllConsumed();
    // The sample data is gone although nothing could be read: a refused file does not bring the
    // earlier return back.
    EXPECT_EQ(f.txtFirstName.text(), "");
    EXPECT_EQ(f.sprScheduleBTP.dataRowCnt(), 0);
}

TEST_F(ReaderTest, ASecondImportTakesNothingFromTheFirst) {
    frmFormBA& f = openReturn();
    fillSampleReturn(f, 3);
    // Taken before the second openReturn, and f is not used after it.
    const std::string full = FormBADocumentText(*app, f, true);
    frmFormBA& g = openReturn();
    g.txtFirstName.setText("Only");
    // Holds little more than a first name, so anything else found at the end must have come from
    // the full file.
    const std::string small = FormBADocumentText(*app, g, true);
    import(full);
    import(small);
    // The full file was imported in between, so "Only" must have come back from the second file.
    // The empty middle name, the empty payment grid and the total of 0 show that nothing of the
    // first was left.
    EXPECT_EQ(g.txtFirstName.text(), "Only");
    EXPECT_EQ(g.txtMiddleName.text(), "");
    EXPECT_EQ(g.sprScheduleBTP.dataRowCnt(), 0);
    EXPECT_EQ(g.txtAmtBTPTotal.text(), "0");
}

// A file is read in the encoding it declares, or refused whole with the
// import's own message: never a name in the letters of another encoding.
TEST_F(ReaderTest, ImportReadsTheDeclaredEncodingOrRefusesTheFile) {
    // Builds a file whose name bytes are already in the encoding under test. Nothing is converted
    // here, so the declaration and the bytes can be made to disagree on purpose.
    const auto declared = [](std::string_view encoding, std::string_view name) {
        std::string text =
            document("<FBAMain:FirstName>" + std::string(name) + "</FBAMain:FirstName>");
        // The replacement stops just before "?>", which stays and closes the new prolog. With no
        // encoding given the prolog is left as it is, and XML then takes the file for UTF-8.
        if (!encoding.empty())
            text.replace(0, text.find("?>"),
                         "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) + "\"");
        return text;
    };
    // The expected names are UTF-8 whatever the file used: byte E9 of windows-1252 becomes C3 A9,
    // and byte 80 becomes the three bytes of the euro sign. E9 followed by "<" is broken UTF-8, so
    // that file is refused, and an unknown encoding is refused even though its name is plain
    // ASCII.
    const struct {
        std::string file;
        std::string name;  // empty: refused
    } cases[] = {
        {declared("", "Caf\xC3\xA9"), "Caf\xC3\xA9"},
        {declared("windows-1252", "Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC"},
        {declared("ISO-8859-1", "Caf\xE9"), "Caf\xC3\xA9"},
        {declared("Shift_JIS", "\x8E\x52\x93\x63"), "\xE5\xB1\xB1\xE7\x94\xB0"},
        {declared("", "Bad\xFF\xFEName"), ""},
        {declared("UTF-8", "Caf\xE9"), ""},
        {declared("x-unknown", "Cafe"), ""},
    };
    for (const auto& c : cases) {
        // 45 characters are just enough for the longest prolog of the table, the one for
        // windows-1252, including its "?>".
        SCOPED_TRACE(c.file.substr(0, 45) + " / " + c.name);
        frmFormBA& f = openReturn();
        // Fills in a name first, so that an empty box after a refusal means it was emptied and not
        // that it never held anything.
        fillSampleReturn(f, 1);
        import(c.file, c.name.empty() ? InvalidXmlMessage : "");
        dialogs.verifyAllConsumed();
        EXPECT_EQ(f.txtFirstName.text(), c.name);
    }
}

// A name far longer than its box is read as far as the box holds, and said:
// neither the window nor the next file takes it whole.
TEST_F(ReaderTest, ANameLongerThanItsBoxIsCutAndSaid) {
    frmFormBA& f = openReturn();
    const std::string name(100000, 'N');
    const auto file = install.root() / "return.xml";
    writeFile(file, document("<FBAMain:FirstName>" + name +
                             "</FBAMain:FirstName>"
                             "<FBAMain:SurName>Kumar</FBAMain:SurName>"));
    dialogs.expectOpenFile(file);
    // Three lengths meet here: the file has 100000 letters, the box keeps 44, and the message
    // quotes only 40 followed by an ellipsis, so that the box on screen stays readable.
    dialogs.expectBox(std::string(CutTextsMessage) + "\n" + file.string() +
                          "\n\nFBAMain:FirstName: " + std::string(40, 'N') + "\u2026",
                      ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
    f.btnImport.click();
    dialogs.verifyAllConsumed();
    EXPECT_EQ(f.txtFirstName.text(), std::string(44, 'N'));
    // The element after the long one is still read; cutting a text does not end the import.
    EXPECT_EQ(f.txtName.text(), "Kumar");
    f.cmdSave.click();
    const std::string saved = readFile(DataFilePath(*app, false));
    // The brackets on both sides prove that the 44 letters are the whole content of an element.
    // The next check finds no run of 45 anywhere in the saved file.
    EXPECT_NE(saved.find(">" + std::string(44, 'N') + "<"), std::string::npos);
    EXPECT_EQ(saved.find(std::string(45, 'N')), std::string::npos);
}

// The import empties the boxes before it reads: what was saved is no longer
// what they hold, and the label says so no more, read or refused.
TEST_F(ReaderTest, AnImportLeavesNoDataSavedLabel) {
    // The first file is refused and the second is read, so the label is checked on both ways
    // through the import.
    for (const std::string& file : {std::string("this is not <xml"),
                                    document("<FBAMain:FirstName>Asha</FBAMain:FirstName>")}) {
        SCOPED_TRACE(file.substr(0, 20));
        frmFormBA& f = openReturn();
        fillSampleReturn(f, 1);
        f.cmdSave.click();
        // Stops the test if saving did not set the label, since an empty label at the end would
        // then prove nothing.
        ASSERT_EQ(f.lblFillFrom.caption(), DataSaved);
        import(file, file.starts_with("<?xml") ? "" : InvalidXmlMessage);
        dialogs.verifyAllConsumed();
        EXPECT_EQ(f.lblFillFrom.caption(), "");
    }
}

// An amount past the return's limit would reach the next e-return changed
// (the totals' arithmetic keeps no more digits): it is named, not read; one
// at the limit comes out with every digit.
TEST_F(ReaderTest, AnAmountPastTheLimitIsNamedAndOneAtTheLimitKeepsEveryDigit) {
    // The same 20-digit amount is put into a plain field and into a grid row, because a refused
    // value looks different in each: "0" in the box, an empty cell in the grid. The 14 nines are
    // the amount at the limit.
    frmFormBA& f = openReturn();
    const std::string text = document(
        "<FBAMain:FirstName>Asha</FBAMain:FirstName>"
        "<FBAMain:AgregateValImmovableProp>12345678901234567890</"
        "FBAMain:AgregateValImmovableProp>"
        "<FBAMain:AgregateValMovableProp>99999999999999</FBAMain:AgregateValMovableProp>"
        "<FBAMain:SchMovableProperty><FBAMain:MovablePropValue>12345678901234567890</"
        "FBAMain:MovablePropValue></FBAMain:SchMovableProperty>");
    const auto file = install.root() / "return.xml";
    writeFile(file, text);
    dialogs.expectOpenFile(file);
    // One message names all refused amounts, each as element name and text exactly as the file had
    // it.
    dialogs.expectBox(std::string(RefusedAmountsMessage) + "\n" + file.string() +
                          "\n\nFBAMain:AgregateValImmovableProp: 12345678901234567890"
                          "\nFBAMain:MovablePropValue: 12345678901234567890",
                      ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
    f.btnImport.click();
    dialogs.verifyAllConsumed();
    EXPECT_EQ(f.txtFirstName.text(), "Asha");
    EXPECT_EQ(f.txtAggImmovableProperty.text(), "0");
    EXPECT_EQ(f.sprMovableProperty.text(2, 1), "");
    const std::string written = FormBADocumentText(*app, f, false);
    // Searches for the first 14 digits only, so a rounded form of the amount would be found as
    // well as the exact one.
    EXPECT_EQ(written.find("12345678901234"), std::string::npos);
    EXPECT_NE(written.find(">99999999999999<"), std::string::npos);
}

TEST_F(ReaderTest, OnlyTrueGroupingGroupsAndTheFigureReadIsTheOneShownAndFiled) {
    // In 1,50,000 the commas are true grouping and the value is 150000. In 12,50 only two digits
    // follow the last comma, so the number ends there and is 12, not 1250.
    frmFormBA& f = openReturn();
    read(
        document("<FBAMain:NetZizaraZez>12,50</FBAMain:NetZizaraZez>"
                 "<FBAMain:IntOnLateFiling>1,50,000</FBAMain:IntOnLateFiling>"
                 "<FBAMain:PrepaidTaxInterestTotal>150,000</FBAMain:PrepaidTaxInterestTotal>"
                 "<FBAMain:RefundAmount>1,5,0</FBAMain:RefundAmount>"
                 "<FBAMain:SchMovableProperty><FBAMain:MovablePropValue>12,50</"
                 "FBAMain:MovablePropValue></FBAMain:SchMovableProperty>"
                 "<FBAMain:SchMovableProperty><FBAMain:MovablePropValue>1,50,000</"
                 "FBAMain:MovablePropValue></FBAMain:SchMovableProperty>"));
    // A comma that is no grouping ends the number: the box shows what the
    // return will file, not a text that reads as another figure.
    EXPECT_EQ(f.txtNetZizaraZez.text(), "12");
    // The box keeps the grouped text as it was read; the commas only go when the return is
    // written, as the checks at the end show.
    EXPECT_EQ(f.txtLateFilingInterest.text(), "1,50,000");
    EXPECT_EQ(f.sprMovableProperty.value(2, 1), "12");
    EXPECT_EQ(basic::val(f.sprMovableProperty.value(2, 2)), 150000);
    // 12 + 150000, so the total is built from the same figures the cells stand for.
    EXPECT_EQ(f.TotalValMovableProp.text(), "150012");
    const std::string written = FormBADocumentText(*app, f, false);
    EXPECT_NE(written.find("<FBAMain:NetZizaraZez>12<"), std::string::npos);
    EXPECT_NE(written.find("<FBAMain:IntOnLateFiling>150000<"), std::string::npos);
    EXPECT_NE(written.find("<FBAMain:MovablePropValue>12<"), std::string::npos);
    EXPECT_NE(written.find("<FBAMain:MovablePropValue>150000<"), std::string::npos);
}

TEST_F(ReaderTest, ValuesThatAreNoUsableAmountAreNamedOnceAndTheRestIsRead) {
    // The refused values, such as 1e999 and -2e400, are too large for a double. They are spread
    // over a plain field, two grids and the other properties, with good values between them to
    // show that reading goes on.
    frmFormBA& f = openReturn();
    const std::string text = document(
        "<FBAMain:PAN>ABCDE1234F</FBAMain:PAN><FBAMain:FirstName>Asha</FBAMain:FirstName>"
        "<FBAMain:AgregateValImmovableProp>1e999</FBAMain:AgregateValImmovableProp>"
        "<FBAMain:AgregateValMovableProp>250</FBAMain:AgregateValMovableProp>"
        "<FBAMain:TaxPayment><FBAMain:BsrCode>B1</FBAMain:BsrCode>"
        "<FBAMain:DepositAmount>-2e400</FBAMain:DepositAmount></FBAMain:TaxPayment>"
        "<FBAMain:TaxPayment><FBAMain:BsrCode>B2</FBAMain:BsrCode>"
        "<FBAMain:DepositAmount>100</FBAMain:DepositAmount></FBAMain:TaxPayment>"
        "<FBAMain:SchMovableProperty><FBAMain:MovablePropValue>9e9999</"
        "FBAMain:MovablePropValue><FBAMain:NetAmountMovProp>1e999</FBAMain:NetAmountMovProp>"
        "</FBAMain:SchMovableProperty>"
        "<FBAMain:SchOtherProperties><FBAMain:DepositBank>1e999</FBAMain:DepositBank>"
        "<FBAMain:InvestBond>7</FBAMain:InvestBond></FBAMain:SchOtherProperties>");
    const auto file = install.root() / "return.xml";
    writeFile(file, text);
    dialogs.expectOpenFile(file);
    // The lines follow the order of the elements in the file, and all five values share a single
    // box.
    dialogs.expectBox(std::string(RefusedAmountsMessage) + "\n" + file.string() +
                          "\n\nFBAMain:AgregateValImmovableProp: 1e999"
                          "\nFBAMain:DepositAmount: -2e400"
                          "\nFBAMain:MovablePropValue: 9e9999"
                          "\nFBAMain:NetAmountMovProp: 1e999"
                          "\nFBAMain:DepositBank: 1e999",
                      ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
    f.btnImport.click();
    dialogs.verifyAllConsumed();
    EXPECT_EQ(dialogs.errorBoxes, std::vector<std::string>{});
    // The rest of the file is read, and the refused values read as none.
    EXPECT_EQ(f.txtFirstName.text(), "Asha");
    EXPECT_EQ(f.txtAggImmovableProperty.text(), "0");
    EXPECT_EQ(f.txtAggMovableProperty.text(), "250");
    // B2 is still in row 2: a payment with a refused amount keeps its row and loses only the
    // amount.
    EXPECT_EQ(f.sprScheduleBTP.text(1, 2), "B2");
    // A refused deposit shows as 0, whereas a refused movable value leaves its cell empty. The
    // total then counts only the good payment of 100.
    EXPECT_EQ(f.sprScheduleBTP.text(4, 1), "0");
    EXPECT_EQ(f.txtAmtBTPTotal.text(), "100");
    EXPECT_EQ(f.sprMovableProperty.text(2, 1), "");
    EXPECT_EQ(f.txtMovTotalDeposit.text(), "0");
    EXPECT_EQ(f.txtMovAmtBondInvestment.text(), "7");

    // Saved, the return reloads without a word.
    f.cmdSave.click();
    reopen();
    // The one box is the message from the import above, so neither saving nor reopening added
    // another.
    EXPECT_EQ(dialogs.shownBoxes().size(), 1U);
    EXPECT_EQ(dialogs.errorBoxes, std::vector<std::string>{});
    // Asks window() again instead of using f, which was obtained before the reopening.
    EXPECT_EQ(window().txtFirstName.text(), "Asha");
}

}  // namespace
}  // namespace levora::formba::test
