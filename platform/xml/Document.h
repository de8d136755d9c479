#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace levora::xml {

// An element of a parsed document, or none. Names are matched as written in
// the document, prefix included ("FBAMain:PAN"), case-sensitively.
class Node {
  public:
    Node() = default;

    explicit operator bool() const { return !node_.empty(); }
    std::string name() const;

    // The first element of that name below this node, at any depth, in
    // document order; the node itself is no candidate.
    Node firstDescendant(std::string_view name) const;
    // The first child element of that name, and all of them in order.
    Node child(std::string_view name) const;
    std::vector<Node> children(std::string_view name) const;

    // The text of the element and all its descendants, joined in order.
    std::string text() const;

  private:
    friend class Document;
    explicit Node(pugi::xml_node node) : node_(node) {}
    pugi::xml_node node_;
};

// A whole document in memory. Loading never throws: a file that is missing,
// empty or not well-formed gives a document without a document element.
// UTF-8 is read as it is, with or without a byte-order mark; text that is not
// UTF-8 is read as Windows-1252, the code page of older files. No DTD or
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

  private:
    std::unique_ptr<pugi::xml_document> doc_;
};

}  // namespace levora::xml
