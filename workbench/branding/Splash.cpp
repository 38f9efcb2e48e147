#include "workbench/branding/Splash.h"

#include "platform/ui/Application.h"
#include "workbench/app/Workbench.h"

namespace Kelm::Workbench {

namespace {

class TSplashForm : public TForm
{
public:
    TSplashForm()
    {
        SetName("SplashForm");
        SetCaption(ProductName);
        SetBorderStyle(bsNone);
        SetColor(clWindow);
        Position = poScreenCenter;
        SetClientSize(460, 220);
    }
};

} // namespace

TSplash::TSplash(TWorkbench& AWorkbench)
    : FWorkbench(AWorkbench), FForm(std::make_unique<TSplashForm>()), FRows{WorkbenchHeading(*FForm), Stretch()}
{
    AWorkbench.Services().Add(this);
    Present();
    // The window must be mapped before it can be painted, and once add-ons load, events may no longer be handled.
    if (FForm->Visible())
        Application().ProcessMessages();
}

void TSplash::Started()
{
    FWorkbench.Services().Remove(this);
    FRows.clear();
    FForm.reset();
}

void TSplash::AddPluginBitmap(const std::string& ACaption, const TBitmap& ALogo, bool AIsUnregistered,
                              const std::string& AStatus, const std::string& AEdition)
{
    if (!FForm)
        return;
    FRows.push_back(ProductRow(*FForm, FProducts.emplace_back(ACaption, ALogo, AIsUnregistered, AStatus, AEdition)));
    Present();
}

void TSplash::Present()
{
    FForm->SetLayout(Column(FRows).Margin(28));
    if (Application().Headless())
        return;
    FForm->Show();
    FForm->Repaint();
}

} // namespace Kelm::Workbench
