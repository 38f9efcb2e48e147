/*
 * Shows a welcome page among the editor's documents and fills it with tiles made by registered
 * creators. The service keeps the creators whether or not the page is open; the page holds only
 * the layout. Registering, unregistering and a theme change all lead to ArrangeTiles, which lays
 * out the tiles afresh and does nothing while the page is closed. Closing the page makes the
 * creators destroy their views, so the next opening asks for new ones.
 */
#include "workbench/welcome/WelcomeService.h"

#include "platform/ui/Actions.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Labels.h"
#include "workbench/app/Workbench.h"
#include "workbench/branding/Product.h"
#include "workbench/editor/Editors.h"
#include "workbench/shell/Commands.h"

namespace Kelm::Workbench {

namespace {

constexpr TColor PageColor = clBtnFace;
constexpr TSize TileSize{380, 300};
constexpr int PageMargin = 28;
constexpr int TileSpacing = 16;

// A bordered box with a caption above a client area. It starts with a plain title, and an add-on
// can put its own frame in either place, in any order, because each setter lays out the whole box
// again.
class TWelcomeTile : public TFrame, public TInterfacedObject<INTAWelcomePageCaptionFrame>
{
public:
    explicit TWelcomeTile(const std::string& ACaption)
    {
        // An ampersand in a plugin's name is then shown as it is, not taken as a shortcut mark.
        FTitle.SetShowAccelChar(false);
        FTitle.SetCaption(ACaption);
        FTitle.SetFontSize(12);
        FBox.SetBorder(true);
        FBox.SetColor(clWindow);
        // As wide as the page leaves it, down to what its contents need.
        SetMaxSize(TileSize.Width, 0);
        SetFixedSize(0, TileSize.Height);
        SetLayout(Column({Grow(FBox)}).Margin(0));
        Arrange();
    }

    void SetCaptionFrame(TFrame& AFrame) override
    {
        FCaption = &AFrame;
        Arrange();
    }

    void SetClientFrame(TFrame& AFrame) override
    {
        FClient = &AFrame;
        Arrange();
    }

private:
    void Arrange()
    {
        // The built-in title gives way once a caption frame is set. Without a client frame, a
        // stretch fills the space below and keeps the caption at the top.
        FTitle.SetVisible(!FCaption);
        const auto caption = FCaption ? TLayoutItem(*FCaption) : Row({FTitle}).Margin(8);
        FBox.SetLayout(Column({caption, FClient ? Grow(*FClient) : Stretch()}).Margin(1).Spacing(0));
    }

    TPanel& FBox = Make<TPanel>("TileBox");
    TLabel& FTitle = Make<TLabel>("TileTitle");
    TComponentRef<TFrame> FCaption;
    TComponentRef<TFrame> FClient;
};

} // namespace

class TWelcomePage : public TDocumentPage
{
public:
    TWelcomePage(TComponent* AOwner, const TActionList& AActions) : TDocumentPage(AOwner)
    {
        SetName("WelcomePage");
        SetCaption(Tr("Welcome", "Willkommen"));
        std::vector<TLayoutItem> buttons;
        for (const auto* name : {"FileOpenProjectCommand", "FileOpenCommand", "FileNewUnitCommand"}) {
            auto& button = Make<TButton>();
            // The buttons share the actions of the registered commands, so they need no handlers
            // of their own.
            button.SetAction(AActions.Find(name));
            buttons.emplace_back(button);
        }

        // A pane docked beside the page leaves it narrow: the buttons and tiles then wrap onto further rows.
        FScroller.SetColor(PageColor);
        FScroller.SetLayout(Column({WorkbenchHeading(*this), Flow(std::move(buttons)), FTiles, Stretch()})
                                .Margin(PageMargin)
                                .Spacing(20));
        SetLayout(Column({Grow(FScroller)}).Margin(0));
    }

    void ShowTiles(const std::vector<TControl*>& ATiles)
    {
        std::vector<TLayoutItem> tiles;
        for (auto* tile : ATiles)
            tiles.push_back(Grow(*tile));
        FTiles.SetLayout(Flow(std::move(tiles)).Margin(0).Spacing(TileSpacing));
    }
    // The page does not remove itself: the service has to have the views destroyed and clear its
    // pointer as well.
    void RequestClose() override { Fire(OnCloseWanted); }

    TNotifyEvent OnCloseWanted;

private:
    TScrollBox& FScroller = Make<TScrollBox>("Scroller");
    TPanel& FTiles = Make<TPanel>("Tiles");
};

TWelcomeService::TWelcomeService(TWorkbench& AWorkbench) : FWorkbench(AWorkbench)
{
    AWorkbench.Services().Add(this);
    AWorkbench.Commands().Add(mnView, {.Name = "ViewWelcomePageCommand",
                                       .Caption = Tr("&Welcome Page", "&Willkommensseite"),
                                       .Icon = siHome,
                                       .Execute = [this] { Open(); }});
    FThemeChanged = ThemeChanged().Connect([this] { RenewTiles(); });
}

TWelcomeService::~TWelcomeService() = default;

void TWelcomeService::Open()
{
    auto& editors = FWorkbench.Feature<TEditors>();
    // At most one page exists; opening again just brings the present one up.
    if (!FPage) {
        FPage = new TWelcomePage(&editors.Window(), FWorkbench.Commands().Actions());
        FPage->OnCloseWanted = [this] { Close(); };
        ArrangeTiles();
    }
    editors.ShowPage(*FPage);
}

void TWelcomeService::Close()
{
    // Stopping also comes here, possibly after the user has already closed the page.
    if (!FPage)
        return;
    // The views go while the page that shows them still exists.
    for (const auto& creator : FCreators)
        CallGuarded([&] { creator->DestroyView(); });
    // FPage is cleared before RemovePage runs, so anything that calls back into the service
    // meanwhile finds no page.
    FWorkbench.Feature<TEditors>().RemovePage(*std::exchange(FPage, nullptr));
}

void TWelcomeService::ArrangeTiles()
{
    if (!FPage)
        return;
    std::vector<TControl*> tiles;
    for (const auto& creator : FCreators) {
        CallGuarded([&] {
            // This leaves only the lambda, so the loop goes on with the next creator.
            if (!creator->GetPluginVisible())
                return;
            // An existing view is used again, which lets the tiles be rearranged without being
            // rebuilt. A creator that returns null from CreateView as well gets no tile.
            if (auto* view = creator->GetView() ? creator->GetView() : creator->CreateView())
                tiles.push_back(view);
        });
    }
    FPage->ShowTiles(tiles);
}

// Add-ons colour their tiles when they make them, so a new theme needs new tiles.
void TWelcomeService::RenewTiles()
{
    if (!FPage)
        return;
    // The old views must go first, as ArrangeTiles would otherwise pick them up again in the old
    // colours.
    for (const auto& creator : FCreators)
        CallGuarded([&] { creator->DestroyView(); });
    ArrangeTiles();
}

void TWelcomeService::RegisterPluginCreator(TRef<INTAWelcomePageContentPluginCreator> ACreator)
{
    if (!ACreator)
        return;
    // A second creator with the same ID replaces the first and goes to the end: with A and B
    // registered, registering A again gives B, A.
    UnRegisterPluginCreator(ACreator->GetPluginID());
    FCreators.push_back(std::move(ACreator));
    ArrangeTiles();
}

void TWelcomeService::UnRegisterPluginCreator(const std::string& APluginID)
{
    const auto found =
        std::ranges::find(FCreators, APluginID, [](const auto& ACreator) { return ACreator->GetPluginID(); });
    if (found == FCreators.end())
        return;
    // Erasing invalidates the iterator, so a reference of its own is kept to call DestroyView
    // afterwards.
    const auto creator = *found;
    FCreators.erase(found);
    CallGuarded([&] { creator->DestroyView(); });
    ArrangeTiles();
}

TFrame* TWelcomeService::CreateCaptionFrame(const std::string&, const std::string& APluginName)
{
    // The ID is not used, and the service keeps no pointer to the new tile.
    return new TWelcomeTile(APluginName);
}

void TWelcomeService::PaintBackgroundTo(TCanvas& ACanvas, TFrame& AFrame, TColor AColor, int AOpacity)
{
    // Opacity runs to 255, so 51 gives a blend factor of 0.2. With clNone the plain page colour is
    // painted and the opacity is ignored.
    ACanvas.FillRect(AFrame.ClientRect(),
                     AColor == clNone ? PageColor : BlendColors(PageColor, AColor, AOpacity / 255.0));
}

} // namespace Kelm::Workbench
