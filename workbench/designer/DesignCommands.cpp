/*
 * Connects form modules to the workbench. It installs the factory that opens them, registers the
 * design view with the editors and adds the command that toggles between form and unit. Each form
 * module that opens gets a hook, through which its request for the designer brings first its
 * editor and then the design page forward. A conversion error during the toggle ends as an entry
 * among the build messages.
 */
#include "workbench/designer/DesignCommands.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "workbench/app/Workbench.h"
#include "workbench/core/Texts.h"
#include "workbench/designer/DesignView.h"
#include "workbench/designer/FormModule.h"
#include "workbench/editor/Editors.h"
#include "workbench/messages/MessageList.h"
#include "workbench/shell/Commands.h"

namespace Kelm::Workbench {

TDesignCommands::TDesignCommands(TWorkbench& AWorkbench) : FWorkbench(AWorkbench)
{
    auto& modules = AWorkbench.Modules();
    modules.SetModuleFactory(OpenFormModule);
    FHooks.push_back(modules.OnModuleOpened.Connect([this](TIdeModule& AModule) { ModuleOpened(AModule); }));
    FViewHandle = AWorkbench.Feature<TEditors>().RegisterEditorSubView(MakeRef<TDesignView>());
    AWorkbench.Commands().Add(mnView, {.Name = "ViewSwapSourceFormCommand",
                                       .Caption = Tr("Toggle &Form/Unit", "&Formular/Unit umschalten"),
                                       .ShortCut = "Alt+F12",
                                       .BeginsGroup = true,
                                       .Execute = [this] { SwapSourceForm(); },
                                       .Enabled = [this] { return CurrentFormModule() != nullptr; }});
}

TDesignCommands::~TDesignCommands()
{
    // The view and the factory have no hook that would release them, so both are taken back by
    // hand. The editors' feature must still exist at this point.
    FWorkbench.Feature<TEditors>().UnregisterEditorSubView(FViewHandle);
    FWorkbench.Modules().SetModuleFactory({});
}

TFormModule* TDesignCommands::CurrentFormModule() const
{
    const auto* editor = FWorkbench.Modules().CurrentEditor();
    return editor ? dynamic_cast<TFormModule*>(editor->Module()) : nullptr;
}

void TDesignCommands::ModuleOpened(TIdeModule& AModule)
{
    // Other kinds of module are passed over. The connection is kept in FHooks, since it has to
    // last beyond this call.
    if (auto* module = dynamic_cast<TFormModule*>(&AModule))
        FHooks.push_back(module->OnDesignRequested.Connect([this](TFormModule& AForm) { ShowDesign(AForm); }));
}

void TDesignCommands::ShowDesign(TFormModule& AModule)
{
    AModule.Editor()->Show();
    // The page is looked up only after the editor has been shown; when there is none, the editor
    // is still in front.
    if (auto* page = FWorkbench.Feature<TEditors>().PageOf(AModule.Editor()))
        page->ShowSubView(DesignViewIdentifier);
}

// Text that does not read as a form stays in its editor, and the message view says where it stopped.
void TDesignCommands::SwapSourceForm()
{
    auto* module = CurrentFormModule();
    if (!module)
        return;
    try {
        // Only conversion errors are caught here; any other exception goes on to the caller.
        module->SwapSourceForm();
    } catch (const EConvertError& error) {
        ReportUnreadText(module->FormPath(), error);
    }
}

// One fault is one entry, however often the swap is tried on the same text, and a double click goes to its line.
void TDesignCommands::ReportUnreadText(const std::string& AFormPath, const EConvertError& AError)
{
    auto& messages = FWorkbench.Messages();
    auto& group = messages.BuildGroup();
    const auto* text = dynamic_cast<const EFormTextError*>(&AError);
    TMessageLine line{.Text = TrFormat("%s does not read as a form: %s", "%s lässt sich nicht als Formular lesen: %s",
                                       AFormPath, FormErrorText(AError)),
                      .FileName = AFormPath,
                      .Line = text ? text->Line : 0};
    // The comparison covers the path and the error text, and looks at the last entry only.
    if (!group.Lines().empty() && group.Lines().back().Text == line.Text)
        return;
    messages.Add(group, std::move(line));
}

} // namespace Kelm::Workbench
