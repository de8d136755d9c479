/*
 * Builds a Report from its XML layout and stops at the first thing it does not understand, with a
 * RuntimeError that names the source and, where known, the element and line. loadReport reads the
 * file and passes its text to parseReport, which runs a Loader once. The Loader reads fonts before
 * sections, because objects look their font up by id in the shared table. readSection and
 * readObject then descend through the tree and call each other for subreports, which are filled by
 * the same code as the main report.
 */
#include "platform/report/LayoutFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/basic/Error.h"
#include "platform/report/Errors.h"
#include "platform/report/Names.h"

namespace levora::report {
namespace {

// A document type declaration is skipped and gets no node. The default options also leave out
// comments and processing instructions.
constexpr unsigned ParseOptions = pugi::parse_default & ~pugi::parse_doctype;

// Serves one load: the font table fills up as it runs, and the XML text must outlive it. Nothing
// is handed out on failure, since the helpers throw and the half-built Report is dropped.
class Loader {
  public:
    Loader(std::string_view xml, std::string source) : xml_(xml), source_(std::move(source)) {}

    Report load() {
        pugi::xml_document doc;
        // pugixml parses a copy of its own, so xml_ stays unchanged and lineAt can count line ends
        // in it afterwards.
        const auto result = doc.load_buffer(xml_.data(), xml_.size(), ParseOptions);
        if (!result) {
            fail("the file is not well-formed XML at line " +
                 std::to_string(lineAt(result.offset)) + ": " + result.description());
        }
        const pugi::xml_node root = doc.document_element();
        if (std::string_view(root.name()) != "report") {
            failAt(root, "the root element must be <report>");
        }
        allowAttributes(root, {"name"});
        Report report(root.attribute("name").value());
        // Fonts get a pass of their own so that a section may name a font even when <fonts> stands
        // after it. Several <fonts> elements add to the same table.
        for (const auto& child : root.children()) {
            if (child.type() != pugi::node_element) continue;
            const std::string_view tag = child.name();
            if (tag == "fonts") readFonts(child);
        }
        bool pageSeen = false;
        // Sections are added in the order they stand in the file. Text between the elements is
        // skipped, as it is no element node.
        for (const auto& child : root.children()) {
            if (child.type() != pugi::node_element) continue;
            const std::string_view tag = child.name();
            if (tag == "page") {
                if (pageSeen) failAt(child, "only one <page> is allowed");
                pageSeen = true;
                readPage(child, report.pageSetup());
            } else if (tag == "section") {
                readSection(child, report);
            } else if (tag != "fonts") {
                failAt(child, "unknown element");
            }
        }
        return report;
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw RuntimeError(errnum::EngineFailure,
                           "Report file \"" + source_ + "\" cannot be loaded: " + what);
    }

    [[noreturn]] void failAt(const pugi::xml_node& node, const std::string& what) const {
        std::string where = "<" + std::string(node.name());
        if (const auto name = node.attribute("name")) {
            where += " name=\"" + std::string(name.value()) + "\"";
        }
        where += ">";
        if (node.offset_debug() >= 0)
            where += " at line " + std::to_string(lineAt(node.offset_debug()));
        fail(where + ": " + what);
    }

    int lineAt(std::ptrdiff_t offset) const {
        const auto end = xml_.begin() + std::clamp<std::ptrdiff_t>(offset, 0, xml_.size());
        return 1 + static_cast<int>(std::count(xml_.begin(), end, '\n'));
    }

    // Unknown attributes are an error so that a misspelt one does not quietly leave its default in
    // force.
    void allowAttributes(const pugi::xml_node& node,
                         std::initializer_list<std::string_view> names) {
        for (const auto& a : node.attributes()) {
            if (std::find(names.begin(), names.end(), std::string_view(a.name())) == names.end()) {
                failAt(node, "unknown attribute '" + std::string(a.name()) + "'");
            }
        }
    }

    // An empty value counts as missing, so callers can rely on a non-empty result.
    std::string required(const pugi::xml_node& node, const char* attr) const {
        const auto a = node.attribute(attr);
        if (!a || std::string_view(a.value()).empty()) {
            failAt(node, "attribute '" + std::string(attr) + "' is missing");
        }
        return a.value();
    }

    // The fallback stands in for an absent attribute only; an empty one is an error. from_chars
    // takes no leading blank or plus sign, and the test of `end` refuses anything left over, so
    // "12pt" and "1.5" fail, as does a number too large for int.
    int whole(const pugi::xml_node& node, const char* attr, int fallback,
              bool allowNegative) const {
        const auto a = node.attribute(attr);
        if (!a) return fallback;
        const std::string_view v = a.value();
        int n = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        if (v.empty() || ec != std::errc() || end != v.data() + v.size() ||
            (n < 0 && !allowNegative)) {
            failAt(node, "attribute '" + std::string(attr) + "' must be a whole number" +
                             (allowNegative ? "" : " not below 0") + ", not \"" + std::string(v) +
                             "\"");
        }
        return n;
    }

    // Absent means false. The spelling is exact, so "True" or "yes" is an error and not taken as
    // false.
    bool flag(const pugi::xml_node& node, const char* attr) const {
        const auto a = node.attribute(attr);
        if (!a) return false;
        const std::string_view v = a.value();
        if (v == "true" || v == "1") return true;
        if (v == "false" || v == "0") return false;
        failAt(node, "attribute '" + std::string(attr) + "' must be true or false");
    }

    // Maps the attribute's text to a value by exact, case-sensitive comparison and returns the
    // fallback when the attribute is absent. Other text fails with the permitted words listed, for
    // example: attribute 'align' must be one of left, center, right, not "middle".
    template <typename T>
    T choice(const pugi::xml_node& node, const char* attr, T fallback,
             std::initializer_list<std::pair<std::string_view, T>> values) const {
        const auto a = node.attribute(attr);
        if (!a) return fallback;
        for (const auto& [text, value] : values) {
            if (text == a.value()) return value;
        }
        std::string allowed;
        for (const auto& v : values)
            allowed += (allowed.empty() ? "" : ", ") + std::string(v.first);
        failAt(node, "attribute '" + std::string(attr) + "' must be one of " + allowed +
                         ", not \"" + a.value() + "\"");
    }

    void readFonts(const pugi::xml_node& fonts) {
        allowAttributes(fonts, {});
        for (const auto& f : fonts.children()) {
            if (f.type() != pugi::node_element) continue;
            if (std::string_view(f.name()) != "font") failAt(f, "unknown element in <fonts>");
            allowAttributes(f, {"id", "name", "size", "bold", "italic"});
            const std::string id = required(f, "id");
            Font font;
            font.name = required(f, "name");
            const std::string size = required(f, "size");
            std::istringstream in(size);
            // The classic locale keeps the program's own number format from changing how a layout
            // is read.
            in.imbue(std::locale::classic());
            // Reading must stop at the very end of the text: "10" reaches it, while "10pt" leaves
            // "pt" unread and is refused.
            if (!(in >> font.size) || !in.eof() || font.size <= 0) {
                failAt(f, "attribute 'size' must be a positive number of points");
            }
            font.bold = flag(f, "bold");
            font.italic = flag(f, "italic");
            // emplace does not overwrite, so a false result means the id is taken, be it by an
            // earlier <fonts> element. Ids are compared exactly, letter case included.
            if (!fonts_.emplace(id, font).second) failAt(f, "font id \"" + id + "\" is repeated");
        }
    }

    // Margins that are not given keep the value the setup already has, whereas paper and
    // orientation fall back to A4 and portrait whatever the setup held.
    void readPage(const pugi::xml_node& node, PageSetup& setup) {
        allowAttributes(node, {"paper", "orientation", "left", "top", "right", "bottom"});
        setup.paperSize = choice(
            node, "paper", PaperSize::A4,
            {{"A4", PaperSize::A4}, {"Letter", PaperSize::Letter}, {"Legal", PaperSize::Legal}});
        setup.orientation =
            choice(node, "orientation", Orientation::Portrait,
                   {{"portrait", Orientation::Portrait}, {"landscape", Orientation::Landscape}});
        setup.margins.left = whole(node, "left", setup.margins.left, false);
        setup.margins.top = whole(node, "top", setup.margins.top, false);
        setup.margins.right = whole(node, "right", setup.margins.right, false);
        setup.margins.bottom = whole(node, "bottom", setup.margins.bottom, false);
    }

    // `report` is the main report or a subreport, depending on the caller. Section names must be
    // unique within that one report, so a subreport may use a name again that its parent has.
    void readSection(const pugi::xml_node& node, Report& report) {
        allowAttributes(node, {"name", "kind", "height", "suppress", "canGrow", "newPageAfter"});
        const std::string name = required(node, "name");
        for (const auto& s : report.sections()) {
            if (sameName(s.name(), name)) failAt(node, "section name is repeated");
        }
        // This must be tested before choice(), which would take an absent kind for a details
        // section.
        if (!node.attribute("kind")) failAt(node, "attribute 'kind' is missing");
        const auto kind = choice(node, "kind", SectionKind::Details,
                                 {{"reportHeader", SectionKind::ReportHeader},
                                  {"pageHeader", SectionKind::PageHeader},
                                  {"details", SectionKind::Details},
                                  {"reportFooter", SectionKind::ReportFooter},
                                  {"pageFooter", SectionKind::PageFooter}});
        // The reference is used until the children are read; meanwhile new sections are added to
        // subreports, not to `report`.
        Section& section = report.addSection(kind, name, whole(node, "height", 0, false));
        section.Suppress = flag(node, "suppress");
        section.canGrow = flag(node, "canGrow");
        section.newPageAfter = flag(node, "newPageAfter");
        for (const auto& child : node.children()) {
            if (child.type() == pugi::node_element) readObject(child, section, report);
        }
    }

    // Positions may be negative, sizes may not, and each part that is not given is 0.
    void readBounds(const pugi::xml_node& node, ReportObject& o) {
        o.bounds = Rect{whole(node, "left", 0, true), whole(node, "top", 0, true),
                        whole(node, "width", 0, false), whole(node, "height", 0, false)};
    }

    // Without a font attribute the object keeps the font it was created with. An empty id always
    // fails, because readFonts accepts no font with an empty id.
    void readLook(const pugi::xml_node& node, ReportObject& o) {
        if (const auto id = node.attribute("font")) {
            const auto it = fonts_.find(id.value());
            if (it == fonts_.end()) {
                failAt(node, "font \"" + std::string(id.value()) + "\" is not in <fonts>");
            }
            o.font = it->second;
        }
        o.alignment = choice(node, "align", Alignment::Left,
                             {{"left", Alignment::Left},
                              {"center", Alignment::Center},
                              {"right", Alignment::Right}});
    }

    // Checks the name, adds the object to the section and then fills it by kind. Each kind has its
    // own list of permitted attributes, so one that is valid for a box can be an error on a text.
    void readObject(const pugi::xml_node& node, Section& section, Report& report) {
        static const std::map<std::string_view, ObjectKind> kinds{
            {"text", ObjectKind::Text},          {"field", ObjectKind::Field},
            {"line", ObjectKind::Line},          {"box", ObjectKind::Box},
            {"tick", ObjectKind::Tick},          {"barcode", ObjectKind::BarCode},
            {"subreport", ObjectKind::Subreport}};
        const auto kind = kinds.find(node.name());
        if (kind == kinds.end()) failAt(node, "unknown element in a section");
        const std::string name = required(node, "name");
        if (section.findObject(name)) failAt(node, "object name is repeated in its section");
        // Subreport names must differ across all sections of the report, not just within one. The
        // check has to come before addObject, or the new object would find itself.
        if (kind->second == ObjectKind::Subreport && hasSubreport(report, name)) {
            failAt(node, "subreport name is repeated in the report");
        }
        ReportObject& o = section.addObject(kind->second, name);
        o.Suppress = flag(node, "suppress");
        const std::string_view geometry[] = {"name", "suppress", "left", "top", "width", "height"};
        // Accepts the attributes common to most kinds plus `extra`. Lines do not use it, as they
        // give end points instead of a position and size.
        auto allow = [&](std::initializer_list<std::string_view> extra) {
            std::vector<std::string_view> all(std::begin(geometry), std::end(geometry));
            all.insert(all.end(), extra.begin(), extra.end());
            for (const auto& a : node.attributes()) {
                if (std::find(all.begin(), all.end(), std::string_view(a.name())) == all.end()) {
                    failAt(node, "unknown attribute '" + std::string(a.name()) + "'");
                }
            }
        };
        switch (kind->second) {
            case ObjectKind::Text:
                allow({"font", "align"});
                readBounds(node, o);
                readLook(node, o);
                // Takes the first text child of the element, or "" when it has none.
                o.SetText(node.text().get());
                break;
            case ObjectKind::Field:
                allow({"font", "align", "column", "special", "format", "decimals"});
                readField(node, o);
                break;
            case ObjectKind::Line:
                allowAttributes(node, {"name", "suppress", "x1", "y1", "x2", "y2", "lineWidth"});
                o.bounds.left = whole(node, "x1", 0, true);
                o.bounds.top = whole(node, "y1", 0, true);
                // Width and height are the end point minus the start point and keep their sign:
                // x1="500" with x2="200" gives a width of -300, so the direction of the line is
                // preserved.
                o.bounds.width = whole(node, "x2", 0, true) - o.bounds.left;
                o.bounds.height = whole(node, "y2", 0, true) - o.bounds.top;
                o.lineWidth = whole(node, "lineWidth", o.lineWidth, false);
                break;
            case ObjectKind::Box:
                allow({"lineWidth"});
                readBounds(node, o);
                o.lineWidth = whole(node, "lineWidth", o.lineWidth, false);
                break;
            case ObjectKind::Tick:
            case ObjectKind::BarCode:
                allow({"column"});
                readBounds(node, o);
                o.column = node.attribute("column").value();
                // An error from SetText knows nothing of the file. Catching it here adds the
                // element and line and turns its number into EngineFailure, like the other layout
                // errors.
                try {
                    o.SetText(node.text().get());
                } catch (const RuntimeError& e) {
                    failAt(node, e.description());
                }
                break;
            case ObjectKind::Subreport:
                allow({});
                readBounds(node, o);
                for (const auto& child : node.children()) {
                    if (child.type() != pugi::node_element) continue;
                    if (std::string_view(child.name()) != "section") {
                        failAt(child, "a subreport holds only sections");
                    }
                    // Sections of a subreport go into the object's own report, and since they may
                    // hold subreports in turn, the nesting has no fixed depth here. They use the
                    // font table of the whole file.
                    readSection(child, o.subreport());
                }
                break;
        }
    }

    void readField(const pugi::xml_node& node, ReportObject& o) {
        readBounds(node, o);
        readLook(node, o);
        const bool hasColumn = node.attribute("column");
        const bool hasSpecial = node.attribute("special");
        // Equal flags mean both attributes or neither, and either case leaves the source of the
        // field undecided.
        if (hasColumn == hasSpecial) failAt(node, "a field needs either 'column' or 'special'");
        if (hasColumn) o.column = required(node, "column");
        // An absent 'special' gives Column, which is right because the check above has made sure
        // that a column is named then.
        o.source = choice(node, "special", FieldSource::Column,
                          {{"pageNumber", FieldSource::PageNumber},
                           {"totalPages", FieldSource::TotalPages},
                           {"pageNofM", FieldSource::PageNofM}});
        o.format = choice(node, "format", FieldFormat::Text,
                          {{"text", FieldFormat::Text},
                           {"number", FieldFormat::Number},
                           {"date", FieldFormat::Date}});
        o.decimals = whole(node, "decimals", o.decimals, false);
        // whole() has already refused negative numbers, so a given value ends up between 0 and 15.
        if (o.decimals > 15) failAt(node, "attribute 'decimals' must be 15 or fewer");
    }

    // Looks at the sections of this report only and does not descend into the subreports it finds.
    static bool hasSubreport(Report& report, std::string_view name) {
        for (auto& s : report.sections()) {
            for (auto& o : s.objects()) {
                if (o.kind() == ObjectKind::Subreport && sameName(o.name(), name)) return true;
            }
        }
        return false;
    }

    // A view, not a copy: the caller's text must stay alive until load() returns.
    std::string_view xml_;
    std::string source_;
    // Font by id, complete before the first section is read.
    std::map<std::string, Font> fonts_;
};

}  // namespace

Report parseReport(std::string_view xml, const std::string& sourceName) {
    return Loader(xml, sourceName).load();
}

Report loadReport(const std::filesystem::path& file) {
    std::error_code ec;
    // With the error code this call does not throw. A missing file, a folder and a path that
    // cannot be looked up all give false and are reported as not found.
    if (!std::filesystem::is_regular_file(file, ec)) {
        throw RuntimeError(err::FileNotFoundVb,
                           "File not found: report file \"" + file.string() + "\"");
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // A file that could not be opened has its fail bit set and ends here. An empty file leaves
    // `in` good and goes on to the parser, which reports it as not well-formed.
    if (!in.good() && !in.eof()) {
        throw RuntimeError(err::DeviceIoError, "Device I/O error: report file \"" + file.string() +
                                                   "\" cannot be read");
    }
    // The temporary string lives until parseReport has returned, which covers the Loader's view of
    // it.
    return parseReport(content.str(), file.string());
}

}  // namespace levora::report
