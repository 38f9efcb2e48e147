/*
 * Puts the suite's tile on the welcome page: a caption frame with the suite's version, and a
 * content frame that draws one row per plug-in. Registration stores two factories, which the tile
 * creator calls when it needs the frames. The content factory asks the provider for the rows at
 * that moment, and the frame keeps them unchanged from then on.
 */
#include "host/package/Kelm.Main.WelcomePage.h"

#include "common/ide/Kelm.Main.Theming.h"
#include "common/ide/Kelm.OTAHelper.WelcomeTile.h"
#include "host/package/Kelm.Main.VersionInfo.h"
#include "platform/ide/WelcomePage.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Form.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListBox.h"

namespace Kelm {
namespace {

constexpr char PluginID[] = "QuarnelSystems.WelcomePage.Main";

/// From the main wizard's construction to the start of its destruction.
TScopedRegistration Tile;

/// In a system colour, which follows a change of theme by itself.
void SetLook(TLabel& ALabel, int APoints, TColor AColor)
{
    // Otherwise an ampersand in a caption would be taken for an accelerator mark and not be shown.
    ALabel.SetShowAccelChar(false);
    ALabel.SetFontName("Segoe UI");
    ALabel.SetFontSize(APoints);
    ALabel.SetFontColor(AColor);
}

class TKelmWelcomePageCaptionFrame : public TFrame
{
public:
    explicit TKelmWelcomePageCaptionFrame(TComponent* AOwner) : TFrame(AOwner)
    {
        SetLook(lblCaption, 12, clWindowText);
        SetLook(lblVersion, 8, clGrayText);
        pbBackground.OnPaint = [this](TCanvas& canvas) { PaintBackground(canvas); };
        pbBackground.SetLayout(Row({lblCaption, Stretch(), lblVersion}).Margin(8, 0));
        SetLayout(Column({pbBackground}).Margin(0));
        SetFixedSize(0, 38);
    }

private:
    void PaintBackground(TCanvas& ACanvas)
    {
        // Without this service nothing is painted here, and the labels still show.
        if (const auto page = Supports<INTAWelcomePageBackgroundService>(WelcomePagePluginService()))
            page->PaintBackgroundTo(ACanvas, *this, KelmThemeColor(clBtnFace, clNone), 64);
    }

    TPaintBox& pbBackground = Make<TPaintBox>("pbBackground");
    TLabel& lblCaption = Make<TLabel>("lblCaption", "KELM Delphi Tool Suite");
    TLabel& lblVersion = Make<TLabel>("lblVersion", "v" + GetKelmVersionInfo().Version);
};

class TKelmWelcomePageFrame : public TFrame
{
public:
    TKelmWelcomePageFrame(TComponent* AOwner, std::vector<TKelmWelcomePagePlugin> APlugins)
        : TFrame(AOwner), FPlugins(std::move(APlugins))
    {
        lbPlugins.SetBorder(false);
        lbPlugins.SetItemHeight(44);
        // The list box knows only the number of rows; DrawItem fetches the contents from FPlugins
        // by index.
        lbPlugins.SetCount(static_cast<int>(FPlugins.size()));
        lbPlugins.OnDrawItem = [this](int index, TCellPaint& cell) { DrawItem(index, cell.Canvas, cell.Rect); };

        // Small print, yet in the text's colour and a point above the smallest size: thinner strokes or grey ones
        // leave the copyright sign too faint to read.
        SetLook(lblCopyright, 8, clWindowText);
        pnlBottom.SetBorder(false);
        pnlBottom.SetColor(clWindow);
        pnlBottom.SetFixedSize(0, 20);
        pnlBottom.SetLayout(Row({lblCopyright}).Margin(8, 0));
        lblCopyright.SetVisible(!lblCopyright.Caption().empty());
        SetLayout(Column({Grow(lbPlugins), pnlBottom}).Margin(0).Spacing(0));
    }

private:
    void DrawItem(int AIndex, TCanvas& ACanvas, const TRect& ARect) const
    {
        // Filled before the index check, so that a rectangle without a plug-in is cleared too.
        ACanvas.FillRect(ARect, KelmThemeColor(clWindow));
        if (AIndex < 0 || AIndex >= std::ssize(FPlugins))
            return;
        const auto& plugin = FPlugins[AIndex];
        // In a row 44 high the picture starts (44 - 36) / 2 = 4 below the top. It covers 8 to 44
        // across, which leaves a gap of 8 before the text at 52.
        if (!plugin.Graphic.Empty())
            ACanvas.StretchDraw(TRect::At({ARect.Left + 8, ARect.Top + (ARect.Height() - 36) / 2}, {36, 36}),
                                plugin.Graphic);

        ACanvas.Font.Name = "Segoe UI";
        ACanvas.Font.Style = {};
        ACanvas.Font.Size = 10;
        ACanvas.Font.Color = KelmThemeColor(clWindowText);
        ACanvas.TextOut(ARect.Left + 52, ARect.Top + 5, plugin.Name);
        ACanvas.Font.Size = 8;
        ACanvas.Font.Color = KelmThemeColor(clGrayText);
        ACanvas.TextOut(ARect.Left + 52, ARect.Top + 25, plugin.Version);
        // Measured after the size was set to 8, since the width depends on the current font. With
        // a right edge of 400 and a text 60 wide, drawing starts at 328 and ends 12 before the
        // edge.
        ACanvas.TextOut(ARect.Right - ACanvas.TextWidth(plugin.UpdateVersion) - 12, ARect.Top + 25,
                        plugin.UpdateVersion);
    }

    // Filled before the constructor's body runs, which takes the row count from it.
    const std::vector<TKelmWelcomePagePlugin> FPlugins;
    TListBox& lbPlugins = Make<TListBox>("lbPlugins");
    TPanel& pnlBottom = Make<TPanel>("pnlBottom");
    TLabel& lblCopyright = Make<TLabel>("lblCopyright", GetKelmVersionInfo().Copyright);
};

} // namespace

void RegisterKelmWelcomePage(TGetWelcomePagePlugins AProvider)
{
    // The provider is copied into the factory, so whatever it refers to must stay valid until the
    // tile is unregistered.
    Tile = AddWelcomeTile(MakeRef<TWelcomeTileCreator>(
        PluginID, [] { return std::string(SuiteName); },
        [AProvider](TFrame& ATile) -> TFrame& {
            // The tile owns the new frame and frees it. An empty provider yields a tile without
            // rows instead of an exception from calling it.
            return *new TKelmWelcomePageFrame(&ATile, AProvider ? AProvider() : std::vector<TKelmWelcomePagePlugin>());
        },
        [](TFrame& ATile) -> TFrame& { return ATile.Make<TKelmWelcomePageCaptionFrame>(); }));
}

void UnregisterKelmWelcomePage()
{
    Tile = {};
}

} // namespace Kelm
