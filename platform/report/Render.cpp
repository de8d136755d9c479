// Laying a report out into pages of primitives.
#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/basic/Error.h"
#include "platform/report/Code39.h"
#include "platform/report/Report.h"

namespace levora::report {
namespace {

// A laid-out piece of content: primitives relative to its top left corner, its
// height, and the heights at which a page may break it (between the bands of a
// subreport). Page-number fields are marked and get their text once the page
// count is known.
struct Item {
    Primitive primitive;
    FieldSource special = FieldSource::Column;
};

struct Block {
    Twips height = 0;
    std::vector<Item> items;
    std::vector<Twips> breaks;
};

// The data row that fields read; no row set means the report has no data source.
struct RowRef {
    const RowSet* rows = nullptr;
    std::size_t row = 0;
};

RowRef firstRow(const Report& report) {
    return RowRef{report.dataSource() ? &*report.dataSource() : nullptr, 0};
}

std::size_t detailCount(const RowRef& ref) { return ref.rows ? ref.rows->rowCount() : 1; }

// The top and bottom of a primitive.
std::pair<Twips, Twips> verticalSpan(const Primitive& p) {
    return std::visit(
        [](const auto& x) -> std::pair<Twips, Twips> {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, LinePrimitive>) {
                return std::minmax(x.y1, x.y2);
            } else {
                return {x.box.top, x.box.top + x.box.height};
            }
        },
        p);
}

Twips top(const Primitive& p) { return verticalSpan(p).first; }
Twips bottom(const Primitive& p) { return verticalSpan(p).second; }

void shift(Primitive& p, Twips dx, Twips dy) {
    std::visit(
        [dx, dy](auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, LinePrimitive>) {
                x.x1 += dx;
                x.x2 += dx;
                x.y1 += dy;
                x.y2 += dy;
            } else {
                x.box.left += dx;
                x.box.top += dy;
            }
        },
        p);
}

Value boundValue(const ReportObject& o, const RowRef& ref, const Section& section) {
    if (o.column.empty()) return o.text();
    if (ref.rows == nullptr) return std::monostate{};
    const auto column = ref.rows->columnIndex(o.column);
    if (!column) {
        throw RuntimeError(err::ColumnNotFound, "Item cannot be found in the collection: column '" +
                                                    o.column + "' of '" + o.name() +
                                                    "' in section '" + section.name() +
                                                    "' is not in the data source");
    }
    if (ref.row >= ref.rows->rowCount()) return std::monostate{};
    return ref.rows->value(ref.row, *column);
}

Block layoutSubreport(Report& sub);

void addSubreport(Block& block, const Section& section, ReportObject& o) {
    Block content = layoutSubreport(o.subreport());
    const Rect& r = o.bounds;
    for (auto& item : content.items) {
        if (!section.canGrow && bottom(item.primitive) > r.height) continue;
        shift(item.primitive, r.left, r.top);
        block.items.push_back(std::move(item));
    }
    const Twips shown = section.canGrow ? content.height : std::min(content.height, r.height);
    for (Twips br : content.breaks) {
        if (br < shown) block.breaks.push_back(r.top + br);
    }
    if (section.canGrow) block.height = std::max(block.height, r.top + content.height);
}

void addBarCode(Block& block, const ReportObject& o, const RowRef& ref, const Section& section) {
    const std::string text = formatValue(boundValue(o, ref, section), FieldFormat::Text, 0);
    try {
        for (const auto& bar : code39Bars(text, o.bounds)) block.items.push_back({bar});
    } catch (const RuntimeError& e) {
        throw RuntimeError(e.number(), e.description() + " (bar code '" + o.name() +
                                           "' in section '" + section.name() + "')");
    }
}

Block layoutSection(Section& section, const RowRef& ref) {
    Block block;
    block.height = section.height;
    for (auto& o : section.objects()) {
        if (o.Suppress) continue;
        const Rect& r = o.bounds;
        switch (o.kind()) {
            case ObjectKind::Text:
                block.items.push_back({TextPrimitive{r, o.text(), o.font, o.alignment}});
                break;
            case ObjectKind::Field: {
                std::string text;
                if (o.source == FieldSource::Column) {
                    text = formatValue(boundValue(o, ref, section), o.format, o.decimals);
                }
                block.items.push_back(
                    {TextPrimitive{r, std::move(text), o.font, o.alignment}, o.source});
                break;
            }
            case ObjectKind::Line:
                block.items.push_back({LinePrimitive{r.left, r.top, r.left + r.width,
                                                     r.top + r.height, o.lineWidth}});
                break;
            case ObjectKind::Box:
                block.items.push_back({RectPrimitive{r, o.lineWidth}});
                break;
            case ObjectKind::Tick:
                if (isTicked(boundValue(o, ref, section))) {
                    block.items.push_back({CheckMarkPrimitive{r}});
                }
                break;
            case ObjectKind::BarCode:
                addBarCode(block, o, ref, section);
                break;
            case ObjectKind::Subreport:
                addSubreport(block, section, o);
                break;
        }
    }
    std::sort(block.breaks.begin(), block.breaks.end());
    std::erase_if(block.breaks, [&](Twips b) { return b <= 0 || b >= block.height; });
    return block;
}

// Runs the section's format handler, then lays it out unless it is suppressed.
std::optional<Block> formatSection(Section& section, const RowRef& ref) {
    if (section.onFormat) section.onFormat(section);
    if (section.Suppress) return std::nullopt;
    return layoutSection(section, ref);
}

// Visits the sections that flow down the body, in print order: report headers,
// the details once per row, then report footers; the row reference follows.
template <typename Visit>
void forEachBodySection(Report& report, RowRef& ref, Visit visit) {
    auto visitKind = [&](SectionKind kind) {
        for (auto& section : report.sections()) {
            if (section.kind() == kind) visit(section);
        }
    };
    visitKind(SectionKind::ReportHeader);
    const std::size_t count = detailCount(ref);
    for (std::size_t i = 0; i < count; ++i) {
        ref.row = i;
        visitKind(SectionKind::Details);
    }
    if (count > 0) ref.row = count - 1;
    visitKind(SectionKind::ReportFooter);
}

// A subreport prints its body sections one under the other; it has no pages of
// its own, so its page headers and footers do not print.
Block layoutSubreport(Report& sub) {
    Block out;
    RowRef ref = firstRow(sub);
    forEachBodySection(sub, ref, [&](Section& section) {
        auto block = formatSection(section, ref);
        if (!block) return;
        if (out.height > 0) out.breaks.push_back(out.height);
        for (auto& item : block->items) {
            shift(item.primitive, 0, out.height);
            out.items.push_back(std::move(item));
        }
        for (Twips br : block->breaks) out.breaks.push_back(out.height + br);
        out.height += block->height;
    });
    return out;
}

class Paginator {
  public:
    explicit Paginator(Report& report) : report_(report), setup_(report.pageSetup()) {}

    std::vector<Page> run() {
        ref_ = firstRow(report_);
        beginPage(true);
        // On the first page the report headers come before the page headers.
        forEachBodySection(report_, ref_, [this](Section& s) {
            if (s.kind() != SectionKind::ReportHeader && !headerPlaced_) placePageHeaders();
            if (auto block = formatSection(s, ref_)) {
                flow(std::move(*block));
                if (s.newPageAfter) breakPending_ = true;
            }
        });
        if (!headerPlaced_) placePageHeaders();
        finishPage();
        fillPageNumbers();
        return std::move(pages_);
    }

  private:
    struct PageField {
        std::size_t page;
        std::size_t primitive;
        FieldSource source;
    };

    void beginPage(bool first) {
        pages_.push_back(Page{setup_.width(), setup_.height(), {}});
        cursor_ = setup_.margins.top;
        bodyTop_ = cursor_;
        headerPlaced_ = false;
        bodyUsed_ = false;
        footerReserve_ = 0;
        for (const auto& s : report_.sections()) {
            if (s.kind() == SectionKind::PageFooter && !s.Suppress) footerReserve_ += s.height;
        }
        bodyBottom_ = setup_.height() - setup_.margins.bottom - footerReserve_;
        if (!first) placePageHeaders();
    }

    void placePageHeaders() {
        headerPlaced_ = true;
        for (auto& s : report_.sections()) {
            if (s.kind() != SectionKind::PageHeader) continue;
            if (auto block = formatSection(s, ref_)) {
                emit(block->items, cursor_);
                cursor_ += block->height;
            }
        }
        bodyTop_ = cursor_;
    }

    void finishPage() {
        Twips y = setup_.height() - setup_.margins.bottom - footerReserve_;
        for (auto& s : report_.sections()) {
            if (s.kind() != SectionKind::PageFooter) continue;
            if (auto block = formatSection(s, ref_)) {
                emit(block->items, y);
                y += block->height;
            }
        }
    }

    void newPage() {
        finishPage();
        beginPage(false);
    }

    // Places a block at the cursor. A block that does not fit starts a new
    // page; one taller than a whole page is cut at its last break that fits
    // (or at the page's foot when it has none) and continues on the next page.
    // Each item moves once, onto its page: a cut only moves the block's top
    // down (`offset`), and the items above it are found in the order of their
    // tops and placed in their own order.
    void flow(Block block) {
        if (breakPending_) {
            breakPending_ = false;
            if (bodyUsed_) newPage();
        }
        std::vector<std::size_t> byTop;  // item numbers, by top; made at the first cut
        std::size_t placed = 0;          // of byTop
        auto nextBreak = block.breaks.begin();
        Twips offset = 0;
        for (;;) {
            const Twips room = bodyBottom_ - cursor_;
            if (block.height - offset <= room) break;
            if (cursor_ > bodyTop_) {
                newPage();
                continue;
            }
            const auto beyond = std::upper_bound(nextBreak, block.breaks.end(), offset + room);
            const Twips cut = beyond != nextBreak ? *std::prev(beyond) - offset : room;
            if (cut <= 0) break;  // no room at all: let it run off the page
            if (byTop.empty()) {
                byTop.resize(block.items.size());
                for (std::size_t i = 0; i < byTop.size(); ++i) byTop[i] = i;
                std::stable_sort(byTop.begin(), byTop.end(), [&](std::size_t a, std::size_t b) {
                    return top(block.items[a].primitive) < top(block.items[b].primitive);
                });
            }
            std::size_t end = placed;
            while (end < byTop.size() && top(block.items[byTop[end]].primitive) < offset + cut)
                ++end;
            emitInOrder(block.items, byTop.begin() + static_cast<std::ptrdiff_t>(placed),
                        byTop.begin() + static_cast<std::ptrdiff_t>(end), cursor_ - offset);
            placed = end;
            bodyUsed_ = true;
            offset += cut;
            nextBreak = std::upper_bound(nextBreak, block.breaks.end(), offset);
            newPage();
        }
        if (byTop.empty()) {
            emit(block.items, cursor_ - offset);
        } else {
            emitInOrder(block.items, byTop.begin() + static_cast<std::ptrdiff_t>(placed),
                        byTop.end(), cursor_ - offset);
        }
        cursor_ += block.height - offset;
        bodyUsed_ = true;
    }

    // Places the items of those numbers, in the block's own order.
    void emitInOrder(std::vector<Item>& items, std::vector<std::size_t>::iterator first,
                     std::vector<std::size_t>::iterator last, Twips y) {
        std::sort(first, last);
        for (auto it = first; it != last; ++it) place(items[*it], y);
    }

    void emit(std::vector<Item>& items, Twips y) {
        for (auto& item : items) place(item, y);
    }

    void place(Item& item, Twips y) {
        Page& page = pages_.back();
        shift(item.primitive, setup_.margins.left, y);
        if (item.special != FieldSource::Column) {
            pageFields_.push_back({pages_.size() - 1, page.primitives.size(), item.special});
        }
        page.primitives.push_back(std::move(item.primitive));
        ++moves_;
    }

    void fillPageNumbers() {
        const std::string total = std::to_string(pages_.size());
        for (const auto& f : pageFields_) {
            const std::string number = std::to_string(f.page + 1);
            auto& text = std::get<TextPrimitive>(pages_[f.page].primitives[f.primitive]).text;
            text = f.source == FieldSource::PageNumber   ? number
                   : f.source == FieldSource::TotalPages ? total
                                                         : "Page " + number + " of " + total;
        }
    }

    Report& report_;
    const PageSetup& setup_;
    RowRef ref_;
    std::vector<Page> pages_;
    std::vector<PageField> pageFields_;
    Twips cursor_ = 0;
    Twips bodyTop_ = 0;
    Twips bodyBottom_ = 0;
    Twips footerReserve_ = 0;
    bool headerPlaced_ = false;
    bool bodyUsed_ = false;  // report headers or details placed on this page
    bool breakPending_ = false;
    std::size_t moves_ = 0;

  public:
    std::size_t moves() const { return moves_; }
};

}  // namespace

std::vector<Page> Report::render() {
    Paginator paginator(*this);
    std::vector<Page> pages = paginator.run();
    renderMoves_ = paginator.moves();
    return pages;
}

}  // namespace levora::report
