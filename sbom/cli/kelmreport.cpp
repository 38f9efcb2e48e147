// kelmreport: turns a CycloneDX SBOM into a PDF report or an SPDX document.
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Unicode.h"
#include "sbom/cli/SBOM.CLIUtils.h"
#include "sbom/engine/contract/EngineContract.h"
#include "sbom/engine/log/SbomLog.h"

namespace Kelm::Sbom::Cli {
namespace {

// The options, defaults and exit codes in this text are not read by the code. A change to Options,
// RunReportCommandLine or the exit codes has to be repeated here by hand.
constexpr std::string_view Usage = R"usage(
Usage:
  kelmreport -sbom=<file.cdx.json> [-out=<output.pdf>] [-profile=<name>]
  kelmreport -sbom=<file.cdx.json> -format=spdx [-out=<output.spdx.json>]

Options (key=value; -key:value and /key=value are also accepted):
  -sbom=<file>          Path to the CycloneDX SBOM JSON file, required
  -format=<name>        pdf (default): PDF report; spdx: the SBOM as
                        SPDX 3.0.1 (JSON-LD)
  -out=<file>           Output path (default: next to the input; PDF:
                        .json -> .pdf, SPDX: .cdx.json -> .spdx.json)
  -profile=<name>       PDF only. Validation shown in the report: cyclonedx
                        (default), bsi (adds BSI TR-03183-2) or cisa-2026
                        (adds the CISA 2026 Minimum Elements)

Examples:
  kelmreport -sbom=MyApp.cdx.json
  kelmreport -sbom=MyApp.cdx.json -out=report.pdf -profile=bsi
  kelmreport -sbom=MyApp.cdx.json -profile=cisa-2026
  kelmreport -sbom=MyApp.cdx.json -format=spdx

Exit codes: 0 success, 1 usage or tool error (also an unknown option, format
  or profile, or -profile with -format=spdx), 101 and up an engine error
  (100 + |code|).
Errors go to stderr.)usage";

// Names stand without their leading mark. RunTool refuses an option that is not listed here before
// RunReportCommandLine sees it.
constexpr std::string_view Options[] = {"sbom", "out", "profile", "format"};

// TTool holds only views, so the texts and the list it refers to must live as long as it does; as
// constants at namespace level they do.
constexpr TTool Tool{"kelmreport", "PDF report and SPDX export for CycloneDX SBOMs", Usage, Options};

int RunPdfReport(const std::string& AInput, const std::string& AOutput, const std::string& AProfile)
{
    const auto result =
        SBOM_GenerateReport(ToUtf16(AInput).c_str(), ToUtf16(AOutput).c_str(), ToUtf16(AProfile).c_str(), nullptr);
    // The caller has already found the input file, so this result is blamed on the profile.
    if (result == erInvalidArguments)
        throw UnknownProfile(AProfile);
    if (result != erDone)
        return EngineFailure("SBOM_GenerateReport", result);
    // Without -out the engine picks the name and does not report it here, so only a given path can
    // be checked.
    if (!AOutput.empty() && !FileExists(AOutput))
        throw EUsageError("Report was not created.");
    PrintLine("Done.");
    return ecSuccess;
}

int RunSpdxExport(const std::string& AInput, const std::string& AOutput)
{
    // No profile is passed, so invalid arguments get no special message here and end as an engine
    // error above 100.
    if (const auto result = SBOM_ExportSpdx(ToUtf16(AInput).c_str(), ToUtf16(AOutput).c_str()); result != erDone)
        return EngineFailure("SBOM_ExportSpdx", result);
    PrintLine("Done.");
    return ecSuccess;
}

/// A warning of the report tells of a flaw in the file that was written, such as texts that no installed font can
/// draw, which a build script should see apart from the progress.
void ReportLog(std::int32_t ALevel, const char16_t* AMessage)
{
    // Warnings bypass ConsoleLog. Errors must still pass through it, because it remembers the text
    // that EngineFailure adds to a bare engine error.
    if (ALevel == llWarning)
        PrintToErrorStream(std::string(LogLevelPrefix(ALevel)) + ToUtf8(AMessage));
    else
        ConsoleLog(ALevel, AMessage);
}

/// The -out file, or empty for the engine's choice. The engine would write a file of the folder's name, or over the
/// SBOM, and report success.
std::string OutputFile(const TArguments& AArguments, const std::string& AInput)
{
    auto output = AArguments.OutputPath("out");
    // The typed text is tested for a closing delimiter because DirectoryExists only knows folders
    // that exist: "-out=new\" is refused even if there is no folder "new". The test for empty
    // comes first, as back() needs at least one character.
    if (const auto given = AArguments.OptionValue("out");
        !given.empty() && (IsPathDelimiter(given.back()) || DirectoryExists(output)))
        throw EUsageError("-out names a folder: " + output + " - give the file to write");
    if (SameFile(output, AInput))
        throw EUsageError("-out names the input file " + AInput + " - choose another output file");
    return output;
}

// Checks the options completely before it touches the log callback or prints a progress line, so a
// refused combination leaves no half-started output. An empty output path is passed on and leaves
// the choice to the engine.
int RunReportCommandLine(const TArguments& AArguments)
{
    const auto input = AArguments.InputPath("sbom");
    // Reached when other options were given without -sbom. A call without arguments ends earlier
    // in RunTool, with the usage and code 0.
    if (input.empty())
        return Tool.RefuseWithout("sbom");
    if (!FileExists(input))
        throw EUsageError("File not found: " + input);
    const auto format = LowerCase(Trim(AArguments.OptionValue("format")));
    const bool isSpdx = format == "spdx";
    if (!isSpdx && format != "pdf" && !format.empty())
        throw EUsageError("unknown format \"" + format + "\" - use pdf or spdx");
    const auto profile = AArguments.OptionValue("profile");
    if (isSpdx && !profile.empty())
        throw EUsageError("-profile applies to -format=pdf only");
    const auto output = OutputFile(AArguments, input);

    SBOM_SetLogCallback(isSpdx ? ConsoleLog : ReportLog);
    PrintLine("Engine: v" + EngineVersion());
    PrintLine("Input: " + input);
    PrintIfGiven("Profile: ", profile);
    PrintIfGiven("Output: ", output);
    return isSpdx ? RunSpdxExport(input, output) : RunPdfReport(input, output, profile);
}

} // namespace
} // namespace Kelm::Sbom::Cli

// RunTool turns exceptions derived from std::exception into an error line and code 1, so a missing
// input file ends as a plain exit code.
int main(int argc, char** argv)
{
    using namespace Kelm::Sbom::Cli;
    return RunTool(Tool, argc, argv, RunReportCommandLine);
}
