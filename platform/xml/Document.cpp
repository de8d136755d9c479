#include "platform/xml/Document.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "platform/xml/TextEncoding.h"

namespace levora::xml {
namespace {

// Whitespace-only text is kept where it is an element's whole value (a value
// of one blank stays one blank), not where it only indents the lines. Parsed
// as a fragment, text beside the root element is kept, so that it can be
// refused.
constexpr unsigned ParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment;

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// One element at the top, and no text beside it.
bool singleRoot(const pugi::xml_document& doc) {
    int elements = 0;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element) ++elements;
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            for (const char* c = n.value(); *c != 0; ++c)
                if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n') return false;
        }
    }
    return elements == 1;
}

// The node after `cur` in document order below `top`, without recursion, so
// deep nesting cannot exhaust the stack; none after the last.
pugi::xml_node nextInside(pugi::xml_node cur, pugi::xml_node top) {
    if (cur.first_child()) return cur.first_child();
    while (cur && cur != top && !cur.next_sibling()) cur = cur.parent();
    if (!cur || cur == top) return {};
    return cur.next_sibling();
}

// Where an element starts in the parsed text: the order of the document.
std::ptrdiff_t position(pugi::xml_node element) { return element.offset_debug(); }

// The length of a character reference to 0 ("&#0;", "&#x00;") at `at`; 0
// when there is none there.
std::size_t nullReference(std::string_view bytes, std::size_t at) {
    if (bytes.substr(at, 2) != "&#") return 0;
    std::size_t i = at + 2;
    const bool hex = i < bytes.size() && bytes[i] == 'x';
    if (hex) ++i;
    const std::size_t digits = i;
    while (i < bytes.size() && bytes[i] == '0') ++i;
    if (i == digits || i >= bytes.size() || bytes[i] != ';') return 0;
    return i + 1 - at;
}

// The parser stores a reference to character 0 as the end of its text, so
// what follows it in the element would be lost: such references are dropped,
// as the writers drop the other control characters. Sections whose text is
// not markup keep what they hold. Nothing when there is none to drop.
std::optional<std::string> withoutNullReferences(std::string_view bytes) {
    bool found = false;
    for (std::size_t at = bytes.find("&#"); at != std::string_view::npos && !found;
         at = bytes.find("&#", at + 1))
        found = nullReference(bytes, at) != 0;
    if (!found) return std::nullopt;
    constexpr std::pair<std::string_view, std::string_view> Verbatim[] = {
        {"<![CDATA[", "]]>"}, {"<!--", "-->"}, {"<?", "?>"}};
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        bool copied = false;
        for (const auto& [open, close] : Verbatim) {
            if (bytes.substr(i, open.size()) != open) continue;
            const std::size_t end = bytes.find(close, i + open.size());
            const std::size_t stop =
                end == std::string_view::npos ? bytes.size() : end + close.size();
            out.append(bytes.substr(i, stop - i));
            i = stop;
            copied = true;
            break;
        }
        if (copied) continue;
        if (const std::size_t skip = nullReference(bytes, i)) {
            i += skip;
            continue;
        }
        out += bytes[i++];
    }
    return out;
}

// Direct look-ups stop after this many nodes and ask the index.
constexpr std::size_t WalkSteps = 64;

}  // namespace

// The elements of a document grouped by name, each group in document order.
// Document order is the order of the elements' positions in the parsed text,
// which the parser keeps; a document whose positions are not known (or not in
// order) has no index and is walked.
struct ElementIndex {
    explicit ElementIndex(const pugi::xml_document& document) : doc(document) {}

    void build();
    // The elements of that name, in document order.
    std::pair<const pugi::xml_node*, const pugi::xml_node*> named(std::string_view name) const;

    const pugi::xml_document& doc;
    bool built = false;
    bool usable = false;
    std::size_t steps = 0;
    std::unordered_map<std::string_view, std::uint32_t> ids;
    std::vector<std::size_t> starts;  // of each name's group in `elements`, and the end
    std::vector<pugi::xml_node> elements;
};

void ElementIndex::build() {
    built = true;
    std::vector<std::pair<std::uint32_t, pugi::xml_node>> found;
    std::vector<std::size_t> counts;
    std::ptrdiff_t last = -1;
    for (pugi::xml_node cur = doc.first_child(); cur; cur = nextInside(cur, doc)) {
        ++steps;
        if (cur.type() != pugi::node_element) continue;
        const std::ptrdiff_t at = position(cur);
        if (at <= last) return;
        last = at;
        const auto [it, added] =
            ids.try_emplace(std::string_view(cur.name()), static_cast<std::uint32_t>(ids.size()));
        if (added) counts.push_back(0);
        ++counts[it->second];
        found.emplace_back(it->second, cur);
    }
    // Grouped by name, keeping document order within each group.
    starts.assign(counts.size() + 1, 0);
    for (std::size_t i = 0; i < counts.size(); ++i) starts[i + 1] = starts[i] + counts[i];
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    elements.resize(found.size());
    for (const auto& [id, node] : found) elements[next[id]++] = node;
    usable = true;
}

std::pair<const pugi::xml_node*, const pugi::xml_node*> ElementIndex::named(
    std::string_view name) const {
    const auto it = ids.find(name);
    if (it == ids.end()) return {nullptr, nullptr};
    const pugi::xml_node* base = elements.data();
    return {base + starts[it->second], base + starts[it->second + 1]};
}

std::string Node::name() const { return node_.name(); }

Node Node::firstDescendant(std::string_view name) const {
    if (!node_) return {};
    std::size_t steps = 0;
    Node found;
    for (pugi::xml_node cur = node_.first_child(); cur; cur = nextInside(cur, node_)) {
        if (steps == WalkSteps && indexReady()) {
            index_->steps += steps;
            const auto [first, last] = indexedBelow(name);
            return first == last ? Node() : Node(*first, index_);
        }
        ++steps;
        if (cur.type() == pugi::node_element && name == cur.name()) {
            found = Node(cur, index_);
            break;
        }
    }
    if (index_ != nullptr) index_->steps += steps;
    return found;
}

// The elements of that name below this node, in document order: those of the
// name's group after this node and before the first element after its own.
std::pair<const pugi::xml_node*, const pugi::xml_node*> Node::indexedBelow(
    std::string_view name) const {
    auto [first, last] = index_->named(name);
    if (first == last || node_.type() == pugi::node_document) return {first, last};
    const std::ptrdiff_t from = position(node_);
    first = std::partition_point(first, last, [&](pugi::xml_node n) {
        ++index_->steps;
        return position(n) <= from;
    });
    for (pugi::xml_node up = node_; up && up.type() == pugi::node_element; up = up.parent()) {
        pugi::xml_node after = up.next_sibling();
        while (after && after.type() != pugi::node_element) after = after.next_sibling();
        if (after) {
            const std::ptrdiff_t bound = position(after);
            last = std::partition_point(first, last, [&](pugi::xml_node n) {
                ++index_->steps;
                return position(n) < bound;
            });
            break;
        }
    }
    return {first, last};
}

bool Node::indexReady() const {
    if (index_ == nullptr) return false;
    if (!index_->built) index_->build();
    return index_->usable;
}

Node Node::child(std::string_view name) const {
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && name == c.name()) return Node(c, index_);
    }
    return {};
}

std::vector<Node> Node::children(std::string_view name) const {
    std::vector<Node> out;
    std::size_t steps = 0;
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) {
        // Many children: the index has those of this name without the others.
        if (steps == WalkSteps && indexReady()) {
            index_->steps += steps;
            out.clear();
            const auto [first, last] = indexedBelow(name);
            for (const pugi::xml_node* n = first; n != last; ++n) {
                ++index_->steps;
                if (n->parent() == node_) out.push_back(Node(*n, index_));
            }
            return out;
        }
        ++steps;
        if (c.type() == pugi::node_element && name == c.name()) out.push_back(Node(c, index_));
    }
    if (index_ != nullptr) index_->steps += steps;
    return out;
}

std::string Node::text() const {
    std::string out;
    if (!node_) return out;
    for (pugi::xml_node cur = node_.first_child(); cur; cur = nextInside(cur, node_))
        if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata) out += cur.value();
    return out;
}

Document::Document()
    : doc_(std::make_unique<pugi::xml_document>()), index_(std::make_unique<ElementIndex>(*doc_)) {}
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Document Document::parse(std::string_view bytes) {
    Document d;
    pugi::xml_parse_result result;
    static constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
    const bool utf16or32 = startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF");
    if (utf16or32) {
        result = d.doc_->load_buffer(bytes.data(), bytes.size(), ParseOptions, pugi::encoding_auto);
    } else {
        if (startsWith(bytes, Utf8Bom)) bytes.remove_prefix(Utf8Bom.size());
        std::string converted;
        if (!isUtf8(bytes)) {
            converted = windows1252ToUtf8(bytes);
            bytes = converted;
        }
        if (std::optional<std::string> cleaned = withoutNullReferences(bytes)) {
            converted = std::move(*cleaned);
            bytes = converted;
        }
        result = d.doc_->load_buffer(bytes.data(), bytes.size(), ParseOptions, pugi::encoding_utf8);
    }
    // A failed parse leaves what was read so far, and the parser takes
    // fragments too: a document that is not well-formed counts as none.
    if (!result || !singleRoot(*d.doc_)) d.doc_->reset();
    return d;
}

Document Document::loadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Document();
    std::ifstream in(file, std::ios::binary);
    if (!in) return Document();
    // Read whole in one go: a character at a time costs more than the parse.
    std::string bytes;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    // A file that grew since its size was read keeps the rest.
    if (in) bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return Document();
    return parse(bytes);
}

bool Document::hasDocumentElement() const { return static_cast<bool>(doc_->document_element()); }

Node Document::documentElement() const { return Node(doc_->document_element(), index_.get()); }

Node Document::root() const { return Node(*doc_, index_.get()); }

std::size_t Document::lookupSteps() const { return index_->steps; }

}  // namespace levora::xml
