// The printed Form BA's layout file: what the fill addresses is there, and
// every text fits its box, wrapped, at the lengths the window accepts.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <functional>

#include "formba/documents/PrintedFormBA.h"
#include "platform/report/LayoutFile.h"
#include "platform/ui/qt/PagePainter.h"

namespace levora::formba {
namespace {

// Loads the printed form's layout from the source tree and measures texts against its boxes with
// Qt's font metrics, so an overrun shows without rendering a page. The tests load a layout of
// their own, look objects up by section or subreport name, and pass them to fits() with a text.
// Those texts are the layout's own captions, or the longest entries expected, which worstText()
// builds from capitals. Schedule cells lie inside subreports, so forEachObject() descends into
// them and the cell test searches their sections.
report::Report layout() {
    return report::loadReport(std::filesystem::path(LEVORA_SOURCE_DIR) / "reports" / "FormBB.rpt");
}

// Whether the text, wrapped at blanks as the painter wraps it, stays inside
// the box: no word wider than the box, no line below its foot.
::testing::AssertionResult fits(const report::ReportObject& o, const std::string& text) {
    // Takes the font from the painter's side, so the widths measured here are those of the printed
    // text.
    const QFontMetricsF metrics(ui::qt::pageFont(o.font));
    // The width is the box's own and the height practically unlimited, so the result tells how
    // tall the wrapped text wants to be. A word too long to wrap makes the result wider than the
    // box.
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, o.bounds.width, 1e7),
                                               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                               QString::fromStdString(text));
    // Half a twip of slack absorbs floating-point rounding; anything beyond that counts as an
    // overrun.
    if (needed.width() <= o.bounds.width + 0.5 && needed.height() <= o.bounds.height + 0.5)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "'" << o.name() << "' is " << o.bounds.width << " x " << o.bounds.height
           << " twips; '" << text << "' needs " << needed.width() << " x " << needed.height();
}

// Calls fn for the subreport object itself first and then for the objects inside it, to whatever
// depth subreports are nested.
void forEachObject(report::Report& r, const std::function<void(report::ReportObject&)>& fn) {
    for (auto& s : r.sections()) {
        for (auto& o : s.objects()) {
            fn(o);
            if (o.kind() == report::ObjectKind::Subreport) forEachObject(o.subreport(), fn);
        }
    }
}

// Capital letters in words of `word` letters, blanks between, `length` long.
std::string worstText(int length, int word) {
    std::string s;
    for (int i = 0; static_cast<int>(s.size()) < length; ++i) {
        // With word = 9 the blanks fall at positions 9, 19, 29 and so on; with word = 0 there are
        // none and the text is a single word that cannot wrap.
        if (word > 0 && i % (word + 1) == word) {
            s += ' ';
        } else {
            // Steps of 7 share no factor with 26, so the letters run through the whole alphabet
            // instead of repeating a narrow or wide few. worstText(12, 9) gives "AHOVCJQXE SZ".
            s += static_cast<char>('A' + (i * 7) % 26);
        }
    }
    return s;
}

TEST(FormBBLayout, IsPortraitA4WithTheStonesAnnexureInTheTenthSection) {
    report::Report r = layout();
    EXPECT_EQ(r.pageSetup().paperSize, report::PaperSize::A4);
    EXPECT_EQ(r.pageSetup().orientation, report::Orientation::Portrait);
    // Guards the index 9 below, which is the tenth section.
    ASSERT_GT(r.sections().size(), 9u);
    // The annexure is looked up by position here because the section is also shown or suppressed
    // by its index.
    EXPECT_NE(r.sections()[9].findObject("Annexure"), nullptr);
    for (std::string_view s :
         {"Section1", "Section3", "Section5", "DetailSection1", "DetailSection4", "DetailSection5"})
        EXPECT_NO_THROW(r.section(s)) << s;
    for (std::string_view sub :
         {"PaidDetails", "SchIP", "SchMP", "SchJE", "Annexure", "SchINW", "SchIFA", "SchACE"})
        EXPECT_NO_THROW(r.subreport(sub)) << sub;
}

TEST(FormBBLayout, EveryFixedTextFitsItsBox) {
    report::Report r = layout();
    int checked = 0;
    forEachObject(r, [&](report::ReportObject& o) {
        // Objects without a text of their own have nothing to measure, so they do not add to the
        // count either.
        if (o.kind() != report::ObjectKind::Text || o.text().empty()) return;
        EXPECT_TRUE(fits(o, o.text()));
        ++checked;
    });
    // Keeps the test from passing emptily if the walk stops finding the captions.
    EXPECT_GT(checked, 100);
}

TEST(FormBBLayout, NamesAndAddressesFitAtTheLengthsTheWindowAccepts) {
    report::Report r = layout();
    struct Case {
        std::string_view section;
        std::string_view object;
        std::string text;
    };
    // The name line holds three names of up to 44 letters each, in capitals.
    const std::string name44 = worstText(44, 0);
    // The name line comes to 3 x 44 + 2 = 134 characters, and the footer adds 16 for the year,
    // making 150. The e-mail address is 75 letters without a blank, so its box has to take it on
    // one line.
    const Case cases[] = {
        {"Section3", "txtName", name44 + " " + name44 + " " + name44},
        {"Section3", "txtAdress1", worstText(40, 9)},
        {"Section3", "txtAdress2", worstText(75, 9)},
        {"Section3", "txtAdress3", worstText(50, 9)},
        {"Section3", "txtAdress4", worstText(50, 9)},
        {"Section3", "txtCity", worstText(50, 9)},
        {"Section3", "cboState", "ANDAMAN AND NICOBAR ISLANDS"},
        {"Section3", "txtEmail", worstText(75, 0)},
        {"Section3", "txtReprName", worstText(75, 9)},
        {"Section3", "txtReprAddress", worstText(75, 9)},
        {"Section3", "mskPAN", "WWWWW9999W"},
        {"Section5", "txtFooter", name44 + " " + name44 + " " + name44 + " / A.Y-2014-2015"},
        {"DetailSection1", "txtVerificationName", worstText(75, 9)},
        {"DetailSection1", "txtVerificationFather", worstText(75, 9)},
        {"DetailSection5", "txtNetZizaraZez", "99999999999999"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(fits(r.section(c.section).object(c.object), c.text));
    }
}

TEST(FormBBLayout, ScheduleCellsHoldTheirGridsTexts) {
    report::Report r = layout();
    struct Case {
        std::string_view subreport;
        std::string_view field;
        std::string text;
    };
    // The address length is 5 x 60 + 27 + 5 + 6 = 338 characters, in words of nine letters.
    const Case cases[] = {
        {"PaidDetails", "PaidDetailsCell1", worstText(60, 9)},
        // Eight address cells of up to 60 characters run together.
        {"SchIP", "SchIPCell2", worstText(5 * 60 + 27 + 5 + 6, 9)},
        {"SchIP", "SchIPCell1", worstText(60, 9)},
        {"SchMP", "SchMPCell1", "Yachts, AirCrafts and Boats etc."},
        {"SchJE", "SchJECell1", worstText(60, 9)},
        {"Annexure", "AnnexureCell3", worstText(600, 9)},
        {"SchINW", "SchINWCell1", worstText(50, 9)},
        {"SchIFA", "SchIFACell2", worstText(60, 9)},
    };
    for (const Case& c : cases) {
        report::Report& sub = r.subreport(c.subreport);
        // The cell's section is not given in the case, so the sections of the subreport are
        // searched; a null pointer left over means the cell is not in the layout.
        report::ReportObject* o = nullptr;
        for (auto& s : sub.sections())
            if (auto* found = s.findObject(c.field)) o = found;
        ASSERT_NE(o, nullptr) << c.field;
        EXPECT_TRUE(fits(*o, c.text));
    }
}

}  // namespace
}  // namespace levora::formba
