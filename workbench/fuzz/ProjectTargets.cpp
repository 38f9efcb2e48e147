// Project and group files, as the workbench opens them: read, evaluated for a build and listed in every way that the
// IDE's interfaces offer.
#include "fuzz/Targets.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/Exceptions.h"
#include "workbench/builder/ProjectRequest.h"
#include "workbench/configurations/Evaluation.h"
#include "workbench/configurations/ProjectOptions.h"
#include "workbench/model/IdeModel.h"

namespace Kelm::Fuzz {
namespace {

using namespace Workbench;

constexpr char ProgramText[] = "program Invoice;\r\n"
                               "uses\r\n"
                               "  SysUtils,\r\n"
                               "  InvoiceModel in 'InvoiceModel.pas';\r\n"
                               "begin\r\n"
                               "end.\r\n";

constexpr char UnitText[] = "unit InvoiceModel;\r\ninterface\r\nimplementation\r\nend.\r\n";

/// Asks nothing of anybody: closing is forced, and nothing is saved.
class TSilentPrompter : public TPrompter
{
public:
    TSaveAnswer AskToSave(const std::string&) override { return TSaveAnswer::saDiscard; }
    bool AskToOverwrite(const std::string&) override { return false; }
    std::optional<std::string> AskForFileName(const std::string&) override { return std::nullopt; }
    bool AskToEnableFramework(const std::string&, const std::string&) override { return false; }
    TTrustAnswer AskToLoadLibrary(const std::string&, const std::string&) override { return taNobodyToAsk; }
};

/// A folder with a program and its unit, for a project file to name.
struct TProjectFolder
{
    TProjectFolder()
    {
        for (const auto* folder : {"", "Tests/"}) {
            Folder.Write(std::string(folder) + "Invoice.dpr", ProgramText);
            Folder.Write(std::string(folder) + "InvoiceModel.pas", UnitText);
        }
    }

    TTempFolder Folder{"kelm-fuzz"};
    TSilentPrompter Prompter;
    TIdeModel Model{Prompter};
};

void DescribeConfiguration(const IOTABuildConfiguration& AConfiguration, const TStringArray& AOptions)
{
    AConfiguration.GetName();
    AConfiguration.GetParent();
    for (int index = 0; index < AConfiguration.GetChildCount(); ++index)
        Require(AConfiguration.GetChild(index) != nullptr, "a configuration lacks a child that it counts");
    for (const auto& platform : AConfiguration.GetPlatforms())
        AConfiguration.GetPlatformConfiguration(platform);
    for (const auto& option : AOptions) {
        AConfiguration.GetValue(option);
        AConfiguration.InheritedValue(option);
        AConfiguration.GetOwnValues(option);
        AConfiguration.GetMerged(option);
    }
}

/// What the IDE asks of a project it has opened, for each platform that it lists.
void DescribeProject(TProject& AProject)
{
    AProject.Units();
    AProject.GetCompleteFileList();
    AProject.GetProjectGUID();
    AProject.GetEnabledPlatforms();
    auto& options = AProject.Options();
    const auto names = options.GetOptionNames();
    for (const auto& name : names)
        options.GetOptionValue(name);
    Require(options.GetConfigurationCount() >= 1, "a project without its base configuration");
    for (int index = 0; index < options.GetConfigurationCount(); ++index) {
        const auto configuration = options.GetConfiguration(index);
        Require(configuration != nullptr, "a project lacks a configuration that it counts");
        DescribeConfiguration(*configuration, names);
    }
    for (const auto& platform : AProject.GetSupportedPlatforms()) {
        AProject.SetCurrentPlatform(platform);
        const auto evaluated = Evaluate(AProject);
        SourceFoldersOf(AProject, evaluated.Properties);
        for (const auto action : {baMake, baClean}) {
            try {
                RequestFor(AProject, evaluated, action);
            } catch (const Exception&) {
                // A platform without a compiler here is refused, and the others are still asked about.
            }
        }
    }
}

void ProjectFile(std::string_view AInput)
{
    TProjectFolder folder;
    const auto file = folder.Folder.Write("Invoice.dproj", AInput);
    folder.Model.Workspace.OpenProject(file, true);
    Require(folder.Model.Workspace.Projects().size() == 1, "a project was opened, but is not listed");
    DescribeProject(*folder.Model.Workspace.ActiveProject());
}

/// The group's projects stay as they are, so that the group's own reading is what varies.
void GroupFile(std::string_view AInput)
{
    TProjectFolder folder;
    for (const auto* project : {"Invoice.dproj", "Tests/Invoice.dproj"})
        folder.Folder.Write(project, "<Project><PropertyGroup><MainSource>Invoice.dpr</MainSource></PropertyGroup>"
                                     "</Project>");
    const auto file = folder.Folder.Write("Examples.groupproj", AInput);
    auto& workspace = folder.Model.Workspace;
    workspace.OpenProject(file, true);
    Require(workspace.Group() != nullptr, "a group was opened, but is not the workspace's");
    workspace.Group()->ListedFiles();
    for (int index = 0; index < workspace.Group()->GetProjectCount(); ++index)
        DescribeProject(dynamic_cast<TProject&>(*workspace.Group()->GetProject(index)));
    while (workspace.Group()->GetProjectCount() > 0)
        workspace.Group()->RemoveProject(*workspace.Group()->GetProject(0));
}

} // namespace

TTargets WorkbenchTargets()
{
    return {{"dproj", ProjectFile}, {"groupproj", GroupFile}};
}

} // namespace Kelm::Fuzz
