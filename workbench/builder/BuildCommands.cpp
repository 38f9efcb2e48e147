/*
 * Links the builder with the user: it offers the build commands in the Project menu and in the
 * project manager, and serves as the builder's view. A command started here first has
 * EndDebugSession clear the way, then calls CompileProject or CompileAll. The builder calls back
 * through AskToTrust and Watch while it works. After a failure the first error with a place is
 * opened and marked, and the next Watch takes that mark away.
 */
#include "workbench/builder/BuildCommands.h"

#include "platform/ide/Debugger.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Dialogs.h"
#include "workbench/app/Workbench.h"
#include "workbench/builder/ProgressForm.h"
#include "workbench/builder/ProjectOptionsDialog.h"
#include "workbench/core/Texts.h"
#include "workbench/messages/MessageList.h"
#include "workbench/modules/SourceEditor.h"
#include "workbench/projects/ProjectManager.h"
#include "workbench/shell/WorkbenchForm.h"

namespace Kelm::Workbench {

TBuildCommands::TBuildCommands(TWorkbench& AWorkbench) : FWorkbench(AWorkbench)
{
    AWorkbench.Builder().SetView(this);
    AddMenuCommands();
    AddVerbs();
    FSelectionBar.emplace(AWorkbench);
}

TBuildCommands::~TBuildCommands()
{
    // The builder keeps a plain pointer to its view and tests it for null, so it must be cleared
    // before this object goes.
    FWorkbench.Builder().SetView(nullptr);
}

void TBuildCommands::Started()
{
    if (!FInstallation.Problem().empty())
        FWorkbench.Messages().AddProblem(TrFormat("The library paths could not be set up: %s",
                                                  "Die Bibliothekspfade konnten nicht eingerichtet werden: %s",
                                                  FInstallation.Problem()));
}

// Enables the commands and the verbs. It also keeps two preconditions: the menu commands
// dereference the active project, and the builder throws when a build is started during another.
bool TBuildCommands::CanBuild() const
{
    return FWorkbench.Workspace().ActiveProject() && !FWorkbench.Builder().IsBusy();
}

bool TBuildCommands::EndDebugSession()
{
    const auto debugger = IdeService<IOTADebuggerServices>();
    if (!debugger || !HasDebugSession(*debugger))
        return true;
    // There may be processes without a current one; then the first gives its name to the question.
    // If that is missing too, a general name is used.
    const auto debugged = debugger->GetCurrentProcess() ? debugger->GetCurrentProcess() : debugger->GetProcess(0);
    const auto program = debugged ? ExtractFileName(debugged->GetExeName()) : Tr("The program", "Das Programm");
    if (!Confirm(TrFormat("%s is being debugged. Stop the debug session first?",
                          "%s wird gerade untersucht. Die Debug-Sitzung zuerst beenden?", program),
                 mrNo))
        return false;
    // Goes backwards, so that the indexes still to come stay valid if a terminated process leaves
    // the list.
    for (int index = debugger->GetProcessCount() - 1; index >= 0; --index)
        if (const auto process = debugger->GetProcess(index))
            process->Terminate();
    // Asks the debugger again rather than assuming success: a session that outlives Terminate
    // still holds up the build.
    return !HasDebugSession(*debugger);
}

std::function<void()> TBuildCommands::AfterDebugSession(std::function<void()> ABuild)
{
    // The check is part of the returned function, so it runs at each execution of the command and
    // not when the menu is set up.
    return [this, build = std::move(ABuild)] {
        if (EndDebugSession())
            build();
    };
}

void TBuildCommands::AddMenuCommands()
{
    const auto add = [this](TCommand ACommand) {
        ACommand.Enabled = [this] { return CanBuild(); };
        FWorkbench.Commands().Add(mnProject, std::move(ACommand));
    };
    const auto onActive = [this](TOTACompileMode AMode) {
        return AfterDebugSession([this, AMode] {
            // The active project is looked up when the command runs, so the command follows a
            // change of project. The last argument clears the lines of the previous build.
            FWorkbench.Builder().CompileProject(*FWorkbench.Workspace().ActiveProject(), AMode, false, true);
        });
    };
    const auto onAll = [this](TOTACompileMode AMode) {
        return AfterDebugSession([this, AMode] { FWorkbench.Builder().CompileAll(AMode); });
    };

    add({.Name = "ProjectCompileCommand",
         .Caption = Tr("&Compile", "&Compilieren"),
         .ShortCut = "Ctrl+F9",
         .Icon = siBuild,
         .OnToolBar = true,
         .BeginsGroup = true,
         .Execute = onActive(cmOTAMake)});
    add({.Name = "ProjectBuildCommand",
         .Caption = Tr("&Build", "&Erzeugen"),
         .ShortCut = "Shift+F9",
         .Execute = onActive(cmOTABuild)});
    add({.Name = "ProjectCleanCommand", .Caption = Tr("C&lean", "&Bereinigen"), .Execute = onActive(cmOTAClean)});
    add({.Name = "ProjectCompileAllCommand",
         .Caption = Tr("Co&mpile All Projects", "Alle Projekte co&mpilieren"),
         .BeginsGroup = true,
         .Execute = onAll(cmOTAMake)});
    add({.Name = "ProjectBuildAllCommand",
         .Caption = Tr("B&uild All Projects", "Alle Projekte er&zeugen"),
         .Execute = onAll(cmOTABuild)});
    // The dialog does not go through AfterDebugSession, as it starts no build. It still needs
    // CanBuild, because it dereferences the active project.
    add({.Name = "ProjectOptionsCommand",
         .Caption = Tr("&Options...", "&Optionen..."),
         .ShortCut = "Ctrl+Shift+F11",
         .Icon = siSettings,
         .BeginsGroup = true,
         .Execute = [this] { TProjectOptionsDialog(*FWorkbench.Workspace().ActiveProject()).Execute(); }});
}

void TBuildCommands::AddVerbs()
{
    struct TVerb
    {
        const char* Name;
        TOTACompileMode Mode;
        std::string ProjectCaption;
        const char* GroupName;
        std::string GroupCaption;
    };
    // Each row yields two verbs: the first gives "Make" for a project node and "CompileAll" for
    // the group node.
    const TVerb verbs[] = {
        {"Make", cmOTAMake, Tr("&Compile", "&Compilieren"), "CompileAll", Tr("&Compile All", "Alle &compilieren")},
        {"Build", cmOTABuild, Tr("&Build", "Er&zeugen"), "BuildAll", Tr("&Build All", "Alle &erzeugen")},
        {"Clean", cmOTAClean, Tr("C&lean", "&Bereinigen"), "CleanAll", Tr("C&lean All", "Alle &bereinigen")}};

    auto& manager = FWorkbench.Feature<TProjectManager>();
    auto& builder = FWorkbench.Builder();
    const auto canBuild = [this](const TProjectNode&) { return CanBuild(); };
    for (const auto& verb : verbs) {
        // The mode is copied because the table of verbs ends with this method, while the function
        // is called later. Unlike the menu, the verb builds the project of its node, which need
        // not be the active one.
        const auto one = [this, &builder, mode = verb.Mode](const TProjectNode& ANode) {
            if (EndDebugSession())
                builder.CompileProject(*ANode.Project, mode, false, true);
        };
        const auto all = [this, &builder, mode = verb.Mode](const TProjectNode&) {
            if (EndDebugSession())
                builder.CompileAll(mode);
        };
        manager.AddVerb({verb.Name, verb.ProjectCaption, {pnProject}, one, canBuild});
        manager.AddVerb({verb.GroupName, verb.GroupCaption, {pnGroup}, all, canBuild});
    }
}

bool TBuildCommands::AskToTrust(const std::string& AProjectFile, const TStringArray& ACommands)
{
    return Confirm(
        TrFormat("%s has build events, which run these commands:\n\n%s\n\nDo you trust this project?",
                 "%s enthält Build-Ereignisse, die diese Befehle ausführen:\n\n%s\n\nVertrauen Sie diesem Projekt?",
                 ExtractFileName(AProjectFile), Join(ACommands, "\n")),
        mrNo);
}

// Called by the builder on the main thread while its worker compiles. The old mark goes first, so
// that it is not taken for a result of the new build.
void TBuildCommands::Watch(TBuildProgress& AProgress, bool AWait)
{
    RemoveErrorMark();
    TProgressForm(AProgress, AWait).ShowModal();
    // No result means that the window closed before the build ended. The builder takes that as a
    // cancellation, so no status is shown here.
    if (!AProgress.Succeeded.has_value())
        return;
    FWorkbench.Window().SetStatus(sfActivity,
                                  *AProgress.Succeeded ? Tr("Success", "Erfolg") : Tr("Failed", "Misslungen"));
    if (!*AProgress.Succeeded)
        ShowFirstError();
}

void TBuildCommands::ShowFirstError()
{
    const auto& lines = FWorkbench.Messages().BuildGroup().Lines();
    // Hints and warnings are passed over, and so are errors without a file or line, such as an
    // exception logged while the build was being prepared.
    const auto first = std::ranges::find_if(lines, [](const TMessageLine& ALine) {
        return (ALine.Kind == otamkError || ALine.Kind == otamkFatal) && !ALine.FileName.empty() && ALine.Line > 0;
    });
    if (first == lines.end())
        return;
    // By value: opening the file may add messages, which moves the lines.
    const TMessageLine error = *first;
    // The file is remembered only if an editor came up, since RemoveErrorMark uses the name to
    // find the mark again.
    if (auto* editor = FWorkbench.Modules().ShowSource(error.FileName, error.Line, error.Column)) {
        editor->Marks().Add(lfError, error.Line);
        FMarkedFile = error.FileName;
    }
}

void TBuildCommands::RemoveErrorMark()
{
    // Looked up by name each time, because the editor may have been closed since the mark was set.
    if (auto* editor = FWorkbench.Modules().FindEditor(FMarkedFile))
        editor->Marks().RemoveAll(lfError);
    FMarkedFile.clear();
}

} // namespace Kelm::Workbench
