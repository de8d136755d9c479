// The walk that fills a printed form's section from the window: what a
// failing field does to the fields after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formba/screen/PrintedFields.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FormHost.h"
#include "tests/platform/ui/NoDialogs.h"

namespace levora::formba {
namespace {

// Runs printFields over a small window and a section of three text objects, and checks which
// objects are written when the middle one of three fields fails. The fixture registers the window
// with the host, gives each object the text "as laid out" and types "Ram" in the text box, so an
// object that still reads "as laid out" was not reached. The tests fetch the window by name
// through the host and read the objects back from the shared section.
class SmallWindow : public ui::Form {
  public:
    explicit SmallWindow(ui::FormHost& host) : ui::Form(host, "frmSmall") {}
    ui::TextBox txtName{*this, "txtName"};
    ui::CheckBox chkYes{*this, "chkYes"};
};

class PrintedFieldsTest : public ::testing::Test {
  protected:
    PrintedFieldsTest() : host(dialogs) {
        host.registerForm("frmSmall",
                          [](ui::FormHost& h) { return std::make_unique<SmallWindow>(h); });
        for (const char* name : {"objFirst", "objLast", "objTick"})
            section.addObject(report::ObjectKind::Text, name).SetText("as laid out");
        window().txtName.setText("Ram");
    }
    SmallWindow& window() { return host.form<SmallWindow>("frmSmall"); }
    std::string text(std::string_view object) { return section.object(object).text(); }

    // The host is constructed from the dialogs, so they must stay declared before it.
    ui::NoDialogs dialogs;
    ui::FormHost host;
    report::Section section{report::SectionKind::Details, "Section3", 600};
};

TEST_F(PrintedFieldsTest, AFailingFieldStopsTheWalkOrIsPassedOver) {
    struct Case {
        const char* name;
        PrintedField failing;
    };
    const Case cases[] = {
        {"object the section lacks", {"objMissing", "txtName"}},
        {"control the window lacks", {"objFirst", "txtMissing", Print::Upper}},
        {"tick of a control the window lacks", {"objTick", "chkMissing", Print::Tick}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PrintedField fields[] = {{"objFirst", "txtName"}, c.failing, {"objLast", "txtName"}};
        // The walk that passes over the failure wrote both objects in the previous case, so the
        // starting text is put back before each case.
        section.object("objFirst").SetText("as laid out");
        section.object("objLast").SetText("as laid out");
        EXPECT_THROW(printFields(section, window(), fields), RuntimeError);
        EXPECT_EQ(text("objFirst"), "Ram");
        EXPECT_EQ(text("objLast"), "as laid out");

        std::vector<std::string> passedOver;
        printFields(section, window(), fields, OnFailure::PassOver,
                    [&](const PrintedField& f, const RuntimeError& e) {
                        // Called once for the failing field; the message built here must name both
                        // its object and its control.
                        passedOver.push_back(passedOverError(f, e).description());
                    });
        EXPECT_EQ(text("objLast"), "Ram");
        ASSERT_EQ(passedOver.size(), 1u);
        EXPECT_NE(passedOver[0].find("(object " + std::string(c.failing.object) + ", control " +
                                     std::string(c.failing.control) + ")"),
                  std::string::npos)
            << passedOver[0];
    }
}

TEST_F(PrintedFieldsTest, ATickSeeksItsObjectOnlyWhenItPrints) {
    // The section has no objMissing, yet the first walk succeeds because chkYes is not ticked;
    // once it is ticked, the same list throws.
    const PrintedField fields[] = {{"objMissing", "chkYes", Print::Tick}, {"objLast", "txtName"}};
    printFields(section, window(), fields);
    EXPECT_EQ(text("objLast"), "Ram");

    window().chkYes.setValue(ui::CheckBox::Checked);
    EXPECT_THROW(printFields(section, window(), fields), RuntimeError);
}

}  // namespace
}  // namespace levora::formba
