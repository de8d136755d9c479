#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/Document.h"

// Module eReturn: the line writer of the Form BA XML documents and the node
// reader that looks their values up again.
namespace levora::formba::eReturn {

// The text of a leaf value as the documents carry it: every "&" becomes "And"
// (the system's own rule, which older files and their readers rely on), then
// "<" and ">" are escaped, and control characters other than tab, and bytes
// that are not UTF-8, are dropped, so any value gives a well-formed document.
std::string ElementValue(std::string_view value);

// Writes one document as text, one element per line, each line indented two
// blanks per open element and ended with CR LF. The stack of open start tags
// lets the end tags come out by themselves. A fresh writer is a fresh
// document: indentation 0 and no open element.
class XmlWriter {
  public:
    // A line as given, at the left margin (the declaration and comment lines).
    void WriteLine(std::string_view line);
    // "<tag>" at the current indentation, then one level deeper; the root's
    // tag carries its namespace declarations after the name and a blank.
    void OpenElement(std::string_view tag);
    // One level back, then "</name>" of the innermost open element without
    // its attributes. With no open element it fails with error 9 (subscript
    // out of range).
    void CloseElement();
    // "<tag>value</tag>", or "<tag/>" when the value is empty once rewritten.
    void WriteElement(std::string_view tag, std::string_view value);

    int XmlIndent() const { return 2 * XmlTagTop(); }
    int XmlTagTop() const { return static_cast<int>(XmlTagStack.size()); }

    const std::string& text() const { return text_; }
    std::string takeText();

  private:
    void PushTag(std::string_view tag) { XmlTagStack.emplace_back(tag); }
    std::string PopTag();

    std::vector<std::string> XmlTagStack;
    std::string text_;
};

// The text of the first element named `tag` (prefix included, as written)
// below `node` at any depth, in document order; `defaultText` when there is
// none.
std::string GetNodeText(const xml::Node& node, std::string_view tag, std::string_view defaultText);

}  // namespace levora::formba::eReturn
