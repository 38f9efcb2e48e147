/*
 * Shows the catalog's figures on the IDE's welcome page, in a tile with two buttons and a bar that
 * pulses while updates are available. Registering stores the plug-in's callbacks in the shared
 * Tiles and adds a creator that builds the frames; each frame enters itself there and takes itself
 * out when destroyed. Frames keep no figures of their own: RefreshSummary asks the provider anew,
 * at construction and whenever the plug-in refreshes the tiles. The callbacks are in place before
 * the tile is registered and are cleared only after it is withdrawn.
 */
#include "smartsetup/plugin/frame.SmartSetupWelcome.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.WelcomeTile.h"
#include "platform/ide/WelcomePage.h"
#include "smartsetup/engine/Kelm.SmartSetup.Actions.h"
#include "smartsetup/window/Kelm.SmartSetup.Colors.h"
#include "smartsetup/window/Kelm.SmartSetup.Symbols.h"

#include <algorithm>
#include <ranges>
#include <vector>

namespace Kelm::SmartSetup {
namespace {

constexpr char PluginId[] = "QuarnelSystems.WelcomePage.SmartSetup";

// Shared by all frames, as the page's creator has no other way to hand them the callbacks. Frames
// holds plain pointers that own nothing; they stay valid because the destructor removes its own.
struct TTileState
{
    TSmartSetupSummaryProvider Provider;
    TSmartSetupTileAction Open;
    TSmartSetupTileAction Refresh;
    std::vector<TfrmSmartSetupWelcome*> Frames;
    TScopedRegistration Registration;
} Tiles;

} // namespace

TfrmSmartSetupWelcome::TfrmSmartSetupWelcome(TComponent* AOwner) : TFrame(AOwner)
{
    SetName("frmSmartSetupWelcome");
    // Of its designed width it needs no more than its texts and buttons do, as a narrow welcome page leaves it.
    SetMinSize(0, 180);
    SetColor(clWindow);
    SetFontName("Segoe UI");
    pnlAccent.SetFixedSize(6, 0);
    lblHeadline.SetFontSize(16);
    lblHeadline.SetWordWrap(true);
    lblCounts.SetWordWrap(true);
    lblRestart.SetWordWrap(true);
    lblAsOf.SetWordWrap(true);
    btnRefresh.SetHint("Fetches the product list from the servers again. **Changes nothing on this machine.**");
    // Tested at the click, because the callback may have been cleared since RefreshSummary last
    // enabled the button.
    btnOpen.OnClick = [this] {
        if (Tiles.Open)
            Tiles.Open(&btnOpen);
    };
    btnRefresh.OnClick = [this] {
        if (Tiles.Refresh)
            Tiles.Refresh(&btnRefresh);
    };
    tmrPulse.SetInterval(90);
    tmrPulse.SetEnabled(false);
    tmrPulse.OnTimer = [this] { PulseTick(); };
    pnlRestart.SetLayout(Row({imgRestart, Grow(lblRestart)}).Margin(0));
    pnlRestart.SetVisible(false);
    pnlActions.SetLayout(Column({Row({Grow(btnOpen), Grow(btnRefresh)}), lblAsOf}).Margin(0));
    // The texts keep clear of the accent bar, which pulses beside them.
    pnlBody.SetLayout(Column({lblHeadline, lblCounts, pnlRestart, Stretch(), pnlActions}).Margin(8, 6));
    SetLayout(Row({pnlAccent, Grow(pnlBody)}).Margin(0).Spacing(0));
    LocalizeComponents(*this);
    LoadSymbols(&icSymbols);
    imgRestart.SetPicture(icSymbols.Best(SymbolIndex("restart-needed"), 32));
    imgRestart.SetFixedSize(32, 32);
    AttachMdHint(*this);
    ApplyColors();
    RefreshSummary();
    // Entered last, so that RefreshSmartSetupWelcomeTiles cannot reach a frame that is still being
    // built.
    Tiles.Frames.push_back(this);
}

TfrmSmartSetupWelcome::~TfrmSmartSetupWelcome()
{
    // Without this the list would keep a dangling pointer, and the next refresh of the tiles would
    // call into a destroyed frame.
    std::erase(Tiles.Frames, this);
    tmrPulse.SetEnabled(false);
}

// Runs on each RefreshSummary too, so a changed IDE style is picked up there. The order matters,
// as the accent text is worked out from the accent and the idle colour. It also resets the
// headline to plain text colour, which SetPulse relies on: switching the pulse off does not touch
// the headline.
void TfrmSmartSetupWelcome::ApplyColors()
{
    FIdleColor = StyleColor(clWindow);
    const auto text = StyleColor(clWindowText);
    // The bar marks the tile, so it stands out on the tile and on the page around it alike.
    FAccentColor = MarkColor(AccentColor(text));
    FAccentText = LegibleOn(FAccentColor, FIdleColor);
    pnlActions.SetColor(FIdleColor);
    pnlRestart.SetColor(FIdleColor);
    lblHeadline.SetFontColor(text);
    lblCounts.SetFontColor(text);
    lblAsOf.SetFontColor(StyleColor(clGrayText));
    lblRestart.SetFontColor(FAccentText);
}

void TfrmSmartSetupWelcome::SetPulse(bool AOn)
{
    if (AOn) {
        // A pulse already running keeps its step, so a refresh of the figures does not start the
        // cycle again.
        if (!tmrPulse.Enabled()) {
            tmrPulse.SetEnabled(true);
            // Step 8 is the peak of the cycle, which matches the full accent colour set just
            // below.
            FPulseStep = 8;
        }
        pnlAccent.SetColor(FAccentColor);
        lblHeadline.SetFontColor(FAccentText);
    } else {
        tmrPulse.SetEnabled(false);
        FPulseStep = 0;
        pnlAccent.SetColor(FIdleColor);
    }
}

void TfrmSmartSetupWelcome::PulseTick()
{
    FPulseStep = (FPulseStep + 1) % 16;
    // Rises and falls evenly over 16 ticks: step 4 gives 0.5, step 8 gives 1, step 12 gives 0.5
    // again and step 0 gives the idle colour.
    const double t = FPulseStep <= 8 ? FPulseStep / 8.0 : (16 - FPulseStep) / 8.0;
    pnlAccent.SetColor(SmartSetup::BlendColors(FIdleColor, FAccentColor, t));
}

void TfrmSmartSetupWelcome::RefreshSummary()
{
    ApplyColors();
    btnOpen.SetEnabled(static_cast<bool>(Tiles.Open));
    btnRefresh.SetEnabled(static_cast<bool>(Tiles.Refresh));
    // For the states without figures: it empties the counts, so none of an earlier summary stay,
    // and stops the pulse.
    const auto headline = [this](const std::string& AText, const std::string& AAsOf) {
        lblHeadline.SetCaption(AText);
        lblCounts.SetCaption("");
        lblAsOf.SetCaption(AAsOf);
        SetPulse(false);
    };
    if (!Tiles.Provider)
        return headline(Loc::Text("Tile.NoProvider", "The product list is not available."), "");
    const auto summary = Tiles.Provider();
    // Only a first fetch replaces the headline. With an earlier list at hand its figures stay
    // while the new one is fetched.
    if (summary.Fetching && !summary.HasData)
        return headline(Loc::Text("Tile.Fetching", "Fetching the product list..."), "");
    if (!summary.HasData)
        return headline(Loc::Text("Tile.NoData", "No product list fetched yet."), summary.ErrorText);
    // FormatCount picks the wording by its count argument and fills in the values after it: with 1
    // it reads "1 update available", with 3 "3 updates available".
    lblHeadline.SetCaption(summary.Updatable <= 0
                               ? Loc::Text("Tile.UpToDate", "Everything is up to date")
                               : Loc::FormatCount("Tile.UpdatesAvailable", summary.Updatable, "%d update available",
                                                  "%d updates available", summary.Updatable));
    lblCounts.SetCaption(summary.Pinned <= 0
                             ? Loc::FormatCount("Tile.Counts", summary.Total, "%d product known, %d installed",
                                                "%d products known, %d installed", summary.Total, summary.Installed)
                             : Loc::FormatCount("Tile.CountsPinned", summary.Total,
                                                "%d product known, %d installed, %d with a pinned version",
                                                "%d products known, %d installed, %d with a pinned version",
                                                summary.Total, summary.Installed, summary.Pinned));
    // With figures at hand, an error text only decides that they are called stale, and its wording
    // is not shown. Without figures it appears in full through the early return above.
    lblAsOf.SetCaption(!summary.ErrorText.empty()
                           ? Loc::Format("Tile.Stale", "Last fetch failed - figures are from %s.", summary.FetchedAt)
                       : !summary.FetchedAt.empty() ? Loc::Format("Tile.AsOf", "As of %s.", summary.FetchedAt)
                                                    : Loc::Text("Tile.UnknownAge", "Age of the figures is unknown."));
    pnlRestart.SetVisible(summary.RestartPending);
    if (summary.RestartPending)
        lblRestart.SetCaption(RestartIdeText().Shown);
    SetPulse(summary.Updatable > 0);
}

void RegisterSmartSetupWelcome(TSmartSetupSummaryProvider AProvider, TSmartSetupTileAction AOpen,
                               TSmartSetupTileAction ARefresh)
{
    Tiles.Provider = std::move(AProvider);
    Tiles.Open = std::move(AOpen);
    Tiles.Refresh = std::move(ARefresh);
    // Comes after the callbacks, because a frame built at once calls RefreshSummary in its
    // constructor and would find no provider. The frame is created with the page's tile as owner,
    // so nothing here deletes it.
    Tiles.Registration = AddWelcomeTile(MakeRef<TWelcomeTileCreator>(
        PluginId, [] { return Loc::Text("Tile.Name", "TMS SmartSetup"); },
        [](TFrame& ATile) -> TFrame& { return *new TfrmSmartSetupWelcome(&ATile); }));
}

void UnregisterSmartSetupWelcome()
{
    // Withdrawn first, so no new frame is asked for while the callbacks go. A frame that still
    // exists copes with empty ones: its buttons do nothing and its next refresh says that the list
    // is not available.
    Tiles.Registration = {};
    Tiles.Provider = nullptr;
    Tiles.Open = nullptr;
    Tiles.Refresh = nullptr;
}

void RefreshSmartSetupWelcomeTiles()
{
    // Works on a copy, as a refresh may lead to frames being created or destroyed, which would
    // break a loop over the list itself. Each pointer is looked up in the live list before use, so
    // a frame destroyed meanwhile is skipped.
    const auto frames = Tiles.Frames;
    for (auto* frame : frames | std::views::reverse)
        if (std::find(Tiles.Frames.begin(), Tiles.Frames.end(), frame) != Tiles.Frames.end())
            frame->RefreshSummary();
}

} // namespace Kelm::SmartSetup
