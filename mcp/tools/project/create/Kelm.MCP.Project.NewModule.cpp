// project_create for a file: unit, form, frame, data module or text. It refuses every combination of names that
// would leave a project with a form the IDE cannot load, and works around the IDE's refusal to create a form unit
// whose name has a dot.
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/create/Kelm.MCP.Project.Create.h"
#include "mcp/tools/project/create/Kelm.MCP.Project.Creators.h"
#include "mcp/tools/project/files/Kelm.MCP.Project.FileTools.h"
#include "mcp/tools/project/files/Kelm.MCP.Project.SourceRepair.h"
#include "platform/ide/Editor.h"
#include "platform/ide/FormEditor.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/FormFileRoot.h"
#include "platform/pascal/Lexer.h"
#include "platform/pascal/UnitScanner.h"
#include "platform/ui/core/Component.h"

#include <algorithm>

namespace Kelm::Mcp {

namespace {

using Pascal::ParseDfmHeader;
using Pascal::TTokenKind;

// The class that the unit has to declare. A supplied form file decides it through its header;
// otherwise it follows from the form name, Main giving TMain. An empty result means that the
// header could not be read, which CheckSourceDeclaresForm turns into a refusal.
std::string ExpectedFormClass(const TCreateArgs& AArgs, const std::string& AFormName)
{
    if (AArgs.FormSource.empty())
        return "T" + AFormName;
    const auto header = ParseDfmHeader(AArgs.FormSource);
    return header ? header->ClassName : std::string();
}

/// `TClass = class(...)`, sealed or abstract too.
bool SourceDeclaresClass(std::string_view ASource, const std::string& AClass)
{
    const auto found = Pascal::TUnitScanner(ASource).FindClass(AClass);
    // A class found without an ancestor does not count: a form class has to descend from
    // something, and a forward declaration names no ancestor.
    return found && !found->Ancestor.empty();
}

/// The variables of the interface's var sections: `Name: Type;` pairs.
std::vector<std::pair<std::string, std::string>> InterfaceVariables(std::string_view ASource)
{
    const Pascal::TUnitScanner scanner(ASource);
    // Variables behind the implementation keyword are private to the unit and are not wanted. A
    // source without that keyword is scanned to its end.
    const auto end = scanner.ImplementationKeyword() ? scanner.ImplementationKeyword()->Begin : ASource.size();
    auto state = Pascal::TLexState::lsCode;
    std::vector<Pascal::TToken> code;
    // Comments and directives are dropped so that the fixed token positions below still fit when
    // one stands between a name and its type.
    for (const auto& token : Pascal::ScanPascal(ASource.substr(0, end), state))
        if (token.Kind != TTokenKind::tkComment && token.Kind != TTokenKind::tkDirective)
            code.push_back(token);
    std::vector<std::pair<std::string, std::string>> variables;
    for (size_t i = 0; i < code.size(); ++i) {
        if (!SameText(code[i].Text, "var"))
            continue;
        // Reads groups of four tokens: name, colon, type, semicolon. "var A: TA; B: TB;" gives two
        // pairs, with j moving from A to B. The first group of another shape, such as "A, B: TA;",
        // ends the run.
        for (auto j = i + 1; j + 3 < code.size() && code[j + 1].Text == ":" && code[j + 3].Text == ";"; j += 4)
            variables.emplace_back(code[j].Text, code[j + 2].Text);
    }
    return variables;
}

std::string CheckDfmHeader(const TCreateArgs& AArgs)
{
    const auto header = ParseDfmHeader(AArgs.FormSource);
    // An unreadable header passes here without a message. CheckSourceDeclaresForm reports it
    // afterwards, because ExpectedFormClass comes back empty for it.
    if (!header)
        return {};
    // The class must be "T" plus the object's name: "object Main: TMain" passes, "object Main:
    // TOther" is refused. A FormName argument may repeat the name from the header but not
    // contradict it.
    if (SameText(header->ClassName, "T" + header->Name)) {
        if (AArgs.FormName.empty() || SameText(AArgs.FormName, header->Name))
            return {};
        return Format(ProjectErrors::FormNameDiffers, AArgs.FormName, header->Name);
    }
    return Format(ProjectErrors::DfmClass, header->Name, header->ClassName);
}

std::string CheckSourceDeclaresForm(const TCreateArgs& AArgs, const std::string& AFormName)
{
    // With neither text given, both files come from the templates, which build the class name in
    // the same way.
    if (AArgs.Source.empty() && AArgs.FormSource.empty())
        return {};
    const auto className = ExpectedFormClass(AArgs, AFormName);
    if (className.empty())
        return Format(ProjectErrors::DfmStart);
    // A form file without a source passes, because the unit template then declares "T" plus the
    // name that CheckDfmHeader has already matched with the class.
    if (AArgs.Source.empty() || SourceDeclaresClass(AArgs.Source, className))
        return {};
    if (!AArgs.FormSource.empty())
        return Format(ProjectErrors::SourceLacksDfmClass, className);
    return Format(ProjectErrors::SourceLacksClass, className, AFormName);
}

std::string CheckFormVariable(std::string_view ASource, const std::string& AClass, const std::string& AFormName)
{
    // A source that declares no variable of the form's class passes. "var Main: TForm1;" with the
    // form name Form1 is refused, because the variable has to carry the form's name.
    for (const auto& [name, type] : InterfaceVariables(ASource))
        if (SameText(type, AClass) && !SameText(name, AFormName))
            return Format(ProjectErrors::FormVariable, name, AClass, AFormName);
    return {};
}

// Returns the name of the unit that holds the form, not the form's own name; callers use it for
// messages and for the uses clause. Without a project nothing is found.
std::optional<std::string> FindProjectForm(const IOTAProject* AProject, std::string_view AName)
{
    if (AProject)
        for (const auto& unit : ProjectModules(*AProject))
            if (SameText(unit.FormName, AName))
                return unit.Name;
    return std::nullopt;
}

bool ProjectHasUnit(const IOTAProject* AProject, std::string_view AName)
{
    return AProject && std::ranges::any_of(ProjectModules(*AProject),
                                           [&](const TOTAModuleInfo& AUnit) { return SameText(AUnit.Name, AName); });
}

std::string NextFreeFormName(const IOTAProject* AProject, const std::string& APrefix)
{
    // The prefix is the ancestor, so Form gives Form1, then Form2 when the project already has a
    // Form1. Without a project the first name is free at once. The numbering looks at the
    // project's forms and not at files on disk.
    for (int number = 1;; ++number)
        if (auto name = APrefix + std::to_string(number); !FindProjectForm(AProject, name))
            return name;
}

bool IsUnitNameTaken(const IOTAProject* AProject, const std::string& AFolder, const std::string& AUnit)
{
    const auto pas = CombinePath(AFolder, AUnit + ".pas");
    // The interim name must be free on disk, in the IDE and in the project, for the form files as
    // well as the unit. Otherwise the creation would collide with something it was not asked to
    // replace.
    return IsFileOpenInIDE(pas) || FileExists(pas) || FileExists(CombinePath(AFolder, AUnit + ".dfm")) ||
           FileExists(CombinePath(AFolder, AUnit + ".fmx")) || ProjectHasUnit(AProject, AUnit);
}

std::string InterimUnitName(const IOTAProject* AProject, const std::string& AFolder, const std::string& AName)
{
    // Main.View becomes Main_View, then Main_View_1, Main_View_2 and so on while the name is
    // taken.
    const auto base = ReplaceAll(AName, ".", "_");
    auto name = base;
    for (int number = 1; IsUnitNameTaken(AProject, AFolder, name); ++number)
        name = base + "_" + std::to_string(number);
    return name;
}

struct TFormRoot
{
    std::string ClassName;
    std::string Name;
};

TFormRoot ReadFormRoot(const IOTAModule& AModule)
{
    // The first form editor with a root component decides. Units and text files have none and give
    // two empty strings, which later steps read as "not known". The values are copied, so they
    // outlive the module.
    for (int i = 0; i < AModule.GetModuleFileCount(); ++i)
        if (const auto form = Supports<IOTAFormEditor>(AModule.GetModuleFileEditor(i)))
            if (const auto root = form->GetRootComponent()) {
                const auto* component = root->GetComponentHandle();
                return {root->GetComponentType(), component ? component->Name() : std::string()};
            }
    return {};
}

TMcpModuleKind ModuleKindOf(std::string_view AKind)
{
    // Any other string, "unit" among them, ends as mkUnit. The kind is therefore expected to be
    // checked before it gets here.
    return AKind == "form"         ? mkForm
           : AKind == "frame"      ? mkFrame
           : AKind == "datamodule" ? mkDataModule
           : AKind == "text"       ? mkText
                                   : mkUnit;
}

/// What the checks decided before anything is created.
struct TModulePlan
{
    // Null when the file is not to be added to a project; the checks below then treat project
    // lookups as "not found".
    TRef<IOTAProject> Project;
    std::string Folder;
    std::string Target;
    // The files that the checks and the answer go through. Form kinds list both .dfm and .fmx
    // beside the .pas, because a leftover of either would belong to the new unit as well.
    TStringArray Files;
    std::string AncestorUnit;
    std::string Framework;
    std::string FormName;
};

std::string ProjectName(const TModulePlan& APlan)
{
    // Needs a project. Callers reach it after a test for one, or after a match that can come from
    // nothing but a project.
    return ExtractFileName(APlan.Project->GetFileName());
}

std::string CheckAncestorAndFramework(const TCreateArgs& AArgs, TModulePlan& APlan)
{
    // A stock ancestor needs no lookup. Any other one must be a form of the project, because its
    // unit goes into the uses clause of the new one.
    if (!AArgs.Ancestor.empty() && InheritsFromOwnForm(AArgs.Ancestor)) {
        if (!APlan.Project)
            return Format(ProjectErrors::AncestorNeedsProject, AArgs.Ancestor);
        const auto unit = FindProjectForm(APlan.Project.Get(), AArgs.Ancestor);
        if (!unit)
            return Format(ProjectErrors::AncestorNotInProject, AArgs.Ancestor, ProjectName(APlan));
        APlan.AncestorUnit = *unit;
    }
    auto projectFramework = APlan.Project ? ProjectFrameworkType(*APlan.Project) : std::string();
    // A project that reports "None" sets no limit, so it is treated like one that reports nothing
    // and accepts either framework.
    if (SameText(projectFramework, "None"))
        projectFramework.clear();
    if (!AArgs.Framework.empty()) {
        if (APlan.Project && !projectFramework.empty() && !SameText(projectFramework, AArgs.Framework))
            return Format(ProjectErrors::OtherFramework, ProjectName(APlan), projectFramework, AArgs.Framework,
                          AArgs.Kind);
        // Without a project "VCL" is the one framework accepted, which is also what the default
        // below yields.
        if (!APlan.Project && AArgs.Framework != "VCL")
            return Format(ProjectErrors::FrameworkNeedsProject, AArgs.Framework, AArgs.Kind);
    }
    // The argument wins, then the project's framework, then VCL. An FMX project with no argument
    // given thus gets an FMX form. A conflict between the first two was refused above.
    APlan.Framework = !AArgs.Framework.empty() ? AArgs.Framework : !projectFramework.empty() ? projectFramework : "VCL";
    return {};
}

std::string CheckFormNames(const TCreateArgs& AArgs, TModulePlan& APlan)
{
    APlan.FormName = AArgs.FormName;
    if (!IsFormKind(AArgs.Kind))
        return {};
    // The form file is looked at first because its name replaces the one from the arguments. An
    // unreadable header leaves the name empty, so a numbered one is chosen below, and
    // CheckSourceDeclaresForm then refuses the request.
    if (!AArgs.FormSource.empty()) {
        if (auto refusal = CheckDfmHeader(AArgs); !refusal.empty())
            return refusal;
        const auto header = ParseDfmHeader(AArgs.FormSource);
        APlan.FormName = header ? header->Name : std::string();
    }
    if (!APlan.FormName.empty()) {
        if (const auto unit = FindProjectForm(APlan.Project.Get(), APlan.FormName))
            return Format(ProjectErrors::FormExistsInProject, ProjectName(APlan), APlan.FormName, *unit);
    } else
        APlan.FormName = NextFreeFormName(APlan.Project.Get(), AArgs.Ancestor);
    if (auto refusal = CheckSourceDeclaresForm(AArgs, APlan.FormName); !refusal.empty())
        return refusal;
    // Runs last, since it needs the final form name and a class that the source is known to
    // declare.
    if (!AArgs.Source.empty())
        return CheckFormVariable(AArgs.Source, ExpectedFormClass(AArgs, APlan.FormName), APlan.FormName);
    return {};
}

/// The folder, the target and the checks of the names; a refusal or empty.
std::string PlanModule(const TCreateArgs& AArgs, TModulePlan& APlan)
{
    APlan.Folder = AArgs.Path;
    if (AArgs.AddToProject) {
        APlan.Project = FindOpenProject(AArgs.Project);
        if (!APlan.Project)
            return ProjectNotFoundText(AArgs.Project);
        const auto projectFolder = ExtractFileDir(APlan.Project->GetFileName());
        // A relative path counts from the project's folder, and a missing one means that folder
        // itself. Without a project the path is expanded on its own further down.
        APlan.Folder = APlan.Folder.empty() ? projectFolder : ExpandFileName(APlan.Folder, projectFolder);
    }
    APlan.Folder = ExcludeTrailingPathDelimiter(ExpandFileName(APlan.Folder));
    APlan.Target = CombinePath(APlan.Folder, AArgs.Kind == "text" ? AArgs.Name : AArgs.Name + ".pas");
    APlan.Files = {APlan.Target};
    // This insertion has to come before CheckTargetFiles sees the list, so that an existing form
    // file is refused or moved aside together with the unit.
    if (IsFormKind(AArgs.Kind))
        APlan.Files.insert(APlan.Files.end(),
                           {ChangeFileExt(APlan.Target, ".dfm"), ChangeFileExt(APlan.Target, ".fmx")});
    // Text files skip the unit checks, as they declare no Pascal identifier that could clash.
    if (AArgs.Kind != "text" && ProjectHasUnit(APlan.Project.Get(), AArgs.Name))
        return Format(ProjectErrors::UnitExists, ProjectName(APlan), AArgs.Name);
    // The program or library carries the project's name; a unit of that name is a duplicate identifier.
    if (AArgs.Kind != "text" && APlan.Project && SameText(ChangeFileExt(ProjectName(APlan), ""), AArgs.Name))
        return Format(ProjectErrors::UnitNamedAsProject, ProjectName(APlan), AArgs.Name);
    if (AArgs.Kind != "text" && APlan.Project)
        if (auto refusal = AdditionRefusal(FindProjectSourceEditor(*APlan.Project), APlan.Target); !refusal.empty())
            return refusal;
    // Besides checking, both functions fill the plan: the first sets AncestorUnit and Framework,
    // the second FormName. The plan is complete only when this function returns an empty string.
    for (const auto& check : {CheckAncestorAndFramework, CheckFormNames})
        if (auto refusal = check(AArgs, APlan); !refusal.empty())
            return refusal;
    return {};
}

TJson ParsedOrText(const std::string& AText)
{
    // A JSON text is embedded as structure; anything else is kept as a plain string, so that no
    // message is lost.
    if (auto json = TJson::TryParse(AText))
        return *json;
    return AText;
}

void AddFormFileProblems(const TCreateArgs& AArgs, const TModulePlan& APlan, const std::string& AClassName,
                         TStringArray& AProblems)
{
    const bool hasDfm = FileExists(ChangeFileExt(APlan.Target, ".dfm"));
    const bool hasFmx = FileExists(ChangeFileExt(APlan.Target, ".fmx"));
    // One problem at most is reported about the extension. A data module must have a .dfm under
    // either framework, while a form or frame follows the framework: an FMX frame with nothing but
    // a .dfm is reported.
    if (!hasDfm && !hasFmx)
        AProblems.push_back(Format(ProjectErrors::NoFormFile));
    else if (AArgs.Kind != "datamodule" && APlan.Framework == "FMX" && !hasFmx)
        AProblems.push_back(Format(ProjectErrors::DfmForFmx));
    else if ((AArgs.Kind == "datamodule" || APlan.Framework == "VCL") && !hasDfm)
        AProblems.push_back(Format(ProjectErrors::FmxForDfm));
    const auto expected = ExpectedFormClass(AArgs, APlan.FormName);
    // An empty class name means that no form root was read, so there is nothing to compare.
    if (!AClassName.empty() && !SameText(AClassName, expected))
        AProblems.push_back(Format(ProjectErrors::OtherFormClass, AClassName, expected));
}

// What happened during the creation, gathered for the answer. CreatedAs and Rename are set
// together or not at all, and ModuleAnswer dereferences Rename on the strength of CreatedAs.
// Entries in Problems do not undo the creation; they turn the answer into an error that still
// lists the files.
struct TModuleFacts
{
    std::string Report;
    bool Saved = false;
    bool Opened = false;
    TFormRoot Root;
    TStringArray BomAdded;
    std::optional<std::string> CreatedAs;
    std::optional<TJson> Rename;
    TStringArray Problems;
};

TJson ModuleAnswer(const TCreateArgs& AArgs, const TModulePlan& APlan, const TModuleFacts& AFacts)
{
    auto answer = TJson::Object({{"kind", AArgs.Kind}, {"files", ExistingFilesJson(APlan.Files)}});
    if (AArgs.Kind != "text")
        answer.Add("unit", AArgs.Name);
    // The name read from the live form goes before the planned one. The planned name stands in
    // when no root could be read.
    if (IsFormKind(AArgs.Kind))
        answer.Add("formName", AFacts.Root.Name.empty() ? APlan.FormName : AFacts.Root.Name)
            .Add("className", AFacts.Root.ClassName)
            .Add("ancestor", "T" + AArgs.Ancestor)
            .Add("framework", APlan.Framework);
    if (APlan.Project)
        answer.Add("project", APlan.Project->GetFileName())
            .Add("hint", "The project is modified - save it with editor_save_all so the .dpr and .dproj list the new "
                         "file.");
    else
        answer.Add("project", TJson());
    answer.Add("saved", AFacts.Saved).Add("lineEndingsConverted", static_cast<int64_t>(AArgs.LineEndingsConverted));
    AddUtf8BomAdded(answer, AFacts.BomAdded);
    answer.Add("opened", AFacts.Opened);
    if (!AFacts.Report.empty())
        answer.Add("projectSource", Trim(ReplaceAll(AFacts.Report, " | ", " ")));
    if (AFacts.CreatedAs)
        answer.Add("createdAs", *AFacts.CreatedAs).Add("rename", *AFacts.Rename);
    // The error sits beside the normal fields, so the caller learns which files exist as well as
    // what went wrong.
    if (!AFacts.Problems.empty())
        answer.Add("error", Format(ProjectErrors::ModuleCreatedBut, Join(AFacts.Problems, "; ")));
    return answer;
}

void CloseUnlessOpen(const TCreateArgs& AArgs, const TModulePlan& APlan, TRef<IOTAModule>& AModule,
                     TModuleFacts& AFacts)
{
    // Set first for the early return: a module that should stay open is reported as it was found,
    // and a null one as not open.
    AFacts.Opened = bool(AModule);
    if (!AModule || AArgs.Open)
        return;
    try {
        AModule->CloseModule(true);
    } catch (const std::exception& error) {
        AFacts.Problems.push_back(std::string("closing it (open=false) failed: ") + error.what());
    }
    // The reference is dropped before the IDE is asked again. The new lookup gives the true state,
    // because a failed close leaves the module open.
    AModule = nullptr;
    AFacts.Opened = bool(RequireModuleServices()->FindModule(APlan.Target));
}

/// Takes back a module that was not saved under its name: closes it unsaved under either name and takes it out of its
/// project, whose source gets the text it had before. The creation's targets then remove what was written of it.
void TakeBack(IOTAModuleServices& AModules, const TStringArray& ANames, const TModulePlan& APlan,
              const TCapturedSource& ASource)
{
    // The failure may come before or after the rename of a dotted form, so both names are tried,
    // and a name that is not found is passed over.
    for (const auto& name : ANames) {
        if (const auto module = AModules.FindModule(name))
            module->CloseModule(true);
        if (const auto entry = APlan.Project ? FindProjectFile(*APlan.Project, name) : std::nullopt)
            APlan.Project->RemoveFile(*entry);
    }
    // The project source is restored last, since removing the entries above can change it too. An
    // unchanged text is not written again, which avoids a needless edit in the editor.
    if (const auto content = Supports<IOTAEditorContent>(ASource.Editor);
        content && content->GetContent() != ASource.Before)
        content->SetContent(ASource.Before);
}

TMcpToolResult CreateModule(const TCreateArgs& AArgs, const std::string& AInterim, TModulePlan& APlan,
                            TCreationTargets& ATargets, size_t& AConverted)
{
    const auto modules = RequireModuleServices();
    // True when the unit was given an interim name because its own contains a dot; for other units
    // AInterim equals the target.
    const bool isDotted = IsFormKind(AArgs.Kind) && AInterim != APlan.Target;
    // Captured before CreateModule, because the IDE edits the project source when it adds the
    // module. Both the repair and TakeBack need the earlier text.
    const auto source =
        APlan.Project ? CaptureProjectSource(FindProjectSourceEditor(*APlan.Project)) : TCapturedSource();
    // Handed out at once, so that CreateNewModule can still mention the converted line breaks if a
    // later call throws.
    AConverted = source.Converted;

    // The designated initializers must keep the order of the fields in TMcpModuleSpec, or this
    // does not compile. FileName is the interim name, so a dotted form first exists as
    // Main_View.pas.
    auto module = modules->CreateModule(NewModuleCreator({.Kind = ModuleKindOf(AArgs.Kind),
                                                          .FileName = AInterim,
                                                          .Owner = APlan.Project,
                                                          .Ancestor = AArgs.Ancestor,
                                                          .AncestorUnit = APlan.AncestorUnit,
                                                          .FormName = APlan.FormName,
                                                          .Framework = APlan.Framework,
                                                          .MainForm = AArgs.MainForm,
                                                          .Show = AArgs.Open,
                                                          .Source = AArgs.Source,
                                                          .FormSource = AArgs.FormSource}));
    // ATargets is not committed on this path, so the caller's object puts the files back.
    if (!module)
        return JsonErrorResult(Format(ProjectErrors::ModuleNotCreated) + LineBreakNote(AConverted));

    TModuleFacts facts;
    if (APlan.Project)
        facts.Report = (AArgs.Kind == "text" ? RepairUnchangedClause(source) : RepairAfterAdd(source, AInterim)) +
                       LineBreakNote(AConverted);
    // A dotted form is renamed once it is saved, and saved again under its name.
    const auto failure = [&]() -> std::optional<std::string> {
        if (auto first = FirstSaveFailure(*module))
            return first;
        // The reference is released before the rename, and the module is looked up again under its
        // new name afterwards.
        module = nullptr;
        if (!isDotted)
            return std::nullopt;
        const auto rename = RenameProjectFile(AInterim, APlan.Target, APlan.Project->GetFileName());
        // Both facts are stored before the error is tested, so that a failed rename can still be
        // passed on in the answer.
        facts.CreatedAs = AInterim;
        facts.Rename = ParsedOrText(rename.Text);
        if (rename.IsError)
            return Format(ProjectErrors::DottedRenameFailed, ExtractFileName(AInterim), ExtractFileName(APlan.Target));
        const auto renamed = modules->FindModule(APlan.Target);
        return renamed ? FirstSaveFailure(*renamed) : std::optional<std::string>(Format(ProjectErrors::RenamedNotOpen));
    }();
    // The order counts: the reference is dropped, TakeBack closes the module, and the uncommitted
    // targets clean up when the caller returns. Undo skips files that are open in the IDE, so a
    // module left open would keep its files on disk.
    if (failure) {
        module = nullptr;
        TakeBack(*modules, {AInterim, APlan.Target}, APlan, source);
        auto answer =
            TJson::Object({{"error", Format(ProjectErrors::ModuleNotSaved, ExtractFileName(APlan.Target), *failure) +
                                         LineBreakNote(AConverted)}});
        if (facts.Rename)
            answer.Add("rename", *facts.Rename);
        return JsonResult(answer, true);
    }
    // The point of no return, reached once the module is saved under its final name. From here on
    // the replaced files are gone, and what goes wrong is added to Problems and not rolled back.
    ATargets.Commit();
    facts.Saved = true;

    module = modules->FindModule(APlan.Target);
    if (!module)
        facts.Problems.push_back("the IDE does not list the new module as open");
    else {
        // The root is read while the module is open; with open=false CloseUnlessOpen closes it
        // further down.
        facts.Root = ReadFormRoot(*module);
        if (auto note = EnsureUtf8Bom(module, APlan.Target, facts.BomAdded); !note.empty())
            facts.Problems.push_back(note);
        // The reload can leave the old reference behind, so the module is fetched again after the
        // mark was added.
        if (!facts.BomAdded.empty())
            module = modules->FindModule(APlan.Target);
    }
    CloseUnlessOpen(AArgs, APlan, module, facts);

    if (!FileExists(APlan.Target))
        facts.Problems.push_back(ExtractFileName(APlan.Target) + " is not on disk");
    // Checked after the save and the close, against the files that are really on disk.
    if (IsFormKind(AArgs.Kind))
        AddFormFileProblems(AArgs, APlan, facts.Root.ClassName, facts.Problems);
    return JsonResult(ModuleAnswer(AArgs, APlan, facts), !facts.Problems.empty());
}

} // namespace

TMcpToolResult CreateNewModule(const TCreateArgs& AArgs)
{
    // Declared outside the try block so that the handler can still add the note about converted
    // line breaks.
    size_t converted = 0;
    try {
        if (!Supports<IOTAModuleServices>(BorlandIDEServices()))
            return JsonErrorResult(Format(IdeErrors::ModuleServices));
        TModulePlan plan;
        if (auto refusal = PlanModule(AArgs, plan); !refusal.empty())
            return JsonErrorResult(refusal);
        // Lives inside the try block. A return without Commit, or an exception, destroys it, and
        // the disk is put back before the handler below builds its answer.
        TCreationTargets targets;
        if (auto refusal = CheckTargetFiles(plan.Files, AArgs.Overwrite, targets); !refusal.empty())
            return JsonErrorResult(refusal);
        // The folder is created after every check has passed, so a refused request leaves no empty
        // folder behind.
        targets.MakeFolder(plan.Folder);
        // Main.View is created as Main_View.pas in the same folder and renamed later. Kinds
        // without a form keep their dotted name from the start.
        const auto interim =
            IsFormKind(AArgs.Kind) && Contains(AArgs.Name, ".")
                ? CombinePath(plan.Folder, InterimUnitName(plan.Project.Get(), plan.Folder, AArgs.Name) + ".pas")
                : plan.Target;
        // A dotted form's interim files are no planned target, yet the creation writes them.
        targets.Expect(interim);
        // Without a dot these are the planned targets again. Those that were moved aside no longer
        // exist at this point, so they count as new too: Undo deletes what was written under the
        // name and then moves the old file back.
        if (IsFormKind(AArgs.Kind))
            for (const auto* extension : {".dfm", ".fmx"})
                targets.Expect(ChangeFileExt(interim, extension));
        return CreateModule(AArgs, interim, plan, targets, converted);
    } catch (const std::exception& error) {
        return JsonErrorResult(CaughtErrorText(error) + LineBreakNote(converted));
    }
}

} // namespace Kelm::Mcp
