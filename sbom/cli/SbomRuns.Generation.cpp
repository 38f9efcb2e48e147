/*
 * Generates an SBOM from a project and turns the outcome into an exit code. ReadOptions checks and
 * completes the options before the engine receives a path, and Announce shows what will be used.
 * RunGeneration then sets the folders, calls the engine once with buffers for the file name and
 * the gap list, and confirms that the file exists. JudgeGaps decides last, so a run that fails for
 * its gaps has still written its SBOM.
 */
#include "sbom/cli/SbomRuns.h"

#include "platform/os/Files.h"
#include "platform/runtime/Unicode.h"
#include "sbom/cli/EngineAnswers.h"
#include "sbom/engine/contract/EngineContract.h"

#include <fmt/core.h>

namespace Kelm::Sbom::Cli {
namespace {

// Counted in UTF-16 units, so the buffer takes 2 MiB.
constexpr std::int32_t GapsCapacity = 0x100000;

// An empty Platform, ExternalModules, VirtualSboms or EnvOptions means that the option was not
// given. Config is never empty.
struct TGeneration
{
    std::string Project;
    std::string Platform;
    std::string Config;
    std::string ExternalModules;
    std::string VirtualSboms;
    std::string EnvOptions;
};

TGeneration ReadOptions(const TArguments& AArguments)
{
    auto project = AArguments.InputPath("project");
    if (!FileExists(project))
        throw EUsageError("Project file not found: " + project);
    auto externalModules = AArguments.CheckDirOption("extmodules");
    auto virtualSboms = AArguments.CheckDirOption("vsbom");
    auto envOptions = AArguments.CheckFileOption("envoptions");
    // Names have no blanks at their ends; a batch file's "set PLATFORM=Win64 " gives them one.
    const auto config = Trim(AArguments.OptionValue("config"));
    // The default is applied after trimming. Passed to OptionValue instead, it would be lost for a
    // value of one blank, which counts as given there and trims to nothing.
    return {project,
            Trim(AArguments.OptionValue("platform")),
            config.empty() ? "Release" : config,
            externalModules,
            virtualSboms,
            envOptions};
}

void Announce(const TGeneration& ARun, bool AHasDataDir)
{
    PrintLine("Engine   : v" + EngineVersion());
    PrintLine("Project  : " + ARun.Project);
    PrintLine("Platform : " + (ARun.Platform.empty() ? "(default platform of the project)" : ARun.Platform));
    PrintLine("Config   : " + ARun.Config);
    PrintIfGiven("ExtMods  : ", ARun.ExternalModules);
    PrintIfGiven("VSBOMs   : ", ARun.VirtualSboms);
    PrintIfGiven("EnvOpts  : ", ARun.EnvOptions);
    if (AHasDataDir && !(ARun.ExternalModules.empty() && ARun.VirtualSboms.empty()))
        PrintLine("Note     : -extmodules and -vsbom take precedence over -datadir for their folders");
}

// No list and an empty list differ: the first means that completeness is unknown. Under -strict
// that throws and ends with code 1, otherwise the run succeeds with a remark.
int JudgeGaps(const std::optional<TStringArray>& AGaps, bool AStrict)
{
    if (!AGaps && AStrict)
        throw EUsageError("The gap list of the engine could not be read, -strict cannot decide.");
    if (!AGaps) {
        PrintLine("Done. (The gap list of the engine could not be read.)");
    } else if (AGaps->empty()) {
        PrintLine("Done.");
    } else if (!AStrict) {
        PrintLine(fmt::format("Done, with {} gap(s) - see the log above; -strict fails on them.", AGaps->size()));
    } else {
        for (const auto& gap : *AGaps)
            PrintToErrorStream("Gap: " + gap);
        PrintError(fmt::format("{} gap(s) (strict) - the SBOM is written but incomplete.", AGaps->size()));
        return ecGaps;
    }
    return ecSuccess;
}

} // namespace

int RunGeneration(const TArguments& AArguments)
{
    const auto run = ReadOptions(AArguments);
    Announce(run, AArguments.HasValue("datadir"));
    // Called even when both are empty. RunCommandLine has set the data folder by now, so these
    // folders come second and can take precedence.
    SBOM_SetPaths(ToUtf16(run.ExternalModules).c_str(), ToUtf16(run.VirtualSboms).c_str());
    SBOM_SetEnvOptionsFile(ToUtf16(run.EnvOptions).c_str());

    std::u16string path(SbomPathCapacity, u'\0');
    std::u16string gaps(GapsCapacity, u'\0');
    std::int32_t needed = 0;
    const auto result = SBOM_GenerateFromProject(ToUtf16(run.Project).c_str(), ToUtf16(run.Platform).c_str(),
                                                 ToUtf16(run.Config).c_str(), path.data(), SbomPathCapacity,
                                                 gaps.data(), GapsCapacity, &needed);
    if (result != erDone)
        return EngineFailure("SBOM_GenerateFromProject", result);

    // The string keeps its full capacity, so c_str() is used to stop at the terminator instead of
    // converting the zeros behind it.
    const auto sbomFile = ToUtf8(path.c_str());
    PrintLine("SBOM file: " + sbomFile);
    if (!FileExists(sbomFile))
        throw EUsageError("SBOM file was not created.");
    // A needed length equal to the capacity leaves no room for the terminator and counts as
    // unreadable. The call is not repeated with a larger buffer, as that would generate again.
    return JudgeGaps(needed < GapsCapacity ? GapLines(ToUtf8(gaps.c_str())) : std::nullopt,
                     AArguments.HasSwitch("strict"));
}

} // namespace Kelm::Sbom::Cli
