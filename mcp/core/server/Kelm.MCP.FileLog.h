// "mcp.log", which outlasts the IDE, and the last errors that the status tool reports. Any thread; nothing throws.
#pragma once

#include "platform/runtime/DateTime.h"

namespace Kelm::Mcp {

std::string LogFilePath();
/// Appends one line, rotating the file when it has grown past 2 MiB.
void WriteLogLine(std::string_view ALevel, std::string_view AText);

// These write to the host's log and, but for debug lines, to the file.
void LogServerDebug(std::string_view AText);
void LogServerInfo(std::string_view AText);
void LogServerWarning(std::string_view AText);
void LogServerError(std::string_view AText);
void LogToolError(std::string_view AText);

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
