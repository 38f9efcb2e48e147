#include "workbench/builder/ProjectRequest.h"

#include "platform/os/CommandLine.h"
#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "workbench/builder/ProjectVersion.h"
#include "workbench/configurations/BuildEvents.h"
#include "workbench/configurations/Evaluation.h"
#include "workbench/configurations/PlatformList.h"
#include "workbench/core/Texts.h"
#include "workbench/projects/Project.h"

namespace Kelm::Workbench {

namespace {

void RequireBuildable(const TProjectTarget& ATarget)
{
    if (!MatchText(ATarget.Platform, {Linux64Platform, Win64Platform}))
        throw EInvalidOpException(Format(
            Tr("The platform %s cannot be built: the workbench has compilers for Linux64 and Win64 only.",
               "Die Plattform %s kann nicht erzeugt werden: Die Workbench hat nur Compiler für Linux64 und Win64."),
            ATarget.Platform));
    if (ATarget.Kind == TTargetKind::tkPackage)
        throw EInvalidOpException(
            Tr("Packages cannot be built: Free Pascal makes programs and libraries only.",
               "Packages können nicht erzeugt werden: Free Pascal erstellt nur Programme und Bibliotheken."));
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

/// On Linux64 a MAP file is asked for among the additional switches, in the Delphi compiler's spelling.
void TakeSwitches(TBuildRequest& ARequest, const TProperties& AProperties)
{
    ARequest.MoreSwitches = SplitCommandLine(AProperties.Text("DCC_AdditionalSwitches"));
    const auto mapSwitches = std::erase_if(ARequest.MoreSwitches, [](const std::string& ASwitch) {
        return MatchText(ASwitch, {"-G", "-GD", "/G", "/GD"});
    });
    ARequest.WritesMap = mapSwitches > 0 || AProperties.IsOn("DCC_MapFile");
}

void TakeResourceScripts(TBuildRequest& ARequest, const TProject& AProject, const TProperties& AProperties)
{
    const auto folder = AProperties.Path("BRCC_OutputDir");
    for (const auto& item : AProject.Items("RcCompile")) {
        const auto source = AProject.Resolve(item.Attribute("Include"));
        ARequest.ResourceScripts.push_back({source, CombinePath(folder, ExtractFileStem(source) + ".res")});
    }
    if (!ARequest.ResourceScripts.empty())
        ARequest.SearchPath.push_back(folder);
    ARequest.ResourceCodePage = Trim(AProperties.Text("BRCC_CodePage"));
}

TBuildEvent EventOf(const TProperties& AProperties, const std::string& AName)
{
    return {JoinCommands(AProperties.Text(AName)), AProperties.IsOn(AName + "IgnoreExitCode")};
}

} // namespace

TBuildRequest RequestFor(const TProject& AProject, const TEvaluatedProject& AEvaluated, TBuildAction AAction)
{
    const auto& [properties, target] = AEvaluated;
    if (AAction != baClean)
        RequireBuildable(target);

    TBuildRequest request;
    request.Action = AAction;
    request.Target = SameText(target.Platform, Win64Platform) ? ctWin64 : ctLinux64;
    request.MainSource = AProject.Editor()->File().Path();
    request.WorkingFolder = AProject.Folder();
    request.IsLibrary = target.Kind == TTargetKind::tkLibrary;
    request.IsConsole =
        !SameText(Trim(properties.Text("AppType")), "Application") || properties.IsOn("DCC_ConsoleTarget");
    request.OutputFile = target.File;
    request.UnitFolder = properties.Path("DCC_DcuOutput");
    request.MapFile = target.MapFile;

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
    request.PostBuildOnlyIfChanged = SameText(Trim(properties.Text("PostBuildEventExecuteWhen")), "TargetOutOfDate");
    return request;
}

} // namespace Kelm::Workbench
