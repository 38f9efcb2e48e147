// What the code-insight tools share: the waiter for an asynchronous answer, severity names and the manager of a
// file. The waiter may be called back on any thread; the rest is for the main thread.
#pragma once

#include "platform/ide/CodeInsight.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Kelm::Mcp {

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

/// Holds a reference on itself from `Arm` until the call-back (or `Disarm`), so that a late call-back finds it.
class TCodeIntelWaiter : public TInterfacedObject<>
{
public:
    void Arm();
    /// For a request that was never dispatched.
    void Disarm();
    TOTAGotoDefinitionCallBack GotoCallback();
    TOTAHintTextCallBack HintCallback();
    bool WaitSignaled(std::chrono::milliseconds ATimeout);
    TCodeIntelAsyncResult Snapshot() const;
    int OperationId() const;
    void SetOperationId(int AId);

private:
    void Record(const std::function<void(TCodeIntelAsyncResult&)>& AFill);

    mutable std::mutex FLock;
    std::condition_variable FSignal;
    bool FSignaled = false;
    bool FArmed = false;
    TCodeIntelAsyncResult FResult;
    std::chrono::steady_clock::time_point FStart;
    int FOperationId = -1;
};

/// 1 "error", 2 "warning", 3 "hint", any other "unknown".
std::string DiagnosticSeverityName(int ASeverity);
/// The first manager that handles the file, enabled or not; empty without one.
TRef<IOTACodeInsightManager> FindCodeInsightManager(const std::string& AFileName);
TRef<IOTAEditView> FirstEditView(const IOTASourceEditor& AEditor);

} // namespace Kelm::Mcp
