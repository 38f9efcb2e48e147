// What kelmsbom and kelmreport share: the frame of a run, the two output streams and the exit codes.
#pragma once

#include "sbom/cli/SBOM.CLIArgs.h"

#include <functional>

namespace Kelm::Sbom::Cli {

enum TExitCode {
    ecSuccess = 0,
    ecToolError = 1,
    ecValidationErrors = 2,
    ecValidationWarnings = 3,
    ecGaps = 4,
    ecSettingsInvalid = 5,
    ecSettingsFailed = 6,
};

struct TTool
{
    std::string_view Name;
    std::string_view Purpose;
    std::string_view Usage;                    ///< What follows the two lines that name the tool and its maker.
    std::span<const std::string_view> Options; ///< Besides the help switches.

    void ShowUsage() const;
    /// Reports the missing option and shows the usage.
    int RefuseWithout(std::string_view AOption) const;
};

/// Checks the engine's contract and the options, answers requests for help, and leaves the rest to ARun. Returns the
/// exit code; an exception is an error line and ecToolError.
int RunTool(const TTool& ATool, int AArgumentCount, char** AArguments,
            const std::function<int(const TArguments&)>& ARun);

void PrintLine(std::string_view AText);
/// "<ALabel><AValue>", unless the value is empty.
void PrintIfGiven(std::string_view ALabel, std::string_view AValue);
void PrintToErrorStream(std::string_view AText);
void PrintError(std::string_view AText);

/// The engine's log callback.
void ConsoleLog(std::int32_t ALevel, const char16_t* AMessage);

/// Keeps the lines that reach `ConsoleLog` back while it lives, for a call that may be repeated: `Print` writes them,
/// and without it they are dropped. One at a time.
class TLogHold
{
public:
    TLogHold();
    ~TLogHold();
    TLogHold(const TLogHold&) = delete;
    TLogHold& operator=(const TLogHold&) = delete;

    void Print();

private:
    TStringArray FLines;
};
std::string EngineVersion();

int EngineExitCode(std::int32_t AResult);
/// Reports that an export failed and returns the exit code for that.
int EngineFailure(std::string_view AExport, std::int32_t AResult);
EUsageError UnknownProfile(std::string_view AProfile);

} // namespace Kelm::Sbom::Cli
