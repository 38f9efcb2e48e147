#include "workbench/compiler/CompilerOutput.h"

#include "platform/os/Path.h"
#include "platform/runtime/Regex.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Workbench {

namespace {

enum TMessageNumber {
    mnUnnumbered = 0,
    mnLinesCompiled = 1008,
    mnAborted = 1018,
    mnCompiling = 3104,
    mnLinking = 9015,
    mnUnitNotFound = 10022,
    mnErrorCount = 10026
};

struct TSeverity
{
    std::string_view Word;
    TOutputKind Kind;
    char Letter;
};

constexpr TSeverity Severities[] = {{"Fatal", okFatal, 'F'},
                                    {"Error", okError, 'E'},
                                    {"Warning", okWarning, 'W'},
                                    {"Note", okHint, 'H'},
                                    {"Hint", okHint, 'H'}};

} // namespace

TCompilerOutput::TCompilerOutput(std::string AWorkingFolder, std::string AForeignFolder,
                                 std::function<void(const TBuildOutput&)> AReport)
    : FWorkingFolder(std::move(AWorkingFolder)), FForeignFolder(std::move(AForeignFolder)), FReport(std::move(AReport))
{}

void TCompilerOutput::ReadLine(std::string_view ALine)
{
    static const TRegex information(R"(^\((\d+)\) (.*)$)");
    static const TRegex message(
        R"(^(?:(.+?)\((\d+)(?:,(\d+))?\) )??(Fatal|Error|Warning|Note|Hint): (?:\((\d+)\) )?(.*)$)");

    if (const auto plain = information.Match(ALine)) {
        ReadInformation(StrToIntDef(plain->Group(1), 0), std::string(plain->Group(2)));
    } else if (const auto match = message.Match(ALine)) {
        const auto& severity = *std::ranges::find(Severities, match->Group(4), &TSeverity::Word);
        const int number = StrToIntDef(match->Group(5), mnUnnumbered);
        ReadMessage({severity.Kind, fmt::format("{}{:04} {}", severity.Letter, number, match->Group(6)),
                     Resolve(match->Group(1)), StrToIntDef(match->Group(2), 0), StrToIntDef(match->Group(3), 0)},
                    number);
    } else if (!TrimView(ALine).empty()) {
        FReport({okLog, std::string(ALine)});
    }
}

void TCompilerOutput::ReadMessage(TBuildOutput AMessage, int ANumber)
{
    if (AMessage.Kind < okError) {
        if (AMessage.FileName.empty() || FForeignFolder.empty() || !IsPathInside(AMessage.FileName, FForeignFolder))
            FReport(AMessage);
        return;
    }
    if (ANumber == mnUnitNotFound && ContainsText(AMessage.Text, "unit System."))
        AMessage.Text += " (Free Pascal's own units have no scope: write SysUtils for System.SysUtils)";
    // The compiler's two last words would make three errors of one.
    const bool isEcho = ANumber == mnAborted || ANumber == mnErrorCount;
    if (!std::exchange(FHasErrors, true) || !isEcho)
        FReport(AMessage);
}

void TCompilerOutput::ReadInformation(int ANumber, const std::string& AText)
{
    if (ANumber == mnCompiling)
        FReport({okProgress, AText, Resolve(AText.substr(AText.find(' ') + 1))});
    else if (ANumber == mnLinking)
        FReport({okProgress, AText.substr(0, AText.find(' '))});
    else if (ANumber == mnLinesCompiled)
        FReport({okLog, AText});
}

std::string TCompilerOutput::Resolve(std::string_view AFileName) const
{
    return ExpandFileName(AFileName, FWorkingFolder);
}

} // namespace Kelm::Workbench
