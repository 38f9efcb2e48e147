/*
 * Builds the JSON that describes debugged threads and extends it with what blocks them. ThreadJson
 * reads the debugger's thread object and yields the members, among them `threadId`.
 * AddThreadWaitChains takes that id from an entry and asks the system for the wait chain, so it
 * needs no debugger object.
 */
#include "mcp/tools/debugger/Kelm.MCP.Debug.Threads.h"

#include "mcp/core/ide/Kelm.MCP.Ide.Debugger.h"
#include "platform/os/ProcessFacts.h"
#include "platform/runtime/JsonMembers.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

std::string WaitChainObjectText(const TWaitNode& ANode)
{
    switch (ANode.Kind) {
    case wkCriticalSection:
        return "CriticalSection";
    case wkMutex:
        return "Mutex";
    case wkThreadWait:
        return "thread wait";
    default:
        return fmt::format("thread {} (process {})", ANode.ThreadId, ANode.ProcessId);
    }
}

} // namespace

TJson ThreadJson(const IOTAThread& AThread, bool AIsCurrent)
{
    auto json = TJson::Object({{"threadId", AThread.GetOSThreadID()},
                               {"state", ThreadStateName(AThread.GetState())},
                               {"isCurrent", AIsCurrent}});
    if (AThread.GetState() == tsOther)
        json.Add("stateText", AThread.GetStateString());
    AddUnlessEmpty(json, "name", AThread.GetThreadName());
    AddUnlessEmpty(json, "status", AThread.GetStatus());
    const auto file = AThread.GetCurrentFile();
    if (file.empty())
        AddUnlessEmpty(json, "location", AThread.GetLocation());
    else
        json.Add("currentFile", file).Add("currentLine", AThread.GetCurrentLine());
    return json.Add("hasSource", !file.empty()).Add("frozen", AThread.GetFrozen());
}

void AddWaitChain(uint32_t AThreadId, TJson& AObject)
{
    const auto chain = GetThreadWaitChain(static_cast<int>(AThreadId));
    // The first node is the thread itself, so a chain that blocks has at least two. Nodes for
    // thread 10, a critical section and thread 20 of process 7 give "CriticalSection -> thread 20
    // (process 7)".
    if (chain.Nodes.size() < 2)
        return;
    TStringArray texts;
    std::transform(chain.Nodes.begin() + 1, chain.Nodes.end(), std::back_inserter(texts), WaitChainObjectText);
    AObject.Add("blocked", true);
    if (chain.IsCycle)
        AObject.Add("waitCycleDetected", true);
    AObject.Add("blockedBy", Join(texts, " -> "));
}

int AddThreadWaitChains(TJson& AThreads, std::chrono::milliseconds ABudget)
{
    const auto end = std::chrono::steady_clock::now() + ABudget;
    auto left = static_cast<int>(AThreads.Count());
    for (auto& thread : AThreads.EditItems()) {
        // Checked between threads only, so one slow look-up can overrun the budget. With five
        // threads and time for three, the result is 2.
        if (std::chrono::steady_clock::now() >= end)
            break;
        AddWaitChain(thread["threadId"].AsInt(), thread);
        --left;
    }
    return left;
}

} // namespace Kelm::Mcp
