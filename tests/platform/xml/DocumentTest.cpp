#include <gtest/gtest.h>

#include <fstream>

#include "platform/xml/Document.h"
#include "platform/xml/TextEncoding.h"
#include "testing/TempFolder.h"

namespace levora::xml {
namespace {

constexpr std::string_view Sample =
    "<?xml version=\"1.0\"?>\r\n"
    "<a:Root xmlns:a=\"urn:a\" xmlns:b=\"urn:b\">\r\n"
    "  <b:Row>\r\n"
    "    <a:Name>First</a:Name>\r\n"
    "    <a:Blank> </a:Blank>\r\n"
    "  </b:Row>\r\n"
    "  <b:Row>\r\n"
    "    <a:Name>Sec<a:Part>o</a:Part>nd</a:Name>\r\n"
    "  </b:Row>\r\n"
    "  <a:Name>Outside</a:Name>\r\n"
    "</a:Root>\r\n";

TEST(XmlDocument, FindsElementsByTheirNameAsWrittenInDocumentOrder) {
    const Document doc = Document::parse(Sample);
    ASSERT_TRUE(doc.hasDocumentElement());
    const Node root = doc.documentElement();
    EXPECT_EQ(root.name(), "a:Root");
    // Below the document the first match anywhere; below a row only inside it.
    EXPECT_EQ(doc.root().firstDescendant("a:Name").text(), "First");
    const auto rows = root.children("b:Row");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].firstDescendant("a:Name").text(), "Second");
    EXPECT_FALSE(rows[1].firstDescendant("a:Blank"));
    // The prefix is part of the name; no namespace resolution.
    EXPECT_FALSE(doc.root().firstDescendant("Name"));
    EXPECT_FALSE(doc.root().firstDescendant("b:Name"));
    // A node is not its own candidate.
    EXPECT_FALSE(root.firstDescendant("a:Root"));
}

TEST(XmlDocument, KeepsAValueOfBlanksButNotTheIndentation) {
    const Document doc = Document::parse(Sample);
    EXPECT_EQ(doc.root().firstDescendant("a:Blank").text(), " ");
    EXPECT_EQ(doc.documentElement().children("b:Row")[0].text(), "First ");
}

TEST(XmlDocument, AnythingButAWellFormedDocumentHasNoDocumentElement) {
    const std::string_view bad[] = {
        "",           "   ",          "not xml at all",
        "<a><b></a>", "<a>unclosed",  "<?xml version=\"1.0\"?>",
        "<a/><b/>",   "<a/>trailing", "<![CDATA[x]]><a/>",
    };
    for (std::string_view text : bad) {
        SCOPED_TRACE(std::string(text));
        EXPECT_FALSE(Document::parse(text).hasDocumentElement());
    }
}

TEST(XmlDocument, ExpandsNoEntityOfADocumentTypeDeclaration) {
    const Document doc =
        Document::parse("<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>x&e;</a>");
    // The reference stays as written; the file is never read.
    ASSERT_TRUE(doc.hasDocumentElement());
    EXPECT_EQ(doc.documentElement().text(), "x&e;");
}

TEST(XmlDocument, ReadsUtf8AndFallsBackToWindows1252) {
    const Document utf8 = Document::parse("\xEF\xBB\xBF<a>Caf\xC3\xA9 \xE2\x82\xAC</a>");
    EXPECT_EQ(utf8.documentElement().text(), "Caf\xC3\xA9 \xE2\x82\xAC");
    const Document old = Document::parse("<a>Caf\xE9 \x80 \x93</a>");
    EXPECT_EQ(old.documentElement().text(), "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9C");
}

TEST(XmlDocument, LoadsAFileWholeAndAMissingOneAsNoDocument) {
    testing::TempFolder folder;
    const auto file = folder.path() / "doc.xml";
    {
        std::ofstream out(file, std::ios::binary);
        out << Sample;
    }
    EXPECT_TRUE(Document::loadFile(file).hasDocumentElement());
    EXPECT_FALSE(Document::loadFile(folder.path() / "missing.xml").hasDocumentElement());
    EXPECT_FALSE(Document::loadFile(folder.path()).hasDocumentElement());
}

TEST(XmlDocument, DeepNestingIsReadWithoutRecursion) {
    std::string deep;
    for (int i = 0; i < 20000; ++i) deep += "<n>";
    deep += "<x>found</x>";
    for (int i = 0; i < 20000; ++i) deep += "</n>";
    const Document doc = Document::parse(deep);
    ASSERT_TRUE(doc.hasDocumentElement());
    EXPECT_EQ(doc.root().firstDescendant("x").text(), "found");
    EXPECT_EQ(doc.documentElement().text(), "found");
}

TEST(TextEncoding, TellsUtf8FromOtherBytes) {
    EXPECT_TRUE(isUtf8("plain"));
    EXPECT_TRUE(isUtf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"));
    EXPECT_FALSE(isUtf8("\xE9"));              // Latin-1 e acute
    EXPECT_FALSE(isUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(isUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(isUtf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
    EXPECT_FALSE(isUtf8("\xE2\x82"));          // cut short
}

}  // namespace
}  // namespace levora::xml
