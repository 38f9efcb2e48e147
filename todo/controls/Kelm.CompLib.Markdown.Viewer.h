// Shows rendered markdown, read-only: it scrolls, lets text be selected and copied, opens links of the allowed schemes
// and loads images from below one folder. It never fetches anything from the network. Main thread only.
#pragma once

#include "common/markdown/Kelm.CompLib.Markdown.Renderer.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/core/Strings.h"

#include <iosfwd>
#include <map>

namespace Kelm {

class TKelmMarkdownViewer : public TCustomControl
{
public:
    KELM_PUBLISHED
    static constexpr const char* DefaultLinkSchemes = "http,https,mailto";

    explicit TKelmMarkdownViewer(TComponent* AOwner = nullptr);

    std::string Text() const override { return FLines.Text(); }
    void SetText(const std::string& AText) override { FLines.SetText(AText); }
    TStringList& Lines() { return FLines; }
    /// Also makes the file's folder the base path. Throws when the file cannot be read.
    void LoadFromFile(const std::string& AFileName);
    void LoadFromStream(std::istream& AStream);
    /// Continues the last line and scrolls to the end. Neither of these two fires OnChange.
    void AddChunk(std::string_view AChunk);
    void ClearContent();

    const TMdNode& Document() const { return *FDocument; }
    /// Its colours follow the theme.
    TMdRenderStyle& Style() { return FStyle; }
    /// The folder below which images are looked for.
    const std::string& BasePath() const { return FBasePath; }
    void SetBasePath(const std::string& APath);

    int ScrollTop() const { return ScrollPos().Y; }
    /// Kept within the text.
    void SetScrollTop(int APixels) { ScrollTo({0, APixels}); }
    void ScrollToTop() { SetScrollTop(0); }
    void ScrollToBottom() { SetScrollTop(FLayout.TotalHeight); }

    std::string SelectedText() const;
    void CopySelection() const;

    std::string AllowedLinkSchemes = DefaultLinkSchemes;
    std::function<void(const std::string& AURL, bool& AHandled)> OnLinkClick;
    /// Has the last word on opening a link; AAllow comes as AllowedLinkSchemes decides.
    std::function<void(const std::string& AURL, bool& AAllow)> OnLinkCheck;
    /// Asked before the base path is searched.
    std::function<std::optional<TBitmap>(const std::string& ASource)> OnImageRequest;
    TNotifyEvent OnChange;

protected:
    void Paint(TCanvas& ACanvas) override;
    void Resize() override;
    void StyleChanged() override;
    void KeyDown(TKeyEvent& AEvent) override;
    void MouseDown(TMouseEvent& AEvent) override;
    void MouseMove(TMouseEvent& AEvent) override;
    void MouseUp(TMouseEvent& AEvent) override;
    void MouseWheel(TMouseEvent& AEvent) override;

private:
    /// Indexes into the layout's character map, both included, in any order.
    struct TSelection
    {
        int Start;
        int End;
    };

    void ReparseText();
    void SetTextQuietly(const std::string& AText);
    void UpdateLayout();
    const TBitmap* ResolveImage(const std::string& ASource);
    void OpenLink(const std::string& ATarget) const;

    int CharIndexAt(TPoint APos) const;
    void Select(std::optional<TSelection> ASelection);
    void SelectWordAt(int AIndex);
    bool ControlKey(int AKey);
    std::optional<int> ScrollTopForKey(int AKey) const;

    TStringList FLines;
    THook FLinesHook;
    TMdRenderStyle FStyle;
    TMdRenderer FRenderer{FStyle};
    std::unique_ptr<TMdNode> FDocument = std::make_unique<TMdNode>(ntDocument);
    TMdRenderedLayout FLayout;
    std::map<std::string, TBitmap> FImageCache;
    std::string FBasePath;
    std::optional<TSelection> FSelection;
    /// Where the mouse went down, while it is down.
    std::optional<int> FDragStart;
    bool FQuiet = false;
    bool FDark = false;
};

} // namespace Kelm
