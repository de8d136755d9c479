#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace levora::xml {

struct ElementIndex;

// An element of a parsed document, or none. Names are matched as written in
// the document, prefix included ("FBAMain:PAN"), case-sensitively.
class Node {
  public:
    Node() = default;

    explicit operator bool() const { return !node_.empty(); }
    std::string name() const;

    // The first element of that name below this node, at any depth, in
    // document order; the node itself is no candidate. A look-up that does
    // not end within a few steps goes to the document's index of elements by
    // name, built on the first such look-up, so that reading every field of a
    // large document stays linear in its size.
    Node firstDescendant(std::string_view name) const;
    // The first element of each name, as firstDescendant finds it, for many
    // names at once: a small node is walked once for them all.
    std::vector<Node> firstDescendants(std::span<const std::string> names) const;
    // The first child element of that name, and all of them in order (those
    // of a node with many children from the index).
    Node child(std::string_view name) const;
    std::vector<Node> children(std::string_view name) const;

    // The text of the element and all its descendants, joined in order.
    std::string text() const;

  private:
    friend class Document;
    Node(pugi::xml_node node, ElementIndex* index) : node_(node), index_(index) {}
    bool indexReady() const;
    std::pair<const pugi::xml_node*, const pugi::xml_node*> indexedBelow(
        std::string_view name) const;
    pugi::xml_node node_;
    ElementIndex* index_ = nullptr;  // the document's, or none
};

// A whole document in memory. Loading never throws: a file that is missing,
// empty or not well-formed gives a document without a document element.
// The text is read in the encoding its declaration names (readAsUtf8): UTF-8
// when it names none, with or without a byte-order mark, and UTF-16 by its
// mark; bytes that are not text of that encoding make no document. No DTD or
// external entity is processed.
class Document {
  public:
    Document();
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    static Document loadFile(const std::filesystem::path& file);
    static Document parse(std::string_view bytes);

    bool hasDocumentElement() const;
    Node documentElement() const;
    // The document itself as a node, for look-ups from the top.
    Node root() const;

    // The nodes that look-ups have stepped through so far, building the index
    // included: what reading the document has cost, in steps.
    std::size_t lookupSteps() const;

  private:
    void load(char* data, std::size_t size, bool own);
    std::unique_ptr<pugi::xml_document> doc_;
    std::unique_ptr<ElementIndex> index_;
};

}  // namespace levora::xml
