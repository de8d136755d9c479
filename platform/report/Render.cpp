// Laying a report out into pages of primitives.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/basic/Error.h"
#include "platform/report/Code39.h"
#include "platform/report/Report.h"

namespace levora::report {
namespace {

// The data row that fields read; no row set means the report has no data source.
struct RowRef {
    const RowSet* rows = nullptr;
    std::size_t row = 0;
};

// A laid-out piece of content: primitives relative to its top left corner, its
// height, and the heights at which a page may break it (between the bands of a
// subreport). Page-number fields are marked and get their text once the page
// count is known. A band laid out only when its page is drawn stands as a
// box of its size (`band` names its section and `ref` its row): it moves and
// cuts as its items would.
struct Item {
    Primitive primitive;
    FieldSource special = FieldSource::Column;
    Section* band = nullptr;
    RowRef ref{};
};

struct Block {
    Twips height = 0;
    std::vector<Item> items;
    std::vector<Twips> breaks;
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

// The column of the row set an object reads; fails when the row set lacks it.
std::size_t boundColumn(const ReportObject& o, const RowSet& rows, const Section& section) {
    const auto column = rows.columnIndex(o.column);
    if (!column) {
        throw RuntimeError(err::ColumnNotFound, "Item cannot be found in the collection: column '" +
                                                    o.column + "' of '" + o.name() +
                                                    "' in section '" + section.name() +
                                                    "' is not in the data source");
    }
    return *column;
}

Value boundValue(const ReportObject& o, const RowRef& ref, const Section& section) {
    if (o.column.empty()) return o.text();
    if (ref.rows == nullptr) return std::monostate{};
    const std::size_t column = boundColumn(o, *ref.rows, section);
    if (ref.row >= ref.rows->rowCount()) return std::monostate{};
    return ref.rows->value(ref.row, column);
}

// Whether bands are laid out only when their page is drawn.
enum class Drawing { AtOnce, PageByPage };

Block layoutSubreport(Report& sub, Drawing drawing);

// The items of a band drawn later, where its box stands.
std::vector<Item> bandItems(const Item& band);

void addSubreport(Block& block, const Section& section, ReportObject& o, Drawing drawing) {
    Block content = layoutSubreport(o.subreport(), drawing);
    const Rect& r = o.bounds;
    block.items.reserve(block.items.size() + content.items.size());
    auto add = [&](Item& item) {
        if (!section.canGrow && bottom(item.primitive) > r.height) return;
        shift(item.primitive, r.left, r.top);
        block.items.push_back(std::move(item));
    };
    for (auto& item : content.items) {
        // A band the object's height cuts keeps the items above the cut.
        if (item.band != nullptr && !section.canGrow && bottom(item.primitive) > r.height &&
            top(item.primitive) < r.height) {
            for (Item& part : bandItems(item)) add(part);
            continue;
        }
        add(item);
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

Block layoutSection(Section& section, const RowRef& ref, Drawing drawing);

// A band that draws the same whenever it is laid out: no code of its own runs
// before it, nothing in it lays out a report of its own or may refuse its text.
bool drawnLater(const Section& section) {
    if (section.onFormat) return false;
    return std::none_of(section.objects().begin(), section.objects().end(), [](const auto& o) {
        return o.kind() == ObjectKind::Subreport || o.kind() == ObjectKind::BarCode;
    });
}

// A band of a section drawn later: its size, and the columns it reads checked now.
Block laterBand(Section& section, const RowRef& ref) {
    if (ref.rows != nullptr)
        for (const auto& o : section.objects())
            if (!o.Suppress && !o.column.empty() &&
                (o.kind() == ObjectKind::Tick ||
                 (o.kind() == ObjectKind::Field && o.source == FieldSource::Column)))
                (void)boundColumn(o, *ref.rows, section);
    Block block;
    block.height = section.height;
    block.items.push_back(
        {RectPrimitive{Rect{0, 0, 0, section.height}, 0}, FieldSource::Column, &section, ref});
    return block;
}

Block layoutSection(Section& section, const RowRef& ref) {
    return layoutSection(section, ref, Drawing::AtOnce);
}

Block layoutSection(Section& section, const RowRef& ref, Drawing drawing) {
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
                addSubreport(block, section, o, drawing);
                break;
        }
    }
    std::sort(block.breaks.begin(), block.breaks.end());
    std::erase_if(block.breaks, [&](Twips b) { return b <= 0 || b >= block.height; });
    return block;
}

std::vector<Item> bandItems(const Item& band) {
    Block block = layoutSection(*band.band, band.ref);
    const auto& at = std::get<RectPrimitive>(band.primitive).box;
    for (Item& item : block.items) shift(item.primitive, at.left, at.top);
    return std::move(block.items);
}

// Runs the section's format handler, then lays it out unless it is suppressed.
std::optional<Block> formatSection(Section& section, const RowRef& ref,
                                   Drawing drawing = Drawing::AtOnce) {
    if (section.onFormat) section.onFormat(section);
    if (section.Suppress) return std::nullopt;
    if (drawing == Drawing::PageByPage && drawnLater(section)) return laterBand(section, ref);
    return layoutSection(section, ref, drawing);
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
Block layoutSubreport(Report& sub, Drawing drawing) {
    Block out;
    RowRef ref = firstRow(sub);
    // A band drawn later is one item; one drawn now, about one an object.
    std::size_t perRow = 0;
    for (const auto& section : sub.sections())
        if (section.kind() == SectionKind::Details)
            perRow += drawing == Drawing::PageByPage ? 1 : section.objects().size();
    out.items.reserve(detailCount(ref) * perRow);
    forEachBodySection(sub, ref, [&](Section& section) {
        auto block = formatSection(section, ref, drawing);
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

// Where a band drawn later stands on its page: the box standing in for it.
struct LaterBand {
    std::size_t primitive;
    Section* section;
    RowRef ref;
};

// Fills a page-number field's text.
void fillPageField(TextPrimitive& text, FieldSource source, std::size_t page, std::size_t total) {
    const std::string number = std::to_string(page + 1);
    const std::string all = std::to_string(total);
    text.text = source == FieldSource::PageNumber   ? number
                : source == FieldSource::TotalPages ? all
                                                    : "Page " + number + " of " + all;
}

class Paginator {
  public:
    Paginator(Report& report, Drawing drawing)
        : report_(report), setup_(report.pageSetup()), drawing_(drawing) {}

    std::vector<Page> run() {
        ref_ = firstRow(report_);
        beginPage(true);
        // On the first page the report headers come before the page headers.
        forEachBodySection(report_, ref_, [this](Section& s) {
            if (s.kind() != SectionKind::ReportHeader && !headerPlaced_) placePageHeaders();
            if (auto block = formatSection(s, ref_, drawing_)) {
                flow(std::move(*block));
                if (s.newPageAfter) breakPending_ = true;
            }
        });
        if (!headerPlaced_) placePageHeaders();
        finishPage();
        fillPageNumbers();
        return std::move(pages_);
    }

    // The bands of each page drawn later, by page.
    std::vector<std::vector<LaterBand>> takeLaterBands() { return std::move(later_); }

  private:
    struct PageField {
        std::size_t page;
        std::size_t primitive;
        FieldSource source;
    };

    void beginPage(bool first) {
        pages_.push_back(Page{setup_.width(), setup_.height(), {}});
        later_.emplace_back();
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

    // An item's place in its block's drawing order: its number, and within a
    // band drawn at a cut, the item's number in the band.
    using Order = std::pair<std::size_t, std::size_t>;

    // Places a block at the cursor. A block that does not fit starts a new
    // page; one taller than a whole page is cut at its last break that fits
    // (or at the page's foot when it has none) and continues on the next page.
    // Each item moves once, onto its page: a cut only moves the block's top
    // down (`offset`), and the items above it are found in the order of their
    // tops and placed in their own order. A band drawn later that a cut runs
    // through is drawn there, so that its items part as they would.
    void flow(Block block) {
        if (breakPending_) {
            breakPending_ = false;
            if (bodyUsed_) newPage();
        }
        std::vector<std::size_t> byTop;            // item numbers, by top; made at the first cut
        std::vector<Order> order;                  // of every item, once byTop is made
        std::multimap<Twips, std::size_t> parted;  // items of bands a cut drew, still to place
        std::size_t placed = 0;                    // of byTop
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
                order.resize(block.items.size());
                for (std::size_t i = 0; i < byTop.size(); ++i) byTop[i] = i, order[i] = {i, 0};
                std::stable_sort(byTop.begin(), byTop.end(), [&](std::size_t a, std::size_t b) {
                    return top(block.items[a].primitive) < top(block.items[b].primitive);
                });
            }
            const Twips at = offset + cut;
            std::vector<std::size_t> now;
            std::size_t end = placed;
            while (end < byTop.size() && top(block.items[byTop[end]].primitive) < at)
                now.push_back(byTop[end++]);
            for (auto p = parted.begin(); p != parted.end() && p->first < at; p = parted.erase(p))
                now.push_back(p->second);
            drawCutBands(block.items, order, now, parted, at);
            emitInOrder(block.items, order, now.begin(), now.end(), cursor_ - offset);
            placed = end;
            bodyUsed_ = true;
            offset += cut;
            nextBreak = std::upper_bound(nextBreak, block.breaks.end(), offset);
            newPage();
        }
        if (byTop.empty()) {
            emit(block.items, cursor_ - offset);
        } else {
            std::vector<std::size_t> rest(byTop.begin() + static_cast<std::ptrdiff_t>(placed),
                                          byTop.end());
            for (const auto& p : parted) rest.push_back(p.second);
            emitInOrder(block.items, order, rest.begin(), rest.end(), cursor_ - offset);
        }
        cursor_ += block.height - offset;
        bodyUsed_ = true;
    }

    // Draws the bands of `now` that the cut at `at` runs through: their items
    // above the cut take the band's place in `now` and the order, the others
    // wait in `parted` for the next page.
    static void drawCutBands(std::vector<Item>& items, std::vector<Order>& order,
                             std::vector<std::size_t>& now,
                             std::multimap<Twips, std::size_t>& parted, Twips at) {
        const std::size_t count = now.size();
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = now[k];
            if (items[i].band == nullptr || bottom(items[i].primitive) <= at) continue;
            std::vector<Item> parts = bandItems(items[i]);
            const std::size_t place = order[i].first;
            now[k] = SIZE_MAX;
            for (std::size_t n = 0; n < parts.size(); ++n) {
                const std::size_t number = items.size();
                const Twips partTop = top(parts[n].primitive);
                order.emplace_back(place, n + 1);
                items.push_back(std::move(parts[n]));
                if (partTop < at)
                    now.push_back(number);
                else
                    parted.emplace(partTop, number);
            }
        }
        std::erase(now, SIZE_MAX);
    }

    // Places the items of those numbers, in the block's own order.
    void emitInOrder(std::vector<Item>& items, const std::vector<Order>& order,
                     std::vector<std::size_t>::iterator first,
                     std::vector<std::size_t>::iterator last, Twips y) {
        std::sort(first, last, [&](std::size_t a, std::size_t b) { return order[a] < order[b]; });
        for (auto it = first; it != last; ++it) place(items[*it], y);
    }

    void emit(std::vector<Item>& items, Twips y) {
        for (auto& item : items) place(item, y);
    }

    void place(Item& item, Twips y) {
        Page& page = pages_.back();
        shift(item.primitive, setup_.margins.left, y);
        if (item.band != nullptr)
            later_.back().push_back({page.primitives.size(), item.band, item.ref});
        if (item.special != FieldSource::Column) {
            pageFields_.push_back({pages_.size() - 1, page.primitives.size(), item.special});
        }
        page.primitives.push_back(std::move(item.primitive));
        ++moves_;
    }

    void fillPageNumbers() {
        for (const auto& f : pageFields_)
            fillPageField(std::get<TextPrimitive>(pages_[f.page].primitives[f.primitive]), f.source,
                          f.page, pages_.size());
    }

    Report& report_;
    const PageSetup& setup_;
    Drawing drawing_;
    RowRef ref_;
    std::vector<Page> pages_;
    std::vector<std::vector<LaterBand>> later_;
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

// A report laid out into its pages at once, each band of a section that draws
// the same whenever it is laid out drawn only with its page.
class ReportLayout final : public PageSource {
  public:
    explicit ReportLayout(std::shared_ptr<Report> report) : report_(std::move(report)) {
        Paginator paginator(*report_, Drawing::PageByPage);
        pages_ = paginator.run();
        later_ = paginator.takeLaterBands();
    }
    int pageCount() const override { return static_cast<int>(pages_.size()); }
    Page page(int index) const override {
        const auto at = static_cast<std::size_t>(index);
        const Page& planned = pages_.at(at);
        const std::vector<LaterBand>& bands = later_[at];
        if (bands.empty()) return planned;
        Page page{planned.width, planned.height, {}};
        page.primitives.reserve(planned.primitives.size());
        auto band = bands.begin();
        for (std::size_t i = 0; i < planned.primitives.size(); ++i) {
            if (band == bands.end() || band->primitive != i) {
                page.primitives.push_back(planned.primitives[i]);
                continue;
            }
            Item stand{planned.primitives[i], FieldSource::Column, band->section, band->ref};
            for (Item& item : bandItems(stand)) {
                if (item.special != FieldSource::Column)
                    fillPageField(std::get<TextPrimitive>(item.primitive), item.special, at,
                                  pages_.size());
                page.primitives.push_back(std::move(item.primitive));
            }
            ++band;
        }
        return page;
    }

  private:
    std::shared_ptr<Report> report_;
    std::vector<Page> pages_;
    std::vector<std::vector<LaterBand>> later_;
};

}  // namespace

std::vector<Page> Report::render() {
    Paginator paginator(*this, Drawing::AtOnce);
    std::vector<Page> pages = paginator.run();
    renderMoves_ = paginator.moves();
    return pages;
}

std::shared_ptr<const PageSource> layOut(std::shared_ptr<Report> report) {
    return std::make_shared<const ReportLayout>(std::move(report));
}

}  // namespace levora::report
