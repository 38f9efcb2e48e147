/*
 * Connects the message list, the docks and the editors to one docked form. The constructor does
 * the wiring: signals from the list bring a group to the front or echo a line to standard output,
 * and a line opened in the form comes back through OnOpenLine to GoToSource, which takes the
 * editor there.
 */
#include "workbench/messages/MessageView.h"

#include "platform/ide/Messages.h"
#include "workbench/app/Workbench.h"
#include "workbench/docking/DockSite.h"
#include "workbench/messages/MessageViewForm.h"
#include "workbench/shell/Commands.h"

#include <iostream>

namespace Kelm::Workbench {

TMessageView::TMessageView(TWorkbench& AWorkbench)
    : FWorkbench(AWorkbench), FForm(std::make_unique<TMessageViewForm>(AWorkbench.Messages()))
{
    const auto reveal = [this] { FWorkbench.Docks().Reveal(*FForm); };
    AWorkbench.Docks().Add(*FForm, dsBottom);
    // Problems reported before the view existed, by the features made before it, asked for this tab.
    if (const auto& output = AWorkbench.Messages().OutputGroup(); !output.Lines().empty())
        FForm->ShowGroup(output);
    reveal();
    AWorkbench.Commands().Add(mnView, {.Name = "ViewMessagesCommand",
                                       .Caption = Tr("&Messages", "&Meldungen"),
                                       .Execute = [this] { FWorkbench.Docks().Present(*FForm); }});

    FForm->OnOpenLine = [this](const TMessageLine& ALine) { GoToSource(ALine); };
    FRevealWanted = AWorkbench.Messages().OnReveal.Connect([this, reveal](TMessageGroup& AGroup) {
        FForm->ShowGroup(AGroup);
        reveal();
    });
    // A line is held back only if its custom object says that it is a debug message and debug echo
    // is off; a line without such an object is printed.
    if (AWorkbench.Startup().EchoMessages)
        FEcho = AWorkbench.Messages().OnLineAdded.Connect(
            [debug = AWorkbench.Startup().EchoDebugMessages](TMessageGroup& AGroup) {
                const auto& line = AGroup.Lines().back();
                const auto detail = Supports<INTADebugMessage>(line.Custom);
                if (debug || !detail || !detail->IsDebug())
                    std::cout << line.Text << std::endl;
            });
}

// Defined here, where TMessageViewForm is complete, as unique_ptr needs to delete it. The hooks
// are declared after the form and so are destroyed before it.
TMessageView::~TMessageView() = default;

// By value: opening a file may add messages, which moves the lines.
void TMessageView::GoToSource(TMessageLine ALine)
{
    if (ALine.FileName.empty())
        return;
    FWorkbench.Workspace().Open(ALine.FileName);
    auto* editor = FWorkbench.Modules().FindEditor(ALine.FileName);
    // With no editor for the file, or a line number below 1, opening the file is all that happens.
    if (!editor || ALine.Line < 1)
        return;
    editor->ShowAtByteColumn(ALine.Line, ALine.Column);
}

} // namespace Kelm::Workbench
