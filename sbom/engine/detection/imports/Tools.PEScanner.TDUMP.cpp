/*
 * Runs the tdump tool of the IDE on a binary and picks the imported libraries out of its text
 * output. Each precondition is checked before the process starts, and the first that fails is
 * logged and returned as the failure text; an empty result means that the output was read. The
 * output is then taken line by line, and lines with a known beginning add a library to the list.
 */
#include "sbom/engine/detection/imports/ImportReaders.h"

#include "platform/os/CommandLine.h"
#include "platform/os/Environment.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/imports/DLLInfo.h"
#include "sbom/engine/environment/Tools.global.IdePaths.h"
#include "sbom/engine/environment/Tools.global.Processes.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

namespace Kelm::Sbom {
namespace {

constexpr std::chrono::minutes DumpTimeout(2);

struct TImportLine
{
    std::string_view Beginning;
    size_t NameOffset;
    bool Delayed;
};

// The offset is where the library's name may start. "Delayed Imports from" has 20 characters, so
// 21 also skips the one that follows.
constexpr TImportLine ImportLines[] = {{"IMPORT:", 7, false}, {"Delayed Imports from", 21, true}, {"DELAY:", 6, true}};

void ReadDumpLine(std::string_view ALine, TDLLList& AList)
{
    for (const auto& kind : ImportLines) {
        if (!StartsWithText(ALine, kind.Beginning))
            continue;
        // The line is already trimmed and may end right after its beginning; without the limit,
        // substr would raise for offset 21 in a line of 20 characters.
        const auto rest = ALine.substr(std::min(kind.NameOffset, ALine.size()));
        // The name ends at "=" or at the end of the line: "IMPORT: A.DLL=B" gives "A.DLL".
        if (const auto name = TrimView(rest.substr(0, rest.find('='))); !name.empty())
            AList.AddImport(name, kind.Delayed);
    }
}

std::string Fail(const std::string& AFailure)
{
    LOG.Log(Format(LogLines::PEScannerTDUMP.English, AFailure), llError);
    return AFailure;
}

} // namespace

std::string ReadPEImportsTdump(const std::string& AFile, TDLLList& AList)
{
    const auto root = GetBDSRoot();
    if (root.empty())
        return Fail(std::string(LogLines::TdumpNoRoot.English));
    const auto expected = root + "/bin/tdump.exe";
    const auto tool = LocateTool(expected);
    if (!tool)
        return Fail(Format(LogLines::TdumpMissing.English, expected));
    if (!FileExists(AFile))
        return Fail(Format(LogLines::TdumpTargetMissing.English, AFile));

    // The tool runs in the temporary folder, so a relative path has to be made absolute first.
    const auto output =
        RunProcess({.Program = *tool, .Arguments = {"-em", ExpandFileName(AFile)}, .WorkingFolder = TemporaryFolder()},
                   DumpTimeout);
    if (output.empty())
        return Fail(Format(LogLines::TdumpNoOutput.English, AFile));
    for (const auto line : SplitLineViews(output))
        ReadDumpLine(TrimView(line), AList);
    LOG.Log(Format(LogLines::PEScannerTDUMPFoundDLLImports.English, AList.Count()));
    return {};
}

} // namespace Kelm::Sbom
