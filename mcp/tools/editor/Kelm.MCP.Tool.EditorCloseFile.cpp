// The close is always forced: a question about unsaved changes would block a server that nobody watches.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.Shared.h"
#include "platform/runtime/Failure.h"

#include <algorithm>

namespace Kelm::Mcp {
namespace {

constexpr char Description[] =
    "Closes a file in the Delphi IDE (force-close - the IDE save dialog is always suppressed so a modal "
    "prompt cannot block the headless server). forceSave=true (the default) runs the IDE's save for the "
    "module before closing - also when nothing is unsaved. forceSave=false closes WITHOUT saving: unsaved "
    "changes are DISCARDED silently (no prompt), and when there are none, nothing is lost. Which one is safe "
    "depends on that, not on the default: if the file holds no unsaved changes - you saved it with "
    "editor_save_current_file, or only read it - close it with forceSave=false. This matters most for a form "
    "or frame unit (.pas with .dfm): saving it writes the form through the form designer, and that path can "
    "fault - an access violation in vcldesigner370.bpl that repeats on every further save of that unit, or a "
    ".dfm written back with changed sizes. Keep forceSave=true only when the buffer holds edits that still "
    "have to reach disk. Check before closing with ide_list_open_modules: \"modified\" per file, "
    "\"unsavedChanges\" for the IDE as a whole. After a designer fault \"modified\" can read false while the "
    "form part is still inconsistent, so before discarding, confirm on disk (e.g. git diff) that nothing you "
    "need lives only in the buffer. A project source (.dpr/.dpk/.dproj) or a project group is NOT just a "
    "file: closing it closes the whole project (or group) with all its files. That is refused unless "
    "closeProject=true is passed. Reserves the IDE while it runs (a concurrent call that needs the IDE "
    "answers busy) and is refused while a dialog blocks the IDE. If the IDE reports an error while saving or "
    "closing, the answer says whether the file is still open and still has unsaved changes - looked up "
    "afterwards, not inferred from the error: a close the IDE completed despite the error is reported as "
    "closed.";
constexpr char FileNameHelp[] =
    "Full path or unit name of the file to close (must be open in the IDE). Required - the named file is "
    "closed, never the (possibly switched) active editor.";
constexpr char ForceSaveHelp[] =
    "true (default): run the IDE's save before closing - for a form or frame unit that writes the .dfm "
    "through the form designer. false: close WITHOUT saving - unsaved changes are discarded silently (no "
    "prompt); with none, nothing is lost. For a file without unsaved changes false is the safer choice.";
constexpr char CloseProjectHelp[] =
    "Must be true to close a project source (.dpr/.dpk/.dproj) or a project group - that closes the whole "
    "project or group, not just the editor tab. Default false: such a call is refused and nothing is closed.";

// Holds what differs in the answers for a file, a project and a project group. Close compares the
// address of a kind with those of the constants below, so a kind has to be passed on by reference;
// a copy would match none of them.
struct TModuleKind
{
    const char* Name;
    // The path is appended directly, so the text has to end with its own separator.
    const char* ClosedText;
    /// For the log: the IDE's message and the path.
    const char* RaisedKey;
    TFormatPattern<std::string, std::string> RaisedText;
};
constexpr TModuleKind FileKind{
    "file", "Closed: ", "EditorLog.FileClosedAnyway",
    R"(editor_close_file: the IDE raised "%s" while closing %s - the file is closed nevertheless.)"};
constexpr TModuleKind ProjectKind{
    "project", "Closed project (with all its files): ", "EditorLog.ProjectClosedAnyway",
    R"(editor_close_file: the IDE raised "%s" while closing %s - the project is closed nevertheless.)"};
constexpr TModuleKind GroupKind{
    "project group", "Closed project group (with all its projects): ", "EditorLog.GroupClosedAnyway",
    R"(editor_close_file: the IDE raised "%s" while closing %s - the project group is closed nevertheless.)"};

// The step that was running when an exception came. CloseFailureOutcome picks its wording by it if
// the module is still open.
enum TClosePhase { cpSave, cpClose };

struct TCloseArgs
{
    TPathArg FileName{"fileName", FileNameHelp, Required};
    // Left out, this counts as true; CloseFile supplies that default, not the declaration.
    TArg<bool> ForceSave{"forceSave", ForceSaveHelp};
    TArg<bool> CloseProject{"closeProject", CloseProjectHelp};
};

// The group is tested before the project, so a module that offers both interfaces counts as a
// group. The result refers to one of the three constants, which Close relies on.
const TModuleKind& KindOf(const TRef<IOTAModule>& AModule)
{
    return Supports<IOTAProjectGroup>(AModule) ? GroupKind : Supports<IOTAProject>(AModule) ? ProjectKind : FileKind;
}

// Collects those modules of the project that the IDE has open. An entry that FindModule does not
// find is skipped, so the result can be empty.
TModules OpenUnitsOf(const IOTAProject& AProject)
{
    const auto services = RequireModuleServices();
    TModules units;
    for (const auto& info : ProjectModules(AProject))
        if (auto unit = services->FindModule(info.FileName))
            units.push_back(std::move(unit));
    return units;
}

/// A project takes its open units along, but for those of another open project; a group takes all of them.
TModules ModulesClosedWith(const TRef<IOTAModule>& AModule)
{
    // Stays empty for a plain file, so that callers then deal with the module alone.
    TModules modules;
    if (const auto closing = Supports<IOTAProject>(AModule)) {
        modules = OpenUnitsOf(*closing);
        // Units that another open project also has are taken out again. If the closing project has
        // A and B open and another project lists B, only A remains. The closing project itself
        // counts as an empty list here, or it would erase all of its own units.
        for (const auto& other : GetOpenProjects())
            for (const auto& shared : other == closing ? TModules() : OpenUnitsOf(*other))
                std::erase(modules, shared);
    } else if (Supports<IOTAProjectGroup>(AModule)) {
        // Units are added ahead of their project, so SaveBeforeClose saves them in that order. A
        // unit that two projects share is listed twice, which is why callers should test the state
        // of each entry when they reach it.
        for (const auto& project : GetOpenProjects()) {
            std::ranges::copy(OpenUnitsOf(*project), std::back_inserter(modules));
            modules.emplace_back(project);
        }
    }
    return modules;
}

// Saves the modules that close along with this one first, but only where they are modified, and
// then the module itself even if it is unmodified. The first save that fails throws and ends the
// run before anything is closed; modules saved up to then stay saved.
void SaveBeforeClose(const TRef<IOTAModule>& AModule)
{
    for (const auto& dependent : ModulesClosedWith(AModule))
        if (dependent->IsModified())
            SaveModuleConfirmed(dependent);
    // A settings file that tools may not write has nothing to save while nobody has changed it.
    if (!AModule->IsModified() && !SettingsModuleRefusal(AModule).empty())
        return;
    // A modified settings file that tools may not write still gets here. SaveModuleConfirmed
    // refuses it by throwing, so its changes are not dropped by the close that would follow.
    SaveModuleConfirmed(AModule);
}

// Counts the modules that close along too: an unmodified project with one modified unit still
// gives true.
bool WouldLoseChanges(const TRef<IOTAModule>& AModule)
{
    return AModule->IsModified() || std::ranges::any_of(ModulesClosedWith(AModule), [](const auto& ADependent) {
               return ADependent->IsModified();
           });
}

/// Answers from what the IDE holds now, since it may have closed the module despite the error.
TMcpToolResult CloseFailureOutcome(const TModuleKind& AKind, const std::string& APath, TClosePhase APhase,
                                   const std::string& AMessage)
{
    TRef<IOTAModule> module;
    bool modified = false;
    // The lookup can raise an error of its own. It is caught here so that the answer can carry
    // both messages, the first error and the reason why the state is unknown.
    const auto lookUpFailure = CatchFailure([&] {
        module = RequireIdeService<IOTAModuleServices>(EditorErrors::BareModuleServices)->FindModule(APath);
        // The null test comes first because FindModule gives nothing for a module that is no
        // longer open.
        modified = module && WouldLoseChanges(module);
    });
    if (lookUpFailure)
        return ErrorResult(Format(EditorErrors::CloseStateUnknown, AMessage, APath, lookUpFailure->Message));
    if (module) {
        const auto state = modified ? Format(EditorErrors::StillOpenModified, APath)
                                    : Format(EditorErrors::StillOpenUnmodified, APath);
        return ErrorResult(APhase == cpSave ? Format(EditorErrors::SaveBeforeCloseFailed, AMessage, state)
                                            : Format(EditorErrors::CloseFailed, AMessage, state));
    }
    // The module is gone, so the call counts as a success. The IDE's message is kept in the log
    // and in the answer.
    PluginLogWarning(Loc::FormatBoth(AKind.RaisedKey, AKind.RaisedText, AMessage, APath));
    return {fmt::format(R"({}{} (the IDE reported "{}" while closing, but the {} is no longer open))", AKind.ClosedText,
                        APath, AMessage, AKind.Name)};
}

TMcpToolResult Close(const std::string& AFile, bool AForceSave, bool ACloseProject)
{
    const auto module = FindOpenModule(AFile);
    const auto& kind = KindOf(module);
    // Read before the close, since the answer and the lookup after a failure both need the path
    // when the module may no longer be there.
    const auto path = module->GetFileName();
    // Refused before anything is saved or closed, so a project named by mistake is left as it was.
    if (&kind != &FileKind && !ACloseProject)
        return ErrorResult(&kind == &GroupKind ? Format(EditorErrors::InGroup, AFile, path)
                                               : Format(EditorErrors::InProject, AFile, path));
    auto phase = cpSave;
    try {
        if (AForceSave)
            SaveBeforeClose(module);
        // Set only once the save is through, so an exception from here on is reported as a failed
        // close and not as a failed save.
        phase = cpClose;
        // The argument forces the close without a question. A false result is turned into an
        // exception, so that it takes the same path through CloseFailureOutcome as an error the
        // IDE raises.
        if (!module->CloseModule(true))
            throw Exception(Format(EditorErrors::CloseCalledOff));
        return {kind.ClosedText + path};
    } catch (const std::exception& error) {
        return CloseFailureOutcome(kind, path, phase, error.what());
    }
}

TMcpToolResult CloseFile(const TCloseArgs& AArgs)
{
    // Taken before the work goes to the main thread and held until the result is back, so it
    // covers the save and the close as one operation.
    const TIdeLock lock;
    const bool forceSave = ArgBool(AArgs.ForceSave, true);
    const bool closeProject = ArgBool(AArgs.CloseProject);
    return SyncToolOnMainThread([&] { return Close(ArgString(AArgs.FileName), forceSave, closeProject); });
}

} // namespace

void RegisterCloseFileTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, EditorErrorText);
    ARegistry.Add({.Name = "editor_close_file", .Description = Description, .Annotations = {.Idempotent = true}},
                  CloseFile, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
