// The start form worked through the X server with keys and clicks by XTest and
// the program's real message boxes: what a change of year does with the work
// typed for the year shown, and which prepaid lines reach the stored rows and
// the printed return.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QMessageBox>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/RowReader.h"
#include "platform/report/Report.h"
#include "shell/frmWealthMain.h"
#include "tests/windows/KeysAtScreen.h"

namespace levora::windows {
namespace {

using shell::Edition;
using Rows = std::vector<std::vector<std::string>>;

class StartFormKeysTest : public KeysAtScreenTest {
  protected:
    void openPanel(shell::frmWealthMain& f, shell::FpButton& button, ui::Timer& timer,
                   ui::Frame& frame) {
        press(f, button);
        waitForSlide(timer, 5000);
        EXPECT_TRUE(frame.visible()) << frame.name();
    }
    // A cell clicked, the text typed and Enter.
    void typeInto(shell::frmWealthMain& f, ui::Grid& grid, int col, int row, const QString& text) {
        clickOnCell(f, grid, col, row);
        x.type(text);
        x.key("Return");
    }

    Rows rows(const std::string& sql) {
        db::Connection wtax = session.installation.open("LVWTax.mdb");
        db::RowReader reader(wtax, sql, {});
        Rows out;
        while (reader.next()) {
            std::vector<std::string> row;
            for (std::size_t i = 0; i < reader.fieldCount(); ++i)
                row.push_back(reader.field(i).textOr("<null>"));
            out.push_back(row);
        }
        return out;
    }
};

using YearListTest = StartFormKeysTest;

// The debt, the return date and a prepaid line typed for the year shown, then
// another year picked from the list: the store question comes first. Yes
// stores the work under the year it was typed for and moves; No moves and
// stores nothing; Cancel keeps the year, the list and the work, asked once.
TEST_P(YearListTest, AnotherYearAsksFirstAboutTheWorkTypedForTheYearShown) {
    struct Case {
        const char* name;
        const char* answer;
        const char* shownAfter;
        bool stored;
    };
    const Case cases[] = {
        {"Yes", "y", "2012-2013", true},
        {"No", "n", "2012-2013", false},
        {"Cancel", "Escape", "2013-2014", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            db::Connection wtax = session.installation.open("LVWTax.mdb");
            for (const char* table : {"NetWealthComputation", "PrePaidTaxes", "Enclosure"})
                wtax.execute("DELETE FROM " + std::string(table));
        }
        session.restart();
        auto& f = start();
        ASSERT_EQ(f.cboFY.text(), "2013-2014");
        press(f, f.txtLessDebt);
        x.key("ctrl+a");
        x.type("25000");
        x.key("Tab");
        openPanel(f, f.cmdInterest, f.timInterest, f.frInterest);
        press(f, f.mskRetDate);
        x.key("Home");
        x.type("31102014");
        ASSERT_EQ(f.mskRetDate.text(), "31/10/2014");
        openPanel(f, f.cmdSATaxPayable, f.timSATax, f.frSATax);
        typeInto(f, f.sprSATax, 6, 1, "1500");
        ASSERT_EQ(f.sprSATax.value(6, 1), "1500");

        const std::size_t before = x.boxes().size();
        press(f, f.cboFY);
        x.key("Up");
        x.whenBoxShows([this, &c](QMessageBox&) { x.key(c.answer); });
        x.key("Return");
        ASSERT_EQ(x.textsSince(before),
                  std::vector<std::string>{std::string(shell::UnsavedCloseQuestion)});

        EXPECT_EQ(f.cboFY.text(), c.shownAfter);
        auto* list = qobject_cast<QComboBox*>(&widgetOf(f, f.cboFY));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->currentText().toStdString(), c.shownAfter);
        EXPECT_EQ(session.app().run.CurrentAY.text(), c.shownAfter);
        const bool moved = std::string(c.shownAfter) != "2013-2014";
        // The year moved to is loaded; the year kept still holds what was typed.
        EXPECT_EQ(f.sprSATax.value(6, 1), moved ? "" : "1500");
        EXPECT_EQ(f.mskRetDate.text() == "31/10/2014", !moved);
        const Rows computation{{"2013-2014", "25000", "31/10/2014"}};
        const Rows prepaid{{"2013-2014", "1500"}};
        EXPECT_EQ(rows("SELECT FY, LessDebt, ReturnDate FROM NetWealthComputation"),
                  c.stored ? computation : Rows{});
        EXPECT_EQ(rows("SELECT FY, Amount FROM PrePaidTaxes"), c.stored ? prepaid : Rows{});
        x.settle();
        EXPECT_EQ(x.boxes().size(), before + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Legacy, YearListTest, ::testing::Values(Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });

using PrepaidLinesTest = StartFormKeysTest;

// A prepaid line typed below a blank one, beside a blank line an earlier save
// stored: Exit stores the typed line alone, and the return opened afterwards
// prints it as its first line, with nothing for the blanks.
TEST_P(PrepaidLinesTest, ABlankLineIsNeitherStoredNorPrinted) {
    const std::string year = legacy() ? "2013-2014" : "2014-2015";
    {
        db::Connection wtax = session.installation.open("LVWTax.mdb");
        wtax.execute(
            "INSERT INTO PrePaidTaxes (AssesseeNo, FY, BankBranchName, BankBranch, BSRCode, "
            "DateOfPayment, ChallanSrNo, Amount) VALUES (1234, ?, '', '', '', '', '', 0)",
            {year});
    }
    session.restart();
    auto& f = start();
    openPanel(f, f.cmdSATaxPayable, f.timSATax, f.frSATax);
    EXPECT_EQ(f.sprSATax.dataRowCnt(), 0) << "the stored blank line was loaded";
    typeInto(f, f.sprSATax, 1, 2, "State Bank");
    typeInto(f, f.sprSATax, 3, 2, "0510308");
    typeInto(f, f.sprSATax, 6, 2, "1500");
    ASSERT_EQ(f.sprSATax.value(6, 2), "1500");
    press(f, f.cmdMainExit);
    ASSERT_TRUE(session.app().programEnded());
    EXPECT_EQ(rows("SELECT FY, BankBranchName, BSRCode, Amount FROM PrePaidTaxes"),
              (Rows{{year, "State Bank", "0510308", "1500"}}));

    session.restart();
    auto& again = start();
    press(again, again.cmdformBA);
    ASSERT_NE(session.app().forms().loaded("frmFormBA"), nullptr) << "the return did not open";
    auto printed = session.app().hooks.makeFormBAReport();
    ASSERT_NE(printed, nullptr);
    (void)printed->render();
    if (legacy()) {
        const auto line = [&](const std::string& object) {
            return printed->section("General").object(object).text();
        };
        EXPECT_EQ(line("txtPrepaidBank1"), "State Bank, ");
        EXPECT_EQ(line("txtPrepaidBSR1"), "0510308");
        EXPECT_EQ(line("txtPrepaidAmount1"), "1500");
        for (const char* object :
             {"txtPrepaidDate2", "txtPrepaidBank2", "txtPrepaidBSR2", "txtPrepaidAmount2"})
            EXPECT_EQ(line(object), "") << object;
    } else {
        EXPECT_EQ(rows("SELECT Col1, Col4 FROM TempPrint WHERE Clause = 'SchBTP'"),
                  (Rows{{"0510308", "1500"}}));
    }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, PrepaidLinesTest,
                         ::testing::Values(Edition::Current, Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });

}  // namespace
}  // namespace levora::windows
