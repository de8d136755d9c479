#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/Page.h"
#include "platform/report/PageSource.h"
#include "platform/report/RowSet.h"

namespace levora::report {

class Report;
class Section;

enum class PaperSize { A4, Letter, Legal };
enum class Orientation { Portrait, Landscape };

struct Margins {
    Twips left = 360;
    Twips top = 360;
    Twips right = 360;
    Twips bottom = 360;
};

struct PageSetup {
    PaperSize paperSize = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    Margins margins;

    // Page size in twips, turned for landscape.
    Twips width() const;
    Twips height() const;
};

enum class ObjectKind { Text, Field, Line, Box, Tick, BarCode, Subreport };

// Where a field takes its text from.
enum class FieldSource { Column, PageNumber, TotalPages, PageNofM };

// A positioned object of a section. Geometry is relative to the section's top
// left corner; a line runs from (left, top) to (left + width, top + height).
class ReportObject {
  public:
    ReportObject(ObjectKind kind, std::string name);
    ReportObject(ReportObject&&) noexcept;
    ReportObject& operator=(ReportObject&&) noexcept;
    ~ReportObject();

    ObjectKind kind() const { return kind_; }
    const std::string& name() const { return name_; }

    // The object's own text: a text object's caption, a tick's value, a bar
    // code's content. Bar code text is checked against the Code 39 set and a
    // refused text leaves the old one; fields, lines, boxes and subreports have
    // no text of their own and refuse the call.
    void SetText(std::string text);
    const std::string& text() const { return text_; }

    bool Suppress = false;
    Rect bounds;
    Font font;
    Alignment alignment = Alignment::Left;
    Twips lineWidth = 15;  // lines and boxes

    // Field, tick and bar code: a bound column of the current row (empty for
    // none; an unbound tick or bar code uses its text).
    std::string column;
    FieldSource source = FieldSource::Column;
    FieldFormat format = FieldFormat::Text;
    int decimals = 2;

    // The subreport's own layout and data; only for ObjectKind::Subreport.
    Report& subreport();
    const Report& subreport() const;

  private:
    ObjectKind kind_;
    std::string name_;
    std::string text_;
    std::unique_ptr<Report> subreport_;
};

enum class SectionKind { ReportHeader, PageHeader, Details, ReportFooter, PageFooter };

// The code that a section runs before it is laid out, once for each row of a
// details section and each page of a page header or footer. It may change the
// texts and Suppress of the section's objects and the section's Suppress.
using FormatHandler = std::function<void(Section&)>;

class Section {
  public:
    Section(SectionKind kind, std::string name, Twips height);

    SectionKind kind() const { return kind_; }
    const std::string& name() const { return name_; }

    bool Suppress = false;
    Twips height;
    bool canGrow = false;       // grows to hold a subreport longer than its object
    bool newPageAfter = false;  // what follows starts on a new page
    FormatHandler onFormat;

    ReportObject& addObject(ObjectKind kind, std::string name);
    // The object of that name; fails with SubscriptOutOfRange when there is none.
    ReportObject& object(std::string_view name);
    const ReportObject& object(std::string_view name) const;
    ReportObject* findObject(std::string_view name);
    std::vector<ReportObject>& objects() { return objects_; }
    const std::vector<ReportObject>& objects() const { return objects_; }

  private:
    SectionKind kind_;
    std::string name_;
    std::vector<ReportObject> objects_;
};

// A report layout with its data: sections in the layout's order, each holding
// positioned objects. Rendering lays the sections out into pages: report
// headers, then page headers (on every page), details once per data row,
// report footers and page footers at the foot of every page.
class Report {
  public:
    explicit Report(std::string name = {});
    Report(Report&&) noexcept;
    Report& operator=(Report&&) noexcept;
    ~Report();

    const std::string& name() const { return name_; }

    PageSetup& pageSetup() { return pageSetup_; }
    const PageSetup& pageSetup() const { return pageSetup_; }

    Section& addSection(SectionKind kind, std::string name, Twips height);
    // The section of that name; fails with SubscriptOutOfRange when there is none.
    Section& section(std::string_view name);
    // Sections by their position in the layout, from 0.
    std::vector<Section>& sections() { return sections_; }
    const std::vector<Section>& sections() const { return sections_; }

    // The subreport object of that name in any section; fails with
    // SubscriptOutOfRange when there is none.
    Report& subreport(std::string_view name);

    // Without a data source the details print once, with Null for every field;
    // with one they print once per row (not at all for no rows).
    void setDataSource(RowSet rows) { data_ = std::move(rows); }
    const std::optional<RowSet>& dataSource() const { return data_; }

    // Runs the format handlers and lays the report out. Handlers' changes stay
    // in the report, as they would for any later rendering.
    std::vector<Page> render();
    // How many times the last render() moved a laid-out item on its way onto
    // a page: once per item placed when no item is carried over a page cut.
    std::size_t renderMoves() const { return renderMoves_; }

  private:
    std::string name_;
    PageSetup pageSetup_;
    std::vector<Section> sections_;
    std::optional<RowSet> data_;
    std::size_t renderMoves_ = 0;
};

// Runs the format handlers and lays the report out into its pages at once, as
// render() does, but draws the details of a section with no format handler,
// subreport or bar code only when their page is asked for: a viewer showing
// one page of a long report draws that page alone. The pages are the ones
// render() gives; the source keeps the report, which must not change after.
std::shared_ptr<const PageSource> layOut(std::shared_ptr<Report> report);

}  // namespace levora::report
