#include "workbench/configurations/Evaluation.h"

#include "platform/ide/ProjectOptions.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/CommandLine.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/ProgramExtension.h"
#include "workbench/compiler/Toolchain.h"
#include "workbench/configurations/ConfigurationTree.h"
#include "workbench/configurations/IdeSettings.h"
#include "workbench/configurations/PlatformList.h"
#include "workbench/projects/Project.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace Kelm::Workbench {

namespace {

using enum TTargetKind;

/// The tree decides which nodes take part, so that a file whose defining groups are incomplete builds as it is shown.
void FixSelection(TProperties& AProperties, const TXmlElement& ARoot)
{
    const TConfigurationTree tree(ARoot);
    const auto platforms = TPlatformList(ARoot).Targetable();
    for (const auto& configuration : tree.Configurations()) {
        AProperties.Fix(configuration.Key, "");
        for (const auto& platform : platforms)
            AProperties.Fix(TNodeId{configuration.Key, platform}.Key(), "");
    }
    const auto active = tree.Active();
    for (const auto& node : tree.BuildChain({active.Key, tree.ActivePlatform()}))
        AProperties.Fix(node.Key(), "true");
    AProperties.Fix("Config", active.Name);
    AProperties.Fix("Platform", tree.ActivePlatform());
}

void FixProjectMacros(TProperties& AProperties, const std::string& AProjectFile)
{
    for (const auto* name : {"MSBuildProjectName", "ProjectName"})
        AProperties.Fix(name, ExtractFileStem(AProjectFile));
    for (const auto* name : {"MSBuildProjectDirectory", "ProjectDir"})
        AProperties.Fix(name, ExtractFileDir(AProjectFile));
    AProperties.Fix("ProjectPath", AProjectFile);
    AProperties.Fix("ProjectFileName", ExtractFileName(AProjectFile));
    AProperties.Fix("Auto", ReplaceAll(IdeVersion, ".", ""));
}

void FixOutputMacros(TProperties& AProperties, const TProjectTarget& ATarget)
{
    const auto name = ExtractFileName(ATarget.File);
    AProperties.Fix("OutputPath", ATarget.File);
    AProperties.Fix("OutputDir", ExtractFilePath(ATarget.File));
    AProperties.Fix("OutputFileName", name);
    AProperties.Fix("OutputName", name.substr(0, name.size() - ATarget.Extension.size()));
    AProperties.Fix("OutputExt", ATarget.Extension);
}

void ApplySettingsFile(TProperties& AProperties, const std::string& AFile)
{
    try {
        if (const auto bytes = TryReadFileBytes(AFile))
            AProperties.Apply(TXmlDocument::Parse(*bytes).Root());
    } catch (const EXmlError& error) {
        throw EXmlError(AFile + ": " + error.what());
    }
}

TTargetKind KindOf(const TProperties& AProperties)
{
    const auto type = Trim(AProperties.Text("AppType"));
    if (SameText(type, "Package") || HasExtension(Trim(AProperties.Text("MainSource")), ".dpk"))
        return tkPackage;
    return SameText(type, "Library") || (type.empty() && AProperties.IsOn("GenDll")) ? tkLibrary : tkProgram;
}

TProjectTarget TargetOf(const TProperties& AProperties)
{
    struct TNaming
    {
        const char* WindowsExtension;
        const char* LinuxPrefix;
        const char* LinuxExtension;
    };
    static constexpr TNaming Namings[] = {{".exe", "", ""}, {".dll", "lib", ".so"}, {".bpl", "bpl", ".so"}};

    TProjectTarget target;
    target.Kind = KindOf(AProperties);
    target.Platform = AProperties.Text("Platform");
    const bool isWindows = IsWindowsPlatform(target.Platform);
    const auto& naming = Namings[static_cast<int>(target.Kind)];
    target.Extension = isWindows ? naming.WindowsExtension : naming.LinuxExtension;

    auto name = Trim(AProperties.Text("DllPrefix"));
    if (name.empty() && !isWindows)
        name = naming.LinuxPrefix;
    name += AProperties.Text("ProjectName") + Trim(AProperties.Text("DllSuffix"));
    if (const auto version = Trim(AProperties.Text("DllVersion")); !version.empty())
        name += "." + version;

    const auto base = CombinePath(AProperties.Path(target.Kind == tkPackage ? "DCC_BplOutput" : "DCC_ExeOutput"), name);
    target.File = base + target.Extension;
    target.MapFile = (isWindows ? base : target.File) + ".map";
    return target;
}

/// What the compiler defines for the project's target before it reads the source: its own symbols, the project's
/// defines and those of its additional switches. Nothing where no compiler can tell.
std::optional<std::vector<std::string>> DefinedSymbols(const TProperties& AProperties)
{
    const auto target = SameText(AProperties.Text("Platform"), Win64Platform) ? ctWin64 : ctLinux64;
    std::optional<std::vector<std::string>> symbols;
    try {
        symbols = TToolchain::Installed().PredefinedSymbols(target);
    } catch (const Exception&) {
        // No compiler that could build it either.
    }
    if (!symbols)
        return std::nullopt;
    std::ranges::move(AProperties.List("DCC_Define"), std::back_inserter(*symbols));
    Pascal::ApplySymbolSwitches(*symbols, SplitCommandLine(AProperties.Text("DCC_AdditionalSwitches")));
    return symbols;
}

/// The extensions that the program's source and the files that it includes give the output, in reading order, as
/// the conditions tell for the target.
std::vector<Pascal::TOutputExtension> OutputExtensionsOf(const TProject& AProject, const TProperties& AProperties)
{
    const auto* editor = AProject.Editor();
    if (!editor)
        return {};
    return Pascal::OutputExtensionsOf(editor->File().Path(), editor->GetContent(),
                                      SourceFoldersOf(AProject, AProperties), DefinedSymbols(AProperties));
}

/// The compiler gives the output the extension that the source names last, whatever name the build asks for. The last
/// that it reads for certain renames the output; those whose reading the conditions do not tell name files that a
/// build may write as well.
void TakeOutputExtensions(TProjectTarget& ATarget, const std::vector<Pascal::TOutputExtension>& AExtensions)
{
    const auto renaming = std::ranges::find_if(AExtensions.rbegin(), AExtensions.rend(),
                                               [](const auto& AExtension) { return !AExtension.Conditional; });
    const auto built = ATarget.File;
    if (renaming != AExtensions.rend()) {
        ATarget.File = ChangeFileExt(built, "." + renaming->Text);
        ATarget.Extension = "." + renaming->Text;
    }
    // What it reads before the last that it reads for certain never names the file.
    for (auto extension = AExtensions.rbegin(); extension != renaming; ++extension)
        if (const auto file = ChangeFileExt(built, "." + extension->Text);
            file != ATarget.File && std::ranges::find(ATarget.OtherFiles, file) == ATarget.OtherFiles.end())
            ATarget.OtherFiles.push_back(file);
}

} // namespace

TEvaluatedProject Evaluate(const TProject& AProject)
{
    TProperties properties(AProject.Folder());
    FixSelection(properties, AProject.Xml());
    FixProjectMacros(properties, AProject.GetFileName());
    ApplySettingsFile(properties, UserMacrosFile());
    ApplySettingsFile(properties, EnvOptionsFile());

    // Build events name the target, which only a first pass through the project can tell.
    auto firstPass = properties;
    firstPass.Apply(AProject.Xml());
    auto target = TargetOf(firstPass);
    if (target.Kind != tkPackage)
        TakeOutputExtensions(target, OutputExtensionsOf(AProject, firstPass));
    FixOutputMacros(properties, target);
    properties.Apply(AProject.Xml());
    return {std::move(properties), std::move(target)};
}

TStringArray SourceFoldersOf(const TProject& AProject, const TProperties& AProperties)
{
    TStringArray units;
    std::ranges::transform(AProject.Units(), std::back_inserter(units), &TOTAModuleInfo::FileName);
    return Pascal::IncludeFoldersOf(AProject.Folder(), units, AProperties.Paths("DCC_UnitSearchPath"),
                                    AProperties.Paths("DCC_IncludePath"));
}

} // namespace Kelm::Workbench
