// Checks one source as it is in its editor, without building: Free Pascal compiles a copy of it into a private unit
// folder and links nothing. Any thread; one check at a time for each private folder.
#pragma once

#include "platform/os/Process.h"
#include "platform/runtime/Text.h"

#include <functional>

namespace Kelm::Workbench {

struct TSyntaxCheck
{
    /// The source's real path, and its text as the editor holds it.
    std::string FileName;
    std::string Bytes;
    /// Other sources with unsaved changes, by path: the compiler finds them before their files on disk.
    std::vector<std::pair<std::string, std::string>> Overlay;
    /// What the build would pass the compiler for the code: search paths, defines, checks.
    TStringArray CodeSwitches;
    /// The build's, from which relative search folders among the switches count; the check runs elsewhere.
    std::string WorkingFolder;
    /// Holds the copies and the compiled units; the caller keeps it for the next check.
    std::string PrivateFolder;
};

/// Severity 1 for errors and fatal errors, 2 for warnings, 3 for notes and hints.
struct TCheckMessage
{
    int Severity = 1;
    std::string Text;
    int Line = 0;
    /// 0-based, in UTF-16 units of the line; the end is behind the token at the compiler's column.
    int StartIndex = 0;
    int EndIndex = 0;
};

/// Writes the copies and gives the compiler's command line.
TProcessOptions PrepareSyntaxCheck(const TSyntaxCheck& ACheck);
/// The messages about the file itself. Throws `EBuildError` when the compiler cannot be run, `EAbort` when cancelled.
std::vector<TCheckMessage> CheckSyntax(const TSyntaxCheck& ACheck, const std::function<bool()>& ACancelled = {});

} // namespace Kelm::Workbench
