#include "platform/xml/Document.h"

#include <fstream>
#include <iterator>
#include <system_error>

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

}  // namespace

std::string Node::name() const { return node_.name(); }

Node Node::firstDescendant(std::string_view name) const {
    if (!node_) return {};
    // Depth first without recursion, so deep nesting cannot exhaust the stack.
    pugi::xml_node cur = node_.first_child();
    while (cur) {
        if (cur.type() == pugi::node_element && name == cur.name()) return Node(cur);
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur && cur != node_ && !cur.next_sibling()) cur = cur.parent();
        if (!cur || cur == node_) break;
        cur = cur.next_sibling();
    }
    return {};
}

Node Node::child(std::string_view name) const {
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && name == c.name()) return Node(c);
    }
    return {};
}

std::vector<Node> Node::children(std::string_view name) const {
    std::vector<Node> out;
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && name == c.name()) out.push_back(Node(c));
    }
    return out;
}

std::string Node::text() const {
    std::string out;
    if (!node_) return out;
    pugi::xml_node cur = node_.first_child();
    while (cur) {
        if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata) out += cur.value();
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur && cur != node_ && !cur.next_sibling()) cur = cur.parent();
        if (!cur || cur == node_) break;
        cur = cur.next_sibling();
    }
    return out;
}

Document::Document() : doc_(std::make_unique<pugi::xml_document>()) {}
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
        if (isUtf8(bytes)) {
            result =
                d.doc_->load_buffer(bytes.data(), bytes.size(), ParseOptions, pugi::encoding_utf8);
        } else {
            const std::string converted = windows1252ToUtf8(bytes);
            result = d.doc_->load_buffer(converted.data(), converted.size(), ParseOptions,
                                         pugi::encoding_utf8);
        }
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
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Document();
    return parse(bytes);
}

bool Document::hasDocumentElement() const { return static_cast<bool>(doc_->document_element()); }

Node Document::documentElement() const { return Node(doc_->document_element()); }

Node Document::root() const { return Node(*doc_); }

}  // namespace levora::xml
