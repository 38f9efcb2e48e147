/*
 * Saves the modified modules one by one and then, if the IDE still reports unsaved changes, runs
 * the IDE's own save command for what no editor shows. SaveEverything drives both stages:
 * PendingSaves lists and orders the work, SaveOne turns each module into an entry of the answer,
 * and HasUnsavedChanges decides whether RunIdeSaveAll follows. File ages taken before a save and
 * compared after it tell which files were written, so the snapshot has to come first. A failed
 * save is caught and becomes data in the answer, which lets the remaining modules have their turn.
 */
#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.BareErrors.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Actions.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/ide/Kelm.MCP.Ide.WrittenFiles.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.FileSnapshot.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.Shared.h"
#include "platform/runtime/Failure.h"

#include <algorithm>

namespace Kelm::Mcp {
namespace {

// The forms-last order and the field names promised here are produced by PendingSaves, SaveOne,
// SaveEverything and RunIdeSaveAll, so a change there must be matched in this text.
constexpr char Description[] =
    "Saves every modified file open in the Delphi IDE, one by one. Each file is saved on its own - one that "
    "throws does not stop the rest. The answer reports every file it touched ({file, saved, error}) plus "
    "savedCount/failedCount, so an unsaved file is visible without looking at the disk; isError is set when "
    "at least one file failed. Form-bound units (.dfm) are saved last: the designer save path is the one "
    "that faults, and it must not take the plain units with it. If the IDE then still holds unsaved changes "
    "that no editor shows - a project or project group marked modified by changed options or by settings "
    "stored in the .dproj/.groupproj (what buildprofile_* and inkseal_set_config report as pendingSave) - it "
    "runs the IDE's own \"Save All\" and reports under ideSaveAll which files that actually wrote (by "
    "timestamp) and whether anything is still unsaved (unsavedRemaining, also sets isError). A module that "
    "was never saved blocks that step: the IDE would ask for a file name. To write just one project or "
    "project group, pass its .dproj/.groupproj to editor_save_current_file instead.";
// Goes into the answer when HasUnsavedChanges yields no value; isError then depends on the failed
// files alone.
constexpr char NoSaveAllWarning[] =
    "The IDE's \"Save All\" command was not found - unsaved changes that no editor shows (project options, "
    "settings stored in a .dproj/.groupproj) could not be checked.";

// The file name is fixed when the list is made, since after its save a module may have no modified
// editor left to ask.
struct TPendingSave
{
    TRef<IOTAModule> Module;
    std::string FileName;
};

/// The IDE's message in German is kept for the Kelm tab, where the answer's line shows it.
std::string DescribeFailure(const TFailure& AFailure)
{
    NoteCaughtError(Loc::ErrorText(AFailure.Message, AFailure.GermanMessage));
    // The hint is appended without a separator, so it has to bring its own.
    return AFailure.ClassName + ": " + AFailure.Message + KnownIdeIssueHint(AFailure.Message);
}

bool IsPlainUnit(const TPendingSave& ASave)
{
    return !FormEditorOf(ASave.Module);
}

/// Units with a form come last: a fault of the designer must not take the plain units with it.
std::vector<TPendingSave> PendingSaves(const TModules& AModules)
{
    std::vector<TPendingSave> saves;
    // A module gets one entry even if several of its editors are modified, because saving is done
    // by module.
    for (const auto& module : AModules)
        if (const auto editor = FindModifiedEditor(module))
            saves.push_back({module, editor->GetFileName()});
    // Stable, so that each group keeps the order of the module list: A (form), B, C (form), D are
    // saved as B, D, A, C.
    std::ranges::stable_partition(saves, IsPlainUnit);
    return saves;
}

/// A module's save writes all its files that changed: a project's also writes its .dproj when the .dpr is the
/// modified editor that names the entry.
TJson SaveOne(const TPendingSave& ASave)
{
    const TModules module{ASave.Module};
    auto before = SnapshotFileAges(module);
    // Catching here, inside the single entry, is what keeps the loop over the other modules going.
    const auto failure = CatchFailure([&] { SaveModuleConfirmed(ASave.Module); });
    auto entry = TJson::Object({{"file", ASave.FileName}, {"saved", !failure}});
    // Filled in on failure too: a save that throws halfway may already have written some of the
    // module's files.
    entry.Add("written", TJson::ArrayOf(FilesWrittenSince(std::move(before), module)));
    // SaveEverything counts failures by the presence of this key, so it may be added only when the
    // save failed.
    if (failure)
        entry.Add("error", DescribeFailure(*failure));
    return entry;
}

// Modules without a file on disk for which the IDE's command would have to ask for a name.
// Projects and project groups count even without a modified editor, since their changes need not
// show in one. Other modules count only with a modified editor, so a new but untouched unit does
// not block the step.
TStringArray UnnamedModules(const TModules& AModules)
{
    TStringArray names;
    for (const auto& module : AModules)
        if (!FileExists(module->GetFileName()) &&
            (Supports<IOTAProject>(module) || Supports<IOTAProjectGroup>(module) || ModuleHasModifiedEditor(module)))
            names.push_back(module->GetFileName());
    return names;
}

/// What the saves above left unsaved. The IDE's command would ask about a file that another program changed, and
/// nobody may be there to answer.
TStringArray UnsavedEditorFiles(const TModules& AModules)
{
    TStringArray names;
    for (const auto& module : AModules)
        if (const auto editor = FindModifiedEditor(module))
            names.push_back(editor->GetFileName());
    return names;
}

// Three checks stand before the command, and the first that objects ends the step with ran=false
// and unsavedRemaining=true, which makes the whole answer an error.
TJson RunIdeSaveAll()
{
    // Listed afresh after the single saves, so that the checks judge the state these have left.
    const auto modules = GetOpenModules();
    if (auto refusal = UnsavedSettingsRefusal(); !refusal.empty())
        return TJson::Object({{"ran", false}, {"reason", std::move(refusal)}, {"unsavedRemaining", true}});
    if (const auto unsaved = UnsavedEditorFiles(modules); !unsaved.empty())
        return TJson::Object({{"ran", false},
                              {"reason", Format(EditorErrors::SaveAllAfterFailures, Join(unsaved, ", "))},
                              {"unsavedRemaining", true}});
    if (const auto unnamed = UnnamedModules(modules); !unnamed.empty())
        return TJson::Object({{"ran", false},
                              {"reason", Format(EditorErrors::SaveAllUnnamed, Join(unnamed, ", "))},
                              {"unsavedRemaining", true}});
    auto before = SnapshotFileAges(modules);
    // A project file that cannot be written must not cost the agent the report on the others.
    const auto failure = CatchFailure([] { ExecuteIdeAction("FileSaveAllCommand"); });
    // Built whether or not the command threw, since it may have written some files before it
    // failed. If the IDE's state cannot be told at this point, unsavedRemaining is false.
    auto report = TJson::Object({{"ran", true},
                                 {"written", TJson::ArrayOf(FilesWrittenSince(std::move(before), GetOpenModules()))},
                                 {"unsavedRemaining", HasUnsavedChanges().value_or(false)}});
    if (failure)
        report.Add("error", DescribeFailure(*failure));
    return report;
}

TMcpToolResult SaveEverything()
{
    const auto services = RequireIdeService<IOTAModuleServices>(EditorErrors::BareModuleServices);
    // Of five entries with one error, failedCount is 1 and savedCount 4; with nothing modified the
    // list is empty and both are 0.
    const auto files = TJson::ArrayOf(PendingSaves(OpenModules(services)), SaveOne);
    const auto failed = std::ranges::count_if(files.Items(), [](const TJson& AFile) { return AFile.Has("error"); });
    auto answer =
        TJson::Object({{"files", files}, {"savedCount", std::ssize(files.Items()) - failed}, {"failedCount", failed}});
    // No value means that the IDE could not be asked, which is not the same as "nothing unsaved"
    // and therefore gets a warning.
    if (const auto unsaved = HasUnsavedChanges(); !unsaved)
        answer.Add("warning", NoSaveAllWarning);
    else if (*unsaved)
        answer.Add("ideSaveAll", RunIdeSaveAll());
    // The ideSaveAll entry exists only if the second stage ran; otherwise this lookup is relied on
    // to read as false.
    return JsonResult(answer, failed > 0 || answer["ideSaveAll"]["unsavedRemaining"].AsBool());
}

} // namespace

void RegisterSaveAll(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, EditorErrorText);
    ARegistry.Add({.Name = "editor_save_all",
                   .Description = Description,
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  [] { return WithIde(WithBareErrors(SaveEverything)); }, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
