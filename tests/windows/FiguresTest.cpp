// A small year with figures worked out by hand, typed through the real
// windows of each edition: the assets with a Delete and a re-type, the debt,
// the prepaid lines, the return (with the challan fill in the earlier
// edition) saved and opened again, and the e-return. The start form, the
// return and the e-return agree on tax, interest, paid and balance.

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "assets/frmImmovable.h"
#include "formba/screen/frmFormBA.h"
#include "platform/basic/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/qt/FormWindow.h"
#include "shell/frmWealthMain.h"
#include "tests/windows/WindowSession.h"

namespace levora::windows {
namespace {

using shell::Edition;

class FiguresTest : public WindowTest {
  protected:
    QWidget& activate(ui::Form& form) {
        QWidget* top = session.window(form).topWidget()->window();
        top->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(top));
        session.settle();
        return *top;
    }
    // Each click goes straight to the widget, whatever lies in front of it.
    void clickAt(QWidget& widget, QPoint point, const std::string& /*what*/) override {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, point);
        session.settle();
    }
    // The cell clicked is the one the grid then types into.
    void clickCell(ui::Form& form, ui::Grid& grid, int col, int row) override {
        WindowTest::clickCell(form, grid, col, row);
        ASSERT_EQ(grid.activeCol(), col) << grid.name();
        ASSERT_EQ(grid.activeRow(), row) << grid.name();
    }
    void typeInBox(ui::Form& form, ui::Control& box, const QString& text) {
        click(form, box);
        key(Qt::Key_Home);
        keys(text);
        key(Qt::Key_Tab);
    }
    void showTabOf(formba::frmFormBA& ret, ui::Control& control) {
        for (int tab = 0; tab < ret.SSTab1.tabs(); ++tab) {
            ret.SSTab1.setTab(tab);
            session.settle();
            if (session.window(ret).widgetOf(control)->isVisible()) return;
        }
        FAIL() << "no tab of the return shows " << control.name();
    }
    static std::string readFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::string element(const std::string& xml, const std::string& name) {
        const std::string open = "<" + name + ">";
        const auto at = xml.find(open);
        if (at == std::string::npos) return "(no " + name + ")";
        const auto from = at + open.size();
        return xml.substr(from, xml.find('<', from) - from);
    }
};

TEST_P(FiguresTest, AHandCheckedYearAgreesFromTheStartFormToTheEReturn) {
    if (legacy()) {
        // One challan of the assessment year 2014-2015, for the challan fill.
        db::Connection forms = session.installation.open("LVForms.mdb");
        forms.execute(
            "INSERT INTO Challan (AssesseeNo, AY, ChallanNo, ChallanDate, BankBranchName, "
            "BSRCode, Total) VALUES (1234, '2014-2015', 'ITNS282', '2014-03-15', 'State Bank', "
            "'0510308', 3000)");
    }
    auto& main = session.form<shell::frmWealthMain>(std::string(shell::WealthMainFormName));
    main.show();
    activate(main);

    // Assets: urban land 28,00,000; a motor car 6,00,000 less a debt of
    // 50,000; jewellery typed 2,00,000, deleted and typed again as 1,50,000.
    // 28,00,000 + 5,50,000 + 1,50,000 = 35,00,000.
    click(main, main.cmdAssets);
    auto& assets = session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
    activate(assets);
    assets.SSTabAsset.setTab(1);
    session.settle();
    typeInCell(assets, assets.sprUrbanLand, 1, 1, "Plot 7");
    typeInCell(assets, assets.sprUrbanLand, assets.layout().urbanValuation, 1, "2800000");
    assets.SSTabAsset.setTab(2);
    session.settle();
    typeInCell(assets, assets.sprMovableProp, 2, 1, "600000");
    typeInCell(assets, assets.sprMovableProp, 3, 1, "50000");
    typeInCell(assets, assets.sprMovableProp, 2, 2, "200000");
    clickCell(assets, assets.sprMovableProp, 2, 2);
    key(Qt::Key_Delete);
    EXPECT_EQ(assets.txtNetMovableProperty.text(), "550000");
    typeInCell(assets, assets.sprMovableProp, 2, 2, "150000");
    EXPECT_EQ(assets.txtNetMovableProperty.text(), "700000");
    EXPECT_EQ(assets.txtTotalNetAmount.text(), "3500000");
    click(assets, assets.cmdOK);
    activate(main);
    EXPECT_EQ(main.txtAssetsSec2ea.text(), "3500000");

    // Debt 40,000 (typed with its grouping comma): net wealth 34,60,000, taxable
    // 34,60,000 - 30,00,000 = 4,60,000, tax 1 % = 4,600. The return is filed
    // on 01/08/2014, before the due date: no interest.
    typeInBox(main, main.txtLessDebt, "40,000");
    EXPECT_EQ(main.txtNetWealth.text(), "3460000");
    EXPECT_EQ(main.txtTaxableWealth.text(), "460000");
    EXPECT_EQ(main.txtZizaraZezLiability.text(), "4600");
    EXPECT_EQ(basic::val(main.txtInterest.text()), 0);

    // Prepaid 1,000: balance 3,600.
    click(main, main.cmdSATaxPayable);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main.timSATax.enabled(); }, 3000));
    session.settle();
    typeInCell(main, main.sprSATax, 6, 1, "1000");
    click(main, main.cmdSATaxPayable);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main.timSATax.enabled(); }, 3000));
    session.settle();
    EXPECT_EQ(main.txtPrepaidTax.text(), "1000");
    EXPECT_EQ(main.txtBalanceTaxIntPayable.text(), "3600");

    click(main, main.cmdformBA);
    auto& ret = session.form<formba::frmFormBA>(std::string(formba::FormBAFormName));
    activate(ret);
    // The return's statement of net wealth leaves the start form's debt out:
    // 28,00,000 of immovable and 7,00,000 of movable property.
    EXPECT_EQ(ret.txtNETWEALTHInFigure.text(), "3500000");
    EXPECT_EQ(ret.txtAggImmovableProperty.text(), "2800000");
    EXPECT_EQ(ret.txtAggMovableProperty.text(), "700000");
    if (legacy()) {
        // The earlier edition works its tax out of its own net wealth:
        // (35,00,000 - 30,00,000) x 1 % = 5,000; the start form's 1,000 paid
        // leaves 4,000.
        EXPECT_EQ(ret.txtNetZizaraZez.text(), "5000");
        EXPECT_EQ(ret.txtTotalPrepaidTax.text(), "1000");
        EXPECT_EQ(ret.txtBalanceTaxAndInterest.text(), "4000");
        // The challan of 3,000 replaces the line: 2,000 to pay.
        showTabOf(ret, ret.cmdPopulateFromChallan);
        session.dialogs.expectBox(
            "This will clear existing data in Challan table below. Click yes to proceed.",
            ui::MsgButtons::YesNo, ui::MsgIcon::Question, "ZizaraZez", ui::MsgResult::Yes);
        click(ret, ret.cmdPopulateFromChallan);
        EXPECT_EQ(ret.txtTotalPrepaidTax.text(), "3000");
        EXPECT_EQ(ret.txtBalanceTaxAndInterest.text(), "2000");
        EXPECT_EQ(ret.txtRefundAmount.text(), "0");
    } else {
        EXPECT_EQ(ret.txtNetZizaraZez.text(), main.txtZizaraZezLiability.text());
        EXPECT_EQ(basic::val(ret.txtLateFilingInterest.text()), 0);
        EXPECT_EQ(ret.txtTaxInterestPaid.text(), main.txtPrepaidTax.text());
        EXPECT_EQ(ret.txtAmtPayable.text(), main.txtBalanceTaxIntPayable.text());
        EXPECT_EQ(ret.txtRefundAmount.text(), "0");
    }
    const std::string tax = ret.txtNetZizaraZez.text();
    const std::string paid = ret.taxesPaidBox().text();
    const std::string balance = ret.payableBox().text();

    showTabOf(ret, ret.txtVerificationCapacity);
    typeInBox(ret, ret.txtVerificationCapacity, "Self");
    showTabOf(ret, ret.cmdSave);
    click(ret, ret.cmdSave);
    ret.cmdClose.click();
    session.settle();
    ASSERT_FALSE(session.app().forms().isLoaded(std::string(formba::FormBAFormName)));

    // Opened again, the return is what was saved.
    activate(main);
    click(main, main.cmdformBA);
    auto& again = session.form<formba::frmFormBA>(std::string(formba::FormBAFormName));
    activate(again);
    EXPECT_EQ(again.lblFillFrom.caption(), formba::FilledFromSavedData);
    EXPECT_EQ(again.txtVerificationCapacity.text(), "Self");
    EXPECT_EQ(again.txtNETWEALTHInFigure.text(), "3500000");
    EXPECT_EQ(again.txtNetZizaraZez.text(), tax);
    EXPECT_EQ(again.taxesPaidBox().text(), paid);
    EXPECT_EQ(again.payableBox().text(), balance);

    if (!legacy()) {
        const auto file = session.installation.root() / "return.xml";
        session.dialogs.expectSaveFile(file);
        session.dialogs.expectBox("XML File Genarated Successfully in  " + file.string(),
                                  ui::MsgButtons::OK, ui::MsgIcon::None, "Levora Wealth Tax",
                                  ui::MsgResult::OK);
        showTabOf(again, again.btnGenerate);
        click(again, again.btnGenerate);
        const std::string xml = readFile(file);
        EXPECT_EQ(element(xml, "FBAMain:NetWealth"), "3500000");
        EXPECT_EQ(element(xml, "FBAMain:NetZizaraZez"), "4600");
        EXPECT_EQ(element(xml, "FBAMain:IntOnLateFiling"), "0");
        EXPECT_EQ(element(xml, "FBAMain:PrepaidTaxInterestTotal"), "1000");
        EXPECT_EQ(element(xml, "FBAMain:BalTaxAndIntPayable"), "3600");
        EXPECT_EQ(element(xml, "FBAMain:RefundAmount"), "0");
    }
    session.dialogs.verifyAllConsumed();
}

INSTANTIATE_TEST_SUITE_P(BothEditions, FiguresTest,
                         ::testing::Values(Edition::Current, Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });

}  // namespace
}  // namespace levora::windows
