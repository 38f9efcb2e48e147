// The IDE may throw and still have written a file, or fail without a word. So the answers say what was looked up
// after the save, never what an error suggests.
#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.FileSnapshot.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.Shared.h"
#include "platform/os/Path.h"
#include "platform/runtime/Failure.h"

namespace Kelm::Mcp {
namespace {

constexpr char Description[] =
    "Saves the file given by the \"file\" parameter in the Delphi IDE. Re-Targeted: the file is resolved and "
    "shown first, so a user switching the active editor cannot cause the wrong file to be saved. Use "
    "editor_save_all to save every modified file at once. If the IDE reports an error during the save, the "
    "answer says whether the file still has unsaved changes - looked up afterwards, not inferred from the "
    "error: a save the IDE completed despite the error is reported as saved, with the IDE's message. A "
    ".dproj or .groupproj saves that project or project group as a whole (with a project also its .dpr/.dpk) "
    "- the way to write what buildprofile_*, inkseal_set_config, sbom_set_config or project_set_options left "
    "as pendingSave without also writing everything else unsaved in the shared IDE. The Tools API cannot "
    "tell whether a project is modified, so the answer compares the files on disk before and after: written "
    "with changes, or written again with the same content. If the IDE holds no unsaved changes at all, "
    "nothing is written (\"Already up to date\").";
constexpr char FileHelp[] =
    "Full path or unit name of the target file (must be open in the IDE), or the .dproj/.groupproj of an "
    "open project or project group to save it as a whole. Required.";

struct TSaveArgs
{
    // Takes a source file as well as a project or group file; the extension decides which way
    // SaveCurrentFile goes.
    TPathArg File{"file", FileHelp, Required};
};

// Judges a save that raised an error by the state of the module afterwards. The checks build on
// each other: state unreadable, still modified, nothing to save in the first place. What passes
// all three was modified before and no longer is, so it counts as saved.
TMcpToolResult SaveFailureOutcome(const TRef<IOTAModule>& AModule, const std::string& AFileName, bool AWasModified,
                                  const std::string& AMessage)
{
    bool stillModified = false;
    // The lookup can fail as well, for instance after the same trouble that broke the save. The
    // answer then gives both messages and leaves the state open instead of guessing.
    if (const auto failure = CatchFailure([&] { stillModified = ModuleHasModifiedEditor(AModule); }))
        return ErrorResult(Format(EditorErrors::SaveStateUnknown, AMessage, AFileName, failure->Message));
    if (stillModified)
        return ErrorResult(Format(EditorErrors::StillModified, AMessage, AFileName));
    // Unmodified before and after means that the save had nothing to write, so reporting success
    // would be misleading.
    if (!AWasModified)
        return ErrorResult(Format(EditorErrors::NothingSaved, AMessage, AFileName));
    // The caller gets a success, so the IDE's message is also logged as a warning and does not get
    // lost.
    PluginLogWarning(Loc::FormatBoth(
        "EditorLog.SavedAnyway",
        R"(editor_save_current_file: the IDE raised "%s" while saving %s - the file has no unsaved changes afterwards.)",
        AMessage, AFileName));
    return {
        fmt::format(R"(Saved: {} (the IDE reported "{}" during the save, but the file no longer has unsaved changes))",
                    AFileName, AMessage)};
}

TMcpToolResult SaveSourceFile(const std::string& AFile)
{
    const auto editor = FindFileSourceEditor(AFile, true);
    const auto module = editor->GetModule();
    // Fetched before the save, so the error path can name the file without asking the editor
    // again.
    const auto name = editor->GetFileName();
    // Declared outside the try block so that the handler can read it. If the first lookup throws,
    // it stays false, and SaveFailureOutcome will not claim that something was saved.
    bool wasModified = false;
    try {
        wasModified = ModuleHasModifiedEditor(module);
        // Asks about the module, not just this editor, because the save below also works on the
        // whole module.
        if (!wasModified)
            return {"Already up to date: " + name};
        SaveModuleConfirmed(module);
        return {"Saved: " + name};
    } catch (const EToolRefusal&) {
        // A refusal is already a finished answer for the caller, so it passes through unchanged
        // instead of being judged as an IDE error.
        throw;
    } catch (const std::exception& error) {
        NoteCaughtError(error);
        return SaveFailureOutcome(module, name, wasModified, error.what());
    }
}

// Goes by the extension alone: "App.dproj" is a project, while "App.dpr", "Unit1.pas" or a bare
// unit name takes the source file path.
bool IsProjectFileName(std::string_view AText)
{
    return MatchText(ExtractFileExt(TrimView(AText)), {".dproj", ".groupproj"});
}

TRef<IOTAModule> FindProjectModule(const std::string& AFile)
{
    auto module = FindOpenModule(AFile);
    const auto extension = ExtractFileExt(TrimView(AFile));
    // The module has to support the interface that fits the requested extension: a project group
    // for .groupproj, a project for .dproj.
    const bool isOfKind = SameText(extension, ".groupproj") ? Supports<IOTAProjectGroup>(module) != nullptr
                                                            : Supports<IOTAProject>(module) != nullptr;
    // The interface alone is not enough; the module's file name must carry the requested extension
    // too. Otherwise a lookup that ended at a different kind of file would save something the
    // caller did not name.
    if (!isOfKind || !HasExtension(module->GetFileName(), extension))
        throw EToolRefusal(Format(EditorErrors::NoProjectModule, AFile, module->GetFileName()));
    return module;
}

/// The module's own file comes first, and only there.
std::vector<TFileSnapshot> SnapshotModuleFiles(const TRef<IOTAModule>& AModule)
{
    // SaveProjectFile reads front() as the module's own file, so the order in this list matters.
    // The first name is always taken; later names that point to the module's own file are skipped.
    std::vector<TFileSnapshot> snapshots;
    for (const auto& name : ModuleFileNames(AModule))
        if (snapshots.empty() || !SameFile(name, AModule->GetFileName()))
            snapshots.push_back(TFileSnapshot::Take(name));
    return snapshots;
}

// Compares each snapshot with the disk as it is now, so it has to run after the save. Files that
// were not written are left out, and the result is empty if that applies to all of them. With
// App.dproj changed and App.dpr rewritten as it was, both groups appear, changes first.
std::string DescribeWrittenFiles(const std::vector<TFileSnapshot>& ASnapshots)
{
    TStringArray changed, same;
    for (const auto& snapshot : ASnapshots)
        if (const auto change = snapshot.Compare(); change != scNotWritten)
            (change == scChanged ? changed : same).push_back(ExtractFileName(snapshot.FileName));
    return (changed.empty() ? "" : " - written with changes: " + Join(changed, ", ")) +
           (same.empty() ? "" : " - written again with the same content: " + Join(same, ", "));
}

/// A project cannot say whether it is modified, so its files are compared before and after.
TMcpToolResult SaveProjectFile(const std::string& AFile)
{
    const auto module = FindProjectModule(AFile);
    const auto name = module->GetFileName();
    // Looks at the whole IDE, as the project gives no answer of its own. Unsaved changes in any
    // other file are therefore enough to let the save go ahead.
    if (HasUnsavedChanges() == false)
        return {"Already up to date: " + name + " (the IDE holds no unsaved changes)"};

    // Asked before anything is written; a text that is not empty is the reason for refusing.
    if (auto refusal = SettingsModuleRefusal(module); !refusal.empty())
        throw EToolRefusal(refusal);
    // Must be taken before the save, or there would be nothing to compare the written files with.
    const auto snapshots = SnapshotModuleFiles(module);
    // The error is kept rather than returned at once, because the files may have been written all
    // the same; the checks below decide.
    const auto failure = CatchFailure([&] { SaveModuleConfirmed(module); });
    std::string warning;
    if (failure) {
        const auto message = Loc::ErrorText(failure->Message, failure->GermanMessage);
        NoteCaughtError(message);
        PluginLogWarning(Loc::FormatBoth("EditorLog.RaisedWhileSaving",
                                         R"(editor_save_current_file: the IDE raised "%s" while saving %s)", message,
                                         name));
        warning = Format(EditorErrors::RaisedDuringSave, failure->Message, KnownIdeIssueHint(failure->Message));
    }
    // The IDE leaves a file alone that holds on disk what it would write, so only a save that raised wrote too little.
    if (failure && snapshots.front().Compare() == scNotWritten)
        return ErrorResult(Format(EditorErrors::NotWritten, name, warning));
    // Looked up only after an error. The module's own file was written by then, but another of its
    // files may still be unsaved, and the answer should name that one. True is passed because an
    // editor was just found modified.
    if (const auto unsaved = failure ? FindModifiedEditor(module) : nullptr)
        return SaveFailureOutcome(module, unsaved->GetFileName(), true, failure->Message);
    // Asked again after the save, so it speaks of what is left over, and only when the IDE clearly
    // says yes.
    const auto others = HasUnsavedChanges() == true
                            ? " The IDE still holds unsaved changes in other files (ide_list_open_modules)."
                            : "";
    auto written = DescribeWrittenFiles(snapshots);
    // Reached only by a save that raised nothing: with an error and the module's own file
    // unwritten, the function has already returned. So nothing written means here that the disk
    // was up to date.
    if (written.empty())
        written = " - its files on disk held what the IDE holds already, so none was written again";
    return {fmt::format("Saved: {}{}.{}{}", name, written, others, warning)};
}

TMcpToolResult SaveCurrentFile(const TSaveArgs& AArgs)
{
    const auto file = ArgString(AArgs.File);
    // The file name is captured by reference and the choice is made inside the callback, so both
    // kinds of save run under WithIde.
    return WithIde([&] { return IsProjectFileName(file) ? SaveProjectFile(file) : SaveSourceFile(file); });
}

} // namespace

void RegisterSaveCurrent(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, EditorErrorText);
    // Idempotent fits because a repeated call finds nothing left to save and answers that the file
    // is up to date, or writes the same content again.
    ARegistry.Add({.Name = "editor_save_current_file", .Description = Description, .Annotations = {.Idempotent = true}},
                  SaveCurrentFile, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
