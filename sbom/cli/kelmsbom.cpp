// kelmsbom: generates and validates SBOMs and transfers the engine's settings, for build scripts.
#include "platform/runtime/Unicode.h"
#include "sbom/cli/SbomRuns.h"
#include "sbom/engine/contract/EngineContract.h"

namespace Kelm::Sbom::Cli {
namespace {

// ShowUsage prints this text below its own two lines. The code reads nothing from it: the accepted
// names stand in Options, the default "Release" in ReadOptions, the allowed combinations in
// CheckOptionCombination and the exit codes in TExitCode and EngineExitCode. A change in one of
// those places has to be repeated here. The raw literal keeps the backslashes of the Windows paths
// and the quotes as they are written.
constexpr std::string_view Usage = R"usage(
Usage:
  kelmsbom -project=<path\project.dproj> [options]

Options (key=value; -key:value and /key=value are also accepted):
  -project=<file>       Path to the Delphi project file (.dproj), required
  -platform=<name>      Target platform (default: the project's default
                        platform from the .dproj, else Win32)
  -config=<name>        Build configuration (default: Release)
  -extmodules=<dir>     Override the ExternalModules directory
                        (default: %ProgramData%\Quarnel Systems\KELM SBOM\ExternalModules)
  -vsbom=<dir>          Override the VirtualSBOM directory
                        (default: %ProgramData%\Quarnel Systems\KELM SBOM\VirtualSBOM)
  -datadir=<dir>        Data folder for this run: config.json, package-map.json,
                        VirtualSBOM and ExternalModules are read and written only
                        there; -extmodules and -vsbom take precedence for their
                        folders. Also for -export-settings and -import-settings.
                        (default: %ProgramData%\Quarnel Systems\KELM SBOM)
  -envoptions=<file>    EnvOptions.proj to read the IDE library, browsing and
                        BPL output paths from - for a build agent whose account
                        has no Delphi profile. Copy it with the environment.proj
                        from the developer account; that file in the same folder
                        supplies the macros. (default: the EnvOptions.proj of the
                        account, else the IDE library settings in the registry,
                        with a warning that paths can be missing)
  -strict               Fail if the SBOM is written but incomplete (exit code 4):
                        linked units without source or DCU file, imported DLLs
                        not found on disk, linked External Modules that are
                        missing or whose SBOM is unreadable, unreadable virtual
                        SBOMs, an SBOM without any component, entries of the
                        VEX file that match no component, a VEX file that gave
                        no VEX document. The gaps go to stderr; the SBOM file
                        is written either way. The chapter "Is it complete?" of
                        docs/sbom-generation.md explains each kind.

Validating an existing SBOM (instead of generating one):
  -validate=<file>      Check a .cdx.json locally, no network access
  -profile=<name>       cyclonedx (default), bsi (adds BSI TR-03183-2) or
                        cisa-2026 (adds the CISA 2026 Minimum Elements)
  -strict               Fail on warnings as well (exit code 3); a warning that
                        only names an earlier, valid CycloneDX version (CDX005)
                        does not count
                        Exit code 2 if the SBOM has errors, so a build can stop on it.

Transferring settings to another computer (instead of generating):
  -export-settings=<target>  Write the settings of the data folder as a package:
                        a file ending in .zip, or a folder that can serve as
                        -datadir
  -import-settings=<source>  Take over a package (.zip file or folder) into the
                        data folder
  -parts=<a,b,...>      Parts to export or import (default: all): detection,
                        lists, defaults, scanner, packagemap, virtualsboms,
                        externalmodules
  -import-mode=<mode>   replace (default): each part replaces the existing one;
                        merge: existing entries stay, the package adds and
                        overwrites entries of the same name
  -backup               Save all parts to Backups\settings-<UTC>.zip in the data
                        folder before the import (default: no backup)

Exit codes: 0 success, 1 usage or tool error (also an unknown option),
  2 validation found errors, 3 validation with -strict found warnings,
  4 generation with -strict found gaps (the SBOM is written),
  5 settings package invalid (nothing imported),
  6 settings could not be read or written (an import may be partial),
  101 and up an engine error (100 + |code|).
Errors go to stderr.

All SBOM metadata (name, version, description, license, supplier, etc.)
is read from the project settings stored in the .dproj file.
Use the IDE plugin to configure these settings under Kelm > SBOM > Project Settings.

Examples:
  kelmsbom -project=MyApp.dproj
  kelmsbom -project=MyApp.dproj -platform=Win64
  kelmsbom -project=MyApp.dproj -platform=Win32 -config=Debug
  kelmsbom -project=MyApp.dproj -strict
  kelmsbom -validate=Win32\Release\MyApp.cdx.json
  kelmsbom -validate=Win32\Release\MyApp.cdx.json -profile=bsi
  kelmsbom -validate=Win32\Release\MyApp.cdx.json -profile=bsi -strict
  kelmsbom -validate=Win32\Release\MyApp.cdx.json -profile=cisa-2026
  kelmsbom -project=MyApp.dproj -extmodules=.\sbom\ExternalModules -vsbom=.\sbom\VirtualSBOM
  kelmsbom -project=MyApp.dproj -envoptions=.\sbom\ide\EnvOptions.proj
  kelmsbom -project=MyApp.dproj -datadir=.\sbom\data
  kelmsbom -export-settings=sbom-settings.zip
  kelmsbom -export-settings=.\sbom\data -parts=detection,packagemap,virtualsboms
  kelmsbom -import-settings=sbom-settings.zip -import-mode=merge -backup)usage";

// Names stand without their leading mark, and their order has no meaning. RunTool refuses an
// argument whose name is missing here before RunCommandLine starts, so a new option must be added
// to this list as well as to the run that reads it. The list does not tell switches from options
// with a value: strict and backup are read with HasSwitch, the others with the value and path
// methods.
constexpr std::string_view Options[] = {"project",         "platform",        "config",  "extmodules",  "vsbom",
                                        "envoptions",      "validate",        "profile", "strict",      "datadir",
                                        "export-settings", "import-settings", "parts",   "import-mode", "backup"};

// The name also appears in the hint for an unknown option, "see kelmsbom -help". The views need
// texts and a list that outlive the tool, which constants at namespace level do.
constexpr TTool Tool{"kelmsbom", "CycloneDX SBOMs for Delphi projects", Usage, Options};

// Prepares the engine for the whole process and then hands over to exactly one run, or refuses.
// The order matters: conflicts first, then the data folder, then the log, and only then the run,
// which works with the settings made here.
int RunCommandLine(const TArguments& AArguments)
{
    // Stops before the engine has received a setting. "-backup" with "-project=a.dproj" ends as
    // "-backup needs -import-settings - see kelmsbom -help" and code 1.
    if (const auto conflict = CheckOptionCombination(AArguments); !conflict.empty())
        throw EUsageError(conflict + " - see kelmsbom -help");
    // A folder that was named but does not exist throws here, also for an import, so the data
    // folder must be created before the run.
    const auto dataDir = AArguments.CheckDirOption("datadir");
    // Registered before the data folder is set, so that lines the engine may log while taking it
    // over are shown. ConsoleLog also keeps the last error text, which EngineFailure needs later.
    SBOM_SetLogCallback(ConsoleLog);
    // Empty means that -datadir was not given. The engine is then not called, and it keeps its own
    // default folder.
    if (!dataDir.empty()) {
        PrintLine("DataDir  : " + dataDir);
        SBOM_SetDataDir(ToUtf16(dataDir).c_str());
    }

    // CheckOptionCombination has let through at most one of the four main options, so the order of
    // these tests does not change which run is chosen.
    if (AArguments.HasValue("export-settings"))
        return RunExportSettings(AArguments);
    if (AArguments.HasValue("import-settings"))
        return RunImportSettings(AArguments);
    if (AArguments.HasValue("validate"))
        return RunValidate(AArguments);
    // Refuses with code 1 when options were given but none of them names a task, such as "-strict"
    // alone or "-project=" without a value. A call without arguments does not get here: RunTool
    // answers it with the usage and code 0.
    return AArguments.HasValue("project") ? RunGeneration(AArguments) : Tool.RefuseWithout("project");
}

} // namespace
} // namespace Kelm::Sbom::Cli

// The value returned is what a build script sees: the code of the run, 1 for an exception, or 1 in
// place of 0 if a line for the standard output was lost.
int main(int argc, char** argv)
{
    using namespace Kelm::Sbom::Cli;
    return RunTool(Tool, argc, argv, RunCommandLine);
}
