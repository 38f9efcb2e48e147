/*
 * Lays Markdown out with TMdRenderer, paints it into a bitmap and checks positions, recorded
 * characters and pixels. The fixture's Render parses, lays out and paints in that order and keeps
 * Document, Layout and Picture for the checks that follow, so a test calls it before it reads any
 * of them. Style is shared with the renderer, so an edit shows in the next Render. Many expected
 * numbers follow from a margin of 8 pixels on both sides at 96 DPI.
 */
#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"
#include "common/markdown/Kelm.CompLib.Markdown.Renderer.h"
#include "platform/runtime/Text.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/testing/UiTest.h"
#include "tests/support/TestSupport.h"

namespace Kelm {
namespace {

constexpr char Showcase[] = R"(# Release notes
Plain, **bold**, *italic*, ~~gone~~, `code`, a [link](https://example.org) and a note[^1].

### Tasks
- [x] done
- [ ] open

  7. nested
  8. numbered

> A quote that is long enough to need a second line in a window of this width, or so we hope.

```pascal
{$R *.res} // comment
begin Count := 42 + Length('text'); end;
```

| Left | Centre | Right |
|------|:------:|------:|
| one  | two    | 3     |

---
[^1]: The footnote.
)";

// Mirrors the English text element by element, as the screenshot test shows one or the other; an
// element added there belongs here too.
constexpr char GermanShowcase[] = R"(# Versionshinweise
Schlicht, **fett**, *kursiv*, ~~gestrichen~~, `Code`, ein [Verweis](https://example.org) und eine Fußnote[^1].

### Aufgaben
- [x] erledigt
- [ ] offen

  7. verschachtelt
  8. nummeriert

> Ein Zitat, das lang genug ist, um in einem Fenster dieser Breite eine zweite Zeile zu brauchen, hoffen wir.

```pascal
{$R *.res} // Kommentar
begin Anzahl := 42 + Length('Text'); end;
```

| Links | Mitte | Rechts |
|-------|:-----:|-------:|
| eins  | zwei  | 3      |

---
[^1]: Die Fußnote.
)";

class MarkdownRenderer : public Testing::TUiTest
{
protected:
    /// Lays the text out and paints the part from AScrollY on into Picture.
    void Render(std::string_view AMarkdown, int AWidth = 300, int AScrollY = 0, int AHeight = 400, int ADpi = 96,
                TColor AGround = clWhite)
    {
        // Layout describes this very Document and is painted together with it, so the two are
        // replaced in the same call.
        Document = TMdParser().Parse(AMarkdown);
        Picture.SetSize(AWidth, AHeight);
        Picture.Clear(AGround);
        Picture.Canvas().Brush = {AGround};
        Layout = Renderer.Layout(Picture.Canvas(), *Document, AWidth, ADpi);
        Renderer.Paint(Picture.Canvas(), Layout, *Document, AScrollY, {0, 0, AWidth, AHeight}, AWidth);
    }

    /// The recorded characters, with ABreak where a new line starts.
    std::string Lines(std::string_view ABreak = "/") const
    {
        std::string text;
        // CharMap has no entries for line ends; a line break shows as a change of Top between
        // neighbours. Both ends of GetSelectedText are inclusive, so (i, i) gives one character.
        for (int i = 0; i < std::ssize(Layout.CharMap); ++i)
            text += std::string(i > 0 && Cell(i).Top != Cell(i - 1).Top ? ABreak : "") + Layout.GetSelectedText(i, i);
        return text;
    }

    // Wants an exact match, so the blended pixels at the edges of a glyph do not count.
    bool Shows(TColor AColor) const
    {
        for (int y = 0; y < Picture.Height(); ++y) {
            for (int x = 0; x < Picture.Width(); ++x) {
                if (Picture.Pixel(x, y) == AColor)
                    return true;
            }
        }
        return false;
    }

    /// The contrast of the pixel in the area that stands out the most against the ground.
    double StrongestContrast(const TRect& AArea, TColor AGround) const
    {
        // 1 is the ratio of two equal colours, so an empty area reports no contrast at all.
        double strongest = 1;
        for (int y = AArea.Top; y < AArea.Bottom; ++y)
            for (int x = AArea.Left; x < AArea.Right; ++x)
                strongest = std::max(strongest, ContrastRatio(Picture.Pixel(x, y), AGround));
        return strongest;
    }

    /// The client width that leaves exactly the room of that text.
    int WidthFor(std::string_view AText) const
    {
        // Measures in the base font without scaling and adds 8 pixels of margin for each side, so
        // the result suits a Render at 96 DPI with text in that font.
        TCanvas canvas;
        canvas.Font = Style->BaseFont;
        return canvas.TextWidth(AText) + 16;
    }

    TRect Cell(int AIndex) const { return Layout.CharMap.at(AIndex).Rect; }
    TRect Block(int AIndex) const { return Layout.BlockRects.at(AIndex).Rect; }

    TMdRenderStyle Style;
    // Built from Style, which therefore has to be declared before it.
    TMdRenderer Renderer{Style};
    std::unique_ptr<TMdNode> Document;
    TMdRenderedLayout Layout;
    TBitmap Picture;
};

TEST_F(MarkdownRenderer, AStyleAnnouncesOnlyRealChangesAndReturnsToItsDefaults)
{
    int changes = 0;
    Style.OnChange = [&] { ++changes; };
    // Blue is already the link colour, so this edit changes nothing and must stay silent.
    Style.Edit([](auto& values) { values.LinkColor = clBlue; });
    EXPECT_EQ(changes, 0);
    Style.Edit([](auto& values) { values.Headings[5].FontColor = clRed; });
    EXPECT_EQ(changes, 1);

    Style.ApplyThemeDefaults(true);
    EXPECT_TRUE(IsDarkHintColor(Style->CodeBgColor));
    Style.ApplyThemeDefaults(false);
    EXPECT_TRUE(*Style == TMdStyleValues());
    // A level out of range falls back to the first heading.
    EXPECT_EQ(&Style->GetHeading(7), &Style->GetHeading(1));
}

TEST_F(MarkdownRenderer, BlocksStackWithScaledSpacingsAndIndents)
{
    Render("");
    EXPECT_EQ(Layout.TotalHeight, 8);

    // At 192 DPI the lengths double. The margin of 8 becomes 16, which leaves the rule 600 - 2 *
    // 16 = 568 wide. The quote's text begins 40 further in, the list's 48. The gap between blocks
    // is 16, but 32 above the rule.
    Render("### a\n> b\n\n- c\n\n***\n\n    d\n    e", 600, 0, 400, 192);
    EXPECT_EQ(Block(0), (TRect{16, 24, 584, Block(0).Bottom}));
    EXPECT_EQ(Block(1).TopLeft(), (TPoint{56, Block(0).Bottom + 16}));
    EXPECT_EQ(Block(2).TopLeft(), (TPoint{64, Block(1).Bottom + 16}));
    EXPECT_EQ(Block(3), TRect::At({16, Block(2).Bottom + 32}, {568, 2}));
    EXPECT_GT(Block(4).Height(), 32 + 2 * 26) << "two lines of 10 points at 192 DPI";
    EXPECT_EQ(Layout.TotalHeight, Block(4).Bottom + 16);
    // The characters are a, b and c, so index 2 is the item's text: the bullet takes room but is
    // not recorded.
    EXPECT_EQ(Cell(2).TopLeft(), Block(2).TopLeft());
}

TEST_F(MarkdownRenderer, WrapsBetweenWordsAndBreaksOnlyWhatCannotFit)
{
    // The second word would fit, but not together with the blank behind it, so it moves down. In
    // the next case the room is 3 pixels short of five digits, so the ten digits split into 4, 4
    // and 2.
    Render("000 000 0", WidthFor("000 000"));
    EXPECT_EQ(Lines(), "000 /000 0") << "a word's trailing blank counts";
    Render("0000000000", WidthFor("00000") - 3);
    EXPECT_EQ(Lines(), "0000/0000/00");
    Render("a\\\nb `c`");
    EXPECT_EQ(Lines(), "a/b c");
    Render("000 00\\_00\\_00 0", WidthFor("000 00_00"));
    EXPECT_EQ(Lines(), "000 /00_00_00 /0") << "escaped characters stay inside their word";

    // The width ends in the middle of the last name, right after Tiny. The break goes back to the
    // separator before it and not to the blank after the colon. Lines marks breaks with a bar here
    // because the path itself contains slashes.
    for (const auto path : {R"(/src/vendor/TinyMoney-1.2.0)", R"(C:\src\vendor\TinyMoney-1.2.0)"}) {
        const std::string line = std::string("Path: ") + path;
        Render(line, WidthFor(line.substr(0, line.find("Money"))));
        EXPECT_EQ(Lines("|"), ReplaceAll(line, "Tiny", "|Tiny"))
            << "a path too long for a line breaks after a separator";
    }

    Render("`00000000000000000000`", 80);
    EXPECT_GE(std::ranges::count(Lines(), '/'), 2);
    for (const auto& cell : Layout.CharMap)
        EXPECT_LE(cell.Rect.Right, 72);
}

TEST_F(MarkdownRenderer, AWrappedLinkIsHitOnEveryLineAsScrolled)
{
    // The lines are "0 00 ", "0000 " and "00 0", so the link has one rectangle on each. HitTest
    // expects the position as scrolled, hence the 5 taken off the cell's top. The third point lies
    // right of the digits on the middle line and still belongs to the link.
    Render("0 [00 0000 00](u) 0", WidthFor("00000 "), 5);
    ASSERT_EQ(Layout.LinkRects.size(), 3u);
    const auto hit = [&](int x, int cell) { return TMdRenderer::HitTest(Layout, x, Cell(cell).Top - 5).URL; };
    EXPECT_EQ(hit(Cell(0).Left, 0), "");
    EXPECT_EQ(hit(Cell(2).Left, 2), "u");
    EXPECT_EQ(hit(Picture.Width() - 9, 5), "u");
    EXPECT_EQ(hit(Cell(13).Left + 2, 13), "");
}

TEST_F(MarkdownRenderer, ALongParagraphDrawsTheLinesInSightWhereverItIsScrolled)
{
    const auto box = HtmlColor(0x123456);
    Style.Edit([&](auto& values) { values.CodeBgColor = box; });
    std::string paragraph;
    for (int i = 0; i < 1000; ++i)
        paragraph += "word `code` ";
    // The last offset is far beyond the end of the paragraph, where nothing is drawn. The
    // characters are recorded all the same, one w for each repeat.
    for (auto [scroll, shown] : {std::pair{0, true}, {3000, true}, {1'000'000, false}}) {
        Render(paragraph, 300, scroll, 60);
        EXPECT_EQ(Shows(box), shown) << scroll;
        EXPECT_EQ(std::ranges::count(Layout.PlainText, 'w'), 1000) << "every character is recorded";
    }
}

TEST_F(MarkdownRenderer, TablesSpanTheWidthAndAlignTheirCells)
{
    // The margins leave 300 pixels, so the columns begin at 8, 108 and 208. With a padding of 6
    // the left cell starts at 14 and the right one ends at 302, while the middle column is centred
    // on 158. The border between the first two columns is at 108.
    Render("a|b|c\n-|:-:|-:\n1|2|3", 316);
    EXPECT_EQ(Layout.PlainText, "a\tb\tc\r\n1\t2\t3\r\n");
    EXPECT_EQ(Cell(3).Left, 8 + 6);
    EXPECT_NEAR(Cell(4).CenterPoint().X, 158, 1);
    EXPECT_EQ(Cell(5).Right, 308 - 6);
    EXPECT_EQ(Picture.Pixel(100, Block(0).Top + 3), Style->TableHeaderBgColor);
    EXPECT_EQ(Picture.Pixel(108, Block(0).Bottom - 3), Style->TableBorderColor);
}

TEST_F(MarkdownRenderer, CheckboxesAndImagesTakeRoomButNoCharacters)
{
    Render("[x] a ![b](none)");
    EXPECT_EQ(Lines(), "a [image: b]");
    // Margin 8, box 14 and gap 4 come before the first letter.
    EXPECT_EQ(Cell(0).Left, 8 + 14 + 4);

    TBitmap wide(400, 100);
    wide.Clear(clRed);
    // Hands out a pointer to a local bitmap, so no Render may follow once this test has ended. The
    // room of 200 pixels halves the image from 400 by 100 to 200 by 50, on a line of its own.
    Renderer.OnResolveImage = [&](const std::string& source) { return source == "wide" ? &wide : nullptr; };
    Render("a![b](wide)c", 216);
    EXPECT_EQ(Lines(), "a/c");
    EXPECT_EQ(Cell(1).Top, Cell(0).Bottom + 50 + 4);
    EXPECT_EQ(Picture.Pixel(200, Cell(0).Bottom + 25), clRed);
}

TEST_F(MarkdownRenderer, ColoursFollowLevelLanguageAndBackground)
{
    const auto rule = HtmlColor(0x123456);
    Style.Edit([&](auto& values) { values.HRColor = rule, values.BaseFont.Size = 40; });
    // A heading of level 2 has a line in the rule's colour, level 3 has none. The keyword colour
    // needs a known language.
    for (const auto& [markdown, color, shown] : {std::tuple{"## a", rule, true},
                                                 {"### a", rule, false},
                                                 {"```pas\nend\n```", clNavy, true},
                                                 {"```x\nend\n```", clNavy, false}}) {
        Render(markdown);
        EXPECT_EQ(Shows(color), shown) << markdown;
    }
    Style.ApplyThemeDefaults(true);
    Render("```pas\nend\n```");
    EXPECT_TRUE(Shows(LegibleOn(HtmlColor(0x6699FF), Style->CodeBgColor)));
}

TEST_F(MarkdownRenderer, AQuotesBarAndEveryKindOfCodeTokenStandOutOnTheirGroundInEitherTheme)
{
    Testing::InEachTheme([&](TTheme ATheme) {
        Style.ApplyThemeDefaults(ATheme == thDark);
        Render("> quoted", 300, 0, 60, 96, clWindow);
        const auto text = Block(0);
        // Looks at the strip left of the quoted text, where the bar is.
        EXPECT_GE(StrongestContrast({0, text.Top, text.Left, text.Bottom}, clWindow), MarkContrast) << ATheme;
        // A token's colour leaves the room that anti-aliasing takes on screen, as every text colour does.
        for (const auto* line : {"// comment", "'string'", "42", "{$R x}", "begin"}) {
            Render(std::string("```pascal\n") + line + "\n```", 300, 0, 60, 96, clWindow);
            // Shrunk by 4 pixels so that the edge of the code box and the ground around it do not
            // count as contrast.
            EXPECT_GE(StrongestContrast(Block(0).Inflated(-4, -4), Style->CodeBgColor), TextColorContrast)
                << line << " " << ATheme;
        }
    });
}

TEST_F(MarkdownRenderer, SelectionCoversTheWholeDocumentWhateverIsInSight)
{
    // Just 10 pixels from offset 45 are painted, yet the whole text can be selected.
    Render("# Größe\n\nzwei\n\ndrei ä", 300, 45, 10);
    EXPECT_EQ(Layout.PlainText, "Größe\r\nzwei\r\ndrei ä\r\n");
    // The ends may come in either order, and one beyond the last character is cut back. Line ends
    // have no index, so 5 is the z. A point right of a line finds its last character, and one
    // below the text finds a character of the last line.
    EXPECT_EQ(Layout.GetSelectedText(6, 2), "öße\r\nzw");
    EXPECT_EQ(Layout.GetSelectedText(13, 99), " ä");

    EXPECT_EQ(Layout.FindCharAtPos(Cell(6).Left, Cell(6).Top), 6);
    EXPECT_EQ(Layout.FindCharAtPos(299, Cell(6).Top), 8);
    EXPECT_EQ(Layout.FindCharAtPos(0, 9999), 9);
    Layout.Clear();
    EXPECT_EQ(Layout.FindCharAtPos(0, 0), -1);
}

TEST_F(MarkdownRenderer, PaintingASelectionTwiceRemovesIt)
{
    Render("a b\n\nc d");
    const auto before = Picture.ToPng();
    // Cells 1 and 4 are the blanks, so their pixels show the inverted ground without any ink.
    // Inverting the same range again, with its ends swapped, must restore the picture byte for
    // byte.
    Layout.PaintSelection(Picture.Canvas(), 4, 1, 0);
    for (const int cell : {1, 4})
        EXPECT_EQ(Picture.Pixel(Cell(cell).Left + 1, Cell(cell).Top), clBlack);
    EXPECT_EQ(Picture.Pixel(Cell(5).Left + 1, Cell(5).Top), clWhite);
    Layout.PaintSelection(Picture.Canvas(), 1, 4, 0);
    EXPECT_EQ(Picture.ToPng(), before);
}

TEST_F(MarkdownRenderer, DrawsEveryElementInBothThemesAndAtAnyWidth)
{
    // Narrower than the two margins together, with 200 nested quotes on top: the test is that
    // layout and painting come to an end.
    for (const int width : {0, 20})
        Render(Showcase + std::string(200, '>'), width, 0, 1);

    TForm form;
    auto& box = form.Make<TPaintBox>();
    box.SetColor(clWindow);
    box.OnPaint = [&](TCanvas& canvas) { Renderer.Paint(canvas, Layout, *Document, 0, box.ClientRect(), 460); };
    form.SetLayout(Column({box}).Margin(0));
    const std::string showcase(Testing::InRunLanguage(Showcase, GermanShowcase));
    // Comes before the form is sized and shown, since the size needs TotalHeight and OnPaint uses
    // Layout and Document.
    Render(showcase, 460);
    form.SetClientSize(460, Layout.TotalHeight);
    Testing::ShowAndWait(form);
    for (const bool dark : {false, true}) {
        SetTheme(dark ? thDark : thLight);
        // Layout is not made anew, so both pictures use the positions measured before the theme
        // changed.
        Style.ApplyThemeDefaults(dark);
        Testing::SaveScreenshot(form, dark ? "markdown-dark" : "markdown-light");
        for (const auto color : {Style->BlockquoteTextColor, Style->Headings[5].FontColor, Style->LinkColor})
            EXPECT_GE(ContrastRatio(color, clWindow), ReadableContrast) << std::hex << color << (dark ? " dark" : "");
    }
}

} // namespace
} // namespace Kelm
