// What the last compilation left behind: its messages and its log. Any thread unless noted.
#pragma once

#include "mcp/core/server/Kelm.MCP.Main.Intf.h"

#include <mutex>

namespace Kelm::Mcp {

class TBuildData
{
public:
    TBuildMessages Messages() const;
    /// The main thread reads the Build tab afresh, because build events and signing write to it after the compiler.
    std::string Log();
    void Clear();

    /// Main thread only. Never throws: a failure is logged.
    void CollectCompilerMessages();

private:
    void KeepLog(const TStringArray& ALines);

    mutable std::mutex FLock;
    TBuildMessages FMessages;
    std::string FLog;
};

/// Reads a line of the Build tab, in English or German. Such a line has no column.
std::optional<TBuildMessage> ParseCompilerMessageLine(std::string_view ALine);

struct TChosenMessages
{
    TBuildMessages Messages;
    std::string_view Source;
};

/// The IDE's records have columns and full paths, so they win unless they are missing or the text holds more.
TChosenMessages ChooseCompilerMessages(std::optional<TBuildMessages> AModel, const TStringArray& ALogLines);

} // namespace Kelm::Mcp
