// project_add_file. The IDE may ask a question while it adds a file (whether to enable the framework a unit uses), so
// the work is posted and the call answers with that question instead of waiting for it.
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wait.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"
#include "mcp/tools/project/files/Kelm.MCP.Project.FileTools.h"
#include "mcp/tools/project/files/Kelm.MCP.Project.SourceRepair.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/ProjectFiles.h"
#include "platform/runtime/TimeLimits.h"

namespace Kelm::Mcp {

namespace {

// Resolves the arguments of one call into a plain request, lets the IDE add the file, then repairs
// what the IDE rewrote in the project source. The handler reads the arguments and posts the work
// under a time limit, and the call ends with the result of the work, the text of a dialog that
// blocks it, or a timeout text. Inside the work the order matters: the checks come first, the
// project source is captured next, then the file is added, and the repair compares against that
// capture. A changed default limit stops the build here until the texts that name it are adapted.
static_assert(TimeLimits::Mcp::FileAdd.Default() == std::chrono::seconds(120), "The answers name this limit");

constexpr char Description[] =
    "Adds a file to the Delphi project named by \"project\" (IOTAProject.AddFile / AddFileWithParent). Set "
    "isUnitOrForm=true for source the project compiles or opens in the editor (.pas/.cpp/.rc), false for binaries "
    "(.res/.dcp/.bpi); if omitted it is inferred from the extension. Pass parent (a project ident, usually a file "
    "name) to nest the file under another in the Project Manager (AddFileWithParent). Writes the IDE project model; "
    "save the project (editor_save_all) to persist the .dpr/.dproj to disk for git/offline builds. Adding a .pas unit "
    "keeps the uses/contains clause of the .dpr/.dpk as it was and only inserts the new entry: the IDE's own rewrite "
    "of that clause (which drops comments and blank lines) is undone and reported in the result. The IDE also "
    "rewrites the {$R} directives above the clause and drops comments and blank lines between them; when only those "
    "changed, the previous text there is written back too and the result says so. Everything else stays as the IDE "
    "left it - notably the Application.CreateForm line it adds for an auto-created form. A project source with LF "
    "line endings is converted to CRLF first (the IDE miscalculates its write positions in such a file) and the "
    "result says so. Adding any other file (a .rc, for example) works the same way: the IDE rewrites the clause there "
    "too although the file is no entry in it, and the previous clause is written back unchanged - unless the IDE "
    "changed its entries, which the result then reports. The {$R} directive the IDE adds for a .rc stays; the "
    "comments and blank lines it drops above the clause in doing so are written back around it, and any that cannot "
    "be are named in the result. Do NOT hand-edit the .dpr/.dproj on disk - that desyncs the IDE buffer and can "
    "duplicate the reference. If the IDE asks a question while adding (for example whether to enable the framework a "
    "unit uses), the call returns at once with that dialog - question, buttons and handle - instead of hanging; "
    "answer it with ide_click_dialog, the add then continues.";

struct TAddFileArgs
{
    TPathArg Path{"path", "Full path of the file to add, or a path relative to the target project's directory.",
                  Required};
    TPathArg Project = OpenProjectArg();
    TArg<bool> IsUnitOrForm{"isUnitOrForm",
                            "True = compilable/editable source (.pas/.cpp/.rc); false = binary (.res/.dcp/.bpi). If "
                            "omitted, inferred from the file extension."};
    TArg<std::string> Parent{
        "parent", "Optional parent project ident (usually a file name) to nest this file under (AddFileWithParent)."};
};

// Holds the arguments as values of its own, so the posted work can carry a copy and needs nothing
// from the argument object of the call.
struct TAddRequest
{
    std::string Path;
    std::string Project;
    std::string Parent;
    bool IsUnitOrForm = false;
};

TMcpToolResult AddToProject(const TAddRequest& ARequest)
{
    if (!Supports<IOTAModuleServices>(BorlandIDEServices()))
        return TextErrorResult(Format(IdeErrors::ModuleServices));
    // The project has to be found before the path is looked at, since a relative path is resolved
    // against it.
    const auto project = FindOpenProject(ARequest.Project);
    if (!project)
        return TextErrorResult(ProjectNotFoundText(ARequest.Project));
    const auto resolved = ResolveAgainstProject(*project, ARequest.Path);
    if (auto text = NoFileError(resolved); !text.empty()) {
        // The resolved path is explained only when it differs from the one passed in: `Main.pas`
        // becomes a full path and gets the explanation, while a full path that resolves to itself
        // gets the bare error.
        if (!SameText(resolved, ARequest.Path))
            text = Format(ProjectErrors::ResolvedAgainst, text, ARequest.Path, ProjectFileName(*project));
        return TextErrorResult(text);
    }
    // A file of the project is opened for a double click in its tree, and the IDE's windows show it.
    if (auto refusal = SecretFileRefusal(resolved); !refusal.empty())
        return TextErrorResult(refusal);

    // Declared outside the `try` so that the `catch` can still report a line break conversion. An
    // exception before the capture finds it in its default state.
    TCapturedSource source;
    try {
        const auto editor = FindProjectSourceEditor(*project);
        // Both conditions are needed: `Main.pas` with isUnitOrForm=false is no unit here, so it
        // skips the refusal check and gets the repair that expects an unchanged clause, just as a
        // `.rc` does.
        const bool isUnit = ARequest.IsUnitOrForm && HasExtension(resolved, ".pas");
        if (auto refusal = isUnit ? AdditionRefusal(editor, resolved) : std::string(); !refusal.empty())
            return TextErrorResult(refusal);
        // Has to run before the add, because the IDE rewrites the clause during it and the repair
        // needs the text from before. It also comes after the refusal, so a refused unit returns
        // without a capture.
        source = CaptureProjectSource(editor);
        if (ARequest.Parent.empty())
            project->AddFile(resolved, ARequest.IsUnitOrForm);
        else
            project->AddFileWithParent(resolved, ARequest.IsUnitOrForm, ARequest.Parent);
        auto text = Format(ProjectErrors::FileAdded, ExtractFileName(resolved)) + LineBreakNote(source.Converted);
        // A unit brings a new clause entry that the repair has to keep, so it needs the file name;
        // for any other file the captured clause alone is enough.
        text += isUnit ? RepairAfterAdd(source, resolved) : RepairUnchangedClause(source);
        return text;
    } catch (const std::exception& error) {
        auto text = CaughtErrorText(error);
        // The message is lower-cased first, so the German word for "already" is found in any
        // capitalization; such an error gets the note about duplicates added.
        if (Contains(LowerCase(error.what()), "bereits"))
            text = Format(ProjectErrors::DuplicateNote, text);
        return {text + LineBreakNote(source.Converted), true};
    }
}

TMcpToolResult AddFile(const TAddFileArgs& AArgs)
{
    const TIdeLock lock;
    const auto path = ArgString(AArgs.Path);
    // Without isUnitOrForm the extension decides: a linked project file counts as binary and gives
    // false, everything else gives true.
    const TAddRequest request{path, ArgString(AArgs.Project), ArgString(AArgs.Parent),
                              ArgBool(AArgs.IsUnitOrForm, !Pascal::IsLinkedProjectFile(path))};
    // The work captures the request by value because it may go on after this call has answered
    // with a dialog. The two answer callbacks use the local path by reference, as they only build
    // the result of this call.
    return RunUnlessBlocked([request] { return AddToProject(request); }, TimeLimits::Mcp::FileAdd.Value(),
                            [&](const TDialogInfo& ADialog) {
                                return TextErrorResult(DialogWaitingText("project_add_file", ExtractFileName(path),
                                                                         ADialog, ProjectErrors::TheAdd.English,
                                                                         ProjectErrors::CheckFiles.English));
                            },
                            [&] {
                                return TextErrorResult(Format(ProjectErrors::AddTimedOut, ExtractFileName(path),
                                                              TimeLimits::Mcp::FileAdd.SecondsText()));
                            });
}

} // namespace

void RegisterAddFileTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, ProjectErrorText);
    ARegistry.Add({.Name = "project_add_file", .Description = Description, .ReturnType = mrtString}, AddFile,
                  {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
