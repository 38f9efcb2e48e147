// project_create: its definition, the checks of its arguments and the wait for the IDE, which may stop the creation
// at a question (whether to enable a framework).
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wait.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"
#include "mcp/tools/project/create/Kelm.MCP.Project.Create.h"
#include "mcp/tools/project/files/Kelm.MCP.Project.FileTools.h"
#include "platform/ide/Creators.h"
#include "platform/ide/IdePlatform.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/Path.h"
#include "platform/pascal/ReservedWords.h"
#include "platform/runtime/TimeLimits.h"

namespace Kelm::Mcp {

namespace {

// Registers the project_create tool and takes a call from raw arguments to a finished, blocked or
// timed-out creation. CreateProjectOrFile reads the tool arguments into a TCreateArgs, has them
// validated and passes the work to RunUnlessBlocked, which ends in the result, a dialog text or a
// timeout text. The validators return a refusal text, empty when the check passes, and also write
// canonical spellings and defaults back into the arguments. Their order matters, since the later
// checks compare the kind exactly as ValidateNames stored it. The assertion ties the time limit to
// the wording of the answers.
static_assert(TimeLimits::Mcp::Creation.Default() == std::chrono::seconds(120), "The answers name this limit");

// Serves both as the choice list of the kind argument and as the source of the spelling stored by
// ValidateNames. Other code compares against these literals, so a renamed entry has to be changed
// there as well.
const TStringArray Kinds = {"application", "console", "library",    "package", "unit",
                            "form",        "frame",   "datamodule", "text"};
// None is a valid choice for projects, while ValidateFormArgs turns it down for forms, frames and
// data modules.
const TStringArray Frameworks = {"VCL", "FMX", "None"};

// This text is what a client learns about the tool, and it repeats rules that live in code:
// defaults from ReadCreateArgs, refusals from the validators, the BOM step after saving. A change
// to one of those needs the matching sentence changed here.
constexpr char Description[] =
    "Creates a new Delphi project or source file through the IDE's own creators (the path File > New takes), so "
    "names, form files and project entries come out the way the IDE writes them. kind=application, console, library "
    "or package creates a project (.dpr or .dpk plus .dproj) in the folder given by path and adds it to the open "
    "project group; it starts without units - add a main form with kind=form and mainForm=true (with framework=FMX "
    "the project source is an FMX one). kind=unit, form, frame, datamodule or text creates a file. With addToProject "
    "(default true, except for text) it goes into the project named by \"project\", the folder defaults to that "
    "project's folder, and the project's uses clause stays as it was plus the new entry, as with project_add_file. "
    "Files are saved at once; the project or project group that received the new item is left modified - save it "
    "with editor_save_all. Without source and dfm a new file gets a template whose class, variable and form file "
    "share one name (formName, default Form1, Frame1, DataModule1 - the first number the project does not use yet); "
    "source and dfm replace that template. Names follow one rule: the form variable carries the form name, and the "
    "class is always T + form name (Mainform -> TMainform; a T is added even to a name that starts with T: TheObject "
    "-> TTheObject); the unit and file name may differ (App.Form.Main.pas). With your own dfm its first line "
    "(\"object Mainform: TMainform\") names the form - omit formName then; a different formName, or a first line "
    "whose class is not T + its name, is refused. The form class must be declared in source as \"TClass = "
    "class(...)\", or, without source, be T + formName, and a form variable in the var section of source must carry "
    "the form name; otherwise the call fails before anything is created. ancestor is a class name: TForm, TFrame, "
    "TDataModule or a form, frame or data module of the target project (visual inheritance). The IDE cannot create a "
    "form, frame or data module whose unit name contains a dot (App.Main) directly: it is created under a name "
    "without dot and then renamed in its project the way project_rename_file does (needs addToProject; the answer "
    "names the interim file under createdAs and carries the rename result under rename). With open=false the file is "
    "closed again after saving. New Delphi sources (.pas, .dpr, .dpk, .inc) are UTF-8 with BOM: the IDE saves a new "
    "file without one, so the tool writes it again with a BOM from the editor buffer and reloads it in the IDE; the "
    "answer lists them under utf8BomAdded. An existing target file stops the call unless overwrite=true; a file open "
    "in the IDE is never replaced. If the IDE asks a question while creating, the call returns at once with that "
    "dialog - answer it with ide_click_dialog. Returns JSON with the files written.";

// Declares the arguments with their help texts. Just kind and name are marked required; what else
// is needed depends on the kind and is decided in ValidateTarget. ReadCreateArgs takes over the
// fields except Platforms, which CreateProjectOrFile hands to the validation as raw text.
struct TCreateToolArgs
{
    TArg<std::string> Kind{"kind",
                           "What to create: a project (application, console, library, package) or a file (unit, form, "
                           "frame, datamodule, text).",
                           Required, Kinds};
    TNameArg Name{"name",
                  "Unit or project name without extension, e.g. \"MyApp\" or \"App.Main\"; for kind=text the "
                  "file name with extension, e.g. \"notes.md\".",
                  Required};
    TPathArg Path{"path", "Target folder. Required for projects and for files not added to a project. For a file "
                          "added to a project it defaults to the project's folder, and a relative path is taken "
                          "relative to that project."};
    TPathArg Project{"project", "Project (name or path) a new file goes into. Required while addToProject is true; not "
                                "used for new projects."};
    // The default depends on the kind, so it is worked out in ReadCreateArgs instead of being
    // declared here.
    TArg<bool> AddToProject{"addToProject",
                            "Files only: add the file to \"project\". Default true, false for kind=text."};
    TArg<std::string> Framework{"framework",
                                "VCL or FMX. For kind=application the default is VCL, for the other project kinds "
                                "None. For a form, frame or data module it must match the project's framework once "
                                "the project has one; the default is the project's framework, else VCL.",
                                Optional, Frameworks};
    TArg<std::string> Ancestor{"ancestor",
                               "Class to inherit from for form, frame and datamodule: TForm, TFrame, TDataModule (the "
                               "defaults) or a form, frame or data module class of the target project."};
    TNameArg FormName{
        "formName",
        "Component name of the new form, frame or data module, e.g. \"frmMain\"; the class is always T + formName "
        "(TfrmMain, and TheObject gives TTheObject), the form variable carries formName. Default: Form1, Frame1, "
        "DataModule1 or <ancestor>1 - the first number the project does not use yet. With your own dfm omit it: the "
        "name in the first line of dfm is the form name, and a different formName is refused. A name the project "
        "already has is refused."};
    TArg<std::string> Source{"source",
                             "Own content of the .pas (or the .dpr/.dpk for a project, the file for kind=text) instead "
                             "of the template. Written with CRLF line endings like dfm, whatever the text carries; the "
                             "answer counts the changed ones in lineEndingsConverted."};
    TArg<std::string> Dfm{"dfm",
                          "Own content of the form file (.dfm/.fmx) instead of the template. Its first line (\"object "
                          "Mainform: TMainform\") names the form and its class; the class must be T + form name. "
                          "source - or, without source, the template - must declare that class."};
    // Order counts: CreateProject passes the first entry on as the preferred platform.
    TArg<std::string> Platforms{"platforms",
                                "Projects only: comma-separated platforms, e.g. \"Win32,Win64\". The first becomes the "
                                "active one. Default: Win64, and for a package the platform of the IDE's own process "
                                "(Linux64 here), as the IDE loads only packages built for it."};
    TArg<bool> MainForm{"mainForm", "kind=form only: make it the main form of the project."};
    TArg<bool> Open{"open",
                    "Show the new file or project source in the editor/designer. Default true. false closes a new file "
                    "again once it is saved; a new project stays open, only its source is not shown."};
    TArg<bool> Overwrite{"overwrite",
                         "Replace existing target files. Default false: an existing file stops the call before "
                         "anything is created."};
};

// Accepts a Pascal identifier, or with AAllowDots a dotted unit name whose parts are identifiers.
// App.Main passes with dots allowed, while App..Main, App.1x and an empty text fail.
bool IsIdentifier(std::string_view AText, bool AAllowDots)
{
    // The empty test has to stay first, because front and back are undefined on an empty view. The
    // dot tests rule out empty parts, so the split below yields real words.
    if (AText.empty() || AText.front() == '.' || AText.back() == '.' || Contains(AText, ".."))
        return false;
    if (!AAllowDots && Contains(AText, "."))
        return false;
    // Parts are tested one by one: App.begin is refused although the name as a whole is no
    // reserved word.
    if (std::ranges::any_of(Split(AText, '.'), Pascal::IsReservedWord))
        return false;
    // True at the beginning and again after a dot, which is where a digit is not allowed: App.x1
    // passes, App.1x does not.
    bool atStart = true;
    for (const char byte : AText) {
        if (byte == '.') {
            atStart = true;
            continue;
        }
        // Works on bytes and admits ASCII alone, so a letter such as an umlaut makes the name
        // fail.
        if (!(IsAsciiLetter(byte) || byte == '_' || (!atStart && IsAsciiDigit(byte))))
            return false;
        atStart = false;
    }
    return true;
}

// Returns the spelling held in AWords, not the one passed in, so that callers can store it and
// compare exactly from then on. No match gives nullopt.
std::optional<std::string> CanonicalOf(std::string_view AText, const TStringArray& AWords)
{
    const auto index = IndexOfText(AWords, AText);
    return index ? std::optional(AWords[*index]) : std::nullopt;
}

// Appends the parsed platforms to APlatforms and returns a refusal text, or an empty one on
// success. Blank entries are skipped, so "Win32, ,Win64" gives Win32 and Win64.
std::string ParsePlatformList(std::string_view AText, bool AIsPackage, TStringArray& APlatforms)
{
    const auto services = Supports<IOTAPlatformServices>(BorlandIDEServices());
    // Without the platform service the list is empty, and the names are then accepted as typed
    // instead of being refused as unknown.
    const auto known = services ? services->GetAllPlatforms() : TStringArray();
    for (const auto& entry : Split(AText, ',')) {
        const auto name = Trim(entry);
        if (name.empty())
            continue;
        const auto found = CanonicalOf(name, known);
        if (!found && services)
            return Format(ProjectErrors::UnknownPlatform, name, Join(known, ", "));
        // The IDE's spelling wins when it is known; the trimmed input is the fallback for a
        // missing service.
        APlatforms.push_back(found.value_or(name));
    }
    // After success the list holds at least one entry, which CreateProject relies on when it calls
    // Platforms.front(). An input of commas and blanks alone ends up here as well.
    if (APlatforms.empty())
        APlatforms.push_back(AIsPackage ? IdeProcessPlatform : "Win64");
    return {};
}

// Has to run before the other validators, since it puts the canonical kind into AArgs.
std::string ValidateNames(TCreateArgs& AArgs)
{
    const auto kind = CanonicalOf(AArgs.Kind, Kinds);
    if (!kind)
        return Format(ProjectErrors::KindOneOf, Join(Kinds, ", "));
    // IsFormKind, IsProjectKind and the literal comparisons further on work with this stored
    // value, no longer with the caller's text.
    AArgs.Kind = *kind;
    if (AArgs.Name.empty())
        return Format(ProjectErrors::NameRequiredForCreate);
    // A text file brings its own extension and need not be an identifier: read-me.md would fail
    // the identifier test because of the hyphen.
    if (AArgs.Kind == "text") {
        if (!IsPlainFileName(AArgs.Name))
            return Format(ProjectErrors::TextName);
    } else if (!IsIdentifier(AArgs.Name, true))
        return Format(ProjectErrors::IdentifierName);
    return {};
}

// Checks the arguments that concern frameworks and forms, and refuses form arguments given for
// another kind instead of ignoring them.
std::string ValidateFormArgs(TCreateArgs& AArgs)
{
    const bool isForm = IsFormKind(AArgs.Kind);
    // An empty framework stays empty here; for projects the default is chosen later in
    // CreateProject.
    if (!AArgs.Framework.empty()) {
        const auto framework = CanonicalOf(AArgs.Framework, Frameworks);
        if (!framework)
            return Format(ProjectErrors::FrameworkOneOf, Join(Frameworks, ", "));
        // Stored before the comparison with None below, which is exact.
        AArgs.Framework = *framework;
        if (!IsProjectKind(AArgs.Kind) && !isForm)
            return Format(ProjectErrors::FrameworkKinds);
        if (isForm && AArgs.Framework == "None")
            return Format(ProjectErrors::FormNeedsFramework);
    }
    if (!AArgs.Ancestor.empty()) {
        if (!isForm)
            return Format(ProjectErrors::AncestorKinds);
        // The length test refuses a lone T, which would leave an empty name after the cut. The T
        // must be upper case, and dots are not allowed.
        if (AArgs.Ancestor.size() < 2 || AArgs.Ancestor.front() != 'T' || !IsIdentifier(AArgs.Ancestor, false))
            return Format(ProjectErrors::AncestorForm);
        // The ancestor is kept without its T, so TBaseForm becomes BaseForm. The defaults below
        // follow the same form, Form standing for TForm.
        AArgs.Ancestor.erase(0, 1);
    } else if (isForm)
        AArgs.Ancestor = AArgs.Kind == "form" ? "Form" : AArgs.Kind == "frame" ? "Frame" : "DataModule";
    if (!AArgs.FormName.empty()) {
        if (!isForm)
            return Format(ProjectErrors::FormNameKinds);
        if (!IsIdentifier(AArgs.FormName, false))
            return Format(ProjectErrors::FormNameForm);
    }
    // FormSource holds the dfm argument, which has a meaning for form kinds alone.
    if (!AArgs.FormSource.empty() && !isForm)
        return Format(ProjectErrors::DfmKinds);
    if (AArgs.MainForm && AArgs.Kind != "form")
        return Format(ProjectErrors::MainFormKind);
    return {};
}

// Decides where the result goes. Projects need a path and take platforms; files need a project or
// a path and refuse platforms.
std::string ValidateTarget(TCreateArgs& AArgs, const std::string& APlatforms)
{
    if (IsProjectKind(AArgs.Kind)) {
        // A project kind combined with a project argument is refused, so the caller is not left
        // believing that the new project was put into that one.
        if (!AArgs.Project.empty())
            return Format(ProjectErrors::ProjectNotUsed, AArgs.Kind);
        if (AArgs.Path.empty())
            return Format(ProjectErrors::PathForKind, AArgs.Kind);
        // ParsePlatformList appends, so the list is emptied first to hold just this call's
        // platforms.
        AArgs.Platforms.clear();
        return ParsePlatformList(APlatforms, AArgs.Kind == "package", AArgs.Platforms);
    }
    if (!APlatforms.empty())
        return Format(ProjectErrors::PlatformsForProjects);
    // Together with the next check this leaves two ways for a file: with addToProject a project is
    // needed and the path may be empty, without it the path is needed.
    if (AArgs.AddToProject && AArgs.Project.empty())
        return Format(ProjectErrors::ProjectForAdd);
    if (!AArgs.AddToProject && AArgs.Path.empty())
        return Format(ProjectErrors::PathForFile);
    if (AArgs.MainForm && !AArgs.AddToProject)
        return Format(ProjectErrors::MainFormNeedsAdd);
    // Such a form is first created under a name without dot and then renamed through its project,
    // so without a project that rename has nothing to work in.
    if (IsFormKind(AArgs.Kind) && Contains(AArgs.Name, ".") && !AArgs.AddToProject)
        return Format(ProjectErrors::DottedNeedsAdd, AArgs.Kind);
    return {};
}

// Stops at the first refusal, so the caller gets one problem at a time. Values already rewritten
// by an earlier check stay in AArgs.
std::string ValidateCreateArgs(TCreateArgs& AArgs, const std::string& APlatforms)
{
    // ValidateNames stands first in the list because ValidateFormArgs depends on the canonical
    // kind.
    for (const auto& check : {ValidateNames, ValidateFormArgs})
        if (auto refusal = check(AArgs); !refusal.empty())
            return refusal;
    return ValidateTarget(AArgs, APlatforms);
}

// Copies the tool arguments into plain values and applies the simple defaults; nothing is refused
// here. Names and paths are trimmed, whereas source and dfm keep their leading and trailing
// blanks.
TCreateArgs ReadCreateArgs(const TCreateToolArgs& AArgs)
{
    TCreateArgs args;
    args.Kind = Trim(ArgString(AArgs.Kind));
    args.Name = Trim(ArgString(AArgs.Name));
    args.Path = Trim(ArgString(AArgs.Path));
    args.Project = Trim(ArgString(AArgs.Project));
    args.Framework = Trim(ArgString(AArgs.Framework));
    args.Ancestor = Trim(ArgString(AArgs.Ancestor));
    args.FormName = Trim(ArgString(AArgs.FormName));
    const auto source = ArgString(AArgs.Source);
    const auto dfm = ArgString(AArgs.Dfm);
    args.Source = NormalizeLineBreaks(source);
    args.FormSource = NormalizeLineBreaks(dfm);
    // Counted on the raw texts, since the normalized ones no longer contain bare breaks. Two in
    // source and one in dfm give 3.
    args.LineEndingsConverted = CountBareLineBreaks(source) + CountBareLineBreaks(dfm);
    // The kind is not canonical yet at this point, hence SameText instead of an exact comparison.
    args.AddToProject = ArgBool(AArgs.AddToProject, !SameText(args.Kind, "text"));
    args.MainForm = ArgBool(AArgs.MainForm, false);
    args.Open = ArgBool(AArgs.Open, true);
    args.Overwrite = ArgBool(AArgs.Overwrite, false);
    return args;
}

TMcpToolResult RunProjectCreate(const TCreateArgs& AArgs)
{
    return IsProjectKind(AArgs.Kind) ? CreateNewProject(AArgs) : CreateNewModule(AArgs);
}

// The tool's entry point: reads, validates, resolves the path and then waits for the creation.
// Refusals return before the IDE is asked to create anything.
TMcpToolResult CreateProjectOrFile(const TCreateToolArgs& AToolArgs)
{
    // Lives until the function returns, so it spans the validation and the wait as well.
    const TIdeLock lock;
    auto args = ReadCreateArgs(AToolArgs);
    if (auto refusal = ValidateCreateArgs(args, Trim(ArgString(AToolArgs.Platforms))); !refusal.empty())
        return JsonErrorResult(refusal);
    // A path for a file that joins a project is left as given, because a relative one is meant
    // relative to that project and not to be resolved here.
    if ((IsProjectKind(args.Kind) || !args.AddToProject) && !args.Path.empty())
        args.Path = ResolveProjectPath(args.Path);

    // The creation gets its own copy of args, since it may still be stuck at a question after this
    // function has returned with the dialog text. The two answer callbacks refer to the local args
    // instead.
    return RunUnlessBlocked([args] { return RunProjectCreate(args); }, TimeLimits::Mcp::Creation.Value(),
                            [&](const TDialogInfo& ADialog) {
                                return JsonErrorResult(DialogWaitingText("project_create", args.Name, ADialog,
                                                                         ProjectErrors::TheCreation.English,
                                                                         ProjectErrors::CheckModules.English));
                            },
                            [&] {
                                // Names the limit in the text, which is why the assertion at the
                                // top pins its default.
                                return JsonErrorResult(Format(ProjectErrors::CreateTimedOut, args.Name,
                                                              TimeLimits::Mcp::Creation.SecondsText()));
                            });
}

} // namespace

// Destructive is set because overwrite=true can replace existing files. RefuseIfDialogOpen
// concerns a dialog that is already open when the call arrives; one that appears during the
// creation is answered by the dialog callback in CreateProjectOrFile.
void RegisterCreateTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, ProjectErrorText);
    ARegistry.Add({.Name = "project_create",
                   .Description = Description,
                   .Annotations = {.Destructive = true},
                   .ReturnType = mrtJson},
                  CreateProjectOrFile, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
