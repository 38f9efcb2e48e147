// project_rename_file: the rename of the Project Manager, checked beforehand and afterwards, with the uses clause of
// every project that switched put back as it was.
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/files/Kelm.MCP.File.Call.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"
#include "mcp/tools/project/files/Kelm.MCP.Project.FileTools.h"
#include "mcp/tools/project/files/Kelm.MCP.Project.SourceRepair.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/UnitScanner.h"

#include <algorithm>

namespace Kelm::Mcp {

namespace {

constexpr char Description[] =
    "Renames a file of a Delphi project the way an in-place rename in the Project Manager does (IOTAProject.Rename). "
    "The file is renamed on disk at once, together with its form file (.dfm/.fmx) and its unit declaration. The IDE "
    "then switches the uses clause (.dpr/.dpk) and the file reference (.dproj) of EVERY open project that contains "
    "the file, not only the one named - but only in memory: save those projects (editor_save_all) before building "
    "outside the IDE or committing. The answer lists the switched projects under \"projects\" and reports \"saved\": "
    "false. While switching, the IDE rewrites the whole uses clause and drops its comments and blank lines; the tool "
    "puts the previous clause back with just the one entry renamed and lists those projects under "
    "\"usesClauseRestored\". Comments the IDE drops before the clause (between the {$R} directives) or moves behind "
    "it are put back as well where it changed nothing else there; \"projectSource\" says per project what was "
    "written back or which comments are lost. A project source with LF line endings is converted to CRLF first (the "
    "IDE miscalculates its write positions in such a file) and listed under \"lineEndingsConverted\". Units that "
    "name the old unit in their own uses clause are NOT changed - find them with text_search. Every result is "
    "checked on disk and in each project; anything the IDE left undone is reported as an error.";

struct TRenameFileArgs
{
    TPathArg OldPath{"oldPath", "Current path of the file - full, or relative to the project's directory.", Required};
    TPathArg NewPath{"newPath",
                     "New path of the file - full, or relative to the project's directory. A rename that "
                     "only changes letter case is not supported.",
                     Required};
    TPathArg Project = OpenProjectArg();
};

// Returns an empty string when the scanned header is not that of a unit. RenameChecked treats the
// empty name as a problem, so a file without a unit header is reported as well.
std::string DeclaredUnitName(const std::string& AFile)
{
    const Pascal::TUnitScanner scanner(ReadAllText(AFile));
    return scanner.Header().Kind == Pascal::TSourceKind::skUnit ? scanner.Header().Name : std::string();
}

// Pairs an open project that contains the file with its source as captured before the rename.
// Source stays default-constructed when the rename is not from .pas to .pas, and is then not used
// for a repair.
struct TAffectedProject
{
    TRef<IOTAProject> Project;
    TCapturedSource Source;
};

// Records line ending conversions in two forms: Items as text for error messages, Counts as JSON
// for the full answer. RenameProjectFile owns the object and passes it down by reference, so the
// record outlives an exception thrown halfway through.
struct TConversions
{
    TStringArray Items;
    TJson Counts = TJson::Object();

    std::string Note() const
    {
        if (Items.empty())
            return {};
        return Format(ProjectErrors::RenameConversionNote, "", Join(Items, ", "));
    }
};

struct TFormFiles
{
    std::string From;
    std::string To;
};

std::optional<TFormFiles> FormFilesOf(const std::string& AOld, const std::string& ANew)
{
    for (const auto* extension : {".dfm", ".fmx"})
        if (const auto form = ChangeFileExt(AOld, extension); FileExists(form))
            return TFormFiles{form, ChangeFileExt(ANew, extension)};
    return std::nullopt;
}

/// Empty when the rename may go ahead, else the refusal's text.
std::string CheckRename(const IOTAProject& AProject, const std::string& AOld, const std::string& ANew,
                        const std::optional<TFormFiles>& AForm)
{
    // Both names are tested, so a configuration file can be neither the source nor the target of a
    // rename. The first refusal found is returned.
    for (const auto& path : {AOld, ANew})
        if (auto refusal = ConfigFileRefusal(path); !refusal.empty())
            return refusal;
    // A file that is not there is named so first, whatever the new name.
    if (!FileExists(AOld))
        return Format(ProjectErrors::OldNotFound, AOld);
    // The comparison ignores letter case, so Main.pas to main.pas is refused here. It stands
    // before the existence test, which on a file system that ignores case would find the old file
    // and report a misleading conflict.
    if (SameText(AOld, ANew))
        return Format(ProjectErrors::SameFile, ANew);
    if (PathExists(ANew))
        return Format(ProjectErrors::NewExists, ANew);
    // A rename may move the file to another folder, but that folder must already be there; nothing
    // here creates it.
    if (!DirectoryExists(ExtractFileDir(ANew)))
        return Format(ProjectErrors::NoNewFolder, ExtractFileDir(ANew));
    // Only the named project has to contain the file. Other open projects that contain it are
    // gathered later and do not influence the refusal.
    if (!FindProjectFile(AProject, AOld))
        return Format(ProjectErrors::NotPartOf, AOld, ProjectFileName(AProject));
    // The form follows its unit to the new name, so a file in the form's way must stop the rename
    // before anything is touched.
    if (AForm && PathExists(AForm->To))
        return Format(ProjectErrors::FormExists, AForm->To);
    return {};
}

// Collects what the checks after the rename find. By then the file has moved on disk, so a problem
// is noted and the remaining projects are still examined, instead of the run ending at the first
// one.
struct TRenameOutcome
{
    TStringArray Problems;
    TJson Projects = TJson::Array();
    TJson Restored = TJson::Array();
    TStringArray NotRestored;
    TJson Notes = TJson::Object();
};

TMcpToolResult RenameAnswer(const std::string& AOld, const std::string& ANew, const std::optional<TFormFiles>& AForm,
                            const std::optional<std::string>& AUnit, const TRenameOutcome& AOutcome,
                            const TConversions& AConversions)
{
    auto answer = TJson::Object();
    // Even with problems the answer goes on to list paths, projects and notes, because the file
    // was renamed and the caller needs to know how far the change got.
    if (AOutcome.Problems.empty())
        answer.Add("success", true);
    else
        answer.Add("error", Format(ProjectErrors::RenamedBut, Join(AOutcome.Problems, "; ")));
    answer.Add("from", AOld).Add("to", ANew);
    if (AForm)
        answer.Add("formFile", TJson::Object({{"from", AForm->From}, {"to", AForm->To}}));
    // Present only for a rename from .pas to .pas. The name is the one read from the renamed file,
    // so it may be empty or differ from the file name; in that case "error" explains it.
    if (AUnit)
        answer.Add("unit", *AUnit);
    answer.Add("projects", AOutcome.Projects);
    if (AOutcome.Restored.Count() > 0)
        answer.Add("usesClauseRestored", AOutcome.Restored);
    if (!AOutcome.NotRestored.empty())
        answer.Add("warning", "The IDE rewrote the uses clause of " + Join(AOutcome.NotRestored, ", ") +
                                  " and its previous text could not be restored (the old entry was not found in it, or "
                                  "the IDE's text has no such clause) - comments and blank lines of that clause are "
                                  "gone; compare with version control.");
    if (AOutcome.Notes.Count() > 0)
        answer.Add("projectSource", AOutcome.Notes);
    if (AConversions.Counts.Count() > 0)
        answer.Add("lineEndingsConverted", AConversions.Counts);
    auto hint = "The file is renamed on disk. The uses clause (.dpr/.dpk) and the file reference (.dproj) of the "
                "projects listed were switched in the IDE only - on disk they still name " +
                ExtractFileName(AOld) + " until those projects are saved (editor_save_all).";
    if (AUnit)
        hint += " Units that name " + ExtractFileStem(AOld) +
                " in their own uses clause are not changed - find them with text_search and adjust them.";
    // A constant, because nothing in this sequence saves a project; the switched references stay
    // in the IDE's memory.
    answer.Add("saved", false).Add("hint", hint);
    // The second argument marks the result as an error exactly when "error" was written instead of
    // "success".
    return JsonResult(answer, !AOutcome.Problems.empty());
}

TMcpToolResult RenameChecked(IOTAProject& ANamed, const std::string& AOld, const std::string& ANew,
                             TConversions& AConversions)
{
    // Looked up once and reused: CheckRename tests the target, the later check confirms the move,
    // and the answer reports both names.
    const auto form = FormFilesOf(AOld, ANew);
    if (auto refusal = CheckRename(ANamed, AOld, ANew, form); !refusal.empty())
        return JsonErrorResult(refusal);

    // Both ends must be .pas. Renaming Main.pas to Main.inc counts as no unit rename, so source
    // capture, header check and clause repair are all skipped.
    const bool isUnit = HasExtension(AOld, ".pas") && HasExtension(ANew, ".pas");
    std::vector<TAffectedProject> affected;
    // Affected projects have to be gathered before Rename. Afterwards a switched project no longer
    // lists the old path and could not be found by it, and its previous clause would be gone.
    for (const auto& project : GetOpenProjects())
        if (FindProjectFile(*project, AOld)) {
            auto source = isUnit ? CaptureProjectSource(FindProjectSourceEditor(*project)) : TCapturedSource();
            // Noted at once, before the rename is tried, so that a later failure can still tell
            // the caller which project sources were converted. A count of 12 appears in the text
            // form as the project's name followed by (12).
            if (source.Converted > 0) {
                AConversions.Items.push_back(fmt::format("{} ({})", ProjectFileName(*project), source.Converted));
                AConversions.Counts.Add(ProjectFileName(*project), static_cast<int64_t>(source.Converted));
            }
            affected.push_back({project, std::move(source)});
        }

    // The file system, not this call, decides whether the rename worked: the checks below read the
    // disk again.
    ANamed.Rename(AOld, ANew);
    // Success needs both halves, the new file present and the old one gone. The message states
    // each half separately, so a copy left behind can be told from a file that never arrived.
    if (!FileExists(ANew) || FileExists(AOld))
        return JsonErrorResult(
            Format(ProjectErrors::NotRenamed, AOld, ANew,
                   FileExists(AOld) ? Format(ProjectErrors::OldExists) : Format(ProjectErrors::OldGone),
                   FileExists(ANew) ? Format(ProjectErrors::OldExists) : Format(ProjectErrors::NewMissing)) +
            AConversions.Note());

    TRenameOutcome outcome;
    // A form left behind, or missing under its new name, is only a problem in the answer, because
    // the main file has already been renamed.
    if (form && (!FileExists(form->To) || FileExists(form->From)))
        outcome.Problems.push_back(Format(ProjectErrors::FormNotRenamed, ExtractFileName(form->From)));
    std::optional<std::string> declared;
    if (isUnit) {
        declared = DeclaredUnitName(ANew);
        // Letter case is ignored here: Start.pas declaring "unit start" passes, while one still
        // declaring "unit Main" is reported with both the declared and the expected name.
        if (const auto expected = ExtractFileStem(ANew); !SameText(*declared, expected) || declared->empty())
            outcome.Problems.push_back(
                Format(ProjectErrors::DeclaresOther, ExtractFileName(ANew), *declared, expected));
    }
    for (const auto& [project, source] : affected) {
        const auto name = ProjectFileName(*project);
        // A project counts as switched only if it lists the new path and no longer lists the old
        // one. Holding both, or neither, is reported as a problem.
        if (!FindProjectFile(*project, ANew) || FindProjectFile(*project, AOld))
            outcome.Problems.push_back(Format(ProjectErrors::StillReferences, name, ExtractFileName(AOld)));
        else
            outcome.Projects.Append(name);
        // The IDE writes the clause of a project that it did not switch, or not wholly, anew all the same.
        const auto repair = isUnit ? RepairAfterRename(source, AOld, ANew) : TRenameRepair();
        // Only these two codes put the project in a list: the first feeds "usesClauseRestored",
        // the second the warning. The note below is added whatever the code.
        if (repair.Code == rrRestored)
            outcome.Restored.Append(name);
        else if (repair.Code == rrNotRestored)
            outcome.NotRestored.push_back(name);
        if (!repair.Note.empty())
            outcome.Notes.Add(name, repair.Note);
    }
    return RenameAnswer(AOld, ANew, form, declared, outcome, AConversions);
}

TMcpToolResult RenameFile(const TRenameFileArgs& AArgs)
{
    // The files move on disk, where another agent's change of one would otherwise write it back under its old name.
    const auto fileChanges = LockFileChanges();
    // The file change lock is taken before entering the IDE and held until this function returns,
    // so it covers the rename as well as all checks and repairs after it.
    return WithIde([&] {
        // Trimming here means that a path of blanks arrives empty and is refused as a missing
        // argument.
        return RenameProjectFile(Trim(ArgString(AArgs.OldPath)), Trim(ArgString(AArgs.NewPath)),
                                 ArgString(AArgs.Project));
    });
}

} // namespace

// Usable outside this tool, as it stands beyond the unnamed namespace. It takes neither the file
// change lock nor the IDE itself; RenameFile wraps both around the call.
TMcpToolResult RenameProjectFile(const std::string& AOldPath, const std::string& ANewPath, const std::string& AProject)
{
    // Lives outside the try block so that the handler can append the conversion note to the error
    // text.
    TConversions conversions;
    try {
        if (AOldPath.empty() || ANewPath.empty())
            return JsonErrorResult(Format(ProjectErrors::RenameArgs));
        const auto project = FindOpenProject(AProject);
        if (!project)
            return JsonErrorResult(ProjectNotFoundText(AProject));
        // Both paths are resolved against the same project, and everything further down works with
        // the resolved forms, including the paths shown in the answer.
        return RenameChecked(*project, ResolveAgainstProject(*project, AOldPath),
                             ResolveAgainstProject(*project, ANewPath), conversions);
    } catch (const std::exception& error) {
        return JsonErrorResult(CaughtErrorText(error) + conversions.Note());
    }
}

void RegisterRenameFileTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, ProjectErrorText);
    ARegistry.Add({.Name = "project_rename_file",
                   .Description = Description,
                   .Annotations = {.Destructive = true},
                   .ReturnType = mrtJson},
                  RenameFile, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
