/*
 * Builds XML as text in one growing buffer, and looks up single values in a parsed document.
 * Opening an element writes its start tag and then pushes it on a stack; closing pops it and takes
 * both name and indentation from that stack, so opens and closes must pair up. Leaf values are
 * rewritten on the way in, while tags and whole lines go out as given.
 */
#include "formba/documents/eReturn.h"

#include "platform/basic/Error.h"
#include "platform/xml/TextEncoding.h"

namespace levora::formba::eReturn {
namespace {

// Characters XML 1.0 does not allow, and the controls besides tab that it
// allows but no reader of these documents expects.
bool dropped(char32_t cp) {
    return (cp < 0x20 && cp != '\t') || (cp >= 0x7F && cp <= 0x9F) || cp == 0xFFFE || cp == 0xFFFF;
}

}  // namespace

std::string ElementValue(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 8);
    for (std::size_t i = 0; i < value.size();) {
        const char c = value[i];
        if (c == '&') {
            out += "And";
            ++i;
        } else if (c == '<') {
            out += "&lt;";
            ++i;
        } else if (c == '>') {
            out += "&gt;";
            ++i;
        } else {
            char32_t cp = 0;
            const std::size_t len = xml::utf8SequenceLength(value, i, cp);
            // No valid sequence starts at this byte; stepping over it alone lets the scan pick up
            // again at the next one.
            if (len == 0) {
                ++i;
                continue;
            }
            if (!dropped(cp)) out.append(value.substr(i, len));
            i += len;
        }
    }
    return out;
}

void XmlWriter::WriteLine(std::string_view line) {
    text_ += line;
    text_ += "\r\n";
}

void XmlWriter::OpenElement(std::string_view tag) {
    text_.append(static_cast<std::size_t>(XmlIndent()), ' ');
    text_ += '<';
    text_ += tag;
    text_ += ">\r\n";
    PushTag(tag);
}

std::string XmlWriter::PopTag() {
    if (XmlTagStack.empty()) throw RuntimeError(9, "Subscript out of range");
    std::string tag = std::move(XmlTagStack.back());
    XmlTagStack.pop_back();
    return tag;
}

void XmlWriter::CloseElement() {
    // Popped before the indentation is read: an element opened at 2 blanks closes at 2 again.
    std::string tag = PopTag();
    const auto blank = tag.find(' ');
    if (blank != std::string::npos) tag.resize(blank);
    text_.append(static_cast<std::size_t>(XmlIndent()), ' ');
    text_ += "</";
    text_ += tag;
    text_ += ">\r\n";
}

void XmlWriter::WriteElement(std::string_view tag, std::string_view value) {
    const std::string v = ElementValue(value);
    text_.append(static_cast<std::size_t>(XmlIndent()), ' ');
    text_ += '<';
    text_ += tag;
    // Tested after rewriting, so a value of nothing but dropped characters also gives the short
    // form.
    if (v.empty()) {
        text_ += "/>\r\n";
        return;
    }
    text_ += '>';
    text_ += v;
    text_ += "</";
    text_ += tag;
    text_ += ">\r\n";
}

std::string XmlWriter::takeText() {
    std::string out = std::move(text_);
    // A moved-from string has unspecified contents.
    text_.clear();
    return out;
}

std::string GetNodeText(const xml::Node& node, std::string_view tag, std::string_view defaultText) {
    const xml::Node found = node.firstDescendant(tag);
    return found ? found.text() : std::string(defaultText);
}

}  // namespace levora::formba::eReturn
