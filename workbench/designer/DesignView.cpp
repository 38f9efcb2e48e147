/*
 * Docks the live form of a unit into a tab and lays the design surface over it. The view methods
 * check that the context is a form's unit editor and pass control to the frame, which finds the
 * host control to show, puts it into its scroll box and attaches the surface. The frame borrows a
 * form and has to give it back: a swap to text, another form or the closing of the view releases
 * it. The shown host, the module and the swap hook are the state that these steps share.
 */
#include "workbench/designer/DesignView.h"

#include "platform/ui/Containers.h"
#include "platform/ui/Fmx.h"
#include "platform/ui/Form.h"
#include "platform/ui/Labels.h"
#include "platform/ui/qt/Bridge.h"
#include "workbench/core/Texts.h"
#include "workbench/designer/DesignSurface.h"
#include "workbench/designer/FormModule.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace Kelm::Workbench {
namespace {

constexpr int FormMargin = 8;

/// A docked form takes the colour of what lies behind it; a designed one keeps the colour of a window, without a
/// change to its Color.
void PaintOwnBackground(TWinControl& AHost)
{
    // Filling has to be switched on in both cases, as a child widget otherwise lets its parent's
    // background show through. Just a form with the default colour gets the window colour, and
    // through the palette, so its stored Color stays as it is.
    auto& widget = WidgetOf(AHost);
    if (AHost.Color() == clDefault) {
        auto palette = widget.palette();
        palette.setColor(widget.backgroundRole(), QApplication::palette().color(QPalette::Window));
        widget.setPalette(palette);
    }
    widget.setAutoFillBackground(true);
}

class TDesignFrame : public TFrame
{
public:
    explicit TDesignFrame(TComponent* AOwner) : TFrame(AOwner)
    {
        SetName("DesignFrame");
        FNote.SetCaption(Tr("The form shows as text. Swap back to design it (Alt+F12).",
                            "Das Formular wird als Text angezeigt. Zurück zum Entwurf mit Alt+F12."));
        FNote.Hide();
        // The form stands out from the room around it, as a window on a desk does.
        FBox.SetColor(clBtnShadow);
        SetLayout(Column({FNote, Grow(FBox)}).Margin(0));
    }

    // The form is docked in this frame's box, so it has to leave before the box is destroyed.
    ~TDesignFrame() override { Detach(); }

    void Display(TFormModule& AModule)
    {
        // Connected once per module: assigning the hook replaces the one to the former module. The
        // handler reads FModule when it runs, so a swap to text or back leads through Display
        // again.
        if (FModule != &AModule)
            FSwapped = AModule.OnViewSwapped.Connect([this] {
                if (FModule)
                    Display(*FModule);
            });
        FModule = &AModule;
        auto* form = AModule.Form();
        FNote.SetVisible(!form);
        if (!form) {
            Release();
            return;
        }
        form->SetDesignShowing(true);
        auto* host = Host(*form);
        if (FShown.Get() == host)
            return FSurface.Refresh();
        Release();
        host->SetParent(&FBox);
        PaintOwnBackground(*host);
        host->SetLeft(FormMargin);
        host->SetTop(FormMargin);
        host->Show();
        FShown = host;
        FSurface.Attach(form, host);
    }

    void Hidden()
    {
        if (FModule && FModule->Form())
            FModule->Form()->SetDesignShowing(false);
    }

    // Runs from ViewClosed and again from the destructor; the second pass finds no module and
    // nothing shown. Hidden comes first because it needs FModule.
    void Detach()
    {
        Hidden();
        Release();
        FSwapped.Reset();
        FModule = nullptr;
    }

private:
    /// What shows the root: the form itself, or for an FMX form a plain stand-in of its size.
    TWinControl* Host(TFormEditor& AForm)
    {
        if (auto* control = dynamic_cast<TWinControl*>(&AForm.Root()))
            return control;
        auto* fmx = dynamic_cast<Fmx::TForm*>(&AForm.Root());
        if (!FFmxHost)
            FFmxHost = &Make<TPanel>("FmxForm");
        FFmxHost->SetColor(clWindow);
        if (fmx)
            FFmxHost->SetBounds(FormMargin, FormMargin, fmx->ClientWidth, fmx->ClientHeight);
        return FFmxHost.Get();
    }

    void Release()
    {
        FSurface.Attach(nullptr, nullptr);
        if (auto* shown = FShown.Get(); shown && shown != FFmxHost.Get())
            shown->SetParent(nullptr);
        FShown = nullptr;
    }

    TLabel& FNote = Make<TLabel>("lblTextView");
    TScrollBox& FBox = Make<TScrollBox>("DesignBox");
    TDesignSurface& FSurface = Make<TDesignSurface>("DesignSurface");
    TComponentRef<TPanel> FFmxHost;
    TComponentRef<TWinControl> FShown;
    TFormModule* FModule = nullptr;
    THook FSwapped;
};

TDesignFrame* FrameOf(TFrame* AViewObject)
{
    return dynamic_cast<TDesignFrame*>(AViewObject);
}

} // namespace

TFormModule* FormModuleOf(IInterface* AContext)
{
    // A module can have further source editors, so the context has to be the very one that the
    // module names as its editor.
    const auto* editor = dynamic_cast<TSourceEditor*>(AContext);
    auto* module = editor ? dynamic_cast<TFormModule*>(editor->Module()) : nullptr;
    return module && editor == module->Editor() ? module : nullptr;
}

std::string TDesignView::GetCaption()
{
    return Tr("Design", "Entwurf");
}

bool TDesignView::Handles(IInterface* AContext)
{
    return FormModuleOf(AContext) != nullptr;
}

TFrameClass TDesignView::GetFrameClass()
{
    return FrameClassOf<TDesignFrame>;
}

void TDesignView::Display(IInterface* AContext, TFrame* AViewObject)
{
    if (auto* module = FormModuleOf(AContext); module && FrameOf(AViewObject))
        FrameOf(AViewObject)->Display(*module);
}

void TDesignView::Hide(IInterface* /*AContext*/, TFrame* AViewObject)
{
    if (auto* frame = FrameOf(AViewObject))
        frame->Hidden();
}

void TDesignView::ViewClosed(IInterface* /*AContext*/, TFrame* AViewObject)
{
    if (auto* frame = FrameOf(AViewObject))
        frame->Detach();
}

} // namespace Kelm::Workbench
