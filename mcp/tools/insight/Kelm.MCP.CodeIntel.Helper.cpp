/*
 * Turns the IDE's call-back answers into something a worker thread can wait for, and holds the
 * small look-ups the code-insight tools share. A request arms a waiter, passes one of its
 * call-backs to the IDE and then blocks in WaitSignaled. The call-back may arrive on any thread;
 * it stores the answer under the lock and wakes the waiting thread. While armed, the waiter holds
 * a reference on itself, dropped by the call-back or by Disarm, whichever comes first.
 */
#include "mcp/tools/insight/Kelm.MCP.CodeIntel.Helper.h"

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/insight/Kelm.MCP.Insight.Wordings.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/Process.h"

#include <condition_variable>
#include <mutex>

namespace Kelm::Mcp {

namespace {

class TCodeIntelWaiter : public TInterfacedObject<ICodeIntelWaiter>
{
public:
    void Arm() override;
    void Disarm() override;
    TOTAGotoDefinitionCallBackEx GotoCallback() override;
    TOTAHintTextCallBack HintCallback() override;
    bool WaitSignaled(std::chrono::milliseconds ATimeout) override;
    TCodeIntelAsyncResult Snapshot() const override;
    int OperationId() const override;
    void SetOperationId(int AId) override;

private:
    void Record(const std::function<void(TCodeIntelAsyncResult&)>& AFill);

    // Guards all the fields below except FSignal; mutable so that the const readers can lock it.
    mutable std::mutex FLock;
    std::condition_variable FSignal;
    // Stays set once the answer is in, so a wait that begins after the call-back returns at once.
    bool FSignaled = false;
    // True while the waiter's reference on itself is outstanding. Whoever switches it to false
    // must release that reference, which keeps the release to exactly one.
    bool FArmed = false;
    TCodeIntelAsyncResult FResult;
    std::chrono::steady_clock::time_point FStart;
    int FOperationId = -1;
};

// Call it once per request and before the dispatch: the call-back may come while the dispatch is
// still running. Arming twice in a row would add a reference that nothing drops.
void TCodeIntelWaiter::Arm()
{
    {
        const std::scoped_lock lock(FLock);
        FResult = {};
        FStart = std::chrono::steady_clock::now();
        FSignaled = false;
        FArmed = true;
    }
    AddRef();
}

void TCodeIntelWaiter::Disarm()
{
    {
        const std::scoped_lock lock(FLock);
        // Does nothing once the call-back has come, so callers may disarm without checking.
        if (!std::exchange(FArmed, false))
            return;
    }
    // Outside the lock, because the last release destroys the mutex as well.
    Release();
}

void TCodeIntelWaiter::Record(const std::function<void(TCodeIntelAsyncResult&)>& AFill)
{
    bool wasArmed = false;
    {
        const std::scoped_lock lock(FLock);
        try {
            // Set before AFill, so even an answer whose copying fails counts as received.
            FResult.Received = true;
            FResult.ElapsedMs =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - FStart)
                    .count();
            FResult.ThreadId = static_cast<std::uint32_t>(CurrentThreadId());
            AFill(FResult);
        } catch (...) { // The reference below must go in any case.
        }
        FSignaled = true;
        wasArmed = std::exchange(FArmed, false);
    }
    // The release comes last, since it may destroy the waiter together with FSignal.
    FSignal.notify_all();
    if (wasArmed)
        Release();
}

TOTAGotoDefinitionCallBackEx TCodeIntelWaiter::GotoCallback()
{
    // Captures a bare pointer; the reference taken by Arm is what keeps it valid until the call.
    return [this](const std::string& AFileName, int ALine, int ACharIndex, bool AIsError, const std::string& AMessage) {
        Record([&](TCodeIntelAsyncResult& AResult) {
            AResult.FileName = AFileName;
            AResult.Line = ALine;
            AResult.CharIndex = ACharIndex;
            AResult.IsError = AIsError;
            AResult.Message = AMessage;
        });
    };
}

TOTAHintTextCallBack TCodeIntelWaiter::HintCallback()
{
    return [this](const std::string& AHint, bool AIsError, const std::string& AMessage) {
        Record([&](TCodeIntelAsyncResult& AResult) {
            AResult.Hint = AHint;
            AResult.IsError = AIsError;
            AResult.Message = AMessage;
        });
    };
}

bool TCodeIntelWaiter::WaitSignaled(std::chrono::milliseconds ATimeout)
{
    std::unique_lock lock(FLock);
    // The predicate absorbs spurious wake-ups; false means that the time ran out.
    return FSignal.wait_for(lock, ATimeout, [this] { return FSignaled; });
}

TCodeIntelAsyncResult TCodeIntelWaiter::Snapshot() const
{
    const std::scoped_lock lock(FLock);
    return FResult;
}

int TCodeIntelWaiter::OperationId() const
{
    const std::scoped_lock lock(FLock);
    return FOperationId;
}

void TCodeIntelWaiter::SetOperationId(int AId)
{
    const std::scoped_lock lock(FLock);
    FOperationId = AId;
}

} // namespace

TPathArg InsightFileArg()
{
    return {"file", "Full path or unit name of the target file. Must be open in the IDE. Required.",
            RequiredWordedByTool};
}

std::string InsightFile(const TArg<std::string>& AFile)
{
    return Trim(NonBlankArg(AFile, std::string(InsightErrors::FileRequired.English)));
}

TRef<ICodeIntelWaiter> NewCodeIntelWaiter()
{
    return MakeRef<TCodeIntelWaiter>();
}

std::string DiagnosticSeverityName(int ASeverity)
{
    switch (ASeverity) {
    case 1:
        return "error";
    case 2:
        return "warning";
    case 3:
        return "hint";
    default:
        return "unknown";
    }
}

TRef<IOTACodeInsightManager> FindCodeInsightManager(const std::string& AFileName)
{
    const auto services = IdeService<IOTACodeInsightServices>();
    // Without the services the loop never starts and the result is empty.
    for (int i = 0; services && i < services->GetCodeInsightManagerCount(); ++i)
        if (const auto manager = services->GetCodeInsightManager(i); manager && manager->HandlesFile(AFileName))
            return manager;
    return nullptr;
}

TRef<IOTAEditView> FirstEditView(const IOTASourceEditor& AEditor)
{
    return AEditor.GetEditViewCount() > 0 ? AEditor.GetEditView(0) : nullptr;
}

} // namespace Kelm::Mcp
