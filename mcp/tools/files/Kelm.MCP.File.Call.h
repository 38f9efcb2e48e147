// The steps that the tools for files on disk share. For the worker thread of a call; a step that cannot go on throws
// `EToolRefusal`.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "mcp/tools/files/Kelm.MCP.File.Wordings.h"
#include "platform/os/OsError.h"

#include <mutex>

namespace Kelm::Mcp {

/// The values of "encoding" and "bom".
TStringArray EncodingNames();
TStringArray BomChoices();
/// What these two ask for the file.
TFileEncodingChoice RequestedEncoding(const TArg<std::string>& AEncoding, const TArg<std::string>& ABom,
                                      const std::string& APath);

/// The argument, which must not be empty, as a path taken from the active project's folder if it is relative.
std::string PathArg(const TPathArg& AArg);
/// The path, if it names a file.
std::string RequireFile(std::string APath);

/// Refuses with the text unless it is empty.
void RefuseIfAny(const std::string& ARefusal);

/// Held by a tool that writes a file from the time it reads it, so that two agents changing one file at once do not
/// write over each other's change, and by one that moves or deletes a file, which would otherwise let such a write put
/// the file back where it was.
[[nodiscard]] std::unique_lock<std::mutex> LockFileChanges();

/// The result of the work; a failure of the file system is refused as "Error: <AWhat>: <reason>".
auto FailingAs(const Loc::TWording& AWhat, auto AWork)
{
    try {
        return AWork();
    } catch (const EOSError& error) {
        throw EToolRefusal(Format(TextFileErrors::Failed, AWhat.English, error.what()));
    }
}

} // namespace Kelm::Mcp
