/*
 * Parses small XML texts, edits some of them through element handles and compares the saved bytes,
 * so spelling, line breaks and encoding count as much as content. Unedited documents must come
 * back byte for byte, and edited ones must keep the style around the edit. Broken input, and edits
 * that would make the output invalid, must throw EXmlError.
 */
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Xml.h"

#include <gtest/gtest.h>

namespace Kelm {
namespace {

// Mixes details that a rewrite easily loses: CRLF, tabs, comments, character references, CDATA and
// both spellings of an empty element.
const std::string Project =
    "<?xml version=\"1.0\"?>\r\n<!-- top -->\r\n<Project x:y=\"'$(A)'!=''\">\r\n"
    "\t<Odd>&quot;ä&#x41;&#66;\r\n<![CDATA[<&amp;>]]></Odd>\r\n\t<!-- note -->\r\n\t<Empty/>\r\n\t<Pair></Pair>\r\n</Project>\r\n";

TEST(Xml, SavesWhatItReadByteForByte)
{
    for (const std::string& bytes :
         {Project, Utf8Bom + Project, Encode(Project, encAnsi), "\xFF\xFE" + Encode(Project, encUtf16LE)}) {
        const auto document = TXmlDocument::Parse(bytes);
        // References are resolved (&#x41; is 65, an A) and CRLF reads as one line feed, while
        // CDATA keeps &amp; as written. The lookup by "odd" finds Odd, so case is ignored.
        EXPECT_EQ(document.Root().Child("odd").Text(), "\"äAB\n<&amp;>");
        EXPECT_EQ(document.ToBytes(), bytes);
    }
    // Not UTF-8 throughout, so read in the code page, which gives every byte back.
    const auto stray = ReplaceAll(Project, "<Empty/>", "<Empty a=\"\xE4\"/>");
    EXPECT_EQ(TXmlDocument::Parse(stray).ToBytes(), stray);
}

TEST(Xml, EditsAreStoredInTheEncodingThatTheFileDeclares)
{
    // The declaration outranks the bytes: C3 A9 is a valid é in UTF-8, yet reads as two characters
    // here.
    EXPECT_EQ(TXmlDocument::Parse("<?xml encoding=\"windows-1252\"?><r>\xC3\xA9</r>").Root().Text(), "Ã©");
    for (const auto& [declaration, stored] : {std::pair{"<?xml version='1.0' encoding='Windows-1252'?>", "\xE4"},
                                              {"<?xml encoding=\"ISO-8859-1\"?>", "\xE4"},
                                              {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", "ä"},
                                              {"", "ä"}}) {
        const auto document = TXmlDocument::Parse(std::string(declaration) + "\r\n<r>x</r>\r\n");
        document.Root().AddChild("a").SetText("ä");
        // With no indented child to copy from, the new one gets four spaces, and the line breaks
        // follow the file's CRLF.
        EXPECT_TRUE(document.ToBytes().ends_with("\r\n<r>x\r\n    <a>" + std::string(stored) + "</a>\r\n</r>\r\n"))
            << declaration;
    }
}

TEST(Xml, EditsFollowTheLayoutOfTheFile)
{
    const auto document = TXmlDocument::Parse("<r q='\"'>\n  <a/>\n  <gone/>\n</r>");
    const auto a = document.Root().Child("a");
    document.Root().Child("gone").Remove();
    a.AddChild("b").SetText("1<2\r\n&");
    a.AddBefore("first").SetAttribute("v", "\"\n");
    a.AddAfter("next");
    document.Root().AddChild("last");
    // New lines copy the two-space indent and bare line feed, and the CRLF in b's text is stored
    // as a line feed too. In an attribute it must become &#10;, because parsers turn a raw line
    // feed into a space.
    EXPECT_EQ(document.ToBytes(),
              "<r q=\"&quot;\">\n  <first v=\"&quot;&#10;\"/>\n  <a>\n    <b>1&lt;2\n&amp;</b>\n  </a>\n"
              "  <next/>\n  <last/>\n</r>");
}

TEST(Xml, TakingOutWhatEditsAddedGivesBackTheFilesSpelling)
{
    // The last spelling has "/>" inside an attribute value, which must not be taken for the end of
    // a self-closing tag.
    for (const std::string spelling : {"<g/>", "<g></g>", "<g>\r\n  </g>", "<g a=\"/>\"></g>"}) {
        const auto bytes = "<r>\r\n  " + spelling + "\r\n</r>\r\n";
        const auto document = TXmlDocument::Parse(bytes);
        const auto group = document.Root().Child("g");
        group.AddChild("x").SetText("1");
        group.AddChild("y");
        for (const auto& child : group.Children())
            child.Remove();
        EXPECT_EQ(document.ToBytes(), bytes) << spelling;
    }
}

TEST(Xml, AnElementWithoutItsLayoutIsWrittenClosed)
{
    const auto document = TXmlDocument::Parse("<r>\r\n  <g a=\"1\">\r\n    <x/>\r\n  </g>\r\n  <t> </t>\r\n</r>");
    const auto group = document.Root().Child("g");
    group.Child("x").Remove();
    group.DropLayout();
    document.Root().Child("t").DropLayout();
    // The root still holds elements, so its line breaks and indents stay; g and t held only
    // whitespace and collapse.
    document.Root().DropLayout();
    EXPECT_EQ(document.ToBytes(), "<r>\r\n  <g a=\"1\"/>\r\n  <t/>\r\n</r>");
}

TEST(Xml, RefusesEditsThatWouldSpoilTheFile)
{
    const TXmlDocument document("r");
    EXPECT_THROW(document.Root().AddChild("a><b"), EXmlError);
    EXPECT_THROW(document.Root().SetText("\x01"), EXmlError);
    EXPECT_THROW(document.Root().AddAfter("second"), EXmlError);
    // A refused edit must leave the document as it was before the call.
    EXPECT_EQ(document.ToBytes(), "<r/>\r\n");
}

TEST(Xml, RefusesBrokenAndHostileInput)
{
    std::string deep;
    // All 200,000 opening tags come before the closing ones, so this is well-formed and refused
    // only for its depth.
    for (auto tag : {"<a>", "</a>"})
        for (int i = 0; i < 200'000; ++i)
            deep += tag;
    // The first 90 bytes of Project end inside Odd, leaving two elements open.
    for (const std::string& bad :
         std::vector<std::string>{"", "text", "<a>", "<a></b>", "<a/><b/>", Project.substr(0, 90), deep})
        EXPECT_THROW(TXmlDocument::Parse(bad), EXmlError) << bad.substr(0, 20);
    // An entity declared in the DOCTYPE is not expanded: its reference stays as text and the file
    // it names is not read.
    EXPECT_EQ(TXmlDocument::Parse("<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/passwd\">]><a>&e;</a>").Root().Text(), "&e;");
}

} // namespace
} // namespace Kelm
