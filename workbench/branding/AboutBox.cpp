/*
 * Keeps the list of installed add-ons and shows it in a modal dialog. TAboutBox registers itself
 * as a service, through which add-ons add and remove their entries, and puts a command into the
 * Help menu. Each use of the command builds a new TAboutForm from the current entries, so the
 * dialog needs no updating when the list changes.
 */
#include "workbench/branding/AboutBox.h"

#include "platform/runtime/Format.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/Labels.h"
#include "workbench/app/Workbench.h"
#include "workbench/shell/Commands.h"

namespace Kelm::Workbench {

namespace {

// Reads the products only while it is being constructed.
class TAboutForm : public TForm
{
public:
    explicit TAboutForm(const std::map<int, TProduct>& AProducts)
    {
        SetName("AboutForm");
        SetCaption(TrFormat("About %s", "Info über %s", ProductName));
        SetBorderStyle(bsDialog);
        SetMinSize(480, 0);

        auto& heading = Make<TLabel>(
            "AddOnsLabel", AProducts.empty() ? Tr("No add-ons are installed.", "Es sind keine Add-ons installiert.")
                                             : Tr("Installed add-ons:", "Installierte Add-ons:"));
        // The rows are gathered first because their number depends on the products. The map is
        // sorted by index, so add-ons appear in the order in which they registered.
        std::vector<TLayoutItem> rows{WorkbenchHeading(*this), Make<TBevel>(), heading};
        for (const auto& [index, product] : AProducts)
            rows.push_back(ProductRow(*this, product));
        auto& ok = Make<TButton>("OKButton", "OK");
        ok.MakeDefault();
        // With this the Escape key closes the dialog as well as Enter, which MakeDefault provides.
        ok.SetCancel(true);
        // The stretch takes up the free width and pushes the button to the right edge.
        rows.push_back(Row({Stretch(), ok}));
        SetLayout(Column(std::move(rows)).Margin(20).Spacing(12));
    }
};

} // namespace

TAboutBox::TAboutBox(TWorkbench& AWorkbench)
{
    AWorkbench.Services().Add(this);
    AWorkbench.Commands().Add(mnHelp, {.Name = "HelpAboutCommand",
                                       .Caption = TrFormat("&About %s...", "&Info über %s...", ProductName),
                                       .Icon = siInfo,
                                       .Execute = [this] { TAboutForm(FProducts).ShowModal(); }});
}

int TAboutBox::AddPluginInfo(const std::string& ATitle, const std::string& ADescription, const TBitmap& ALogo,
                             bool AIsUnregistered, const std::string& AStatus, const std::string& AEdition)
{
    TProduct product(ATitle, ALogo, AIsUnregistered, AStatus, AEdition);
    // The description is set apart from the constructor, which covers only title and logo. Its
    // line breaks are unified to a single line feed.
    product.Description = AdjustLineBreaks(ADescription, "\n");
    FProducts.emplace(FNextIndex, std::move(product));
    // Returns the index just used and then advances: the first add-on gets 0, the second 1. The
    // caller needs the number for RemovePluginInfo.
    return FNextIndex++;
}

} // namespace Kelm::Workbench
