#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <random>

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

// Each text in the encoding it declares, or no document where its bytes are
// not that encoding's or the encoding is unknown: never letters of another.
TEST(XmlDocument, ReadsTheDeclaredEncodingOrNothing) {
    const auto decl = [](std::string_view encoding, std::string_view body) {
        return "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) + "\"?><a>" +
               std::string(body) + "</a>";
    };
    const struct {
        std::string bytes;
        std::string text;  // "none": no document
    } cases[] = {
        {"\xEF\xBB\xBF<a>Caf\xC3\xA9 \xE2\x82\xAC</a>", "Caf\xC3\xA9 \xE2\x82\xAC"},
        {"<a>Caf\xC3\xA9</a>", "Caf\xC3\xA9"},
        {decl("utf-8", "Caf\xC3\xA9"), "Caf\xC3\xA9"},
        {decl("windows-1252", "Caf\xE9 \x80 \x93"), "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9C"},
        {decl("ISO-8859-1", "Caf\xE9 \x80"), "Caf\xC3\xA9 \xC2\x80"},
        {"<?xml version='1.0' encoding = 'Latin1'?><a>\xFF</a>", "\xC3\xBF"},
        {decl("US-ASCII", "Cafe"), "Cafe"},
        // Not what the file declares, or what no declaration means.
        {"<a>Bad\xFF\xFEName</a>", "none"},
        {"<?xml version=\"1.0\"?><a>Caf\xE9</a>", "none"},
        {decl("UTF-8", "Caf\xE9"), "none"},
        {"\xEF\xBB\xBF<a>Caf\xE9</a>", "none"},
        {decl("US-ASCII", "Caf\xC3\xA9"), "none"},
        {decl("UTF-16", "Cafe"), "none"},
        {decl("no-such-encoding", "Cafe"), "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const Document doc = Document::parse(c.bytes);
        EXPECT_EQ(doc.hasDocumentElement() ? doc.documentElement().text() : "none", c.text);
    }
    // Shift_JIS through the C library's converter, where the machine has one.
    const std::string yamada = "\xE5\xB1\xB1\xE7\x94\xB0";
    const Document japanese = Document::parse(decl("Shift_JIS", "\x8E\x52\x93\x63"));
    if (japanese.hasDocumentElement()) {
        EXPECT_EQ(japanese.documentElement().text(), yamada);
    }
    EXPECT_FALSE(Document::parse(decl("Shift_JIS", "\x8E")).hasDocumentElement());
}

TEST(XmlDocument, DropsReferencesToCharacterZeroAndKeepsWhatFollows) {
    struct Case {
        std::string_view text;
        std::string_view value;
    };
    const Case cases[] = {
        {"<a>ab&#0;cd</a>", "abcd"},
        {"<a>&#x00;a&#000;b&#x0;c&#1;d</a>",
         "abc\x01"
         "d"},
        // Not references to 0, and not markup: kept as written.
        {"<a>&#10;x&#0 ;<![CDATA[&#0;]]><!-- &#0; -->y</a>", "\nx&#0 ;&#0;y"},
        // Text read from Windows-1252 alike.
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>Caf\xE9&#0;!</a>", "Caf\xC3\xA9!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const Document doc = Document::parse(c.text);
        ASSERT_TRUE(doc.hasDocumentElement());
        EXPECT_EQ(doc.documentElement().text(), c.value);
    }
}

TEST(XmlDocument, LoadsAFileWholeAndAMissingOneAsNoDocument) {
    testing::TempFolder folder;
    const auto file = folder.path() / "doc.xml";
    {
        std::ofstream out(file, std::ios::binary);
        out << Sample;
    }
    EXPECT_TRUE(Document::loadFile(file).hasDocumentElement());
    // A file is parsed where it was read: each encoding as from memory.
    const struct {
        std::string bytes;
        std::string text;
    } encoded[] = {
        {"\xEF\xBB\xBF<a>Caf\xC3\xA9</a>", "Caf\xC3\xA9"},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>Caf\xE9 \x80</a>",
         "Caf\xC3\xA9 \xE2\x82\xAC"},
        {"<a>Caf\xE9</a>", "none"},
        {std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18), "\xC3\xA9"},
        {"<a>x</a", "none"},
    };
    for (const auto& e : encoded) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << e.bytes;
        const Document doc = Document::loadFile(file);
        EXPECT_EQ(doc.hasDocumentElement() ? doc.documentElement().text() : "none", e.text);
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc).flush();
    EXPECT_FALSE(Document::loadFile(file).hasDocumentElement());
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

// A tree of elements with repeated names at every depth, each starting with
// its own number, so that a found element tells which one it is.
struct Element {
    std::string name;
    int number = 0;
    std::vector<Element> children;
};

Element randomTree(std::mt19937& random, int& next, int depth) {
    Element e{std::string(1, static_cast<char>('a' + random() % 4)), next++, {}};
    const int count = depth == 0 ? 0 : static_cast<int>(random() % 7);
    for (int i = 0; i < count && next < 4000; ++i)
        e.children.push_back(randomTree(random, next, depth - 1));
    return e;
}

void write(const Element& e, std::string& out) {
    out += "<" + e.name + ">" + std::to_string(e.number) + ";";
    for (std::size_t i = 0; i < e.children.size(); ++i) {
        if (i % 3 == 1) out += "<!-- note -->text";
        write(e.children[i], out);
    }
    out += "</" + e.name + ">";
}

const Element* firstBelow(const Element& e, const std::string& name) {
    for (const Element& c : e.children) {
        if (c.name == name) return &c;
        if (const Element* below = firstBelow(c, name)) return below;
    }
    return nullptr;
}

std::string numberOf(const Node& n) { return n ? n.text().substr(0, n.text().find(';')) : "none"; }

TEST(XmlDocument, LooksUpLargeTreesByTheirIndexWithTheSameElementsAsAWalk) {
    std::mt19937 random(7);
    int next = 0;
    Element top{"r", next++, {}};
    // Deep subtrees among many small ones, so that the top has many children.
    for (int i = 0; next < 4000; ++i)
        top.children.push_back(randomTree(random, next, i % 20 == 0 ? 6 : 1));
    std::string text;
    write(top, text);
    const Document doc = Document::parse(text);
    ASSERT_TRUE(doc.hasDocumentElement());
    // Every element, reached through the document, asked for every name.
    int checked = 0;
    std::function<void(const Element&, const Node&)> visit = [&](const Element& e, const Node& n) {
        ASSERT_EQ(numberOf(n), std::to_string(e.number));
        const std::vector<std::string> names = {"a", "b", "c", "d", "r", "x", ""};
        const std::vector<Node> together = n.firstDescendants(names);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const Element* expected = names[i].empty() ? nullptr : firstBelow(e, names[i]);
            const std::string number = expected ? std::to_string(expected->number) : "none";
            EXPECT_EQ(numberOf(together[i]), number) << "below " << e.number << " for " << names[i];
            if (names[i].empty()) continue;
            EXPECT_EQ(numberOf(n.firstDescendant(names[i])), number)
                << "below " << e.number << " for " << names[i];
            ++checked;
        }
        std::map<std::string, int> seen;
        for (const Element& c : e.children) {
            const auto named = n.children(c.name);
            ASSERT_EQ(named.size(), static_cast<std::size_t>(std::count_if(
                                        e.children.begin(), e.children.end(),
                                        [&](const Element& o) { return o.name == c.name; })));
            visit(c, named[seen[c.name]++]);
        }
    };
    visit(top, doc.documentElement());
    EXPECT_EQ(checked, 6 * next);
    EXPECT_EQ(numberOf(doc.root().firstDescendant("r")), "0");
}

// Reading every field of a large document is linear in its size: the first
// look-up that does not end soon indexes the elements, and no later one walks
// the tree (or a long list of children) again.
TEST(XmlDocument, ManyLookUpsInALargeDocumentStepThroughItAboutOnce) {
    constexpr int Unknown = 50'000;
    std::string text = "<f:Form><f:PAN>P</f:PAN>";
    for (int i = 0; i < Unknown; ++i) {
        const std::string name = "Other" + std::to_string(i % 100);
        text += "<" + name + ">v</" + name + ">";
    }
    text += "<f:Ward>W</f:Ward></f:Form>";
    const Document doc = Document::parse(text);
    ASSERT_TRUE(doc.hasDocumentElement());
    const Node form = doc.documentElement();
    for (int field = 0; field < 60; ++field) {
        EXPECT_EQ(form.firstDescendant("f:Ward").text(), "W");
        EXPECT_FALSE(form.firstDescendant("f:Missing" + std::to_string(field)));
        EXPECT_EQ(form.firstDescendant("f:PAN").text(), "P");
        EXPECT_EQ(form.children("f:Ward").size(), 1u);
    }
    EXPECT_LT(doc.lookupSteps(), 3u * 2 * Unknown);
}

TEST(TextEncoding, TellsUtf8FromOtherBytes) {
    EXPECT_TRUE(isUtf8("plain"));
    EXPECT_TRUE(isUtf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"));
    EXPECT_FALSE(isUtf8("\xE9"));              // Latin-1 e acute
    EXPECT_FALSE(isUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(isUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(isUtf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
    EXPECT_FALSE(isUtf8("\xE2\x82"));          // cut short
    // The same amid long runs of plain text, on either side of every boundary.
    for (std::size_t before = 0; before < 17; ++before) {
        const std::string run(before, 'a');
        EXPECT_TRUE(isUtf8(run + "\xC3\xA9" + run + "\xF0\x9F\x98\x80" + run));
        EXPECT_FALSE(isUtf8(run + "\xE9" + std::string(16, 'b')));
        EXPECT_FALSE(isUtf8(std::string(16, 'b') + run + "\xE2\x82"));
    }
}

}  // namespace
}  // namespace levora::xml
