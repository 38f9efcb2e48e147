/*
 * Fills the File menu, adds one command to the Project menu, and carries these commands out. The
 * constructor adds the opening, saving and closing commands in that order, which is also their
 * order in the menu. The handlers run later and look up the current module or page at that moment;
 * opening is left to the workspace, saving and closing to the modules and editor pages. Several
 * handlers use the current module or page without a null check and rely on their Enabled callback
 * for it.
 */
#include "workbench/shell/FileCommands.h"

#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Dialogs.h"
#include "workbench/app/Workbench.h"
#include "workbench/editor/Editors.h"
#include "workbench/shell/WorkbenchForm.h"

namespace Kelm::Workbench {

TFileCommands::TFileCommands(TWorkbench& AWorkbench) : FWorkbench(AWorkbench)
{
    // The service list gets the address of the member, so filters that add-ons register arrive in
    // the same FFilters that OpenFiles reads.
    AWorkbench.Services().Add(&FFilters);
    AddOpening();
    AddSaving();
    AddClosing();
}

void TFileCommands::AddOpening()
{
    auto& commands = FWorkbench.Commands();
    commands.Add(mnFile, {.Name = "FileNewUnitCommand",
                          .Caption = Tr("&New Unit...", "&Neue Unit..."),
                          .ShortCut = "Ctrl+N",
                          .Icon = siFile,
                          .OnToolBar = true,
                          .Execute = [this] { NewUnit(); }});
    commands.Add(mnFile, {.Name = "FileOpenCommand",
                          .Caption = Tr("&Open...", "Ö&ffnen..."),
                          .ShortCut = "Ctrl+O",
                          .Icon = siOpen,
                          .OnToolBar = true,
                          .Execute = [this] { OpenFiles(); }});
    commands.Add(mnFile, {.Name = "FileOpenProjectCommand",
                          .Caption = Tr("Open Pro&ject...", "&Projekt öffnen..."),
                          .ShortCut = "Ctrl+F11",
                          .Icon = siProject,
                          .OnToolBar = true,
                          .Execute = [this] { OpenProject(true); }});
    // Shares OpenProject with the command above; the false for ANewGroup is all that sets the two
    // apart.
    commands.Add(mnProject, {.Name = "ProjectAddExistingProjectCommand",
                             .Caption = Tr("Add E&xisting Project...", "E&xistierendes Projekt hinzufügen..."),
                             .Execute = [this] { OpenProject(false); }});
}

void TFileCommands::AddSaving()
{
    auto& commands = FWorkbench.Commands();
    // The lambdas below outlive this function. Capturing the name by reference still works,
    // because it refers to the workbench's own module list and not to a local object.
    auto& modules = FWorkbench.Modules();
    // Execute dereferences CurrentModule() unchecked. Enabled is false without a module, and also
    // when the module has nothing to save.
    commands.Add(mnFile, {.Name = "FileSaveCommand",
                          .Caption = Tr("&Save", "&Speichern"),
                          .ShortCut = "Ctrl+S",
                          .Icon = siSave,
                          .OnToolBar = true,
                          .BeginsGroup = true,
                          .Execute = [this] { CurrentModule()->Save(false, false); },
                          .Enabled = [this] { return CurrentModule() && CurrentModule()->IsModified(); }});
    // Unlike Save, this is enabled for an unmodified module too, but never while the current
    // module is a TProject. The true in the first argument is what makes it differ from Save.
    commands.Add(mnFile, {.Name = "FileSaveAsCommand",
                          .Caption = Tr("Save &As...", "Speichern &unter..."),
                          .Execute = [this] { CurrentModule()->Save(true, false); },
                          .Enabled = [this] { return CurrentModule() && !dynamic_cast<TProject*>(CurrentModule()); }});
    commands.Add(mnFile, {.Name = "FileSaveAllCommand",
                          .Caption = Tr("Sa&ve All", "&Alles speichern"),
                          .ShortCut = "Shift+Ctrl+S",
                          .Execute = [&modules] { modules.SaveAll(); },
                          .Enabled = [&modules] { return modules.HasUnsavedChanges(); }});
    // Needs a module but no changes: an unmodified one is reread without a question, see Revert.
    commands.Add(mnFile, {.Name = "FileReloadCommand",
                          .Caption = Tr("&Reload", "Neu &laden"),
                          .Icon = siRefresh,
                          .Execute = [this] { Revert(); },
                          .Enabled = [this] { return CurrentModule() != nullptr; }});
}

void TFileCommands::AddClosing()
{
    auto& commands = FWorkbench.Commands();
    auto& modules = FWorkbench.Modules();
    // Fetched once, while this feature is being constructed, and kept by the handlers. TEditors
    // must therefore be obtainable by then and stay alive as long as the command does.
    auto& editors = FWorkbench.Feature<TEditors>();
    // Works on the current page and not on the module, so the null check in Enabled is on the page
    // as well.
    commands.Add(mnFile, {.Name = "FileCloseCommand",
                          .Caption = Tr("&Close", "S&chließen"),
                          .ShortCut = "Ctrl+W",
                          .BeginsGroup = true,
                          .Execute = [&editors] { editors.CurrentPage()->RequestClose(); },
                          .Enabled = [&editors] { return editors.CurrentPage() != nullptr; }});
    // All() is asked again at each call, so the command covers the modules open at that moment and
    // not those open at start.
    commands.Add(mnFile, {.Name = "FileCloseAllCommand",
                          .Caption = Tr("C&lose All", "Alle sc&hließen"),
                          .Execute = [&modules] { modules.Close(modules.All(), false); },
                          .Enabled = [&modules] { return !modules.All().empty(); }});
    // Closes the main window instead of ending the program here, so leaving by the menu takes the
    // same path as closing the window.
    commands.Add(mnFile, {.Name = "FileExitCommand",
                          .Caption = Tr("E&xit", "&Beenden"),
                          .ShortCut = "Ctrl+Q",
                          .BeginsGroup = true,
                          .Execute = [this] { FWorkbench.Window().Close(); }});
}

void TFileCommands::NewUnit()
{
    // The dialog's own overwrite prompt is off because agreeing to it would be pointless: an
    // existing file is refused below.
    const auto path = PromptSaveFile({.Title = Tr("New Unit", "Neue Unit"),
                                      .Filter = "Units (*.pas)|*.pas",
                                      .InitialDir = CurrentFolder(),
                                      .FileName = "Unit1.pas",
                                      .DefaultExt = "pas",
                                      .OverwritePrompt = false});
    if (!path)
        return;
    // Pascal expects the unit name to match the file name, so the stem goes into the header:
    // "Main.pas" starts with "unit Main;".
    const auto text = Format("unit %s;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n", ExtractFileStem(*path));
    // Creating the file and finding out whether it exists are one step, so a file that appears
    // after the dialog has closed is not overwritten either. On failure the exception skips Open.
    if (!CreateFileExclusive(*path, Utf8Bom + text))
        throw TrError<Exception>("%s already exists.", "%s existiert bereits.", *path);
    FWorkbench.Workspace().Open(*path);
}

void TFileCommands::OpenFiles()
{
    // A dialog filter is a row of "name|masks" pairs. The add-ons' pairs go between the two built
    // in, and their trailing "|" is added only if there are some, since a stray separator would
    // shift the pairs after it.
    const auto added = FFilters.DialogFilter();
    const auto filter = Tr("Pascal files", "Pascal-Dateien") + "|*.pas;*.inc;*.dpr;*.dpk;*.dproj;*.groupproj|" +
                        (added.empty() ? "" : added + "|") + Tr("All files", "Alle Dateien") + "|*.*";
    // The files are opened one by one. If Open throws for the second of three, the first stays
    // open and the third is not tried.
    for (const auto& path :
         PromptOpenFiles({.Title = Tr("Open", "Öffnen"), .Filter = filter, .InitialDir = CurrentFolder()}))
        FWorkbench.Workspace().Open(path);
}

void TFileCommands::OpenProject(bool ANewGroup)
{
    const auto filter = Tr("Projects and groups", "Projekte und Gruppen") + "|*.dproj;*.groupproj;*.dpr;*.dpk";
    if (const auto path = PromptOpenFile(
            {.Title = Tr("Open Project", "Projekt öffnen"), .Filter = filter, .InitialDir = CurrentFolder()}))
        FWorkbench.Workspace().OpenProject(*path, ANewGroup);
}

void TFileCommands::Revert()
{
    // CurrentModule returns a bare pointer. The TRef keeps the module alive while the dialog is up
    // and during the refresh, even if it gets closed meanwhile.
    const TRef<TIdeModule> module = CurrentModule();
    const auto question = TrFormat("Discard your changes to %s?", "Ihre Änderungen an %s verwerfen?",
                                   ExtractFileName(module->GetFileName()));
    // The question is asked only if there are edits to lose; anything but agreement leaves the
    // module as it is.
    if (!module->IsModified() || Confirm(question, mrNo))
        module->Refresh(true);
}

TIdeModule* TFileCommands::CurrentModule() const
{
    // Null when no editor is current, which the Enabled callbacks and CurrentFolder depend on.
    const auto* editor = FWorkbench.Modules().CurrentEditor();
    return editor ? editor->Module() : nullptr;
}

std::string TFileCommands::CurrentFolder() const
{
    // The module being edited wins over the active project, so a dialog starts in the folder of
    // the file in front of the user.
    const TIdeModule* module = CurrentModule() ? CurrentModule() : FWorkbench.Workspace().ActiveProject();
    return module ? ExtractFileDir(module->GetFileName()) : "";
}

} // namespace Kelm::Workbench
