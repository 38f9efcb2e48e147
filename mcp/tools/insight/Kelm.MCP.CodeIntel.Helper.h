// What the code-insight tools share: the file they look at, the waiter for an asynchronous answer, severity names and
// the manager of a file. The file argument belongs to the call's worker thread and the waiter may be called back on any
// thread; the rest is for the main thread.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.ArgDecl.h"
#include "platform/ide/CodeInsight.h"

#include <chrono>

namespace Kelm::Mcp {

/// "file", required: a file open in the IDE.
TPathArg InsightFileArg();
/// Its value, trimmed; a blank one is refused.
std::string InsightFile(const TArg<std::string>& AFile);

struct TCodeIntelAsyncResult
{
    bool Received = false;
    std::int64_t ElapsedMs = 0;
    std::uint32_t ThreadId = 0;
    std::string FileName;
    int Line = 0;
    int CharIndex = 0;
    std::string Hint;
    bool IsError = false;
    std::string Message;
};

/// The answer of one asynchronous request. Any thread may call it back.
struct ICodeIntelWaiter : virtual IInterface
{
    /// Holds a reference on the waiter until the call-back (or `Disarm`), so that a late call-back finds it.
    virtual void Arm() = 0;
    /// For a request that was never dispatched, or has been cancelled.
    virtual void Disarm() = 0;
    virtual TOTAGotoDefinitionCallBackEx GotoCallback() = 0;
    virtual TOTAHintTextCallBack HintCallback() = 0;
    virtual bool WaitSignaled(std::chrono::milliseconds ATimeout) = 0;
    virtual TCodeIntelAsyncResult Snapshot() const = 0;
    virtual int OperationId() const = 0;
    virtual void SetOperationId(int AId) = 0;
};

TRef<ICodeIntelWaiter> NewCodeIntelWaiter();

/// 1 "error", 2 "warning", 3 "hint", any other "unknown".
std::string DiagnosticSeverityName(int ASeverity);
/// The first manager that handles the file, enabled or not; empty without one.
TRef<IOTACodeInsightManager> FindCodeInsightManager(const std::string& AFileName);
TRef<IOTAEditView> FirstEditView(const IOTASourceEditor& AEditor);

} // namespace Kelm::Mcp
