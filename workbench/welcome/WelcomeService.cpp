#include "workbench/welcome/WelcomeService.h"

#include "platform/ui/Actions.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Labels.h"
#include "workbench/app/Workbench.h"
#include "workbench/branding/Product.h"
#include "workbench/editor/Editors.h"
#include "workbench/shell/Commands.h"

#include <algorithm>

namespace Kelm::Workbench {

namespace {

constexpr TColor PageColor = clBtnFace;
constexpr TSize TileSize{380, 300};
constexpr int TileColumns = 2;
constexpr int PageMargin = 28;
constexpr int TileSpacing = 16;

class TWelcomeTile : public TFrame, public TInterfacedObject<INTAWelcomePageCaptionFrame>
{
public:
    explicit TWelcomeTile(const std::string& ACaption)
    {
        FTitle.SetShowAccelChar(false);
        FTitle.SetCaption(ACaption);
        FTitle.SetFontSize(12);
        FBox.SetBorder(true);
        FBox.SetColor(clWindow);
        SetFixedSize(TileSize.Width, TileSize.Height);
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
            button.SetAction(AActions.Find(name));
            buttons.emplace_back(button);
        }
        buttons.push_back(Stretch());

        FScroller.SetColor(PageColor);
        FScroller.SetLayout(Column({WorkbenchHeading(*this), Row(std::move(buttons)), AtLeft(FTiles), Stretch()})
                                .Margin(PageMargin)
                                .Spacing(20));
        FScroller.OnResize = [this] { Reflow(); };
        SetLayout(Column({Grow(FScroller)}).Margin(0));
    }

    void ShowTiles(std::vector<TControl*> ATiles)
    {
        FTileControls.clear();
        for (auto* tile : ATiles)
            FTileControls.emplace_back(tile);
        FColumns = 0;
        Reflow();
    }
    void RequestClose() override { Fire(OnCloseWanted); }

    TNotifyEvent OnCloseWanted;

private:
    /// Side by side while they fit, one below the other in a narrow page, as a pane docked beside it leaves it.
    void Reflow()
    {
        int widest = 0;
        for (const auto& tile : FTileControls)
            if (tile)
                widest = std::max(widest, tile->Width());
        // The box's client is as wide as what it holds; its own width is the room on screen.
        const int room = FScroller.Width() - 2 * PageMargin + TileSpacing;
        const int columns = std::clamp(widest > 0 ? room / (widest + TileSpacing) : TileColumns, 1, TileColumns);
        if (columns == FColumns)
            return;
        FColumns = columns;
        std::vector<TLayoutItem> tiles;
        for (const auto& tile : FTileControls)
            if (tile)
                tiles.emplace_back(*tile);
        FTiles.SetLayout(Grid(columns, std::move(tiles)).Margin(0).Spacing(TileSpacing));
    }

    TScrollBox& FScroller = Make<TScrollBox>("Scroller");
    TPanel& FTiles = Make<TPanel>("Tiles");
    std::vector<TComponentRef<TControl>> FTileControls;
    int FColumns = 0;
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
    if (!FPage) {
        FPage = new TWelcomePage(&editors.Window(), FWorkbench.Commands().Actions());
        FPage->OnCloseWanted = [this] { Close(); };
        ArrangeTiles();
    }
    editors.ShowPage(*FPage);
}

void TWelcomeService::Close()
{
    if (!FPage)
        return;
    for (const auto& creator : FCreators)
        CallGuarded([&] { creator->DestroyView(); });
    FWorkbench.Feature<TEditors>().RemovePage(*std::exchange(FPage, nullptr));
}

void TWelcomeService::ArrangeTiles()
{
    if (!FPage)
        return;
    std::vector<TControl*> tiles;
    for (const auto& creator : FCreators) {
        CallGuarded([&] {
            if (!creator->GetPluginVisible())
                return;
            if (auto* view = creator->GetView() ? creator->GetView() : creator->CreateView())
                tiles.push_back(view);
        });
    }
    FPage->ShowTiles(std::move(tiles));
}

// Add-ons colour their tiles when they make them, so a new theme needs new tiles.
void TWelcomeService::RenewTiles()
{
    if (!FPage)
        return;
    for (const auto& creator : FCreators)
        CallGuarded([&] { creator->DestroyView(); });
    ArrangeTiles();
}

void TWelcomeService::RegisterPluginCreator(TRef<INTAWelcomePageContentPluginCreator> ACreator)
{
    if (!ACreator)
        return;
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
    const auto creator = *found;
    FCreators.erase(found);
    CallGuarded([&] { creator->DestroyView(); });
    ArrangeTiles();
}

TFrame* TWelcomeService::CreateCaptionFrame(const std::string&, const std::string& APluginName)
{
    return new TWelcomeTile(APluginName);
}

void TWelcomeService::PaintBackgroundTo(TCanvas& ACanvas, TFrame& AFrame, TColor AColor, int AOpacity)
{
    ACanvas.FillRect(AFrame.ClientRect(),
                     AColor == clNone ? PageColor : BlendColors(PageColor, AColor, AOpacity / 255.0));
}

} // namespace Kelm::Workbench
