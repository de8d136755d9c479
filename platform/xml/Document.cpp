#include "platform/xml/Document.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

// Visits the nodes below `top` in document order until `visit` returns
// false. The parser's own walk: one call a node rather than several, and no
// recursion, so deep nesting cannot exhaust the stack.
template <typename Visit>
void walkBelow(pugi::xml_node top, Visit&& visit) {
    struct Walker final : pugi::xml_tree_walker {
        explicit Walker(Visit& v) : fn(v) {}
        bool for_each(pugi::xml_node& node) override { return fn(node); }
        Visit& fn;
    } walker(visit);
    top.traverse(walker);
}

// What is left of a stream.
std::string readRest(std::ifstream& in) {
    in.clear(in.rdstate() & std::ios::badbit);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
    std::vector<std::string_view> names;              // by id
    std::vector<std::vector<pugi::xml_node>> groups;  // by id
};

void ElementIndex::build() {
    built = true;
    // Rows repeat their fields in the same order: the name that followed a
    // name last time is tried before the table.
    std::vector<std::uint32_t> followedBy;
    constexpr std::uint32_t None = ~std::uint32_t{0};
    std::uint32_t previous = None;
    std::ptrdiff_t last = -1;
    bool ordered = true;
    walkBelow(doc, [&](const pugi::xml_node& cur) {
        ++steps;
        if (cur.type() != pugi::node_element) return true;
        const std::ptrdiff_t at = position(cur);
        if (at <= last) {
            ordered = false;
            return false;
        }
        last = at;
        const std::string_view name = cur.name();
        std::uint32_t id = previous == None ? None : followedBy[previous];
        if (id == None || names[id] != name) {
            const auto [it, added] =
                ids.try_emplace(name, static_cast<std::uint32_t>(names.size()));
            if (added) {
                names.push_back(name);
                groups.emplace_back();
                followedBy.push_back(None);
            }
            id = it->second;
            if (previous != None) followedBy[previous] = id;
        }
        groups[id].push_back(cur);
        previous = id;
        return true;
    });
    if (!ordered) {
        ids.clear();
        names.clear();
        groups.clear();
        return;
    }
    usable = true;
}

std::pair<const pugi::xml_node*, const pugi::xml_node*> ElementIndex::named(
    std::string_view name) const {
    const auto it = ids.find(name);
    if (it == ids.end()) return {nullptr, nullptr};
    const std::vector<pugi::xml_node>& group = groups[it->second];
    return {group.data(), group.data() + group.size()};
}

std::string Node::name() const { return node_.name(); }

Node Node::firstDescendant(std::string_view name) const {
    const std::string wanted(name);
    return firstDescendants(std::span<const std::string>(&wanted, 1)).front();
}

std::vector<Node> Node::firstDescendants(std::span<const std::string> names) const {
    std::vector<Node> found(names.size());
    if (!node_) return found;
    // A small node (a row of a schedule) is walked once for all the names; a
    // large one only so far, and the names still missing come from the index.
    const std::size_t limit = WalkSteps * std::max<std::size_t>(names.size(), 1);
    // No element has an empty name.
    std::size_t missing = static_cast<std::size_t>(
        std::count_if(names.begin(), names.end(), [](const std::string& n) { return !n.empty(); }));
    std::size_t steps = 0;
    auto look = [&](bool bounded) {
        walkBelow(node_, [&](const pugi::xml_node& cur) {
            if (bounded && steps == limit) return false;
            ++steps;
            if (cur.type() != pugi::node_element) return true;
            const std::string_view name = cur.name();
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (!found[i] && names[i] == name) {
                    found[i] = Node(cur, index_);
                    --missing;
                }
            }
            return missing > 0;
        });
    };
    if (missing > 0) look(true);
    if (missing > 0 && steps == limit) {
        if (indexReady()) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (found[i] || names[i].empty()) continue;
                const auto [first, last] = indexedBelow(names[i]);
                if (first != last) found[i] = Node(*first, index_);
            }
        } else {
            // No index for this document: the rest of the walk.
            std::fill(found.begin(), found.end(), Node());
            missing = static_cast<std::size_t>(std::count_if(
                names.begin(), names.end(), [](const std::string& n) { return !n.empty(); }));
            steps = 0;
            look(false);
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
            out.reserve(static_cast<std::size_t>(last - first));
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
    // Mostly a value alone in its element.
    const pugi::xml_node only = node_.first_child();
    if (!only) return out;
    if (!only.next_sibling() && only.type() == pugi::node_pcdata) return only.value();
    walkBelow(node_, [&](const pugi::xml_node& cur) {
        if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata) out += cur.value();
        return true;
    });
    return out;
}

Document::Document()
    : doc_(std::make_unique<pugi::xml_document>()), index_(std::make_unique<ElementIndex>(*doc_)) {}
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

// Parses the bytes of a document in the encodings a return file comes in. A
// buffer from the parser's own allocation (`own`) is parsed in place and
// handed over, which spares a large file its copy; other bytes are copied.
void Document::load(char* data, std::size_t size, bool own) {
    static constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
    auto parse = [&](pugi::xml_encoding encoding) {
        const pugi::xml_parse_result result =
            own ? doc_->load_buffer_inplace_own(data, size, ParseOptions, encoding)
                : doc_->load_buffer(data, size, ParseOptions, encoding);
        // A failed parse leaves what was read so far, and the parser takes
        // fragments too: a document that is not well-formed counts as none.
        if (!result || !singleRoot(*doc_)) doc_->reset();
    };
    std::string_view bytes(data, size);
    if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF"))
        return parse(pugi::encoding_auto);
    const bool utf8Bom = startsWith(bytes, Utf8Bom);
    if (utf8Bom) {
        size -= Utf8Bom.size();
        if (own) {
            std::memmove(data, data + Utf8Bom.size(), size);
        } else {
            data += Utf8Bom.size();
        }
        bytes = std::string_view(data, size);
    }
    // Bytes that need changing are parsed from a changed copy.
    std::string converted;
    bool changed = false;
    // Bytes that are not what the file declares are no document: read as
    // another encoding, a name would come out as other letters unsaid.
    switch (readAsUtf8(bytes, utf8Bom ? "UTF-8" : declaredEncoding(bytes), converted)) {
        case Reading::AsIs:
            break;
        case Reading::Converted:
            bytes = converted;
            changed = true;
            break;
        case Reading::Refused:
            if (own) pugi::get_memory_deallocation_function()(data);
            doc_->reset();
            return;
    }
    if (std::optional<std::string> cleaned = withoutNullReferences(bytes)) {
        converted = std::move(*cleaned);
        bytes = converted;
        changed = true;
    }
    if (changed) {
        if (own) pugi::get_memory_deallocation_function()(data);
        own = false;
        data = converted.data();
        size = converted.size();
    }
    parse(pugi::encoding_utf8);
}

Document Document::parse(std::string_view bytes) {
    Document d;
    // Copied by the parser: the bytes stay untouched.
    d.load(const_cast<char*>(bytes.data()), bytes.size(), false);
    return d;
}

Document Document::loadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Document();
    std::ifstream in(file, std::ios::binary);
    if (!in) return Document();
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size == 0) return parse(readRest(in));
    // Read whole in one go into a buffer the parser takes over.
    const auto release = pugi::get_memory_deallocation_function();
    std::unique_ptr<char, decltype(release)> buffer(
        static_cast<char*>(pugi::get_memory_allocation_function()(static_cast<std::size_t>(size))),
        release);
    if (!buffer) return Document();
    in.read(buffer.get(), static_cast<std::streamsize>(size));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (in.bad()) return Document();
    if (got == size && in.peek() == std::char_traits<char>::eof() && !in.bad()) {
        Document d;
        d.load(buffer.release(), got, true);
        return d;
    }
    // A file that changed size since it was measured is read as it now is.
    std::string bytes(buffer.get(), got);
    bytes += readRest(in);
    if (in.bad()) return Document();
    return parse(bytes);
}

bool Document::hasDocumentElement() const { return static_cast<bool>(doc_->document_element()); }

Node Document::documentElement() const { return Node(doc_->document_element(), index_.get()); }

Node Document::root() const { return Node(*doc_, index_.get()); }

std::size_t Document::lookupSteps() const { return index_->steps; }

}  // namespace levora::xml
