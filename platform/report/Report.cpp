/*
 * Builds and searches the tree that a report is made of: a report holds sections, a section holds
 * objects, and a subreport object owns a whole report of its own. Lookups by name ignore letter
 * case and return the first match in the order of adding. Except for findObject, which returns
 * null, a failed lookup ends in notFound, which throws. Page dimensions are worked out here too,
 * in twips.
 */
#include "platform/report/Report.h"

#include "platform/basic/Error.h"
#include "platform/report/Code39.h"
#include "platform/report/Errors.h"
#include "platform/report/Names.h"

namespace levora::report {
namespace {

[[noreturn]] void notFound(std::string_view what, std::string_view name, std::string_view owner) {
    throw RuntimeError(errnum::SubscriptOutOfRange, "Subscript out of range: " + std::string(what) +
                                                        " '" + std::string(name) +
                                                        "' not found in " + std::string(owner));
}

}  // namespace

// Letter and Legal share the short side of 12240 and differ only in the long one. Landscape swaps
// which side is the width, so A4 gives 11906 in portrait and 16838 in landscape.
Twips PageSetup::width() const {
    const Twips shortSide = paperSize == PaperSize::A4 ? 11906 : 12240;
    const Twips longSide = paperSize == PaperSize::A4       ? 16838
                           : paperSize == PaperSize::Letter ? 15840
                                                            : 20160;
    return orientation == Orientation::Portrait ? shortSide : longSide;
}

// The height is the width of the same paper turned the other way: portrait Letter is turned to
// landscape and gives 15840. Only a copy is turned, so the setup keeps its orientation.
Twips PageSetup::height() const {
    PageSetup turned = *this;
    turned.orientation =
        orientation == Orientation::Portrait ? Orientation::Landscape : Orientation::Portrait;
    return turned.width();
}

ReportObject::ReportObject(ObjectKind kind, std::string name)
    : kind_(kind), name_(std::move(name)) {
    // Only this kind gets a nested report, named after the object; for the others the pointer
    // stays null, which subreport() relies on.
    if (kind_ == ObjectKind::Subreport) subreport_ = std::make_unique<Report>(name_);
}

ReportObject::ReportObject(ReportObject&&) noexcept = default;
ReportObject& ReportObject::operator=(ReportObject&&) noexcept = default;
ReportObject::~ReportObject() = default;

// The kind and characters are checked before the assignment, so a call that throws leaves the old
// text in place.
void ReportObject::SetText(std::string text) {
    switch (kind_) {
        case ObjectKind::Text:
        case ObjectKind::Tick:
            break;
        case ObjectKind::BarCode:
            if (auto bad = firstNonCode39(text)) {
                throw RuntimeError(err::InvalidPropertyValue,
                                   "Invalid property value: the bar code '" + name_ +
                                       "' cannot hold the character '" + std::string(1, *bad) +
                                       "'");
            }
            break;
        default:
            throw RuntimeError(errnum::NotSupported,
                               "Object doesn't support this property or method: '" + name_ +
                                   "' has no text of its own");
    }
    text_ = std::move(text);
}

Report& ReportObject::subreport() {
    if (!subreport_) notFound("subreport", name_, "a report object that is not a subreport");
    return *subreport_;
}

const Report& ReportObject::subreport() const {
    return const_cast<ReportObject*>(this)->subreport();
}

Section::Section(SectionKind kind, std::string name, Twips height)
    : height(height), kind_(kind), name_(std::move(name)) {}

ReportObject& Section::addObject(ObjectKind kind, std::string name) {
    return objects_.emplace_back(kind, std::move(name));
}

ReportObject* Section::findObject(std::string_view name) {
    for (auto& o : objects_) {
        if (sameName(o.name(), name)) return &o;
    }
    return nullptr;
}

ReportObject& Section::object(std::string_view name) {
    if (auto* o = findObject(name)) return *o;
    notFound("object", name, "section '" + name_ + "'");
}

const ReportObject& Section::object(std::string_view name) const {
    return const_cast<Section*>(this)->object(name);
}

Report::Report(std::string name) : name_(std::move(name)) {}
Report::Report(Report&&) noexcept = default;
Report& Report::operator=(Report&&) noexcept = default;
Report::~Report() = default;

Section& Report::addSection(SectionKind kind, std::string name, Twips height) {
    return sections_.emplace_back(kind, std::move(name), height);
}

Section& Report::section(std::string_view name) {
    for (auto& s : sections_) {
        if (sameName(s.name(), name)) return s;
    }
    notFound("section", name, "report '" + name_ + "'");
}

// Looks through the sections of this report only; a subreport nested inside another must be
// reached through its parent.
Report& Report::subreport(std::string_view name) {
    for (auto& s : sections_) {
        for (auto& o : s.objects()) {
            if (o.kind() == ObjectKind::Subreport && sameName(o.name(), name)) {
                return o.subreport();
            }
        }
    }
    notFound("subreport", name, "report '" + name_ + "'");
}

}  // namespace levora::report
