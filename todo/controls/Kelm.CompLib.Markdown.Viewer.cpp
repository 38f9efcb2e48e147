/*
 * Turns lines of markdown into a parsed document, and that into a layout which painting, selection
 * and link hits all read. A change of the lines runs ReparseText, which drops the selection and
 * goes on to UpdateLayout; a new width, style or base path needs UpdateLayout alone. Selections
 * and drags are indexes into the layout's character map, so they mean nothing once the text is
 * another. The input handlers let the base class go first and mostly end in Select, SetScrollTop
 * or OpenLink.
 */
#include "todo/controls/Kelm.CompLib.Markdown.Viewer.h"

#include "common/markdown/Kelm.CompLib.LinkTarget.h"
#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/Application.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/core/ClassBuilder.h"

#include <istream>
#include <iterator>

namespace Kelm {
namespace {

constexpr int LineStep = 20;

std::optional<TBitmap> LoadImageFile(const std::string& APath)
{
    // The extension is tested first, so a source that names another kind of file is never opened.
    const bool isImage = MatchText(ExtractFileExt(APath), {".png", ".jpg", ".jpeg", ".gif", ".bmp"});
    return isImage && FileExists(APath) ? TBitmap::FromFile(APath) : std::nullopt;
}

/// Whether the character before this one in the map is its neighbour in the text too, and not on another line.
bool FollowsDirectly(const TMdRenderedLayout& ALayout, int AIndex)
{
    // CharIndex counts from 1, offsets from 0. A character two units long at CharIndex 5 moves the
    // offset from 4 to 6, so its neighbour must have CharIndex 7; a higher one means that
    // something lies between. AIndex must be at least 1.
    size_t offset = ALayout.CharMap[AIndex - 1].CharIndex - 1;
    NextCodePoint(ALayout.PlainText, offset);
    return offset == ALayout.CharMap[AIndex].CharIndex - 1;
}

bool IsWordCharacter(const TMdRenderedLayout& ALayout, int AIndex)
{
    size_t offset = ALayout.CharMap[AIndex].CharIndex - 1;
    return IsUnicodeLetterOrDigit(NextCodePoint(ALayout.PlainText, offset));
}

} // namespace

const TClassInfo& TKelmMarkdownViewer::StaticClass()
{
    using T = TKelmMarkdownViewer;
    static const TClassInfo info = TClassBuilder<T, TCustomControl>("TKelmMarkdownViewer")
                                       .Property("Text", &T::Text, &T::SetText)
                                       .Part("Lines", &T::Lines)
                                       .Property("ScrollPos", &T::ScrollTop, &T::SetScrollTop, 0)
                                       .Field("AllowedLinkSchemes", &T::AllowedLinkSchemes, DefaultLinkSchemes)
                                       .Event("OnLinkClick", &T::OnLinkClick, "TMdLinkClickEvent")
                                       .Event("OnLinkCheck", &T::OnLinkCheck, "TMdLinkCheckEvent")
                                       .Event("OnImageRequest", &T::OnImageRequest, "TMdImageRequestEvent")
                                       .Event("OnChange", &T::OnChange);
    return info;
}

TKelmMarkdownViewer::TKelmMarkdownViewer(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetPreferredSize({400, 300});
    SetColor(clWindow);
    SetBorder(true);
    SetTabStop(true);
    SetScrollStep(LineStep);
    KeepVerticalScrollBar();
    // SetText only writes to the lines; this hook brings document and layout up to date, also
    // after changes made through Lines().
    FLinesHook = FLines.Changed.Connect([this](TListChange, int) { ReparseText(); });
    FRenderer.OnResolveImage = [this](const std::string& source) { return ResolveImage(source); };
    FStyle.OnChange = [this] { UpdateLayout(); };
    TKelmMarkdownViewer::StyleChanged();
}

void TKelmMarkdownViewer::LoadFromFile(const std::string& AFileName)
{
    // Set directly and before the text: SetBasePath would first lay out the old text against the
    // new folder.
    FBasePath = ExtractFilePath(ExpandFileName(AFileName));
    FImageCache.clear();
    SetText(ReadAllText(AFileName));
}

void TKelmMarkdownViewer::LoadFromStream(std::istream& AStream)
{
    const std::string bytes(std::istreambuf_iterator<char>(AStream), {});
    // A byte order mark would otherwise become the first character of the text.
    SetText(std::string(WithoutUtf8Bom(bytes)));
}

void TKelmMarkdownViewer::AddChunk(std::string_view AChunk)
{
    // Join puts breaks only between the lines, so "a" and "b" with the chunk "c" give "a" and
    // "bc". The whole text is parsed again for each chunk.
    SetTextQuietly(Join(FLines.ToVector(), CrLf).append(AChunk));
    // The hook has already renewed the layout, so this uses the new height.
    ScrollToBottom();
}

void TKelmMarkdownViewer::ClearContent()
{
    FImageCache.clear();
    SetTextQuietly({});
}

void TKelmMarkdownViewer::SetTextQuietly(const std::string& AText)
{
    // ReparseText reads the flag while SetText is still running. The guard clears it even if
    // parsing throws; otherwise OnChange would stay silent from then on.
    FQuiet = true;
    const TScopeGuard restore([this] { FQuiet = false; });
    SetText(AText);
}

void TKelmMarkdownViewer::SetBasePath(const std::string& APath)
{
    if (std::exchange(FBasePath, APath) == APath)
        return;
    // The cached images may come from the old folder, where the same source can name another file.
    FImageCache.clear();
    UpdateLayout();
}

void TKelmMarkdownViewer::ReparseText()
{
    FDocument = TMdParser().Parse(Text());
    // Both hold indexes into the old character map and must go before anything paints with the new
    // one. OnChange fires last, so its handler finds the new layout in place.
    FSelection.reset();
    FDragStart.reset();
    UpdateLayout();
    if (!FQuiet)
        Fire(OnChange);
}

void TKelmMarkdownViewer::UpdateLayout()
{
    TCanvas measure;
    FLayout = FRenderer.Layout(measure, *FDocument, ClientWidth(), Screen::PixelsPerInch);
    SetScrollSize({0, FLayout.TotalHeight});
    Invalidate();
}

const TBitmap* TKelmMarkdownViewer::ResolveImage(const std::string& ASource)
{
    if (const auto cached = FImageCache.find(ASource); cached != FImageCache.end())
        return &cached->second;
    auto image = OnImageRequest ? OnImageRequest(ASource) : std::nullopt;
    // The folder is searched only when the handler gave no image.
    if (const auto path = image ? std::nullopt : TryResolveLocalTarget(ASource, FBasePath))
        image = LoadImageFile(*path);
    // A map leaves its elements in place when others are added, so the pointer holds until the
    // cache is cleared. Failures are not kept: the next request tries again.
    return image ? &FImageCache.emplace(ASource, *image).first->second : nullptr;
}

void TKelmMarkdownViewer::OpenLink(const std::string& ATarget) const
{
    // The scheme test, the handler and the desktop all get this cleaned text, so what is checked
    // is what is opened.
    const auto target = CleanLinkTarget(ATarget);
    if (target.empty())
        return;
    bool allow = IsLinkSchemeAllowed(target, AllowedLinkSchemes);
    Fire(OnLinkCheck, target, allow);
    if (allow)
        OpenWithDesktop(target);
}

// There is no buffer of our own: the toolkit has one, and only that has the resolution of the screen.
void TKelmMarkdownViewer::Paint(TCanvas& ACanvas)
{
    FRenderer.Paint(ACanvas, FLayout, *FDocument, ScrollTop(), ClientRect(), ClientWidth());
    if (FSelection && FSelection->Start != FSelection->End)
        FLayout.PaintSelection(ACanvas, FSelection->Start, FSelection->End, ScrollTop());
}

void TKelmMarkdownViewer::Resize()
{
    UpdateLayout();
    TCustomControl::Resize();
}

void TKelmMarkdownViewer::StyleChanged()
{
    // Applies the defaults only when the background turns from light to dark or back, so colours
    // set through Style() outlast other style changes.
    if (const bool dark = IsDarkHintColor(ColorToRGB(clWindow)); std::exchange(FDark, dark) != dark)
        FStyle.ApplyThemeDefaults(dark);
}

std::string TKelmMarkdownViewer::SelectedText() const
{
    return FSelection ? FLayout.GetSelectedText(FSelection->Start, FSelection->End) : "";
}

void TKelmMarkdownViewer::CopySelection() const
{
    if (const auto text = SelectedText(); !text.empty())
        SetClipboardText(text);
}

int TKelmMarkdownViewer::CharIndexAt(TPoint APos) const
{
    // The layout counts from the top of the text: a click at Y 30 with the view scrolled by 100
    // looks at 130. Below 0 means no character.
    return FLayout.FindCharAtPos(APos.X, APos.Y + ScrollTop());
}

void TKelmMarkdownViewer::Select(std::optional<TSelection> ASelection)
{
    FSelection = ASelection;
    Invalidate();
}

void TKelmMarkdownViewer::SelectWordAt(int AIndex)
{
    // Grows from the clicked character both ways. In "a-two", index 3 grows to 2 and 4, stopping
    // at the hyphen and at the end of the map. The bounds are tested first because FollowsDirectly
    // reads the entry before its index.
    TSelection word{AIndex, AIndex};
    while (word.Start > 0 && FollowsDirectly(FLayout, word.Start) && IsWordCharacter(FLayout, word.Start - 1))
        --word.Start;
    while (word.End + 1 < std::ssize(FLayout.CharMap) && FollowsDirectly(FLayout, word.End + 1) &&
           IsWordCharacter(FLayout, word.End + 1))
        ++word.End;
    Select(word);
}

void TKelmMarkdownViewer::KeyDown(TKeyEvent& AEvent)
{
    TCustomControl::KeyDown(AEvent);
    if (AEvent.Handled)
        return;
    if (AEvent.Shift.Has(ssCtrl)) {
        // Other combinations with Ctrl stay unhandled, free for shortcuts elsewhere.
        AEvent.Handled = ControlKey(AEvent.Key);
    } else if (AEvent.Key == vkEscape) {
        // Without a selection to remove, the key is left to the dialog.
        AEvent.Handled = FSelection.has_value();
        // Ends a drag too, or the next mouse move would select again.
        FDragStart.reset();
        Select(std::nullopt);
    } else if (const auto top = ScrollTopForKey(AEvent.Key)) {
        SetScrollTop(*top);
        AEvent.Handled = true;
    }
}

bool TKelmMarkdownViewer::ControlKey(int AKey)
{
    // The end is included, hence the minus 1; an empty map would give -1.
    if (AKey == 'A' && !FLayout.CharMap.empty())
        Select(TSelection{0, static_cast<int>(FLayout.CharMap.size()) - 1});
    else if (AKey == 'C')
        CopySelection();
    return AKey == 'A' || AKey == 'C';
}

// May return a place outside the text, such as -20 for vkUp at the top; SetScrollTop corrects it.
// No value means that the key doesn't scroll.
std::optional<int> TKelmMarkdownViewer::ScrollTopForKey(int AKey) const
{
    switch (AKey) {
    case vkUp:
        return ScrollTop() - LineStep;
    case vkDown:
        return ScrollTop() + LineStep;
    case vkPrior:
        return ScrollTop() - ClientHeight();
    case vkNext:
    case vkSpace:
        return ScrollTop() + ClientHeight();
    case vkHome:
        return 0;
    case vkEnd:
        return FLayout.TotalHeight;
    default:
        return std::nullopt;
    }
}

void TKelmMarkdownViewer::MouseDown(TMouseEvent& AEvent)
{
    TCustomControl::MouseDown(AEvent);
    const int index = CharIndexAt(AEvent.Pos);
    if (AEvent.Button != mbLeft || index < 0)
        return;
    // Starts no drag, so moving the mouse before the release leaves the word selected.
    if (AEvent.Shift.Has(ssDouble))
        return SelectWordAt(index);
    FDragStart = index;
    Select(std::nullopt);
}

void TKelmMarkdownViewer::MouseMove(TMouseEvent& AEvent)
{
    TCustomControl::MouseMove(AEvent);
    if (!FDragStart)
        return SetCursor(TMdRenderer::HitTest(FLayout, AEvent.Pos.X, AEvent.Pos.Y).IsLink ? crHandPoint : crIBeam);
    // Until there is a selection, the index is compared with the start of the drag: pressed at 5,
    // a move within 5 selects nothing, so a slightly shaky click still opens a link. Moving on to
    // 3 gives {5, 3}.
    if (const int index = CharIndexAt(AEvent.Pos); index >= 0 && index != (FSelection ? FSelection->End : *FDragStart))
        Select(TSelection{*FDragStart, index});
    SetCursor(AEvent.Pos.X < 0 ? crDefault : crIBeam);
}

void TKelmMarkdownViewer::MouseUp(TMouseEvent& AEvent)
{
    TCustomControl::MouseUp(AEvent);
    if (AEvent.Button != mbLeft)
        return;
    FDragStart.reset();
    const auto hit = TMdRenderer::HitTest(FLayout, AEvent.Pos.X, AEvent.Pos.Y);
    // A selection here comes from a drag or a double click, which must not open the link beneath.
    if (FSelection || !hit.IsLink)
        return;
    bool handled = false;
    Fire(OnLinkClick, hit.URL, handled);
    if (!handled)
        OpenLink(hit.URL);
}

void TKelmMarkdownViewer::MouseWheel(TMouseEvent& AEvent)
{
    TCustomControl::MouseWheel(AEvent);
    // Marks the event as handled and scrolls only if it wasn't before. A usual notch of 120
    // scrolls up by 30 pixels.
    if (!std::exchange(AEvent.Handled, true))
        SetScrollTop(ScrollTop() - AEvent.WheelDelta / 4);
}

} // namespace Kelm
