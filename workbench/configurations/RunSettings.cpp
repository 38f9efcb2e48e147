/*
 * Combines two sources into the settings for a start: the evaluated project supplies the target,
 * the platform and the values of macros, and the configuration tree supplies the debugger options.
 */
#include "workbench/configurations/RunSettings.h"

#include "platform/os/CommandLine.h"
#include "platform/os/Path.h"
#include "workbench/configurations/ConfigurationTree.h"
#include "workbench/configurations/Evaluation.h"
#include "workbench/projects/Project.h"

namespace Kelm::Workbench {

TRunSettings ReadRunSettings(const TProject& AProject)
{
    const auto project = Evaluate(AProject);
    const auto& properties = project.Properties;
    // No build reads these options, so they have the values that the IDE shows.
    const TConfigurationTree tree(AProject.Xml());
    const auto chain = tree.IdeChain({tree.Active().Key, tree.ActivePlatform()});
    const auto option = [&](std::string_view AName) { return Trim(properties.Expand(tree.ValueAlong(chain, AName))); };

    TRunSettings settings;
    settings.Platform = project.Target.Platform;
    settings.Target = project.Target.File;
    if (const auto host = option("Debugger_HostApplication"); !host.empty())
        settings.Program = properties.Resolve(host);
    else if (project.Target.Kind == TTargetKind::tkProgram)
        settings.Program = settings.Target;
    // Macros are expanded before the split, so a value with a space becomes two arguments unless
    // the option puts quotes around the macro.
    settings.Arguments = SplitCommandLine(option("Debugger_RunParams"));
    const auto folder = option("Debugger_CWD");
    // Blank is tested first because Resolve would turn it into the folder of the properties, not
    // that of the target.
    settings.WorkingFolder = folder.empty() ? ExtractFileDir(settings.Target) : properties.Resolve(folder);
    settings.Environment = SplitTrimmed(option("Debugger_EnvVars"), ";");
    // "A=1;B;C=2" leaves "A=1" and "C=2".
    std::erase_if(settings.Environment, [](const std::string& AEntry) { return !Contains(AEntry, "="); });
    // Only "false" turns this off; a missing option leaves it on.
    settings.IncludeSystemVariables = !SameText(option("Debugger_IncludeSystemVars"), "false");
    settings.SourceFolders = SourceFoldersOf(AProject, properties);
    return settings;
}

} // namespace Kelm::Workbench
