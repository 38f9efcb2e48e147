/*
 * Drives controls, menus, actions and text drawing with simulated input, and checks what they
 * hold, report and paint. The fixture's tests build controls on its Form, let callbacks write to
 * Log and compare that log in order, so a missing, doubled or swapped event shows. Layout and
 * painting happen as events are handled, which is why Pump or PumpUntil stands between a change
 * and a result that depends on it. Drawing is judged by comparing screenshots: two pictures that
 * differ in one thing show where that thing is, and its pixels are then measured for contrast in
 * both themes.
 */
#include "platform/os/Directory.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ComboBoxEx.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Hints.h"
#include "platform/ui/Images.h"
#include "platform/ui/KanbanBoard.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/Timer.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/FormStreaming.h"
#include "platform/ui/core/WindowRegistry.h"
#include "platform/ui/testing/ShownMenu.h"
#include "platform/ui/tests/HostForm.h"
#include "tests/support/TestSupport.h"

#include <sys/stat.h>

namespace Kelm::Testing {
namespace {

using Controls = THostedTest;
using Commands = THostedTest;

// Runs over the class registry, so a newly registered class is covered without a change here. For
// each class it checks the declared defaults first, then that writing back a property's own value
// changes nothing.
TEST_F(Controls, EveryRegisteredClassStartsFromItsDefaultsForAFormAndTakesItsOwnValuesBack)
{
    for (const auto* info : RegisteredClasses()) {
        // Made as a stored form or the designer makes it: one built in code may start otherwise, as a form centred
        // over its owner or a tool bar that a layout places.
        auto& component = *info->Create(&Form);
        StartFromDefaults(component);
        EXPECT_EQ(component.ClassName(), info->Name);
        // A stored property that declares a default must start at it. Properties without a
        // default, and those that are not stored, may start at any value.
        for (const auto& property : info->Properties)
            EXPECT_TRUE(property.Default == TValue() || property.Default == property.Get(component) || !property.Stored)
                << info->Name << "." << property.Name;
        // Each in turn, as a stored form sets them: a colour also makes ParentColor false.
        for (const auto& property : info->Properties) {
            // Names the class and property in a failure, since the check itself shows neither.
            SCOPED_TRACE(info->Name + "." + property.Name);
            // Read just before it is set, not collected beforehand, because an earlier setter may
            // have changed this property too. A property without a setter is simply read twice.
            const auto value = property.Get(component);
            if (property.Set)
                property.Set(component, value);
            EXPECT_TRUE(property.Get(component) == value);
        }
    }
    // A dotted name reaches a field inside a property; the value is passed as a 64-bit integer and
    // arrives as the font's plain size.
    SetPropValue(Form, "Font.Size", std::int64_t{14});
    EXPECT_EQ(Form.Font().Size, 14);
}

// Red marks the 16-pixel picture and blue the 32-pixel one, so the colour found in a list tells
// which size it was given.
TEST_F(Controls, AnImageCollectionGivesAListThePictureThatFitsBest)
{
    const auto square = [](int ASize, TColor AColor) {
        TBitmap bitmap(ASize, ASize);
        bitmap.Canvas().FillRect({0, 0, ASize, ASize}, AColor);
        // The way through PNG and back gives a picture decoded from bytes, as one loaded from a
        // file would be.
        return *TBitmap::FromBytes(bitmap.ToPng());
    };
    TImageCollection collection;
    // The larger picture is given first, so the choice of the best fit cannot rest on the sizes
    // arriving in ascending order.
    EXPECT_EQ(collection.Add("state", {square(32, clBlue), square(16, clRed)}), 0);
    EXPECT_EQ(collection.Add("other", {square(16, clGreen)}), 1);
    EXPECT_EQ(collection.IndexOf("other"), 1);
    // Names are compared with their case, and an unknown one gives -1.
    EXPECT_EQ(collection.IndexOf("Other"), -1);
    EXPECT_EQ(collection.Best(0, 16).Width(), 16);
    // Between two sizes the larger is taken: 24 gets the 32-pixel picture. When none is large
    // enough the largest there is serves, as 16 does for a wish of 32 below.
    EXPECT_EQ(collection.Best(0, 24).Width(), 32);
    EXPECT_EQ(collection.Best(1, 32).Width(), 16);
    TImageList small;
    small.AddCollection(collection);
    TImageList large;
    // The size is set before the collection is added, because the list picks its pictures by that
    // size.
    large.Width = large.Height = 32;
    large.AddCollection(collection);
    ASSERT_EQ(small.Count(), 2);
    EXPECT_EQ(small.GetBitmap(0).Pixel(8, 8), clRed);
    EXPECT_EQ(large.GetBitmap(0).Pixel(16, 16), clBlue);
}

// A picture takes the place of a file, never of a pipe or device that the path names.
TEST_F(Controls, APictureIsSavedOverARegularFileOnly)
{
    const TScratchFolder folder;
    TBitmap bitmap(4, 4);
    bitmap.Canvas().FillRect({0, 0, 4, 4}, clRed);
    const auto file = folder.Write("shot.png", "old");
    bitmap.SaveToPng(file);
    EXPECT_EQ(TBitmap::FromFile(file)->Pixel(2, 2), clRed);

    // A named pipe exists as a path but is no regular file. The save has to throw and leave it as
    // it was.
    const auto pipe = folder.Path("pipe.png");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_THROW(bitmap.SaveToPng(pipe), Exception);
    struct stat facts
    {};
    // lstat looks at the path itself and would not follow a link put in its place.
    ASSERT_EQ(lstat(pipe.c_str(), &facts), 0);
    EXPECT_TRUE(S_ISFIFO(facts.st_mode)) << "the pipe was replaced by a file";
    // The pipe is not among the listed files, so any second entry would be something the refused
    // save left behind.
    EXPECT_THAT(ListFiles(folder.Path()), testing::ElementsAre(file));
}

// Tries each colour on both grounds in both themes. The system colours stand for other values
// after a change of theme, so the ratios are worked out inside the step.
TEST(Contrast, ColoursThatMeanSomethingAreMadeToReadInEitherTheme)
{
    const TColor meaningful[] = {HtmlColor(0x9C27B0), HtmlColor(0xD32F2F), HtmlColor(0x1976D2), HtmlColor(0xE91E63),
                                 HtmlColor(0xF9A825), HtmlColor(0x888888), clGrayText};
    InEachTheme([&](TTheme ATheme) {
        for (const auto background : {clWindow, clBtnFace})
            for (const auto color : meaningful)
                EXPECT_GE(ContrastRatio(LegibleOn(color, background), background), ReadableContrast)
                    << ATheme << " " << std::hex << color << " on " << background;
        // Grey text is often small, as a version or a copyright line, whose thin strokes draw paler than its colour.
        EXPECT_GE(ContrastRatio(clGrayText, clWindow), TextColorContrast) << ATheme;
        // The bar is lower on the button face than on the window, but still one above what counts
        // as readable.
        EXPECT_GE(ContrastRatio(clGrayText, clBtnFace), ReadableContrast + 1) << ATheme;
    });
    // The largest ratio there is: white has luminance 1 and black 0, and (1 + 0.05) / (0 + 0.05) =
    // 21.
    EXPECT_NEAR(ContrastRatio(clBlack, clWhite), 21, 0.01);
    EXPECT_EQ(LegibleOn(HtmlColor(0x1B5E20), clWhite), HtmlColor(0x1B5E20)) << "a colour that reads stays";
    // The text colour follows the ground's brightness: black on the light yellow, white on the
    // darker blue.
    EXPECT_EQ(TextColorOn(HtmlColor(0xF9A825)), clBlack);
    EXPECT_EQ(TextColorOn(HtmlColor(0x1976D2)), clWhite);
}

TEST(Contrast, StockIconsInTheirOwnColoursStandOutOnWindowsAndToolBarsInEitherTheme)
{
    InEachTheme([](TTheme ATheme) {
        // Counts through the enumeration, so it relies on siAdd being the first icon, siHome the
        // last, and no gaps between them. An icon added after siHome would not be tested.
        for (int icon = siAdd; icon <= siHome; ++icon)
            for (const auto ground : {clWindow, clBtnFace})
                EXPECT_GE(PixelsStandingOut(StockIconBitmap(static_cast<TStockIcon>(icon), 16), ColorToRGB(ground),
                                            MarkContrast),
                          10)
                    << "icon " << icon << ", theme " << ATheme << ", ground " << std::hex << ground;
    });
}

/// The pixels of the picture that stand out at MarkContrast from the same place of AGround, a picture of the same
/// control drawn without what is measured.
int PixelsStandingOutOf(const TBitmap& APicture, const TBitmap& AGround)
{
    // Each comparison adds 0 or 1. The loops take their bounds from APicture, so AGround must be
    // at least as large, which two screenshots of an unchanged control are.
    int count = 0;
    for (int y = 0; y < APicture.Height(); ++y)
        for (int x = 0; x < APicture.Width(); ++x)
            count += ContrastRatio(APicture.Pixel(x, y), AGround.Pixel(x, y)) >= MarkContrast;
    return count;
}

// The style lightens a hovered button's face, and gives one that stays down the window's ground in a frame; the icons
// were once moved for the bar's ground alone.
TEST_F(Controls, StockIconsStandOutFromAHoveredOrPressedButtonInEitherTheme)
{
    auto& bar = Form.Make<TToolBar>();
    auto& push = Form.Make<TButton>("btnPush", "Push");
    Form.SetClientSize(400, 300);
    Form.SetLayout(Column({bar, push}));
    ShowAndWait(Form);
    TImageList images;
    bar.SetImages(&images);
    // The tool button has no caption, so that its picture is what it has to show.
    auto& tool = bar.AddButton("btnTool", "", {});
    // Takes the button with the icon and again with a transparent picture of the same size, so
    // that nothing moves between the two and the difference is the icon alone.
    const auto standingOut = [&](TControl& AButton, TStockIcon AIcon) {
        images.Clear();
        images.Add(AIcon);
        images.Add(TBitmap(images.Width, images.Height));
        const auto shot = [&](bool AWithIcon) {
            // Both buttons are switched whichever one is measured, which lets one helper serve the
            // tool button and the push button.
            tool.SetImageIndex(AWithIcon ? 0 : 1);
            if (AWithIcon)
                push.SetIcon(AIcon);
            else
                push.SetGlyph(TBitmap(16, 16));
            // The new picture has to be painted before the screenshot is taken.
            Pump();
            return AButton.Screenshot();
        };
        const auto drawn = shot(true);
        return PixelsStandingOutOf(drawn, shot(false));
    };
    // Goes to the form's corner first, so that the button is truly entered even if the pointer
    // already rests on it.
    const auto hovered = [&](TControl& AButton) {
        HoverOver(Form, {Form.Width() - 2, Form.Height() - 2});
        HoverOver(AButton, {AButton.Width() / 2, AButton.Height() / 2});
    };
    InEachTheme([&](TTheme ATheme) {
        for (int icon = siAdd; icon <= siHome; ++icon) {
            const auto stock = static_cast<TStockIcon>(icon);
            hovered(tool);
            EXPECT_GE(standingOut(tool, stock), 10) << "hovered tool button, icon " << icon << ", theme " << ATheme;
            // The pointer has not left the button, so this measures the pressed look with the
            // mouse still over it.
            tool.SetDown(true);
            EXPECT_GE(standingOut(tool, stock), 10) << "pressed tool button, icon " << icon << ", theme " << ATheme;
            tool.SetDown(false);
            hovered(push);
            EXPECT_GE(standingOut(push, stock), 10) << "hovered push button, icon " << icon << ", theme " << ATheme;
        }
    });
    // The last measurement left the transparent picture selected; index 0 brings the icon back for
    // the screenshot.
    tool.SetImageIndex(0);
    tool.SetDown(true);
    SaveScreenshot(Form, "tool-button-down");
}

// The cross is what hovering its button changes, and its ground is the tab's beside it on the same line. It stands
// out as a row's picture must: an eighth of its pixels at MarkContrast.
TEST_F(Controls, TheCrossThatClosesATabStandsOutFromItsTabHoveredOrNotInEitherTheme)
{
    auto& pages = Shown<TPageControl>();
    for (const auto* name : {"Unit1", "Unit2"})
        pages.AddPage(name, std::string(name) + ".pas");
    pages.SetClosableTabs(true);
    Pump();
    InEachTheme([&](TTheme ATheme) {
        for (const int tab : {0, 1}) {
            const auto rect = pages.TabRect(tab);
            const auto shotAt = [&](int AX) {
                HoverOver(pages, {AX, rect.CenterPoint().Y});
                Pump();
                return pages.Screenshot();
            };
            // Two pixels inside the tab's left edge the pointer is on the tab but off its cross.
            // Both pictures thus have the tab itself under the mouse and differ only by the cross.
            const auto away = shotAt(rect.Left + 2);
            std::optional<TBitmap> hovered;
            // Finds the cross without knowing where the style puts it: steps left from the tab's
            // right edge, at most to its middle, until the picture changes.
            for (int x = rect.Right - 2; x > rect.CenterPoint().X && !hovered; --x)
                if (auto shot = shotAt(x); shot.ToPng() != away.ToPng())
                    hovered = std::move(shot);
            ASSERT_TRUE(hovered) << "tab " << tab << ": hovering its cross changes nothing";
            for (const bool isHovered : {false, true}) {
                const auto& shot = isHovered ? *hovered : away;
                int cross = 0;
                int standing = 0;
                for (int y = 0; y < away.Height(); ++y)
                    for (int x = 0, left = -1; x < away.Width(); ++x)
                        if (away.Pixel(x, y) != hovered->Pixel(x, y)) {
                            // Remembers the first changed pixel of the line. The ground is read
                            // two pixels to its left, which is still the tab beside the cross.
                            left = left < 0 ? x : left;
                            ++cross;
                            standing += ContrastRatio(shot.Pixel(x, y), away.Pixel(left - 2, y)) >= MarkContrast;
                        }
                // Multiplied instead of divided, so that no rounding helps: with 41 changed pixels
                // 5 are too few, as 40 is less than 41, and 6 are enough.
                EXPECT_GE(standing * 8, cross)
                    << "tab " << tab << (isHovered ? " hovered" : "") << ", theme " << ATheme;
                EXPECT_GE(standing, 3) << "tab " << tab << (isHovered ? " hovered" : "") << ", theme " << ATheme;
            }
        }
    });
}

/// The icon on a highlighted entry is what differs from the same entry drawn with a transparent picture: an eighth of
/// it, and at least three pixels, stand out from the ground at MarkContrast.
void ExpectIconStandsOut(const TShownMenu& ADrawn, const TBitmap& AGround)
{
    // A failed assertion leaves this helper only; the caller goes on with its next entry, under
    // the trace that names it.
    ASSERT_FALSE(ADrawn.Picture.Empty());
    ASSERT_FALSE(AGround.Empty());
    int icon = 0;
    int standing = 0;
    // Only the entry's own rectangle is compared, so what differs elsewhere in the menu does not
    // count.
    for (int y = ADrawn.Entry.Top; y < ADrawn.Entry.Bottom; ++y)
        for (int x = ADrawn.Entry.Left; x < ADrawn.Entry.Right; ++x)
            if (ADrawn.Picture.Pixel(x, y) != AGround.Pixel(x, y)) {
                ++icon;
                standing += ContrastRatio(ADrawn.Picture.Pixel(x, y), AGround.Pixel(x, y)) >= MarkContrast;
            }
    EXPECT_GE(standing * 8, icon);
    // Catches an icon that was not drawn at all: with no differing pixel the check above reads 0
    // >= 0 and passes.
    EXPECT_GE(standing, 3);
}

// The icons are measured as what a menu of the same entries shows more than with transparent pictures.
TEST_F(Controls, TheIconOfAHighlightedMenuEntryStandsOutFromTheSelectionInEitherTheme)
{
    auto& box = Shown<TPaintBox>();
    TImageList icons;
    TImageList blanks;
    auto& menu = Form.Make<TPopupMenu>();
    for (const auto icon : {siAdd, siRemove, siOpen, siSave, siRun, siPause, siStop, siCheck}) {
        // Icons and blanks are filled in step, so the image index stored in an entry fits both
        // lists and swapping the list is enough to take the icons away.
        menu.Items().Add({}, "Entry", {}).SetImageIndex(icons.Add(icon));
        blanks.Add(TBitmap(blanks.Width, blanks.Height));
    }
    // Opens the menu with the given pictures, takes it with one entry highlighted, and waits until
    // it has closed, so that each call starts with no menu open.
    const auto shownWith = [&](TImageList& AImages, int AEntry) {
        menu.SetImages(&AImages);
        menu.Popup(box.ClientToScreen({10, 10}));
        EXPECT_TRUE(PumpUntil([&] { return menu.IsOpen(); }));
        auto shown = ShownMenuHighlighting(AEntry);
        menu.CloseMenu();
        EXPECT_TRUE(PumpUntil([&] { return !menu.IsOpen(); }));
        return shown;
    };
    InEachTheme([&](TTheme ATheme) {
        for (int entry = 0; entry < menu.Items().Count(); ++entry) {
            SCOPED_TRACE(testing::Message() << "entry " << entry << ", theme " << ATheme);
            // C++ does not fix which of the two arguments is made first. Either order works,
            // because each call opens and closes a menu of its own.
            ExpectIconStandsOut(shownWith(icons, entry), shownWith(blanks, entry).Picture);
        }
    });
}

// Measures as the menu test does: the same drop-down entry with its icon and with a transparent
// picture at the same index.
TEST_F(Controls, TheIconOfAHighlightedDropDownEntryStandsOutFromTheSelectionInEitherTheme)
{
    TImageList icons;
    TImageList blanks;
    auto& box = Shown<TComboBoxEx>();
    for (const auto icon : {siAdd, siRemove, siOpen, siSave, siRun, siPause, siStop, siCheck}) {
        auto& entry = box.ItemsEx().Add();
        entry.SetCaption("Entry");
        entry.SetImageIndex(icons.Add(icon));
        blanks.Add(TBitmap(blanks.Width, blanks.Height));
    }
    const auto shownWith = [&](TImageList& AImages, int AEntry) {
        box.SetImages(&AImages);
        return ShownDropDownHighlighting(box, AEntry);
    };
    InEachTheme([&](TTheme ATheme) {
        for (int entry = 0; entry < box.ItemsEx().Count(); ++entry) {
            SCOPED_TRACE(testing::Message() << "entry " << entry << ", theme " << ATheme);
            ExpectIconStandsOut(shownWith(icons, entry), shownWith(blanks, entry).Picture);
        }
    });
}

TEST_F(Controls, TheSelectionOfAListWithoutTheFocusKeepsItsTextLegibleInEitherTheme)
{
    // A second control holds the focus, since a list may paint its selection differently while it
    // has the focus itself.
    auto [list, elsewhere] = ShownUnfocused<TListBox>();
    list.Items().Add("Selected");
    list.SetItemIndex(0);
    InEachTheme([&](TTheme ATheme) {
        Pump();
        const auto row = list.ItemRect(0);
        // Taken near the row's right end, where the short text does not reach, so this is the
        // colour of the ground and not of a letter.
        const auto ground = list.Screenshot().Pixel(row.Right - 4, row.CenterPoint().Y);
        EXPECT_NE(ground, ColorToRGB(clWindow)) << "the row shows its selection";
        // Compares with the ground as painted, not with the theme's highlight colour, from which
        // the unfocused look may depart.
        EXPECT_GE(ContrastRatio(clHighlightText, ground), ReadableContrast) << "theme " << ATheme;
    });
}

TEST_F(Controls, ACardLineThatIsTooLongWrapsBetweenItsPieces)
{
    auto& board = Shown<TKanbanBoard>();
    const auto card = [](std::string AKey, std::vector<TCardText> ALine) {
        return TBoardCard{.Key = std::move(AKey), .Title = "Title", .Lines = {std::move(ALine)}};
    };
    const std::vector<TCardText> criteria{{"Kriterien: ", true}, {"1/3"}};
    // The long line starts with the same pieces as the short one, so any added height comes from
    // the piece appended here.
    auto failed = criteria;
    failed.push_back({" 1 verfehlt, 1 offen, 1 nicht zutreffend", false, clRed});
    // Three columns leave a card no more than the narrowest width.
    board.SetColumns(
        {{.Name = "testing", .Cards = {card("short", criteria), card("long", failed)}}, {.Name = "a"}, {.Name = "b"}});
    const int shortHeight = board.CardRect("short").Height();
    // The difference must exceed the font's size, which takes a further line of text and not just
    // a few pixels of spacing.
    EXPECT_GT(board.CardRect("long").Height(), shortHeight + board.Font().Size);
    SaveScreenshot(board, "kanban-wrapped-line");
}

TEST_F(Controls, ACardLineIsMeasuredAnewWhenItsColumnChangesWidth)
{
    auto& board = Shown<TKanbanBoard>();
    const TBoardCard card{
        .Key = "card", .Title = "Title", .Lines = {{{"Kriterien: ", true}, {"1/3"}, {" 1 verfehlt", false, clRed}}}};
    // Puts the same card into the first of AColumns columns, at least one, and returns its height.
    // More columns leave each of them narrower.
    const auto heightIn = [&](size_t AColumns) {
        std::vector<TBoardColumn> columns(AColumns);
        columns[0].Cards = {card};
        board.SetColumns(std::move(columns));
        return board.CardRect("card").Height();
    };
    const int wide = heightIn(1);
    EXPECT_GT(heightIn(3), wide) << "the line wraps in a narrow column";
    // Going back to one column shows that a height measured for the narrow column is not kept for
    // the wide one.
    EXPECT_EQ(heightIn(1), wide);
}

// A title is drawn bold; measured in the weight of the card line before it, a title one word too long was cut.
TEST_F(Controls, ACardMakesRoomForItsBoldTitleWhereverItStands)
{
    auto& board = Shown<TKanbanBoard>();
    const TBoardCard before{.Key = "before", .Title = "x", .Lines = {{{"Status: ", true}, {"open"}}}};
    // The title grows by one word a round, so that some rounds end close to a line's end, where a
    // wrong weight would change the number of lines.
    std::string title = "[A0001]";
    for (const auto* word : {"Round", "the", "tax", "once", "for", "each", "rate", "and", "then", "print", "it"}) {
        title = title + " " + word;
        // A trailing blank takes no room at a line's end; it keeps the second title out of the first one's cache.
        // Three columns leave a card no more than the narrowest width.
        board.SetColumns({{.Name = "a", .Cards = {{.Key = "first", .Title = title}}},
                          {.Name = "b", .Cards = {before, {.Key = "second", .Title = title + " "}}},
                          {.Name = "c"}});
        // The first card has no line before it and the second follows a card that has one; the
        // same title must come out equally high in both places.
        EXPECT_EQ(board.CardRect("second").Height(), board.CardRect("first").Height()) << title;
    }
}

TEST_F(Controls, TheKeyboardOpensTheBoardsContextMenuAtTheSelectedCard)
{
    auto& board = Shown<TKanbanBoard>();
    board.SetColumns({{.Name = "open", .Cards = {{.Key = "first", .Title = "First"}}},
                      {.Name = "done", .Cards = {{.Key = "second", .Title = "Second"}}}});
    board.SetFocus();
    // Selects the card in the second column, so a menu placed at the first card or in a corner of
    // the board would miss the rectangle checked below.
    board.Select("second");
    const auto point = KeyboardMenuPointOf(board);
    ASSERT_TRUE(point);
    EXPECT_TRUE(board.CardRect("second").Contains(*point)) << point->X << "," << point->Y;
}

TEST_F(Controls, TheFocusedBoardOutlinesTheCardTheArrowsBeginAtWhileNoneIsSelected)
{
    auto [board, elsewhere] = ShownUnfocused<TKanbanBoard>();
    board.SetColumns(
        {{.Name = "new"},
         {.Name = "open", .Cards = {{.Key = "first", .Title = "First"}, {.Key = "second", .Title = "Second"}}}});
    Pump();
    // Crops the screenshot to one card, so that a change elsewhere on the board does not count.
    const auto image = [&](const char* AKey) { return board.Screenshot().Cropped(board.CardRect(AKey)).ToPng(); };
    const auto first = image("first");
    const auto second = image("second");

    board.SetFocus();
    Pump();
    EXPECT_NE(image("first"), first) << "no sign of the focus";
    EXPECT_EQ(image("second"), second);
    SaveScreenshot(board, "kanban-focus-cue");
    // The first press selects the outlined card itself. Were the outline taken for a selection,
    // the arrow would move on to the second one.
    SendKey(board, vkDown);
    EXPECT_EQ(board.SelectedKey(), "first") << "the arrows begin at the outlined card";
    // The selection is taken away before the focus, as a selected card would look different from
    // the first picture for a reason of its own.
    board.Select("");
    elsewhere.SetFocus();
    Pump();
    EXPECT_EQ(image("first"), first) << "the cue goes with the focus";
}

// Only the start of a long title is laid out; the card must look as if all of it had been.
TEST_F(Controls, ACardWithAVeryLongTitleShowsItsStartAndAnEllipsis)
{
    auto& board = Shown<TKanbanBoard>();
    const auto title = [](int ALetters) {
        std::string text = "[A0001]";
        // Builds words of six letters with a blank after each. The letter lies outside ASCII and
        // takes more than one byte in UTF-8, so a cut that counted bytes could split it.
        for (int i = 0; i < ALetters; ++i)
            text += i % 7 == 6 ? " " : "\u00dc";
        return text;
    };
    const auto cardImage = [&](std::string ATitle) {
        board.SetColumns({{.Name = "open", .Cards = {{.Key = "card", .Title = std::move(ATitle)}}}});
        return board.Screenshot().Cropped(board.CardRect("card"));
    };
    const auto tooLong = cardImage(title(300)).ToPng();
    // Shows that the picture depends on the title at all; without this the next comparison could
    // pass for a card that draws no text.
    EXPECT_NE(cardImage(title(20)).ToPng(), tooLong);
    EXPECT_EQ(cardImage(title(100'000)).ToPng(), tooLong);
    SaveScreenshot(board, "kanban-long-title");
}

TEST_F(Controls, AnEditReportsChangesFromCodeAndLimitsOnlyTyping)
{
    auto& edit = Shown<TEdit>();
    edit.OnChange = [&] { Log.push_back(edit.Text()); };
    edit.MaxLength = 2;
    edit.NumbersOnly = true;
    // With digits only and room for two characters, "1" is taken, "x" refused, "2" taken and "3"
    // refused, which gives two reports.
    SendText(edit, "1x23");
    edit.SetText("12");
    // Text set from code passes both limits and is reported. Setting the "12" that is already
    // there reported nothing.
    edit.SetText("long");
    EXPECT_THAT(Log, ElementsAre("1", "12", "long"));
}

TEST_F(Controls, ALinkLabelHandsAClickedLinkToItsOwner)
{
    auto& link = Shown<TLinkLabel>();
    // The angle brackets and ampersands are given as plain characters. They must appear in the
    // caption as written and not be read as markup, and the address must arrive unchanged too.
    link.SetLink("Product <information>: ", "example & more", "https://example.com/?a=1&b=2");
    EXPECT_EQ(link.Caption(), "Product <information>: example & more");
    SaveScreenshot(link, "link-label");
    link.OnLinkClick = [&](const std::string& AUrl) { Log.push_back(AUrl); };
    // The click goes to the middle of the control, while ClickLink below follows the link
    // directly. The check asks that the address was reported, not how often.
    ClickOn(link);
    Pump();
    link.ClickLink();
    EXPECT_THAT(Log, ::testing::Contains("https://example.com/?a=1&b=2"));
}

TEST_F(Controls, ALabelPlacedByHandTakesTheSizeOfItsTextInItsNewFont)
{
    auto& label = Form.Make<TLabel>("lblTitle", "Title:");
    label.SetParent(&Form);
    ShowAndWait(Form);
    // Taken once the form is shown, so that the later sizes are compared with a label already laid
    // out.
    const auto before = label.BoundsRect();
    label.SetFontSize(18);
    EXPECT_GT(label.Width(), before.Width());
    EXPECT_GT(label.Height(), before.Height());
    label.SetFontSize(9);
    // Going back to 9 must restore the very same rectangle, which relies on 9 being the size that
    // the label started with.
    EXPECT_EQ(label.BoundsRect(), before);
}

TEST_F(Controls, AMemoKeepsEmptyLinesAndSpecialBlanks)
{
    auto& memo = Shown<TMemo>();
    memo.OnChange = Logs("change");
    for (const auto* line : {"", "a\u00A0b", "", "c"})
        memo.Lines().Add(line);
    // Delete takes out the second empty line, Put replaces the first one, and Insert places "in"
    // before "c": top, a b, in, c.
    memo.Lines().Delete(2);
    memo.Lines().Put(0, "top");
    memo.Lines().Insert(2, "in");
    EXPECT_EQ(memo.Text(), "top\r\na\u00A0b\r\nin\r\nc\r\n");
    // One report for each step: four added lines, one deleted, one replaced and one inserted.
    EXPECT_EQ(Log.size(), 7U);
    memo.SetText("x\ny");
    // The text ends without a line break, yet the added line must stand on its own instead of
    // continuing "y". Bare line feeds separate lines as well.
    memo.Lines().Add("z");
    EXPECT_THAT(memo.Lines().ToVector(), ElementsAre("x", "y", "z"));
}

TEST_F(Controls, AMemoShowsOutsideOnlyItsStartAndCutsNoCharacterInHalf)
{
    auto& memo = Shown<TMemo>();
    // One byte short of 8192. The character that follows takes four bytes in UTF-8, so it would
    // straddle that length and has to be left out whole.
    const std::string start(8191, 'a');
    memo.SetText(start + "\U0001F600 and more");
    Pump();
    EXPECT_EQ(WindowRegistry::Find(memo.Handle())->Title, start);
}

TEST_F(Controls, ChoicesFireFromCodeAndFromClicks)
{
    auto& check = Form.Make<TCheckBox>({}, "Check");
    auto& group = Form.Make<TRadioGroup>();
    Form.SetLayout(Column({check, group}));
    ShowAndWait(Form);
    group.Items().SetText("One\nTwo\nThree");
    check.OnClick = [&] { Log.emplace_back(check.Checked() ? "on" : "off"); };
    group.OnClick = [&] { Log.push_back(group.Items()[group.ItemIndex()]); };
    Pump();
    // The second call changes nothing and so reports nothing; the click that follows logs "off".
    check.SetChecked(true);
    check.SetChecked(true);
    ClickOn(check);
    group.SetItemIndex(2);
    // The group makes its own radio buttons from its items. The cast to a reference throws if the
    // first child is something else.
    auto& first = dynamic_cast<TRadioButton&>(*group.Controls()[0]);
    ClickOn(first);
    // Clicking the button that is already checked logs nothing. The arrow key then checks the next
    // one, which logs "Two" and clears the first.
    ClickOn(first);
    SendKey(first, vkDown);
    EXPECT_THAT(Log, ElementsAre("on", "off", "Three", "One", "Two"));
    EXPECT_FALSE(first.Checked());
}

TEST_F(Controls, TheTabKeyStopsAtTheCheckedRadioButtonOfAGroup)
{
    auto& first = Form.Make<TRadioButton>({}, "First");
    auto& second = Form.Make<TRadioButton>({}, "Second");
    Form.SetLayout(Column({first, second}));
    // While no button is checked, the first one is no tab stop either; checking a button gives it
    // the stop and takes it from the other.
    EXPECT_FALSE(first.TabStop());
    second.SetChecked(true);
    EXPECT_TRUE(second.TabStop());
    first.SetChecked(true);
    EXPECT_TRUE(first.TabStop());
    EXPECT_FALSE(second.TabStop());
}

TEST_F(Controls, ADropDownMayHaveNothingSelectedAndTellsOnlyOfTheUser)
{
    auto& combo = Shown<TComboBox>();
    combo.OnChange = [&] { Log.push_back(combo.Text()); };
    combo.SetText("typed");
    // Filling the list leaves the typed text alone, although it is none of the entries.
    combo.Items().SetText("a\nb\nc");
    EXPECT_EQ(combo.Text(), "typed");
    // In this style the box can show entries only. The typed text matches none, so nothing is
    // selected.
    combo.SetStyle(csDropDownList);
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.SetItemIndex(1);
    // The selection stays with its entry and not with its number: "b" moves from index 1 to 0 and
    // is still selected.
    combo.Items().Delete(0);
    EXPECT_EQ(combo.Text(), "b");
    SendKey(combo, vkDown);
    // The arrow key had moved to "c", now at index 1. Deleting the selected entry leaves nothing
    // selected and is not reported.
    combo.Items().Delete(1);
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_THAT(Log, ElementsAre("c"));
}

TEST_F(Controls, WhatIsAlignedInAGroupBoxStaysInsideItsFrameAndBelowItsCaption)
{
    auto& box = Form.Make<TGroupBox>({}, "Fields");
    box.SetBounds(8, 8, 185, 105);
    auto& memo = Form.Make<TMemo>();
    memo.SetParent(&box);
    memo.SetAlign(alClient);
    Pump();
    // The frame takes 2 pixels at each side: 185 - 4 = 181 in width, and the lower edge ends at
    // 105 - 2 = 103.
    EXPECT_EQ(memo.Left(), 2);
    EXPECT_EQ(memo.Width(), 181);
    EXPECT_EQ(memo.Top() + memo.Height(), 103);
    // The top depends on the height of the font, so it is held to a range and not to one value.
    EXPECT_GE(memo.Top(), 12) << "the caption row keeps the height of its text";
    EXPECT_LE(memo.Top(), 24);
}

TEST_F(Controls, APageControlAsksBeforeTheUserLeavesAPage)
{
    auto& pages = Shown<TPageControl>();
    auto& first = pages.AddPage("tsFirst", "First");
    auto& second = pages.AddPage("tsSecond", "Second");
    bool mayLeave = false;
    pages.OnChanging = [&](bool& allow) { allow = mayLeave; };
    pages.OnChange = Logs("change");
    second.OnShow = Logs("second");
    Pump();
    // Refused by OnChanging: the first page stays, and neither OnShow nor OnChange is called.
    SendMouseClick(pages, pages.TabRect(1).CenterPoint());
    EXPECT_TRUE(first.Showing() && !second.Showing());
    mayLeave = true;
    SendMouseClick(pages, pages.TabRect(1).CenterPoint());
    EXPECT_TRUE(!first.Showing() && second.Showing());
    // Deleting the active page from code brings up the remaining one. OnChange stays silent, as
    // the log below holds only the entries of the user's click.
    delete &second;
    EXPECT_EQ(pages.ActivePage(), &first);
    EXPECT_TRUE(first.Showing());
    EXPECT_THAT(Log, ElementsAre("second", "change"));
}

TEST_F(Controls, TabsThatDoNotFitCutTheOtherCaptionsToAReadableStartAndScrollBeyondThat)
{
    auto& pages = Shown<TPageControl>();
    const std::vector<std::string> captions{"General",    "Supplier",  "Manufacturer", "External References",
                                            "Components", "Validation"};
    for (const auto& caption : captions)
        pages.AddPage("ts" + std::to_string(pages.PageCount()), caption);
    TCanvas measure;
    // Text is measured in the font of the tabs; in another font the widths would not be
    // comparable.
    measure.Font = pages.Font();
    Form.SetClientSize(900, 300);
    Pump();
    for (int page = 0; page < pages.PageCount(); ++page)
        EXPECT_GT(pages.TabRect(page).Width(), measure.TextWidth(captions[page])) << "with room, all show whole";
    // The width of the whole strip while there is room for it. The narrower sizes below are
    // derived from it, so they suit whatever font the test runs with.
    const int whole = pages.TabRect(5).Right - pages.TabRect(0).Left;

    // Only "External References" is cut, to its first word.
    const auto readable = [&](int APage) { return measure.TextWidth(APage == 3 ? "External…" : captions[APage]); };
    // Turns to a page and checks that its tab shows the full caption and lies within the control,
    // while the others keep at least their readable start.
    const auto expectReadable = [&](int ASelected) {
        pages.SetActivePage(&pages.Page(ASelected));
        Pump();
        EXPECT_GT(pages.TabRect(ASelected).Width(), measure.TextWidth(captions[ASelected])) << captions[ASelected];
        for (int page = 0; page < pages.PageCount(); ++page)
            EXPECT_GT(pages.TabRect(page).Width(), readable(page)) << captions[page] << " beside " << ASelected;
        EXPECT_GE(pages.TabRect(ASelected).Left, 0) << captions[ASelected];
        EXPECT_LE(pages.TabRect(ASelected).Right, pages.Width()) << captions[ASelected];
    };
    // Too narrow by a few letters only, so that shortening the one long caption is enough and the
    // strip need not scroll.
    Form.SetClientSize(whole - measure.TextWidth("nces"), 300);
    for (const int selected : {5, 0}) {
        expectReadable(selected);
        EXPECT_LE(pages.TabRect(5).Right, pages.Width()) << "every tab stays in sight beside " << captions[selected];
    }
    // Rests on another tab first, so that the pointer enters the tested one anew and its tooltip
    // is due.
    HoverOver(pages, pages.TabRect(0).CenterPoint());
    HoverOver(pages, pages.TabRect(3).CenterPoint());
    EXPECT_TRUE(PumpUntil([] { return !ShownToolTip().empty(); }));
    EXPECT_EQ(ShownToolTip(), "External References") << "a caption cut short shows whole as the tab's hint";
    HideToolTip();

    // Half the width cannot hold even the shortened captions. Going from the last page to the
    // first makes the strip scroll in both directions.
    Form.SetClientSize(whole / 2, 300);
    for (const int selected : {5, 3, 0})
        expectReadable(selected);
    EXPECT_GT(pages.TabRect(5).Right, pages.Width()) << "too narrow even for the readable starts, the tabs scroll";
}

TEST_F(Controls, CtrlTabBesideTheOnlyPagesOfAFormTurnsThemAndElseGoesToTheShortcut)
{
    auto& panel = Shown<TPanel>();
    Form.Make<TActionList>().Add("NextTab", "Next tab", Logs("next tab"), TextToShortCut("Ctrl+Tab"));
    auto& edit = Form.Make<TEdit>("edtBeside");
    edit.SetParent(&panel);
    std::vector<TPageControl*> controls;
    const auto addPages = [&] {
        auto& pages = Form.Make<TPageControl>();
        pages.SetParent(&panel);
        // The number of page controls so far goes into the name, as in tsOne0 and tsOne1, so the
        // pages of the two controls do not share names.
        for (const auto* name : {"One", "Two"})
            pages.AddPage(std::string("ts") + name + std::to_string(controls.size()), name);
        controls.push_back(&pages);
    };
    addPages();
    Pump();
    edit.SetFocus();
    SendKey(edit, vkTab, {ssCtrl});
    EXPECT_EQ(controls[0]->TabIndex(), 1);
    EXPECT_TRUE(edit.Focused()) << "the focus stays beside the pages";
    // The pages took the key, so the form's shortcut did not fire. TakeLog is used so that the
    // next check starts with an empty log.
    EXPECT_THAT(TakeLog(), IsEmpty());

    addPages();
    Pump();
    SendKey(edit, vkTab, {ssCtrl});
    EXPECT_EQ(controls[0]->TabIndex(), 1) << "with two, neither is meant";
    EXPECT_THAT(TakeLog(), ElementsAre("next tab"));
}

TEST_F(Controls, SelectFirstFocusesTheFirstControlThatTabReaches)
{
    auto& panel = Shown<TPanel>();
    // The panel's first child can take no focus inside it: its own SelectFirst returns false, and
    // the search from the outer panel has to pass over it.
    auto& empty = Form.Make<TPanel>();
    empty.SetParent(&panel);
    std::vector<TEdit*> edits;
    for (const auto* name : {"edtHidden", "edtDisabled", "edtFirst", "edtSecond"}) {
        edits.push_back(&Form.Make<TEdit>(name));
        edits.back()->SetParent(&panel);
    }
    edits[0]->Hide();
    edits[1]->SetEnabled(false);
    Pump();
    EXPECT_FALSE(empty.SelectFirst());
    ASSERT_TRUE(panel.SelectFirst());
    // The focus is looked at after the waiting events, which may still bring it to the field.
    Pump();
    EXPECT_TRUE(edits[2]->Focused());
}

TEST_F(Controls, CtrlTabStepsThroughTheVisiblePagesAndTakesTheFocusAlong)
{
    auto& pages = Shown<TPageControl>();
    // The pages around the focus come before a shortcut of the form's, as an editor's pages do in the IDE's tabs.
    Form.Make<TActionList>().Add("NextTab", "Next tab", Logs("next tab"), TextToShortCut("Ctrl+Tab"));
    std::vector<TEdit*> edits;
    for (const auto* name : {"First", "Hidden", "Third"}) {
        auto& page = pages.AddPage(std::string("ts") + name, name);
        auto& edit = Form.Make<TEdit>(std::string("edt") + name);
        edit.SetParent(&page);
        edits.push_back(&edit);
    }
    // Hides the tab in the middle, so that a step forward goes from page 0 to 2 and a step back
    // from page 0 wraps to 2.
    pages.Page(1).SetTabVisible(false);
    bool mayLeave = true;
    pages.OnChanging = [&](bool& allow) { allow = mayLeave; };
    Pump();
    edits[0]->SetFocus();

    SendKey(*edits[0], vkTab, {ssCtrl});
    EXPECT_EQ(pages.TabIndex(), 2) << "the hidden page is passed over";
    EXPECT_TRUE(edits[2]->Focused());
    SendKey(*edits[2], vkTab, {ssCtrl});
    EXPECT_EQ(pages.TabIndex(), 0) << "from the last page to the first";
    SendKey(*edits[0], vkTab, {ssCtrl, ssShift});
    EXPECT_EQ(pages.TabIndex(), 2);
    mayLeave = false;
    SendKey(*edits[2], vkTab, {ssCtrl});
    EXPECT_EQ(pages.TabIndex(), 2) << "OnChanging may refuse, as for a click";
    EXPECT_TRUE(edits[2]->Focused());
    mayLeave = true;
    // Page 2 is now the one visible page left, and the key must neither leave it nor move the
    // focus.
    pages.Page(0).SetTabVisible(false);
    SendKey(*edits[2], vkTab, {ssCtrl});
    EXPECT_EQ(pages.TabIndex(), 2) << "with no other page in sight, none is turned to";
    EXPECT_TRUE(edits[2]->Focused());
    // The form's shortcut was never reached, not even when the turn was refused or there was no
    // page to turn to.
    EXPECT_THAT(Log, IsEmpty());
}

TEST_F(Controls, AGridStoresTextAsItIsTyped)
{
    auto& grid = Shown<TStringGrid>();
    grid.SetFixedRows(1);
    grid.SetRowCount(3);
    grid.SetCell(0, 0, "URL");
    grid.OnSetEditText = [&](int, int row, const std::string& text) { Log.push_back(std::to_string(row) + text); };
    grid.SetRow(2);
    // Each letter is stored at once and reported with the row and the whole text so far, without a
    // key that ends the editing.
    SendText(grid, "ab");
    EXPECT_THAT(Log, ElementsAre("2a", "2ab"));
    EXPECT_EQ(grid.Cell(0, 2), "ab");
    EXPECT_EQ(grid.Cell(0, 0), "URL");
    // The current row 2 no longer exists, so the grid moves to the last one, row 1.
    grid.SetRowCount(2);
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(Controls, AGridsFirstRowKeepsItsTextsAndTheRowCountWhenItBecomesFixedOrNot)
{
    auto& grid = Shown<TStringGrid>();
    grid.SetRowCount(3);
    for (int row = 0; row < 3; ++row)
        grid.SetCell(0, row, std::string(1, char('a' + row)));
    // Cells are numbered from the top whether or not the first row is fixed, so neither a row nor
    // a text may be lost or shifted on the way there and back.
    for (const int fixed : {1, 0}) {
        grid.SetFixedRows(fixed);
        EXPECT_EQ(grid.RowCount(), 3) << fixed;
        EXPECT_EQ(grid.Cell(0, 0) + grid.Cell(0, 1) + grid.Cell(0, 2), "abc") << fixed;
    }
}

TEST_F(Controls, AGridSharingItsWidthCutsNoHeading)
{
    auto& grid = Shown<TStringGrid>();
    grid.SetFixedRows(1);
    grid.SetColCount(4);
    grid.SetRowCount(2);
    // Only the middle one of the three columns has a long heading, so equal shares have to follow
    // the longest and not the average.
    for (int col = 1; col < 4; ++col)
        grid.SetCell(col, 0, col == 2 ? "Zurückgestellt" : "Neu");
    grid.SetColWidth(0, 60);
    // Leaves less than 60 pixels beside the first column, far too little for three shares that
    // each hold the long heading.
    Form.SetClientSize(120, 200);
    Pump();
    grid.ShareWidth(1);
    Pump();

    TCanvas measure;
    measure.Font = grid.Font();
    const auto column = grid.CellRect(2, 1);
    EXPECT_GT(column.Width(), measure.TextWidth("Zurückgestellt"));
    EXPECT_EQ(grid.CellRect(1, 1).Width(), column.Width()) << "the shares stay even";
    EXPECT_LE(grid.CellRect(3, 1).Right, grid.ClientWidth()) << "the last column is not cut either";
}

/// The colour at a point of the grid's cells, which start below its heading and inside its frame.
TColor ColourAt(TStringGrid& AGrid, TPoint APos)
{
    Pump();
    // The screenshot begins at the control's outer corner, so the point goes by way of screen
    // coordinates, which adds the frame and the heading above the cells.
    const auto at = AGrid.ClientToScreen(APos);
    const auto picture = TBitmap::FromBytes(AGrid.Screenshot().ToPng()).value();
    return picture.Pixel(at.X - AGrid.ScreenRect().Left, at.Y - AGrid.ScreenRect().Top);
}

TEST_F(Controls, AGridThatSelectsWholeRowsHighlightsTheCurrentRowAcross)
{
    auto& grid = Shown<TStringGrid>();
    grid.SetColCount(3);
    grid.SetRowCount(3);
    for (int col = 0; col < 3; ++col)
        grid.SetColWidth(col, 100);
    // One text is needed for a highlight to appear, since a grid without text shows none.
    grid.SetCell(2, 2, "x");
    const auto colourAt = [&](int ACol, int ARow) { return ColourAt(grid, grid.CellRect(ACol, ARow).CenterPoint()); };
    grid.SetRow(1);
    EXPECT_NE(colourAt(0, 1), colourAt(2, 1)) << "a single cell";
    grid.SelectWholeRows();
    EXPECT_EQ(colourAt(0, 1), colourAt(2, 1));
    EXPECT_NE(colourAt(2, 1), colourAt(2, 2));
    grid.SetRow(2);
    EXPECT_EQ(colourAt(0, 2), colourAt(2, 2));
    // Row 0 was never current, which makes its colour the measure of a plain row.
    EXPECT_EQ(colourAt(0, 1), colourAt(0, 0)) << "the old row is plain again";
}

TEST_F(Controls, AGridWithoutTextHighlightsNoCell)
{
    auto [grid, elsewhere] = ShownUnfocused<TStringGrid>();
    grid.SetFixedRows(1);
    grid.SetColCount(2);
    grid.SetRowCount(2);
    grid.SetCell(0, 0, "Name");
    grid.SetCell(1, 0, "E-Mail");
    grid.SetCol(0);
    grid.SetRow(1);
    const auto current = grid.CellRect(0, 1);
    const auto colourOfCurrent = [&] { return ColourAt(grid, current.CenterPoint()); };
    // A point below the last row, where no cell is drawn, gives the colour of the empty grid to
    // compare with.
    const auto plain = ColourAt(grid, {current.Left + 10, current.Bottom + 20});
    EXPECT_EQ(colourOfCurrent(), plain) << "a heading is no text to select";
    EXPECT_EQ(ColourAt(grid, grid.CellRect(1, 1).CenterPoint()), plain);

    // Text in another cell is enough for the current cell to be highlighted, although that one is
    // still empty.
    grid.SetCell(1, 1, "x@example.com");
    EXPECT_NE(colourOfCurrent(), plain);
    grid.SelectWholeRows();
    // The grid is empty again but for its fixed row, so the highlight has to go even when whole
    // rows are selected.
    grid.SetCell(1, 1, "");
    EXPECT_EQ(colourOfCurrent(), plain);
    grid.SetCell(0, 1, "Ann");
    EXPECT_NE(colourOfCurrent(), plain);
}

TEST_F(Controls, ACustomControlPaintsScrollsAndIsWatchedFromOutside)
{
    auto& box = Shown<TPaintBox>();
    box.SetScrollSize({0, 2000});
    box.OnPaint = [&](TCanvas& canvas) {
        // The control moves its position only; the paint handler shifts what it draws by that
        // amount itself.
        canvas.Translate(0, -box.ScrollPos().Y);
        canvas.FillPath(TGraphicsPath().AddEllipse({10, 1010, 50, 1050}), clRed);
    };
    SendMouseWheel(box, {5, 5}, -120);
    EXPECT_GT(box.ScrollPos().Y, 0);
    box.ScrollTo({0, 1000});
    const auto picture = TBitmap::FromBytes(box.Screenshot().ToPng()).value();
    // The circle lies from 1010 to 1050 in the content, so scrolled by 1000 its middle is at 30,
    // 30. The point 11, 11 is about 27 pixels from there and outside the radius of 20.
    EXPECT_EQ(picture.Pixel(30, 30), clRed);
    EXPECT_EQ(picture.Pixel(11, 11), ColorToRGB(clBtnFace));

    // The pointer leaves the box before the callback is connected, so that the log starts with a
    // true entering.
    HoverOver(Form, {2, 2});
    const auto hook = Form.MouseCrossed.Connect([&](TControl& control, bool entered) {
        if (&control == &box)
            Log.emplace_back(entered ? "enter" : "leave");
    });
    HoverOver(box, {20, 20});
    EXPECT_EQ(FindControlAt(Screen::CursorPos()), &box);
    HoverOver(Form, {2, 2});
    EXPECT_THAT(Log, ElementsAre("enter", "leave"));
}

TEST_F(Controls, WrappedTextBreaksAWordThatIsWiderThanTheLineInsideIt)
{
    const TCanvas canvas;
    // Two thirds of the long word's width make three lines: the short word alone, then the long
    // one in two parts.
    const int width = canvas.TextWidth("Auslandssendungen") * 2 / 3;
    const auto size = canvas.MeasureText("für Auslandssendungen", width);
    EXPECT_LE(size.Width, width);
    EXPECT_EQ(size.Height, 3 * canvas.TextHeight());
}

TEST_F(Controls, WrappedTextThatDoesNotFitEndsInAnEllipsis)
{
    auto& box = Shown<TPaintBox>();
    const std::string text = "Round the tax once for each rate and print it on a line of its own";
    // Paints the text in the given format and height and returns the picture as PNG bytes, which
    // are simply compared. The format and the line count are copied into the handler, as it
    // remains set after this call.
    const auto paint = [&](TTextFormat AFormat, int ALines) {
        box.OnPaint = [&, AFormat, ALines](TCanvas& canvas) {
            // The room is a third of the text's width, so the text needs at least three lines and
            // fits neither in one nor in two.
            canvas.TextRect({0, 0, canvas.TextWidth(text) / 3, ALines * canvas.TextHeight() + 2}, text, AFormat);
        };
        box.Invalidate();
        return box.Screenshot().ToPng();
    };
    const TTextFormat wrappedAndCut{.WordWrap = true, .Ellipsis = true};
    // In a single line there is nothing to wrap to, so the result must equal plain shortening.
    // With two lines it must differ both from that and from wrapping without an ellipsis.
    EXPECT_EQ(paint(wrappedAndCut, 1), paint({.Ellipsis = true}, 1));
    const auto twoLines = paint(wrappedAndCut, 2);
    EXPECT_NE(twoLines, paint({.Ellipsis = true}, 2));
    EXPECT_NE(twoLines, paint({.WordWrap = true}, 2));
}

// Only the start of a long text is laid out for a rectangle; what shows must not depend on the rest.
TEST_F(Controls, WrappedTextLooksTheSameHoweverFarItGoesOnBelowItsRoom)
{
    auto& box = Shown<TPaintBox>();
    const auto words = [](int ACount) {
        std::string text;
        for (int i = 0; i < ACount; ++i)
            text += "Steuer ";
        return text;
    };
    const auto paint = [&](const std::string& AText, int AHeight, TTextFormat AFormat) {
        box.OnPaint = [&, AHeight, AFormat](TCanvas& canvas) {
            // About two words fit in a line, so the shorter text of 40 words still runs far beyond
            // the three lines of the tallest rectangle.
            canvas.TextRect({0, 0, canvas.TextWidth("Steuer Steuer"), AHeight}, AText, AFormat);
        };
        box.Invalidate();
        return box.Screenshot().ToPng();
    };
    const int line = TCanvas().TextHeight();
    // The heights cover less than a line, one line with a little to spare, and three lines, as the
    // number of lines laid out depends on them.
    for (const TTextFormat format : {TTextFormat{.WordWrap = true, .Ellipsis = true}, TTextFormat{.WordWrap = true}})
        for (const int height : {line / 2, line + 2, 3 * line})
            EXPECT_EQ(paint(words(20'000), height, format), paint(words(40), height, format))
                << height << (format.Ellipsis ? " with an ellipsis" : "");
    // Lower than a line, the first line is cut as a single line is.
    EXPECT_EQ(paint(words(20'000), line / 2, {.WordWrap = true, .Ellipsis = true}),
              paint(words(20'000), line / 2, {.Ellipsis = true}));
}

TEST_F(Controls, RestingTheMouseShowsTheInheritedCustomHintUntilItLeaves)
{
    auto& button = Shown<TButton>();
    TCustomHint hint;
    // Set on the form and not on the button, which has to find it through its parent.
    Form.SetCustomHint(&hint);
    button.SetHint("Title|More");
    HoverOver(Form, {2, 2});
    HoverOver(button, {9, 9});
    // The hint makes its window only when it is due, so the test waits for that component to
    // appear instead of for a fixed time.
    ASSERT_TRUE(PumpUntil([&] { return !hint.Components().empty(); }));
    auto& window = dynamic_cast<TCustomHintWindow&>(*hint.Components()[0]);
    EXPECT_TRUE(window.Showing());
    // The bar in the hint divides the title from the description.
    EXPECT_EQ(window.Description, "More");
    HoverOver(Form, {2, 2});
    EXPECT_FALSE(window.Showing());
}

TEST_F(Controls, ATimerMayFreeItself)
{
    auto& timer = Form.Make<TTimer>();
    const TComponentRef reference(&timer);
    // Deletes the timer from inside its own event, so the code that calls the event may not touch
    // the timer once the handler has returned.
    timer.OnTimer = [&timer] { delete &timer; };
    timer.SetInterval(1);
    timer.SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return !reference; }));
}

TEST_F(Commands, ShortCutsReachEnabledActionsButLeaveAFieldItsEditingKeys)
{
    auto& edit = Shown<TEdit>();
    auto& actions = Form.Make<TActionList>();
    auto& save = actions.Add("Save", "&Save", Logs("save"), TextToShortCut("Ctrl+S"));
    // Backspace is this action's shortcut but also an editing key. Typed in the field it has to
    // delete a letter there and not run the action.
    actions.Add("Remove", "Remove", Logs("remove"), vkBack);
    // Consulted when the shortcut arrives, so the first Ctrl+S meets a disabled action with the
    // field still empty, and only the second one saves.
    save.OnUpdate = [&] { save.SetEnabled(!edit.Text().empty()); };
    SendKey(edit, 'S', {ssCtrl});
    SendText(edit, "ab");
    SendKey(edit, vkBack);
    SendKey(edit, 'S', {ssCtrl});
    EXPECT_THAT(Log, ElementsAre("save"));
    EXPECT_EQ(edit.Text(), "a");
}

TEST_F(Commands, AToolButtonFollowsItsActionInIdleMoments)
{
    auto& run = Form.Make<TActionList>().Add("Run", "Run", Logs("run"));
    bool ready = false;
    run.OnUpdate = [&] { run.SetEnabled(ready); };
    auto& button = Shown<TToolBar>().AddButton(run);
    ASSERT_TRUE(PumpUntil([&] { return !button.Enabled(); }));
    // Changes the flag from a queued call and tells nobody. The button can find out only through
    // the action's OnUpdate in a later idle moment.
    Defer(Form, [&] { ready = true; });
    ASSERT_TRUE(PumpUntil([&] { return button.Enabled(); }));
    ClickOn(button);
    EXPECT_THAT(Log, ElementsAre("run"));
}

TEST_F(Commands, AContextMenuIsFilledAsItOpensAndItsCommandMayFreeIt)
{
    auto& box = Shown<TPaintBox>();
    const TComponentRef menu(&Form.Make<TPopupMenu>());
    Form.SetPopupMenu(menu);
    // Rebuilds the items each time the menu opens, so what is shown and clicked is made here.
    menu->OnPopup = [&] {
        menu->Items().Clear();
        menu->Items().Add("miOff", "Off", Logs("off")).SetEnabled(false);
        // The command deletes the menu and with it the item whose handler is running. The
        // reference outside turns null, which is what the test waits for.
        menu->Items().Add("miQuit", "&Quit", [&] { delete menu.Get(); });
    };
    menu->OnClose = Logs("closed");
    SendMouseClick(box, {10, 10}, mbRight);
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_EQ(menu->PopupComponent, &box);
    SendKey(Form, 'Q');
    ASSERT_TRUE(PumpUntil([&] { return !menu; }));
    // The menu is closed before its command runs, or OnClose could no longer be called on it.
    EXPECT_THAT(Log, ElementsAre("closed"));
    EXPECT_EQ(Form.FindComponent("miQuit"), nullptr);
}

TEST_F(Commands, ShiftF10OpensTheContextMenuOfTheFocusedControl)
{
    auto& edit = Shown<TEdit>();
    const TComponentRef menu(&Form.Make<TPopupMenu>());
    edit.SetPopupMenu(menu);
    menu->Items().Add("miCopy", "Copy", Logs("copy"));
    // The key goes to the field, whose own menu must open and name the field as the one it was
    // opened for.
    SendKey(edit, vkF10, {ssShift});
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_EQ(menu->PopupComponent, &edit);
    menu->CloseMenu();
}

TEST_F(Commands, F10OpensTheFirstMenuOfTheMenuBarUnlessTheControlTakesTheKey)
{
    auto& edit = Shown<TEdit>();
    auto& menu = Form.Make<TMainMenu>();
    // The hidden menu comes first, so F10 has to pass over it to the first one in sight.
    menu.Items().Add("miHidden", "&Hidden", Logs("hidden")).SetVisible(false);
    menu.Items().Add("miFile", "&File", Logs("file")).Add("miNew", "&New", Logs("new"));
    menu.Items().Add("miEdit", "&Edit", Logs("edit")).Add("miUndo", "&Undo", Logs("undo"));
    Form.SetMenu(&menu);
    bool takesF10 = true;
    // A key that the control marks as handled must not open the menu; the same key goes on to the
    // form once the flag is cleared.
    edit.OnKeyDown = [&](TKeyEvent& AEvent) { AEvent.Handled = takesF10 && AEvent.Key == vkF10; };
    SendKey(edit, vkF10);
    Pump();
    EXPECT_THAT(Log, ElementsAre()) << "the control's own F10";

    takesF10 = false;
    SendKey(edit, vkF10);
    // Opening a top-level menu calls its own handler, so "file" in the log shows which one was
    // opened.
    ASSERT_THAT(Log, ElementsAre("file"));
    SendKey(Form, vkReturn);
    ASSERT_TRUE(PumpUntil([&] { return Log.size() == 2; }));
    EXPECT_EQ(Log[1], "new") << "the menu opens on its first command";
}

TEST(ShortCuts, TextsGoBothWays)
{
    // "Ctrl++" has the plus sign as its key, so a text cannot simply be split at each plus.
    for (const auto* text : {"F9", "Shift+Ctrl+F12", "Ctrl+Alt+7", "Del", "Ctrl++"})
        EXPECT_EQ(ShortCutToText(TextToShortCut(text)), text);
    // Nothing at all, a modifier without a key, an unknown modifier and an unknown key each give
    // 0, which stands for no shortcut.
    for (const auto* text : {"", "Ctrl+", "Hyper+X", "F13"})
        EXPECT_EQ(TextToShortCut(text), 0) << text;
    // A single ampersand marks a letter and is dropped, also at the very end; a doubled one stands
    // for the character itself.
    EXPECT_EQ(StripHotkey("&Save && close&"), "Save & close");
}

} // namespace
} // namespace Kelm::Testing
