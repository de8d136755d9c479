/*
 * Checks the exact text that XmlWriter builds and the values that GetNodeText finds in a parsed
 * document. The writer tests compare whole strings, so line ends, indents and escapes count to the
 * byte. Each test makes its own writer, because text and open elements pile up inside one. The
 * reader test looks elements up by their prefixed names at different depths.
 */
#include <gtest/gtest.h>

#include "formba/documents/eReturn.h"
#include "platform/basic/Error.h"

namespace levora::formba::eReturn {
namespace {

TEST(eReturnWriter, LeafLines) {
    struct Case {
        std::string_view value;
        std::string_view line;
    };
    // An ampersand becomes the word And with no blanks added, so "&&" gives AndAnd. Line breaks,
    // \x01, \x7F and the stray \xE9 are dropped, while a tab stays. Emptiness is judged on what is
    // left: "\x02" loses its one character and gets the self-closed form.
    const Case cases[] = {
        {"", "<FBAMain:PAN/>\r\n"},
        {"A & B", "<FBAMain:PAN>A And B</FBAMain:PAN>\r\n"},
        {"&&", "<FBAMain:PAN>AndAnd</FBAMain:PAN>\r\n"},
        {"&", "<FBAMain:PAN>And</FBAMain:PAN>\r\n"},
        {" ", "<FBAMain:PAN> </FBAMain:PAN>\r\n"},
        {" padded ", "<FBAMain:PAN> padded </FBAMain:PAN>\r\n"},
        // Well-formed whatever the value holds.
        {"a<b>c", "<FBAMain:PAN>a&lt;b&gt;c</FBAMain:PAN>\r\n"},
        {"R&D <x>", "<FBAMain:PAN>RAndD &lt;x&gt;</FBAMain:PAN>\r\n"},
        {"tab\there", "<FBAMain:PAN>tab\there</FBAMain:PAN>\r\n"},
        {"line\r\nbreak\x01\x7F", "<FBAMain:PAN>linebreak</FBAMain:PAN>\r\n"},
        {"\x02", "<FBAMain:PAN/>\r\n"},
        {"Caf\xC3\xA9 \"q\" 'a'", "<FBAMain:PAN>Caf\xC3\xA9 \"q\" 'a'</FBAMain:PAN>\r\n"},
        {"bad\xE9utf8", "<FBAMain:PAN>badutf8</FBAMain:PAN>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value));
        XmlWriter w;
        w.WriteElement("FBAMain:PAN", c.value);
        EXPECT_EQ(w.text(), c.line);
    }
}

TEST(eReturnWriter, IndentsTwoBlanksPerOpenElementAndClosesByItself) {
    XmlWriter w;
    w.WriteLine("<?xml version=\"1.0\"?>");
    // Attributes travel in the same string as the name; the closing tag keeps just the part before
    // the first blank.
    w.OpenElement("FORMP2:Form xmlns:FORMP2=\"urn:x/FORMP2\" xmlns:xsi=\"urn:y\"");
    w.OpenElement("A");
    EXPECT_EQ(w.XmlIndent(), 4);
    EXPECT_EQ(w.XmlTagTop(), 2);
    w.WriteElement("B", "1");
    w.CloseElement();
    w.CloseElement();
    EXPECT_EQ(w.XmlIndent(), 0);
    EXPECT_EQ(w.text(),
              "<?xml version=\"1.0\"?>\r\n"
              "<FORMP2:Form xmlns:FORMP2=\"urn:x/FORMP2\" xmlns:xsi=\"urn:y\">\r\n"
              "  <A>\r\n"
              "    <B>1</B>\r\n"
              "  </A>\r\n"
              "</FORMP2:Form>\r\n");
}

TEST(eReturnWriter, ClosingMoreThanWasOpenedIsRefused) {
    XmlWriter w;
    w.OpenElement("A");
    w.CloseElement();
    try {
        w.CloseElement();
        // Reached when the second close returns instead of throwing.
        FAIL() << "closed an element that was never opened";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST(eReturnWriter, EveryDocumentStartsFromNothing) {
    auto write = [] {
        XmlWriter w;
        w.OpenElement("Root a=\"1\"");
        w.OpenElement("Row");
        w.WriteElement("X", "");
        w.CloseElement();
        w.CloseElement();
        return w.takeText();
    };
    EXPECT_EQ(write(), write());
}

TEST(eReturnReader, GetNodeText) {
    const auto doc = xml::Document::parse(
        "<R><FBAMain:Row><FBAMain:V>1</FBAMain:V></FBAMain:Row>"
        "<FBAMain:Row><FBAMain:V>2</FBAMain:V><FBAMain:W/></FBAMain:Row>"
        "<FBAMain:Box><FBAMain:P>a</FBAMain:P><FBAMain:P>b</FBAMain:P></FBAMain:Box></R>");
    const xml::Node root = doc.root();
    // Two rows hold this name, and the first in document order wins.
    EXPECT_EQ(GetNodeText(root, "FBAMain:V", "d"), "1");
    EXPECT_EQ(GetNodeText(root.firstDescendant("R").children("FBAMain:Row")[1], "FBAMain:V", "d"),
              "2");
    EXPECT_EQ(GetNodeText(root, "FBAMain:Missing", "0"), "0");
    EXPECT_EQ(GetNodeText(root, "FBAMain:Missing", ""), "");
    // An element that is there but empty gives its empty text, not the default "d".
    EXPECT_EQ(GetNodeText(root, "FBAMain:W", "d"), "");
    // An element with children gives all their text joined.
    EXPECT_EQ(GetNodeText(root, "FBAMain:Box", ""), "ab");
}

}  // namespace
}  // namespace levora::formba::eReturn
