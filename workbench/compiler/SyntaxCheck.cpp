#include "workbench/compiler/SyntaxCheck.h"

#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/TextPlace.h"
#include "platform/runtime/Unicode.h"
#include "workbench/compiler/BuildTools.h"
#include "workbench/compiler/CompilerOutput.h"
#include "workbench/compiler/CompilerSwitches.h"
#include "workbench/compiler/Toolchain.h"

#include <set>

namespace Kelm::Workbench {

namespace {

int SeverityOf(TOutputKind AKind)
{
    return AKind >= okError ? 1 : AKind == okWarning ? 2 : 3;
}

std::string_view LineAt(std::string_view AText, int ALine)
{
    std::size_t start = 0;
    for (int line = 1; line < ALine && start != std::string_view::npos; ++line)
        if ((start = AText.find('\n', start)) != std::string_view::npos)
            ++start;
    if (start == std::string_view::npos || start > AText.size())
        return {};
    const auto line = AText.substr(start, AText.find('\n', start) - start);
    return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

/// A word, a string literal or one character; the compiler's column counts bytes from 1.
std::size_t TokenEnd(std::string_view ALine, std::size_t AStart)
{
    if (AStart >= ALine.size())
        return AStart;
    auto end = AStart;
    if (ALine[AStart] == '\'') {
        end = ALine.find('\'', AStart + 1);
        return end == std::string_view::npos ? ALine.size() : end + 1;
    }
    while (end < ALine.size() && IsIdentifierByte(ALine[end]))
        ++end;
    return end == AStart ? AStart + Utf8SequenceLength(ALine, AStart) : end;
}

TCheckMessage MessageOf(const TBuildOutput& AOutput, std::string_view ASource)
{
    TCheckMessage message{.Severity = SeverityOf(AOutput.Kind), .Text = AOutput.Text, .Line = AOutput.Line};
    // The text begins with the message's number: "E5000 ".
    if (const auto blank = message.Text.find(' '); blank != std::string::npos && blank <= 6)
        message.Text.erase(0, blank + 1);
    const auto line = AOutput.Line == 1 ? WithoutUtf8Bom(LineAt(ASource, 1)) : LineAt(ASource, AOutput.Line);
    const auto start = std::min(BytesBeforeColumn(ASource, AOutput.Line, AOutput.Column), line.size());
    message.StartIndex = static_cast<int>(Utf16Length(line.substr(0, start)));
    message.EndIndex = static_cast<int>(Utf16Length(line.substr(0, TokenEnd(line, start))));
    return message;
}

std::string Copy(const std::string& AFolder, const std::string& APath, std::string_view ABytes)
{
    const auto copy = CombinePath(AFolder, ExtractFileName(APath));
    WriteIfChanged(copy, ABytes);
    return copy;
}

/// A copy from an earlier check may hold a text that its editor has since saved, reverted or dropped. It goes, with
/// what was compiled from it, so that the compiler reads the file.
void RemoveOtherCopies(const std::string& AOverlay, const std::string& AUnits, const std::set<std::string>& AKept)
{
    for (const auto& copy : ListFiles(AOverlay)) {
        if (AKept.contains(ExtractFileName(copy)))
            continue;
        DeleteFile(copy);
        for (const auto* extension : {".ppu", ".o"})
            DeleteFile(CombinePath(AUnits, ExtractFileStem(copy) + extension));
    }
}

/// The build finds a relative search folder from its working folder, which the check does not share.
std::string WithFullFolder(const std::string& ASwitch, const std::string& AWorkingFolder)
{
    for (const std::string_view kind : {"-Fu", "-Fi", "-Fo", "-Fl"})
        if (ASwitch.size() > kind.size() && ASwitch.starts_with(kind) && IsRelativePath(ASwitch.substr(kind.size())))
            return std::string(kind) + ExpandFileName(ASwitch.substr(kind.size()), AWorkingFolder);
    return ASwitch;
}

} // namespace

TProcessOptions PrepareSyntaxCheck(const TSyntaxCheck& ACheck)
{
    const auto overlay = CombinePath(ACheck.PrivateFolder, "sources");
    const auto units = CombinePath(ACheck.PrivateFolder, "units");
    ForceDirectories(overlay);
    ForceDirectories(units);
    std::set<std::string> copies;
    for (const auto& [path, bytes] : ACheck.Overlay)
        copies.insert(ExtractFileName(Copy(overlay, path, bytes)));
    // Last, so that another editor's file of the same name does not take the place of the checked text.
    const auto checked = Copy(overlay, ACheck.FileName, ACheck.Bytes);
    copies.insert(ExtractFileName(checked));
    RemoveOtherCopies(overlay, units, copies);

    TStringArray switches{"-Fu" + overlay, "-Fi" + overlay};
    for (const auto& codeSwitch : ACheck.CodeSwitches)
        switches.push_back(WithFullFolder(codeSwitch, ACheck.WorkingFolder));
    std::ranges::copy(MessageSwitches(), std::back_inserter(switches));
    // Without linking, the compiler still writes its link script beside the program: -FE keeps it in the private
    // folder, not in the project's.
    switches.insert(switches.end(), {"-Cn", "-FU" + units, "-FE" + units, checked});
    // The compiler looks for a unit in its working folder before any other, so there it finds the editors' texts
    // before their files.
    return {TToolchain::Installed().Compiler(), switches, overlay};
}

std::vector<TCheckMessage> CheckSyntax(const TSyntaxCheck& ACheck, const std::function<bool()>& ACancelled)
{
    const auto compiler = PrepareSyntaxCheck(ACheck);
    const auto& checked = compiler.Arguments.back();
    std::vector<TCheckMessage> messages;
    TCompilerOutput output(
        compiler.WorkingFolder, TToolchain::Installed().SourceFolder(), [&](const TBuildOutput& AOutput) {
            if (AOutput.Kind >= okHint && (AOutput.FileName == checked || AOutput.FileName.empty()) && AOutput.Line > 0)
                messages.push_back(MessageOf(AOutput, ACheck.Bytes));
        });
    const TBuildListener listener{.Report = [](const TBuildOutput&) {},
                                  .Cancelled = ACancelled ? ACancelled : [] { return false; }};
    RunBuildTool(compiler, listener, [&](std::string_view ALine) { output.ReadLine(ALine); });
    return messages;
}

} // namespace Kelm::Workbench
