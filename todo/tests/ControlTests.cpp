// The controls and helpers of the to-do windows, without an IDE.
#include "common/markdown/Kelm.CompLib.LinkTarget.h"
#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"
#include "platform/runtime/FormatFloat.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/testing/UiTest.h"
#include "tests/support/TestSupport.h"
#include "todo/controls/Kelm.CompLib.Markdown.Viewer.h"
#include "todo/controls/Kelm.CompLib.SegmentBar.h"
#include "todo/windows/Kelm.Drav.RowHint.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Kelm::Drav {
namespace {

using namespace Testing;
using TodoControls = TUiTest;

TEST(LinkTarget, AllowsListedSchemesAndPathsInsideTheBase)
{
    // Case and line breaks inside the scheme must not matter, and the list may be separated by
    // semicolons or commas.
    for (const auto* target : {"HTTPS://a", "ht\r\ntps://a", "svn+ssh:x"})
        EXPECT_TRUE(IsLinkSchemeAllowed(target, "https; svn+ssh,c")) << target;
    // "C:\a.png" is refused although "c" is in the list, because a drive letter is not a scheme.
    for (const auto* target : {"C:\\a.png", "file:///a", "a.png", "#top", ""})
        EXPECT_FALSE(IsLinkSchemeAllowed(target, "https; svn+ssh,c")) << target;

    const TScratchFolder folder;
    // "notes" and "NOTES" differ only in case, so a check that compares the base without case
    // would take the second for the first.
    const auto image = folder.Write("notes/img/a.png", "");
    folder.Write("NOTES/secret.png", "");
    std::filesystem::create_directory_symlink(folder.Path("NOTES"), folder.Path("notes/out"));
    // The backslash and the wrong case of the folder must still lead to the file as it is spelled
    // on disk.
    EXPECT_EQ(TryResolveLocalTarget("IMG\\a.png", folder.Path("notes")), image);
    // "out" lies inside the base but links to a folder outside it, and "OUT" reaches the same link
    // by way of the case-blind lookup. Both must fail.
    for (const auto* target : {"../NOTES/secret.png", "out/secret.png", "OUT/secret.png", "/a.png", "a:b", "*.png"})
        EXPECT_FALSE(TryResolveLocalTarget(target, folder.Path("notes"))) << target;
}

TEST_F(TodoControls, SegmentsShareTheBar)
{
    // The widths add up to 100 of the bar's 102 pixels. Three equal values give 33, 34 and 33, as
    // rounding the running ends 33.3, 66.7 and 100 does. With Total 2 the first value fills the
    // bar and the second gets nothing. A minimum of 10 is taken from the large segment, but three
    // times 40 exceeds 100, so there the segments share equally.
    const std::tuple<TKelmSegmentBarOptions, std::vector<double>, std::vector<int>> cases[] = {
        {{}, {1, 1, 0, 1}, {33, 34, 0, 33}},
        {{.Total = 2}, {2, 3}, {100, 0}},
        {{.MinSegmentSize = 10}, {98, 2}, {90, 10}},
        {{.MinSegmentSize = 40}, {98, 1, 1}, {34, 33, 33}}};
    TForm form;
    auto& bar = form.Make<TKelmSegmentBar>();
    bar.SetParent(&form);
    bar.SetBounds(0, 0, 102, 24);
    ShowAndWait(form);
    for (const auto& [options, values, expected] : cases) {
        bar.SetOptions(options);
        // One bar serves all cases; segments left from the case before would shift the indices.
        bar.Segments().Clear();
        for (const double value : values)
            bar.Segments().AddSegment("", value);
        for (int i = 0; i < bar.Segments().Count(); ++i)
            EXPECT_EQ(bar.Segments()[i].SegmentRect().Width(), expected[i]) << i;
    }
    // 0.25 is exact in binary, so "0.3" shows that a half is rounded up and not to the even digit,
    // which would give "0.2".
    for (const auto& [value, text] : {std::pair{100.0 / 3, "33.3"}, {100, "100"}, {0.25, "0.3"}, {0, "0"}})
        EXPECT_EQ(FormatFloat("0.#", value), text);
}

TEST_F(TodoControls, ASmallSegmentIsAsLongAsItsCaptionWhereTheBarHasRoom)
{
    TForm form;
    auto& bar = form.Make<TKelmSegmentBar>();
    bar.SetParent(&form);
    bar.SetOptions({.CaptionMode = scCaptionValue, .Spacing = 1, .MinSegmentSize = 4});
    // By value alone a 1 out of 42 would get about 9 of 400 pixels, far less than its caption
    // needs.
    for (const auto& [caption, value] : {std::pair{"Backlog", 40}, {"Erledigt", 1}, {"Zurückgestellt", 1}})
        bar.Segments().AddSegment(caption, value);
    TCanvas measure;
    // Measured in the bar's own font, so the expected widths follow whatever font the machine has.
    measure.Font = bar.Font();
    const auto needs = [&](int AIndex) {
        const auto& segment = bar.Segments()[AIndex];
        return measure.TextWidth(segment.Caption() + " " + FormatFloat("0.##", segment.Value())) + 4;
    };
    const auto width = [&](int AIndex) { return bar.Segments()[AIndex].SegmentRect().Width(); };

    bar.SetBounds(0, 0, 400, 24);
    ShowAndWait(form);
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(width(i), needs(i)) << i;
    // Three segments have two gaps of 1 pixel; the other 2 pixels are those that the bar in the
    // test above also keeps from its segments.
    EXPECT_EQ(width(0) + width(1) + width(2), 400 - 2 - 2) << "what the small ones gain, the large one gives";

    // Too short for every caption: the longest gives way first, the others keep theirs.
    bar.SetBounds(0, 0, needs(0) + needs(1) + 30, 24);
    // The widths below are read only once the new size has arrived.
    EXPECT_TRUE(PumpUntil([&] { return bar.Width() == needs(0) + needs(1) + 30; }));
    EXPECT_GE(width(0), needs(0));
    EXPECT_GE(width(1), needs(1));
    EXPECT_LT(width(2), needs(2));
    // Even the segment that gives way keeps MinSegmentSize.
    EXPECT_GE(width(2), 4);
}

TEST_F(TodoControls, TheViewerOpensOnlyAllowedLinksAndCopiesText)
{
    TStringArray opened;
    SetDesktopOpener([&](const std::string& target) { return opened.push_back(target), true; });
    // The opener is shared by the whole process, so it is put back however the test ends.
    const TScopeGuard restore([] { SetDesktopOpener({}); });
    TForm form;
    auto& viewer = form.Make<TKelmMarkdownViewer>();
    form.SetLayout(Column({viewer}));
    ShowAndWait(form);
    // Both texts show the same caption, so one click position hits the link in either. Only the
    // target differs.
    for (const auto* text : {"[a long link](file:///bin/sh)", "[a long link](https://example.org)"}) {
        viewer.SetText(text);
        Pump();
        SendMouseClick(viewer, {30, 14});
    }
    EXPECT_EQ(opened, TStringArray{"https://example.org"});
    SendKey(viewer, 'A', {ssCtrl});
    SendKey(viewer, 'C', {ssCtrl});
    // The copy holds what the reader sees, without the link's target.
    EXPECT_EQ(Trim(ClipboardText()), "a long link");
}

// Headings sink by four levels but not below the sixth: "#" becomes "#####" and "###" becomes
// "######". "#c" has no blank and is no heading, and "# d" stands in a code block, so both stay.
// The long line is left out for the ellipsis, after which the open block needs its closing fence.
TEST(NotesPreview, DemotesHeadingsAndClosesACutCodeBlock)
{
    EXPECT_EQ(NotesPreview("# a\n### b\n#c\n```\n# d\n" + std::string(900, 'x')),
              "##### a\r\n###### b\r\n#c\r\n```\r\n# d\r\n\r\n…\r\n```");
}

/// The text of the first heading, and whether anything in it is emphasised.
std::pair<std::string, bool> HeadingOf(const TMdNode& ANode)
{
    std::string text;
    bool emphasis = false;
    // A lambda cannot name itself, so it is handed to itself as a parameter in order to recurse.
    const auto walk = [&](const auto& self, const TMdNode& node) -> void {
        emphasis |= node.NodeType == ntBold || node.NodeType == ntItalic || node.NodeType == ntBoldItalic;
        text += node.Text;
        for (const auto& child : node.Children)
            self(self, *child);
    };
    for (const auto& block : ANode.Children)
        if (block->NodeType == ntHeading) {
            walk(walk, *block);
            // Later headings are ignored; without a heading the result is an empty text and false.
            break;
        }
    return {text, emphasis};
}

TEST(TodoHint, ShowsATitleAsPlainText)
{
    TScratchFolder folder;
    TTodoFileEntry entry;
    entry.Id = "A0001";
    entry.Title = "Round *all* sums of my_var_name [now]";
    entry.Status = "in_progress";
    const auto hint = TodoHint(entry, {}, TTodoFolder(folder.Path()));
    // The hint is parsed again, so the test checks what a reader sees and not how the stars,
    // underscores and brackets were escaped.
    const auto [text, emphasis] = HeadingOf(*TMdParser().Parse(hint));
    EXPECT_EQ(text, "A0001 — Round *all* sums of my_var_name [now]");
    EXPECT_FALSE(emphasis);
}

TEST(TodoHint, NamesStoredWordsInTheWindowsLanguage)
{
    TScratchFolder folder;
    TTodoFileEntry entry;
    entry.Id = "A0001";
    entry.Links = {{.LinkType = "file", .Target = "Invoice.dpr"}};
    entry.Criteria = {{.Text = "Sums match", .Kind = "test", .State = "failed"}};
    // The capture stores the language before the next line switches it, and later tests get it
    // back.
    const TScopeGuard restore([german = Loc::IsGerman()] { Loc::SetGerman(german); });
    Loc::SetGerman(true);
    const auto hint = TodoHint(entry, {}, TTodoFolder(folder.Path()));
    // Stored words are translated, while free text keeps its wording and only has its dot escaped.
    EXPECT_THAT(hint, testing::HasSubstr(R"(- `Datei` Invoice\.dpr)"));
    EXPECT_THAT(hint, testing::HasSubstr(R"(- fehlgeschlagen Sums match \(Test\))"));
}

} // namespace
} // namespace Kelm::Drav
