/*
 * Feeds Markdown to TMdParser and source code to TMdHighlighter and compares the outcome with
 * compact strings. Describe writes a node and leaves its children to DescribeChildren, which calls
 * back for each child, so a whole tree fits into one literal. ExpectBlocks compares what lies
 * below the document, ExpectInlines the content of the first block. The extreme and the random
 * texts have no expected tree; those tests bound its size and check that nothing is lost.
 */
#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"
#include "common/markdown/Kelm.CompLib.Markdown.SyntaxHighlight.h"
#include "platform/runtime/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace Kelm {
namespace {

std::string DescribeChildren(const TMdNode& ANode);

/// A node as "kind:facts'text'(children)"; a text node is only its quoted text.
std::string Describe(const TMdNode& ANode)
{
    // NodeType is the index here, so the order must follow the enumeration; a type added or moved
    // there needs the same change in this table.
    static constexpr const char* Kinds[]{"doc", "h",    "p",  "quote", "pre",  "ol",  "ul",  "li", "table",
                                         "tr",  "td",   "hr", "html",  "note", "",    "b",   "i",  "bi",
                                         "s",   "code", "a",  "img",   "br",   "box", "ref", "tag"};
    std::string text = Kinds[ANode.NodeType];
    // Values at their default are left out: a list that starts at 1 is plain ol, one that starts
    // at 7 is ol:7.
    const std::string facts[]{ANode.HeadingLevel ? std::to_string(ANode.HeadingLevel) : "",
                              ANode.ListStart != 1 ? std::to_string(ANode.ListStart) : "",
                              ANode.IsLoose ? "loose" : "",
                              ANode.Checked ? "on" : "",
                              ANode.IsHeader ? "head" : "",
                              ANode.Align == mdaLeft     ? ""
                              : ANode.Align == mdaCenter ? "center"
                                                         : "right",
                              ANode.Language,
                              ANode.FootnoteId,
                              ANode.URL,
                              ANode.Title};
    for (const auto& fact : facts)
        text += fact.empty() ? "" : ":" + fact;
    if (!ANode.Text.empty() || ANode.NodeType == ntText)
        text += "'" + ANode.Text + "'";
    return ANode.Children.empty() ? text : text + "(" + DescribeChildren(ANode) + ")";
}

std::string DescribeChildren(const TMdNode& ANode)
{
    std::string text;
    for (const auto& child : ANode.Children) {
        // Runs at each level of the recursion, so a caller that drops the returned string still
        // tests the links back to the parents.
        EXPECT_EQ(child->Parent, &ANode);
        text += (text.empty() ? "" : " ") + Describe(*child);
    }
    return text;
}

using TCases = std::initializer_list<std::pair<const char*, const char*>>;

void ExpectBlocks(TCases ACases)
{
    for (const auto& [markdown, tree] : ACases)
        EXPECT_EQ(DescribeChildren(*TMdParser().Parse(markdown)), tree) << markdown;
}

/// Compares the content of the first block.
void ExpectInlines(TCases ACases)
{
    for (const auto& [markdown, tree] : ACases)
        EXPECT_EQ(DescribeChildren(TMdParser().Parse(markdown)->GetChild(0)), tree) << markdown;
}

std::string Repeated(std::string_view AText, int ACount)
{
    std::string text;
    for (int i = 0; i < ACount; ++i)
        text += AText;
    return text;
}

struct TTreeSize
{
    int Depth = 0;
    std::size_t Bytes = 0;
};

TTreeSize Measure(const TMdNode& ANode)
{
    // A lower estimate of the memory: titles, child arrays and allocation overhead are not in it.
    // A leaf has depth 1.
    TTreeSize size{1, sizeof ANode + ANode.Text.size() + ANode.URL.size()};
    for (const auto& child : ANode.Children) {
        const auto below = Measure(*child);
        size = {std::max(size.Depth, below.Depth + 1), size.Bytes + below.Bytes};
    }
    return size;
}

TEST(MarkdownBlocks, HeadingsParagraphsAndRules)
{
    // Seven marks, or one without a blank after it, make no heading. An underline of dashes turns
    // both lines above it into one heading, while three stars below text stay text.
    ExpectBlocks({{" \t\r\n", ""},
                  {"one  \r\n two\rthree\n\nfour", "p('one two three') p('four')"},
                  {"text\n## C# #", "p('text') h:2('C')"},
                  {"#\n####### x\n#y", "h:1('') p('####### x #y')"},
                  {"Title\n===\n\nSub\ntitle\n---", "h:1('Title') h:2('Sub title')"},
                  {"text\n***", "p('text ***')"},
                  {"- - -\n___", "hr hr"}});
}

TEST(MarkdownBlocks, CodeAndHtmlStayVerbatim)
{
    // Code lines are joined with CR LF whatever the source used. Neither three backticks nor four
    // tildes close a fence of four backticks, and a fence left open runs to the end. Indented code
    // loses four blanks, so the six before b leave two.
    ExpectBlocks({{"```pas\n  *a*\n\nb\n```\nafter", "pre:pas'  *a*\r\n\r\nb' p('after')"},
                  {"````\n```\n~~~~\n", "pre'```\r\n~~~~'"},
                  {"```a`b", "p('``' code'a' 'b')"},
                  {"    a\n\n      b\n\nc", "pre'a\r\n\r\n  b' p('c')"},
                  {"text\n    more", "p('text more')"},
                  {"<DIVider>\n*a*\n\nb", "html'<DIVider>\r\n*a*' p('b')"}});
}

TEST(MarkdownBlocks, QuotesListsAndFootnotes)
{
    // A line without the quote mark still belongs to the quote, even as a heading, until an empty
    // quoted line. The marks - and + share a list, but a number after a bullet opens a new one.
    // Number 2 cannot interrupt a paragraph, number 1 can. A start of eleven digits is not kept,
    // and the list counts from 1.
    ExpectBlocks({{"> a\n# lazy\n>\nout", "quote(p('a') h:1('lazy')) p('out')"},
                  {"> > a\n\n> b", "quote(quote(p('a'))) quote(p('b'))"},
                  {"- a\n  more\nout", "ul(li(p('a more'))) p('out')"},
                  {"- a\n  - b\n+ c", "ul(li(p('a') ul(li(p('b')))) li(p('c')))"},
                  {"- a\n\n- b", "ul:loose(li(p('a')) li(p('b')))"},
                  {"- a\n\n7) b", "ul:loose(li(p('a'))) ol:7(li(p('b')))"},
                  {"- a\n\nb", "ul(li(p('a'))) p('b')"},
                  {"text\n2. b\n1. c", "p('text 2. b') ol(li(p('c')))"},
                  {"99999999999. a", "ol(li(p('a')))"},
                  {"[^Id]: a\n  *b*\nc", "note:Id('a ' i('b')) p('c')"}});
}

TEST(MarkdownBlocks, Tables)
{
    // Three header cells over two delimiters make no table. A short row is filled up with empty
    // cells that keep the alignment of their column, and the first line without a bar ends the
    // table.
    ExpectBlocks({{"| a \\| b | c |\n|:-:|--:|\n| 1 |\n1|2|3\nend",
                   "table(tr:head(td:head:center('a | b') td:head:right('c')) tr(td:center('1') td:right('')) "
                   "tr(td:center('1') td:right('2'))) p('end')"},
                  {"a|b|c\n-|-", "p('a|b|c -|-')"},
                  {"a|b\n-|x", "p('a|b -|x')"}});
}

TEST(MarkdownInlines, EmphasisCodeAndEscapes)
{
    // Of two backticks without a partner the first turns into text and the second pairs with the
    // next single one. Escapes split a text into several nodes. A checkbox counts at the start of
    // the content, also within emphasis, but not after other text.
    ExpectInlines({{"a_b_c", "'a' i('b') 'c'"},
                   {"***a*** **b _c_** ~~d~~", "bi('a') ' ' b('b ' i('c')) ' ' s('d')"},
                   {"*a\\*b* **", "i('a' '*' 'b') ' **'"},
                   {"\\*a\\b", "'*' 'a\\b'"},
                   {"a\\\nb", "'a' br 'b'"},
                   {"``a `b` c", "'`' code'a ' 'b` c'"},
                   {"`` `*a*` ``", "code'`*a*`'"},
                   {"*[ ] `a [b* ](u)`", "i(box '`a [b') ' ](u)`'"},
                   {"[X] a [x] b", "box:on 'a [x] b'"},
                   {"[ ] a<br>[^1]", "box 'a' tag'<br>' ref:1"}});
}

/// What a reader sees of the tree: its texts, a line break for each break and a blank line between blocks.
std::string Shown(const TMdNode& ANode)
{
    if (ANode.NodeType == ntLineBreak)
        return "\n";
    // A code node keeps its characters in its own Text, which is not shown here. Markup that slips
    // through the escaping thus loses characters, and the comparison fails.
    std::string text = ANode.NodeType == ntText ? ANode.Text : "";
    for (const auto& child : ANode.Children)
        text += (ANode.NodeType == ntDocument && !text.empty() ? "\n\n" : "") + Shown(*child);
    return text;
}

TEST(MarkdownInlines, PlainTextShowsAsItStands)
{
    for (const auto* plain :
         {"Lib_x *1* `code` [a](b) ~~c~~ #1 | d \\ e", "1. first\n- second\n# third\n  two blanks", "a\n\nb\nc",
          "Copyright: (c) 2026 {x}!",
          "Mirror (https://example.com/smart-setup/main_1.zip), http://a.b *c*\nhttps://x.org/a\nb"}) {
        const auto shown = Shown(*TMdParser().Parse(MarkdownOfPlainText(plain)));
        // A no-break space counts as a blank, because a paragraph drops the ordinary blanks at the
        // start of a line.
        EXPECT_EQ(ReplaceAll(shown, "\u00A0", " "), plain) << MarkdownOfPlainText(plain);
    }
}

TEST(MarkdownInlines, LinksAndImages)
{
    // An address may hold balanced parentheses, but blanks only in angle brackets. A bare one
    // needs a dot in its host and leaves the closing punctuation outside. Labels ignore case and
    // outer blanks, and the later definition wins, so r leads to u and not to old. Definitions in
    // code do not count.
    ExpectInlines(
        {{"[a [*b*]]( u(1) \"t\" ))", "a:u(1):t('a [' i('b') ']') ')'"},
         {"![*a*](<b c>) [d](e f)", "img:b c'*a*' ' [d](e f)'"},
         {"<a@b.c> <a @b> <https://x>", "a:mailto:a@b.c('a@b.c') ' ' tag'<a @b>' ' ' a:https://x('https://x')"},
         {"(see http://ab.c). http://ab", "'(see ' a:http://ab.c('http://ab.c') '). http://ab'"},
         {"[a][R] [r][] [r] [no] ![r][]\n\n[r]: old\n [ R ]: <u> \"t\"",
          "a:u:t('a') ' ' a:u:t('r') ' ' a:u:t('r') ' [no] ' img:u:t'r'"},
         {"![r]\n[r]: u", "'!' a:u('r')"},
         {"[r]\n```\n[r]: u\n```\n    [r]: u", "'[r]'"}});
}

TEST(MarkdownParser, ForgetsTheDefinitionsOfTheLastText)
{
    TMdParser parser;
    parser.Parse("[r]: u");
    EXPECT_EQ(parser.LinkRefs().at("r").URL, "u");
    EXPECT_EQ(DescribeChildren(*parser.Parse("[r]")), "p('[r]')");
}

TEST(MarkdownParser, HostileTextsGiveShallowTreesOfBoundedSize)
{
    // Some of these texts multiply: 30,000 short rows filled up to 30,000 columns would be 900
    // million cells, and a 30,000-byte address copied into 30,000 links 900 million bytes. Both
    // are far beyond the 100 MiB allowed below, so the parser has to set limits.
    constexpr int Count = 30'000;
    for (const auto& text : {Repeated(">", Count), Repeated("- ", Count) + "x", Repeated("> 1. ", Count),
                             Repeated("[", Count) + Repeated("](u)", Count), Repeated("[a](", Count),
                             Repeated("|a", Count) + "\n" + Repeated("|-", Count) + Repeated("\n|", Count),
                             "[r]: " + Repeated("u", Count) + "\n" + Repeated("[r] ", Count)}) {
        const auto size = Measure(*TMdParser().Parse(text));
        EXPECT_LE(size.Depth, 3 * MdMaxNesting + 4) << text.substr(0, 20);
        EXPECT_LT(size.Bytes, 100u << 20) << text.substr(0, 20);
    }
}

/// One "kind:text" for each token; the kinds are the first letters of default, Keyword, String, Comment, Number,
/// Directive and sYmbol.
std::string Highlight(std::string_view ACode, std::string_view ALanguage)
{
    std::string text;
    // Kind is the index into the letters, so their order must follow the enumeration. The letter
    // becomes a string first, as a char plus a literal would be pointer arithmetic.
    for (const auto& token : TMdHighlighter::Tokenize(ACode, ALanguage))
        text += std::string(1, "dKSCNDY"[static_cast<int>(token.Kind)]) + ":" + token.Text + "|";
    return text;
}

TEST(MarkdownHighlighter, KnowsEachLanguage)
{
    // The columns are language, code and expected tokens. The star that opens a Pascal comment
    // cannot also close it, so (*)*) is one token. An unclosed comment runs to the end, a minus
    // joins a JSON number only before a digit, and an unknown language gives one plain token.
    const char* cases[][3]{
        {" Delphi ", "begin End;{$R}{c}(*)*)'a''b'$FF//x\n",
         "K:begin|d: |K:End|Y:;|D:{$R}|C:{c}|C:(*)*)|S:'a''b'|N:$FF|C://x|d:\n|"},
        {"c++", "#if x\nint Größe2=0x1F;\"a\\\"\"/* open",
         "D:#if x|d:\n|K:int|d: |d:Größe2|d:=|N:0x1F|d:;|S:\"a\\\"\"|C:/* open|"},
        {"TS", "let #`a`", "K:let|d: #|S:`a`|"},
        {"py", "None none 1e5 '''a'b''' # c", "K:None|d: |d:none|d: |N:1e5|d: |S:'''a'b'''|d: |C:# c|"},
        {"sql", "SELECT 1.5--c", "K:SELECT|d: |N:1.5|C:--c|"},
        {"json", "[-1.5e-3,-a,true,True]", "Y:[|N:-1.5e-3|Y:,|d:-|d:a|Y:,|K:true|Y:,|d:True|Y:]|"},
        {"cobol", "if 1", "d:if 1|"},
        {"", "", "d:|"}};
    for (const auto& [language, code, tokens] : cases)
        EXPECT_EQ(Highlight(code, language), tokens) << language;
}

TEST(Markdown, RandomTextParsesAndTokenizesWithoutLoss)
{
    // The last two bytes form one UTF-8 character but are drawn singly, so the texts also contain
    // broken sequences. The fixed seed below makes a failing round come back on the next run.
    const std::string_view alphabet = "  \n\n*_~`[]()<>!#|-\\\"'^:1.x{}$/\xC3\xA4";
    std::mt19937 random(1);
    for (int round = 0; round < 3000; ++round) {
        std::string text(random() % 60, ' ');
        std::ranges::generate(text, [&] { return alphabet[random() % alphabet.size()]; });
        // The result is dropped: what counts is that parsing ends and that the parent checks hold.
        DescribeChildren(*TMdParser().Parse(text));
        for (const auto language : {"pas", "c", "js", "py", "sql", "json"}) {
            std::string joined;
            for (const auto& token : TMdHighlighter::Tokenize(text, language))
                joined += token.Text;
            ASSERT_EQ(joined, text) << language;
        }
    }
}

} // namespace
} // namespace Kelm
