/*
 * Turns an evaluated project into the TBuildRequest that describes one compile, build or clean.
 * RequestFor first rejects targets that must not be touched, then copies paths, switches, resource
 * scripts, version and events from the properties, and finally adds what only packages need. The
 * helpers named Take write into the shared request, and several append to its search path, so they
 * must follow the line that assigns it. Problems are reported by exceptions with a text for the
 * user, before a request is returned.
 */
#include "workbench/builder/ProjectRequest.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/CommandLine.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "workbench/builder/ProjectVersion.h"
#include "workbench/configurations/BuildEvents.h"
#include "workbench/configurations/Evaluation.h"
#include "workbench/configurations/PlatformList.h"
#include "workbench/core/Texts.h"
#include "workbench/modules/ModuleList.h"
#include "workbench/projects/ProgramSource.h"
#include "workbench/projects/Project.h"

#include <algorithm>

namespace Kelm::Workbench {

namespace {

// Looks at the target file itself, so it applies to a package mapped by this process under that
// path, whether a build would overwrite it or a clean would delete it.
void RequireUnloaded(const TProjectTarget& ATarget)
{
    if (IsModuleMapped(ATarget.File))
        throw TrError<EInvalidOpException>("The package %s is loaded; unload it first.",
                                           "Das Package %s ist geladen; entladen Sie es zuerst.", ATarget.File);
}

// Asked for every action but a clean. The platform check covers all kinds of targets; the rest
// concerns packages alone.
void RequireBuildable(const TProjectTarget& ATarget)
{
    if (!MatchText(ATarget.Platform, {Linux64Platform, Win64Platform}))
        throw TrError<EInvalidOpException>(
            "The platform %s cannot be built: the workbench has compilers for Linux64 and Win64 only.",
            "Die Plattform %s kann nicht erzeugt werden: Die Workbench hat nur Compiler für Linux64 und Win64.",
            ATarget.Platform);
    if (ATarget.Kind != TTargetKind::tkPackage)
        return;
    if (!SameText(ATarget.Platform, Linux64Platform))
        throw TrError<EInvalidOpException>(
            "Packages are built for Linux64 only: the workbench loads no Windows code.",
            "Packages werden nur für Linux64 erzeugt: Die Workbench lädt keinen Windows-Code.");
    // The loader would go on running the old code, and the linker cannot replace what is mapped in this process.
    RequireUnloaded(ATarget);
}

/// Packages that every Delphi installation brings; here the compiler's own units stand in for them.
bool IsRuntimePackage(std::string_view AName)
{
    // Compares whole names without regard to case, so RTL matches and rtlextra does not. A match
    // means that the package is neither looked up nor given a search folder.
    return MatchText(AName, {"rtl",           "vcl",
                             "vclx",          "vclimg",
                             "vcldb",         "vclie",
                             "vclwinx",       "vclactnband",
                             "dbrtl",         "designide",
                             "fmx",           "fmxase",
                             "xmlrtl",        "soaprtl",
                             "inet",          "inetdb",
                             "bindengine",    "bindcomp",
                             "bindcompvcl",   "bindcompfmx",
                             "dsnap",         "CustomIPTransport",
                             "IndySystem",    "IndyCore",
                             "IndyProtocols", "vcltouch",
                             "adortl"});
}

// Searches the open modules by file name without folder and extension, ignoring case. The project
// itself is left out, so a package that requires itself is reported as not found. The result is
// not owned and is null when nothing matches.
const TProject* FindGroupPackage(const TProject& AProject, std::string_view AName)
{
    for (const auto& module : AProject.List().All()) {
        const auto* project = dynamic_cast<const TProject*>(module.Get());
        if (project && project != &AProject && project->IsPackage() &&
            SameText(ExtractFileStem(project->GetFileName()), AName))
            return project;
    }
    return nullptr;
}

/// Else the compiler would only say that it cannot find one of its units.
void RequireBuilt(const TProject& APackage, const std::string& AUnitFolder, const std::string& AName)
{
    // A unit Foo.pas counts as compiled when Foo.ppu lies in the unit folder; its age is not
    // compared, so an outdated one passes. Entries other than .pas files yield no .ppu and must
    // not block the build.
    const auto isCompiled = [&](const auto& AUnit) {
        return !HasExtension(AUnit.FileName, ".pas") ||
               LocateFile(CombinePath(AUnitFolder, ExtractFileStem(AUnit.FileName) + ".ppu"));
    };
    if (!std::ranges::all_of(APackage.Units(), isCompiled))
        throw TrError<EInvalidOpException>("The required package %s is not built yet: build it first.",
                                           "Das benötigte Package %s ist noch nicht erzeugt: Erzeugen Sie es zuerst.",
                                           AName);
}

/// A required package of the group is found through its compiled units.
void TakeRequiredPackages(TBuildRequest& ARequest, const TProject& AProject, const TPackageHeading& AHeading)
{
    for (const auto& name : AHeading.Requires) {
        if (IsRuntimePackage(name))
            continue;
        const auto* package = FindGroupPackage(AProject, name);
        if (!package)
            throw TrError<EInvalidOpException>(
                "The required package %s is neither a runtime package nor a package of the project group.",
                "Das benötigte Package %s ist weder ein Laufzeit-Package noch ein Package der Projektgruppe.", name);
        // Evaluates the required package's own options, because its units lie in its output folder
        // and not in that of the project being built.
        const auto units = Evaluate(*package).Properties.Path("DCC_DcuOutput");
        RequireBuilt(*package, units, name);
        ARequest.SearchPath.push_back(units);
    }
}

// Needs the action, the output file and the search path in the request already. The package is
// named after the output file, not after the heading in the source.
void TakePackage(TBuildRequest& ARequest, const TProject& AProject)
{
    const auto heading = ReadPackageHeading(AProject.Editor()->GetContent());
    TPackageRequest package{.Name = ExtractFileStem(ARequest.OutputFile)};
    // Only Pascal units are listed.
    for (const auto& unit : AProject.Units())
        if (HasExtension(unit.FileName, ".pas"))
            package.Units.push_back(unit.FileName);
    ARequest.Package = std::move(package);
    // A clean needs none of them.
    if (ARequest.Action != baClean)
        TakeRequiredPackages(ARequest, AProject, heading);
    ARequest.Description = heading.Description;
}

TCodeOptions CodeOptionsOf(const TProperties& AProperties)
{
    return {.DebugInformation = AProperties.IsOn("DCC_DebugInformation", true),
            .Optimize = AProperties.IsOn("DCC_Optimize", true),
            .Assertions = AProperties.IsOn("DCC_AssertionsAtRuntime", true),
            .RangeChecks = AProperties.IsOn("DCC_RangeChecking"),
            .OverflowChecks = AProperties.IsOn("DCC_IntegerOverflowCheck"),
            .Warnings = AProperties.IsOn("DCC_Warnings", true),
            .Hints = AProperties.IsOn("DCC_Hints", true)};
}

/// On Linux64 a MAP file is asked for among the additional switches, in the Delphi compiler's spelling: of segments,
/// publics or details. Free Pascal knows none of them.
void TakeSwitches(TBuildRequest& ARequest, const TProperties& AProperties)
{
    // For example, "-GD -Xs" leaves only -Xs in MoreSwitches; one switch was erased, so WritesMap
    // becomes true. Only whole switches match, in either case and with either prefix, so -GDX
    // would stay. The property DCC_MapFile asks for the map on its own as well.
    ARequest.MoreSwitches = SplitCommandLine(AProperties.Text("DCC_AdditionalSwitches"));
    const auto mapSwitches = std::erase_if(ARequest.MoreSwitches, [](const std::string& ASwitch) {
        return ASwitch.size() >= 2 && (ASwitch[0] == '-' || ASwitch[0] == '/') &&
               MatchText(ASwitch.substr(1), {"G", "GS", "GP", "GD"});
    });
    ARequest.WritesMap = mapSwitches > 0 || AProperties.IsOn("DCC_MapFile");
}

// Pairs each script with its result: Icons.rc becomes Icons.res in the BRCC_OutputDir folder,
// whatever folder the script lies in.
void TakeResourceScripts(TBuildRequest& ARequest, const TProject& AProject, const TProperties& AProperties)
{
    const auto folder = AProperties.Path("BRCC_OutputDir");
    for (const auto& item : AProject.Items("RcCompile")) {
        const auto source = AProject.Resolve(item.Attribute("Include"));
        ARequest.ResourceScripts.push_back({source, CombinePath(folder, ExtractFileStem(source) + ".res")});
    }
    // The compiled resources land in this folder, so it joins the search path, but only when there
    // is a script to compile.
    if (!ARequest.ResourceScripts.empty())
        ARequest.SearchPath.push_back(folder);
    ARequest.ResourceCodePage = Trim(AProperties.Text("BRCC_CodePage"));
}

// The flag's name is built from the event's: PreBuildEvent is paired with
// PreBuildEventIgnoreExitCode.
TBuildEvent EventOf(const TProperties& AProperties, const std::string& AName)
{
    return {JoinCommands(AProperties.Text(AName)), AProperties.IsOn(AName + "IgnoreExitCode")};
}

} // namespace

// Reads the options from AEvaluated and the sources, units and items from AProject, so the two
// must belong together. It starts nothing and changes no file.
TBuildRequest RequestFor(const TProject& AProject, const TEvaluatedProject& AEvaluated, TBuildAction AAction)
{
    const auto& [properties, target] = AEvaluated;
    // Deleting a mapped file would succeed here, unlike on Windows, and leave an installed package without its file.
    if (AAction == baClean && target.Kind == TTargetKind::tkPackage)
        RequireUnloaded(target);
    else if (AAction != baClean)
        RequireBuildable(target);

    TBuildRequest request;
    request.Action = AAction;
    // A compile or build gets here with one of two platforms only, so whatever is not Win64 is
    // Linux64. A clean skips that check and takes Linux64 for any other name.
    request.Target = SameText(target.Platform, Win64Platform) ? ctWin64 : ctLinux64;
    request.MainSource = AProject.Editor()->File().Path();
    request.WorkingFolder = AProject.Folder();
    request.IsLibrary = target.Kind == TTargetKind::tkLibrary;
    // Only the AppType "Application" makes a program without a console; an empty or unknown type
    // counts as a console program, and DCC_ConsoleTarget turns the console on in any case.
    request.IsConsole =
        !SameText(Trim(properties.Text("AppType")), "Application") || properties.IsOn("DCC_ConsoleTarget");
    request.OutputFile = target.File;
    request.OtherOutputFiles = target.OtherFiles;
    request.UnitFolder = properties.Path("DCC_DcuOutput");
    request.MapFile = target.MapFile;

    // The order is kept: the project's source folders come first, then the library path, then the
    // resource folder and the units of required packages, which the later steps append.
    request.SearchPath = SourceFoldersOf(AProject, properties);
    std::ranges::move(properties.Paths("DelphiLibraryPath"), std::back_inserter(request.SearchPath));
    request.Defines = properties.List("DCC_Define");
    request.UnitScopes = properties.List("DCC_Namespace");
    request.Code = CodeOptionsOf(properties);
    TakeSwitches(request, properties);
    TakeResourceScripts(request, AProject, properties);
    request.Version = VersionOf(AEvaluated);

    request.PreBuild = EventOf(properties, "PreBuildEvent");
    request.PostBuild = EventOf(properties, "PostBuildEvent");
    // Any other text, or none, leaves this false.
    request.PostBuildOnlyIfChanged = SameText(Trim(properties.Text("PostBuildEventExecuteWhen")), "TargetOutOfDate");
    // Comes last because it names the package after OutputFile and appends to the finished search
    // path.
    if (target.Kind == TTargetKind::tkPackage)
        TakePackage(request, AProject);
    return request;
}

} // namespace Kelm::Workbench
