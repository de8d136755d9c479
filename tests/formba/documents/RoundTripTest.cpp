// Save, close, open again: the window reads back what it wrote, and the
// only changes are those the document's reading makes by design.
#include "tests/formba/documents/DocumentFixture.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formba/documents/FormBAXml.h"
#include "formba/documents/ReturnFiles.h"

namespace levora::formba::test {
namespace {

class RoundTripTest : public DocumentTest {};

TEST_F(RoundTripTest, SavedReturnReadsBackWithOnlyTheReadersOwnChanges) {
    frmFormBA& form = openReturn();
    fillSampleReturn(form, 4);
    const Snapshot before = snapshot(form);
    form.cmdSave.click();
    EXPECT_EQ(form.lblFillFrom.caption(), "Data Saved");
    ASSERT_TRUE(std::filesystem::exists(itr() / "WT 1234 2014-2015"));

    frmFormBA& again = reopen();
    EXPECT_EQ(again.lblFillFrom.caption(), "Filled from Saved Data");
    EXPECT_EQ(again.lblFillFrom.foreColor(), 0x0000FF);
    const std::map<std::string, std::string> expected = {
        // "&" is written as "And".
        {"txtFirstName", "Ram & Co -> Ram And Co"},
        // An empty amount box is written, and so read, as 0.
        {"txtTotalLiabilityOtherProp", " -> 0"},
        // Grid states come back as the state table names them.
        {"sprImmovableProperty(8,1)", "Maharashtra -> MAHARASHTRA"},
        {"sprImmovableProperty(8,2)", "Maharashtra -> MAHARASHTRA"},
        {"sprImmovableProperty(8,3)", "Maharashtra -> MAHARASHTRA"},
        {"sprImmovableProperty(8,4)", "Maharashtra -> MAHARASHTRA"},
        {"sprScheduleOPR(9,1)", "Uttar Pradesh -> UTTAR PRADESH"},
        {"sprScheduleOPR(9,2)", "Uttar Pradesh -> UTTAR PRADESH"},
        {"sprScheduleOPR(9,3)", "Uttar Pradesh -> UTTAR PRADESH"},
        {"sprScheduleOPR(9,4)", "Uttar Pradesh -> UTTAR PRADESH"},
    };
    EXPECT_EQ(differences(before, snapshot(again)), expected);
}

// The changes the reading makes by design: the country list shows India, an
// empty sex reads "Female", unticked pairs come back with No ticked, other
// properties come grouped by kind, other persons without gaps, and the
// settlement and net wealth are recomputed.
TEST_F(RoundTripTest, TheReadersOwnChangesAreTheListedOnes) {
    frmFormBA& form = openReturn();
    fillSampleReturn(form, 2);
    form.cboCountry.setText("NEPAL");
    form.cboSex.setText("");
    form.chkFirstReturnYes.setValue(ui::CheckBox::Unchecked);
    form.chkFirstReturnNo.setValue(ui::CheckBox::Unchecked);
    auto& opr = form.sprScheduleOPR;
    opr.clearRange(1, 1, opr.maxCols(), opr.maxRows());
    opr.setText(1, 1, "ResidentialBuilding");
    opr.setText(3, 1, "Flat");
    opr.setText(1, 2, "AgriculturalLand");
    opr.setText(3, 2, "Farm");
    auto& inw = form.sprInducibleNetWealth;
    inw.clearRange(1, 1, 5, 12);
    inw.setText(1, 2, "Asha");
    inw.setNumber(4, 2, 5000);
    inw.onChange(4, 2);
    form.txtNETWEALTHInFigure.setText("1");
    form.txtAmtPayable.setText("7");
    const Snapshot before = snapshot(form);
    form.cmdSave.click();
    frmFormBA& again = reopen();
    const auto changed = differences(before, snapshot(again));
    auto expect = [&](const std::string& key, const std::string& change) {
        const auto it = changed.find(key);
        ASSERT_NE(it, changed.end()) << key;
        EXPECT_EQ(it->second, change) << key;
    };
    expect("cboCountry", "NEPAL -> INDIA");
    expect("cboSex", " -> Female");
    expect("chkFirstReturnNo", "0 -> 1");
    expect("sprScheduleOPR(1,1)", "ResidentialBuilding -> AgriculturalLand");
    expect("sprScheduleOPR(3,1)", "Flat -> Farm");
    expect("sprScheduleOPR(3,2)", "Farm -> Flat");
    expect("sprInducibleNetWealth(1,1)", " -> Asha");
    expect("sprInducibleNetWealth(1,2)", "Asha -> ");
    EXPECT_NE(again.txtNETWEALTHInFigure.text(), "1");
    EXPECT_NE(again.txtAmtPayable.text(), "7");
}

// A list of the window that the document carries as codes: a box, or
// column 1 of a schedule grid (row 1).
struct CodedList {
    std::string_view element;
    std::string_view control;
    // The code written for each entry of the list, in the list's order.
    std::vector<std::string> codes;
    // Written for a text outside the list (none chosen, for a closed list);
    // nullopt: the element is left out.
    std::optional<std::string> codeForOtherText;
    // Shown after reading a code outside the table; nullopt: the list keeps
    // what it showed.
    std::optional<std::string> textForOtherCode;
};

class CodedListTest : public DocumentTest {
  protected:
    void SetUp() override {
        frmFormBA& f = openReturn();
        // The representative's section is written only for a representative.
        f.ChkCapacityReprYes.setValue(ui::CheckBox::Checked);
    }
    static ui::ComboBox* box(frmFormBA& f, std::string_view name) {
        return dynamic_cast<ui::ComboBox*>(f.findControl(name));
    }
    static std::vector<std::string> entries(frmFormBA& f, std::string_view name) {
        std::vector<std::string> out;
        if (ui::ComboBox* b = box(f, name)) {
            for (int i = 0; i < b->listCount(); ++i) out.push_back(b->list(i));
        } else {
            out = f.control<ui::Grid>(name).cellType(1, 1).items;
        }
        return out;
    }
    static void show(frmFormBA& f, std::string_view name, const std::string& text) {
        if (ui::ComboBox* b = box(f, name)) {
            b->setText(text);
        } else {
            f.control<ui::Grid>(name).setText(1, 1, text);
        }
    }
    static void showOther(frmFormBA& f, std::string_view name) {
        ui::ComboBox* b = box(f, name);
        if (b != nullptr && !b->editable()) {
            b->setListIndex(-1);
        } else {
            show(f, name, "Other");
        }
    }
    static std::string shown(frmFormBA& f, std::string_view name) {
        if (ui::ComboBox* b = box(f, name)) return b->text();
        return f.control<ui::Grid>(name).text(1, 1);
    }
    // The data file's text, which alone carries every element.
    std::string written() { return FormBADocumentText(*app, window(), true); }
    void read(std::string_view text) {
        ReadFormBAXml(window(), xml::Document::parse(text), "FBAMain:");
    }
    // The text of the element's first occurrence; nullopt when there is none.
    static std::optional<std::string> codeIn(const std::string& text, std::string_view element) {
        const std::string open = "<" + std::string(element) + ">";
        const std::size_t at = text.find(open);
        if (at == std::string::npos) return std::nullopt;
        const std::size_t from = at + open.size();
        return text.substr(from, text.find('<', from) - from);
    }
};

const CodedList CodedLists[] = {
    {"FBAMain:Sex", "cboSex", {"M", "F"}, "F", "Female"},
    {"FBAMain:Status", "cboStatus", {"I", "H", "C"}, std::nullopt, std::nullopt},
    {"FBAMain:CitizenFlag", "cboCitizen", {"Y", "N"}, "N", "No"},
    {"FBAMain:ReturnType", "cboReturnType", {"O", "R"}, "O", "Original"},
    {"FBAMain:ReturnSection", "cboReturnCode", {"21", "22", "23", "24", "25"}, "21", std::nullopt},
    {"FBAMain:ResStatus", "cboResStatus", {"RES", "NRI", "NOR"}, "RES", std::nullopt},
    {"FBAMain:RaApplicationSection",
     "cboApplicableSec",
     {"19(1)", "19(2)", "21A", "21AA(1)", "22(1)"},
     "Other",
     std::nullopt},
    {"FBAMain:LiableAccSec44aaFlag", "cboAudited", {"J", "S", "N"}, std::nullopt, std::nullopt},
    {"FBAMain:AccountType", "cboAccountType", {"S", "C"}, "C", std::nullopt},
    {"FBAMain:ImmovablePropType", "sprImmovableProperty", {"B", "U"}, "U", std::nullopt},
    {"FBAMain:MovablePropDescType",
     "sprMovableProperty",
     {"1", "2", "3"},
     std::nullopt,
     std::nullopt},
};

TEST_F(CodedListTest, EveryEntryIsWrittenAsItsCodeAndComesBack) {
    frmFormBA& f = window();
    for (const CodedList& c : CodedLists) {
        const std::vector<std::string> list = entries(f, c.control);
        ASSERT_EQ(list.size(), c.codes.size()) << c.control;
        for (std::size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE(list[i]);
            show(f, c.control, list[i]);
            const std::string text = written();
            EXPECT_EQ(codeIn(text, c.element), c.codes[i]) << c.element;
            show(f, c.control, list[(i + 1) % list.size()]);
            read(text);
            EXPECT_EQ(shown(f, c.control), list[i]) << c.control;
        }
    }
}

TEST_F(CodedListTest, EachDirectionHasItsOwnFallback) {
    frmFormBA& f = window();
    for (const CodedList& c : CodedLists) {
        SCOPED_TRACE(c.control);
        showOther(f, c.control);
        EXPECT_EQ(codeIn(written(), c.element), c.codeForOtherText);

        // A code outside the table, in place of the first entry's.
        const std::vector<std::string> list = entries(f, c.control);
        show(f, c.control, list[0]);
        std::string text = written();
        const std::string code = "<" + std::string(c.element) + ">" + *codeIn(text, c.element);
        text.replace(text.find(code), code.size(), "<" + std::string(c.element) + ">Q");
        const std::string before = list[0] == c.textForOtherCode ? list[1] : list[0];
        show(f, c.control, before);
        read(text);
        EXPECT_EQ(shown(f, c.control), c.textForOtherCode.value_or(before));
    }
}

// Counts what the window hears of each schedule grid while a return is read.
class GridNotices : public ui::FormObserver {
  public:
    void controlChanged(ui::Control& control) override { ++count[control.name()]; }
    void formChanged(ui::Form&) override {}
    std::map<std::string, int> count;
};

// A schedule read back is one batch of cells: the window hears of its grid as
// often for many rows as for few.
TEST_F(RoundTripTest, ReadingASchedulesRowsNotifiesItsGridAsOftenForManyAsForFew) {
    frmFormBA& form = openReturn();
    const auto noticesReading = [&](int rows) {
        fillSampleReturn(form, rows);
        const std::string text = FormBADocumentText(*app, form, true);
        ClearFormBA(form);
        GridNotices notices;
        form.setObserver(&notices);
        ReadFormBAXml(form, xml::Document::parse(text), "FBAMain:");
        form.setObserver(nullptr);
        EXPECT_EQ(form.sprJewellery.dataRowCnt(), rows);
        return notices.count;
    };
    const std::map<std::string, int> few = noticesReading(2);
    const std::map<std::string, int> many = noticesReading(40);
    for (const char* grid : {"sprJewellery", "sprPreciousStone", "sprImmovableProperty",
                             "sprScheduleBTP", "sprScheduleOPR"}) {
        ASSERT_EQ(few.count(grid), 1U) << grid;
        ASSERT_EQ(many.count(grid), 1U) << grid;
        EXPECT_EQ(many.at(grid), few.at(grid)) << grid;
    }
}

// The fuzzer starts from the documents the writer writes today: a seed the
// writer no longer makes leaves what it now writes unexplored. With
// LEVORA_WRITE_FUZZ_SEEDS naming a folder (fuzz/corpus to refresh the seeds),
// the documents are written there instead.
TEST_F(RoundTripTest, TheFuzzSeedsAreTheDocumentsTheWriterWrites) {
    std::vector<std::pair<std::string, std::string>> documents;
    frmFormBA& form = openReturn();
    documents.emplace_back("empty-return.xml", FormBADocumentText(*app, form, true));
    fillSampleReturn(form, 2);
    documents.emplace_back("data-file.xml", FormBADocumentText(*app, form, true));
    form.cboReturnType.setText("Revised");
    documents.emplace_back("e-return-revised.xml", FormBADocumentText(*app, form, false));
    if (const char* folder = std::getenv("LEVORA_WRITE_FUZZ_SEEDS")) {
        for (const auto& [name, text] : documents)
            writeFile(std::filesystem::path(folder) / name, text);
        return;
    }
    const std::filesystem::path corpus = std::filesystem::path(LEVORA_SOURCE_DIR) / "fuzz/corpus";
    for (const auto& [name, text] : documents)
        EXPECT_EQ(readFile(corpus / name), text)
            << name << " is not what the writer writes; write the seeds afresh with "
            << "LEVORA_WRITE_FUZZ_SEEDS=" << corpus.string();
}

}  // namespace
}  // namespace levora::formba::test
