// "mcp.log", which outlasts the IDE, and the last errors that the status tool reports. Any thread; nothing throws.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/DateTime.h"

namespace Kelm::Mcp {

std::string LogFilePath();
/// Appends one line, rotating the file when it has grown past 2 MiB.
void WriteLogLine(std::string_view ALevel, std::string_view AText);

// These write to the host's log in the windows' language and, but for debug lines, to the file in English, which
// the status tool's errors are too. A text that holds no words of ours, such as a transport's line, is marked with
// `Loc::Untranslated`.
void LogServerDebug(const Loc::TBilingual& AText);
void LogServerInfo(const Loc::TBilingual& AText);
void LogServerWarning(const Loc::TBilingual& AText);
void LogServerError(const Loc::TBilingual& AText);
void LogToolError(const Loc::TBilingual& AText);

struct TLogRecord
{
    std::string Text;
    TTimePoint Time;
};

void RecordStopReason(std::string_view AText);
/// The later of the last server error and the last tool error.
std::optional<TLogRecord> LastLoggedError();
std::optional<TLogRecord> LastServerError();
std::optional<TLogRecord> LastToolError();
std::optional<TLogRecord> LastStopReason();

} // namespace Kelm::Mcp
