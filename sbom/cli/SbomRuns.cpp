/*
 * Carries out validation and the export and import of settings. Each run resolves its path, prints
 * what it works on, calls the engine and hands the result to a judging function that prints the
 * verdict and picks the exit code. Validate may call the engine twice to get the whole JSON text,
 * and holds back the first call's log until it knows which call counts. Engine failures in a
 * validation go through EngineFailure, while transfers map theirs in ExitCodeOf.
 */
#include "sbom/cli/SbomRuns.h"

#include "platform/os/Files.h"
#include "platform/runtime/Unicode.h"
#include "sbom/cli/EngineAnswers.h"
#include "sbom/engine/contract/EngineContract.h"

#include <fmt/core.h>

#include <optional>

namespace Kelm::Sbom::Cli {
namespace {

struct TValidation
{
    std::int32_t Result = 0; ///< The number of errors, or a negative TEngineResult.
    std::string Json;
};

TValidation Validate(const std::string& AFile, const std::string& AProfile)
{
    std::u16string buffer(0x10000, u'\0');
    std::int32_t needed = 0;
    // Captures by reference, so the repeated call sees the new address and size of the buffer.
    const auto call = [&] {
        return SBOM_ValidateFileEx(ToUtf16(AFile).c_str(), ToUtf16(AProfile).c_str(), buffer.data(),
                                   static_cast<std::int32_t>(buffer.size()), &needed);
    };
    // A call that is repeated with a larger buffer logs its summary again, so the first one's log only counts alone.
    std::optional<TLogHold> firstCall(std::in_place);
    auto result = call();
    // The needed length leaves out the terminator: 65536 units do not fit the first buffer of
    // 65536, which then grows to 65537. A negative result is not repeated, and its log is printed.
    if (result >= 0 && needed >= std::ssize(buffer)) {
        // Drops the held lines and ends the hold, so the second call logs straight to the output.
        firstCall.reset();
        buffer.resize(static_cast<std::size_t>(needed) + 1);
        result = call();
    } else {
        firstCall->Print();
    }
    return {result, ToUtf8(buffer.c_str())};
}

int JudgeValidation(const TValidation& AValidation, bool AStrict)
{
    // Without -strict this is a present 0, so the JSON text is not read and cannot fail the run.
    const auto warnings = AStrict ? CountStrictWarnings(AValidation.Json) : 0;
    // Comes before the error count: under -strict an unreadable result ends with code 1 even if
    // the engine counted errors.
    if (!warnings)
        throw EUsageError("Validation: the result could not be read, -strict cannot decide.");
    // Errors outrank warnings: 3 errors and 2 warnings under -strict give code 2, not 3.
    if (AValidation.Result > 0) {
        PrintError(fmt::format("Validation: {} error(s).", AValidation.Result));
        return ecValidationErrors;
    }
    if (*warnings > 0) {
        PrintError(fmt::format("Validation: {} warning(s) (strict).", *warnings));
        return ecValidationWarnings;
    }
    PrintLine("Validation: no errors.");
    return ecSuccess;
}

// The results named here have codes that scripts can tell apart; others become 100 plus their
// absolute value.
int ExitCodeOf(std::int32_t AResult)
{
    switch (AResult) {
    case erDone:
        return ecSuccess;
    case erInvalidArguments:
        return ecToolError;
    case erSettingsInvalid:
        return ecSettingsInvalid;
    case erSettingsFailed:
        return ecSettingsFailed;
    default:
        return EngineExitCode(AResult);
    }
}

int JudgeTransfer(std::int32_t AResult, std::string_view ADone, std::string_view ANotDone)
{
    if (AResult == erDone)
        PrintLine(ADone);
    else
        PrintError(fmt::format("{}{} - see the log above.", ANotDone, EngineResultText(AResult)));
    return ExitCodeOf(AResult);
}

} // namespace

int RunValidate(const TArguments& AArguments)
{
    const auto file = AArguments.InputPath("validate");
    if (!FileExists(file))
        throw EUsageError("SBOM file not found: " + file);
    const auto profile = AArguments.OptionValue("profile");
    PrintLine("Engine   : v" + EngineVersion());
    PrintLine("SBOM     : " + file);
    PrintIfGiven("Profile  : ", profile);

    const auto validation = Validate(file, profile);
    // The file was found above, so invalid arguments are put down to the profile.
    if (validation.Result == erInvalidArguments)
        throw UnknownProfile(profile);
    if (validation.Result < 0)
        return EngineFailure("SBOM_ValidateFile", validation.Result);
    // On Windows a text-mode stream writes "\n" as CR LF, so a CR LF left in the text would come
    // out with a doubled CR.
    PrintLine(AdjustLineBreaks(validation.Json, "\n"));
    return JudgeValidation(validation, AArguments.HasSwitch("strict"));
}

int RunExportSettings(const TArguments& AArguments)
{
    const auto target = AArguments.OutputPath("export-settings");
    PrintLine("Engine   : v" + EngineVersion());
    PrintLine("Export   : " + target);
    const auto result = SBOM_ExportSettings(ToUtf16(target).c_str(), ToUtf16(AArguments.OptionValue("parts")).c_str());
    return JudgeTransfer(result, "Settings exported.", "Settings NOT exported: ");
}

int RunImportSettings(const TArguments& AArguments)
{
    const auto source = AArguments.InputPath("import-settings");
    // A package may be a file or a folder, so neither CheckFileOption nor CheckDirOption fits.
    if (!FileExists(source) && !DirectoryExists(source))
        throw EUsageError("-import-settings package not found: " + source);
    PrintLine("Engine   : v" + EngineVersion());
    PrintLine("Import   : " + source);
    // Parts and mode are passed on as typed, empty when not given; the engine judges them, and a
    // refusal comes back as exit code 1.
    const auto result = SBOM_ImportSettings(ToUtf16(source).c_str(), ToUtf16(AArguments.OptionValue("parts")).c_str(),
                                            ToUtf16(AArguments.OptionValue("import-mode")).c_str(),
                                            AArguments.HasSwitch("backup") ? -1 : 0);
    return JudgeTransfer(result, "Settings imported.", "Settings NOT imported: ");
}

} // namespace Kelm::Sbom::Cli
